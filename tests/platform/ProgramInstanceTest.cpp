// The user's one running program: the hand-over message read within its bounds, a socket left
// behind by a program that died, a later start handing its files to the running program, and
// starts against a program that is frozen, dies, cannot be reached, is busy or shows on another
// display.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "QtTestApplication.h"
#include "ScratchFolder.h"
#include "platform/FileIO.h"
#include "platform/TemporaryFolder.h"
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

// A running program as a test needs it, on a thread of its own with plain sockets: it holds the
// lock beside the socket and listens (unless it is still starting), reads one hand-over and
// then never answers (frozen), dies (its lock, connection and listening socket closed, the
// files left behind), or answers with a chosen byte.
class FakeProgram {
 public:
  enum class Then { kNeverAnswer, kDie, kAnswer };
  FakeProgram(const std::string& socketPath, Then then, bool listening = true, char answer = 'B')
      : then_(then), answer_(answer) {
    lock_ = HoldOwnershipLock(socketPath + ".lock");
    if (!listening) return;
    listen_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), std::min(socketPath.size() + 1, sizeof address.sun_path - 1));
    ::unlink(socketPath.c_str());
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listen_, 4) != 0)
      return;
    thread_ = std::thread([this] { serve(); });
  }
  ~FakeProgram() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    closeAll();
  }
  bool holdsLock() const { return lock_ >= 0; }
  bool received() const { return received_; }

 private:
  // Waits (until stopped) for `fd` to be readable.
  bool waitReadable(int fd) {
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) > 0) return true;
    }
    return false;
  }
  void closeAll() {
    for (int* fd : {&connection_, &listen_, &lock_})
      if (*fd >= 0) ::close(*fd), *fd = -1;
  }
  void serve() {
    if (!waitReadable(listen_)) return;
    connection_ = ::accept(listen_, nullptr, nullptr);
    QByteArray bytes;
    while (ReadHandOverMessage(bytes).state == HandOverRead::State::kIncomplete && waitReadable(connection_)) {
      char chunk[4096];
      const ssize_t n = ::read(connection_, chunk, sizeof chunk);
      if (n <= 0) return;
      bytes.append(chunk, n);
    }
    received_ = true;
    if (then_ == Then::kDie) closeAll();  // as the process's end closes them
    else if (then_ == Then::kAnswer) (void)::write(connection_, &answer_, 1);
  }

  Then then_;
  char answer_;
  int lock_ = -1, listen_ = -1, connection_ = -1;
  std::atomic<bool> stop_{false}, received_{false};
  std::thread thread_;
};

// Runs the main thread's events until `met`, for a bounded while; whether it was met.
bool RunEventsUntilMet(const std::function<bool()>& met) {
  for (QDeadlineTimer wait(30000); !met() && !wait.hasExpired();)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return met();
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
  EXPECT_TRUE(RunEventsUntilMet([&] { return first.waitingHandOvers() == 1; }));
  EXPECT_TRUE(received.empty());
  first.setReady();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], (QStringList{QDir::current().absoluteFilePath(QStringLiteral("garden.pro")),
                                      QStringLiteral("/home/u/Größe a.pro")}));
}

