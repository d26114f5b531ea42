// Leaving every window and sheet from the keyboard, on a real X display: each menu command that
// opens one (titled "...", and About), and the windows the content library opens, are closed
// by Escape (a sheet or panel is cancelled by it), and each window that is no sheet or panel by
// Ctrl+W, as the window system delivers the keys: to the field that has the keyboard first.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/AppTestSupport.h"
#include "app/LiveViewController.h"
#include "app/ZLKWindowController.h"
#include "content/ContentProviderController.h"
#include "content/PlantDetailsController.h"
#include "inspectors/SheetController.h"
#include "model/CommandCodes.h"
#include "model/Services.h"

namespace {

class KeyboardClose : public DesignWindowTest {
 protected:
  // Every menu item whose command opens a window, panel or sheet.
  std::vector<QAction*> openingItems() {
    std::vector<QAction*> items;
    std::function<void(QMenu*)> collect = [&](QMenu* menu) {
      for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        if (a->menu()) collect(a->menu());
        else if (a->text().endsWith(QStringLiteral("...")) || a->text() == QStringLiteral("About casavelt"))
          items.push_back(a);
      }
    };
    for (QAction* top : window->menuBar()->actions())
      if (top->menu()) collect(top->menu());
    return items;
  }

  // The visible top-level windows other than the design window.
  static QSet<QWidget*> shownWindows() {
    QSet<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) shown.insert(w);
    return shown;
  }

  // A key as the window system delivers it to `target`'s window: to its field with the keyboard.
  static void press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ASSERT_NE(target->windowHandle(), nullptr);
    QTest::keyClick(target->windowHandle(), key, modifiers);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Runs `open`; a panel it runs modally is answered with Escape (and counted in `modals`; one
  // Escape leaves up is closed by other means and counted in `stuck`). Returns what `open` left
  // open: a dialog (a sheet) first, else a new window.
  QWidget* open(const std::function<void()>& openIt, int& modals, std::vector<std::string>& stuck,
                const std::string& what) {
    const QSet<QWidget*> before = shownWindows();
    QTimer answer;
    int tries = 0;
    QPointer<QWidget> last;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || before.contains(modal) || !modal->windowHandle()) return;
      if (modal != last) {
        last = modal;
        ++modals;
        tries = 0;
      }
      if (++tries > 100) {  // Escape did nothing: close it anyway, and tell
        stuck.push_back(what + " (modal " + modal->metaObject()->className() + ")");
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
        return;
      }
      QTest::keyClick(modal->windowHandle(), Qt::Key_Escape);
    });
    answer.start(10);
    openIt();
    answer.stop();
    QApplication::processEvents();
    QWidget* opened = nullptr;
    for (QWidget* w : shownWindows()) {
      if (before.contains(w)) continue;
      if (qobject_cast<QDialog*>(w)) return w;
      opened = w;
    }
    return opened;
  }
};

