// The plan settings sheets.
#include "inspectors/PlanSettingsSheets.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "files/Undo.h"
#include "inspectors/SheetHooks.h"
#include "inspectors/ValueFields.h"
#include "model/CommandWalkers.h"
#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/Floors2D.h"
#include "model/Services.h"
#include "model/PlanarTransforms.h"
#include "model/Records.h"
#include "model/SelectionState.h"
#include "model/TopoGrid.h"
#include "platform/Alerts.h"
#include "platform/Strings.h"

namespace {
// Looks up the key with LocalizedString and converts the result for Qt widgets.
QString Text(const char* key) { return QString::fromStdString(LocalizedString(key)); }

// Rebuilds the shared selection state. It is cleared first, then every top-level object on all
// layers is sent the update command, and only after that are the controls refreshed from the
// result.
void ShowSelectionElevation(ZLKDocumentModel* doc, DocState* ds) {
  ClearSelectionState40(ds, &ds->selectionState40);
  TopLevelObjectAllLayers(doc->itsLayers, kCmdUpdateSelectionState40, CommandArg::Doc(ds));
  UpdateSelectionState40Controls(&ds->selectionState40);
}
}  // namespace

// Returns a reference, so callers both read the true north angle and assign it through this
// function, as CompassController does.
float& TrueNorthAngle(DocState* ds) { return ds->setting311; }

// ---- Working elevation ----

WorkingElevationController::WorkingElevationController(QWidget* parent)
    : SheetController(parent, "WorkingElevationSheet") {
  setWindowTitle(Text("Working Elevation"));
  elevationText = MakeSheetField(this, "elevationText");
  form()->addRow(Text("Working elevation:"), elevationText);
}

void WorkingElevationController::newWorkingElevationSheetForParent(QWidget* parent) {
  if (parent) beginSheet(parent, new WorkingElevationController(parent));
}

void WorkingElevationController::initializeControlStates() {
  const DocState* ds = CurDocState();
  // Shows 0 when there is no current document state.
  SetFloatItem(elevationText, ds ? ds->baseElevation : 0);
  // noteShown records the displayed text, so applySheet can use untouched to tell whether the user
  // edited it.
  noteShown(elevationText);
}

void WorkingElevationController::applySheet(ZLKDocumentModel* doc, DocState* ds) {
  // Starting from the stored value lets an untouched field keep it without being parsed. A field
  // that fails to parse returns with nothing stored and nothing flagged.
  float v = ds->baseElevation;
  if (!untouched(elevationText) && !readNumber(elevationText, NumberKind::kLength, &v)) return;
  // A value outside the range is refused and nothing is stored.
  if (!(v > -1201 && v < 1201)) {
    // The alert waits for afterClosing. The exclusive bounds -1201 and 1201 are the alert's -100'
    // 1" and 100' 1" in inches.
    refused_ = true;
    return;
  }
  ds->baseElevation = v;
  // The selection's elevation display is rebuilt only when the document has layers.
  if (doc->itsLayers) ShowSelectionElevation(doc, ds);
  Refresh();
  StoreUndo(LocalizedString("Working Elevation"));
}

void WorkingElevationController::afterClosing() {
  if (refused_)
    ShowAlert("Invalid working elevation entered.",
              "The working elevation must be greater than -100' 1\" and less than 100' 1\".");
}

// ---- Ceiling height ----

CeilingHeightController::CeilingHeightController(QWidget* parent) : SheetController(parent, "CeilingHeightSheet") {
  setWindowTitle(Text("Ceiling Height"));
  heightText = MakeSheetField(this, "heightText");
  form()->addRow(Text("Ceiling height:"), heightText);
}

void CeilingHeightController::newCeilingHeightSheetForParent(QWidget* parent, Layer* targetLayer) {
  // The sheet opens only when both a parent and a target layer are given.
  if (!parent || !targetLayer) return;
  auto* sheet = new CeilingHeightController(parent);
  sheet->setTargetLayer(targetLayer);
  beginSheet(parent, sheet);
}

