// Application start-up and the services it installs.
#include "app/ZLKApplication.h"
#include "app/LiveViewController.h"

#include <QtGlobal>
#include <clocale>
#include <cstdio>
#include <string>

#include "app/ZLKWindowController.h"
#include "model/Globals.h"
#include "platform/Alerts.h"
#include "platform/TemporaryFolder.h"
#include "platform/UserDefaults.h"
#include "platform/qt/ContentRoots.h"
#include "platform/qt/QtAlertPresenter.h"
#include "platform/qt/QtUserDefaults.h"
#include "platform/qt/SystemLocale.h"

// The organization domain and application name are set first, since Qt derives its default
// settings location from these two values.
ZLKApplication::ZLKApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setOrganizationDomain(QStringLiteral("zelkoworks.com"));
  setApplicationName(QStringLiteral("casavelt"));
  // Numbers in files and readouts are formatted and parsed in the C locale whatever
  // the user's; QApplication has just set the locale from the environment.
  std::setlocale(LC_NUMERIC, "C");
  // Quitting closes the 3D window before the design windows.
  connect(this, &QCoreApplication::aboutToQuit, this, [] { LiveViewController::closeSharedWindow(); });
}

// Each global is cleared only while it still points at the object this application owns, so a
// presenter or defaults installed by someone else stay in place, and none is left pointing at
// memory the unique_ptr members free.
ZLKApplication::~ZLKApplication() {
  LiveViewController::releaseSharedLiveViewController();
  if (alertPresenter_ && CurrentAlertPresenter() == alertPresenter_.get()) SetAlertPresenter(nullptr);
  if (userDefaults_ && &StandardUserDefaults() == userDefaults_.get()) SetStandardUserDefaults(nullptr);
}

// The visible 3D window is closed before quit(), which also emits aboutToQuit and runs the
// constructor's close hook.
void ZLKApplication::terminate() {
  if (LiveViewController::exists() && LiveViewController::sharedLiveViewController()->isVisible())
    LiveViewController::closeSharedWindow();
  quit();
}

// Calling this again reuses the defaults and presenter already made. A false return means only
// that the temporary folder failed, and the services installed before it stay installed.
bool ZLKApplication::startServices() {
  InstallContentRoots();
  if (!userDefaults_) userDefaults_ = std::make_unique<QtUserDefaults>();
  SetStandardUserDefaults(userDefaults_.get());
  if (!alertPresenter_)
    alertPresenter_ = std::make_unique<QtAlertPresenter>(
        []() -> QWidget* { return ZLKApplication::mainWindowController(); });
  SetAlertPresenter(alertPresenter_.get());
  gDecimalSeparator = SystemDecimalSeparator();
  if (!CreateApplicationTemporaryFolder()) {
    qWarning("cannot create the private temporary folder %s", ApplicationTemporaryPath().c_str());
    return false;
  }
  return true;
}

// A handed-over start only prints the outcome to standard output and any note to standard error.
// Otherwise it shows one alert, except with the private folder, no alone claim and an empty note,
// which returns silently.
void ZLKApplication::tellHowThisStartRuns(bool privateFolder, ProgramInstance::Claim claim, const QString& outcome) {
  const std::string note = ApplicationTemporaryPathNote();
  if (claim == ProgramInstance::Claim::kHandedOver) {
    std::fprintf(stdout, "casavelt: %s\n", qPrintable(outcome));
    std::fflush(stdout);
    if (!note.empty()) std::fprintf(stderr, "casavelt: %s\n", note.c_str());
    return;
  }
  std::string message;
  std::string informative;
  if (!privateFolder) {
    message = "casavelt cannot use its private folder and runs on its own.";
    informative = "The folder " + ApplicationTemporaryPath() +
                  " cannot be made, or is not a folder of yours that only you may use. Later starts cannot hand "
                  "their designs to this program, and Undo keeps no steps.";
  } else if (claim == ProgramInstance::Claim::kAlone) {
    message = "casavelt runs on its own.";
    informative = outcome.toStdString();
  } else if (!note.empty()) {
    message = "casavelt keeps its temporary files elsewhere.";
  } else {
    return;
  }
  // The note follows the informative text after a blank line, or stands alone when that text is
  // empty.
  if (!note.empty()) informative += (informative.empty() ? "" : "\n\n") + note;
  // The claim told the standard error already why it runs alone.
  if (!privateFolder || claim != ProgramInstance::Claim::kAlone)
    std::fprintf(stderr, "casavelt: %s %s\n", message.c_str(), informative.c_str());
  ShowAlert(message, informative, /*sheet=*/false);
}

ZLKWindowController* ZLKApplication::mainWindowController() {
  // The active window wins. Otherwise the first visible top-level controller is used, and null is
  // returned when there is none.
  if (auto* active = qobject_cast<ZLKWindowController*>(activeWindow())) return active;
  for (QWidget* w : topLevelWidgets())
    if (auto* controller = qobject_cast<ZLKWindowController*>(w))
      if (controller->isVisible()) return controller;
  return nullptr;
}
