// The 3D window controller: the panel and its controls, the toolbar, status and progress,
// the render actions, the navigation modes, the camera reset and the cut-away control.
#include "app/LiveViewController.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QSizePolicy>
#include <QSlider>
#include <QStyle>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>

#include "app/AppController.h"
#include "app/ContextMenuFactory.h"
#include "app/LVPropertiesSheets.h"
#include "app/LiveViewOGLView.h"
#include "app/LiveViewSheets.h"
#include "inspectors/SmallControls.h"
#include "app/RenderKeyWatch.h"
#include "app/ZLKDocument.h"
#include "app/ZLKDocumentView.h"
#include "app/ZLKWindowController.h"
#include "building3d/PlaneObjects.h"
#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/LineGeometry.h"
#include "model/Services.h"
#include "model/PlanarTransforms.h"
#include "model/Records.h"
#include "platform/Alerts.h"
#include "platform/Strings.h"
#include "platform/UserDefaults.h"
#include "platform/qt/WindowKeys.h"
#include "render3d/Cutaway.h"
#include "render3d/Navigation.h"
#include "tools/ModalEvents.h"
#include "render3d/RenderPlaneObject.h"
#include "render3d/SceneFrame.h"

namespace {

QString Localized(const char* key) { return QString::fromStdString(LocalizedString(key)); }

// Name under which the 3D window's frame is kept in the user defaults; the same name is used when
// it is saved on close or hide and when it is restored at construction.
constexpr const char* kPanelFrameName = "LiveViewPanel";
constexpr const char* kToolbarIdentifier = "LiveView Toolbar Identifier";
// The four sides and the top. Both arrow buttons cycle the direction modulo this count, and
// sliderImages_ holds one picture for each direction, matching cases 0 to 4 of
// cutAwaySliderStateImage.
constexpr int kCutAwayDirections = 5;

// One toolbar button: the identifier it is looked up by, its label, the palette label stored as an
// action property, its tool tip, the picture name given to ToolbarIcon, and the controller method
// its action calls.
struct ToolbarItem {
  const char* identifier;
  const char* label;
  const char* paletteLabel;
  const char* toolTip;
  const char* image;
  void (LiveViewController::*action)();
};

// The table's order is the toolbar's order, because the default identifiers are the allowed ones
// and both are listed in table order.
const ToolbarItem kToolbarItems[] = {
    {LVTBAnimWalkItemIdentifier, "Free Walk", "Free Walkthrough", "Activates animated walk-through navigation mode",
     "LVTBAnimWalk.png", &LiveViewController::freeWalkThrough},
    {LVTBAnimFlyItemIdentifier, "Free Fly", "Free Fly Around", "Activates animated fly-around navigation mode",
     "LVTBAnimFly.png", &LiveViewController::freeFlyAround},
    {LVTBRenderFinalItemIdentifier, "Render", "Final Render", "Perform a final render", "LVTBFinal.png",
     &LiveViewController::renderFinal},
    {LVTBRenderShadowsItemIdentifier, "Shadows", "Render Shadows", "Render scene with shadows",
     "LVTBShadows.png", &LiveViewController::renderShadows},
    {LVTBLightingItemIdentifier, "Lighting", "Lighting", "Set scene lighting options", "LVTBLighting.png",
     &LiveViewController::showLightProperties},
};

// ---- Pictures drawn at run time ----

QImage BlankIcon(int size) {
  // A premultiplied ARGB image cleared to transparent, so only the shapes painted on it show and
  // the rest of the icon stays see-through.
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// The toolbar pictures: a walker, a plane, a lit sphere, a sphere with its shadow, a bulb.
QIcon ToolbarIcon(const char* imageName) {
  // The picture is chosen by name. A name none of the branches knows gives a transparent 32-point
  // image with nothing drawn on it.
  const QString name = QString::fromLatin1(imageName);
  QImage image = BlankIcon(32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 40, 40), 2));
  if (name == QLatin1String("LVTBAnimWalk.png")) {
    p.setBrush(QColor(40, 40, 40));
    p.drawEllipse(QPointF(16, 6), 3, 3);
    p.drawLine(QPointF(16, 10), QPointF(15, 19));
    p.drawLine(QPointF(15, 19), QPointF(10, 28));
    p.drawLine(QPointF(15, 19), QPointF(21, 28));
    p.drawLine(QPointF(16, 12), QPointF(10, 17));
    p.drawLine(QPointF(16, 12), QPointF(22, 16));
  } else if (name == QLatin1String("LVTBAnimFly.png")) {
    QPainterPath plane;
    plane.moveTo(4, 18);
    plane.lineTo(28, 12);
    plane.lineTo(26, 16);
    plane.lineTo(6, 20);
    plane.closeSubpath();
    p.setBrush(QColor(90, 120, 170));
    p.drawPath(plane);
    p.drawLine(QPointF(14, 16), QPointF(10, 26));
    p.drawLine(QPointF(14, 16), QPointF(20, 6));
  } else if (name == QLatin1String("LVTBFinal.png") || name == QLatin1String("LVTBShadows.png")) {
    // For the shadow picture, the shadow ellipse is drawn first with no pen so the sphere covers
    // its top. The sphere is then drawn 2 points higher (centre 14 instead of 16), and the outline
    // pen is restored before it.
    const bool shadow = name == QLatin1String("LVTBShadows.png");
    if (shadow) {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0, 0, 0, 110));
      p.drawEllipse(QPointF(19, 26), 11, 4);
      p.setPen(QPen(QColor(40, 40, 40), 2));
    }
    // The gradient's centre sits up and to the left of the sphere's centre, giving a white
    // highlight that fades to red at radius 16.
    QRadialGradient shade(QPointF(12, 10), 16);
    shade.setColorAt(0, Qt::white);
    shade.setColorAt(1, QColor(200, 60, 40));
    p.setBrush(shade);
    p.drawEllipse(QPointF(15, shadow ? 14 : 16), 10, 10);
  } else if (name == QLatin1String("LVTBLighting.png")) {
    p.setBrush(QColor(250, 220, 80));
    p.drawEllipse(QPointF(16, 12), 8, 8);
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(QRectF(12, 20, 8, 7));
  }
  // Painting is ended before the image is converted, so the pixmap holds the finished drawing.
  p.end();
  return QIcon(QPixmap::fromImage(image));
}