void CeilingHeightController::initializeControlStates() {
  // Without a target layer, the field shows 96 but is not recorded as shown.
  SetFloatItem(heightText, targetLayer ? targetLayer->height : 96.0f);
  if (targetLayer) noteShown(heightText);
}

void CeilingHeightController::applySheet(ZLKDocumentModel*, DocState* ds) {
  if (!targetLayer) return;
  float v = targetLayer->height;
  if (!untouched(heightText) && !readNumber(heightText, NumberKind::kLength, &v)) return;
  // An unchanged height returns before the range check, so re-entering the current value raises no
  // alert and stores no undo step.
  if (v == targetLayer->height) return;
  // Both bounds are inclusive: 12 and 1000 are accepted.
  if (!(v >= 12 && v <= 1000)) {
    refused_ = true;
    return;
  }
  // The difference is taken before the layer's height is overwritten. Example: raising 96 to 108
  // passes 12 to both raise calls.
  const float change = v - targetLayer->height;
  targetLayer->height = v;
  // The walls that reached the ceiling follow it, and the floors above, which stand on this
  // one, move with it.
  RaiseWallsToCeiling(targetLayer, change);
  RaiseFloorsAbove(targetLayer, change);
  if (TheSheetHooks().updateViewingHeight) TheSheetHooks().updateViewingHeight();
  RenderAllLayers();
  // After every layer is redrawn, the selection state is cleared and its controls are updated, so
  // the controls do not keep values from before the change.
  ClearSelectionState40(ds, &ds->selectionState40);
  UpdateSelectionState40Controls(&ds->selectionState40);
  // A selected wall, stairway or floor that followed the ceiling shows its new height.
  UpdateInspectorPropertiesState(true);
  Refresh();
  // Each pair maps a layer name to its undo label. strcmp compares the layer's whole name exactly.
  static const char* const kFloors[][2] = {{"First Floor", "First Floor Ceiling Height"},
                                           {"Second Floor", "Second Floor Ceiling Height"},
                                           {"Third Floor", "Third Floor Ceiling Height"}};
  for (const auto& floor : kFloors)
    if (std::strcmp(targetLayer->name, floor[0]) == 0) StoreUndo(LocalizedString(floor[1]));
}

void CeilingHeightController::afterClosing() {
  if (refused_)
    ShowAlert("Invalid ceiling height entered.",
              "The ceiling height can be no less than 1' and no greater than 83'.");
}

// ---- Trace image scale ----

TraceImageScaleController::TraceImageScaleController(QWidget* parent)
    : SheetController(parent, "TraceImageScaleSheet") {
  setWindowTitle(Text("Floorplan Trace Image Scale"));
  horScaleText = MakeSheetField(this, "horScaleText");
  verScaleText = MakeSheetField(this, "verScaleText");
  form()->addRow(Text("Horizontal (%):"), horScaleText);
  form()->addRow(Text("Vertical (%):"), verScaleText);
  auto* defaults = new QPushButton(Text("Defaults"), this);
  defaults->setObjectName("defaultsButton");
  form()->addRow(defaults);
  // The Defaults button only refills both fields with 100; nothing is stored until the sheet is
  // applied.
  connect(defaults, &QPushButton::clicked, this, [this] { defaultsButtonChanged(); });
}

void TraceImageScaleController::newTraceImageScaleSheetForParent(QWidget* parent) {
  if (parent) beginSheet(parent, new TraceImageScaleController(parent));
}

void TraceImageScaleController::initializeControlStates() {
  const DocState* ds = CurDocState();
  if (!ds) return;
  // Stored factors are shown as percentages with up to seven significant digits, so 1.5 shows as
  // 150.
  horScaleText->setText(QString::number(static_cast<double>(ds->traceImageScaleX) * 100, 'g', 7));
  verScaleText->setText(QString::number(static_cast<double>(ds->traceImageScaleY) * 100, 'g', 7));
  noteShown(horScaleText);
  noteShown(verScaleText);
}

