// Entry point: the application object, its services, the design window and the design
// files the program was started with. The user runs one program: a later start hands its
// design files to the running one and ends.
#include "app/AppController.h"
#include "app/ZLKApplication.h"
#include "app/ZLKDocumentController.h"
#include "content/ShippedLibrary.h"
#include "inspectors/SmallControls.h"
#include "platform/qt/ProgramInstance.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <memory>

int main(int argc, char** argv) {
  ZLKApplication app(argc, argv);
  // The socket lies in the private temporary folder: without it made safe, the program runs alone.
  const bool privateFolder = app.startServices();
  const QStringList files = app.arguments().mid(1);
  ProgramInstance instance(ProgramSocketPath());
  const ProgramInstance::Claim claim = privateFolder ? instance.claim(files) : ProgramInstance::Claim::kAlone;
  ZLKApplication::tellHowThisStartRuns(privateFolder, claim, instance.outcome());
  if (claim == ProgramInstance::Claim::kHandedOver) return 0;
  // Shipped catalogues, plants, objects and components the user does not have yet.
  InstallShippedLibrary();
  AppController::initialize();
  AppController::startUp();
  // The splash window stays up half a second while the first design is made.
  std::unique_ptr<AppSplashScreen> splash;
  if (AppController::shouldDisplaySplashScreen()) {
    splash = std::make_unique<AppSplashScreen>(QSize(420, 240));
    splash->show();
    QElapsedTimer held;
    held.start();
    while (held.elapsed() < AppSplashScreen::kHoldMilliseconds) {
      QCoreApplication::processEvents();
      QThread::msleep(10);
    }
  }
  if (!ZLKDocumentController::sharedDocumentController().makeUntitledDocument()) return 1;
  if (splash) splash->close();
  openFilesFromArguments(files);
  AppController::applicationDidFinishLaunching();
  QObject::connect(&instance, &ProgramInstance::filesReceived, &app, OpenHandedOverFiles);
  // Hand-overs wait while a modal window (a panel or a question) is up.
  instance.setReady([] { return QApplication::activeModalWidget() == nullptr; });
  const int status = app.exec();
  AppController::applicationWillTerminate();
  return status;
}
