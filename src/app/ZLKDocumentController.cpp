// The open documents and the File commands New, Open and the panels they use.
#include "app/ZLKDocumentController.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>
#include <sys/stat.h>

#include "app/AppController.h"
#include "app/ZLKDocument.h"
#include "app/ZLKWindowController.h"
#include "building3d/RepeatLimit.h"
#include "files/ByteStream.h"
#include "model/DocumentModel.h"
#include "model/Services.h"
#include "platform/Strings.h"
#include "platform/UserDefaults.h"

namespace {

QString Localized(const char* key) { return QString::fromStdString(LocalizedString(key)); }

// Shows the Open panel in the folder of the main window's design, or the home folder when there is
// none. Returns "" on Cancel, otherwise the path in the file system's 8-bit encoding.
std::string AskOpenPath() {
  const ZLKDocument* open = AppController::mainWindowDocument();
  QString path = QFileDialog::getOpenFileName(
      AppController::mainWindowController(), Localized("Open"),
      ZLKDocumentController::panelStartPath(open ? open->fileName() : std::string(), false),
      ZLKDocumentController::openPanelFilters());
  return path.isEmpty() ? std::string() : std::string(QFile::encodeName(path).constData());
}

// Shows the Save panel on the suggested path with its name. A path without ".pro" in any letter
// case gets it added: "Kitchen" becomes "Kitchen.pro", while "KITCHEN.PRO" stays as it is. Cancel
// gives "".
std::string AskSavePath(const std::string& suggested) {
  QString path = QFileDialog::getSaveFileName(AppController::mainWindowController(), Localized("Save"),
                                              ZLKDocumentController::panelStartPath(suggested, true),
                                              ZLKDocumentController::savePanelFilters());
  if (path.isEmpty()) return {};
  if (!path.endsWith(QStringLiteral(".pro"), Qt::CaseInsensitive)) path += QStringLiteral(".pro");
  return std::string(QFile::encodeName(path).constData());
}

// The document's first window controller. Null for a null document or for one with no live window,
// because value(0) gives a null pointer on an empty list.
ZLKWindowController* WindowOf(ZLKDocument* document) {
  return document ? document->windowControllers().value(0) : nullptr;
}

// Only the first %@ is replaced; a format without one comes back unchanged.
std::string Substitute(std::string format, const std::string& value) {
  const size_t at = format.find("%@");
  if (at != std::string::npos) format.replace(at, 2, value);
  return format;
}

// The recent list lives in the user defaults as a count plus one key per entry, "RecentDocument 0"
// up to "RecentDocument n-1", newest first.
constexpr char kRecentCountKey[] = "RecentDocumentCount";
std::string RecentKey(int i) { return "RecentDocument " + std::to_string(i); }

// A design that could not be read, and why.
struct UnreadDesign {
  std::string name;
  std::string reason;
};
// While files named at start or handed over are opened, those that cannot be read are
// gathered here and told of in one alert.
std::vector<UnreadDesign>* sUnreadDesigns = nullptr;

// Names the designs that could not be read in one alert: one alone as the Open command tells
// it, several by name with their reasons, the first few dozen of them.
void TellUnreadDesigns(const std::vector<UnreadDesign>& unread) {
  if (unread.empty()) return;
  const std::string one = LocalizedString("The document \"%@\" could not be loaded.");
  if (unread.size() == 1) {
    ShowAlert(Substitute(one, unread[0].name), unread[0].reason, /*sheet=*/false);
    return;
  }
  // With 45 unread designs, 30 are named one per line and a last line reads "and 15 more.".
  constexpr size_t kNamed = 30;
  // A name longer than a line keeps its start and its end.
  auto line = [](const std::string& name) {
    // Names of up to 80 characters stay whole. A longer one keeps its first 39 and last 40
    // characters around one ellipsis, so the line is 80 characters again.
    constexpr qsizetype kLongest = 80;
    const QString text = QString::fromStdString(name);
    if (text.size() <= kLongest) return name;
    return (text.left(kLongest / 2 - 1) + QChar(0x2026) + text.right(kLongest / 2)).toStdString();
  };
  std::string list;
  for (size_t i = 0; i < unread.size() && i < kNamed; ++i)
    list += (i ? "\n" : "") + line(unread[i].name) + (unread[i].reason.empty() ? "" : ": " + unread[i].reason);
  if (unread.size() > kNamed)
    list += "\n" + Substitute(LocalizedString("and %@ more."), std::to_string(unread.size() - kNamed));
  ShowAlert(Substitute(LocalizedString("%@ documents could not be loaded."), std::to_string(unread.size())), list,
            /*sheet=*/false);
}

// Reads the design file into the document in place of its design; on success the window is
// re-initialised when asked, the document takes the file's name and the file becomes the
// newest recent design.
bool ReadDesignInto(ZLKDocument* document, const std::string& path, bool reinitializeWindow) {
  // Parts cut to the builders' limit anywhere in the open are told of once, at its end.
  RepeatLimitReport repeatLimit;
  // A refused file leaves the design as it was. Its reason is queued while a batch of files is
  // being opened, and otherwise shown at once.
  if (!document->readFromFile(path, ZLKDocument::kDesignFileType)) {
    const std::string name = ZLKDocumentController::fileDisplayName(path);
    if (sUnreadDesigns) sUnreadDesigns->push_back({name, document->failureReason()});
    else
      ShowAlert(Substitute(LocalizedString("The document \"%@\" could not be loaded."), name),
                document->failureReason(), /*sheet=*/false);
    return false;
  }
  // Only a successful read touches the window: its UI is rebuilt when asked, and it is told the
  // design was replaced.
  if (ZLKWindowController* window = WindowOf(document)) {
    if (reinitializeWindow) window->reinitializeDocumentUI();
    window->designReplaced();
  }
  // The name goes on after the window has been updated; setFileName signals designChanged so
  // titles refresh.
  document->setFileName(path);
  ZLKDocumentController::sharedDocumentController().noteNewRecentDocument(path);
  Refresh();
  return true;
}

// Whether the path names the document's own design file (letter case aside).
bool IsOwnDesignFile(const ZLKDocument* document, const std::string& path) {
  // An untitled document never matches. "/A/Kitchen.pro" matches "/a/kitchen.PRO", because the
  // comparison ignores case.
  return document && !document->fileName().empty() &&
         QString::compare(QFile::decodeName(document->fileName().c_str()), QFile::decodeName(path.c_str()),
                          Qt::CaseInsensitive) == 0;
}

}  // namespace

