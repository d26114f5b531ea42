// The preferences file behind the user-defaults interface, read and written by our own INI
// code: nothing in the file is decoded as a typed value, and its size is bounded.
#include "platform/qt/QtUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtGlobal>
#include <string_view>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "platform/PreferencesFile.h"

namespace {

// How long a write waits for another program to finish its own.
constexpr int kPreferencesLockWaitMs = 5000;

QString StandardPreferencesPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/zelkoworks.com/casavelt.conf");
}

}  // namespace

QtUserDefaults::QtUserDefaults() : QtUserDefaults(StandardPreferencesPath()) {}

QtUserDefaults::QtUserDefaults(const QString& iniPath) : path_(iniPath), lockWaitMs_(kPreferencesLockWaitMs) {
  seen_ = fileNow();
  if (auto read = readFile()) values_ = std::move(*read);
}

QtUserDefaults::FileSeen QtUserDefaults::fileNow() const {
  FileSeen seen;
  struct stat st;
  if (::stat(QFile::encodeName(path_).constData(), &st) != 0) return seen;
  seen.exists = true;
  seen.device = uint64_t(st.st_dev);
  seen.inode = uint64_t(st.st_ino);
  seen.size = int64_t(st.st_size);
  seen.modifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return seen;
}

void QtUserDefaults::catchUp() {
  const FileSeen now = fileNow();
  if (now == seen_) return;
  seen_ = now;
  auto read = readFile();
  if (!read) return;
  for (const auto& [key, change] : changes_) {
    if (change) (*read)[key] = *change;
    else read->erase(key);
  }
  values_ = std::move(*read);
}

std::optional<std::map<std::string, UserDefaultValue>> QtUserDefaults::readFile() const {
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;  // no preferences yet
  if (file.size() > qint64(kMaxPreferencesFileBytes)) {
    qWarning("The preferences file %s is larger than %lld bytes and was not read; the defaults apply.",
             qPrintable(path_), static_cast<long long>(kMaxPreferencesFileBytes));
    return std::nullopt;
  }
  const QByteArray bytes = file.read(qint64(kMaxPreferencesFileBytes) + 1);
  PreferencesText text = ParsePreferencesText(std::string_view(bytes.constData(), size_t(bytes.size())));
  if (!text.read) {
    qWarning("The preferences file %s is too large and was not read; the defaults apply.", qPrintable(path_));
    return std::nullopt;
  }
  if (text.leftOut)
    qWarning("%zu lines of the preferences file %s could not be read and were left out.", text.leftOut,
             qPrintable(path_));
  std::map<std::string, UserDefaultValue> values;
  for (auto& [key, value] : text.values) values.emplace(key, std::move(value));
  return values;
}

void QtUserDefaults::write() {
  dirty_ = true;  // until written: tried again at the next change or synchronize()
  QDir().mkpath(QFileInfo(path_).absolutePath());
  // Another program of the user may write the file at the same time: the lock makes the
  // read, the merge and the replacement one step. A lock whose program died is taken over.
  QLockFile lock(path_ + QStringLiteral(".lock"));
  bool locked = lock.tryLock(0);
  // Waited for once: while another program keeps the lock (stuck in its write), the changes
  // wait for the next write that finds it free, or for the write at Quit (writeHeldChanges).
  if (!locked && lock.error() == QLockFile::LockFailedError && !lockBusy_) {
    ++lockWaits_;
    locked = lock.tryLock(lockWaitMs_);
  }
  if (!locked) {
    const bool held = lock.error() == QLockFile::LockFailedError;
    if (!held || !lockBusy_)
      qWarning("The preferences could not be written to %s: %s", qPrintable(path_),
               held ? "another program holds its lock; they are written once it lets go"
                    : "its lock file cannot be made");
    lockBusy_ = held;
    return;
  }
  lockBusy_ = false;
  writeLocked();
}

bool QtUserDefaults::writeLocked() {
  // What the file holds now, with this program's changes on top; a file that is missing or
  // cannot be read gives way to everything this program holds.
  std::map<std::string, UserDefaultValue> merged;
  if (auto read = readFile()) {
    merged = std::move(*read);
    for (const auto& [key, change] : changes_) {
      if (change) merged[key] = *change;
      else merged.erase(key);
    }
  } else {
    merged = values_;
  }
  std::map<std::string, std::string> text;
  for (const auto& [key, value] : merged) text.emplace(key, PreferenceValueText(value));
  const std::string bytes = WritePreferencesText(text);
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) ||
      !file.commit()) {
    qWarning("The preferences could not be written to %s: %s", qPrintable(path_), qPrintable(file.errorString()));
    return false;
  }
  values_ = std::move(merged);
  changes_.clear();
  seen_ = fileNow();  // still under the lock: no other write can come in between
  dirty_ = false;
  return true;
}

UserDefaults::HeldWrite QtUserDefaults::writeHeldChanges(int waitMs) {
  if (!dirty_) return HeldWrite::kWritten;
  QDir().mkpath(QFileInfo(path_).absolutePath());
  QLockFile lock(path_ + QStringLiteral(".lock"));
  if (!lock.tryLock(waitMs < 0 ? 0 : waitMs))
    return lock.error() == QLockFile::LockFailedError ? HeldWrite::kLockHeld : HeldWrite::kFailed;
  lockBusy_ = false;
  return writeLocked() ? HeldWrite::kWritten : HeldWrite::kFailed;
}

std::vector<std::string> QtUserDefaults::unwrittenKeys() const {
  std::vector<std::string> keys;
  if (!dirty_) return keys;
  for (const auto& entry : changes_) keys.push_back(entry.first);
  return keys;
}

void QtUserDefaults::removeKey(const std::string& key) {
  catchUp();
  if (!values_.erase(key)) return;
  changes_[key] = std::nullopt;
  write();
}

void QtUserDefaults::synchronize() {
  if (dirty_) write();
}

std::optional<UserDefaultValue> QtUserDefaults::lookup(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void QtUserDefaults::store(const std::string& key, const UserDefaultValue& value) {
  catchUp();
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;
  values_[key] = value;
  changes_[key] = value;
  write();
}
