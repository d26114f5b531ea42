// Starting the program: the README's run command without a graphical session says what it
// needs and fails, before installing or building anything; a second start of the program hands
// its design to the running one and ends.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <functional>
#include <string>

#include "AppTestSupport.h"
#include "app/UserDefaultKeys.h"
#include "platform/qt/ProgramInstance.h"
#include "platform/qt/QtUserDefaults.h"

namespace {

struct Result {
  int status = -1;
  std::string output;
};

Result RunCommand(const std::string& command) {
  Result r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe)) r.output += buffer.data();
  const int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// Waits (a bounded while: the program starts under the sanitizers) until `met`, or until the
// program `running` ended; whether it was met.
bool WaitUntil(const std::function<bool()>& met, QProcess& running) {
  QDeadlineTimer deadline(180000);
  while (!met()) {
    if (deadline.hasExpired() || running.state() == QProcess::NotRunning || running.waitForFinished(50))
      return met();
  }
  return true;
}

// One user's session for starts of the program: a private runtime folder, settings and data
// folders of its own, and the program's output kept for the failure messages.
struct UserSession {
  QTemporaryDir home;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  UserSession() {
    const QString run = home.filePath(QStringLiteral("run"));
    QDir().mkpath(run);
    ::chmod(QFile::encodeName(run).constData(), 0700);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  }
  // The socket of the session's program on this test's display.
  QString socketPath() const {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(environment.value(QStringLiteral("XDG_RUNTIME_DIR"))));
    const QString path = ProgramSocketPath();
    hadRuntime ? qputenv("XDG_RUNTIME_DIR", runtime) : qunsetenv("XDG_RUNTIME_DIR");
    return path;
  }
  QString settingsPath() const { return home.filePath(QStringLiteral("config/zelkoworks.com/casavelt.conf")); }
  // Starts the program; what it writes goes to the file `log` names in the session.
  void start(QProcess& program, const QStringList& files, const QString& folder, const QString& log) {
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder);
    program.setStandardOutputFile(home.filePath(log), QIODevice::Append);
    program.setStandardErrorFile(home.filePath(log), QIODevice::Append);
    program.setObjectName(home.filePath(log));
    program.start(QStringLiteral(CASA_PROGRAM), files);
    program.waitForStarted(60000);
  }
};

std::string OutputOf(const QProcess& program) {
  QFile log(program.objectName());
  return log.open(QIODevice::ReadOnly) ? log.read(1 << 16).toStdString() : std::string();
}

void End(QProcess& program) {
  if (program.state() == QProcess::NotRunning) return;
  program.terminate();
  if (!program.waitForFinished(30000)) {
    program.kill();
    program.waitForFinished(30000);
  }
}

// A program started by a test, ended with the test however it ends.
struct Program : QProcess {
  ~Program() override { End(*this); }
};

}  // namespace

// The first program runs with no design; a second start names a design relative to its own
// working folder. It hands the design over and ends; the first opens it (it becomes the newest
// recent design). The settings the first writes then keep the unit system another program
// wrote after the first had read them.
TEST(ProgramStart, ASecondStartHandsItsDesignToTheRunningProgramAndEnds) {
  TestApplication();
  UserSession session;
  ASSERT_TRUE(session.home.isValid());
  const QString work = session.home.filePath(QStringLiteral("work"));
  ASSERT_TRUE(QDir().mkpath(work));
  const QString design = work + QStringLiteral("/design.pro");
  ASSERT_TRUE(QFile::copy(QStringLiteral(CASA_SOURCE_DIR "/tests/app/data/regressions/ceiling-grouped-walls.pro"),
                          design));

  Program first;
  session.start(first, {}, session.home.path(), QStringLiteral("first.log"));
  ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(session.socketPath()); }, first)) << OutputOf(first);
  QtUserDefaults(session.settingsPath()).setInt(ZLKMeasurementSystemKey, 3);

  Program second;
  session.start(second, {QStringLiteral("design.pro")}, work, QStringLiteral("second.log"));
  const bool ended = second.waitForFinished(180000);
  EXPECT_TRUE(ended) << OutputOf(second);
  if (!ended) End(second);
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0) << OutputOf(second);
  EXPECT_TRUE(WaitUntil(
      [&] { return QtUserDefaults(session.settingsPath()).getString("RecentDocument 0") == design.toStdString(); },
      first))
      << OutputOf(first);
  EXPECT_EQ(first.state(), QProcess::Running) << OutputOf(first);
  EXPECT_EQ(QtUserDefaults(session.settingsPath()).getInt(ZLKMeasurementSystemKey), 3);
  End(first);
}

// Two starts at the same moment, each with a design of its own: one becomes the running
// program and the other hands its design to it and ends; the running one opens both.
TEST(ProgramStart, OfTwoStartsAtOnceOneRunsAndOpensBothDesigns) {
  TestApplication();
  UserSession session;
  ASSERT_TRUE(session.home.isValid());
  QStringList designs;
  for (const char* name : {"house.pro", "garden.pro"}) {
    designs.append(session.home.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CASA_SOURCE_DIR "/tests/app/data/regressions/ceiling-grouped-walls.pro"),
                            designs.back()));
  }
  Program a, b;
  session.start(a, {designs[0]}, session.home.path(), QStringLiteral("a.log"));
  session.start(b, {designs[1]}, session.home.path(), QStringLiteral("b.log"));
  QProcess* ended = nullptr;
  for (QDeadlineTimer deadline(180000); !ended && !deadline.hasExpired();) {
    a.waitForFinished(25);
    b.waitForFinished(25);
    ended = a.state() == QProcess::NotRunning ? &a : b.state() == QProcess::NotRunning ? &b : nullptr;
  }
  QProcess& running = ended == &a ? b : a;
  ASSERT_NE(ended, nullptr) << OutputOf(a) << OutputOf(b);
  EXPECT_EQ(ended->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(ended->exitCode(), 0) << OutputOf(*ended);
  auto recent = [&] {
    const QtUserDefaults settings(session.settingsPath());
    return QStringList{QString::fromStdString(settings.getString("RecentDocument 0")),
                       QString::fromStdString(settings.getString("RecentDocument 1"))};
  };
  // The handed-over design opens after the running program's own.
  const QStringList expected = ended == &a ? QStringList{designs[0], designs[1]} : QStringList{designs[1], designs[0]};
  EXPECT_TRUE(WaitUntil([&] { return recent() == expected; }, running)) << recent().join(", ").toStdString();
  EXPECT_EQ(running.state(), QProcess::Running) << OutputOf(running);
  End(running);
}

TEST(RunScript, WithoutADisplayItSaysSoAndFails) {
  const std::string script = std::string(CASA_SOURCE_DIR) + "/scripts/run.sh";
  const Result r = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u CASAVELT_HEADLESS timeout 20 bash '" + script +
                       "' 2>&1");
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("needs a graphical session"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("DISPLAY"), std::string::npos);
  EXPECT_NE(r.output.find("WAYLAND_DISPLAY"), std::string::npos);
  EXPECT_EQ(r.output.find("Installing"), std::string::npos);  // nothing was set up first
}