void TraceImageScaleController::defaultsButtonChanged() {
  horScaleText->setText(QStringLiteral("100"));
  verScaleText->setText(QStringLiteral("100"));
}

void TraceImageScaleController::applySheet(ZLKDocumentModel*, DocState* ds) {
  float percentH = 0, percentV = 0;
  // An unedited field keeps the exact stored factor instead of a value read back from the
  // percentage text.
  const bool keepH = untouched(horScaleText), keepV = untouched(verScaleText);
  // If either field fails to parse, the apply ends with nothing stored.
  if ((!keepH && !readNumber(horScaleText, NumberKind::kDecimal, &percentH)) ||
      (!keepV && !readNumber(verScaleText, NumberKind::kDecimal, &percentV)))
    return;
  // Example: typing 150 gives a factor of 1.5.
  const double h = keepH ? ds->traceImageScaleX : static_cast<double>(percentH) / 100;
  const double v = keepV ? ds->traceImageScaleY : static_cast<double>(percentV) / 100;
  // A factor of 0 or less would hide or mirror the image: refused.
  if (!(h > 0) || !(v > 0)) {
    refused_ = true;
    return;
  }
  // Values are compared after narrowing to float, the stored type, so re-entering the same values
  // stores no undo step.
  if (static_cast<float>(h) == ds->traceImageScaleX && static_cast<float>(v) == ds->traceImageScaleY) return;
  ds->traceImageScaleX = static_cast<float>(h);
  ds->traceImageScaleY = static_cast<float>(v);
  Refresh();
  StoreUndo(LocalizedString("Resize Floorplan Trace Image"));
}

void TraceImageScaleController::afterClosing() {
  if (refused_)
    ShowAlert("Invalid trace image scale entered.", "Each scale must be a number greater than 0 percent.");
}

// ---- Lot size ----

LotSizeController::LotSizeController(QWidget* parent) : SheetController(parent, "LotSizeSheet") {
  setWindowTitle(Text("Lot Size"));
  widthText = MakeSheetField(this, "widthText");
  depthText = MakeSheetField(this, "depthText");
  widthTextLabel = new QLabel(Text("feet"), this);
  depthTextLabel = new QLabel(Text("feet"), this);
  form()->addRow(Text("Width:"), widthText);
  form()->addRow(QString(), widthTextLabel);
  form()->addRow(Text("Depth:"), depthText);
  form()->addRow(QString(), depthTextLabel);
}

void LotSizeController::newLotSizeSheetForParent(QWidget* parent) {
  if (parent) beginSheet(parent, new LotSizeController(parent));
}

void LotSizeController::initializeControlStates() {
  const DocState* ds = CurDocState();
  if (!ds) return;
  // planBounds is in screen units. Its width and depth are converted to world inches, then to feet
  // or meters for display.
  float width = ConvertScreenToWorld(ds->planBounds.floatRight - ds->planBounds.floatLeft, ds, 0);
  float depth = ConvertScreenToWorld(ds->planBounds.floatBottom - ds->planBounds.floatTop, ds, 0);
  const bool metric = ds->measureSystem == kMeasureMetric;
  width = metric ? ConvertInchesToMeters(width) : ConvertInchesToFeet(width);
  depth = metric ? ConvertInchesToMeters(depth) : ConvertInchesToFeet(depth);
  // The lot rectangle comes from the design file: sizes beyond the field show its nearest end.
  SetLongItem(widthText, TruncToInt32(width));
  SetLongItem(depthText, TruncToInt32(depth));
  widthTextLabel->setText(Text(metric ? "meters" : "feet"));
  depthTextLabel->setText(Text(metric ? "meters" : "feet"));
}

