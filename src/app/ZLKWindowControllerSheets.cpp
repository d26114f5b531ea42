// The design window's ends of the save-changes sheets and save panels on the roads of New,
// Open and opening a file from the desktop.
#include <QFile>
#include <QFileInfo>

#include "app/ZLKDocument.h"
#include "app/ZLKDocumentController.h"
#include "app/ZLKWindowController.h"
#include "building3d/RepeatLimit.h"
#include "model/DocumentModel.h"
#include "model/Services.h"
#include "platform/Alerts.h"
#include "platform/Strings.h"

namespace {

// Every handler here goes through the shared document controller, not one held by the window.
ZLKDocumentController& Documents() { return ZLKDocumentController::sharedDocumentController(); }

// An empty path stands for a cancelled panel. It is also empty when no chooser is installed. The
// handlers below pass 0 for it, so the save-panel step ends the road.
std::string SavePanelPath() {
  auto& chooser = Documents().chooseSavePath;
  return chooser ? chooser(LocalizedString("Untitled")) : std::string();
}

// A caller may pass no completion, so each exit of the sheet handlers reports through here.
void Finish(const std::function<void(bool)>& done, bool ok) {
  if (done) done(ok);
}

}  // namespace

// Returns false without an alert when the write fails with no failure reason, which is taken as
// the user cancelling. With rename the document takes the new path, and only after a successful
// write. Every success clears the edited flag.
bool ZLKWindowController::writeDesign(const std::string& path, bool rename) {
  if (!document_) return false;
  if (!document_->writeOverFile(path)) {
    if (document_->failureReason().empty()) return false;  // the user cancelled
    const std::string name = ZLKDocumentController::fileDisplayName(path);
    std::string text = LocalizedString("The document \"%@\" could not be saved as \"%@\".");
    // The message has two placeholders, and both receive the same display name. A translation with
    // fewer placeholders simply keeps its text.
    for (int i = 0; i < 2; ++i) {
      const size_t at = text.find("%@");
      if (at != std::string::npos) text.replace(at, 2, name);
    }
    ShowAlert(text, document_->failureReason(), /*sheet=*/false);
    return false;
  }
  if (rename) document_->setFileName(path);
  document_->setDocumentEdited(false);
  return true;
}

// Reads the controller's candidate path into this window's document. On success it calls
// designReplaced before setting the file name, then adds the path to the recent list and
// refreshes. A failed read shows an alert and keeps the name.
void ZLKWindowController::readCandidate(std::function<void(bool)> done) {
  if (!document_) return Finish(done, false);
  const std::string path = Documents().candidatePath();
  // Declared before the read so its lifetime spans the read and every step after it.
  RepeatLimitReport repeatLimit;  // one word for the whole open
  if (!document_->readFromFile(path, ZLKDocument::kDesignFileType)) {
    std::string text = LocalizedString("The document \"%@\" could not be loaded.");
    const size_t at = text.find("%@");
    if (at != std::string::npos) text.replace(at, 2, ZLKDocumentController::fileDisplayName(path));
    ShowAlert(text, document_->failureReason(), /*sheet=*/false);
    return Finish(done, false);
  }
  designReplaced();
  document_->setFileName(path);
  Documents().noteNewRecentDocument(path);
  Refresh();
  Finish(done, true);
}

// returnCode 1 means save first and 0 means go on without saving. Any other code stops the road
// with done(false). After a save or a discard, the edited flag and undo history are cleared before
// the new document is made.
void ZLKWindowController::saveBeforeCreateDocSheetDidEnd(int returnCode, std::function<void(bool)> done) {
  if (!document_ || (returnCode != 1 && returnCode != 0)) return Finish(done, false);
  if (returnCode == 1) {
    if (document_->fileName().empty()) {
      const std::string path = SavePanelPath();
      return designCreateDocOpSavePanelDidEnd(path.empty() ? 0 : 1, path, std::move(done));
    }
    if (!writeDesign(document_->fileName(), false)) return Finish(done, false);
  }
  document_->setDocumentEdited(false);
  document_->undoManager().removeAllActions();
  Documents().newDocument(std::move(done));
}

// Saves without renaming, clears the undo history, then makes the new document.
void ZLKWindowController::designCreateDocOpSavePanelDidEnd(int returnCode, const std::string& path,
                                                           std::function<void(bool)> done) {
  if (!document_ || returnCode != 1 || path.empty()) return Finish(done, false);
  if (!writeDesign(path, false)) return Finish(done, false);
  document_->undoManager().removeAllActions();
  Documents().newDocument(std::move(done));
}

// Unlike the New and desktop roads, the Open road has no completion. A failure simply leaves the
// open panel unshown.
void ZLKWindowController::saveBeforeOpenSheetDidEnd(int returnCode) {
  if (!document_ || (returnCode != 1 && returnCode != 0)) return;
  if (returnCode == 1) {
    if (document_->fileName().empty()) {
      const std::string path = SavePanelPath();
      return designOpenOpSavePanelDidEnd(path.empty() ? 0 : 1, path);
    }
    if (!writeDesign(document_->fileName(), false)) return;
  }
  Documents().runDesignOpenPanel();
}

// Here the document takes the chosen path as its name before the open panel runs.
void ZLKWindowController::designOpenOpSavePanelDidEnd(int returnCode, const std::string& path) {
  if (!document_ || returnCode != 1 || path.empty()) return;
  if (!writeDesign(path, true)) return;
  Documents().runDesignOpenPanel();
}

// The desktop-open road: the same save-or-discard choice, ending in reading the candidate file.
void ZLKWindowController::saveBeforeShellOpenSheetDidEnd(int returnCode, std::function<void(bool)> done) {
  if (!document_ || (returnCode != 1 && returnCode != 0)) return Finish(done, false);
  if (returnCode == 1) {
    if (document_->fileName().empty()) {
      const std::string path = SavePanelPath();
      return designShellOpenOpSavePanelDidEnd(path.empty() ? 0 : 1, path, std::move(done));
    }
    if (!writeDesign(document_->fileName(), false)) return Finish(done, false);
  }
  readCandidate(std::move(done));
}

// Renames on save and clears the undo history before the candidate is read.
void ZLKWindowController::designShellOpenOpSavePanelDidEnd(int returnCode, const std::string& path,
                                                           std::function<void(bool)> done) {
  if (!document_ || returnCode != 1 || path.empty()) return Finish(done, false);
  if (!writeDesign(path, true)) return Finish(done, false);
  document_->undoManager().removeAllActions();
  readCandidate(std::move(done));
}
