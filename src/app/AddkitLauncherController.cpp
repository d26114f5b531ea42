// The plug-in launcher panel, its rows and the table controller that hosts them.
#include "app/AddkitLauncherController.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/AddkitDispatcher.h"
#include "app/AppController.h"
#include "app/ZLKDocumentView.h"
#include "app/ZLKWindowController.h"
#include "platform/Alerts.h"
#include "platform/Strings.h"
#include "platform/qt/WindowKeys.h"

namespace {

// Each text passes through LocalizedString before it is shown, so labels and buttons use the
// translated form of the English key.
QString Localized(const char* text) { return QString::fromStdString(LocalizedString(text)); }

// The format with %@ replaced by the name.
std::string WithName(const char* format, const QString& name) {
  // The format is translated first, so the placeholder is looked for in the translated text; a
  // translation without "%@" comes back unchanged.
  std::string text = LocalizedString(format);
  // Only the first "%@" is replaced: "Unable to launch %@" with the name Deck gives "Unable to
  // launch Deck", and a second "%@" would stay as it is.
  const size_t at = text.find("%@");
  if (at != std::string::npos) text.replace(at, 2, name.toStdString());
  return text;
}

// A row is 76 high and its preview 64, leaving 12 for the row's top and bottom margins of 4 each
// plus slack; the table's minimum height is three of these rows.
constexpr int kRowHeight = 76;
constexpr int kPreviewSize = 64;

void SetTextColor(QLabel* label, const QColor& color) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, color);
  label->setPalette(p);
}

// Made on the first call to sharedAddkitLauncherController and deleted by destroyShared; exists()
// reports whether it is set.
AddkitLauncherController* sShared = nullptr;

}  // namespace

// Returns true only when the first button, Close Addkit, was chosen; answer stays -1 unless the
// callback runs before ShowAlertWithButtons returns, and that also counts as no.
bool ConfirmCloseAddkit(const AddkitEntry& entry) {
  AlertRequest request;
  request.message = WithName("Are you sure you want to close '%@'?", entry.plugInName());
  request.informative = "You will lose all unsaved settings in this Addkit if you choose to close it.";
  request.buttons = {"Close Addkit", "Cancel"};
  request.sheet = false;
  int answer = -1;
  ShowAlertWithButtons(request, [&answer](int chosen) { answer = chosen; });
  return answer == 0;
}

// ---- Rows ----

std::unique_ptr<AddkitEntryController> AddkitEntryController::newAddkitEntryControllerUsingEntry(AddkitEntry* entry) {
  // A null entry gives no row, and awakeFromNib then leaves it out of rows_.
  if (!entry) return nullptr;
  std::unique_ptr<AddkitEntryController> row(new AddkitEntryController);
  // The widget has no parent here; the row controller owns it and deletes it in its destructor,
  // and the table only borrows it through a holder.
  auto* view = new QWidget;
  // Clicks go through to the table under the row: it selects and sees double clicks.
  view->setAttribute(Qt::WA_TransparentForMouseEvents);
  view->setAutoFillBackground(false);
  auto* layout = new QHBoxLayout(view);
  layout->setContentsMargins(6, 4, 6, 4);
  row->image_ = new QLabel(view);
  row->image_->setFixedSize(kPreviewSize, kPreviewSize);
  row->image_->setAlignment(Qt::AlignCenter);
  layout->addWidget(row->image_);
  auto* texts = new QVBoxLayout;
  auto* top = new QHBoxLayout;
  row->name_ = new QLabel(view);
  QFont bold = row->name_->font();
  bold.setBold(true);
  row->name_->setFont(bold);
  row->status_ = new QLabel(view);
  top->addWidget(row->name_, 1);
  top->addWidget(row->status_);
  texts->addLayout(top);
  row->description_ = new QLabel(view);
  row->description_->setWordWrap(true);
  texts->addWidget(row->description_, 1);
  layout->addLayout(texts, 1);
  row->entryView_ = view;
  // The entry points back at this row so that a launch can refresh the row's status text.
  entry->setPlugInViewController(row.get());
  row->setAKOwner(entry);
  // The texts are filled and put in their unselected colours; the launcher highlights a row only
  // once it is chosen.
  row->updateControls();
  row->highlightEntryText(false);
  return row;
}