// A 12-point triangle: pointing up for the button that steps the cut-away direction forward,
// pointing down for the one that steps it back.
QIcon ArrowIcon(bool up) {
  QImage image = BlankIcon(12);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 40, 40));
  QPolygonF arrow;
  if (up) arrow << QPointF(6, 2) << QPointF(11, 9) << QPointF(1, 9);
  else arrow << QPointF(1, 3) << QPointF(11, 3) << QPointF(6, 10);
  p.drawPolygon(arrow);
  p.end();
  return QIcon(QPixmap::fromImage(image));
}

// The status line: one line of text, shortened with an ellipsis to the width the window gives
// it. Its text never asks for room, so that a long status cannot widen the window (the
// rendered frame would then no longer fill the view).
class StatusLine : public QLabel {
 public:
  using QLabel::QLabel;
  // Only the height of the text is asked for; a width of 0 lets the layout give the line whatever
  // is left in the row.
  QSize sizeHint() const override { return {0, QLabel::sizeHint().height()}; }
  QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect area = contentsRect();
    // Text wider than the contents area is cut at the right with an ellipsis. At a given width the
    // status is therefore drawn shortened, while text() still returns the whole string.
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shown, foregroundRole());
  }
};

// Null when no document is current. Every action below that needs a DocState returns at once in
// that case.
DocState* CurrentDocState() { return gCurDocument ? gCurDocument->itsDocState : nullptr; }

// One refresh of the scene in the 3D view's context, the keyboard watched while it runs; why
// it could not paint (empty when it could).
std::string RefreshSceneWatchingKeys(LiveViewOGLView* view) {
  // The key watch is set up before the render context and, being destroyed in reverse order,
  // outlives it. When the context is not valid nothing is refreshed, and the context's failure
  // text is returned.
  RenderKeyWatchScope keys(view);
  RenderContextScope context(view);
  if (context.valid()) RefreshGLScene();
  return context.failure();
}

// A render of the 3D window that could not paint: the view renders again when next drawn, and
// the user is told why.
void TellRenderFailed(LiveViewController* controller, const std::string& why) {
  // The break flag is cleared and a refresh is requested, so the next draw renders in full. The
  // status line is updated before the alert is raised.
  gBreakOpenGLRender = 0;
  gRefreshRender = 1;
  controller->setLVStatusString(Localized("The render could not be finished"));
  ShowAlert("Unable to render the 3D view.", why);
}

}  // namespace

// ---- Lifecycle ----

namespace {
// The one controller. sharedLiveViewController creates it and the destructor clears it. Every
// callback given to the core reads it and does nothing while it is null.
LiveViewController* sShared = nullptr;
}

LiveViewController* LiveViewController::sharedLiveViewController() {
  // The first call builds the whole window, its toolbar and the core's callbacks; later calls
  // return the same controller.
  if (!sShared) sShared = new LiveViewController;
  return sShared;
}

// Lets callers ask about the window without creating it.
bool LiveViewController::exists() { return sShared != nullptr; }

void LiveViewController::closeSharedWindow() {
  // Hiding and closing both reach eventFilter, which saves the frame.
  if (!sShared) return;
  sShared->orderOut();
  sShared->close();
}

// The destructor resets sShared, so a later sharedLiveViewController builds a new window.
void LiveViewController::releaseSharedLiveViewController() { delete sShared; }

