// The user's one running program on a display: the claim at start, the hand-over message and the listener.
#include "platform/qt/ProgramInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QVariant>
#include <QtEndian>
#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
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
constexpr char kComeBack = 'W';  // it holds all it may: the start asks again a little later
constexpr char kEnding = 'C';
// How long a connection may take to send its message and its last word before it is dropped.
constexpr int kReceiveWaitMs = 10000;
// How often a start looks again at a program that is starting or ending, and how often a
// running program looks whether it may pass waiting hand-overs on.
constexpr int kLookAgainMs = 20;
constexpr int kPassOnRetryMs = 250;
// How long a start asked to come back waits before it sends its message again.
constexpr int kComeBackAfterMs = 1000;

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

enum class Answer { kTaken, kRefused, kComeBack, kNoAnswer, kGone };

// How long a start still waits for the running program: its answer wait, counted again from
// each moment the program is seen still starting (for as long as its start-up may last) and
// from each answer that asks the start to come back.
class AnswerWait {
 public:
  AnswerWait(int answerWaitMs, int startUpWaitMs, std::string startingLock)
      : answerMs_(std::max(answerWaitMs, 1)),
        answer_(answerMs_),
        startUpMs_(std::max(startUpWaitMs, 1)),
        startUp_(startUpMs_),
        startingLock_(std::move(startingLock)) {}
  bool expired() {
    if (!answer_.hasExpired()) return false;
    stillStarting_ = IsHeldByRunningCopy(startingLock_);
    if (stillStarting_ && !startUp_.hasExpired()) {
      renew();
      return false;
    }
    return true;
  }
  void renew() { answer_ = QDeadlineTimer(answerMs_); }
  int slice(int longest = 100) const { return int(std::clamp<qint64>(answer_.remainingTime(), 1, longest)); }
  // Whether the program had not finished starting when the wait expired.
  bool stillStarting() const { return stillStarting_; }
  int startUpWaitMs() const { return startUpMs_; }

 private:
  int answerMs_;
  QDeadlineTimer answer_;
  int startUpMs_;
  QDeadlineTimer startUp_;
  std::string startingLock_;
  bool stillStarting_ = false;
};

// Sends the message and waits for the running program's answer; a taken hand-over is
// confirmed. Gone: the program closed the connection without an answer (it ended or died).
Answer SendAndWait(QLocalSocket& socket, const QByteArray& message, AnswerWait& wait) {
  socket.write(message);
  while (socket.bytesToWrite() > 0) {
    if (wait.expired()) return Answer::kNoAnswer;
    if (!socket.waitForBytesWritten(wait.slice()) && socket.state() != QLocalSocket::ConnectedState)
      return Answer::kGone;
  }
  while (socket.bytesAvailable() < 1) {
    if (socket.state() != QLocalSocket::ConnectedState) return Answer::kGone;
    if (wait.expired()) return Answer::kNoAnswer;
    socket.waitForReadyRead(wait.slice());
  }
  char answer = 0;
  socket.getChar(&answer);
  if (answer == kRefused) return Answer::kRefused;
  if (answer == kComeBack) return Answer::kComeBack;
  if (answer != kTaken) return Answer::kRefused;
  // Taken: this start ends once its word is with the program.
  socket.putChar(kEnding);
  while (socket.bytesToWrite() > 0)
    if (!socket.waitForBytesWritten(1000)) return Answer::kGone;
  return Answer::kTaken;
}

void Tell(const QString& what) { std::fprintf(stderr, "casavelt: %s\n", qPrintable(what)); }

// What a hand-over takes of the program's bound while it is held.
size_t HeldCost(const std::vector<std::string>& paths) {
  size_t bytes = kHandOverHeldShareBytes;
  for (const std::string& path : paths) bytes += path.size();
  return bytes;
}

// The longest socket name kept as it is when its folder is reached through a descriptor.
constexpr qsizetype kLongestKeptSocketName = 64;