TEST_F(KeyboardClose, EscapeClosesEveryWindowAndSheetAndCtrlWEveryWindow) {
  showPlanView(2);
  window->activateWindow();
  addSelectedSquare();
  window->validatePlanMenus();
  std::vector<std::string> stuck, opened;
  int modals = 0;
  for (QAction* item : openingItems()) {
    if (!item->isEnabled()) continue;
    const std::string title = item->text().toStdString();
    for (const bool ctrlW : {false, true}) {
      const std::string how = title + (ctrlW ? " with Ctrl+W" : " with Escape");
      const int modalsBefore = modals;
      QPointer<QWidget> shown = open([item] { item->trigger(); }, modals, stuck, how);
      if (!ctrlW && (shown || modals > modalsBefore)) opened.push_back(title);
      if (!shown) continue;  // a panel run modally, answered above, or nothing to open now
      const bool sheetOrPanel = qobject_cast<QDialog*>(shown) && static_cast<QDialog*>(shown.data())->isModal();
      // In the 3D window Escape stops a render or a walk: Ctrl+W closes it.
      const bool threeD = LiveViewController::exists() && shown == LiveViewController::sharedLiveViewController()->window();
      if (!(threeD && !ctrlW)) {
        if (ctrlW && sheetOrPanel) press(shown, Qt::Key_Escape);  // Ctrl+W is for windows
        else press(shown, ctrlW ? Qt::Key_W : Qt::Key_Escape, ctrlW ? Qt::ControlModifier : Qt::NoModifier);
        if (shown && shown->isVisible()) {
          stuck.push_back(how);
          shown->close();
        }
      }
      // The 3D window a command brought up with its sheet is not what is tried here.
      if (LiveViewController::exists()) LiveViewController::closeSharedWindow();
      QApplication::processEvents();
    }
  }
  EXPECT_TRUE(stuck.empty()) << ::testing::PrintToString(stuck);
  // The windows of the Help and Edit menus were among them.
  for (const char* title : {"Content Providers...", "About casavelt", "Preferences..."})
    EXPECT_NE(std::find(opened.begin(), opened.end(), title), opened.end()) << title << " did not open";
  EXPECT_GE(opened.size(), 20u) << ::testing::PrintToString(opened);

  // The 3D window, shown from the Window menu.
  for (QAction* item : window->planActions())
    if (item->data().toInt() == kCmdToggleLiveViewPanel) {
      std::vector<std::string> none;
      int noModals = 0;
      QPointer<QWidget> shown = open([item] { item->trigger(); }, noModals, none, "Show 3D View");
      ASSERT_TRUE(LiveViewController::exists());
      ASSERT_EQ(shown, LiveViewController::sharedLiveViewController()->window());
      press(shown, Qt::Key_W, Qt::ControlModifier);
      EXPECT_FALSE(LiveViewController::sharedLiveViewController()->isVisible());
    }

  // The content library's plant details window, which no menu opens.
  for (const bool ctrlW : {false, true}) {
    QPointer<PlantDetailsController> details = PlantDetailsController::newPlantDetailsWindow(nullptr, window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(details));
    press(details, ctrlW ? Qt::Key_W : Qt::Key_Escape, ctrlW ? Qt::ControlModifier : Qt::NoModifier);
    EXPECT_TRUE(!details || !details->isVisible()) << (ctrlW ? "Ctrl+W" : "Escape");
    if (details) details->close();
  }
}

// In the 3D window Escape, as the window system delivers it, stops a render and leaves the window
// open, whether it comes during the render or with the window idle; Ctrl+W closes it.
TEST_F(KeyboardClose, InThe3DWindowEscapeStopsARenderAndLeavesTheWindowOpen) {
  showPlanView(2);
  addSelectedSquare();
  LiveViewController* controller = LiveViewController::sharedLiveViewController();
  controller->showWindow();
  QWidget* shown = controller->window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
  shown->activateWindow();
  QApplication::processEvents();

  // Escape typed once the render shows its first status line.
  static QWidget* sShown;
  static void (*sShowStatus)(const char*);
  static bool sTyped;
  sShown = shown, sShowStatus = gFrontEnd.setLVStatusString, sTyped = false;
  gFrontEnd.setLVStatusString = [](const char* text) {
    if (!sTyped) {
      sTyped = true;
      QTest::keyClick(sShown->windowHandle(), Qt::Key_Escape);
    }
    sShowStatus(text);
  };
  controller->renderFinal();
  gFrontEnd.setLVStatusString = sShowStatus;
  ASSERT_TRUE(sTyped);
  QApplication::processEvents();
  EXPECT_EQ(controller->statusString(), QStringLiteral("Rendering interrupted"));
  EXPECT_TRUE(shown->isVisible());

  press(shown, Qt::Key_Escape);
  EXPECT_TRUE(shown->isVisible());
  EXPECT_TRUE(controller->isVisible());
  press(shown, Qt::Key_W, Qt::ControlModifier);
  EXPECT_FALSE(controller->isVisible());
}

// The content providers window has a Close button besides, and once closed opens again.
TEST_F(KeyboardClose, TheContentProvidersWindowClosesByItsButtonAndOpensAgain) {
  showPlanView(2);
  for (int round = 0; round < 2; ++round) {
    ContentProviderController* providers = ContentProviderController::sharedContentProviderController();
    providers->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(providers));
    QPointer<ContentProviderController> shown = providers;
    ASSERT_NE(providers->closeButton(), nullptr);
    providers->closeButton()->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!shown || !shown->isVisible()) << round;
  }
}

}  // namespace
