// The renders of the 3D window keep their own GL context while they show their status and
// progress, although painting the window makes another context current: on every road that
// renders (Render Shadows, Final Render, an image export, a print, the view's own redraw with
// shadows on), with the lamps on and off, the first render after opening a design and a later
// one paint the picture the same render paints without any progress shown, and leave no GL
// error. A render that cannot have its context tells the user why.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPrinter>
#include <QProgressBar>
#include <QWidget>
#include <GL/gl.h>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "LiveViewTestSupport.h"
#include "PrintedPicture.h"
#include "app/LiveViewController.h"
#include "app/LiveViewExport.h"
#include "app/LiveViewOGLView.h"
#include "app/RenderKeyWatch.h"
#include "model/DocState.h"
#include "model/Services.h"
#include "platform/Alerts.h"
#include "render3d/Lighting.h"
#include "render3d/SceneFrame.h"

namespace {

// Every paint of a widget of the 3D window but its GL view makes another GL context current, as
// Qt's drawing of a window that holds a GL view does (it draws the window with a context of its
// own).
class PaintsTakeTheContext : public QObject {
 public:
  explicit PaintsTakeTheContext(QWidget* window) {
    surface_.create();
    context_.create();
    for (QWidget* w : window->findChildren<QWidget*>())
      if (!qobject_cast<LiveViewOGLView*>(w)) w->installEventFilter(this);
  }
  ~PaintsTakeTheContext() override {
    if (QOpenGLContext::currentContext() == &context_) context_.doneCurrent();
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && context_.isValid()) context_.makeCurrent(&surface_);
    return false;
  }

 private:
  QOffscreenSurface surface_;
  QOpenGLContext context_;
};

// Counts the status and progress reports a render makes, and those after which the context
// current before the report was no longer current.
class ReportsWatched {
 public:
  ReportsWatched() : saved_(gFrontEnd) {
    sSaved = saved_;
    sReports = sTaken = 0;
    gFrontEnd.setLVStatusString = [](const char* text) { Watch([text] { sSaved.setLVStatusString(text); }); };
    gFrontEnd.initializeAnimatedLVStatus = [] { Watch([] { sSaved.initializeAnimatedLVStatus(); }); };
    gFrontEnd.resetAnimatedLVStatus = [] { Watch([] { sSaved.resetAnimatedLVStatus(); }); };
    gFrontEnd.initializeLVLightProgress = [](int32_t n) { Watch([n] { sSaved.initializeLVLightProgress(n); }); };
    gFrontEnd.updateLVLightProgress = [](int32_t n) { Watch([n] { sSaved.updateLVLightProgress(n); }); };
  }
  ~ReportsWatched() { gFrontEnd = saved_; }
  static int reports() { return sReports; }
  static int taken() { return sTaken; }

 private:
  template <typename Report>
  static void Watch(Report report) {
    QOpenGLContext* before = QOpenGLContext::currentContext();
    report();
    ++sReports;
    if (before && QOpenGLContext::currentContext() != before) ++sTaken;
  }
  static inline FrontEndServices sSaved{};
  static inline int sReports = 0, sTaken = 0;
  FrontEndServices saved_;
};

// The same render with no status or progress shown at all.
class NoReports {
 public:
  NoReports() : saved_(gFrontEnd) {
    gFrontEnd.setLVStatusString = nullptr;
    gFrontEnd.initializeAnimatedLVStatus = nullptr;
    gFrontEnd.resetAnimatedLVStatus = nullptr;
    gFrontEnd.initializeLVLightProgress = nullptr;
    gFrontEnd.updateLVLightProgress = nullptr;
  }
  ~NoReports() { gFrontEnd = saved_; }

 private:
  FrontEndServices saved_;
};

enum class Road { kRenderShadows, kFinalRender, kExport, kPrint, kRedrawWithShadows };

const char* RoadName(Road road) {
  switch (road) {
    case Road::kRenderShadows: return "RenderShadows";
    case Road::kFinalRender: return "FinalRender";
    case Road::kExport: return "Export";
    case Road::kPrint: return "Print";
    case Road::kRedrawWithShadows: return "RedrawWithShadows";
  }
  return "";
}

// The share of the picture its commonest colour covers: a blank picture is nearly all one.
double CommonestColourShare(const QImage& image) {
  std::map<QRgb, int> counts;
  int most = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) most = std::max(most, ++counts[image.pixel(x, y) | 0xff000000u]);
  return image.isNull() ? 1.0 : double(most) / (double(image.width()) * image.height());
}

