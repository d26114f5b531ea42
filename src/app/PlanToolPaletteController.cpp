// The drawing-tools palette: the tool buttons of each plan kind, the toolset pop-up, the
// plant growth stepper, and the palettes' part of a new design window.
#include "app/PlanToolPaletteController.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QProgressBar>
#include <QToolButton>
#include <cmath>

#include "app/AppController.h"
#include "app/EditToolPaletteController.h"
#include "app/ToolIcons.h"
#include "app/ZLKDocumentScrollView.h"
#include "app/ZLKDocumentView.h"
#include "app/ZLKWindowController.h"
#include "content/ContentPaletteController.h"
#include "files/Undo.h"
#include "model/ToolCodes.h"
#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/HitTest.h"
#include "render3d/Navigation.h"
#include "model/Services.h"
#include "platform/Strings.h"
#include "tools/ToolCodes.h"

namespace {

// Wraps LocalizedString so the tooltips, titles and status texts below go straight into Qt
// widgets.
QString Localized(const char* key) { return QString::fromStdString(LocalizedString(key)); }

// One button of a plan kind's row: the tool code the button selects and the untranslated tooltip
// key, which is localized when the button is made.
struct ToolCell {
  uint16_t tool;
  const char* toolTip;
};

// The cells of each plan kind's matrix, in order.
const std::vector<ToolCell> kFoundationCells = {
    {kToolFoundationPerimeter, "Foundation Perimeter"}, {kToolStiffenerBeam, "Stiffener Beam"},
    {kToolFoundationPier, "Pier"}, {kToolPostTensionStrand, "Post-Tension Strand"},
    {kToolFoundationSlope, "Foundation Slope"}};
// Fixture Lights is also in the electrical row, so one tool code can have a cell in two rows;
// selectTool checks only the cell in the row that was clicked.
const std::vector<ToolCell> kFloorCells = {
    {kToolExteriorWall, "Exterior Wall"}, {kToolInteriorWall, "Interior Wall"}, {kToolDoor, "Door"},
    {kToolWindow, "Window"}, {kToolFixtureLight, "Fixture Lights"}, {kToolCurvedWall, "Curved Wall"},
    {kToolWallBreak, "Wall Break"}, {kToolCasedOpening, "Cased Opening"},
    {kToolStraightStairway, "Straight Stairway"}, {kToolCurvedStairway, "Curved Stairway"},
    {kToolStraightRailing, "Straight Railing"}, {kToolCurvedRailing, "Curved Railing"},
    {kToolFloor, "Floor"}, {kToolFloorCutout, "Floor Cutout"}, {kToolAccessory, "Accessory"}};
const std::vector<ToolCell> kElectricalCells = {
    {kToolReceptacle110, "Receptacle 110V"}, {kToolReceptacle110Style, "Styled Receptacle 110V"},
    {kToolFloorCeilingReceptacle110, "Floor/Ceiling Receptacle 110V"},
    {kToolReceptacle220, "Receptacle 220V"},
    {kToolFloorCeilingReceptacle220, "Floor/Ceiling Receptacle 220V"}, {kToolSwitch, "Switch"},
    {kToolMultiWaySwitch, "Multi-Way Switch"}, {kToolDimmerSwitch, "Dimmer Switch"},
    {kToolSwitchConnector, "Switch Connector"}, {kToolFixtureLight, "Fixture Lights"},
    {kToolFloodLight, "Flood Light"}, {kToolCeilingFan, "Ceiling Fan"},
    {kToolCableOutlet, "Cable Outlet"}, {kToolPhoneOutlet, "Phone Outlet"},
    {kToolSmokeDetector, "Smoke Detector"}, {kToolThermostat, "Thermostat"}};
const std::vector<ToolCell> kPlumbingCells = {
    {kToolHoseBib, "Hose Bib"}, {kToolGasBib, "Gas Bib"}, {kToolFloorDrain, "Floor Drain"},
    {kToolToilet, "Toilet"}, {kToolSingleSink, "Single Sink"}, {kToolDoubleSink, "Double Sink"},
    {kToolTripleSink, "Triple Sink"}, {kToolOvalSink, "Oval Sink"}, {kToolBathTub, "Bathtub"},
    {kToolSpaTub, "Spa Tub"}, {kToolShower, "Shower"}, {kToolWaterHeater, "Water Heater"}};
const std::vector<ToolCell> kRoofingCells = {
    {kToolGableRoof, "Gable"}, {kToolHipRoof, "Hip"}, {kToolHipGableRoof, "Hip/Gable"},
    {kToolGableRoofConnector, "Gable Connector"}, {kToolHipRoofConnector, "Hip Connector"},
    {kToolCrossRoofConnector, "Cross Connector"}, {kToolFreehandRoof, "Freehand Roof"},
    {kToolFourPointFreehandRoof, "Four-Point Roof"}, {kToolThreePointFreehandRoof, "Three-Point Roof"},
    {kToolDormerCutout, "Dormer Cutout"}, {kToolSkylight, "Skylight"}};
const std::vector<ToolCell> kHVACCells = {
    {kToolAirDuct, "Air Duct"}, {kToolFloorRegister, "Floor Register"},
    {kToolCeilingRegister, "Ceiling Register"}, {kToolAirReturn, "Air Return"},
    {kToolFurnace, "Furnace"}, {kToolAirConditioner, "Air Conditioner"},
    {kToolHeatPump, "Heat Pump"}, {kToolBaseboardHeater, "Baseboard Heater"}};
const std::vector<ToolCell> kDeckCells = {
    {kToolDeckWithRailing, "Deck with Railing"}, {kToolDeckWithoutRailing, "Deck without Railing"},
    {kToolDeckStraightRailing, "Straight Railing"}, {kToolDeckCurvedRailing, "Curved Railing"},
    {kToolDeckStraightStairway, "Straight Stairway"}, {kToolDeckCurvedStairway, "Curved Stairway"},
    {kToolDeckCutout, "Deck Cutout"}};
const std::vector<ToolCell> kLandscapeCells = {
    {kToolPropertyLine, "Property Line"}, {kToolGroundFillRegion, "Ground Fill Region"},
    {kToolPathwayDriveway, "Pathway/Driveway"}, {kToolFill, "Fill"}, {kToolEdging, "Edging"},
    {kToolFence, "Fence"}, {kToolGate, "Gate"}, {kToolRetainingWall, "Retaining Wall"},
    {kToolSprinklerHead, "Sprinkler Head"}, {kToolExcavateTopography, "Excavate Topography"},
    {kToolStraightEdgeTopography, "Straight Topography"},
    {kToolCurvedTopography, "Curved Topography"}};
const std::vector<ToolCell> kDetailCells = {
    {kToolRectangle, "Rectangle"}, {kToolCircleOval, "Circle/Oval"}, {kToolLine, "Line"},
    {kToolPolygon, "Polygon"}, {kToolArc, "Arc"}, {kToolCircularArc, "Circular Arc"},
    {kToolMultigon, "Multigon"}, {kToolCurve, "Curve"}};

// Indexed by plan kind, so the order here, the order of kPlanTitles and the kind numbers used
// elsewhere (such as kPlanLandscape) must agree; the constructor dereferences every entry to build
// that kind's buttons.
const std::vector<ToolCell>* const kMatrixCells[PlanToolPaletteController::kPlanKinds] = {
    &kFoundationCells, &kFloorCells, &kElectricalCells, &kPlumbingCells, &kRoofingCells,
    &kHVACCells, &kDeckCells, &kLandscapeCells, &kDetailCells};

// Pop-up titles by plan kind; each item carries its kind index as data, so findData and
// currentData convert between a pop-up item and a kind.
const char* const kPlanTitles[PlanToolPaletteController::kPlanKinds] = {
    "Foundation", "Floor", "Electrical", "Plumbing", "Roofing", "HVAC", "Deck", "Landscape", "Detail"};

// Side of each square tool button; a row's view is cells × 28 wide, so the 15 floor cells make a
// 420-pixel view and, with the surrounding strip, a 624-pixel palette.
constexpr int kCellSize = 28;
// Fixed height of the whole palette, whatever row is shown.
constexpr int kStripHeight = 32;
// Width of the strip around the tool view: pop-up, stepper, spacing and margins.
constexpr int kChromeWidth = 204;
// The four widths below are checked against kChromeWidth by the static_assert in the constructor.
constexpr int kPopUpWidth = 110;
constexpr int kStepperButtonWidth = 18;
constexpr int kIndicatorWidth = 46;
constexpr int kSpacing = 2;

// Guards every array lookup by kind; anything outside 0 to kPlanKinds − 1 is rejected.
bool ValidKind(int16_t kind) { return kind >= 0 && kind < PlanToolPaletteController::kPlanKinds; }

// The planting age level of the design: DocState.plantAge rounded, as a 16-bit value; a
// value that is not a number or lies outside the 16-bit range counts as level 1.
int16_t RoundedPlantAge(const DocState* ds) {
  const float age = ds->plantAge;
  // The upper bound of 32766 keeps the rounded value inside the 16-bit range.
  if (!std::isfinite(age) || age < -32768.0f || age > 32766.0f) return 1;
  // Adding 0.5 and truncating rounds halves up for positive ages: 2.5 becomes 3 and 2.4 becomes 2;
  // a negative age truncates toward zero, so −1.7 becomes −1.
  return static_cast<int16_t>(static_cast<int32_t>(age + 0.5f));
}

int16_t MaximumPlantAge() {
  // Falls back to 1 when there is no document or its maximum is not positive, so the indicator's
  // range is never empty.
  return gCurDocument && gCurDocument->itsMaximumPlantAge > 0 ? gCurDocument->itsMaximumPlantAge : 1;
}

// The plan view's scroll view takes the palettes' document cursor on its viewport, so the
// plan view (which lets its own cursor go at each mouse-down) shows it.
}  // namespace