LiveViewController::LiveViewController() {
  // A parentless tool window. showWindow keeps it above the design window by making it transient
  // for that window before it is shown.
  liveViewPanel_ = new QMainWindow(nullptr, Qt::Tool);
  liveViewPanel_->setObjectName(QStringLiteral("LiveView"));
  // Its toolbar names each button on hover while the design window is the active one.
  liveViewPanel_->setAttribute(Qt::WA_AlwaysShowToolTips);
  liveViewPanel_->setWindowTitle(Localized("3D View"));
  // The controller watches the panel's key presses, closes, hides and resizes in eventFilter.
  liveViewPanel_->installEventFilter(this);
  // Escape stops a render or a walk here; Ctrl+W closes the window.
  CloseFromKeyboard(liveViewPanel_, /*closeKeyOnly=*/true);

  auto* content = new QWidget(liveViewPanel_);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  // The OpenGL view gets stretch 1, so it takes all the height the controls row does not need.
  liveViewOGLView_ = new LiveViewOGLView(content);
  liveViewOGLView_->setMinimumSize(64, 64);
  column->addWidget(liveViewOGLView_, 1);

  auto* controls = new QWidget(content);
  auto* row = new QHBoxLayout(controls);
  row->setContentsMargins(6, 2, 6, 4);
  cutAwaySliderImage_ = new QLabel(controls);
  cutAwaySliderImage_->setFixedSize(24, 24);
  cutAwayDownButton_ = new QToolButton(controls);
  cutAwayDownButton_->setIcon(ArrowIcon(false));
  cutAwayUpButton_ = new QToolButton(controls);
  cutAwayUpButton_->setIcon(ArrowIcon(true));
  cutAwaySlider_ = new QSlider(Qt::Horizontal, controls);
  // 0..100 until a press on the slider, when updateCutAwaySliderBounds replaces the maximum with
  // the model's cut-away range.
  cutAwaySlider_->setRange(0, 100);
  cutAwaySlider_->setFixedWidth(160);
  cutAwaySlider_->setToolTip(Localized("Cut-away"));
  // With stretch 1 the status line takes the row's remaining width. Its zero-width hints keep long
  // text from widening the row.
  liveViewStatusText_ = new StatusLine(controls);
  liveViewStatusText_->setTextFormat(Qt::PlainText);
  liveViewProgressIndicator_ = new QProgressBar(controls);
  liveViewProgressIndicator_->setFixedWidth(120);
  liveViewProgressIndicator_->setTextVisible(false);
  // Its room is kept while it is hidden: shown by a render, it cannot widen the window.
  QSizePolicy progressPolicy = liveViewProgressIndicator_->sizePolicy();
  progressPolicy.setRetainSizeWhenHidden(true);
  liveViewProgressIndicator_->setSizePolicy(progressPolicy);
  liveViewProgressIndicator_->hide();
  row->addWidget(cutAwaySliderImage_);
  row->addWidget(cutAwayDownButton_);
  row->addWidget(cutAwayUpButton_);
  row->addWidget(cutAwaySlider_);
  row->addWidget(liveViewStatusText_, 1);
  row->addWidget(liveViewProgressIndicator_);
  column->addWidget(controls);
  liveViewPanel_->setCentralWidget(content);

  // The arrow buttons step the cut-away direction. Pressing, dragging and releasing the slider map
  // to cutAwaySliderChanged(true,false), (false,false) and (false,true).
  connect(cutAwayUpButton_, &QToolButton::clicked, this, [this] { cutAwaySliderUpButtonChanged(); });
  connect(cutAwayDownButton_, &QToolButton::clicked, this, [this] { cutAwaySliderDownButtonChanged(); });
  connect(cutAwaySlider_, &QSlider::sliderPressed, this, [this] { cutAwaySliderChanged(true, false); });
  connect(cutAwaySlider_, &QSlider::sliderMoved, this, [this] { cutAwaySliderChanged(false, false); });
  connect(cutAwaySlider_, &QSlider::sliderReleased, this, [this] { cutAwaySliderChanged(false, true); });
  // A step of the slider without a drag (a click on its track, a key, the wheel) is a press
  // and a release at once, taken once the slider holds its new value.
  connect(cutAwaySlider_, &QAbstractSlider::actionTriggered, this, [this](int action) {
    // A drag (SliderMove) is already handled by sliderMoved, and NoAction changes nothing, so both
    // are ignored here to avoid a second render.
    if (action == QAbstractSlider::SliderNoAction || action == QAbstractSlider::SliderMove) return;
    // Qt emits actionTriggered before the new value is applied, so the work is deferred to the
    // next event loop turn, by which time value() holds it.
    QTimer::singleShot(0, this, [this] {
      // If a drag has begun in the meantime, its own press, move and release signals handle it.
      if (cutAwaySlider_->isSliderDown()) return;
      cutAwaySliderChanged(true, false);
      cutAwaySliderChanged(false, true);
    });
  });

  // Export accessory: the format and quality pop-ups.
  export3DView_ = new QWidget;
  auto* exportRow = new QHBoxLayout(export3DView_);
  imageFormatPopUpButton_ = new QComboBox(export3DView_);
  renderQualityPopUpButton_ = new QComboBox(export3DView_);
  exportImageWidthText_ = new QLineEdit(export3DView_);
  exportImageHeightText_ = new QLineEdit(export3DView_);
  exportImageWidthText_->setObjectName("exportImageWidthText");
  exportImageHeightText_->setObjectName("exportImageHeightText");
  exportRow->addWidget(imageFormatPopUpButton_);
  exportRow->addWidget(renderQualityPopUpButton_);
  // The view that shows the printed image (empty until a print).
  printView_ = new BaseImageView;
  exportRow->addWidget(exportImageWidthText_);
  exportRow->addWidget(exportImageHeightText_);
  connect(imageFormatPopUpButton_, qOverload<int>(&QComboBox::activated), this,
          [this] { imageFormatPopUpButtonChanged(); });
  connect(renderQualityPopUpButton_, qOverload<int>(&QComboBox::activated), this,
          [this] { renderQualityPopUpButtonChanged(); });

  // Undo and redo typed in the 3D window are the design window's Edit > Undo and Redo: the
  // same named step, the same menu titles afterwards.
  auto* undo = new QAction(liveViewPanel_);
  undo->setShortcut(QKeySequence::Undo);
  connect(undo, &QAction::triggered, this, [] { chooseDesignEditItem(/*redo=*/false); });
  auto* redo = new QAction(liveViewPanel_);
  redo->setShortcut(QKeySequence::Redo);
  connect(redo, &QAction::triggered, this, [] { chooseDesignEditItem(/*redo=*/true); });
  liveViewPanel_->addAction(undo);
  liveViewPanel_->addAction(redo);

  // The default size is set first; restorePanelFrame then replaces position and size when a frame
  // was saved.
  liveViewPanel_->resize(640, 520);
  restorePanelFrame();
  // Runs after all widgets exist, because it fills the slider pictures, the pop-ups and the
  // toolbar.
  windowDidLoad();

  // Sizes are in device pixels: a view 640 wide at a pixel ratio of 2 reports 1280. Null
  // out-pointers are skipped, and both sizes are 0 while there is no controller.
  gLiveViewHost.viewBounds = [](int32_t* width, int32_t* height) {
    const LiveViewOGLView* view = sShared ? sShared->liveViewOGLView_ : nullptr;
    const qreal ratio = view ? view->devicePixelRatio() : 1;
    if (width) *width = view ? static_cast<int32_t>(view->width() * ratio) : 0;
    if (height) *height = view ? static_cast<int32_t>(view->height() * ratio) : 0;
  };
  // Each callback reaches the widgets through sShared, so after destruction a call does nothing
  // rather than touching freed widgets.
  gLiveViewHost.isVisible = [] { return sShared && sShared->isVisible(); };
  gLiveViewHost.takeKeyDown = [] { return RenderKeyWatch::shared().takeKeyDown(); };
  gLiveViewHost.flushKeys = [] { RenderKeyWatch::shared().flushKeys(); };
  gLiveViewHost.frameFinished = [] {
    if (sShared) sShared->liveViewOGLView_->update();
  };
  gLiveViewHost.display = [] {
    if (sShared) sShared->liveViewOGLView_->display();
  };
  // Non-zero only while cutAwaySliderChanged runs the real-time cut-away frame.
  gLiveViewHost.currentMouseEvent = [] { return sShared ? sShared->currentMouseEvent_ : 0; };
  installNavigationHost();
  // A null text is shown as an empty status.
  gFrontEnd.setLVStatusString = [](const char* text) {
    if (sShared) sShared->setLVStatusString(QString::fromUtf8(text ? text : ""));
  };
  gFrontEnd.initializeAnimatedLVStatus = [] {
    if (sShared) sShared->initializeAnimatedLVStatus();
  };
  gFrontEnd.resetAnimatedLVStatus = [] {
    if (sShared) sShared->resetAnimatedLVStatus();
  };
  gFrontEnd.initializeLVLightProgress = [](int32_t count) {
    if (sShared) sShared->initializeLVLightProgressUsingLightCount(count);
  };
  gFrontEnd.updateLVLightProgress = [](int32_t done) {
    if (sShared) sShared->updateLVLightProgressWithLightCount(done);
  };
}

