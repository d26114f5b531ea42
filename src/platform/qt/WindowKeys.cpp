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
  CloseKeys(QWidget* window, bool closeKeyOnly)
      : QObject(window), window_(window), escapeCloses_(!closeKeyOnly && !qobject_cast<QDialog*>(window)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_ || event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool escape = key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
    const bool closeKey = key->matches(QKeySequence::Close) ||
                          (key->key() == Qt::Key_W && key->modifiers() == Qt::ControlModifier);
    if (!closeKey && !(escape && escapeCloses_)) return false;
    window_->close();
    return true;
  }

 private:
  QWidget* window_;
  bool escapeCloses_;
};

}  // namespace

void CloseFromKeyboard(QWidget* window, bool closeKeyOnly) {
  if (!window) return;
  window->installEventFilter(new CloseKeys(window, closeKeyOnly));
}
