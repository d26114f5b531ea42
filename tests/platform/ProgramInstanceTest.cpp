// The user's one running program: the hand-over message read within its bounds, a socket left
// behind by a program that died, and a later start handing its files to the running program.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "QtTestApplication.h"
#include "ScratchFolder.h"
#include "platform/qt/ProgramInstance.h"

namespace {

using State = HandOverRead::State;

QByteArray BigEndian(uint32_t n) {
  const char be[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
  return QByteArray(be, 4);
}

// A socket file at `path` that nothing listens on, as a program that died leaves it.
bool LeaveDeadSocket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (fd < 0 || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
}

// Runs the main thread's events until `done` (bounded by the claims' own waits).
void RunEventsUntil(const std::atomic<bool>& done) {
  while (!done) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
  QCoreApplication::processEvents();
}

TEST(HandOverMessage, EveryWellFormedMessageIsReadAndEveryPrefixWaits) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"/home/u/house.pro"},
      {"/home/u/a b\nc.pro", "/tmp/\xff\xfe not utf-8.pro", std::string("/") + std::string(kMaxHandedOverPathBytes - 1, 'x')},
      std::vector<std::string>(kMaxHandedOverFiles, "/x.pro")};
  for (const auto& paths : cases) {
    SCOPED_TRACE(paths.size());
    const QByteArray message = HandOverMessage(paths);
    const HandOverRead whole = ReadHandOverMessage(message);
    ASSERT_EQ(whole.state, State::kComplete) << whole.problem;
    EXPECT_EQ(whole.paths, paths);
    for (qsizetype n = 0; n < message.size(); n += (message.size() > 5000 ? 997 : 1))
      ASSERT_EQ(ReadHandOverMessage(message.left(n)).state, State::kIncomplete) << n;
  }
}

TEST(HandOverMessage, MalformedMessagesAreRefusedAsSoonAsTheyShow) {
  const QByteArray head("CSVOPEN1");
  struct Case {
    QByteArray bytes;
    const char* problem;
  };
  const Case cases[] = {
      {QByteArray("X"), "the message has a wrong head"},
      {QByteArray("CSVOPEN2"), "the message has a wrong head"},
      {head + BigEndian(kMaxHandedOverFiles + 1), "the message names too many files"},
      {head + BigEndian(0xffffffffu), "the message names too many files"},
      {head + BigEndian(1) + BigEndian(0), "a path is empty or too long"},
      {head + BigEndian(1) + BigEndian(kMaxHandedOverPathBytes + 1), "a path is empty or too long"},
      {head + BigEndian(1) + BigEndian(0xffffffffu), "a path is empty or too long"},
      {head + BigEndian(1) + BigEndian(5) + QByteArray("x.pro"), "a path is not absolute"},
      {head + BigEndian(1) + BigEndian(6) + QByteArray("/x\0.pro", 6), "a path holds a NUL byte"},
      {head + BigEndian(0) + QByteArray("z"), "bytes follow the message"},
      {HandOverMessage({"/a.pro"}) + QByteArray(1, '\0'), "bytes follow the message"},
      {head + BigEndian(1) + BigEndian(4) + QByteArray(int(kMaxHandOverMessageBytes), 'x'),
       "the message is too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.left(40).toHex().toStdString());
    const HandOverRead read = ReadHandOverMessage(c.bytes);
    EXPECT_EQ(read.state, State::kRefused);
    EXPECT_EQ(read.problem, c.problem);
    EXPECT_TRUE(read.paths.empty());
  }
}

// The first start finds the socket a dead program left and takes its place; a later start
// (on a thread of its own here, as it would be a process of its own) hands its files over,
// relative ones made absolute, and is answered at once; the files wait until the program is
// ready. A connection that sends rubbish is refused and changes nothing.
TEST(ProgramInstance, AStartAfterADeadProgramListensAndALaterStartHandsItsFilesOver) {
  TestApplication();
  ScratchFolder folder;
  const QString socketPath = QString::fromStdString(folder.file("com.zelkoworks.casavelt-1"));
  ASSERT_TRUE(LeaveDeadSocket(socketPath.toStdString()));

  ProgramInstance first(socketPath);
  ASSERT_EQ(first.claim({}), ProgramInstance::Claim::kFirst);
  std::vector<QStringList> received;
  QObject::connect(&first, &ProgramInstance::filesReceived, [&](const QStringList& paths) { received.push_back(paths); });

  // Rubbish on the socket: answered with a refusal.
  {
    std::atomic<bool> done{false};
    char answer = 0;
    std::thread other([&] {
      QLocalSocket socket;
      socket.connectToServer(socketPath);
      if (socket.waitForConnected(5000)) {
        socket.write(QByteArray("CSVOPEN1") + BigEndian(1) + BigEndian(3) + QByteArray("a.b"));
        socket.waitForBytesWritten(5000);
        if (socket.waitForReadyRead(30000)) socket.getChar(&answer);
      }
      done = true;
    });
    RunEventsUntil(done);
    other.join();
    EXPECT_EQ(answer, 'R');
  }

  std::atomic<bool> done{false};
  ProgramInstance::Claim claimed = ProgramInstance::Claim::kAlone;
  std::thread second([&] {
    ProgramInstance later(socketPath);
    claimed = later.claim({QStringLiteral("garden.pro"), QStringLiteral("/home/u/Größe a.pro")});
    done = true;
  });
  RunEventsUntil(done);
  second.join();
  EXPECT_EQ(claimed, ProgramInstance::Claim::kHandedOver);
  EXPECT_TRUE(received.empty());
  first.setReady();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], (QStringList{QDir::current().absoluteFilePath(QStringLiteral("garden.pro")),
                                      QStringLiteral("/home/u/Größe a.pro")}));
}

// A program that cannot make its socket (a folder in its place) runs alone, as does a start
// whose lock cannot be made (its folder missing).
TEST(ProgramInstance, WithoutASocketTheProgramRunsAlone) {
  TestApplication();
  ScratchFolder folder;
  const QString blocked = QString::fromStdString(folder.file("socket"));
  ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inside")));
  EXPECT_EQ(ProgramInstance(blocked).claim({}), ProgramInstance::Claim::kAlone);
  EXPECT_TRUE(QFileInfo(blocked).isDir());
  EXPECT_EQ(ProgramInstance(QString::fromStdString(folder.file("missing/socket"))).claim({}),
            ProgramInstance::Claim::kAlone);
}

}  // namespace