// A start whose running program is frozen (its events not run while the start waits) gives up
// within its wait, says so and runs alone; when the program wakes up it does not open the
// design the start kept, while a later start's design is opened. A start whose program holds
// its lock but never comes to listen gives up the same way.
TEST(ProgramInstance, AStartAgainstAFrozenProgramSaysSoAndItsDesignIsNotOpenedTwice) {
  TestApplication();
  ScratchFolder folder;
  const QString socketPath = QString::fromStdString(folder.file("com.zelkoworks.casavelt-1"));
  ProgramInstance first(socketPath);
  ASSERT_EQ(first.claim({}), ProgramInstance::Claim::kFirst);
  EXPECT_TRUE(first.outcome().isEmpty());
  std::vector<QStringList> received;
  QObject::connect(&first, &ProgramInstance::filesReceived, [&](const QStringList& paths) { received.push_back(paths); });
  first.setReady();

  ProgramInstance::Claim claimed = ProgramInstance::Claim::kHandedOver;
  QString outcome;
  std::thread([&] {  // the main thread runs no events meanwhile: the program is frozen
    ProgramInstance later(socketPath);
    claimed = later.claim({QStringLiteral("/home/u/kept.pro")}, 200);
    outcome = later.outcome();
  }).join();
  EXPECT_EQ(claimed, ProgramInstance::Claim::kAlone);
  EXPECT_TRUE(outcome.contains(QStringLiteral("does not answer"))) << outcome.toStdString();

  // Awake again: the waiting message is read and answered, but the start is gone.
  std::atomic<bool> done{false};
  std::thread awake([&] {
    ProgramInstance later(socketPath);
    claimed = later.claim({QStringLiteral("/home/u/handed.pro")});
    outcome = later.outcome();
    done = true;
  });
  RunEventsUntil(done);
  awake.join();
  EXPECT_TRUE(RunEventsUntilMet([&] { return !received.empty(); }));
  EXPECT_EQ(claimed, ProgramInstance::Claim::kHandedOver);
  EXPECT_TRUE(outcome.contains(QStringLiteral("opens the design"))) << outcome.toStdString();
  EXPECT_EQ(received, (std::vector<QStringList>{{QStringLiteral("/home/u/handed.pro")}}));

  // A program that holds its lock and never listens.
  const std::string starting = folder.file("starting");
  FakeProgram never(starting, FakeProgram::Then::kNeverAnswer, /*listening=*/false);
  ASSERT_TRUE(never.holdsLock());
  ProgramInstance start(QString::fromStdString(starting));
  EXPECT_EQ(start.claim({}, 200), ProgramInstance::Claim::kAlone);
  EXPECT_TRUE(start.outcome().contains(QStringLiteral("does not answer"))) << start.outcome().toStdString();
}

// A program that dies while a start waits for its answer: the start takes its place and
// listens, and the next start hands its design to it. A program that reads the message and
// never answers leaves the start alone, said so.
TEST(ProgramInstance, AStartWhoseProgramDiesTakesItsPlace) {
  TestApplication();
  ScratchFolder folder;
  const std::string socketPath = folder.file("com.zelkoworks.casavelt-1");
  ProgramInstance taker(QString::fromStdString(socketPath));
  {
    FakeProgram dying(socketPath, FakeProgram::Then::kDie);
    ASSERT_TRUE(dying.holdsLock());
    EXPECT_EQ(taker.claim({QStringLiteral("/home/u/b.pro")}, 30000), ProgramInstance::Claim::kFirst);
    EXPECT_TRUE(dying.received());
  }
  std::vector<QStringList> received;
  QObject::connect(&taker, &ProgramInstance::filesReceived, [&](const QStringList& paths) { received.push_back(paths); });
  taker.setReady();
  std::atomic<bool> done{false};
  ProgramInstance::Claim claimed = ProgramInstance::Claim::kAlone;
  std::thread next([&] {
    ProgramInstance later(QString::fromStdString(socketPath));
    claimed = later.claim({QStringLiteral("/home/u/b.pro")});
    done = true;
  });
  RunEventsUntil(done);
  next.join();
  EXPECT_EQ(claimed, ProgramInstance::Claim::kHandedOver);
  EXPECT_TRUE(RunEventsUntilMet([&] { return !received.empty(); }));
  EXPECT_EQ(received, (std::vector<QStringList>{{QStringLiteral("/home/u/b.pro")}}));

  const std::string mute = folder.file("mute");
  FakeProgram frozen(mute, FakeProgram::Then::kNeverAnswer);
  ProgramInstance start(QString::fromStdString(mute));
  EXPECT_EQ(start.claim({QStringLiteral("/home/u/a.pro")}, 200), ProgramInstance::Claim::kAlone);
  EXPECT_TRUE(frozen.received());
  EXPECT_TRUE(start.outcome().contains(QStringLiteral("does not answer"))) << start.outcome().toStdString();
}