LiveViewController::~LiveViewController() {
  // The core's callbacks are cleared before any widget is deleted, so nothing the core calls later
  // can reach this controller.
  gLiveViewHost = LiveViewHost{};
  gNavigationHost = NavigationHost{};
  gFrontEnd.setLVStatusString = nullptr;
  gFrontEnd.initializeAnimatedLVStatus = nullptr;
  gFrontEnd.resetAnimatedLVStatus = nullptr;
  gFrontEnd.initializeLVLightProgress = nullptr;
  gFrontEnd.updateLVLightProgress = nullptr;
  // The two parentless widgets are deleted here. Deleting the panel deletes, through Qt's parent
  // ownership, the OpenGL view, toolbar, controls and undo and redo actions.
  delete export3DView_;
  delete printView_;
  delete liveViewPanel_;
  // Only the shared controller clears the pointer.
  if (sShared == this) sShared = nullptr;
}

void LiveViewController::windowDidLoad() {
  // Drawn once, one picture per direction, for updateCutAwayImageAndPosition to choose from.
  for (int i = 0; i < kCutAwayDirections; ++i) sliderImages_[i] = cutAwaySliderStateImage(i);
  // Each format entry carries a data value. The quality entries carry their index, 0 to 4.
  imageFormatPopUpButton_->addItem(Localized("BMP"), 0);
  imageFormatPopUpButton_->addItem(Localized("PNG"), 3);
  static const char* const kQualities[] = {"Current Image", "Low Quality (Fast)", "High Quality (Moderate)",
                                           "Ultra-High Quality (Slow)", "Excellent Quality (Very Slow)"};
  for (int i = 0; i < 5; ++i) renderQualityPopUpButton_->addItem(Localized(kQualities[i]), i);
  // setupToolbar returns at once when a toolbar exists, so a repeated load adds no second one.
  setupToolbar();
  // When no document is current this changes nothing, and the slider keeps its initial state.
  updateCutAwayImageAndPosition();
}

void LiveViewController::restorePanelFrame() {
  // The 3D window is given back its saved size as well as its position.
  AppController::restorePanelFrame(liveViewPanel_, kPanelFrameName, /*restoreSize=*/true);
}

// Saved as the palettes' frames are, and put back the same way.
void LiveViewController::windowWillClose() {
  // The frame saved here is the one restorePanelFrame reads at the next construction.
  if (liveViewPanel_) AppController::savePanelFrame(liveViewPanel_, kPanelFrameName);
}

bool LiveViewController::eventFilter(QObject* watched, QEvent* event) {
  if (watched == liveViewPanel_) {
    // The design's menus are the program's menus: their shortcuts work from this window too
    // (its own Undo and Redo are taken before a key gets here).
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      ZLKWindowController* design = AppController::mainWindowController();
      // A key bound to a design menu item runs that item. Returning true with the event accepted
      // keeps the panel from handling the key a second time.
      if (design && design->performMenuShortcut(QKeySequence(key->keyCombination()))) {
        key->accept();
        return true;
      }
    }
    // A close is usually preceded by a hide, so the frame may be saved twice, each time with the
    // same value.
    if (event->type() == QEvent::Close || event->type() == QEvent::Hide) windowWillClose();
    // Only resizes of a shown window that has an earlier size are rendered. The first resize of a
    // window has an invalid old size, so laying the window out before it is shown triggers no
    // render.
    if (event->type() == QEvent::Resize && liveViewPanel_->isVisible()) {
      auto* resize = static_cast<QResizeEvent*>(event);
      if (resize->oldSize().isValid()) windowWillResize(resize->size());
    }
  }
  return QObject::eventFilter(watched, event);
}

bool LiveViewController::isVisible() const { return liveViewPanel_ && liveViewPanel_->isVisible(); }

