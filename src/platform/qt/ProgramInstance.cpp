// The user's one running program on a display: the claim at start, the hand-over message and the listener.
#include "platform/qt/ProgramInstance.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include "platform/FileIO.h"
#include "platform/TemporaryFolder.h"

namespace {

constexpr char kHandOverHead[8] = {'C', 'S', 'V', 'O', 'P', 'E', 'N', '1'};
// The running program's answers to a message, and the start's word that it ends: the files
// are opened only once the start said so, so that a start that gave up waiting and runs alone
// never has its design opened by a second program as well.
constexpr char kTaken = 'A';
constexpr char kRefused = 'R';
constexpr char kBusy = 'B';
constexpr char kEnding = 'C';
// How long a connection may take to send its message and its last word before it is dropped.
constexpr int kReceiveWaitMs = 10000;
// How often a start looks again at a program that is starting or ending, and how often a
// running program looks whether it may pass waiting hand-overs on.
constexpr int kLookAgainMs = 20;
constexpr int kPassOnRetryMs = 250;

void AppendLength(QByteArray& bytes, uint32_t n) {
  char be[4];
  qToBigEndian(n, be);
  bytes.append(be, 4);
}

uint32_t LengthAt(const QByteArray& bytes, qsizetype at) { return qFromBigEndian<uint32_t>(bytes.constData() + at); }

// The process at the other end of a connected local socket, and whether it is the user's.
struct Peer {
  bool known = false;
  pid_t pid = 0;
  uid_t uid = 0;
};
Peer PeerOf(const QLocalSocket& socket) {
  Peer peer;
  ucred credentials{};
  socklen_t size = sizeof credentials;
  const int fd = int(socket.socketDescriptor());
  if (fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0) {
    peer.known = true;
    peer.pid = credentials.pid;
    peer.uid = credentials.uid;
  }
  return peer;
}

enum class Answer { kTaken, kRefused, kBusy, kNoAnswer, kGone };

int Slice(const QDeadlineTimer& deadline) { return int(std::clamp<qint64>(deadline.remainingTime(), 1, 100)); }

// Sends the message and waits, until the deadline, for the running program's answer; a taken
// hand-over is confirmed. Gone: the program closed the connection without an answer (it ended
// or died).
Answer SendAndWait(QLocalSocket& socket, const QByteArray& message, const QDeadlineTimer& deadline) {
  socket.write(message);
  while (socket.bytesToWrite() > 0) {
    if (deadline.hasExpired()) return Answer::kNoAnswer;
    if (!socket.waitForBytesWritten(Slice(deadline)) && socket.state() != QLocalSocket::ConnectedState)
      return Answer::kGone;
  }
  while (socket.bytesAvailable() < 1) {
    if (socket.state() != QLocalSocket::ConnectedState) return Answer::kGone;
    if (deadline.hasExpired()) return Answer::kNoAnswer;
    socket.waitForReadyRead(Slice(deadline));
  }
  char answer = 0;
  socket.getChar(&answer);
  if (answer == kRefused) return Answer::kRefused;
  if (answer == kBusy) return Answer::kBusy;
  if (answer != kTaken) return Answer::kRefused;
  // Taken: this start ends once its word is with the program.
  socket.putChar(kEnding);
  while (socket.bytesToWrite() > 0)
    if (!socket.waitForBytesWritten(1000)) return Answer::kGone;
  return Answer::kTaken;
}

void Tell(const QString& what) { std::fprintf(stderr, "casavelt: %s\n", qPrintable(what)); }

}  // namespace

QString ProgramDisplayName() {
  const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
  if (!wayland.isEmpty()) return wayland;
  QString x = qEnvironmentVariable("DISPLAY");
  // The screen number names a screen of the same display.
  const qsizetype colon = x.lastIndexOf(u':');
  const qsizetype dot = x.indexOf(u'.', colon + 1);
  if (colon >= 0 && dot > colon) x.truncate(dot);
  return x;
}

QString ProgramSocketPath() {
  QString path = QFile::decodeName(ApplicationTemporaryPath().c_str()) + QStringLiteral("/com.zelkoworks.casavelt-") +
                 QString::number(unsigned(::getuid()));
  const QString display = ProgramDisplayName();
  if (display.isEmpty()) return path;
  path += u'@';
  for (QChar c : display) path += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'.' || c == u'-' ? c : u'_';
  return path;
}

QByteArray HandOverMessage(const std::vector<std::string>& absolutePaths) {
  QByteArray bytes(kHandOverHead, sizeof kHandOverHead);
  AppendLength(bytes, uint32_t(absolutePaths.size()));
  for (const std::string& path : absolutePaths) {
    AppendLength(bytes, uint32_t(path.size()));
    bytes.append(path.data(), qsizetype(path.size()));
  }
  return bytes;
}

