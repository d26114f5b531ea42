// User defaults kept in the preferences file of the "zelkoworks.com" / "casavelt" identity.
// Several programs of the user may share the file: each write takes the file's lock, reads the
// file again and puts only this program's own changes into it.
#pragma once
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/UserDefaults.h"

class QtUserDefaults : public UserDefaults {
 public:
  // The user's settings of this program: "casavelt.conf" in the "zelkoworks.com" folder of
  // the user's configuration folder.
  QtUserDefaults();
  // Settings kept in the INI file at `iniPath`.
  explicit QtUserDefaults(const QString& iniPath);

  void removeKey(const std::string& key) override;
  // Writes the changes not written yet (another program held the file's lock) to the file.
  void synchronize() override;
  HeldWrite writeHeldChanges(int waitMs) override;
  std::vector<std::string> unwrittenKeys() const override;

  // How long a write waits for another program that holds the file's lock. It waits once while
  // the lock stays held: later changes are kept until a write finds the lock free, so that a
  // program stuck in its write does not hold this one up at every change. Tests shorten it.
  void setLockWait(int milliseconds) { lockWaitMs_ = milliseconds; }
  // How many times a write waited for another program's lock so far.
  int lockWaits() const { return lockWaits_; }

  const QString& filePath() const { return path_; }

 protected:
  std::optional<UserDefaultValue> lookup(const std::string& key) const override;
  void store(const std::string& key, const UserDefaultValue& value) override;

 private:
  // The values of the file; nullopt when there is no file or it cannot be read.
  std::optional<std::map<std::string, UserDefaultValue>> readFile() const;
  // Which file is at the path now, as far as telling another program's write goes.
  struct FileSeen {
    bool exists = false;
    uint64_t device = 0, inode = 0;
    int64_t size = 0, modifiedNs = 0;
    bool operator==(const FileSeen&) const = default;
  };
  FileSeen fileNow() const;
  // Takes in what another program wrote since this one last read or wrote the file, under
  // this program's changes not yet written, so that a change back to a value this program
  // held is not mistaken for none.
  void catchUp();
  // Every change is written at once, so that a crash or a kill loses none: under the file's
  // lock, the changes not yet written go onto what the file holds now, which this program
  // then sees too.
  void write();
  // The write itself, under the lock: false when the file could not be written.
  bool writeLocked();

  QString path_;
  // Values read from the file are text; values set in this run keep their kind.
  std::map<std::string, UserDefaultValue> values_;
  // This program's changes not yet in the file: the new value, or nullopt for a removal.
  std::map<std::string, std::optional<UserDefaultValue>> changes_;
  FileSeen seen_;
  bool dirty_ = false;
  // The last write waited for the lock in vain: the next ones only try it.
  bool lockBusy_ = false;
  int lockWaitMs_;
  int lockWaits_ = 0;
};
