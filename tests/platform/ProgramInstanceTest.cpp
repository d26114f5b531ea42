// The user's one running program: the hand-over message read within its bounds, a socket left
// behind by a program that died, a later start handing its files to the running program, and
// starts against a program that is frozen, dies, cannot be reached, is still starting, holds all
// it may or shows on another display; a socket whose path is longer than an address may hold.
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
#include <sys/stat.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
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

// Runs the main thread's events for `ms`.
void RunEventsFor(int ms) {
  for (QDeadlineTimer wait(ms); !wait.hasExpired();) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Starts that come at once while the program is still starting all hand their designs over:
// first its events do not run for longer than a start waits for an answer (its start-up work),
// then they run while it is not yet ready (its splash window). Each design reaches the program
// once, and no start runs on its own.
TEST(ProgramInstance, StartsThatComeAtOnceWhileTheProgramStartsAllHandOver) {
  TestApplication();
  for (const int count : {10, 100}) {
    SCOPED_TRACE(count);
    ScratchFolder folder;
    const QString socketPath = QString::fromStdString(folder.file("com.zelkoworks.casavelt-1"));
    ProgramInstance first(socketPath);
    ASSERT_EQ(first.claim({}), ProgramInstance::Claim::kFirst);
    std::vector<QStringList> received;
    QObject::connect(&first, &ProgramInstance::filesReceived,
                     [&](const QStringList& paths) { received.push_back(paths); });

    std::atomic<bool> go{false};
    std::atomic<int> done{0};
    std::vector<ProgramInstance::Claim> claims(size_t(count), ProgramInstance::Claim::kFirst);
    std::vector<QString> outcomes(static_cast<size_t>(count));
    std::vector<std::thread> starts;
    for (int i = 0; i < count; ++i)
      starts.emplace_back([&, i] {
        while (!go) std::this_thread::yield();
        ProgramInstance later(socketPath);
        claims[size_t(i)] = later.claim({QStringLiteral("/d/%1.pro").arg(i)}, /*answerWaitMs=*/150);
        outcomes[size_t(i)] = later.outcome();
        ++done;
      });
    go = true;
    QThread::msleep(600);
    RunEventsUntilMet([&] { return done == count; });
    for (std::thread& start : starts) start.join();
    EXPECT_TRUE(received.empty());
    first.setReady();
    RunEventsUntilMet([&] { return received.size() >= size_t(count); });

    QStringList expected, got;
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(claims[size_t(i)], ProgramInstance::Claim::kHandedOver) << outcomes[size_t(i)].toStdString();
      EXPECT_TRUE(outcomes[size_t(i)].contains(QStringLiteral("opens the design"))) << outcomes[size_t(i)].toStdString();
      expected.append(QStringLiteral("/d/%1.pro").arg(i));
    }
    for (const QStringList& paths : received) got += paths;
    got.sort();
    expected.sort();
    EXPECT_EQ(got, expected);
    EXPECT_EQ(received.size(), size_t(count));
  }
}

// A program that has not finished starting within the start-up wait is not waited for longer,
// and the start says what it found.
TEST(ProgramInstance, AProgramThatNeverFinishesStartingIsNotWaitedForEndlessly) {
  TestApplication();
  ScratchFolder folder;
  const QString socketPath = QString::fromStdString(folder.file("com.zelkoworks.casavelt-1"));
  ProgramInstance first(socketPath);
  ASSERT_EQ(first.claim({}), ProgramInstance::Claim::kFirst);
  ProgramInstance::Claim claimed = ProgramInstance::Claim::kHandedOver;
  QString outcome;
  std::thread([&] {  // no events run: the program is stuck in its start-up
    ProgramInstance later(socketPath);
    claimed = later.claim({QStringLiteral("/d/kept.pro")}, 100, 400);
    outcome = later.outcome();
  }).join();
  EXPECT_EQ(claimed, ProgramInstance::Claim::kAlone);
  EXPECT_TRUE(outcome.contains(QStringLiteral("has not finished starting within 0.4 s"))) << outcome.toStdString();
}