HandOverRead ReadHandOverMessage(const QByteArray& bytes) {
  HandOverRead read;
  auto refuse = [&read](const char* problem) {
    read.state = HandOverRead::State::kRefused;
    read.paths.clear();
    read.problem = problem;
    return read;
  };
  if (size_t(bytes.size()) > kMaxHandOverMessageBytes) return refuse("the message is too long");
  const qsizetype head = qsizetype(sizeof kHandOverHead);
  if (std::memcmp(bytes.constData(), kHandOverHead, size_t(std::min(bytes.size(), head))) != 0)
    return refuse("the message has a wrong head");
  if (bytes.size() < head + 4) return read;
  const uint32_t count = LengthAt(bytes, head);
  if (count > kMaxHandedOverFiles) return refuse("the message names too many files");
  qsizetype at = head + 4;
  for (uint32_t i = 0; i < count; ++i) {
    if (bytes.size() - at < 4) return read;
    const uint32_t length = LengthAt(bytes, at);
    if (length == 0 || length > kMaxHandedOverPathBytes) return refuse("a path is empty or too long");
    at += 4;
    if (bytes.size() - at < qsizetype(length)) return read;
    std::string path(bytes.constData() + at, length);
    if (path.find('\0') != std::string::npos) return refuse("a path holds a NUL byte");
    if (path[0] != '/') return refuse("a path is not absolute");
    read.paths.push_back(std::move(path));
    at += qsizetype(length);
  }
  if (at != bytes.size()) return refuse("bytes follow the message");
  read.state = HandOverRead::State::kComplete;
  return read;
}

ProgramInstance::ProgramInstance(const QString& socketPath, QObject* parent)
    : QObject(parent), socketPath_(socketPath) {}

ProgramInstance::~ProgramInstance() {
  if (server_) server_->close();  // removes the socket file
  DropOwnershipLock(ownerLock_, QFile::encodeName(socketPath_).toStdString() + ".lock");
}

ProgramInstance::Claim ProgramInstance::alone(const QString& why) {
  outcome_ = why;
  Tell(why);
  return Claim::kAlone;
}

ProgramInstance::Claim ProgramInstance::claim(const QStringList& files, int answerWaitMs) {
  outcome_.clear();
  std::vector<std::string> paths;
  bool handable = size_t(files.size()) <= kMaxHandedOverFiles;
  for (const QString& file : files) {
    if (file.isEmpty()) continue;
    paths.push_back(QFile::encodeName(QFileInfo(file).absoluteFilePath()).toStdString());
    handable = handable && paths.back().size() <= kMaxHandedOverPathBytes;
  }
  const QString display =
      ProgramDisplayName().isEmpty() ? QString() : QStringLiteral(" on display %1").arg(ProgramDisplayName());
  const std::string lockPath = QFile::encodeName(socketPath_).toStdString() + ".lock";
  const QDeadlineTimer deadline(std::max(answerWaitMs, 1));
  int unheldFailures = 0;
  for (;;) {
    // The lock's holder is the running program: a start that takes it is the first.
    const int lock = HoldOwnershipLock(lockPath);
    if (lock >= 0) {
      // A socket file left by a program that died goes.
      QLocalServer::removeServer(socketPath_);
      server_ = new QLocalServer(this);
      server_->setSocketOptions(QLocalServer::UserAccessOption);
      if (!server_->listen(socketPath_)) {
        const QString why = server_->errorString();
        delete server_;
        server_ = nullptr;
        DropOwnershipLock(lock, lockPath);
        return alone(QStringLiteral("This program cannot be found by later starts (%1: %2); each of them will run "
                                    "on its own.")
                         .arg(socketPath_, why));
      }
      ownerLock_ = lock;
      connect(server_, &QLocalServer::newConnection, this, &ProgramInstance::acceptConnections);
      return Claim::kFirst;
    }
    if (!IsHeldByRunningCopy(lockPath)) {
      // A lock that nobody holds but that cannot be taken: the folder is not usable.
      if (++unheldFailures > 3)
        return alone(QStringLiteral("Whether casavelt already runs cannot be told: its lock file %1 cannot be made. "
                                    "This program runs on its own.")
                         .arg(QFile::decodeName(lockPath.c_str())));
      QThread::msleep(kLookAgainMs);
      continue;
    }
    unheldFailures = 0;
    if (deadline.hasExpired())
      return alone(QStringLiteral("casavelt already runs%1 but does not answer. This program runs on its own.")
                       .arg(display));
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(int(std::clamp<qint64>(deadline.remainingTime(), 1, 1000)))) {
      // The program holding the lock is not listening yet, or is ending.
      QThread::msleep(kLookAgainMs);
      continue;
    }
    const Peer peer = PeerOf(socket);
    if (peer.known && peer.uid != ::getuid())
      return alone(QStringLiteral("The socket %1 belongs to another user. This program runs on its own.").arg(socketPath_));
    if (!handable)
      return alone(QStringLiteral("Too many files, or a file name too long, to hand to the casavelt already running"
                                  "%1. This program runs on its own.")
                       .arg(display));
    const QString who = peer.known ? QStringLiteral(" (process %1)").arg(qint64(peer.pid)) : QString();
    switch (SendAndWait(socket, HandOverMessage(paths), deadline)) {
      case Answer::kTaken:
        outcome_ = paths.empty()
                       ? QStringLiteral("casavelt already runs%1%2; its window was brought to the front.")
                             .arg(display, who)
                       : QStringLiteral("The casavelt already running%1%2 opens the design.").arg(display, who);
        return Claim::kHandedOver;
      case Answer::kRefused:
        return alone(QStringLiteral("The casavelt already running%1%2 refused the files. This program runs on "
                                    "its own.")
                         .arg(display, who));
      case Answer::kBusy:
        return alone(QStringLiteral("The casavelt already running%1%2 still has designs waiting to open (a "
                                    "window there waits for an answer). This program runs on its own.")
                         .arg(display, who));
      case Answer::kNoAnswer:
        return alone(QStringLiteral("The casavelt already running%1%2 does not answer. This program runs on its "
                                    "own.")
                         .arg(display, who));
      case Answer::kGone:
        break;  // it ended or died meanwhile: look again, and take its place when it is gone
    }
  }
}