void SetDocumentCursor(const QCursor& cursor) {
  // Does nothing when there is no main window or it has no document scroll view.
  if (ZLKWindowController* window = AppController::mainWindowController())
    if (ZLKDocumentScrollView* scroll = window->documentScrollView()) scroll->viewport()->setCursor(cursor);
}

// Levels 1 to 3 are quarter years; from level 4 on the text shows years as n − 3, so level 5 reads
// "Plant Growth at 2 Years". Every value other than 1, 2 and 3 takes the years text.
QString PlantGrowthStatusText(int n) {
  switch (n) {
    case 1: return Localized("Plant Growth at 3 Months");
    case 2: return Localized("Plant Growth at 6 Months");
    case 3: return Localized("Plant Growth at 9 Months");
    default: return Localized("Plant Growth at %d Years").replace(QStringLiteral("%d"), QString::number(n - 3));
  }
}

PlanToolPaletteController& PlanToolPaletteController::sharedPlanToolPaletteController() {
  // Created on the first call; every later call returns the same palette widget.
  static PlanToolPaletteController* palette = new PlanToolPaletteController;
  return *palette;
}

// A floating tool window that does not quit the application when it is closed.
PlanToolPaletteController::PlanToolPaletteController() : QWidget(nullptr, Qt::Tool) {
  setWindowTitle(Localized("Drawing Tools"));
  KeepKeyboardWithDesignWindow(this);
  setAttribute(Qt::WA_QuitOnClose, false);
  auto* strip = new QHBoxLayout(this);
  strip->setContentsMargins(kSpacing, 0, kSpacing, 0);
  strip->setSpacing(kSpacing);

  toolsetPopUp_ = new QComboBox(this);
  toolsetPopUp_->setFocusPolicy(Qt::NoFocus);
  toolsetPopUp_->setFixedWidth(kPopUpWidth);
  for (int kind = 0; kind < kPlanKinds; ++kind) toolsetPopUp_->addItem(Localized(kPlanTitles[kind]), kind);
  // activated is emitted only for a user's choice, so updateToolsetForPlan setting the index from
  // code does not reload the tool view through this slot.
  connect(toolsetPopUp_, &QComboBox::activated, this, [this] { toolsetPopUpButtonChanged(); });
  strip->addWidget(toolsetPopUp_);

  superToolView_ = new QWidget(this);
  auto* holder = new QHBoxLayout(superToolView_);
  holder->setContentsMargins(0, 0, 0, 0);
  holder->setSpacing(0);
  strip->addWidget(superToolView_);
  // Each plan kind gets its own one-row grid, built once and kept hidden until
  // loadToolPaletteForPlan shows it.
  for (int16_t kind = 0; kind < kPlanKinds; ++kind) {
    auto* view = new QWidget(superToolView_);
    auto* grid = new QGridLayout(view);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    int column = 0;
    for (const ToolCell& c : *kMatrixCells[kind]) {
      QToolButton* button = MakeToolButton(c.tool, Localized(c.toolTip), view);
      button->setFixedSize(kCellSize, kCellSize);
      // The lambda captures the kind and the button, so a click knows which row it came from
      // without searching.
      connect(button, &QToolButton::clicked, this, [this, kind, button] { buttonClicked(kind, button); });
      grid->addWidget(button, 0, column++);
      // matrices_[kind] keeps the buttons in the order of kMatrixCells, which is the index that
      // cell() and cellCount() use.
      matrices_[kind].push_back(button);
    }
    view->setFixedSize(column * kCellSize, kCellSize);
    view->hide();
    toolViews_[kind] = view;
  }

  growthLeft_ = new QToolButton(this);
  growthLeft_->setArrowType(Qt::LeftArrow);
  growthLeft_->setFocusPolicy(Qt::NoFocus);
  growthLeft_->setFixedWidth(kStepperButtonWidth);
  growthLeft_->setToolTip(Localized("Younger Plants"));
  connect(growthLeft_, &QToolButton::clicked, this, [this] { plantGrowthLeftButtonChanged(); });
  growthIndicator_ = new QProgressBar(this);
  growthIndicator_->setTextVisible(false);
  growthIndicator_->setFixedWidth(kIndicatorWidth);
  // A placeholder range until updatePlantGrowthIndicatorLevel sets 0 to the design's maximum age.
  growthIndicator_->setRange(0, 1);
  growthIndicator_->setEnabled(false);  // display only
  growthRight_ = new QToolButton(this);
  growthRight_->setArrowType(Qt::RightArrow);
  growthRight_->setFocusPolicy(Qt::NoFocus);
  growthRight_->setFixedWidth(kStepperButtonWidth);
  growthRight_->setToolTip(Localized("Older Plants"));
  connect(growthRight_, &QToolButton::clicked, this, [this] { plantGrowthRightButtonChanged(); });
  strip->addWidget(growthLeft_);
  strip->addWidget(growthIndicator_);
  strip->addWidget(growthRight_);
  // The strip holds five widgets (pop-up, tool view and the three stepper parts), so four gaps
  // plus the left and right margins make six spacings: 110 + 36 + 46 + 12 = 204.
  static_assert(kPopUpWidth + 2 * kStepperButtonWidth + kIndicatorWidth + 6 * kSpacing == kChromeWidth);

  // The palette opens on the landscape row, with the pop-up showing the same kind.
  loadToolPaletteForPlan(kPlanLandscape);
  updateToolsetForPlan(kPlanLandscape);
  updatePlantGrowthIndicatorLevel();
}

