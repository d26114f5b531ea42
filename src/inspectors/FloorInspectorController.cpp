// Floors and cut-outs: thickness, automatic dimensions and the curve buttons.
#include "inspectors/FloorInspectorController.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "inspectors/GenericObjInspectorController.h"
#include "inspectors/ValueFields.h"
#include "model/DocState.h"
#include "model/HitTest.h"
#include "model/Services.h"
#include "model/Records.h"
#include "model/Selection.h"
#include "model/StandAloneWalk.h"
#include "platform/Strings.h"

namespace {
// Floors and cut-outs share one pane, so each routine in this file that filters objects accepts
// both kinds.
bool IsFloorKind(const Objex* o) { return o->type == kObjFloor || o->type == kObjCutout; }
// Thickness lives in the third parameter slot. It is returned by reference, so an edit writes
// straight into the object.
float& ThicknessOf(Objex* o) { return o->params[2]; }
// Bit 0: the outline shows its automatic dimensions.
int32_t& OptionFlagsOf(Objex* o) { return o->extraLong; }

// Runs f on each selected floor or cut-out of the current layer. It does nothing when no document
// layer is current.
void ForEachSelectedFloor(const std::function<void(Objex*)>& f) {
  Layer* layer = InspectorCurLayer();
  if (!layer) return;
  // The floors in groups the user made as alone.
  ForEachObjectAsAlone(layer->firstObject, [&](Objex* o) {
    if (IsFloorKind(o) && IsObjectSelected(o)) f(o);
  });
}
}  // namespace

// Rows appear in the order added. The check and the two buttons send their clicks through the
// pane's edit wrapper, so a click made while the pane is being filled does nothing.
FloorInspectorController::FloorInspectorController() : InspectorPane("FloorInspector") {
  objectTypeLabel = addLabel("Floor Properties", "objectTypeLabel");
  floorThicknessText = addField("Thickness", "floorThicknessText");
  displayDimsButton = addCheck("Display Dimensions", "displayDimsButton", [this] { displayDimsButtonChanged(); });
  adjustCurveButton = addButton("Adjust Curve...", "adjustCurveButton", [this] { adjustCurveButtonChanged(); });
  straightenCurveButton =
      addButton("Straighten Curve", "straightenCurveButton", [this] { straightenCurveButtonChanged(); });
}

// There is one pane for the program's life. It is made on the first call and never deleted, so its
// view and remembered field text last between selections.
FloorInspectorController* FloorInspectorController::sharedInspectorController() {
  static auto* controller = new FloorInspectorController;
  return controller;
}

// Fills the pane from a floor, or from the current tool's defaults when floor is null. init is
// true for the first floor of a selection and false for each later floor merged into it.
void FloorInspectorController::updatePropertiesForObject(Objex* floor, bool init) {
  DocState* ds = InspectorDocState();
  if (!ds) return;
  // Fill blocks the controls' signals while they are set here, so no edit fires. When it ends, it
  // records the text each field shows.
  Fill fill(this);
  if (!floor) {
    // With no object the title follows the tool. Any other tool keeps whatever title was set last.
    const char* title = gCurTool == 7062   ? "Floor Properties"
                        : gCurTool == 7063 ? "Floor Cutout Properties"
                        : gCurTool == 7606 ? "Deck Cutout Properties"
                                           : nullptr;
    if (title) objectTypeLabel->setText(QString::fromStdString(LocalizedString(title)));
    SetFloatItem(floorThicknessText, ds->floorThickness);
    // The tool defaults hold no per-object flag, so only the thickness shows.
    for (QWidget* w : std::initializer_list<QWidget*>{displayDimsButton, adjustCurveButton, straightenCurveButton})
      w->hide();
    return;
  }
  // Any other object type leaves the pane as it is.
  if (!IsFloorKind(floor)) return;
  // A floor whose thickness differs from the first one blanks the field, which marks the value as
  // mixed.
  mergeFloat(floorThicknessText, ThicknessOf(floor), init);
  const bool dims = OptionFlagsOf(floor) & 1;
  // Later floors can only clear the check. With floors that are on, on, off the check ends
  // unchecked, and a fourth floor that is on keeps it unchecked.
  if (init) displayDimsButton->setChecked(dims);
  else if (displayDimsButton->isChecked() != dims) displayDimsButton->setChecked(false);
  for (QWidget* w : std::initializer_list<QWidget*>{displayDimsButton, adjustCurveButton, straightenCurveButton})
    w->show();
}

// Applies a typed thickness to each selected floor and cut-out and stores one undo step for all of
// them. The value also becomes the tool's default thickness.
void FloorInspectorController::controlTextDidEndEditing(QLineEdit* field) {
  DocState* ds = InspectorDocState();
  if (!ds || !InspectorCurLayer() || field != floorThicknessText) return;
  float v = 0;
  // A refused entry (an emptied mixed field too) shows the tool default again.
  if (!readNumber(field, NumberKind::kLength, &v) || !(v > 0.01f && v < 10000.0f))
    return echoFloat(field, ds->floorThickness);
  bool changed = false;
  ForEachSelectedFloor([&](Objex* o) {
    // Floors that already have the value are skipped, so re-entering the same value stores no
    // undo.
    if (ThicknessOf(o) == v) return;
    ThicknessOf(o) = v;
    // The skirting is rebuilt before the object is drawn again, so the drawing uses the new
    // thickness.
    Update3DFloorSkirting(o);
    ReRenderObject(o);
    changed = true;
  });
  if (changed) StoreInspectorUndo("Flooring Thickness");
  Refresh();
  // The default takes the value even when no floor changed.
  ds->floorThickness = v;
  echoFloat(field, v);
}

// Sets or clears bit 0 on each selected floor to match the check. Only floors that actually change
// count, so a click that changes nothing stores no undo.
void FloorInspectorController::displayDimsButtonChanged() {
  if (!InspectorDocState() || !InspectorCurLayer()) return;
  const bool on = displayDimsButton->isChecked();
  bool any = false;
  ForEachSelectedFloor([&](Objex* o) {
    if (((OptionFlagsOf(o) & 1) != 0) == on) return;
    if (on) OptionFlagsOf(o) |= 1;
    else OptionFlagsOf(o) &= ~1;
    any = true;
  });
  if (any) StoreInspectorUndo("Floor Auto-Dimensions");
  Refresh();
}

// Neither curve button keeps any state in this pane; each hands the work to an inspector-wide
// routine.
void FloorInspectorController::adjustCurveButtonChanged() { InspectorSmoothSelected(); }
void FloorInspectorController::straightenCurveButtonChanged() { InspectorUnsmoothSelected(); }