void ProgramInstance::setReady(std::function<bool()> mayPassOn) {
  ready_ = true;
  mayPassOn_ = std::move(mayPassOn);
  passOnWaiting();
}

void ProgramInstance::passOnWaiting() {
  if (!ready_) return;
  while (!waiting_.empty()) {
    if (mayPassOn_ && !mayPassOn_()) {
      if (!retry_) {
        retry_ = new QTimer(this);
        retry_->setSingleShot(true);
        connect(retry_, &QTimer::timeout, this, &ProgramInstance::passOnWaiting);
      }
      if (!retry_->isActive()) retry_->start(kPassOnRetryMs);
      return;
    }
    const QStringList paths = waiting_.front();
    waiting_.erase(waiting_.begin());
    Q_EMIT filesReceived(paths);
  }
}

void ProgramInstance::acceptConnections() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A start that connects and says nothing, or too slowly, is not waited for.
    auto* timeout = new QTimer(socket);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, socket, [socket] { socket->abort(); });
    timeout->start(kReceiveWaitMs);
    struct Exchange {
      QByteArray bytes;
      bool answered = false;  // taken: the paths wait for the start's last word
      QStringList paths;
    };
    auto exchange = std::make_shared<Exchange>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, exchange] {
      if (exchange->answered) {
        char word = 0;
        const bool ending = socket->getChar(&word) && word == kEnding;
        socket->setProperty("casavelt.taken", false);
        socket->disconnect(this);
        socket->disconnectFromServer();
        if (!ending) return;
        waiting_.push_back(exchange->paths);
        passOnWaiting();
        return;
      }
      // Never more than the longest message (and one byte to tell it was longer).
      const qint64 room = qint64(kMaxHandOverMessageBytes) + 1 - exchange->bytes.size();
      exchange->bytes.append(socket->read(std::max<qint64>(0, room)));
      const HandOverRead read = ReadHandOverMessage(exchange->bytes);
      if (read.state == HandOverRead::State::kIncomplete) return;
      exchange->bytes.clear();
      auto refuse = [this, socket](char answer) {
        socket->disconnect(this);
        socket->putChar(answer);
        socket->flush();
        socket->disconnectFromServer();
      };
      if (read.state == HandOverRead::State::kRefused) {
        qWarning("A hand-over from another start was refused: %s.", read.problem.c_str());
        refuse(kRefused);
        return;
      }
      // Hand-overs answered and not yet passed on are bounded.
      size_t held = waiting_.size();
      for (QLocalSocket* other : server_->findChildren<QLocalSocket*>())
        if (other != socket && other->property("casavelt.taken").toBool()) ++held;
      if (held >= kMaxWaitingHandOvers) {
        refuse(kBusy);
        return;
      }
      for (const std::string& path : read.paths) exchange->paths.append(QFile::decodeName(path.c_str()));
      exchange->answered = true;
      socket->setProperty("casavelt.taken", true);
      socket->putChar(kTaken);
      socket->flush();
    });
  }
}