class LiveViewRenderContextTest : public LiveViewTest {
 protected:
  // The testers' design: an outline with two ceiling lights, the sun and the background lighting
  // off, the 3D window small.
  void openDesign() {
    openRegressionDesign("room-two-ceiling-lights-sun-off.pro");
    ASSERT_EQ(ds->sunlightOn(), 0);
    controller = LiveViewController::sharedLiveViewController();
    view = controller->liveViewOGLView();
    controller->window()->resize(320, 200);
    QApplication::processEvents();
  }

  // The picture the road renders, as the user gets it.
  QImage render(Road road) {
    switch (road) {
      case Road::kRenderShadows:
        controller->renderShadows();
        return view->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
      case Road::kFinalRender:
        ds->antiAliasPasses() = 2;
        controller->renderFinal();
        return view->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
      case Road::kExport: {
        const std::string path = file("view.png");
        QFile::remove(QString::fromStdString(path));
        if (!ExportLiveViewImage(path, 3, kQualityLow, 120, 80)) return {};
        return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
      }
      case Road::kPrint: {
        const std::string path = file("view.pdf");
        QFile::remove(QString::fromStdString(path));
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
        if (!controller->print3DLiveViewUsingQuality(kQualityLow, QSize(120, 80), &printer)) return {};
        QFile pdf(QString::fromStdString(path));
        if (!pdf.open(QIODevice::ReadOnly)) return {};
        return ReadPrintedPicture(pdf.readAll()).image;
      }
      case Road::kRedrawWithShadows: {
        const uint8_t shadows = ds->shadowRender();
        ds->shadowRender() = 1;
        gRefreshRender = 1;
        view->display();
        ds->shadowRender() = shadows;
        return view->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
      }
    }
    return {};
  }

  // The GL errors the view's context holds, each taken once.
  std::vector<GLenum> glErrors() {
    std::vector<GLenum> errors;
    if (!view->isValid()) return errors;
    view->makeCurrent();
    for (GLenum e = glGetError(); e != GL_NO_ERROR && errors.size() < 16; e = glGetError()) errors.push_back(e);
    view->doneCurrent();
    return errors;
  }

  LiveViewController* controller = nullptr;
  LiveViewOGLView* view = nullptr;
};

class LiveViewRenderRoadsTest : public LiveViewRenderContextTest, public ::testing::WithParamInterface<bool> {};

