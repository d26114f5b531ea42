// The keyboard during a long render in the 3D window: key presses are queued for the
// renderer's Escape poll, other input is held back, and the status line and progress
// indicator still repaint at every poll, the render keeping its own GL context throughout.
#pragma once
#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <string>

#include "platform/KeyWatch.h"

class QOpenGLContext;
class QOpenGLWidget;
class QSurface;
class QWidget;

class RenderKeyWatch : public QObject, public KeyWatch {
  Q_OBJECT
 public:
  static RenderKeyWatch& shared();

  // Watching runs from begin() to end() (the render actions of the 3D window), with this
  // watch installed as the platform's key watch; `view` is the surface being rendered, which
  // is not repainted meanwhile.
  void begin(QOpenGLWidget* view);
  void end();
  bool watching() const { return watching_; }

  // Delivers what is waiting (paints of the other widgets included), then takes the next
  // key pressed since the render began: 53 for Escape, 0 for any other key, -1 for none.
  int32_t takeKeyDown() override;
  void flushKeys() { keys_.clear(); }
  // Queues a key press as if typed (tests).
  void queueKey(int qtKey);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool watching_ = false;
  int depth_ = 0;
  QPointer<QOpenGLWidget> view_;
  std::deque<int32_t> keys_;
  KeyWatch* previousWatch_ = nullptr;
};

// The GL context of the render running in the 3D view. A render takes its view's context for
// its whole length through a RenderContextScope; widget work done meanwhile (the status line,
// the progress indicator, the events the Escape poll delivers) goes through KeepRenderContext,
// which makes the render's own context, framebuffer and viewport current again afterwards:
// painting a window that holds a GL view makes the window's context current. A render that
// cannot have its context (none was made, or it cannot be made current again) is stopped, and
// its scope tells why.
class RenderContextScope {
 public:
  // Makes the view's context current unless it already is (a paint of the view). Scopes nest:
  // an inner one keeps the outer one's context.
  explicit RenderContextScope(QOpenGLWidget* view);
  ~RenderContextScope();
  RenderContextScope(const RenderContextScope&) = delete;
  RenderContextScope& operator=(const RenderContextScope&) = delete;
  // Whether the render has had its context all along.
  bool valid() const;
  // Why not, in words for the user (empty while it has).
  std::string failure() const;

 private:
  bool outer_ = false;
};

// Runs widget work; when a render is running (or, outside one, a context is current), that
// context is current again afterwards with the framebuffer and viewport it had.
void KeepRenderContext(const std::function<void()>& work);

// How a kept context is made current again (tests make it fail); null restores the default.
using MakeRenderContextCurrent = bool (*)(QOpenGLContext* context, QSurface* surface);
void SetMakeRenderContextCurrent(MakeRenderContextCurrent make);

// Watches the keyboard for the length of a scope.
class RenderKeyWatchScope {
 public:
  explicit RenderKeyWatchScope(QOpenGLWidget* view) { RenderKeyWatch::shared().begin(view); }
  ~RenderKeyWatchScope() { RenderKeyWatch::shared().end(); }
  RenderKeyWatchScope(const RenderKeyWatchScope&) = delete;
  RenderKeyWatchScope& operator=(const RenderKeyWatchScope&) = delete;
};