AddkitEntryController::~AddkitEntryController() {
  // The link is cleared only while the entry still points at this row, so a newer row made for the
  // same entry keeps its link.
  if (owner_ && owner_->plugInViewController() == this) owner_->setPlugInViewController(nullptr);
  delete entryView_.data();
}

void AddkitEntryController::updateControls() {
  // Without an entry or a view there are no labels to fill.
  if (!owner_ || !entryView_) return;
  // An entry that is not available is shown as Running.
  status_->setText(Localized(owner_->plugInAvailable() ? "Available" : "Running"));
  name_->setText(owner_->plugInName().isEmpty() ? Localized("Unknown") : owner_->plugInName());
  description_->setText(owner_->plugInDescription());
  const QImage& preview = owner_->plugInPreview();
  // A null preview clears the label; otherwise the image is fitted into 64 by 64 keeping its
  // shape, so a 128 by 64 preview becomes 64 by 32.
  image_->setPixmap(preview.isNull() ? QPixmap()
                                     : QPixmap::fromImage(preview.scaled(kPreviewSize, kPreviewSize, Qt::KeepAspectRatio,
                                                                         Qt::SmoothTransformation)));
}

// White text stands on the selection colour; unselected rows get black with a grey description at
// a third of full intensity.
void AddkitEntryController::highlightEntryText(bool flag) {
  if (!entryView_) return;
  if (flag) {
    SetTextColor(name_, Qt::white);
    SetTextColor(status_, Qt::white);
    SetTextColor(description_, Qt::white);
  } else {
    SetTextColor(name_, Qt::black);
    SetTextColor(status_, Qt::black);
    SetTextColor(description_, QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3, 1));
  }
}

// ---- Cells and the table controller ----

void AddkitTableViewCell::drawWithFrame(QAbstractItemView* table, const QModelIndex& index) {
  // Nothing is placed for a cell without a view, so a row the delegate gave no view for stays
  // empty.
  if (!table || !subview_ || !index.isValid()) return;
  QWidget* holder = table->indexWidget(index);
  // Drawing again into the same holder does nothing, so repeated calls for one cell are harmless.
  if (holder && subview_->parentWidget() == holder) return;
  // The view owns (and deletes) its item widgets: the row is put in a holder of its own, so
  // that it can be taken out again.
  holder = new QWidget;
  // Like the row, the holder lets clicks fall through to the table.
  holder->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* layout = new QVBoxLayout(holder);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(subview_);
  subview_->show();
  table->setIndexWidget(index, holder);
}

// Parented to the table, the model is deleted with it; it installs itself as the table's model.
AddkitTableViewController::AddkitTableViewController(QTableView* table, int column)
    : QAbstractTableModel(table), table_(table), column_(column) {
  table_->setModel(this);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// A flat model: child indexes have no rows, and without a delegate the table is empty; a negative
// count is read as zero.
int AddkitTableViewController::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !delegate_) return 0;
  return std::max(0, delegate_->numberOfRowsInTableView(table_));
}

int AddkitTableViewController::columnCount(const QModelIndex& parent) const {
  // Enough columns for column_ to exist: with column 0 there is exactly one.
  return parent.isValid() ? 0 : column_ + 1;
}

Qt::ItemFlags AddkitTableViewController::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Rows can be selected but not edited, which matches the NoEditTriggers set on the table.
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void AddkitTableViewController::reloadTableView() {
  // Out of their holders before the view drops them.
  for (AddkitTableViewCell& cell : cells_)
    if (QWidget* v = cell.view()) {
      v->hide();
      v->setParent(nullptr);
    }
  // The cells are cleared inside the reset, so the view never asks for a row whose cell is gone.
  beginResetModel();
  cells_.clear();
  endResetModel();
  // Views are placed only after endResetModel, once the view knows the new row count.
  placeRowViews();
}

void AddkitTableViewController::placeRowViews() {
  // rowCount is zero without a delegate, so the loop below never calls through a null delegate_.
  const int rows = rowCount();
  cells_.resize(static_cast<size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    cells_[static_cast<size_t>(row)].addSubview(delegate_->tableViewViewForRow(table_, row));
    cells_[static_cast<size_t>(row)].drawWithFrame(table_, index(row, column_));
  }
}

// ---- The panel ----