// The path choosers start as the Qt panels above; a chooser that returns "" counts as Cancel.
ZLKDocumentController::ZLKDocumentController() : chooseOpenPath(AskOpenPath), chooseSavePath(AskSavePath) {}

QString ZLKDocumentController::savePanelFilters() { return Localized("Designs") + QStringLiteral(" (*.pro)"); }

QString ZLKDocumentController::openPanelFilters() {
  return savePanelFilters() + QStringLiteral(";;") + Localized("All Files") + QStringLiteral(" (*)");
}

// Falls back to the home folder when the design path is empty, relative, or its folder no longer
// exists. withName gives the full path, so the Save panel proposes the file's name; otherwise it
// gives the folder.
QString ZLKDocumentController::panelStartPath(const std::string& designPath, bool withName) {
  const QFileInfo design(QFile::decodeName(designPath.c_str()));
  if (designPath.empty() || !design.isAbsolute() || !design.absoluteDir().exists()) return QDir::homePath();
  return withName ? design.absoluteFilePath() : design.absolutePath();
}

ZLKDocumentController& ZLKDocumentController::sharedDocumentController() {
  static ZLKDocumentController controller;
  return controller;
}

// The document of the active window when it is one of the open documents, else the first one
// opened. Null only when none is open.
ZLKDocument* ZLKDocumentController::currentDocument() const {
  if (auto* active = qobject_cast<ZLKWindowController*>(QApplication::activeWindow()))
    if (ZLKDocument* document = active->document())
      if (std::find(documents_.begin(), documents_.end(), document) != documents_.end())
        return document;
  return documents_.empty() ? nullptr : documents_.front();
}

