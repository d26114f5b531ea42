// The About window.
#include "inspectors/AboutWindowController.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/Strings.h"
#include "platform/qt/WindowKeys.h"

// The one About window now open, or null; it is cleared when that window closes, so the next
// request builds a new one.
AboutWindowController* aboutWindowController = nullptr;

// Builds the window on the first call and hands back that same window on every call until it
// closes.
AboutWindowController* AboutWindowController::sharedAboutWindowController() {
  if (!aboutWindowController) aboutWindowController = new AboutWindowController;
  return aboutWindowController;
}

AboutWindowController* AboutWindowController::existing() { return aboutWindowController; }

AboutWindowController::AboutWindowController() : QWidget(nullptr, Qt::Dialog) {
  setObjectName("AboutWindow");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromStdString(LocalizedString("About casavelt")));
  auto* layout = new QVBoxLayout(this);
  auto* name = new QLabel(QStringLiteral("casavelt"), this);
  QFont big = name->font();
  big.setPointSizeF(big.pointSizeF() * 2);
  big.setBold(true);
  name->setFont(big);
  name->setAlignment(Qt::AlignCenter);
  layout->addWidget(name);
  auto* line = new QLabel(QString::fromStdString(LocalizedString("Design houses and their grounds.")), this);
  line->setAlignment(Qt::AlignCenter);
  layout->addWidget(line);
  // The size is fixed before windowDidLoad runs, so the placement is worked out from the final
  // size.
  setFixedSize(360, 200);
  CloseFromKeyboard(this);
  windowDidLoad();
}

// The window is centred across, and the free height is split one sixth above and five sixths
// below. For a 1920x1080 area at the origin and a 360x200 window: x = 780, below = 880 / 1.2 =
// 733.3, y = 1080 - 733.3 - 200 = 146.7, which is cut to 146.
QPoint AboutWindowController::placement(const QRect& visible, const QSize& size) {
  const double x = visible.x() + (visible.width() - size.width()) * 0.5;
  const double below = (visible.height() - size.height()) / 1.2;  // free height under the window
  const double y = visible.y() + visible.height() - below - size.height();
  return QPoint(static_cast<int>(x), static_cast<int>(y));
}

void AboutWindowController::windowDidLoad() {
  QScreen* screen = QGuiApplication::primaryScreen();
  // With no primary screen, the window stays where Qt put it.
  if (!screen) return;
  move(placement(screen->availableGeometry(), size()));
}

void AboutWindowController::showWindow() {
  show();
  raise();
}

void AboutWindowController::windowWillClose() {
  // The shared pointer is cleared only while it still names this window.
  if (aboutWindowController == this) aboutWindowController = nullptr;
  deleteLater();
}

void AboutWindowController::closeEvent(QCloseEvent* event) {
  windowWillClose();
  event->accept();
}