AddkitLauncherController& AddkitLauncherController::sharedAddkitLauncherController() {
  // awakeFromNib runs once per instance, right after construction; after destroyShared the next
  // call builds the rows again from the current plug-in list.
  if (!sShared) {
    sShared = new AddkitLauncherController;
    sShared->awakeFromNib();
  }
  return *sShared;
}

bool AddkitLauncherController::exists() { return sShared != nullptr; }

void AddkitLauncherController::destroyShared() {
  delete sShared;
  sShared = nullptr;
}

// Only the widgets are built here; the model, the rows and the selection handling come from
// awakeFromNib.
AddkitLauncherController::AddkitLauncherController() {
  setWindowTitle(Localized("Addkits"));
  setModal(true);
  CloseFromKeyboard(this);
  auto* layout = new QVBoxLayout(this);
  table_ = new QTableView(this);
  table_->horizontalHeader()->hide();
  table_->verticalHeader()->hide();
  // With both headers hidden, the one column is stretched to fill the table's width.
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setShowGrid(false);
  table_->setMinimumSize(460, 3 * kRowHeight);
  layout->addWidget(table_, 1);
  auto* buttons = new QHBoxLayout;
  closeAddkit_ = new QPushButton(Localized("Close Addkit"), this);
  cancel_ = new QPushButton(Localized("Cancel"), this);
  launch_ = new QPushButton(Localized("Launch"), this);
  // Launch is the default button, so Return launches the selected entry.
  launch_->setDefault(true);
  buttons->addWidget(closeAddkit_);
  buttons->addStretch(1);
  buttons->addWidget(cancel_);
  buttons->addWidget(launch_);
  layout->addLayout(buttons);
  connect(launch_, &QPushButton::clicked, this, [this] { launchButtonChanged(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { cancelButtonChanged(); });
  connect(closeAddkit_, &QPushButton::clicked, this, [this] { closeAddkitButtonChanged(); });
  // A double click goes through doubleClickLaunchAddkit, which ignores entries that are already
  // running.
  connect(table_, &QTableView::doubleClicked, this, [this] { doubleClickLaunchAddkit(); });
}

void AddkitLauncherController::awakeFromNib() {
  tableViewController_ = new AddkitTableViewController(table_, 0);
  tableViewController_->setDelegate(this);
  rows_.clear();
  for (const auto& entry : AddkitDispatcher::sharedAddkitDispatcher().pluginList())
    if (auto row = AddkitEntryController::newAddkitEntryControllerUsingEntry(entry.get())) rows_.push_back(std::move(row));
  // The first row is highlighted before any selection exists; selectionShouldChangeInTableView
  // clears that highlight on the first change.
  if (!rows_.empty()) rows_.front()->highlightEntryText(true);
  // Reloaded after rows_ is filled, since the row count and views are read from it.
  tableViewController_->reloadTableView();
  // The selection model only exists once the table has its model, so this connection follows the
  // reload; each change clears the old highlight, sets the new one, then updates the buttons.
  connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    selectionShouldChangeInTableView(table_);
    const int row = selectedRow();
    if (row >= 0) tableViewShouldSelectRow(table_, row);
    tableViewSelectionDidChange(table_);
  });
  // The first row starts selected, as its highlight shows: Launch acts on it at once.
  if (!rows_.empty()) table_->selectRow(0);
}

int AddkitLauncherController::numberOfRowsInTableView(QTableView*) { return static_cast<int>(rows_.size()); }

// An out-of-range row gets no view, and its cell then stays empty.
QWidget* AddkitLauncherController::tableViewViewForRow(QTableView*, int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
  return rows_[static_cast<size_t>(row)]->view();
}

// Selection is never refused; the row is highlighted and remembered so the next change can clear
// it.
bool AddkitLauncherController::tableViewShouldSelectRow(QTableView*, int row) {
  if (row >= 0 && row < static_cast<int>(rows_.size())) {
    rows_[static_cast<size_t>(row)]->highlightEntryText(true);
    highlighted_ = row;
  }
  return true;
}

// A negative highlighted_ means no row was recorded, which is the case for the first row's initial
// highlight.
bool AddkitLauncherController::selectionShouldChangeInTableView(QTableView*) {
  if (highlighted_ >= 0 && highlighted_ < static_cast<int>(rows_.size()))
    rows_[static_cast<size_t>(highlighted_)]->highlightEntryText(false);
  // The first row starts highlighted before anything is selected.
  if (!rows_.empty() && highlighted_ < 0) rows_.front()->highlightEntryText(false);
  highlighted_ = -1;
  return true;
}

