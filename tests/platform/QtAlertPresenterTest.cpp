// Alert sheets on a window: the chosen button's index reaches the caller.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include "platform/qt/QtAlertPresenter.h"
#include "QtTestApplication.h"

namespace {

// The progress window of a wait that is up, if any.
QProgressDialog* ShownWait() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QProgressDialog*>(w); dialog && dialog->isVisible()) return dialog;
  return nullptr;
}

// A wait shows its texts in a modal window at once, while it lasts, and ends when an attempt
// succeeds, when the user presses Escape or at its limit, whichever comes first; no attempt
// blocks past the limit.
TEST(QtAlertPresenter, AWaitIsShownAndEndsOnSuccessEscapeOrItsLimit) {
  TestApplication();
  QtAlertPresenter presenter;
  WaitRequest request{"Waiting for the other program.", "It is nearly done.", 60000};
  int attempts = 0;
  QString shown;
  bool modal = false;
  EXPECT_TRUE(presenter.wait(request, [&](int sliceMs) {
    EXPECT_GT(sliceMs, 0);
    if (QProgressDialog* dialog = ShownWait()) {
      shown = dialog->labelText();
      modal = dialog->isModal();
    }
    return ++attempts == 3;
  }));
  EXPECT_EQ(attempts, 3);
  EXPECT_TRUE(shown.contains("Waiting for the other program.") && shown.contains("It is nearly done.")) << shown.toStdString();
  EXPECT_TRUE(modal);
  EXPECT_EQ(ShownWait(), nullptr);

  QElapsedTimer elapsed;
  elapsed.start();
  attempts = 0;
  EXPECT_FALSE(presenter.wait(request, [&](int) {
    if (++attempts == 2)
      if (QProgressDialog* dialog = ShownWait())
        QCoreApplication::postEvent(dialog, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    return false;
  }));
  // Well short of the minute's limit, however busy the machine.
  EXPECT_LT(elapsed.elapsed(), 45000);
  EXPECT_EQ(ShownWait(), nullptr);

  request.limitMs = 300;
  elapsed.restart();
  EXPECT_FALSE(presenter.wait(request, [&](int sliceMs) {
    EXPECT_LE(sliceMs, 300);
    QThread::msleep(unsigned(sliceMs));
    return false;
  }));
  EXPECT_GE(elapsed.elapsed(), 300);
  EXPECT_LT(elapsed.elapsed(), 45000);
}

TEST(QtAlertPresenter, SheetAnswersWithTheClickedButton) {
  TestApplication();
  QMainWindow window;
  window.show();
  QtAlertPresenter presenter([&window]() -> QWidget* { return &window; });
  SetAlertPresenter(&presenter);

  int answer = -1;
  AlertRequest request;
  request.message = "Save changes?";
  request.informative = "Your changes will be lost.";
  request.buttons = {"Save", "Cancel", "Don't Save"};
  ShowAlertWithButtons(request, [&](int index) { answer = index; });
  QMessageBox* box = presenter.openSheet();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->windowModality(), Qt::WindowModal);
  EXPECT_EQ(box->parentWidget(), &window);
  EXPECT_EQ(box->text(), QString("Save changes?"));
  EXPECT_EQ(box->informativeText(), QString("Your changes will be lost."));
  EXPECT_EQ(answer, -1);  // a sheet answers when it ends
  // The buttons in the request's order: the first the default, Cancel the one that cancels.
  const QMessageBox::ButtonRole roles[] = {QMessageBox::AcceptRole, QMessageBox::RejectRole,
                                           QMessageBox::DestructiveRole};
  for (int i = 0; i < 3; ++i) {
    QAbstractButton* b = nullptr;
    for (QAbstractButton* candidate : box->buttons())
      if (candidate->text() == QString::fromStdString(request.buttons[size_t(i)])) b = candidate;
    ASSERT_NE(b, nullptr) << i;
    EXPECT_EQ(box->buttonRole(b), roles[i]) << i;
    EXPECT_EQ(box->defaultButton() == b, i == 0) << i;
    EXPECT_EQ(box->escapeButton() == b, i == 1) << i;
  }

  QAbstractButton* dontSave = nullptr;
  for (QAbstractButton* b : box->buttons())
    if (b->text() == "Don't Save") dontSave = b;
  ASSERT_NE(dontSave, nullptr);
  dontSave->click();
  QApplication::processEvents();
  EXPECT_EQ(answer, 2);

  // Escape takes the Cancel button.
  ShowAlertWithButtons(request, [&](int index) { answer = index; });
  box = presenter.openSheet();
  ASSERT_NE(box, nullptr);
  box->reject();
  QApplication::processEvents();
  EXPECT_EQ(answer, 1);

  // A lone OK button answers Escape too.
  ShowAlertWithButtons(AlertRequest{"Done.", "", {}, true}, [&](int index) { answer = index; });
  box = presenter.openSheet();
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->buttons().size(), 1);
  EXPECT_EQ(box->buttons()[0]->text(), QString("OK"));
  answer = -1;
  box->reject();
  QApplication::processEvents();
  EXPECT_EQ(answer, 0);

  // Not as a sheet, though a window is open: the alert runs modal for the whole program and
  // answers before it returns.
  bool ranModal = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* modal = qobject_cast<QMessageBox*>(w); modal && modal->isVisible()) {
        ranModal = modal->windowModality() == Qt::ApplicationModal;
        for (QAbstractButton* b : modal->buttons())
          if (b->text() == "Don't Save") b->click();
      }
  });
  answer = -1;
  request.sheet = false;
  ShowAlertWithButtons(request, [&](int index) { answer = index; });
  EXPECT_EQ(answer, 2);
  EXPECT_TRUE(ranModal);
  QApplication::processEvents();
  SetAlertPresenter(nullptr);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
