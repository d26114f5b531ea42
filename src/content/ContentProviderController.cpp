/*
 * Builds the content-provider window and fills it from descriptor files. The constructor lays out
 * a list beside labels, then `populateProviderList` reads every ".QPI" file of the local providers
 * folder into a `ContentProviderEntry`. Choosing a row in the list drives
 * `setControlsForEntryAtIndex`, which copies that entry into the labels.
 * `sharedContentProviderController` creates one window and places it. Closing that window clears
 * the shared pointer and deletes it later, so the next call builds a new window from a new folder
 * listing.
 */
#include "content/ContentProviderController.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <algorithm>
#include <filesystem>

#include "content/ContentView.h"
#include "platform/ContentPaths.h"
#include "platform/IniFile.h"
#include "platform/PathResolver.h"
#include "platform/Strings.h"
#include "platform/qt/WindowKeys.h"

namespace {

// The window `sharedContentProviderController` hands out. `closeEvent` and the destructor set it
// back to null, so a deleted window is never returned.
ContentProviderController* sShared = nullptr;

template <size_t N>
void ReadKey(const char* key, char (&field)[N], uint32_t size, const std::string& path) {
  static_assert(N >= 2);
  GetPrivateProfileString("Provider", key, "", field, std::min<uint32_t>(size, N), path.c_str());
}

QString Latin1(const char* text) { return QString::fromLatin1(text); }

// Replaces only the first "%s". A format without one comes back unchanged and the value is
// dropped.
std::string Format(const std::string& localizedFormat, const char* value) {
  std::string out;
  const size_t at = localizedFormat.find("%s");
  if (at == std::string::npos) return localizedFormat;
  out = localizedFormat.substr(0, at) + value + localizedFormat.substr(at + 2);
  return out;
}

}  // namespace

ContentProviderEntry::ContentProviderEntry(const std::string& path) {
  ReadKey("Name", vendor, 126, path);
  ReadKey("URL", vendorURL, 510, path);
  ReadKey("Addr1", addr1, 126, path);
  ReadKey("Addr2", addr2, 126, path);
  ReadKey("CityStateZIP", cityStateZip, 510, path);
  ReadKey("Country", country, 126, path);
  ReadKey("Phone", phone, 48, path);
  ReadKey("Fax", fax, 48, path);
  ReadKey("Description", description, 221, path);
  char logo[512] = {};
  GetPrivateProfileString("Provider", "Logo", "", logo, 510, path.c_str());
  const std::string name = logo;
  // The logo is a file of the providers folder: a bare file name only.
  if (!name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
      name != "." && name != "..") {
    // The logo is looked up in the descriptor's own folder, whatever the case of its name on disk.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const std::string logoPath = ResolvePathIgnoringCase(folder + "/" + name);
    vendorImage = LoadPreviewImage(logoPath, 96, false);
  }
}

// Each non-empty address line ends in a newline. A phone after an address gets a blank line before
// it. For example, addr1 "1 Main St", phone "555" and fax "556" give "1 Main St\n\nPhone:
// 555\nFax: 556\n".
std::string ContentProviderEntry::contactInfo() const {
  std::string text;
  for (const char* line : {addr1, addr2, cityStateZip, country})
    if (line[0]) text += std::string(line) + "\n";
  const bool phoned = phone[0] != 0;
  if (phoned) text += Format(LocalizedString(text.empty() ? "Phone: %s\n" : "\nPhone: %s\n"), phone);
  if (fax[0]) {
    // A fax with nothing before it is shown as the bare number, with no label.
    if (text.empty()) text += std::string(fax) + "\n";
    else if (phoned) text += Format(LocalizedString("Fax: %s\n"), fax);
    else text += Format(LocalizedString("\nFax: %s\n"), fax);
  }
  return text;
}

std::function<void(const QString&)> ZLKURLTextField::urlOpener = [](const QString& url) {
  QDesktopServices::openUrl(QUrl(url));
};

void ZLKURLTextField::mousePressEvent(QMouseEvent*) {
  if (vendorURL_.isEmpty() || !urlOpener) return;
  urlOpener(QStringLiteral("http://%1").arg(vendorURL_));
}

ContentProviderController* ContentProviderController::sharedContentProviderController() {
  if (!sShared) {
    sShared = new ContentProviderController;
    // Placed after construction, once the constructor's resize has given the window the size to
    // centre.
    sShared->windowDidLoad();
  }
  return sShared;
}