QWidget* PlanToolPaletteController::toolView(int16_t kind) const {
  return ValidKind(kind) ? toolViews_[kind] : nullptr;
}

QToolButton* PlanToolPaletteController::cell(int16_t kind, int index) const {
  if (!ValidKind(kind) || index < 0 || index >= static_cast<int>(matrices_[kind].size())) return nullptr;
  return matrices_[kind][index];
}

int PlanToolPaletteController::cellCount(int16_t kind) const {
  return ValidKind(kind) ? static_cast<int>(matrices_[kind].size()) : 0;
}

// Only one row view is in the holder layout at a time: the others are taken out and hidden, then
// the holder and the whole palette are sized to the chosen row plus the fixed strip.
void PlanToolPaletteController::loadToolPaletteForPlan(int16_t kind) {
  if (!ValidKind(kind)) return;
  QWidget* view = toolViews_[kind];
  for (QWidget* other : toolViews_) {
    if (other == view) continue;
    superToolView_->layout()->removeWidget(other);
    other->hide();
  }
  superToolView_->layout()->addWidget(view);
  view->show();
  superToolView_->setFixedSize(view->size());
  setFixedSize(view->width() + kChromeWidth, kStripHeight);
  // Remembered so removeToolSelection knows which row's checks to clear.
  shownKind_ = kind;
}

