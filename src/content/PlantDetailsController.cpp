// The plant details window.
#include "content/PlantDetailsController.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/PlanarTransforms.h"
#include "model/Plants.h"
#include "model/Readouts.h"
#include "model/Records.h"
#include "platform/IniFile.h"
#include "platform/PathResolver.h"
#include "platform/Strings.h"
#include "platform/qt/WindowKeys.h"

namespace {

QString Text(const char* english) { return QString::fromStdString(LocalizedString(english)); }

// Display-only keys are read into a buffer of this size (59 characters kept).
constexpr uint32_t kDetailReadSize = 60;

const char* const kSeasonWords[] = {"Winter", "Spring", "Summer", "Autumn"};
const char* const kLevelWords[] = {"Minimal", "Average", "Moderate", "Excessive"};
const char* const kSoilWords[] = {"Sandy", "Sandy Loam", "Loam",   "Silty Loam", "Clay Loam",
                                  "Clay",  "Alkaline",   "Acidic", "Potting"};

// Codes run from 1, so code k shows words[k - 1]: soil code 3 shows "Loam". A code of 0, a
// negative code or one past the table (soil code 10) leaves the field as it was, blank on a fresh
// window.
template <size_t N>
void ShowCode(QLineEdit* field, int code, const char* const (&words)[N]) {
  if (code >= 1 && code <= static_cast<int>(N)) field->setText(Text(words[code - 1]));
}

// Adds a labelled, read-only row to the form and hands back its field; the rows appear in the
// order of these calls.
QLineEdit* Field(QWidget* parent, QFormLayout* form, const char* name, const char* label) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(QString::fromLatin1(name));
  field->setReadOnly(true);
  field->setMinimumWidth(220);
  form->addRow(Text(label), field);
  return field;
}

}  // namespace

// Flag i of the ten stands for zone i + 1: nonzero flags at 0 and 4 give "1, 5"; all zero gives an
// empty string.
QString PlantZoneListText(const unsigned char (&zones)[10]) {
  QStringList numbers;
  for (int i = 0; i < 10; ++i)
    if (zones[i] != 0) numbers << QString::number(i + 1);
  return numbers.join(QStringLiteral(", "));
}

// The %d is replaced after the phrase is localized, so translations keep the number's place. -1
// gives an empty string, 0 "Seedling", 1 "1 Year Old", 3 "3 Years Old".
QString PlantingAgeText(int age) {
  if (age < 0) return {};
  if (age == 0) return Text("Seedling");
  return Text(age == 1 ? "%d Year Old" : "%d Years Old").replace(QStringLiteral("%d"), QString::number(age));
}

PlantDetailsController::PlantDetailsController(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("PlantDetailsSheet"));
  // Closing deletes the window, so no pointer to it may be used after close().
  setAttribute(Qt::WA_DeleteOnClose, true);
  setWindowTitle(Text("Plant Details"));
  auto* column = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  column->addLayout(form);
  commonNameText = Field(this, form, "commonNameText", "Common name:");
  botanicalNameText = Field(this, form, "botanicalNameText", "Botanical name:");
  flowerColorText = Field(this, form, "flowerColorText", "Flower color:");
  textureText = Field(this, form, "textureText", "Texture:");
  fruitTypeText = Field(this, form, "fruitTypeText", "Fruit type:");
  foliageTypeText = Field(this, form, "foliageTypeText", "Foliage type:");
  foliageChangeText = Field(this, form, "foliageChangeText", "Foliage change:");
  usageText = Field(this, form, "usageText", "Usage:");
  plantShapeText = Field(this, form, "plantShapeText", "Plant shape:");
  propagationText = Field(this, form, "propagationText", "Propagation:");
  sunlightText = Field(this, form, "sunlightText", "Sunlight:");
  waterText = Field(this, form, "waterText", "Water:");
  soilText = Field(this, form, "soilText", "Soil:");
  temperatureText = Field(this, form, "temperatureText", "Temperature:");
  zoneText = Field(this, form, "zoneText", "Hardiness zones:");
  agePlantedText = Field(this, form, "agePlantedText", "Age when planted:");
  currentHeightText = Field(this, form, "currentHeightText", "Current height:");
  matureHeightText = Field(this, form, "matureHeightText", "Mature height:");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* done = new QPushButton(Text("OK"), this);
  done->setDefault(true);
  buttons->addWidget(done);
  column->addLayout(buttons);
  connect(done, &QPushButton::clicked, this, &PlantDetailsController::dismissWindow);
  CloseFromKeyboard(this);
}