// What the program holds and has not passed on (here while it is not ready; in the program
// while a modal window is up) is bounded: a start past the bound is not taken, and does not run
// on its own either: it hands its design over once the program has passed the held ones on,
// after them.
TEST(ProgramInstance, AStartPastWhatTheProgramMayHoldWaitsAndThenHandsOver) {
  TestApplication();
  ScratchFolder folder;
  const QString socketPath = QString::fromStdString(folder.file("com.zelkoworks.casavelt-1"));
  ProgramInstance first(socketPath);
  ASSERT_EQ(first.claim({}), ProgramInstance::Claim::kFirst);
  // Room for two hand-overs of one short path.
  first.setHeldBytesBound(2 * (kHandOverHeldShareBytes + 8) + 4);
  std::vector<QStringList> received;
  QObject::connect(&first, &ProgramInstance::filesReceived, [&](const QStringList& paths) { received.push_back(paths); });
  std::atomic<bool> done{false};
  ProgramInstance::Claim claimed = ProgramInstance::Claim::kFirst;
  auto start = [&](int i) {
    return std::thread([&, i] {
      ProgramInstance later(socketPath);
      claimed = later.claim({QStringLiteral("/d/%1.pro").arg(i)});
      done = true;
    });
  };
  for (int i = 0; i < 2; ++i) {
    done = false;
    std::thread other = start(i);
    RunEventsUntil(done);
    other.join();
    ASSERT_EQ(claimed, ProgramInstance::Claim::kHandedOver) << i;
  }
  ASSERT_TRUE(RunEventsUntilMet([&] { return first.waitingHandOvers() == 2; }));
  done = false;
  std::thread third = start(2);
  RunEventsFor(600);
  EXPECT_FALSE(done);
  bool mayPassOn = false;
  first.setReady([&] { return mayPassOn; });
  RunEventsFor(600);
  EXPECT_FALSE(done);
  EXPECT_TRUE(received.empty());
  mayPassOn = true;
  RunEventsUntil(done);
  third.join();
  EXPECT_EQ(claimed, ProgramInstance::Claim::kHandedOver);
  EXPECT_TRUE(RunEventsUntilMet([&] { return received.size() == 3; }));
  EXPECT_EQ(received, (std::vector<QStringList>{{QStringLiteral("/d/0.pro")},
                                                {QStringLiteral("/d/1.pro")},
                                                {QStringLiteral("/d/2.pro")}}));
}

// Sets an environment variable (or unsets it, for null) for the life of the object.
class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~EnvironmentVariable() { had_ ? ::setenv(name_, old_.c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// The sockets in `folder`.
int SocketsIn(const QString& folder) {
  int sockets = 0;
  if (DIR* dir = ::opendir(QFile::encodeName(folder).constData())) {
    while (dirent* entry = ::readdir(dir)) {
      struct stat st;
      if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISSOCK(st.st_mode)) ++sockets;
    }
    ::closedir(dir);
  }
  return sockets;
}

// A private folder in a cache folder under a long home makes the socket's path longer than a
// local socket's address may hold; so may a long display name. Starts still find the program,
// its socket lies in that private folder, and it goes when the program ends.
TEST(ProgramInstance, StartsMeetThroughASocketPathLongerThanAnAddress) {
  TestApplication();
  ScratchFolder folder;
  const std::string uid = std::to_string(unsigned(::getuid()));
  EnvironmentVariable runtime("XDG_RUNTIME_DIR", nullptr);
  struct NoUsersRuntimeFolders {
    explicit NoUsersRuntimeFolders(const std::string& root) { SetUsersRuntimeRootForTesting(root); }
    ~NoUsersRuntimeFolders() { SetUsersRuntimeRootForTesting("/run/user"); }
  } noUsers(folder.file("no-users"));
  EnvironmentVariable tmp("TMPDIR", folder.path().c_str());
  // Another user's file where the named temp folder would be: the cache folder is used instead.
  folder.write("com.zelkoworks.casavelt-" + uid, "");
  const std::string cache = folder.file("home/" + std::string(40, 'h') + "/" + std::string(60, 'c'));
  EnvironmentVariable cacheHome("XDG_CACHE_HOME", cache.c_str());
  ASSERT_EQ(ApplicationTemporaryPath(), cache + "/com.zelkoworks.casavelt-runtime");
  ASSERT_TRUE(CreateApplicationTemporaryFolder());
  const QString privateFolder = QFile::decodeName(ApplicationTemporaryPath().c_str());
  for (const char* display : {":0", "wayland-display-with-a-name-long-enough-to-pass-the-name-kept-as-it-is"}) {
    SCOPED_TRACE(display);
    EnvironmentVariable x("DISPLAY", ":0");
    EnvironmentVariable wayland("WAYLAND_DISPLAY", display);
    const QString socketPath = ProgramSocketPath();
    ASSERT_GT(QFile::encodeName(socketPath).size(), 108);
    {
      ProgramInstance first(socketPath);
      ASSERT_EQ(first.claim({}), ProgramInstance::Claim::kFirst) << first.outcome().toStdString();
      EXPECT_EQ(SocketsIn(privateFolder), 1);
      first.setReady();
      std::vector<QStringList> received;
      QObject::connect(&first, &ProgramInstance::filesReceived,
                       [&](const QStringList& paths) { received.push_back(paths); });
      std::atomic<bool> done{false};
      ProgramInstance::Claim claimed = ProgramInstance::Claim::kFirst;
      std::thread later([&] {
        ProgramInstance start(socketPath);
        claimed = start.claim({QStringLiteral("/home/u/a.pro")});
        done = true;
      });
      RunEventsUntil(done);
      later.join();
      EXPECT_EQ(claimed, ProgramInstance::Claim::kHandedOver);
      EXPECT_TRUE(RunEventsUntilMet([&] { return !received.empty(); }));
    }
    EXPECT_EQ(SocketsIn(privateFolder), 0);
  }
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