// Moves only the pop-up's selection; the tool view itself changes through loadToolPaletteForPlan.
// A kind with no item leaves the pop-up as it was.
void PlanToolPaletteController::updateToolsetForPlan(int16_t kind) {
  const int index = toolsetPopUp_->findData(static_cast<int>(kind));
  if (index >= 0) toolsetPopUp_->setCurrentIndex(index);
}

void PlanToolPaletteController::toolsetPopUpButtonChanged() {
  loadToolPaletteForPlan(static_cast<int16_t>(toolsetPopUp_->currentData().toInt()));
}

// Clears checks in the shown row only; the hidden rows keep theirs.
void PlanToolPaletteController::removeToolSelection() {
  if (!ValidKind(shownKind_)) return;
  for (QToolButton* button : matrices_[shownKind_]) button->setChecked(false);
}

namespace {
// The custom door, window and skylight styles (kDoorCustom, kWindowCustom, kSkylightCustom of
// model/Attachments.h, whose field names collide with Qt's keywords here).
constexpr int16_t kCustomDoorStyle = 512, kCustomWindowStyle = 626, kCustomSkylightStyle = 806;
}  // namespace

// Points the content palette at the category a tool draws from: doors, windows and skylights only
// when their current style is the custom one (skylights use the windows category), accessories
// always. A matched tool also switches off category selection in the content palette; any other
// tool switches it back on.
void ApplyToolToContentPalette(uint16_t tool) {
  ContentPaletteController* palette = ContentPaletteController::sharedContentPaletteController();
  const DocState* ds = gCurDocument ? gCurDocument->itsDocState : nullptr;
  if (!palette || !ds) return;
  int32_t category = -1;
  if (tool == kToolDoor && ds->doorStyle == kCustomDoorStyle) category = kCategoryDoors;
  else if (tool == kToolWindow && ds->windowStyle == kCustomWindowStyle) category = kCategoryWindows;
  else if (tool == kToolSkylight && ds->skylightStyle == kCustomSkylightStyle) category = kCategoryWindows;
  else if (tool == kToolAccessory) category = kCategoryAccessories;
  if (category < 0) {
    palette->setCategorySelectionAbility(true);
    return;
  }
  palette->selectCategory(category, true);
  palette->setCategorySelectionAbility(false);
}