void LotSizeController::applySheet(ZLKDocumentModel*, DocState* ds) {
  int32_t typedWidth = 0, typedDepth = 0;
  // Whole feet or meters, as the labels say: a number alone, or a length in any form a length
  // field takes ("25 m", "1200\"").
  const float unitInches = ds->measureSystem == kMeasureImperial ? ConvertFeetToInches(1) : ConvertMetersToInches(1);
  // If either field fails to parse, the lot stays as it was.
  if (!readWholeUnits(widthText, unitInches, &typedWidth) || !readWholeUnits(depthText, unitInches, &typedDepth))
    return;
  // Out-of-range values are clamped rather than refused: 0 becomes 1, and 5000 becomes 1000.
  float w = static_cast<float>(std::clamp(typedWidth, 1, 1000));
  float d = static_cast<float>(std::clamp(typedDepth, 1, 1000));
  if (ds->measureSystem == kMeasureImperial) {
    w = ConvertFeetToInches(w);
    d = ConvertFeetToInches(d);
  } else {
    w = ConvertMetersToInches(w);
    d = ConvertMetersToInches(d);
  }
  // The lot becomes a rectangle centred on the origin. Example: a width of 100 feet is 1200
  // inches, so left is -600 and right is 600 before conversion to screen units.
  ds->planBounds.floatTop = ConvertWorldToScreen(-d / 2, ds, 0);
  ds->planBounds.floatLeft = ConvertWorldToScreen(-w / 2, ds, 0);
  ds->planBounds.floatBottom = ConvertWorldToScreen(d / 2, ds, 0);
  ds->planBounds.floatRight = ConvertWorldToScreen(w / 2, ds, 0);
  // SetupTopoGrid and SetLotElevation run after all four bounds are written, so both see the new
  // lot. The render flag then asks for a redraw.
  SetupTopoGrid();
  SetLotElevation();
  gRefreshRender = 1;
  // The recentring hook is optional and is called only when it is set.
  if (TheSheetHooks().recentreDesignView) TheSheetHooks().recentreDesignView();
  // Stored so that the design counts as edited and Undo takes the change back.
  StoreUndo(LocalizedString("Lot Size"));
}

// ---- Compass ----

CompassController::CompassController(QWidget* parent) : SheetController(parent, "CompassSheet") {
  setWindowTitle(Text("True North"));
  angleSlider = new QSlider(Qt::Horizontal, this);
  angleSlider->setObjectName("angleSlider");
  // The slider covers whole degrees from 0 to 360. Moving it rewrites the text field, which is
  // what applySheet reads.
  angleSlider->setRange(0, 360);
  angleText = MakeSheetField(this, "angleText");
  form()->addRow(Text("Angle:"), angleText);
  form()->addRow(angleSlider);
  connect(angleSlider, &QSlider::valueChanged, this, [this] { angleSliderChanged(); });
}

void CompassController::newCompassSheetForParent(QWidget* parent) {
  if (parent) beginSheet(parent, new CompassController(parent));
}

void CompassController::initializeControlStates() {
  DocState* ds = CurDocState();
  const float angle = ds ? TrueNorthAngle(ds) : 0;
  SetFloatAngleItem(angleText, angle, 0);
  // The blocker stops setValue from firing angleSliderChanged, which would overwrite the exact
  // text with the rounded slider value.
  const QSignalBlocker block(angleSlider);
  // Rounds half up, so 45.5 sets the slider to 46.
  angleSlider->setValue(TruncToInt32(std::floor(angle + 0.5)));
}

void CompassController::angleSliderChanged() {
  SetFloatAngleItem(angleText, static_cast<float>(angleSlider->value()), 0);
}

void CompassController::applySheet(ZLKDocumentModel*, DocState* ds) {
  float typed = 0;
  if (!readNumber(angleText, NumberKind::kAngle, &typed)) return;
  // Rounds to whole degrees, and a result below 0 or above 360 becomes 0. Example: 359.6 gives
  // 360, while -0.6 rounds to -1 and so becomes 0.
  double a = std::floor(static_cast<double>(typed) + 0.5);
  if (a < 0 || a > 360) a = 0;
  TrueNorthAngle(ds) = static_cast<float>(a);
  // Stored so that the design counts as edited and Undo takes the change back.
  StoreUndo(LocalizedString("True North"));
}