// The document is listed before its window is made. Null, with nothing listed, when its model
// cannot be made.
ZLKDocument* ZLKDocumentController::makeUntitledDocument(bool display) {
  ZLKDocument* document = ZLKDocument::init();
  if (!document) return nullptr;
  documents_.push_back(document);
  document->makeWindowControllers();
  if (display)
    for (ZLKWindowController* window : document->windowControllers()) window->show();
  return document;
}

// Keeps the extension ("/a/Kitchen.pro" gives "Kitchen.pro"), while fileDisplayName drops only the
// last one ("/a/Old.Kitchen.pro" gives "Old.Kitchen").
std::string ZLKDocumentController::alertFileName(const std::string& path) {
  return QFile::encodeName(QFileInfo(QFile::decodeName(path.c_str())).fileName()).toStdString();
}

std::string ZLKDocumentController::fileDisplayName(const std::string& path) {
  return QFile::encodeName(QFileInfo(QFile::decodeName(path.c_str())).completeBaseName()).toStdString();
}

// The buttons are, in order, Save, Don't Save and Cancel, the indices sheetReturnCode maps. An
// untitled design shows "Save...", because saving it first asks for a path.
AlertRequest ZLKDocumentController::saveChangesSheet(const ZLKDocument* document, SaveRoad road) {
  AlertRequest request;
  const bool named = document && !document->fileName().empty();
  if (named) {
    request.message = Substitute(
        LocalizedString("Do you want to save the changes you made in the document \"%@\"?"),
        fileDisplayName(document->fileName()));
  } else {
    request.message = "Do you want to save the changes you made in the document Untitled?";
  }
  request.informative = road == SaveRoad::kNew ? "Your changes will be lost if you don't save them"
                                               : "Your changes will be lost if you don't save them.";
  request.buttons = {named ? "Save" : "Save...", "Don't Save", "Cancel"};
  return request;
}

// Button 0 (Save) gives 1, button 1 (Don't Save) gives 0, and Cancel or any other index gives -1.
int ZLKDocumentController::sheetReturnCode(int buttonIndex) {
  return buttonIndex == 0 ? 1 : buttonIndex == 1 ? 0 : -1;
}

// New replaces the current design in place rather than opening another window. It makes a fresh
// document only when there is no document or window to reuse. An edited design asks first, and the
// window's handler finishes the job.
void ZLKDocumentController::newDocument(std::function<void(bool)> done) {
  ZLKDocument* document = currentDocument();
  ZLKWindowController* window = WindowOf(document);
  if (!document || !window) {
    bool made = makeUntitledDocument() != nullptr;
    if (done) done(made);
    return;
  }
  if (document->isDocumentEdited()) {
    QPointer<ZLKWindowController> target(window);
    ShowAlertWithButtons(saveChangesSheet(document, SaveRoad::kNew), [target, done](int button) {
      if (target) target->saveBeforeCreateDocSheetDidEnd(sheetReturnCode(button), done);
      else if (done) done(false);
    });
    return;
  }
  ZLKDocumentModel* model = document->documentModel();
  model->reinitializeDocumentModel();
  // The reset model becomes the current document before colours and UI are reloaded, so they act
  // on this design.
  gCurDocument = model;
  AppController::loadColorsForDocument(document);
  window->reinitializeDocumentUI();
  window->designReplaced();
  document->noteDesignChanged();
  if (done) done(true);
}

// Without a document or window, the chosen file opens straight away; an edited design asks to save
// first, and the window's handler goes on from the answer.
void ZLKDocumentController::openDocument() {
  ZLKDocument* document = currentDocument();
  ZLKWindowController* window = WindowOf(document);
  if (!document || !window) {
    std::string path = chooseOpenPath ? chooseOpenPath() : std::string();
    if (!path.empty()) openDocumentWithContentsOfFile(path);
    return;
  }
  if (document->isDocumentEdited()) {
    QPointer<ZLKWindowController> target(window);
    ShowAlertWithButtons(saveChangesSheet(document, SaveRoad::kOpen), [target](int button) {
      if (target) target->saveBeforeOpenSheetDidEnd(sheetReturnCode(button));
    });
    return;
  }
  runDesignOpenPanel();
}