ContentProviderController::ContentProviderController(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QString::fromStdString(LocalizedString("Content Providers")));
  // Only the shared window is deleted on close, by `closeEvent`; any other instance outlives its
  // close.
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* grid = new QGridLayout(this);
  table_ = new QListWidget(this);
  table_->setFixedWidth(180);
  imageView_ = new QLabel(this);
  imageView_->setFixedSize(96, 96);
  nameText_ = new QLabel(this);
  contactText_ = new QLabel(this);
  contactText_->setTextFormat(Qt::PlainText);
  descriptionText_ = new QLabel(this);
  descriptionText_->setWordWrap(true);
  descriptionText_->setTextFormat(Qt::PlainText);
  urlText_ = new ZLKURLTextField(this);
  urlText_->setTextFormat(Qt::PlainText);
  urlText_->setCursor(Qt::PointingHandCursor);
  QFont underlined = urlText_->font();
  underlined.setUnderline(true);
  urlText_->setFont(underlined);
  grid->addWidget(table_, 0, 0, 5, 1);
  grid->addWidget(imageView_, 0, 1);
  grid->addWidget(nameText_, 1, 1);
  grid->addWidget(contactText_, 2, 1);
  grid->addWidget(descriptionText_, 3, 1);
  grid->addWidget(urlText_, 4, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  closeButton_ = buttons->button(QDialogButtonBox::Close);
  closeButton_->setText(QString::fromStdString(LocalizedString("Close")));
  connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
  grid->addWidget(buttons, 5, 0, 1, 2);
  CloseFromKeyboard(this);
  resize(520, 360);
  populateProviderList();
  for (const auto& entry : providerList_) table_->addItem(Latin1(entry->vendor));
  // Connected after the rows are added, so the `setCurrentRow(0)` below fills the labels from the
  // first entry through this connection.
  connect(table_, &QListWidget::currentRowChanged, this, &ContentProviderController::setControlsForEntryAtIndex);
  if (!providerList_.empty()) table_->setCurrentRow(0);
  else nameText_->setText(QString::fromStdString(LocalizedString("No Vendors Found")));
}

ContentProviderController::~ContentProviderController() {
  if (sShared == this) sShared = nullptr;
}

void ContentProviderController::populateProviderList() {
  const std::string folder = ResolvePathIgnoringCase(LocalDomainContentProviderPath());
  // With no providers folder, the list stays empty and the window shows "No Vendors Found".
  if (folder.empty()) return;
  // The folder's listing comes in no particular order here: the providers are taken in name
  // order, as the content searches take their folders.
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec), end;
  // The scan stops at the first error and keeps the names it has already read.
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const QString suffix = QFileInfo(QString::fromStdString(name)).suffix();
    if (suffix.compare(QLatin1String("QPI"), Qt::CaseInsensitive) != 0) continue;
    names.push_back(name);
  }
  // A byte-wise sort, so names starting with an upper-case letter come before lower-case ones.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) providerList_.push_back(std::make_unique<ContentProviderEntry>(folder + "/" + name));
}

void ContentProviderController::setControlsForEntryAtIndex(int index) {
  // Ignores -1, which the list reports when it has no current row.
  if (index < 0 || static_cast<size_t>(index) >= providerList_.size()) return;
  const ContentProviderEntry& entry = *providerList_[static_cast<size_t>(index)];
  nameText_->setText(Latin1(entry.vendor));
  contactText_->setText(Latin1(entry.contactInfo().c_str()));
  descriptionText_->setText(Latin1(entry.description));
  urlText_->setText(Latin1(entry.vendorURL));
  urlText_->setVendorURL(Latin1(entry.vendorURL));
  if (!entry.vendorImage.isNull()) imageView_->setPixmap(QPixmap::fromImage(entry.vendorImage));
}

void ContentProviderController::windowDidLoad() {
  // Falls back to the primary screen while the window is not yet on a screen.
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect visible = screen->availableGeometry();
  const int x = visible.left() + static_cast<int>((visible.width() - width()) * 0.5);
  // The top gap is free - free/1.2, one sixth of the free height. For example, 600 free pixels put
  // 100 above the window and 500 below it.
  const int y = visible.top() + static_cast<int>((visible.height() - height()) - (visible.height() - height()) / 1.2);
  move(x, y);
}

void ContentProviderController::closeEvent(QCloseEvent* event) {
  // The base handler runs first. For the shared window, deletion is deferred until event handling
  // returns, and the cleared pointer makes the next call build a new window.
  QWidget::closeEvent(event);
  if (sShared == this) {
    sShared = nullptr;
    deleteLater();
  }
}
