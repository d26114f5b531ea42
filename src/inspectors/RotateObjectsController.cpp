// The rotate sheets.
#include "inspectors/RotateObjectsController.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>

#include "files/Undo.h"
#include "inspectors/ValueFields.h"
#include "model/Bounds.h"
#include "model/CommandWalkers.h"
#include "model/DocumentModel.h"
#include "model/ParallelObjects.h"
#include "model/PlanarTransforms.h"
#include "model/Services.h"
#include "model/TransformInfo.h"
#include "platform/Strings.h"

namespace {
// Looks up the localized text for a key as a QString.
QString Text(const char* key) { return QString::fromStdString(LocalizedString(key)); }

// Radians are shown as a plain number with every digit a float keeps, so that a converted
// angle turns by the same amount as the one typed.
void SetRadians(QLineEdit* field, double radians) { field->setText(QString::number(radians, 'g', 9)); }
}  // namespace

// Degrees has id 0 and radians id 1; shownUnit_ records which unit the field's text is in.
// wholePlan picks the title here and the command in applySheet.
RotateObjectsController::RotateObjectsController(QWidget* parent, const char* layout, bool wholePlan)
    : SheetController(parent, layout), wholePlan_(wholePlan) {
  setWindowTitle(Text(wholePlan ? "Rotate Entire Plan" : "Rotate Objects"));
  angleText = MakeSheetField(this, "angleText");
  form()->addRow(Text("Angle:"), angleText);
  angleUnitSysMatrix = new QButtonGroup(this);
  auto* degrees = new QRadioButton(Text("Degrees"), this);
  auto* radians = new QRadioButton(Text("Radians"), this);
  angleUnitSysMatrix->addButton(degrees, 0);
  angleUnitSysMatrix->addButton(radians, 1);
  degrees->setChecked(true);
  auto* row = new QHBoxLayout;
  row->addWidget(degrees);
  row->addWidget(radians);
  form()->addRow(row);
  connect(angleUnitSysMatrix, &QButtonGroup::idClicked, this, [this] { angleUnitSysMatrixChanged(); });
}

// Without a parent no sheet opens.
void RotateObjectsController::newRotateObjectsPanelForParent(QWidget* parent) {
  if (!parent) return;
  beginSheet(parent, new RotateObjectsController(parent, "RotateObjectsSheet", false));
}

RotatePlanController::RotatePlanController(QWidget* parent)
    : RotateObjectsController(parent, "RotatePlanSheet", true) {}

void RotatePlanController::newRotatePlanPanelForParent(QWidget* parent) {
  if (!parent) return;
  beginSheet(parent, new RotatePlanController(parent));
}

// The field starts at an angle of 0.
void RotateObjectsController::initializeControlStates() { SetFloatAngleItem(angleText, 0, 0); }

// Converts the typed text when the unit button changes. The text is read in the unit it was typed
// in, e.g. 90 becomes 1.57079633 on switching to radians and back to 90 on returning. 57.2957...
// is 180/π and 0.0174... is π/180.
void RotateObjectsController::angleUnitSysMatrixChanged() {
  const int unit = angleUnitSysMatrix->checkedId();
  // Clicking the button of the unit already shown converts nothing.
  if (unit == shownUnit_) return;
  // An entry that is no number stays as typed; OK refuses it.
  const TypedNumber typed = ReadTypedNumber(angleText, unit == 0 ? NumberKind::kRadians : NumberKind::kAngle);
  if (typed.accepted && unit == 0) {
    SetFloatAngleItem(angleText, static_cast<float>(typed.value * 57.29577951308232), 0);
  } else if (typed.accepted && unit == 1) {
    SetRadians(angleText, typed.value * 0.017453292519943295);
  }
  shownUnit_ = unit;
}

// Does nothing without layers, for an entry that cannot be read, or for an angle of 0. A degree
// angle is turned into radians for the transform record.
void RotateObjectsController::applySheet(ZLKDocumentModel* doc, DocState*) {
  if (!doc->itsLayers) return;
  const bool radians = angleUnitSysMatrix->checkedId() == 1;
  float angle = 0;
  if (!readNumber(angleText, radians ? NumberKind::kRadians : NumberKind::kAngle, &angle)) return;
  if (angle == 0) return;
  // The box starts inverted (±32000) so the first bounds found replace it. It is taken once before
  // the turn to pick the centre and once after to hold it.
  auto selectionBox = [doc] {
    Float3DRect box{};
    box.floatTop = box.floatLeft = box.floatBack = 32000;
    box.floatBottom = box.floatRight = box.floatFront = -32000;
    GetAllLayers3DBounds(doc->itsLayers, 1, &box, 1);
    return box;
  };
  // A turn after a turn takes the centre the first one took (see TransformCentre).
  static HeldTransformCentre held;
  float centre[3];
  TransformCentre(doc, selectionBox(), held, centre);
  TransformInfo record{};
  record.centre[0] = centre[0];
  record.centre[1] = 0;
  record.centre[2] = centre[2];
  record.angle = radians ? angle : static_cast<float>(angle * 0.017453292519943295);
  // A step only when the design changed: nothing selected, nothing moves.
  if (!wholePlan_) {
    // Flag 1 limits the walk to selected objects, and a walk reporting no change ends here with no
    // undo step; otherwise the centre is held from the bounds after the turn.
    if (!SelectedObjectAllLayers(doc->itsLayers, 1, kCmdRotateObjects, CommandArg::Transform(&record))) return;
    HoldTransformCentre(doc, selectionBox(), centre, &held);
    Refresh();
    StoreUndoIfChanged(LocalizedString("Rotate"), UndoCompare::kDesign);
    UpdateInspectorPropertiesState(true);
  } else {
    // Flag 0 walks every object. The root bounds of all layers are refreshed, and no centre is
    // held for the whole plan.
    if (!SelectedObjectAllLayers(doc->itsLayers, 0, kCmdRotatePlan, CommandArg::Transform(&record))) return;
    UpdateAllLayerRootBounds(doc->itsLayers, 0, 0, 0);
    Refresh();
    StoreUndoIfChanged(LocalizedString("Rotate Entire Plan"), UndoCompare::kDesign);
    UpdateInspectorPropertiesState(true);
  }
}
