// The alert entry points; the presenter is installed by the front end or a test.
#include "platform/Alerts.h"
#include "platform/Strings.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {
AlertPresenter* sPresenter = nullptr;
// The texts shown while a RepeatedAlertsOnce lives on this thread; null when none does.
thread_local std::set<std::pair<std::string, std::string>>* sShownOnce = nullptr;
// The list alerts held while a RepeatedAlertsOnce lives, in the order they were first asked for.
struct HeldList {
  std::string message, lead;
  bool sheet = true;
  std::vector<std::string> items;
};
thread_local std::vector<HeldList>* sHeldLists = nullptr;

void ShowList(const HeldList& list) {
  std::string text = LocalizedString(list.lead);
  const size_t listed = std::min(list.items.size(), kListedAlertItems);
  for (size_t i = 0; i < listed; ++i) text += "\n" + list.items[i];
  if (list.items.size() > listed) {
    // The count goes in by hand: the table's text is never used as a format string.
    std::string more = LocalizedString("and %ld more.");
    const size_t at = more.find("%ld");
    if (at != std::string::npos) more.replace(at, 3, std::to_string(list.items.size() - listed));
    text += "\n" + more;
  }
  AlertRequest r;
  r.message = list.message;
  // Already looked up: the items are not keys of the string table.
  r.informative = text;
  r.sheet = list.sheet;
  ShowAlertWithButtons(r, nullptr);
}
uint64_t sAlertsAsked = 0;
}

RepeatedAlertsOnce::RepeatedAlertsOnce() : outer_(sShownOnce == nullptr) {
  if (!outer_) return;
  sShownOnce = new std::set<std::pair<std::string, std::string>>;
  sHeldLists = new std::vector<HeldList>;
}

RepeatedAlertsOnce::~RepeatedAlertsOnce() {
  if (!outer_) return;
  delete sShownOnce;
  sShownOnce = nullptr;
  // Shown once the scope is gone, so that an alert shown from a presenter is not held again.
  std::vector<HeldList>* held = sHeldLists;
  sHeldLists = nullptr;
  for (const HeldList& list : *held) ShowList(list);
  delete held;
}

bool AlertPresenter::wait(const WaitRequest& request, const WaitAttempt& attempt) {
  return WaitWithoutShowing(request, attempt);
}

bool WaitWithoutShowing(const WaitRequest& request, const WaitAttempt& attempt, int sliceMs) {
  if (!attempt) return false;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(std::max(0, request.limitMs));
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (attempt(int(std::clamp<int64_t>(left, 0, std::max(0, sliceMs))))) return true;
    if (Clock::now() >= end) return false;
  }
}

bool WaitShowingProgress(const WaitRequest& request, const WaitAttempt& attempt) {
  if (!sPresenter) return WaitWithoutShowing(request, attempt);
  return sPresenter->wait(request, attempt);
}

void SetAlertPresenter(AlertPresenter* presenter) { sPresenter = presenter; }
AlertPresenter* CurrentAlertPresenter() { return sPresenter; }

uint64_t AlertsAskedCount() { return sAlertsAsked; }

void ShowAlertWithButtons(const AlertRequest& request, std::function<void(int)> done) {
  ++sAlertsAsked;
  AlertRequest localized = request;
  localized.message = LocalizedString(request.message);
  localized.informative = LocalizedString(request.informative);
  if (localized.buttons.empty()) localized.buttons.push_back(LocalizedString("OK"));
  else
    for (auto& b : localized.buttons) b = LocalizedString(b);
  if (!sPresenter) {
    if (done) done(0);
    return;
  }
  sPresenter->present(localized, std::move(done));
}

void ShowAlert(const std::string& message, const std::string& informative, bool sheet) {
  AlertRequest r;
  r.message = message;
  r.informative = informative;
  r.sheet = sheet;
  if (sShownOnce && !sShownOnce->emplace(message, informative).second) return;
  ShowAlertWithButtons(r, nullptr);
}

void ShowListAlert(const std::string& message, const std::string& lead, const std::vector<std::string>& items,
                   bool sheet) {
  if (!sHeldLists) return ShowList(HeldList{message, lead, sheet, items});
  for (HeldList& list : *sHeldLists)
    if (list.message == message && list.lead == lead && list.sheet == sheet) {
      list.items.insert(list.items.end(), items.begin(), items.end());
      return;
    }
  sHeldLists->push_back(HeldList{message, lead, sheet, items});
}