bool LiveViewController::platformShowsOpenGLViews() {
  // Qt's headless platforms draw no OpenGL widget, and painting a window that holds one there
  // fails inside Qt: the window is never shown on them.
  const QString name = QGuiApplication::platformName();
  return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

void LiveViewController::showWindow() {
  // The window is not shown; the user gets a non-blocking alert.
  if (!platformShowsOpenGLViews()) {
    ShowAlert("The 3D window can't be shown on this display.", "It draws with OpenGL, which this display doesn't offer.",
              false);
    return;
  }
  // The transient hint is set before the show, so the window manager sees it when the window is
  // mapped.
  AppController::keepPanelsWithMainWindow();
  liveViewPanel_->show();
  liveViewPanel_->raise();
}

void LiveViewController::makeKeyAndOrderFront() {
  showWindow();
  // Shown first, then given keyboard focus.
  liveViewPanel_->activateWindow();
}

void LiveViewController::orderOut() {
  // Only a visible panel is hidden.
  if (liveViewPanel_->isVisible()) liveViewPanel_->hide();
}

void LiveViewController::close() { liveViewPanel_->close(); }

QOpenGLContext* LiveViewController::liveViewOGLContext() const { return liveViewOGLView_->context(); }

QRect LiveViewController::liveViewOGLViewBounds() const { return liveViewOGLView_->rect(); }

void LiveViewController::chooseDesignEditItem(bool redo) {
  ZLKWindowController* design = AppController::mainWindowController();
  if (!design) return;
  // The items' states as the design window's own shortcuts find them.
  design->updateWindowState();
  QAction* item = redo ? design->redoAction() : design->undoAction();
  if (item && item->isEnabled()) item->trigger();
}

// The 3D window has no undo history of its own; it uses the main document's, and null when no
// document is open.
UndoNameStack* LiveViewController::windowWillReturnUndoManager() const {
  ZLKDocument* document = AppController::mainWindowDocument();
  return document ? &document->undoManager() : nullptr;
}

// The render runs synchronously, inside the resize. The proposed size is returned unchanged, so
// the window's size is never constrained here.
QSize LiveViewController::windowWillResize(QSize proposed) {
  gRenderDirty = 1;
  gRefreshRender = 1;
  // The render of a resize runs to its end: no Escape polling.
  gDisableRenderInterrupt = 1;
  liveViewOGLView_->display();
  gDisableRenderInterrupt = 0;
  return proposed;
}

// ---- Toolbar ----

QStringList LiveViewController::toolbarAllowedItemIdentifiers() {
  // Identifiers in table order.
  QStringList identifiers;
  for (const ToolbarItem& item : kToolbarItems) identifiers << QString::fromLatin1(item.identifier);
  return identifiers;
}

QStringList LiveViewController::toolbarDefaultItemIdentifiers() { return toolbarAllowedItemIdentifiers(); }

// The third argument is ignored; a null toolbar gives a null item.
QAction* LiveViewController::toolbar(QToolBar* toolbar, const QString& itemIdentifier, bool) {
  return toolbar ? toolbarItemForItemIdentifier(itemIdentifier, toolbar) : nullptr;
}

// Each call makes a new action parented to parent, so a repeated identifier gives a separate
// button. The stored member pointer is called on this controller when the action is triggered. An
// unknown identifier gives null.
QAction* LiveViewController::toolbarItemForItemIdentifier(const QString& identifier, QObject* parent) {
  for (const ToolbarItem& item : kToolbarItems) {
    if (identifier != QLatin1String(item.identifier)) continue;
    auto* action = new QAction(ToolbarIcon(item.image), Localized(item.label), parent);
    action->setObjectName(identifier);
    action->setToolTip(Localized(item.toolTip));
    action->setProperty("paletteLabel", Localized(item.paletteLabel));
    const auto method = item.action;
    connect(action, &QAction::triggered, this, [this, method] { (this->*method)(); });
    return action;
  }
  return nullptr;
}

void LiveViewController::setupToolbar() {
  // Built once; later calls do nothing.
  if (liveViewToolbar_) return;
  liveViewToolbar_ = new QToolBar(Localized("Toolbar"), liveViewPanel_);
  liveViewToolbar_->setObjectName(QString::fromLatin1(kToolbarIdentifier));
  liveViewToolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  liveViewToolbar_->setIconSize(QSize(32, 32));
  liveViewToolbar_->setMovable(false);
  for (const QString& identifier : toolbarDefaultItemIdentifiers())
    if (QAction* action = toolbarItemForItemIdentifier(identifier, liveViewToolbar_))
      liveViewToolbar_->addAction(action);
  liveViewPanel_->addToolBar(Qt::TopToolBarArea, liveViewToolbar_);
}

// ---- Status and progress ----

QString LiveViewController::statusString() const { return liveViewStatusText_->text(); }

// Each shows at once: the render that reports through them goes on in its own GL context.
void LiveViewController::setLVStatusString(const QString& text) {
  // The comparison ignores case, so "Rendering" followed by "rendering" neither repaints nor
  // counts. statusDisplayCount_ grows only when the text shown actually changes.
  if (liveViewStatusText_->text().compare(text, Qt::CaseInsensitive) == 0) return;
  KeepRenderContext([this, &text] {
    // repaint rather than update paints now, while the render keeps the event loop from running.
    liveViewStatusText_->setText(text);
    liveViewStatusText_->repaint();
  });
  ++statusDisplayCount_;
}

void LiveViewController::initializeAnimatedLVStatus() {
  KeepRenderContext([this] {
    liveViewProgressIndicator_->setRange(0, 0);  // indeterminate: the bar animates
    liveViewProgressIndicator_->show();
    liveViewProgressIndicator_->repaint();
  });
}

void LiveViewController::resetAnimatedLVStatus() {
  // Stops the animation; the light progress of a shadow render keeps its count (the renders
  // inside a shadow render stop the animation too).
  KeepRenderContext([this] {
    // The bar goes back to a determinate empty range when it is to hide once stopped or when it is
    // still indeterminate (maximum 0). For example, during a shadow render with 8 lights the flag
    // is false, so a nested reset keeps range 0..8 and its value, and the bar stays visible.
    if (progressHiddenWhenStopped_ || liveViewProgressIndicator_->maximum() == 0) {
      liveViewProgressIndicator_->setRange(0, 100);
      liveViewProgressIndicator_->setValue(0);
    }
    if (progressHiddenWhenStopped_) liveViewProgressIndicator_->hide();
    liveViewProgressIndicator_->repaint();
  });
}

// Cleared here and set again only by resetLVLightProgress. A negative count is clamped to 0, and a
// count of 0 gives range 0..0, which makes the bar indeterminate.
void LiveViewController::initializeLVLightProgressUsingLightCount(int count) {
  progressHiddenWhenStopped_ = false;
  KeepRenderContext([this, count] {
    liveViewProgressIndicator_->setRange(0, count < 0 ? 0 : count);
    liveViewProgressIndicator_->setValue(0);
    liveViewProgressIndicator_->show();
    liveViewProgressIndicator_->repaint();
  });
}

void LiveViewController::updateLVLightProgressWithLightCount(int index) {
  KeepRenderContext([this, index] {
    liveViewProgressIndicator_->setValue(index);
    liveViewProgressIndicator_->repaint();
  });
}

// With the flag set, later resetAnimatedLVStatus calls also hide the bar, until a new light count
// arrives.
void LiveViewController::resetLVLightProgress() {
  progressHiddenWhenStopped_ = true;
  KeepRenderContext([this] {
    liveViewProgressIndicator_->setValue(0);
    liveViewProgressIndicator_->hide();
    liveViewProgressIndicator_->repaint();
  });
}

// ---- Rendering ----

void LiveViewController::renderFinal() {
  // The document's shadow setting is saved and forced on for this render only, with anti-aliasing.
  // The render flags are cleared and the setting restored before the failure check, so a failed
  // render leaves none of them set.
  DocState* ds = CurrentDocState();
  if (!ds) return;
  const uint8_t shadows = ds->shadowRender();
  ds->shadowRender() = 1;
  gRenderOpenGLAntiAlias = 1;
  gRenderGL = 1;
  gRenderDirty = 1;
  gRefreshRender = 1;
  // The scene is refreshed synchronously, in the view's context, with Escape watched.
  const std::string failure = RefreshSceneWatchingKeys(liveViewOGLView_);
  gRenderOpenGLAntiAlias = 0;
  gRenderGL = 0;
  ds->shadowRender() = shadows;
  if (!failure.empty()) {
    // The progress is put away first: its repaint can redraw the view, whose plain frame
    // would clear the status that tells why.
    resetLVLightProgress();
    TellRenderFailed(this, failure);
    return;
  }
  // An interrupted render is replaced by a plain one (gRefreshRender is still set); the
  // status keeps telling that the final render was interrupted.
  if (gBreakOpenGLRender) {
    const QString status = statusString();
    // The break flag is cleared before the plain display, so that frame runs to its end. The saved
    // status is set again afterwards because the plain frame may replace it.
    gBreakOpenGLRender = 0;
    liveViewOGLView_->display();
    setLVStatusString(status);
  } else {
    liveViewOGLView_->update();
  }
  // Cleared on both paths, so the next plain draw does not re-render a finished final frame.
  gBreakOpenGLRender = 0;
  gRefreshRender = 0;
  resetLVLightProgress();
}

void LiveViewController::renderShadows() {
  DocState* ds = CurrentDocState();
  // Transparent scenes and wireframe mode get no shadow render, and nothing is shown to the user.
  if (!ds || ds->transparency() || ds->renderMode() == kRenderWireframe) return;
  ds->shadowRender() = 1;
  gRenderDirty = 1;
  gRenderGL = 1;
  gRefreshRender = 1;
  const std::string failure = RefreshSceneWatchingKeys(liveViewOGLView_);
  // The shadowed frame is the one kept: the view shows it rather than rendering again.
  gRefreshRender = 0;
  gRenderGL = 0;
  ds->shadowRender() = 0;
  if (!failure.empty()) {
    resetLVLightProgress();  // first, as in renderFinal
    TellRenderFailed(this, failure);
    return;
  }
  liveViewOGLView_->update();
  resetLVLightProgress();
}

void LiveViewController::showRenderProperties() {
  // The sheet is opened on the 3D window, which is activated again only when it is shown.
  LVGeneralPropertiesController::newGeneralPropertiesSheetForParent(liveViewPanel_);
  if (liveViewPanel_->isVisible()) liveViewPanel_->activateWindow();
}

void LiveViewController::showLightProperties() {
  LVLightPropertiesController::newLightPropertiesSheetForParent(liveViewPanel_);
  if (liveViewPanel_->isVisible()) liveViewPanel_->activateWindow();
}

namespace {
// The menu belongs to this function and is destroyed when it returns, after exec has run the
// chosen item's handler. Items without data, such as separators, get no handler. Style menus set
// the render style, with each item validated first; the other menu sets the viewpoint.
void PopUpMenuOver(QWidget* sender, std::unique_ptr<QMenu> menu, LiveViewOGLView* view, bool style) {
  if (!menu) return;
  for (QAction* item : menu->actions()) {
    if (item->data().isNull()) continue;
    QObject::connect(item, &QAction::triggered, view, [view, item, style] {
      if (style) view->setRenderStyle(item);
      else view->setViewpoint(item);
    });
    if (style) view->validateMenuItem(item);
  }
  // The menu opens under the sender's bottom-left corner, or at the cursor when there is no
  // sender.
  const QPoint at = sender ? sender->mapToGlobal(QPoint(0, sender->height())) : QCursor::pos();
  menu->exec(at);
}
}  // namespace

void LiveViewController::setRenderStyleUsingTBMenu(QWidget* sender) {
  PopUpMenuOver(sender, ContextMenuFactory::liveViewRenderStyleMenu(), liveViewOGLView_, true);
}

void LiveViewController::setViewpointUsingTBMenu(QWidget* sender) {
  PopUpMenuOver(sender, ContextMenuFactory::liveViewViewpointMenu(), liveViewOGLView_, false);
}

// ---- Navigation ----

void LiveViewController::installNavigationHost() {
  // The core's mouse-down is read from the view's last mouse event; without one the call returns
  // false and leaves the outputs unwritten. Qt's Control key maps to kModalCommandKey and Meta to
  // kModalControlKey. The position is truncated to whole points.
  gNavigationHost.startEvent = [](bool* left, uint32_t* flags, POINT* where) {
    const QMouseEvent* e = sShared ? sShared->liveViewOGLView_->mouseEvent() : nullptr;
    if (!e) return false;
    *left = e->button() == Qt::LeftButton;
    uint32_t bits = 0;
    if (e->modifiers() & Qt::ShiftModifier) bits |= kModalShiftKey;
    if (e->modifiers() & Qt::AltModifier) bits |= kModalOptionKey;
    if (e->modifiers() & Qt::ControlModifier) bits |= kModalCommandKey;
    if (e->modifiers() & Qt::MetaModifier) bits |= kModalControlKey;
    *flags = bits;
    *where = POINT{static_cast<int32_t>(e->position().x()), static_cast<int32_t>(e->position().y())};
    return true;
  };
  gNavigationHost.makeCurrent = [] {
    if (sShared) sShared->liveViewOGLView_->makeCurrent();
  };
  gNavigationHost.viewWidth = [] { return sShared ? static_cast<int32_t>(sShared->liveViewOGLView_->width()) : 0; };
  gNavigationHost.viewNeedsDisplay = [] {
    if (sShared) sShared->liveViewOGLView_->update();
  };
  gNavigationHost.beginMarkerSnapshot = [] {
    // The plan view's dynamic viewpoint is begun and ended around a navigation; nothing happens
    // without a plan view.
    if (ZLKDocumentView* plan = AppController::mainWindowDocumentView()) plan->initializeDynamicViewPointSystem();
  };
  gNavigationHost.endMarkerSnapshot = [] {
    if (ZLKDocumentView* plan = AppController::mainWindowDocumentView()) plan->resetDynamicViewPointSystem();
  };
  // Plan coordinates are moved into widget coordinates by the view's bounds origin: x 300 with an
  // origin x of 100 gives 200. toAlignedRect then rounds the area outward to whole pixels.
  gNavigationHost.invalidatePlanRect = [](float x, float y, float width, float height) {
    ZLKDocumentView* plan = AppController::mainWindowDocumentView();
    if (!plan) return;
    const NSPoint origin = plan->boundsOrigin();
    plan->update(QRectF(x - origin.x, y - origin.y, width, height).toAlignedRect());
  };
  gNavigationHost.updatePlantGrowthIndicator = [] {
    if (ZLKWindowController* main = AppController::mainWindowController()) main->updatePlantGrowthIndicatorLevel();
  };
}

void LiveViewController::placeCameraForNavigation() {
  DocState* ds = CurrentDocState();
  if (!ds) return;
  // Walk and controlled walk take the eye point and angle; fly-around takes the orbit values.
  // 0.017453292 converts degrees to radians.
  if (ds->navigationMode != kNavFlyAround) {
    // The look-at point 1000 ahead of the eye.
    float dx = 0, dy = 0;
    // The view angle plus 90 degrees, with a length of 1000, gives the offset (dx, dy). The plan's
    // vertical axis is negated into the scene's z, and the eye height becomes y.
    GetPointFromLengthAndAngle((ds->walkViewAngle() + 90.0f) * 0.017453292f, 1000.0f, &dx, &dy);
    SetCameraAngle(dx, 0, -dy);
    SetCameraPosition(ds->walkEyePoint().floatH, ds->walkEyeHeight(), -ds->walkEyePoint().floatV);
  } else {
    // The orbit point from the fly angles and distance.
    const float pitch = ds->flyAngleX() * 0.017453292f;
    const float heading = ds->flyAngleY() * 0.017453292f;
    const float distance = ds->flyDistance();
    const float x = distance * std::cos(pitch) * std::sin(heading);
    const float y = distance * std::sin(pitch);
    const float z = distance * std::cos(pitch) * std::cos(heading);
    SetCameraPosition(x, y, z);
    // Unlike the walk's eye point, the fly centre's vertical value is passed without negation.
    SetCameraAngle(ds->flyCenter().floatH, 0, ds->flyCenter().floatV);
  }
}

void LiveViewController::navigationChanged() {
  DocState* ds = CurrentDocState();
  // The background is animated only when the global flag is set and a document is current.
  if (gAnimateBackground && ds) AnimateBackground(ds);
  gRefreshRender = 1;
  liveViewOGLView_->update();
  gRenderDirty = 1;
  liveViewOGLView_->resetCursorRects();
  // The plan view is redrawn as well as the 3D view.
  if (ZLKDocumentView* plan = AppController::mainWindowDocumentView()) plan->update();
}

// Any change of mode also turns the orthographic view off before the camera is placed again.
void LiveViewController::setNavigation(int16_t mode, uint8_t controlled) {
  DocState* ds = CurrentDocState();
  if (!ds) return;
  ds->navigationMode = mode;
  ds->controlledNavigation() = controlled;
  ds->orthoView() = 0;
  placeCameraForNavigation();
  navigationChanged();
}

void LiveViewController::freeWalkThrough() { setNavigation(kNavWalkThrough, 0); }
void LiveViewController::controlledWalkThrough() { setNavigation(kNavWalkThrough, 1); }
void LiveViewController::freeFlyAround() { setNavigation(kNavFlyAround, 0); }
void LiveViewController::controlledFlyAround() { setNavigation(kNavFlyAround, 1); }

// The pitch and the fly centre are reset in both modes. Walk mode faces angle 0 from 125 above the
// plan's bottom edge. Fly mode orbits at 1500 with angles 20 and 330.
void LiveViewController::reset3DView() {
  DocState* ds = CurrentDocState();
  if (!ds) return;
  ds->walkPitchAngle() = 0;
  ds->flyCenter() = FloatPoint{0, 0};
  if (ds->navigationMode != kNavFlyAround) {
    ds->walkViewAngle() = 0;
    ds->walkEyePoint() = FloatPoint{0, ds->planBounds.floatBottom - 125};
    // The eye height is the current layer's base plus half its height, both in screen units.
    // Without a current layer the height is left as it was. gCurDocument is not null here because
    // ds came from it.
    if (const Layer* layer = gCurDocument->itsCurLayer)
      ds->walkEyeHeight() = ConvertWorldToScreen(GetLayerAbsBaseHeight(layer), ds, 0) +
                            0.5f * ConvertWorldToScreen(layer->height, ds, 0);
  } else {
    ds->flyDistance() = 1500;
    ds->flyAngleX() = 20;
    ds->flyAngleY() = 330;
  }
  placeCameraForNavigation();
  gRefreshRender = 1;
  gRenderDirty = 1;
  Refresh();
}

void LiveViewController::setWalkThroughElevation() {
  WalkElevationController::newWalkElevationSheetForParent(liveViewPanel_);
}
void LiveViewController::setFlyAroundAltitude() { FlyAltitudeController::newFlyAltitudeSheetForParent(liveViewPanel_); }

// ---- Cut-away ----

QImage LiveViewController::cutAwaySliderStateImage(int direction) {
  // A box seen from above with an arrow from the side that is cut away; the top state
  // shows the arrow coming down onto the box.
  QImage image = BlankIcon(24);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(60, 60, 60), 1.5));
  p.setBrush(QColor(225, 225, 225));
  p.drawRect(QRectF(6, 6, 12, 12));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 40, 40));
  QPolygonF arrow;
  // Any value other than 0 to 3 draws the top state.
  switch (direction) {
    case 0: arrow << QPointF(12, 23) << QPointF(7, 19) << QPointF(17, 19); break;    // from the front
    case 1: arrow << QPointF(1, 12) << QPointF(5, 7) << QPointF(5, 17); break;       // from the left
    case 2: arrow << QPointF(12, 1) << QPointF(7, 5) << QPointF(17, 5); break;       // from the back
    case 3: arrow << QPointF(23, 12) << QPointF(19, 7) << QPointF(19, 17); break;    // from the right
    default: arrow << QPointF(12, 15) << QPointF(8, 9) << QPointF(16, 9); break;     // from above
  }
  p.drawPolygon(arrow);
  p.end();
  return image;
}

