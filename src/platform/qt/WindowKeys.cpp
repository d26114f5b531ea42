// Closing a window from the keyboard: a filter on the window that sees the keys its fields
// leave, as they travel up to it.
#include "platform/qt/WindowKeys.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QObject>
#include <QWidget>

namespace {

class CloseKeys : public QObject {
 public:
  explicit CloseKeys(QWidget* window) : QObject(window), window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_ || event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool escape = key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
    const bool closeKey = key->matches(QKeySequence::Close) ||
                          (key->key() == Qt::Key_W && key->modifiers() == Qt::ControlModifier);
    // A dialog's own Escape cancels it.
    if (!closeKey && !(escape && !qobject_cast<QDialog*>(window_))) return false;
    window_->close();
    return true;
  }

 private:
  QWidget* window_;
};

}  // namespace

void CloseFromKeyboard(QWidget* window) {
  if (!window) return;
  window->installEventFilter(new CloseKeys(window));
}