// An empty path reaches designFileOpenPanelDidEnd as return code 0 and is ignored there.
void ZLKDocumentController::runDesignOpenPanel() {
  std::string path = chooseOpenPath ? chooseOpenPath() : std::string();
  designFileOpenPanelDidEnd(path.empty() ? 0 : 1, path);
}

void ZLKDocumentController::designFileOpenPanelDidEnd(int returnCode, const std::string& path) {
  ZLKDocument* document = currentDocument();
  if (!document || returnCode != 1 || path.empty()) return;
  ReadDesignInto(document, path, /*reinitializeWindow=*/true);
}

// Gives a result at once, though the open may wait for the save question. The shared Answer
// outlives this call, so a late callback writes into valid memory. The document shown before is
// returned when the question was asked or no answer came yet; otherwise it is the current document
// on success and null on failure.
ZLKDocument* ZLKDocumentController::openDocumentWithContentsOfURL(const std::string& path, bool) {
  struct Answer {
    bool given = false, ok = false;
  };
  auto answer = std::make_shared<Answer>();
  ZLKDocument* before = currentDocument();
  // An edited design asks to save first: the document is returned at once, whatever the
  // sheet then answers.
  const bool asksFirst = before && before->isDocumentEdited() && WindowOf(before) && !IsOwnDesignFile(before, path);
  openDocumentWithContentsOfFile(path, [answer](bool ok) {
    answer->given = true;
    answer->ok = ok;
  });
  if (asksFirst || !answer->given) return before;
  return answer->ok ? currentDocument() : nullptr;
}

void ZLKDocumentController::openDocumentWithContentsOfFile(const std::string& path,
                                                           std::function<void(bool)> done) {
  // With no document open, a new untitled one takes the file. Its window is re-initialised only on
  // the New and Open paths.
  ZLKDocument* document = currentDocument();
  if (!document) {
    document = makeUntitledDocument();
    bool ok = document && ReadDesignInto(document, path, /*reinitializeWindow=*/false);
    if (done) done(ok);
    return;
  }
  // Opening the design's own file reads nothing and counts as success, so unsaved edits are not
  // lost.
  if (IsOwnDesignFile(document, path)) {
    if (done) done(true);
    return;
  }
  ZLKWindowController* window = WindowOf(document);
  // An unedited design, or one without a window to ask from, is replaced without a question.
  if (!document->isDocumentEdited() || !window) {
    bool ok = ReadDesignInto(document, path, /*reinitializeWindow=*/false);
    if (done) done(ok);
    return;
  }
  // The path waits in candidatePath_ while the save question is open, and done is handed on to the
  // window's handler.
  candidatePath_ = path;
  QPointer<ZLKWindowController> target(window);
  ShowAlertWithButtons(saveChangesSheet(document, SaveRoad::kShellOpen), [target, done](int button) {
    if (target) target->saveBeforeShellOpenSheetDidEnd(sheetReturnCode(button), done);
    else if (done) done(false);
  });
}

// The stored count is clamped to 0..kMaxRecentDocuments, and empty entries are skipped, so the
// list can be shorter than the count.
std::vector<std::string> ZLKDocumentController::recentDocumentPaths() const {
  const UserDefaults& defaults = StandardUserDefaults();
  const int count = std::clamp(defaults.getInt(kRecentCountKey), 0, kMaxRecentDocuments);
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) {
    std::string path = defaults.getString(RecentKey(i));
    if (!path.empty()) paths.push_back(std::move(path));
  }
  return paths;
}