// A program holds a bounded number of hand-overs it has not passed on yet (here while it is not
// ready; in the program while a modal window is up): a start beyond them is answered busy and
// runs alone, said so; the held ones are passed on, in order, once the program may.
TEST(ProgramInstance, HandOversWaitingInTheProgramAreBounded) {
  TestApplication();
  ScratchFolder folder;
  const QString socketPath = QString::fromStdString(folder.file("com.zelkoworks.casavelt-1"));
  ProgramInstance first(socketPath);
  ASSERT_EQ(first.claim({}), ProgramInstance::Claim::kFirst);
  std::vector<QStringList> received;
  QObject::connect(&first, &ProgramInstance::filesReceived, [&](const QStringList& paths) { received.push_back(paths); });
  auto start = [&](int i) {
    std::atomic<bool> done{false};
    ProgramInstance::Claim claimed = ProgramInstance::Claim::kFirst;
    QString outcome;
    std::thread other([&] {
      ProgramInstance later(socketPath);
      claimed = later.claim({QStringLiteral("/d/%1.pro").arg(i)});
      outcome = later.outcome();
      done = true;
    });
    RunEventsUntil(done);
    other.join();
    return std::make_pair(claimed, outcome);
  };
  for (int i = 0; i < int(kMaxWaitingHandOvers); ++i) ASSERT_EQ(start(i).first, ProgramInstance::Claim::kHandedOver) << i;
  ASSERT_TRUE(RunEventsUntilMet([&] { return first.waitingHandOvers() == kMaxWaitingHandOvers; }));
  const auto [claimed, outcome] = start(99);
  EXPECT_EQ(claimed, ProgramInstance::Claim::kAlone);
  EXPECT_TRUE(outcome.contains(QStringLiteral("waiting"))) << outcome.toStdString();
  EXPECT_TRUE(received.empty());

  bool mayPassOn = false;
  first.setReady([&] { return mayPassOn; });
  EXPECT_TRUE(received.empty());
  mayPassOn = true;
  RunEventsUntilMet([&] { return received.size() >= kMaxWaitingHandOvers; });
  ASSERT_EQ(received.size(), kMaxWaitingHandOvers);
  for (int i = 0; i < int(kMaxWaitingHandOvers); ++i) EXPECT_EQ(received[size_t(i)], QStringList{QStringLiteral("/d/%1.pro").arg(i)});
  // Passed on, they no longer count: the next start is taken.
  EXPECT_EQ(start(100).first, ProgramInstance::Claim::kHandedOver);
  EXPECT_TRUE(RunEventsUntilMet([&] { return received.size() == kMaxWaitingHandOvers + 1; }));
}

// Starts on different displays have sockets of their own; the screen number does not make a
// display of its own; a Wayland display is named before an X one.
TEST(ProgramInstance, EachDisplayHasASocketOfItsOwn) {
  struct Env {
    const char* wayland;
    const char* x;
  };
  auto pathWith = [](Env env) {
    const QByteArray oldWayland = qgetenv("WAYLAND_DISPLAY"), oldX = qgetenv("DISPLAY");
    const bool hadWayland = qEnvironmentVariableIsSet("WAYLAND_DISPLAY"), hadX = qEnvironmentVariableIsSet("DISPLAY");
    env.wayland ? qputenv("WAYLAND_DISPLAY", env.wayland) : qunsetenv("WAYLAND_DISPLAY");
    env.x ? qputenv("DISPLAY", env.x) : qunsetenv("DISPLAY");
    const QString path = ProgramSocketPath();
    hadWayland ? qputenv("WAYLAND_DISPLAY", oldWayland) : qunsetenv("WAYLAND_DISPLAY");
    hadX ? qputenv("DISPLAY", oldX) : qunsetenv("DISPLAY");
    return path;
  };
  const QString base = QFile::decodeName(ApplicationTemporaryPath().c_str()) +
                       QStringLiteral("/com.zelkoworks.casavelt-") + QString::number(unsigned(::getuid()));
  EXPECT_EQ(pathWith({nullptr, nullptr}), base);
  EXPECT_EQ(pathWith({nullptr, ":0"}), base + QStringLiteral("@_0"));
  EXPECT_EQ(pathWith({nullptr, ":0.1"}), base + QStringLiteral("@_0"));
  EXPECT_EQ(pathWith({nullptr, "localhost:10.0"}), base + QStringLiteral("@localhost_10"));
  EXPECT_NE(pathWith({nullptr, ":1"}), pathWith({nullptr, ":0"}));
  EXPECT_EQ(pathWith({"wayland-1", ":0"}), base + QStringLiteral("@wayland-1"));
  EXPECT_EQ(pathWith({"/run/x/wayland-1", nullptr}), base + QStringLiteral("@_run_x_wayland-1"));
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