// Where the socket at `socketPath` is bound and reached. A path longer than a local socket's
// address may hold is reached through this process's descriptor of its folder, so that the
// socket file still lies in that folder, under a name made short from the whole path when its
// own name is long; `folder` is then that descriptor, else -1.
QString SocketAddress(const QString& socketPath, int& folder) {
  folder = -1;
  const QByteArray path = QFile::encodeName(socketPath);
  if (size_t(path.size()) < sizeof(sockaddr_un::sun_path)) return socketPath;
  const qsizetype slash = path.lastIndexOf('/');
  if (slash < 0) return socketPath;  // the listen says why it cannot
  const QByteArray directory = slash == 0 ? QByteArray("/") : path.left(slash);
  QByteArray name = path.mid(slash + 1);
  // Every start makes the same short name of the same path.
  if (name.size() > kLongestKeptSocketName)
    name = "casavelt-" + QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(32);
  folder = ::open(directory.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return socketPath;
  return QFile::decodeName("/proc/self/fd/" + QByteArray::number(folder) + "/" + name);
}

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
    : QObject(parent), socketPath_(socketPath), socketAddress_(SocketAddress(socketPath, socketFolder_)) {}

ProgramInstance::~ProgramInstance() {
  if (server_) server_->close();  // removes the socket file
  const std::string path = QFile::encodeName(socketPath_).toStdString();
  DropOwnershipLock(startingLock_, path + ".starting");
  DropOwnershipLock(ownerLock_, path + ".lock");
  if (socketFolder_ >= 0) ::close(socketFolder_);
}

ProgramInstance::Claim ProgramInstance::alone(const QString& why) {
  outcome_ = why;
  Tell(why);
  return Claim::kAlone;
}

ProgramInstance::Claim ProgramInstance::claim(const QStringList& files, int answerWaitMs, int startUpWaitMs) {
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
  const std::string socketFile = QFile::encodeName(socketPath_).toStdString();
  const std::string lockPath = socketFile + ".lock";
  // Held by the running program from the moment it listens until it is ready to open designs.
  const std::string startingPath = socketFile + ".starting";
  AnswerWait wait(answerWaitMs, startUpWaitMs, startingPath);
  int unheldFailures = 0;
  for (;;) {
    // The lock's holder is the running program: a start that takes it is the first.
    const int lock = HoldOwnershipLock(lockPath);
    if (lock >= 0) {
      // A socket file left by a program that died goes.
      QLocalServer::removeServer(socketAddress_);
      server_ = new QLocalServer(this);
      server_->setSocketOptions(QLocalServer::UserAccessOption);
      // Starts that come at once wait in the backlog while the program starts.
      server_->setListenBacklogSize(256);
      startingLock_ = HoldOwnershipLock(startingPath);
      if (!server_->listen(socketAddress_)) {
        const QString why = server_->errorString();
        delete server_;
        server_ = nullptr;
        DropOwnershipLock(startingLock_, startingPath);
        startingLock_ = -1;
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
    if (wait.expired())
      return alone(wait.stillStarting()
                       ? QStringLiteral("casavelt already runs%1 but has not finished starting within %2 s. This "
                                        "program runs on its own.")
                             .arg(display)
                             .arg(wait.startUpWaitMs() / 1000.0)
                       : QStringLiteral("casavelt already runs%1 but does not answer. This program runs on its own.")
                             .arg(display));
    QLocalSocket socket;
    socket.connectToServer(socketAddress_);
    if (!socket.waitForConnected(wait.slice(1000))) {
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
    switch (SendAndWait(socket, HandOverMessage(paths), wait)) {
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
      case Answer::kComeBack:
        // It answers, so it runs: it takes the files once it has passed on what it holds.
        socket.abort();
        QThread::msleep(kComeBackAfterMs);
        wait.renew();
        break;
      case Answer::kNoAnswer:
        return alone(wait.stillStarting()
                         ? QStringLiteral("The casavelt already running%1%2 has not finished starting within %3 s "
                                          "and does not answer. This program runs on its own.")
                               .arg(display, who, QString::number(wait.startUpWaitMs() / 1000.0))
                         : QStringLiteral("The casavelt already running%1%2 does not answer. This program runs on "
                                          "its own.")
                               .arg(display, who));
      case Answer::kGone:
        break;  // it ended or died meanwhile: look again, and take its place when it is gone
    }
  }
}

void ProgramInstance::setReady(std::function<bool()> mayPassOn) {
  ready_ = true;
  mayPassOn_ = std::move(mayPassOn);
  // Started: from now on a start waits for an answer only as long as it waits for any.
  DropOwnershipLock(startingLock_, QFile::encodeName(socketPath_).toStdString() + ".starting");
  startingLock_ = -1;
  passOnWaiting();
}

size_t ProgramInstance::heldBytes() const {
  size_t held = waitingBytes_;
  if (server_)
    for (QLocalSocket* socket : server_->findChildren<QLocalSocket*>())
      held += size_t(socket->property("casavelt.held").toULongLong());
  return held;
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
    const Held held = std::move(waiting_.front());
    waiting_.pop_front();
    waitingBytes_ -= held.bytes;
    Q_EMIT filesReceived(held.paths);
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
      size_t cost = 0;
    };
    auto exchange = std::make_shared<Exchange>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, exchange] {
      if (exchange->answered) {
        char word = 0;
        const bool ending = socket->getChar(&word) && word == kEnding;
        socket->setProperty("casavelt.held", QVariant());
        socket->disconnect(this);
        socket->disconnectFromServer();
        if (!ending) return;
        waiting_.push_back({exchange->paths, exchange->cost});
        waitingBytes_ += exchange->cost;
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
      // What is held and not yet passed on is bounded; past the bound the start comes back
      // (one hand-over is always taken).
      const size_t cost = HeldCost(read.paths);
      const size_t held = heldBytes();
      if (held > 0 && held + cost > heldBytesBound_) {
        refuse(kComeBack);
        return;
      }
      for (const std::string& path : read.paths) exchange->paths.append(QFile::decodeName(path.c_str()));
      exchange->answered = true;
      exchange->cost = cost;
      socket->setProperty("casavelt.held", qulonglong(cost));
      socket->putChar(kTaken);
      socket->flush();
    });
  }
}