void LiveViewController::cutAwaySliderUpButtonChanged() {
  DocState* ds = CurrentDocState();
  if (!ds) return;
  // The cut-away position is reset whenever the direction changes. Up steps (d+1)%5, so 4 wraps to
  // 0.
  ds->cutAwayPosition() = 0;
  ds->cutAwayDirection() = static_cast<int16_t>((ds->cutAwayDirection() + 1) % kCutAwayDirections);
  // The slice plane is updated before the picture and slider are, and the frame is displayed
  // synchronously.
  SetSlicePlaneBounds();
  updateCutAwayImageAndPosition();
  gRenderDirty = 1;
  gRefreshRender = 1;
  liveViewOGLView_->display();
}

void LiveViewController::cutAwaySliderDownButtonChanged() {
  DocState* ds = CurrentDocState();
  if (!ds) return;
  ds->cutAwayPosition() = 0;
  // Down steps back: 0 gives -1 and wraps to 4; any out-of-range stored value also lands on 4.
  int direction = ds->cutAwayDirection() - 1;
  if (direction < 0 || direction >= kCutAwayDirections) direction = kCutAwayDirections - 1;
  ds->cutAwayDirection() = static_cast<int16_t>(direction);
  SetSlicePlaneBounds();
  updateCutAwayImageAndPosition();
  gRenderDirty = 1;
  gRefreshRender = 1;
  liveViewOGLView_->display();
}