// Each road renders three times: with its status and progress shown, then without them (the
// picture to match), then shown again. With the lamps on the roads are taken from Render Shadows
// on, with them off the other way round, so that each end's road is the first render after
// opening the design. With the lamps on, the first is the testers' first Render Shadows.
TEST_P(LiveViewRenderRoadsTest, EveryRoadKeepsItsContextThroughItsProgress) {
  const bool lamps = GetParam();
  ASSERT_NO_FATAL_FAILURE(openDesign());
  if (!lamps) ds->renderExclusions() |= kLVOffElectrical;
  std::vector<Road> roads = {Road::kRenderShadows, Road::kFinalRender, Road::kExport, Road::kPrint,
                             Road::kRedrawWithShadows};
  if (!lamps) std::reverse(roads.begin(), roads.end());
  ScopedAlertRecorder alerts;
  PaintsTakeTheContext paints(controller->window());
  for (const Road road : roads) {
    SCOPED_TRACE(RoadName(road));
    QImage first, later, plain;
    {
      ReportsWatched watched;
      first = render(road);
      EXPECT_GT(ReportsWatched::reports(), 0);
      EXPECT_EQ(ReportsWatched::taken(), 0) << "reports after which the render's context was not current";
    }
    EXPECT_TRUE(glErrors().empty());
    {
      NoReports silent;
      plain = render(road);
    }
    {
      ReportsWatched watched;
      later = render(road);
      EXPECT_EQ(ReportsWatched::taken(), 0);
    }
    EXPECT_TRUE(glErrors().empty());
    ASSERT_TRUE(alerts.shown.empty()) << alerts.shown[0].message << " " << alerts.shown[0].informative;
    ASSERT_FALSE(plain.isNull());
    EXPECT_LT(CommonestColourShare(plain), 0.5);
    for (const QImage* shown : {&first, &later}) {
      SCOPED_TRACE(shown == &first ? "first" : "later");
      ASSERT_EQ(shown->size(), plain.size());
      EXPECT_LT(CommonestColourShare(*shown), 0.5);
      EXPECT_LT(MeanDifference(*shown, plain), road == Road::kPrint ? 3.0 : 1.0);
    }
    if (road == Road::kRenderShadows || road == Road::kFinalRender)
      EXPECT_EQ(controller->statusString().toStdString().find("could not"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Lamps, LiveViewRenderRoadsTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "On" : "Off"); });

// The render's context cannot be made current again after the window was painted: the render
// stops, and the user is told why rather than shown a blank picture "rendered in 0 seconds".
TEST_F(LiveViewRenderContextTest, ARenderThatLosesItsContextSaysWhy) {
  ASSERT_NO_FATAL_FAILURE(openDesign());
  const QImage before = render(Road::kRenderShadows);
  PaintsTakeTheContext paints(controller->window());
  SetMakeRenderContextCurrent([](QOpenGLContext*, QSurface*) { return false; });
  struct Restore {
    ~Restore() { SetMakeRenderContextCurrent(nullptr); }
  } restore;
  for (Road road : {Road::kRenderShadows, Road::kFinalRender, Road::kExport, Road::kPrint}) {
    SCOPED_TRACE(RoadName(road));
    ScopedAlertRecorder alerts;
    // Told at once, before the view redraws itself.
    QImage shown;
    if (road == Road::kRenderShadows) controller->renderShadows();
    else if (road == Road::kFinalRender) controller->renderFinal();
    else shown = render(road);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_NE(alerts.shown[0].informative.find("lost its OpenGL context"), std::string::npos)
        << alerts.shown[0].informative;
    if (road == Road::kRenderShadows || road == Road::kFinalRender) {
      EXPECT_EQ(controller->statusString().toStdString(), "The render could not be finished");
      EXPECT_EQ(gBreakOpenGLRender, 0);
    } else {
      EXPECT_TRUE(shown.isNull());
      EXPECT_EQ(g3DViewPrintInterrupted, 0);  // not taken for an Escape
    }
  }
  // Once the context can be had again, the renders paint the scene again.
  SetMakeRenderContextCurrent(nullptr);
  ScopedAlertRecorder alerts;
  const QImage again = render(Road::kRenderShadows);
  EXPECT_TRUE(alerts.shown.empty());
  ASSERT_EQ(again.size(), before.size());
  EXPECT_LT(MeanDifference(again, before), 1.0);
}

// Another context made current inside a render's scope before widget work begins (a paint the
// render did not go through KeepRenderContext for): the work gives the render its own context
// back, with the viewport the render set, not the context that was current when it began.
TEST_F(LiveViewRenderContextTest, WidgetWorkInARenderGivesBackTheRendersContextNotTheOneCurrentBefore) {
  ASSERT_NO_FATAL_FAILURE(openDesign());
  QOffscreenSurface surface;
  surface.create();
  QOpenGLContext other;
  ASSERT_TRUE(other.create());
  {
    RenderContextScope scope(view);
    ASSERT_TRUE(scope.valid());
    ASSERT_EQ(QOpenGLContext::currentContext(), view->context());
    glViewport(0, 0, 37, 29);
    ASSERT_TRUE(other.makeCurrent(&surface));
    KeepRenderContext([] {});
    EXPECT_EQ(QOpenGLContext::currentContext(), view->context());
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 37);
    EXPECT_EQ(viewport[3], 29);
    EXPECT_TRUE(scope.valid());
  }
  if (QOpenGLContext::currentContext() == &other) other.doneCurrent();
}

// A 3D window never shown has no GL context: Render Shadows, Final Render and an export say so
// instead of drawing into whatever context is current (or calling the image too large).
TEST_F(LiveViewRenderContextTest, ARenderWithoutAContextSaysWhy) {
  controller = LiveViewController::sharedLiveViewController();
  view = controller->liveViewOGLView();
  ASSERT_FALSE(view->isValid());
  for (Road road : {Road::kRenderShadows, Road::kFinalRender, Road::kExport}) {
    SCOPED_TRACE(RoadName(road));
    ScopedAlertRecorder alerts;
    if (road == Road::kRenderShadows) controller->renderShadows();
    else if (road == Road::kFinalRender) controller->renderFinal();
    else EXPECT_FALSE(ExportLiveViewImage(file("view.png"), 3, kQualityLow, 120, 80));
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_NE(alerts.shown[0].informative.find("no OpenGL context"), std::string::npos)
        << alerts.shown[0].informative;
    EXPECT_FALSE(view->isValid());
  }
}

}  // namespace
