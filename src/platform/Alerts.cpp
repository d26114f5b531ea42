// The alert entry points; the presenter is installed by the front end or a test.
#include "platform/Alerts.h"
#include "platform/Strings.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <set>
#include <utility>

namespace {
AlertPresenter* sPresenter = nullptr;
// The texts shown while a RepeatedAlertsOnce lives on this thread; null when none does.
thread_local std::set<std::pair<std::string, std::string>>* sShownOnce = nullptr;
uint64_t sAlertsAsked = 0;
}

RepeatedAlertsOnce::RepeatedAlertsOnce() : outer_(sShownOnce == nullptr) {
  if (outer_) sShownOnce = new std::set<std::pair<std::string, std::string>>;
}

RepeatedAlertsOnce::~RepeatedAlertsOnce() {
  if (!outer_) return;
  delete sShownOnce;
  sShownOnce = nullptr;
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
