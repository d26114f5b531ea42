// The alert entry points: alerts a scope has already shown with the lone OK button are not shown
// again, alerts with buttons always are, list alerts of a scope are gathered into one, and
// without a presenter the default button answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Alerts.h"

namespace {

TEST(Alerts, RepeatedOkAlertsAreShownOnceWhileAScopeLives) {
  ScopedAlertRecorder recorder;
  const uint64_t asked = AlertsAskedCount();
  const std::string message = "Walls changed", informative = "Parts were removed.";
  ShowAlert(message, informative);
  ShowAlert(message, informative, false);  // no scope: every time
  {
    RepeatedAlertsOnce once;
    ShowAlert(message, informative);
    ShowAlert(message, informative);
    ShowAlert(message, informative, false);  // the same texts, though not on a sheet
    ShowAlert(message, "Other parts were removed.");  // texts that differ in either half are shown
    ShowAlert("Roofs changed", informative);
    {
      RepeatedAlertsOnce inner;  // shares the outer scope's record
      ShowAlert(message, informative);
      ShowAlert("Floors changed", "");
    }
    ShowAlert("Floors changed", "");
    AlertRequest withButtons{message, informative, {"Replace", "Cancel"}, true};
    ShowAlertWithButtons(withButtons, nullptr);
    ShowAlertWithButtons(withButtons, nullptr);
  }
  ShowAlert(message, informative);
  struct Shown {
    std::string message, informative;
    std::vector<std::string> buttons;
    bool sheet;
  } expected[] = {
      {message, informative, {"OK"}, true},
      {message, informative, {"OK"}, false},
      {message, informative, {"OK"}, true},
      {message, "Other parts were removed.", {"OK"}, true},
      {"Roofs changed", informative, {"OK"}, true},
      {"Floors changed", "", {"OK"}, true},
      {message, informative, {"Replace", "Cancel"}, true},
      {message, informative, {"Replace", "Cancel"}, true},
      {message, informative, {"OK"}, true},
  };
  ASSERT_EQ(recorder.shown.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(recorder.shown[i].message, expected[i].message);
    EXPECT_EQ(recorder.shown[i].informative, expected[i].informative);
    EXPECT_EQ(recorder.shown[i].buttons, expected[i].buttons);
    EXPECT_EQ(recorder.shown[i].sheet, expected[i].sheet);
  }
  EXPECT_EQ(AlertsAskedCount() - asked, std::size(expected));  // those not shown were not asked
}

// A list alert shows at once without a scope; within one (nested too) those of the same message
// and lead are held and shown as one when the outer scope ends, listing every call's items in
// order, the rest counted past the first kListedAlertItems; another lead gets its own alert.
TEST(Alerts, ListAlertsOfAScopeAreShownAsOneWhenItEnds) {
  ScopedAlertRecorder recorder;
  const std::string message = "Parts removed.", lead = "These were removed:";
  ShowListAlert(message, lead, {"Door", "Window"});
  ASSERT_EQ(recorder.shown.size(), 1u);
  EXPECT_EQ(recorder.shown[0].informative, "These were removed:\nDoor\nWindow");
  EXPECT_EQ(recorder.shown[0].buttons, std::vector<std::string>{"OK"});
  recorder.shown.clear();
  {
    RepeatedAlertsOnce once;
    ShowListAlert(message, lead, {"Door"});
    {
      RepeatedAlertsOnce inner;
      ShowListAlert(message, lead, {"Window", "Sink"});
      ShowListAlert(message, "Those were removed:", {"Tub"});
    }
    std::vector<std::string> many;
    for (int i = 0; i < 12; ++i) many.push_back("Switch " + std::to_string(i));
    ShowListAlert(message, lead, many);
    EXPECT_TRUE(recorder.shown.empty());
  }
  ASSERT_EQ(recorder.shown.size(), 2u);
  std::string listed = lead + "\nDoor\nWindow\nSink";
  for (int i = 0; i < 9; ++i) listed += "\nSwitch " + std::to_string(i);
  EXPECT_EQ(recorder.shown[0].message, message);
  EXPECT_EQ(recorder.shown[0].informative, listed + "\nand 3 more.");
  EXPECT_EQ(recorder.shown[1].informative, "Those were removed:\nTub");
}

TEST(Alerts, WithoutAPresenterTheDefaultButtonAnswersAtOnce) {
  AlertPresenter* previous = CurrentAlertPresenter();
  SetAlertPresenter(nullptr);
  const uint64_t asked = AlertsAskedCount();
  int answer = -1;
  ShowAlertWithButtons({"Save changes?", "", {"Save", "Cancel"}, true}, [&](int index) { answer = index; });
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(AlertsAskedCount(), asked + 1);
  SetAlertPresenter(previous);
}

}  // namespace