void PlanToolPaletteController::buttonClicked(int16_t kind, QToolButton* button) {
  // A click leaves the clicked cell selected, as in a radio matrix.
  button->setChecked(true);
  // The tag passed on is the tool code of the clicked button.
  selectTool(kind, ToolOfButton(button));
}

void PlanToolPaletteController::selectTool(int16_t kind, int32_t tag) {
  if (!ValidKind(kind)) return;
  const auto t = static_cast<int16_t>(tag);
  // Choosing the current tool again changes nothing, not even the check marks.
  if (t == static_cast<int16_t>(gCurTool)) return;
  // A tag of −1 searches only the rows that are showing; if the current tool has no cell there, no
  // cell is checked.
  if (t == -1) {
    // No cell left selected: the current tool's cell takes the selection again.
    for (int16_t k = 0; k < kPlanKinds; ++k) {
      if (toolViews_[k]->isHidden()) continue;
      for (QToolButton* button : matrices_[k])
        if (ToolOfButton(button) == gCurTool) {
          button->setChecked(true);
          return;
        }
    }
    return;
  }
  // Kept before gCurTool changes because toolChosen is told which tool was left.
  const uint16_t previous = gCurTool;
  gCurTool = static_cast<uint16_t>(t);
  ToolPaletteController::sharedToolPaletteController().removeToolSelection();
  // All rows are cleared first, then only the first cell in the clicked row that matches the new
  // tool is checked, so a tool with cells in two rows shows a single check.
  for (const auto& matrix : matrices_)
    for (QToolButton* button : matrix) button->setChecked(false);
  for (QToolButton* button : matrices_[kind])
    if (ToolOfButton(button) == gCurTool) {
      button->setChecked(true);
      break;
    }
  ApplyToolToContentPalette(gCurTool);
  SetDocumentCursor(Qt::CrossCursor);
  // Picking a drawing tool deselects everything in every layer.
  if (gCurDocument && gCurDocument->itsLayers) SelectAllLayers(gCurDocument->itsLayers, kSelectOff, 1);
  UpdateInspectorPropertiesState(true);
  Refresh();
  ZLKDocumentView::toolChosen(previous);
}