namespace {
void StoreRecentDocuments(const std::vector<std::string>& paths) {
  UserDefaults& defaults = StandardUserDefaults();
  // Keys past the new length are removed, so no stale entry lingers: with 5 stored and 3 kept,
  // keys 3 and 4 go before 0 to 2 are rewritten.
  const int old = std::clamp(defaults.getInt(kRecentCountKey), 0, ZLKDocumentController::kMaxRecentDocuments);
  for (int i = static_cast<int>(paths.size()); i < old; ++i) defaults.removeKey(RecentKey(i));
  for (size_t i = 0; i < paths.size(); ++i) defaults.setString(RecentKey(static_cast<int>(i)), paths[i]);
  defaults.setInt(kRecentCountKey, static_cast<int>(paths.size()));
}
}  // namespace

void ZLKDocumentController::noteNewRecentDocument(const std::string& path) {
  if (path.empty()) return;
  // The path is made absolute first, so one file reached by different relative paths appears once,
  // moved to the front. The list is then cut to kMaxRecentDocuments.
  const QString absolute = QFileInfo(QFile::decodeName(path.c_str())).absoluteFilePath();
  const std::string full = QFile::encodeName(absolute).toStdString();
  std::vector<std::string> paths = recentDocumentPaths();
  paths.erase(std::remove(paths.begin(), paths.end(), full), paths.end());
  paths.insert(paths.begin(), full);
  if (paths.size() > static_cast<size_t>(kMaxRecentDocuments)) paths.resize(kMaxRecentDocuments);
  StoreRecentDocuments(paths);
}

void ZLKDocumentController::clearRecentDocuments() { StoreRecentDocuments({}); }

void ZLKDocumentController::openRecentDocument(const std::string& path) {
  if (path.empty()) return;
  openDocumentWithContentsOfURL(path);
}

// A document that is not listed is neither removed nor deleted.
void ZLKDocumentController::removeDocument(ZLKDocument* document) {
  auto it = std::find(documents_.begin(), documents_.end(), document);
  if (it == documents_.end()) return;
  documents_.erase(it);
  delete document;
}

void ZLKDocumentController::removeAllDocuments() {
  while (!documents_.empty()) removeDocument(documents_.back());
}

// Each read that finishes during this call adds to the returned count. A read waiting behind a
// save question adds to the shared counter only later, after this count has been returned. A
// nested call finds sUnreadDesigns already set: its failures join the outer list, and only the
// outermost call shows the alert.
int openFilesFromArguments(const QStringList& files) {
  ZLKDocumentController& controller = ZLKDocumentController::sharedDocumentController();
  if (!controller.currentDocument() && !controller.makeUntitledDocument()) return 0;
  // A read waits for the save question when the open design is edited; it counts later.
  auto opened = std::make_shared<int>(0);
  std::vector<UnreadDesign> unread;
  std::vector<UnreadDesign>* outer = sUnreadDesigns;
  if (!outer) sUnreadDesigns = &unread;
  for (const QString& file : files) {
    if (file.isEmpty()) continue;
    const std::string path = QFile::encodeName(file).toStdString();
    // A file that is not there is named with the others, with no question about the open
    // design first.
    struct stat st;
    // Only a missing file or folder is caught here. Other stat failures, such as a denied
    // permission, go on to the read, which then gives its own reason.
    if (::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
      FileProblemReport missing;
      missing.problem = FileProblem::kNotFound;
      sUnreadDesigns->push_back({ZLKDocumentController::fileDisplayName(path), FileProblemText(missing)});
      continue;
    }
    controller.openDocumentWithContentsOfFile(path, [opened](bool ok) { *opened += ok ? 1 : 0; });
  }
  // The gathered failures are told after every file has been tried, and the pointer is cleared
  // first so later opens alert on their own again.
  if (!outer) {
    sUnreadDesigns = nullptr;
    TellUnreadDesigns(unread);
  }
  return *opened;
}

// After the files are opened, the main design window is shown, raised and activated, even when
// nothing could be read.
void OpenHandedOverFiles(const QStringList& files) {
  openFilesFromArguments(files);
  if (ZLKWindowController* window = AppController::mainWindowController()) {
    window->show();
    window->raise();
    window->activateWindow();
  }
}