void AddkitLauncherController::tableViewSelectionDidChange(QTableView* table) {
  if (table == table_) updateButtonStates();
}

int AddkitLauncherController::selectedRow() const {
  // With single selection the first selected row is the only one; no selection or no selection
  // model gives -1.
  const QModelIndexList rows = table_->selectionModel() ? table_->selectionModel()->selectedRows() : QModelIndexList();
  return rows.isEmpty() ? -1 : rows.first().row();
}

AddkitEntry* AddkitLauncherController::selectedEntry() const {
  const int row = selectedRow();
  const auto& entries = AddkitDispatcher::sharedAddkitDispatcher().pluginList();
  // A row past the end of either rows_ or the dispatcher's list yields no entry.
  if (row < 0 || row >= static_cast<int>(rows_.size()) || row >= static_cast<int>(entries.size())) return nullptr;
  return rows_[static_cast<size_t>(row)]->AKOwner();
}

void AddkitLauncherController::updateButtonStates() {
  AddkitEntry* entry = selectedEntry();
  // With no selected entry, the buttons keep their state.
  if (!entry) return;
  const bool available = entry->plugInAvailable();
  launch_->setEnabled(available);
  // An available entry enables Launch and disables Close Addkit; a running one does the reverse,
  // except kAddkitPhotoView, which can never be closed from here.
  closeAddkit_->setEnabled(!available && entry->plugInID() != kAddkitPhotoView);
}

void AddkitLauncherController::launchButtonChanged() {
  AddkitEntry* entry = selectedEntry();
  if (!entry) return;
  AddkitDispatcher& dispatcher = AddkitDispatcher::sharedAddkitDispatcher();
  // On failure the alert is shown and the panel stays open with the selection unchanged.
  if (!dispatcher.launchAddkit(entry)) {
    ShowAlert(WithName("Unable to launch %@", entry->plugInName()), "Please make sure the Addkit is installed correctly.");
    return;
  }
  // done(1) ends the caller's exec; the buttons and the row's status text are then brought up to
  // date for the entry's new state.
  done(1);
  hide();
  updateButtonStates();
  if (AddkitEntryController* row = entry->plugInViewController()) row->updateControls();
  // The photo view runs in the main document view; any other plug-in gets a progress sheet on the
  // main window.
  if (entry->plugInID() == kAddkitPhotoView) {
    if (ZLKDocumentView* view = AppController::mainWindowDocumentView()) view->launchPhotoView();
  } else if (ZLKWindowController* window = AppController::mainWindowController()) {
    window->beginAddkitProgressSheetForEntry(entry);
  }
}

void AddkitLauncherController::doubleClickLaunchAddkit() {
  AddkitEntry* entry = selectedEntry();
  // Double-clicking a running entry does nothing.
  if (entry && entry->plugInAvailable()) launchButtonChanged();
}

// Ends exec with -1, with no plug-in launched.
void AddkitLauncherController::cancelButtonChanged() { done(-1); }

void AddkitLauncherController::closeAddkitButtonChanged() {
  AddkitEntry* entry = selectedEntry();
  if (!entry || !ConfirmCloseAddkit(*entry)) return;
  // Taken before the quit, then used to look for another plug-in still running on the same design.
  ZLKDocumentModel* owner = entry->plugInOwnerDocument();
  AddkitDispatcher& dispatcher = AddkitDispatcher::sharedAddkitDispatcher();
  // The question named this plug-in only: another one on the same design keeps running, with
  // the design still covered in its name.
  dispatcher.forceQuitAddkit(entry);
  // Without an owner document no other plug-in is looked for, so the panels are restored.
  const AddkitEntry* remaining = owner ? dispatcher.addkitEntryForDocument(owner) : nullptr;
  // Only the document's first window is updated: its sheet moves to the plug-in still running, or
  // ends.
  if (ZLKDocument* document = AppController::documentOfModel(owner)) {
    if (!document->windowControllers().isEmpty()) {
      ZLKWindowController* window = document->windowControllers().first();
      if (remaining) window->beginAddkitProgressSheetForEntry(remaining);
      else window->endAddkitProgressSheet();
    }
  }
  // The panels come back only when no plug-in is left on that design.
  if (!remaining) AppController::restorePanelsAfterAddkit();
}
