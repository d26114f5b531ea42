// The user's one running program: the claim at start, the hand-over message and the listener.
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
#include <memory>
#include <unistd.h>

#include "platform/FileIO.h"
#include "platform/TemporaryFolder.h"

namespace {

constexpr char kHandOverHead[8] = {'C', 'S', 'V', 'O', 'P', 'E', 'N', '1'};
constexpr char kTaken = 'A';
constexpr char kRefused = 'R';
// How long a connection may take to send its message before it is dropped.
constexpr int kReceiveWaitMs = 10000;
// How long a start waits for another start that is claiming at the same moment.
constexpr int kClaimLockWaitMs = 15000;

void AppendLength(QByteArray& bytes, uint32_t n) {
  char be[4];
  qToBigEndian(n, be);
  bytes.append(be, 4);
}

uint32_t LengthAt(const QByteArray& bytes, qsizetype at) { return qFromBigEndian<uint32_t>(bytes.constData() + at); }

void Tell(const char* what, const QString& socketPath, const QString& why = {}) {
  std::fprintf(stderr, "casavelt: %s (%s)%s%s\n", what, qPrintable(socketPath), why.isEmpty() ? "" : ": ",
               qPrintable(why));
}

}  // namespace

QString ProgramSocketPath() {
  return QFile::decodeName(ApplicationTemporaryPath().c_str()) + QStringLiteral("/com.zelkoworks.casavelt-") +
         QString::number(unsigned(::getuid()));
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
}

ProgramInstance::Claim ProgramInstance::claim(const QStringList& files, int answerWaitMs) {
  std::vector<std::string> paths;
  bool handable = size_t(files.size()) <= kMaxHandedOverFiles;
  for (const QString& file : files) {
    if (file.isEmpty()) continue;
    paths.push_back(QFile::encodeName(QFileInfo(file).absoluteFilePath()).toStdString());
    handable = handable && paths.back().size() <= kMaxHandedOverPathBytes;
  }

  // Starts take turns: one that finds no program listening becomes it before the next looks.
  const std::string lockPath = QFile::encodeName(socketPath_).toStdString() + ".lock";
  QDeadlineTimer lockDeadline(kClaimLockWaitMs);
  int lock = -1;
  int unheldFailures = 0;
  while ((lock = HoldOwnershipLock(lockPath)) < 0) {
    // A lock that nobody holds but cannot be taken: the folder is not usable.
    if ((!IsHeldByRunningCopy(lockPath) && ++unheldFailures > 3) || lockDeadline.hasExpired()) {
      Tell("cannot tell whether the program already runs; this one runs alone", socketPath_);
      return Claim::kAlone;
    }
    QThread::msleep(20);
  }
  struct LockHeld {
    int fd;
    const std::string& path;
    ~LockHeld() { DropOwnershipLock(fd, path); }
  } held{lock, lockPath};

  QLocalSocket socket;
  socket.connectToServer(socketPath_);
  if (socket.waitForConnected(2000)) {
    if (!handable) {
      Tell("too many files, or a file name too long, to hand to the running program; this one runs alone",
           socketPath_);
      return Claim::kAlone;
    }
    socket.write(HandOverMessage(paths));
    QDeadlineTimer answerDeadline(answerWaitMs);
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(int(answerDeadline.remainingTime()))) {
    }
    while (socket.bytesAvailable() < 1 && socket.state() == QLocalSocket::ConnectedState &&
           !answerDeadline.hasExpired())
      socket.waitForReadyRead(int(std::max<qint64>(1, answerDeadline.remainingTime())));
    char answer = 0;
    if (socket.bytesAvailable() >= 1 && socket.getChar(&answer) && answer == kTaken) return Claim::kHandedOver;
    Tell(answer == kRefused ? "the running program refused the files; this one runs alone"
                            : "the running program does not answer; this one runs alone",
         socketPath_);
    return Claim::kAlone;
  }

  // Nobody listens: a socket file left by a program that ended without removing it goes.
  QLocalServer::removeServer(socketPath_);
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(socketPath_)) {
    Tell("cannot listen for later starts; they will run alone", socketPath_, server_->errorString());
    delete server_;
    server_ = nullptr;
    return Claim::kAlone;
  }
  connect(server_, &QLocalServer::newConnection, this, &ProgramInstance::acceptConnections);
  return Claim::kFirst;
}

void ProgramInstance::setReady() {
  ready_ = true;
  std::vector<QStringList> waiting;
  waiting.swap(waiting_);
  for (const QStringList& paths : waiting) Q_EMIT filesReceived(paths);
}

void ProgramInstance::deliver(const QStringList& paths) {
  if (ready_) Q_EMIT filesReceived(paths);
  else waiting_.push_back(paths);
}

void ProgramInstance::acceptConnections() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A start that connects and says nothing, or too slowly, is not waited for.
    auto* timeout = new QTimer(socket);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, socket, [socket] { socket->abort(); });
    timeout->start(kReceiveWaitMs);
    auto bytes = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, bytes] {
      // Never more than the longest message (and one byte to tell it was longer).
      const qint64 room = qint64(kMaxHandOverMessageBytes) + 1 - bytes->size();
      bytes->append(socket->read(std::max<qint64>(0, room)));
      const HandOverRead read = ReadHandOverMessage(*bytes);
      if (read.state == HandOverRead::State::kIncomplete) return;
      socket->disconnect(this);
      if (read.state == HandOverRead::State::kRefused) {
        qWarning("A hand-over from another start was refused: %s.", read.problem.c_str());
        socket->putChar(kRefused);
        socket->flush();
        socket->disconnectFromServer();
        return;
      }
      socket->putChar(kTaken);
      socket->flush();
      socket->disconnectFromServer();
      QStringList paths;
      for (const std::string& path : read.paths) paths.append(QFile::decodeName(path.c_str()));
      deliver(paths);
    });
  }
}
