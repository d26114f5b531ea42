// The application object: the program's identity, the C numeric locale and the
// process-wide services the core reaches through src/platform.
#pragma once
#include <QApplication>
#include <QString>
#include <memory>

#include "platform/qt/ProgramInstance.h"

class QtAlertPresenter;
class QtUserDefaults;
class ZLKWindowController;

class ZLKApplication : public QApplication {
  Q_OBJECT
 public:
  ZLKApplication(int& argc, char** argv);
  ~ZLKApplication() override;

  // Finds the content roots, installs the user defaults and the alert presenter, takes
  // the user's decimal separator and creates the private temporary folder. Returns
  // false when that folder cannot be made safe (undo is then unavailable).
  bool startServices();

  // Tells the user how this start runs. One that handed its files to the running program
  // says where on the standard output. One that runs alone though another program may run, or
  // without its private folder, or with that folder elsewhere than usual, says why in an
  // application-modal alert before any window of its own opens.
  static void tellHowThisStartRuns(bool privateFolder, ProgramInstance::Claim claim, const QString& outcome);

  // The design window that is main (active), else the first one open; null when none.
  static ZLKWindowController* mainWindowController();

  // Quits: a shown 3D window is ordered out and its controller closed first.
  void terminate();

 private:
  std::unique_ptr<QtUserDefaults> userDefaults_;
  std::unique_ptr<QtAlertPresenter> alertPresenter_;
};
