// Another program that holds the settings file's lock, as one stuck in the middle of its write
// would: a child process that takes the lock as the settings store does (QLockFile), may put
// its own settings file in place under it, and keeps the lock until it is let go, stopped or
// killed.
#pragma once
#include <QLockFile>
#include <QString>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

class SettingsLockHolder {
 public:
  // Takes `settingsPath`.lock; with `writes` not empty, then replaces the settings file with it.
  explicit SettingsLockHolder(const QString& settingsPath, const std::string& writes = {}) {
    int toChild[2], fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(toChild[1]);
      ::close(fromChild[0]);
      QLockFile lock(settingsPath + QStringLiteral(".lock"));
      char held = lock.tryLock(0) ? 1 : 0;
      if (held && !writes.empty()) {
        const std::string path = settingsPath.toStdString(), fresh = path + ".holder";
        FILE* f = std::fopen(fresh.c_str(), "wb");
        held = f && std::fwrite(writes.data(), 1, writes.size(), f) == writes.size();
        if (f) std::fclose(f);
        held = held && std::rename(fresh.c_str(), path.c_str()) == 0;
      }
      (void)!::write(fromChild[1], &held, 1);
      char go = 0;
      (void)!::read(toChild[0], &go, 1);  // until let go (or the test ends)
      lock.unlock();
      ::_exit(0);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    toChild_ = toChild[1];
    char held = 0;
    held_ = pid_ > 0 && ::read(fromChild[0], &held, 1) == 1 && held == 1;
    ::close(fromChild[0]);
  }
  ~SettingsLockHolder() { letGo(); }
  SettingsLockHolder(const SettingsLockHolder&) = delete;
  SettingsLockHolder& operator=(const SettingsLockHolder&) = delete;

  // Whether the child took the lock (and wrote its file).
  bool held() const { return held_; }
  // Stops the child where it stands, lock held (SIGSTOP).
  void stop() {
    if (pid_ > 0) ::kill(pid_, SIGSTOP);
  }
  // The child unlocks and ends.
  void letGo() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGCONT);
    ::close(toChild_);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  // The child is killed holding the lock: its lock file stays behind, owned by no program.
  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);  // gone for good, not a zombie that still counts as running
    ::close(toChild_);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int toChild_ = -1;
  bool held_ = false;
};
