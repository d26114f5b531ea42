// Railings: the two sizes, the posts of the selected points and the curve buttons.
#include "inspectors/RailInspectorController.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "inspectors/GenericObjInspectorController.h"
#include "inspectors/ValueFields.h"
#include "model/DocState.h"
#include "model/Records.h"
#include "model/Services.h"
#include "model/StairFields.h"

namespace {
// The rail is updated before it is re-rendered, so the drawing shows the new geometry.
// editObjectFloat calls this for each railing it changes.
void RebuildRail(Objex* rail) {
  UpdateRailObject(rail);
  ReRenderObject(rail);
}
}  // namespace

// The two text fields get no handler here; their edits arrive through controlTextDidEndEditing.
RailInspectorController::RailInspectorController() : InspectorPane("RailInspector") {
  railHeightText = addField("Handrail Height", "railHeightText");
  balusterSpacingText = addField("Baluster Spacing", "balusterSpacingText");
  includePostButton = addCheck("Post at Point", "includePostButton", [this] { includePostButtonChanged(); });
  adjustCurveButton = addButton("Adjust Curve...", "adjustCurveButton", [this] { adjustCurveButtonChanged(); });
  straightenCurveButton =
      addButton("Straighten Curve", "straightenCurveButton", [this] { straightenCurveButtonChanged(); });
}

RailInspectorController* RailInspectorController::sharedInspectorController() {
  static auto* controller = new RailInspectorController;
  return controller;
}

// With no rail, the fields show the tool defaults and the per-point controls hide. An object that
// is not a railing leaves the controls as they are.
void RailInspectorController::updatePropertiesForObject(Objex* rail, bool init) {
  DocState* ds = InspectorDocState();
  if (!ds) return;
  Fill fill(this);
  if (!rail) {
    SetFloatItem(railHeightText, ds->railHeight);
    SetFloatItem(balusterSpacingText, ds->railBalusterSpacing());
    for (QWidget* w : std::initializer_list<QWidget*>{includePostButton, adjustCurveButton, straightenCurveButton})
      w->hide();
    return;
  }
  if (rail->type != kObjRailing) return;
  mergeFloat(railHeightText, RailHeightOf(rail), init);
  mergeFloat(balusterSpacingText, RailBalusterSpacingOf(rail), init);
  // With init, each selected point overwrites the box, so the last one decides. Later calls clear
  // it on any disagreement, e.g. one post and one plain point leave it unchecked.
  for (Poinz* p = rail->firstPoint; p; p = p->next) {
    if (!p->selected) continue;
    const bool post = (p->segmentFlags & kDeckSegmentPost) != 0;
    if (init) includePostButton->setChecked(post);
    else if (includePostButton->isChecked() != post) includePostButton->setChecked(false);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{includePostButton, adjustCurveButton, straightenCurveButton})
    w->show();
}

// Both sizes accept 0.01..10000 and rebuild each railing they change.
void RailInspectorController::controlTextDidEndEditing(QLineEdit* field) {
  DocState* ds = InspectorDocState();
  if (!ds || !InspectorCurLayer()) return;
  if (field == railHeightText)
    editObjectFloat(field, kObjRailing, 0.01f, 10000.0f, RailHeightOf, ds->railHeight, "Handrail Height", false,
                    RebuildRail);
  else if (field == balusterSpacingText)
    editObjectFloat(field, kObjRailing, 0.01f, 10000.0f, RailBalusterSpacingOf, ds->railBalusterSpacing(),
                    "Baluster Spacing", false, RebuildRail);
}

// Applies the box to the selected points of every selected railing. An undo step is stored only if
// some point changed, but the inspector always refreshes.
void RailInspectorController::includePostButtonChanged() {
  if (!InspectorDocState() || !InspectorCurLayer()) return;
  const bool on = includePostButton->isChecked();
  bool found = false;
  ForEachSelectedOfType(kObjRailing, [&](Objex* rail) {
    bool any = false;
    for (Poinz* p = rail->firstPoint; p; p = p->next) {
      if (!p->selected) continue;
      // A point that already has its post as asked is left as it is: no step for no change.
      const int32_t flags = on ? p->segmentFlags | kDeckSegmentPost : p->segmentFlags & ~kDeckSegmentPost;
      if (flags == p->segmentFlags) continue;
      p->segmentFlags = flags;
      any = true;
    }
    // A railing with no changed point is neither rebuilt nor counted.
    if (!any) return;
    RebuildRail(rail);
    found = true;
  });
  if (found) StoreInspectorUndo("Handrail Posts");
  Refresh();
}

// The curve buttons act on the whole selection through the shared smoothing helpers.
void RailInspectorController::adjustCurveButtonChanged() { InspectorSmoothSelected(); }
void RailInspectorController::straightenCurveButtonChanged() { InspectorUnsmoothSelected(); }
