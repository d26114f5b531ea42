// The move sheets.
#include "inspectors/MoveObjectsController.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "files/Undo.h"
#include "inspectors/ValueFields.h"
#include "model/CommandWalkers.h"
#include "model/DocumentModel.h"
#include "model/LineGeometry.h"
#include "model/ParallelObjects.h"
#include "model/Services.h"
#include "model/PlanarTransforms.h"
#include "model/TransformInfo.h"
#include "platform/Strings.h"

namespace {
// Looks up the localized text for a key and converts it to a QString.
QString Text(const char* key) { return QString::fromStdString(LocalizedString(key)); }
}

// wholePlan chooses both the title and the command applySheet sends. Button id 0 is rectangular
// and id 1 is polar.
MoveObjectsController::MoveObjectsController(QWidget* parent, const char* layout, bool wholePlan)
    : SheetController(parent, layout), wholePlan_(wholePlan) {
  setWindowTitle(Text(wholePlan ? "Move Entire Plan" : "Move Objects"));
  coordinateSysMatrix = new QButtonGroup(this);
  auto* rectangular = new QRadioButton(Text("Rectangular"), this);
  auto* polar = new QRadioButton(Text("Polar"), this);
  coordinateSysMatrix->addButton(rectangular, 0);
  coordinateSysMatrix->addButton(polar, 1);
  rectangular->setChecked(true);
  auto* row = new QHBoxLayout;
  row->addWidget(rectangular);
  row->addWidget(polar);
  form()->addRow(row);
  horizDistLabel = new QLabel(Text("X-Axis:"), this);
  vertDistLabel = new QLabel(Text("Y-Axis:"), this);
  horizDistText = MakeSheetField(this, "horizDistText");
  vertDistText = MakeSheetField(this, "vertDistText");
  form()->addRow(horizDistLabel, horizDistText);
  form()->addRow(vertDistLabel, vertDistText);
  // Switching systems relabels both fields and zeroes them, so a value meant for one system is
  // never read as the other.
  connect(coordinateSysMatrix, &QButtonGroup::idClicked, this, [this] { coordinateSysMatrixChanged(); });
}

void MoveObjectsController::newMoveObjectsPanelForParent(QWidget* parent) {
  if (!parent) return;
  // The sheet is made only with a parent. A null parent opens nothing.
  beginSheet(parent, new MoveObjectsController(parent, "MoveObjectsSheet", false));
}

MovePlanController::MovePlanController(QWidget* parent) : MoveObjectsController(parent, "MovePlanSheet", true) {}

void MovePlanController::newMovePlanPanelForParent(QWidget* parent) {
  if (!parent) return;
  beginSheet(parent, new MovePlanController(parent));
}

void MoveObjectsController::initializeControlStates() {
  SetFloatItem(horizDistText, 0);
  SetFloatItem(vertDistText, 0);
}

// Polar puts an angle in the first field, so that field is filled through the angle formatter.
void MoveObjectsController::coordinateSysMatrixChanged() {
  switch (coordinateSysMatrix->checkedId()) {
    case 0:
      horizDistLabel->setText(Text("X-Axis:"));
      vertDistLabel->setText(Text("Y-Axis:"));
      SetFloatItem(horizDistText, 0);
      SetFloatItem(vertDistText, 0);
      break;
    case 1:
      horizDistLabel->setText(Text("Angle:"));
      vertDistLabel->setText(Text("Distance:"));
      SetFloatAngleItem(horizDistText, 0, 0);
      SetFloatItem(vertDistText, 0);
      break;
    default:
      break;
  }
}

// With no layers, nothing is read or moved.
void MoveObjectsController::applySheet(ZLKDocumentModel* doc, DocState* ds) {
  if (!doc->itsLayers) return;
  TransformInfo record{};
  switch (coordinateSysMatrix->checkedId()) {
    case 0: {
      float x = 0, y = 0;
      if (!readNumber(horizDistText, NumberKind::kLength, &x) || !readNumber(vertDistText, NumberKind::kLength, &y))
        return;
      // A zero move returns before any command runs, so no undo step is stored.
      if (x == 0 && y == 0) return;
      record.delta[0] = ConvertWorldToScreen(x, ds, 0);
      // Plan z grows down the screen, so an upward y becomes a negative z delta.
      record.delta[2] = -ConvertWorldToScreen(y, ds, 0);
      break;
    }
    case 1: {
      float angle = 0, distance = 0;
      if (!readNumber(horizDistText, NumberKind::kAngle, &angle) ||
          !readNumber(vertDistText, NumberKind::kLength, &distance))
        return;
      // A zero distance moves nothing, whatever the angle.
      if (distance == 0) return;
      float dx = 0, dy = 0;
      // The constant is pi/180, so 90 degrees becomes about 1.5708 radians before the point is
      // computed.
      GetPointFromLengthAndAngle(static_cast<float>(angle * 0.017453292519943295),
                                 ConvertWorldToScreen(distance, ds, 0), &dx, &dy);
      record.delta[0] = dx;
      record.delta[2] = dy;
      break;
    }
    default:
      return;
  }
  // A move that would take points off the plan is refused whole by the walker, which says so.
  // A step only when the design changed: nothing selected, nothing moves.
  if (!wholePlan_) {
    // When the walker reports no move, the method returns with no refresh and no undo step.
    if (!SelectedObjectAllLayers(doc->itsLayers, 0, kCmdTranslateObjects, CommandArg::Transform(&record))) return;
    Refresh();
    StoreUndoIfChanged(LocalizedString("Move"), UndoCompare::kDesign);
  } else {
    if (!SelectedObjectAllLayers(doc->itsLayers, 0, kCmdMovePlan, CommandArg::Transform(&record))) return;
    // Moving the whole plan also updates every layer's root bounds before the redraw.
    UpdateAllLayerRootBounds(doc->itsLayers, 0, 0, 0);
    Refresh();
    StoreUndoIfChanged(LocalizedString("Move Entire Plan"), UndoCompare::kDesign);
  }
}
