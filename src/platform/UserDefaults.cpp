// Typed access to user defaults and the conversions between value kinds.
#include "platform/UserDefaults.h"
#include "platform/Alerts.h"

#include <charconv>
#include <cstddef>
#include <climits>
#include <cmath>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// Leading number of a text, read without regard to the C locale.
double LeadingDouble(const std::string& text) {
  // Skips spaces, tabs and one leading plus sign, which from_chars does not accept. from_chars
  // ignores the locale, so "2.5" reads the same everywhere.
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && text[i] == '+') ++i;
  double d = 0.0;
  // Reads the longest number starting at i and ignores what follows, so " +3.5kg" gives 3.5.
  auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + text.size(), d);
  // Any failure, including "abc", "" or a number too large for a double, gives 0.0.
  if (ec != std::errc()) return 0.0;
  return d;
}

// NaN gives 0, and values beyond int's range give its limits. Other values are truncated toward
// zero, so 2.9 gives 2 and -2.9 gives -2.
int ClampToInt(double d) {
  if (std::isnan(d)) return 0;
  if (d >= double(INT_MAX)) return INT_MAX;
  if (d <= double(INT_MIN)) return INT_MIN;
  return int(d);
}

// "YES" or "True" count as true, with case ignored. Any other text is true only when it starts
// with a nonzero number, so "0.0" and "no" are false and "2 apples" is true.
bool TextIsTrue(const std::string& text) {
  if (strcasecmp(text.c_str(), "yes") == 0 || strcasecmp(text.c_str(), "true") == 0) return true;
  return LeadingDouble(text) != 0.0;
}

// A function-local static is built on first use, whatever order other files' statics start in.
MemoryUserDefaults& FallbackDefaults() {
  static MemoryUserDefaults defaults;
  return defaults;
}

// Not owned. While it is null, StandardUserDefaults answers with the fallback.
UserDefaults* sStandard = nullptr;

}  // namespace

void UserDefaults::registerDefaults(const std::map<std::string, UserDefaultValue>& defaults) {
  // A later registration replaces an earlier one for the same key; keys it does not name keep
  // their defaults.
  for (const auto& [key, value] : defaults) registered_[key] = value;
}

// A stored value wins over a registered default. A key with neither gives nullopt, which each
// getter turns into its zero value.
std::optional<UserDefaultValue> UserDefaults::valueOrDefault(const std::string& key) const {
  if (auto v = lookup(key)) return v;
  auto it = registered_.find(key);
  if (it != registered_.end()) return it->second;
  return std::nullopt;
}

bool UserDefaults::getBool(const std::string& key) const {
  auto v = valueOrDefault(key);
  if (!v) return false;
  if (auto* b = std::get_if<bool>(&*v)) return *b;
  if (auto* i = std::get_if<int>(&*v)) return *i != 0;
  if (auto* d = std::get_if<double>(&*v)) return *d != 0.0;
  // Only a string is left in the variant here, so std::get cannot throw.
  return TextIsTrue(std::get<std::string>(*v));
}

int UserDefaults::getInt(const std::string& key) const {
  auto v = valueOrDefault(key);
  if (!v) return 0;
  if (auto* b = std::get_if<bool>(&*v)) return *b ? 1 : 0;
  if (auto* i = std::get_if<int>(&*v)) return *i;
  // A double is clamped rather than wrapped, so 1e12 gives INT_MAX.
  if (auto* d = std::get_if<double>(&*v)) return ClampToInt(*d);
  const std::string& s = std::get<std::string>(*v);
  // "yes" or "true" give 1, matching getBool. Otherwise the leading number is truncated, so "7.9"
  // gives 7.
  if (strcasecmp(s.c_str(), "yes") == 0 || strcasecmp(s.c_str(), "true") == 0) return 1;
  return ClampToInt(LeadingDouble(s));
}

double UserDefaults::getDouble(const std::string& key) const {
  auto v = valueOrDefault(key);
  if (!v) return 0.0;
  if (auto* b = std::get_if<bool>(&*v)) return *b ? 1.0 : 0.0;
  if (auto* i = std::get_if<int>(&*v)) return *i;
  if (auto* d = std::get_if<double>(&*v)) return *d;
  return LeadingDouble(std::get<std::string>(*v));
}

std::string UserDefaults::getString(const std::string& key) const {
  auto v = valueOrDefault(key);
  if (!v) return {};
  if (auto* s = std::get_if<std::string>(&*v)) return *s;
  // A bool becomes "1" or "0", which TextIsTrue reads back as true or false.
  if (auto* b = std::get_if<bool>(&*v)) return *b ? "1" : "0";
  if (auto* i = std::get_if<int>(&*v)) return std::to_string(*i);
  char text[64];
  // Without a format, to_chars writes the shortest text that reads back to the same double, so 0.1
  // gives "0.1".
  auto [end, ec] = std::to_chars(text, text + sizeof text, std::get<double>(*v));
  return ec == std::errc() ? std::string(text, end) : std::string();
}

std::optional<UserDefaultValue> MemoryUserDefaults::lookup(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

// Answers with the in-memory store when none is installed, or after
// SetStandardUserDefaults(nullptr).
UserDefaults& StandardUserDefaults() { return sStandard ? *sStandard : FallbackDefaults(); }
void SetStandardUserDefaults(UserDefaults* defaults) { sStandard = defaults; }

void WriteSettingsBeforeQuit(UserDefaults& defaults, int limitMs) {
  // A first try waits not at all; the shown wait starts only when another program holds the lock.
  UserDefaults::HeldWrite result = defaults.writeHeldChanges(0);
  if (result == UserDefaults::HeldWrite::kLockHeld) {
    WaitRequest request;
    request.message = "Waiting for another program to finish writing the settings.";
    request.informative = "Your changed settings are written as soon as it lets go of the settings file. "
                          "Cancel quits without them.";
    request.limitMs = limitMs;
    // Each try waits up to sliceMs for the lock, and the wait ends once a try no longer meets the
    // lock. result keeps the last outcome, which also picks the alert's wording below.
    WaitShowingProgress(request, [&](int sliceMs) {
      result = defaults.writeHeldChanges(sliceMs);
      return result != UserDefaults::HeldWrite::kLockHeld;
    });
  }
  // Asked after any wait, so keys written during it are not named; an empty list means everything
  // was written.
  const std::vector<std::string> keys = defaults.unwrittenKeys();
  if (keys.empty()) return;
  // Every key up to a screenful; the rest counted.
  constexpr size_t kNamed = 20;
  std::string list;
  // With 23 unwritten keys this lists the first 20 separated by commas, then " and 3 more".
  for (size_t i = 0; i < keys.size() && i < kNamed; ++i) list += (i ? ", " : "") + keys[i];
  if (keys.size() > kNamed) list += " and " + std::to_string(keys.size() - kNamed) + " more";
  // True only if the last try still met the lock; kFailed gets the other wording.
  const bool held = result == UserDefaults::HeldWrite::kLockHeld;
  ShowAlert(keys.size() == 1 ? "A changed setting could not be written." : "Some changed settings could not be written.",
            std::string(held ? "Another program kept the settings file locked" : "The settings file could not be written") +
                ", so " +
                (keys.size() == 1 ? "this setting keeps its earlier value: " : "these settings keep their earlier values: ") +
                list + ".",
            /*sheet=*/false);
}