// The fields are filled before the window is shown. The returned pointer dies with the window when
// it is closed.
PlantDetailsController* PlantDetailsController::newPlantDetailsWindow(Objex* plant, QWidget* owner) {
  auto* window = new PlantDetailsController(owner);
  window->initializeControlStates(plant);
  window->show();
  window->raise();
  return window;
}

void PlantDetailsController::dismissWindow() { close(); }

void PlantDetailsController::initializeControlStates(Objex* plant) {
  ZLKDocumentModel* doc = gCurDocument;
  const DocState* ds = doc ? doc->itsDocState : nullptr;
  // Any missing piece leaves every field blank rather than half filled.
  if (!plant || plant->type != kObjPlant || !plant->plantInfo || !ds) return;
  PlantInfo* info = plant->plantInfo;

  // The window shows what the file says now.
  const std::string path = PlantInfoFilePath(plant);
  RefillPlantInfo(plant);
  commonNameText->setText(QString::fromLatin1(info->commonName));
  botanicalNameText->setText(QString::fromLatin1(info->botanicalName));

  IniSectionText file;
  // Only the Description section is read, within kMaxPlantInfoFileBytes. The path is resolved
  // ignoring case. An empty path leaves the section unloaded.
  if (!path.empty()) file.Load(ResolvePathIgnoringCase(path).c_str(), "Description", kMaxPlantInfoFileBytes);
  struct Described {
    const char* key;
    const char* fallback;
    QLineEdit* field;
  };
  const Described described[] = {
      {"FlowerColor", "", flowerColorText},   {"PlantTexture", "", textureText},
      {"FruitType", "n/a", fruitTypeText},    {"FoliageChange", "n/a", foliageChangeText},
      {"Usage", "n/a", usageText},            {"FoliageType", "n/a", foliageTypeText},
      {"PlantShape", "n/a", plantShapeText},  {"Temperature", "", temperatureText},
  };
  for (const Described& d : described) {
    // Zeroed so that value stays terminated; at most 59 characters reach the field.
    char value[kDetailReadSize] = {};
    file.GetString(d.key, d.fallback, value, sizeof value);
    // An empty value leaves the field untouched; only the keys with "n/a" as fallback can show
    // that text.
    if (value[0]) d.field->setText(QString::fromLatin1(value));
  }

  ShowCode(propagationText, info->propagation, kSeasonWords);
  ShowCode(waterText, info->water, kLevelWords);
  ShowCode(sunlightText, info->sunLight, kLevelWords);
  ShowCode(soilText, info->soilType, kSoilWords);

  const QString zones = PlantZoneListText(info->zone);
  if (!zones.isEmpty()) zoneText->setText(zones);
  // The plant's age when planted is kept in fillPattern.
  const QString age = PlantingAgeText(plant->fillPattern);
  if (!age.isEmpty()) agePlantedText->setText(age);

  float width = 0, height = 0;
  // The height comes back in screen units and is converted to world units below.
  GetPlantBounds(plant, &width, &height, 0);
  // The height in whole world units (a plant too tall for a 16-bit number shows the largest).
  const double world = std::trunc(static_cast<double>(ConvertScreenToWorld(height, ds, 0)) + 0.5);
  // 40000 is clamped to 32767; an infinite or NaN result shows as 0.
  const float rounded = std::isfinite(world) ? static_cast<float>(std::clamp(world, -32768.0, 32767.0)) : 0.0f;
  char text[kReadoutTextSize] = {};
  ConvertInchesToStr(rounded, text);
  currentHeightText->setText(QString::fromLatin1(text));
  char mature[kReadoutTextSize] = {};
  // The mature height is shown as stored, without the rounding and clamping used for the current
  // height.
  ConvertInchesToStr(static_cast<float>(info->maximumGrowthHeight), mature);
  matureHeightText->setText(QString::fromLatin1(mature));
}
