// Key presses queued for the Escape poll of the 3D renders, and the GL context the renders keep.
#include "app/RenderKeyWatch.h"

#include <GL/gl.h>

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPointer>
#include <QSurface>
#include <QWidget>

#include "render3d/SceneFrame.h"


// Created on the first call. Every caller, the scopes included, shares this one watch, so nested
// begin and end calls count on the same depth.
RenderKeyWatch& RenderKeyWatch::shared() {
  static RenderKeyWatch* watch = new RenderKeyWatch;
  return *watch;
}

// Only the outermost begin takes effect. A nested call only raises the depth, so the view, the
// queue and the saved previous watch stay as the first call set them until the matching outermost
// end.
void RenderKeyWatch::begin(QOpenGLWidget* view) {
  if (depth_++ > 0) return;
  view_ = view;
  keys_.clear();
  watching_ = true;
  previousWatch_ = CurrentKeyWatch();
  SetKeyWatch(this);
  // A filter on the application object sees the events of every object, so input to other windows
  // is held back as well as input to the view.
  if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

void RenderKeyWatch::end() {
  // An end without a begin is ignored. Only the end that brings the depth back to zero undoes what
  // begin did: the previous watch goes back in, the queue is emptied and the filter is removed.
  if (depth_ == 0 || --depth_ > 0) return;
  watching_ = false;
  SetKeyWatch(previousWatch_);
  previousWatch_ = nullptr;
  view_ = nullptr;
  keys_.clear();
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

// Queues what eventFilter would queue for the same key: kKeyWatchEscape for Escape and 0 for any
// other key.
void RenderKeyWatch::queueKey(int qtKey) { keys_.push_back(qtKey == Qt::Key_Escape ? kKeyWatchEscape : 0); }

namespace {

// The render running, as its outermost RenderContextScope set it.
struct RenderContext {
  // Counts the open scopes. Only the scope that raises it from 0 fills in the other fields.
  int depth = 0;
  // This goes null if the view is destroyed during the render, and the destructor then does not
  // call doneCurrent on it.
  QPointer<QOpenGLWidget> view;
  QOpenGLContext* context = nullptr;
  QSurface* surface = nullptr;
  // Set only when the outer scope had to make the context current itself. Only then does it
  // release the context at the end.
  bool madeCurrent = false;
  // Stays empty while the render has its context. The first reason set is kept, and later losses
  // do not overwrite it.
  std::string failure;
};
RenderContext sRender;

// This is the default way back to the render's context. It fails when the context or the surface
// is null, or when makeCurrent fails.
bool MakeCurrentByDefault(QOpenGLContext* context, QSurface* surface) {
  return context && surface && context->makeCurrent(surface);
}
MakeRenderContextCurrent sMakeCurrent = MakeCurrentByDefault;

// The render's context is gone: the render stops, and what it still draws on its way out goes
// to no context rather than to a window's.
void LoseRenderContext() {
  // Keeps a reason already given, such as the constructor's "no OpenGL context" message.
  if (sRender.failure.empty())
    sRender.failure = "The 3D view lost its OpenGL context while rendering, and the picture could not be "
                      "finished. Please try again.";
  gBreakOpenGLRender = 1;
  // Releases whatever context is now current, so the rest of the render draws into none.
  if (QOpenGLContext* current = QOpenGLContext::currentContext()) current->doneCurrent();
}

}  // namespace

RenderContextScope::RenderContextScope(QOpenGLWidget* view) {
  // A nested scope only counts. Its outer_ stays false, so its destructor only decrements the
  // depth and leaves the shared state alone.
  if (sRender.depth++ > 0) return;
  outer_ = true;
  QOpenGLContext* context = view && view->isValid() ? view->context() : nullptr;
  if (context && QOpenGLContext::currentContext() != context) {
    view->makeCurrent();
    sRender.madeCurrent = true;
  }
  // Covers both a view without a valid context and a makeCurrent that did not take. The depth
  // stays raised, so valid() reports false until the outer scope ends.
  if (!context || QOpenGLContext::currentContext() != context) {
    sRender.failure = "The 3D view has no OpenGL context to render with. Please show the 3D view and try again.";
    return;
  }
  sRender.view = view;
  sRender.context = context;
  sRender.surface = context->surface();
}

RenderContextScope::~RenderContextScope() {
  if (--sRender.depth > 0 || !outer_) return;
  // After a failure the context either was never made current or was already let go by
  // LoseRenderContext, so it is not released a second time.
  if (sRender.madeCurrent && sRender.view && sRender.failure.empty()) sRender.view->doneCurrent();
  // Resetting clears the failure as well, so the next render starts valid.
  sRender = RenderContext{};
}

bool RenderContextScope::valid() const { return sRender.failure.empty(); }

std::string RenderContextScope::failure() const { return sRender.failure; }

void KeepRenderContext(const std::function<void()>& work) {
  // Outside a render, the context kept is whichever one is current at the call, if any.
  const bool rendering = sRender.depth > 0;
  // The render is already lost: the work runs, and whatever context it made current is released
  // again so nothing draws into a window's context.
  if (rendering && !sRender.failure.empty()) {
    // Lost already: whatever the work makes current is let go again.
    work();
    if (QOpenGLContext* current = QOpenGLContext::currentContext()) current->doneCurrent();
    return;
  }
  QOpenGLContext* context = rendering ? sRender.context : QOpenGLContext::currentContext();
  QSurface* surface = rendering ? sRender.surface : context ? context->surface() : nullptr;
  if (!context || !surface) {
    work();
    return;
  }
  // Earlier widget work may have left a window's context current. Switching back before the reads
  // means the framebuffer and viewport saved are the render's own.
  if (QOpenGLContext::currentContext() != context && !sMakeCurrent(context, surface)) {
    if (rendering) LoseRenderContext();
    work();
    return;
  }
  GLint framebuffer = 0;
  GLint viewport[4] = {0, 0, 0, 0};
  // Saved before the work, so that the binding and viewport the render was drawing with come back
  // even if painting another widget changes them.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
  glGetIntegerv(GL_VIEWPORT, viewport);
  work();
  // Also catches the right context being current on a different surface.
  if (QOpenGLContext::currentContext() != context || context->surface() != surface) {
    if (!sMakeCurrent(context, surface) || QOpenGLContext::currentContext() != context) {
      if (rendering) LoseRenderContext();
      return;
    }
  }
  GLint now = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &now);
  // Rebinds only when the binding changed. The viewport is always set back to the saved values.
  if (now != framebuffer) context->functions()->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void SetMakeRenderContextCurrent(MakeRenderContextCurrent make) {
  // A null argument brings back MakeCurrentByDefault.
  sMakeCurrent = make ? make : MakeCurrentByDefault;
}

int32_t RenderKeyWatch::takeKeyDown() {
  // The event loop is polled only when nothing is queued. Key presses delivered during the poll
  // reach eventFilter, which fills keys_. Wrapping the poll keeps the paints of other widgets from
  // leaving their context current.
  if (keys_.empty() && watching_)
    KeepRenderContext([] {
      if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
    });
  // Entries come out in arrival order. For example, a queue of [0, kKeyWatchEscape] gives 0, then
  // kKeyWatchEscape, then -1.
  if (keys_.empty()) return -1;
  const int32_t key = keys_.front();
  keys_.pop_front();
  return key;
}

bool RenderKeyWatch::eventFilter(QObject* watched, QEvent* event) {
  // Once watching has ended, every event passes through untouched, even if the filter is still
  // installed.
  if (!watching_) return false;
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      keys_.push_back(key->key() == Qt::Key_Escape ? kKeyWatchEscape : 0);
      // The press is consumed, so neither a widget nor a shortcut acts on it; it only reaches the
      // queue.
      return true;
    }
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close:
      // Held back: nothing acts on the design or the window while the render runs.
      return true;
    case QEvent::Paint:
      // The surface being rendered keeps its frame until the render ends.
      return view_ && watched == view_.data() ? true : false;
    default:
      return false;
  }
}
