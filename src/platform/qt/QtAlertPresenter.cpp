// QMessageBox behind the alert interface; button indexes follow the request's order.
#include "platform/qt/QtAlertPresenter.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QString>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Index of the clicked button; Escape or closing the box counts as the escape button.
int ChosenIndex(QMessageBox* box, const std::vector<QAbstractButton*>& buttons) {
  // When Escape or the window's close button ended the box, clickedButton() is null and the escape
  // button stands in; a null that matches no entry ends the loop and answers index 0, the first
  // button.
  QAbstractButton* clicked = box->clickedButton();
  if (!clicked) clicked = box->escapeButton();
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i] == clicked) return int(i);
  return 0;
}

}  // namespace

QtAlertPresenter::QtAlertPresenter(std::function<QWidget*()> window) : window_(std::move(window)) {}

void QtAlertPresenter::present(const AlertRequest& request, std::function<void(int)> done) {
  QWidget* parent = window_ ? window_() : nullptr;
  bool asSheet = request.sheet && parent;

  auto* box = new QMessageBox(parent);
  box->setIcon(QMessageBox::Warning);
  box->setText(QString::fromStdString(request.message));
  if (!request.informative.empty())
    box->setInformativeText(QString::fromStdString(request.informative));

  // Copied so an empty list can gain a lone "OK" without touching the request; index 0 then always
  // exists, which setDefaultButton below relies on.
  std::vector<std::string> titles = request.buttons;
  if (titles.empty()) titles.push_back("OK");
  // Shared so the sheet's finished handler, which runs after present() has returned, still holds
  // the button list.
  auto buttons = std::make_shared<std::vector<QAbstractButton*>>();
  for (size_t i = 0; i < titles.size(); ++i) {
    QString title = QString::fromStdString(titles[i]);
    // The first button always takes the accept role, even when titled Cancel; later ones are
    // reject when titled Cancel in any case, else destructive. For ["Save", "Cancel", "Don't
    // Save"] the roles are accept, reject and destructive, and Escape answers 1.
    bool cancel = title.compare(QStringLiteral("Cancel"), Qt::CaseInsensitive) == 0;
    QMessageBox::ButtonRole role = i == 0 ? QMessageBox::AcceptRole
                                   : cancel ? QMessageBox::RejectRole
                                            : QMessageBox::DestructiveRole;
    QPushButton* b = box->addButton(title, role);
    buttons->push_back(b);
    // When several later titles read Cancel, the last one set here is the escape button.
    if (cancel) box->setEscapeButton(b);
  }
  box->setDefaultButton(static_cast<QPushButton*>((*buttons)[0]));
  // A single button is also the escape button, so Escape on a lone OK answers 0.
  if (titles.size() == 1) box->setEscapeButton((*buttons)[0]);

  if (!asSheet) {
    box->exec();
    int index = ChosenIndex(box, *buttons);
    // The box is read before it is deleted, and done runs only after the delete.
    delete box;
    if (done) done(index);
    return;
  }

  box->setWindowModality(Qt::WindowModal);
  box->setAttribute(Qt::WA_DeleteOnClose);
  // The box is the connection's context object, so the handler goes away with the box.
  QObject::connect(box, &QMessageBox::finished, box, [box, buttons, done = std::move(done)](int) {
    int index = ChosenIndex(box, *buttons);
    if (done) done(index);
  });
  // sheet_ is a QPointer, so it turns null by itself once the box is deleted on close.
  sheet_ = box;
  box->open();
}

bool QtAlertPresenter::wait(const WaitRequest& request, const WaitAttempt& attempt) {
  if (!attempt) return false;
  // Short enough that the window answers at once.
  constexpr int kSliceMs = 50;
  // A negative limit counts as 0, and the progress maximum is at least 1, so a zero limit still
  // gives the dialog a valid range.
  const int limit = std::max(0, request.limitMs);
  QString text = QString::fromStdString(request.message);
  if (!request.informative.empty()) text += QStringLiteral("\n\n") + QString::fromStdString(request.informative);
  QProgressDialog dialog(text, QStringLiteral("Cancel"), 0, std::max(1, limit), window_ ? window_() : nullptr);
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setMinimumDuration(0);
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  dialog.setValue(0);
  dialog.show();
  QElapsedTimer elapsed;
  elapsed.start();
  for (;;) {
    // Events run before each attempt, so Cancel, Escape and repaints take effect between attempts.
    QCoreApplication::processEvents();
    if (dialog.wasCanceled()) return false;
    const qint64 left = qint64(limit) - elapsed.elapsed();
    // Each attempt gets at most kSliceMs and never more than the time left: with a limit of 120
    // and 100 ms gone it gets 20, past the limit 0.
    if (attempt(int(std::clamp<qint64>(left, 0, kSliceMs)))) return true;
    // The limit is checked after the attempt, so even a zero limit makes one attempt before
    // answering false.
    if (elapsed.elapsed() >= limit) return false;
    dialog.setValue(int(std::min<qint64>(elapsed.elapsed(), limit)));
  }
}