// Only a press re-reads the model's range, so a drag keeps the bounds it started with.
void LiveViewController::cutAwaySliderChanged(bool mouseDown, bool mouseUp) {
  DocState* ds = CurrentDocState();
  if (!ds) return;
  if (mouseDown) {
    // The range follows the model: keep the knob at the same fraction of it.
    // The ranges are the fractional ones the slider was given, not its whole-number maximum.
    auto range = [this] {
      // The fractional range is used when the slider's maximum is its whole part: a range of 250.6
      // with a maximum of 250 gives 250.6. Otherwise the slider's own maximum is used, such as the
      // initial 100.
      const int maximum = cutAwaySlider_->maximum();
      return static_cast<int>(cutAwaySliderRange_) == maximum ? cutAwaySliderRange_ : static_cast<float>(maximum);
    };
    const int before = cutAwaySlider_->value();
    const float maximum = range();
    updateCutAwaySliderBounds();
    const float maximumAfter = range();
    // With the knob at 50 of 100 and a new range of 400, it moves to 200. A zero old range skips
    // the rescale, avoiding a division by zero.
    if (maximum != 0) {
      const float fraction = static_cast<float>(before) / maximum;
      // Signals are blocked so that moving the knob here triggers no further handling.
      QSignalBlocker block(cutAwaySlider_);
      cutAwaySlider_->setValue(static_cast<int>(std::lround(fraction * maximumAfter)));
    }
  }
  // The knob's place is used rather than value(), so the position during a drag is the one under
  // the mouse.
  ds->cutAwayPosition() = cutAwaySlider_->sliderPosition();
  // The real-time frame; at the end of a drag it asks for the full render itself.
  currentMouseEvent_ = mouseDown ? kLiveViewLeftMouseDown : mouseUp ? kLiveViewLeftMouseUp : 0;
  {
    // The render context is released at the end of this block, before the view is marked for
    // update.
    RenderContextScope context(liveViewOGLView_);
    if (context.valid()) RealTimeCutawayOpenGL();
  }
  currentMouseEvent_ = 0;
  liveViewOGLView_->update();
}

void LiveViewController::updateCutAwaySliderBounds() {
  QSignalBlocker block(cutAwaySlider_);
  // Non-finite ranges, and those of 2e9 or more in size, become 0, so the int conversion below
  // cannot overflow.
  cutAwaySliderRange_ = std::isfinite(gCutawayRange) && std::fabs(gCutawayRange) < 2e9f ? gCutawayRange : 0;
  cutAwaySlider_->setMaximum(static_cast<int>(cutAwaySliderRange_));
}

void LiveViewController::updateCutAwayImageAndPosition() {
  DocState* ds = CurrentDocState();
  if (!ds) return;
  const int direction = ds->cutAwayDirection();
  // A direction outside 0 to 4 leaves the previous picture and index in place.
  if (direction >= 0 && direction < kCutAwayDirections) {
    cutAwayImageIndex_ = direction;
    cutAwaySliderImage_->setPixmap(QPixmap::fromImage(sliderImages_[direction]));
  }
  QSignalBlocker block(cutAwaySlider_);
  // Set with signals blocked; the stored position is truncated to a whole number.
  cutAwaySlider_->setValue(static_cast<int>(ds->cutAwayPosition()));
}