void PlanToolPaletteController::plantGrowthLeftButtonChanged() { stepPlantGrowth(-1); }
void PlanToolPaletteController::plantGrowthRightButtonChanged() { stepPlantGrowth(1); }

void PlanToolPaletteController::stepPlantGrowth(int16_t step) {
  if (!gCurDocument || !gCurDocument->itsDocState) return;
  DocState* ds = gCurDocument->itsDocState;
  const float before = ds->plantAge;
  // The navigation code is given the rounded current level and the step of −1 or +1, and it may
  // change plantAge.
  RealTimePlantGrowthD3D(RoundedPlantAge(ds), step);
  // The level is saved with the design but stores no undo step: the design is edited all the
  // same, within the step it stands at, and Undo and Redo bring the plants they put back to it.
  if (!(ds->plantAge == before)) NoteEditWithinStandingStep(gCurDocument);
  updatePlantGrowthIndicatorLevel();
  const float age = ds->plantAge;
  // Truncates rather than rounds, unlike the indicator; a non-finite or out-of-range age shows the
  // level-1 text.
  const int n = std::isfinite(age) && std::fabs(age) < 32768.0f ? static_cast<int>(age) : 1;
  SetStatusBar(PlantGrowthStatusText(n).toUtf8().constData());
}

void PlanToolPaletteController::updatePlantGrowthIndicatorLevel() {
  if (!gCurDocument || !gCurDocument->itsDocState) return;
  // Clamps the level into 1 to the maximum: with a maximum of 8, an age of 0 shows level 1 and
  // disables the left arrow, and an age of 9.6 rounds to 10, shows 8 and disables the right arrow;
  // with a maximum of 1 both arrows are disabled.
  const int16_t most = MaximumPlantAge();
  int16_t level = RoundedPlantAge(gCurDocument->itsDocState);
  if (level <= 0) level = 1;
  if (level > most) level = most;
  growthIndicator_->setRange(0, most);
  growthIndicator_->setValue(level);
  growthIndicator_->setToolTip(PlantGrowthStatusText(level));
  growthLeft_->setEnabled(level != 1);
  growthRight_->setEnabled(level != most);
}

void PlanToolPaletteController::showWindow() {
  // The visible flag is set before showing, the counterpart of windowWillClose clearing it.
  AppController::setPlanToolsVisible(true);
  AppController::keepPanelsWithMainWindow();
  show();
}

// The same "PlanToolPanel" key that windowWillClose saves the frame under.
void PlanToolPaletteController::setAutoSaveName() { AppController::restorePanelFrame(this, "PlanToolPanel"); }

void PlanToolPaletteController::windowWillClose() {
  AppController::savePanelFrame(this, "PlanToolPanel");
  AppController::setPlanToolsVisible(false);
}

UndoNameStack* PlanToolPaletteController::windowWillReturnUndoManager() const {
  // Undo and Redo pressed while this panel is in front act on the current design's undo stack;
  // with no document there is none.
  return gCurDocument ? gCurDocument->itsUndoManager : nullptr;
}

// Closing by the window's own button also saves the frame and clears the visible flag.
void PlanToolPaletteController::closeEvent(QCloseEvent* event) {
  windowWillClose();
  event->accept();
}

void AttachToolPalettes(ZLKWindowController* window) {
  PlanToolPaletteController& plan = PlanToolPaletteController::sharedPlanToolPaletteController();
  ToolPaletteController& edit = ToolPaletteController::sharedToolPaletteController();
  // The palettes follow the current tool set in this order: its row is loaded and the pop-up
  // matched, the edit palette's arrow tool is selected, no plan cell stays checked, and the growth
  // stepper reflects the design's plant age.
  plan.loadToolPaletteForPlan(gCurToolSet);
  plan.updateToolsetForPlan(gCurToolSet);
  edit.selectArrowTool();
  plan.removeToolSelection();
  plan.updatePlantGrowthIndicatorLevel();
  (void)window;
}
