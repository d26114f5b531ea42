// The user's preferences: typed values under string keys, with registered defaults
// that answer for keys the user never set.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

using UserDefaultValue = std::variant<bool, int, double, std::string>;

class UserDefaults {
 public:
  virtual ~UserDefaults() = default;

  // Registered defaults are not stored; they answer for keys that hold no value.
  void registerDefaults(const std::map<std::string, UserDefaultValue>& defaults);

  // Values convert between kinds: a number is true when nonzero, a text when it reads
  // "yes", "true" or a nonzero number; a key without value or default gives
  // false, 0, 0.0 or "".
  bool getBool(const std::string& key) const;
  int getInt(const std::string& key) const;
  double getDouble(const std::string& key) const;
  std::string getString(const std::string& key) const;

  void setBool(const std::string& key, bool value) { store(key, value); }
  void setInt(const std::string& key, int value) { store(key, value); }
  void setDouble(const std::string& key, double value) { store(key, value); }
  void setString(const std::string& key, const std::string& value) { store(key, value); }
  virtual void removeKey(const std::string& key) = 0;
  // True when the key holds a value of its own (not only a registered default).
  bool hasValue(const std::string& key) const { return lookup(key).has_value(); }
  // Tries once more to write the changes a store could not write when they were made; nothing
  // to do for a store that writes nothing. (At Quit, WriteSettingsBeforeQuit waits for them.)
  virtual void synchronize() {}

  // How a write of the changes held back ended.
  enum class HeldWrite { kWritten, kLockHeld, kFailed };
  // Writes the changes not written yet, waiting up to `waitMs` for another program that holds
  // the store's lock: kWritten when none remain (a store that writes nothing), kLockHeld when the
  // lock stayed held, kFailed when the store cannot be written.
  virtual HeldWrite writeHeldChanges(int /*waitMs*/) { return HeldWrite::kWritten; }
  // The keys whose changes are not written yet, in order.
  virtual std::vector<std::string> unwrittenKeys() const { return {}; }

 protected:
  virtual std::optional<UserDefaultValue> lookup(const std::string& key) const = 0;
  virtual void store(const std::string& key, const UserDefaultValue& value) = 0;

 private:
  std::optional<UserDefaultValue> valueOrDefault(const std::string& key) const;
  std::map<std::string, UserDefaultValue> registered_;
};

// Keeps values in memory; for tests and until the application installs its store.
class MemoryUserDefaults : public UserDefaults {
 public:
  void removeKey(const std::string& key) override { values_.erase(key); }

 protected:
  std::optional<UserDefaultValue> lookup(const std::string& key) const override;
  void store(const std::string& key, const UserDefaultValue& value) override {
    values_[key] = value;
  }

 private:
  std::map<std::string, UserDefaultValue> values_;
};

// As the program quits: writes the changes `defaults` held back. While another program holds
// the store's lock it waits at most `limitMs`, the wait shown (the user may end it sooner);
// settings that are still not written then are named in an alert.
void WriteSettingsBeforeQuit(UserDefaults& defaults, int limitMs);

// The process's user defaults. Starts as a MemoryUserDefaults; the application installs
// its persistent store (null restores the in-memory one). Not owned.
UserDefaults& StandardUserDefaults();
void SetStandardUserDefaults(UserDefaults* defaults);
