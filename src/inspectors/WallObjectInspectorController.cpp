// The wall panes' shared controls and rules, and the pane of the selected walls.
#include "inspectors/WallObjectInspectorController.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "inspectors/InspectorController.h"
#include "inspectors/ValueFields.h"
#include "model/DocState.h"
#include "model/Services.h"
#include "model/Readouts.h"
#include "model/Records.h"
#include "model/Selection.h"
#include "model/WallFields.h"

namespace {

// Per-segment values live on the segment's first point, in this order.
float& SegmentValue(Poinz* p, int which) { return p->segmentFloats[which]; }
// The segment's dimension-from choice is the tag of a Dimension From cell: 0 centre, 1 exterior, 2
// interior, as the matrix built in the constructor labels them.
int16_t& DimensionFromOf(Poinz* p) { return p->segmentShort1; }
bool IsExteriorWall(const Objex* w) { return w->subtype == kSubExteriorWall; }
// The tolerance is inclusive: Near(12.0, 12.0004, 0.0005) is true, Near(12.0, 12.001, 0.0005) is
// false.
bool Near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

// Draws a 48 by 32 icon for a style row: row 0 gets a rectangle and any other row a five-point
// gable outline. Only rows 0 and 1 are ever drawn here.
QIcon DrawStyleImage(int row) {
  QPixmap image(48, 32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(QColor(200, 200, 200));
  if (row == 0) {
    painter.drawRect(8, 8, 32, 20);  // a plain wall of one height
  } else {
    const QPoint gable[] = {{8, 28}, {8, 12}, {24, 4}, {40, 12}, {40, 28}};
    painter.drawPolygon(gable, 5);  // a wall rising to a gable
  }
  return QIcon(image);
}

}  // namespace

// Returns which of the five height and pitch fields a style allows. A negative style, which the
// object pane sets when selected segments differ, turns them all off. Style 0 allows one field and
// style 1 four; styles 2 and 3 and styles 8 to 11 get fixed subsets; styles 4 to 7 and 12 up get
// all five.
WallStyleFields WallStyleRule(int32_t style) {
  if (style < 0) return {false, false, false, false, false};
  if (style == 0) return {true, false, false, false, false};
  if (style == 1) return {true, true, true, true, false};
  if (style == 2 || style == 3) return {true, true, false, false, false};
  if (style >= 8 && style <= 11) return {true, true, false, true, false};
  return {true, true, true, true, true};
}

// Checks the three heights against the style. For styles 4 to 7, height D must be at least both
// the base and height C, so base 96, C 120, D 110 is refused because 120 > 110. For styles 8 to 11
// the base must not exceed height C. Any other style accepts any heights.
bool WallHeightsAllowed(int32_t style, float base, float heightC, float heightD) {
  if (style >= 4 && style <= 7) return std::max(base, heightC) <= heightD;
  if (style >= 8 && style <= 11) return base <= heightC;
  return true;
}

// The style list is built from these two icons, so it has exactly two rows, 0 and 1.
QList<QIcon> WallStyleImages() { return {DrawStyleImage(0), DrawStyleImage(1)}; }

// Calls f with the first point of each segment whose two ends are both selected. A segment runs
// from a point to the next one, and on a closed wall the last point wraps to the first. For an
// open wall A-B-C with all points selected, f sees A and B; when the wall is closed it also sees
// C. A closed wall of one point, whose successor is itself, yields nothing.
void ForEachSelectedWallSegment(Objex* wall, const std::function<void(Poinz*)>& f) {
  if (!wall) return;
  for (Poinz* p = wall->firstPoint; p; p = p->next) {
    Poinz* n = p->next ? p->next : (wall->closed ? wall->firstPoint : nullptr);
    if (!n || n == p) continue;
    if (p->selected && n->selected) f(p);
  }
}

// Refreshes the wall's 3D form before its attachments and only then redraws it, so the attachments
// and the drawing follow the new shape.
void RebuildWall(Objex* wall) {
  Update3DWall(wall);
  UpdateAllWallAttachments(wall);
  ReRenderObject(wall);
}

// ---- Shared controls ----

WallInspectorBase::WallInspectorBase(const char* interfaceName)
    : InspectorPane(interfaceName), wallStyleImageArray(WallStyleImages()) {}

// Builds the controls shared by the object and tool panes, in row order. Both constructors call
// this before adding their own rows.
void WallInspectorBase::buildCommonControls() {
  wallStyleTableView = new QListWidget(view_);
  wallStyleTableView->setObjectName(QStringLiteral("wallStyleTableView"));
  wallStyleTableView->setIconSize(QSize(48, 32));
  wallStyleTableView->setFixedHeight(84);
  for (const QIcon& image : wallStyleImageArray) wallStyleTableView->addItem(new QListWidgetItem(image, QString()));
  addRow("Wall Style", wallStyleTableView);
  // Selection changes made while the pane is being filled are ignored; a pick by the user runs
  // tableViewSelectionDidChange inside asEdit.
  connect(wallStyleTableView, &QListWidget::itemSelectionChanged, this, [this] {
    if (!filling_) asEdit([this] { tableViewSelectionDidChange(); });
  });
  wallHeightText = addField("Base Height", "wallHeightText");
  wallPitchAText = addField("Pitch A", "wallPitchAText");
  wallPitchALabel = addLabel(": 12", "wallPitchALabel");
  wallPitchBText = addField("Pitch B", "wallPitchBText");
  wallPitchBLabel = addLabel(": 12", "wallPitchBLabel");
  wallHeightCText = addField("Height C", "wallHeightCText");
  wallHeightDText = addField("Height D", "wallHeightDText");
  wallThicknessText = addField("Thickness", "wallThicknessText");
  wallThicknessStepper = addStepper(nullptr, "wallThicknessStepper", 1.0, [this] { wallThicknessStepperChanged(); });
  studSpacingText = addField("Stud Spacing", "studSpacingText");
  autoFlooringButton = addCheck("Auto-Flooring", "autoFlooringButton", [this] { autoFlooringButtonChanged(); });
  floorDepthText = addField("Floor Depth", "floorDepthText");
  foundationButton = addCheck("Foundation", "foundationButton", [this] { foundationButtonChanged(); });
  foundationWidthText = addField("Footing Width", "foundationWidthText");
  displayDimsButton = addCheck("Display Dimensions", "displayDimsButton", [this] { displayDimsButtonChanged(); });
  displayCalloutsButton =
      addCheck("Display Callouts", "displayCalloutsButton", [this] { displayCalloutsButtonChanged(); });
}

// Enables the pitch and height fields the style allows. The base height field is touched only when
// withBase is set, so a pick in the list, which passes false, leaves it as it was.
void WallInspectorBase::applyStyleRule(int32_t style, bool withBase) {
  const WallStyleFields on = WallStyleRule(style);
  if (withBase) wallHeightText->setEnabled(on.base);
  wallPitchAText->setEnabled(on.pitchA);
  wallPitchBText->setEnabled(on.pitchB);
  wallHeightCText->setEnabled(on.heightC);
  wallHeightDText->setEnabled(on.heightD);
}

// Selects the list row for a style without emitting selection signals, so filling the pane never
// runs tableViewSelectionDidChange. A style with no row, such as -1 for mixed segments or any
// style above 1, clears the selection and scrolls back to the top. The earlier blocking state is
// restored rather than cleared, so a caller that had already blocked signals stays blocked.
void WallInspectorBase::selectStyleRow(int32_t row) {
  const bool was = wallStyleTableView->blockSignals(true);
  if (row >= 0 && row < wallStyleTableView->count()) {
    wallStyleTableView->setCurrentRow(row);
    wallStyleTableView->scrollToItem(wallStyleTableView->item(row));
  } else {
    wallStyleTableView->clearSelection();
    wallStyleTableView->setCurrentRow(-1);
    if (wallStyleTableView->count()) wallStyleTableView->scrollToItem(wallStyleTableView->item(0));
  }
  wallStyleTableView->blockSignals(was);
}

// Both pitch suffix labels show the same document-wide text.
void WallInspectorBase::setPitchLabels(const DocState* ds) {
  wallPitchALabel->setText(PitchSuffixText(ds));
  wallPitchBLabel->setText(PitchSuffixText(ds));
}

// ---- The object pane ----

WallObjectInspectorController::WallObjectInspectorController() : WallInspectorBase("WallObjectInspector") {
  // The shared rows come first and the object pane's own rows follow them.
  buildCommonControls();
  dimensionButtons = addMatrix("Dimension From", "dimensionButtons",
                               {{0, QStringLiteral("Centre")}, {1, QStringLiteral("Exterior")},
                                {2, QStringLiteral("Interior")}},
                               [this] { dimensionButtonsChanged(); });
  flipDimensionsButton =
      addCheck("Flip Dimensions", "flipDimensionsButton", [this] { flipDimensionsButtonChanged(); });
  ceilingBuilderButton =
      addButton("Ceiling Builder...", "ceilingBuilderButton", [this] { ceilingBuilderButtonChanged(); });
}

// One pane for the whole program, created on the first call and kept for the program's life.
WallObjectInspectorController* WallObjectInspectorController::sharedInspectorController() {
  static auto* controller = new WallObjectInspectorController;
  return controller;
}

// Called once per selected wall: init is true for the first wall, which sets each control, and
// false for the rest, which only lower controls to a mixed state where values differ. checkObjects
// stays 0 during the fill, so style list changes made here are not taken as edits.
void WallObjectInspectorController::updatePropertiesForObject(Objex* wall, bool init) {
  DocState* ds = InspectorDocState();
  if (!ds || !wall || wall->type != kObjWall) return;
  Fill fill(this);
  checkObjects = 0;
  setPitchLabels(ds);

  // The builder works on one selected wall: every selected wall passes here once per rebuild.
  if (init) ceilingBuilderButton->setEnabled(wall->pointCount > 2);
  else ceilingBuilderButton->setEnabled(false);

  // The four exterior-only controls are switched off by the first wall and back on by any exterior
  // wall, so they end up enabled when at least one selected wall is exterior.
  const bool exterior = IsExteriorWall(wall);
  if (init)
    for (QWidget* w : std::initializer_list<QWidget*>{autoFlooringButton, floorDepthText, foundationButton,
                                                      foundationWidthText})
      w->setEnabled(false);
  if (exterior)
    for (QWidget* w : std::initializer_list<QWidget*>{autoFlooringButton, floorDepthText, foundationButton,
                                                      foundationWidthText})
      w->setEnabled(true);

  if (init) {
    wallThicknessStepper->setValue(wall->width);
    wallThicknessStepper->setEnabled(true);
  } else {
    // A later wall keeps the stepper usable only if its width matches the stepper within 0.0005;
    // once disabled, the stepper stays disabled for the remaining walls.
    const bool same = Near(static_cast<float>(wallThicknessStepper->value()), wall->width, 0.0005f);
    wallThicknessStepper->setEnabled(same && wallThicknessStepper->isEnabled());
  }
  mergeFloat(wallThicknessText, wall->width, init);
  mergeFloat(studSpacingText, StudSpacingOf(wall), init);

  // A zero no-auto-floor value means the wall makes its floor.
  const bool makesFloor = NoAutoFloorOf(wall) == 0;
  if (init) {
    // The depth field follows the check box alone, on interior walls too (the box itself is
    // off limits there): a depth typed then still becomes the default for new walls.
    autoFlooringButton->setChecked(makesFloor);
    floorDepthText->setEnabled(makesFloor);
  } else {
    // Walls that disagree leave the box unchecked.
    if (autoFlooringButton->isChecked() != makesFloor) autoFlooringButton->setChecked(false);
    // An exterior wall enabled the field above: it still follows the box.
    floorDepthText->setEnabled(autoFlooringButton->isChecked());
  }
  mergeFloat(floorDepthText, FloorDepthOf(wall), init);

  // Only bit 0 of the plan mask counts, and only on exterior walls; the pane writes 1 for on and 2
  // for off.
  const bool hasFoundation = exterior && (wall->planMask & 1);
  if (init) {
    foundationButton->setChecked(hasFoundation);
    if (hasFoundation) foundationWidthText->setEnabled(true);
  } else if (!hasFoundation && foundationButton->isChecked()) {
    foundationButton->setChecked(false);
    foundationWidthText->setEnabled(false);
  }
  mergeFloat(foundationWidthText, FoundationWidthOf(wall), init);

  // The first wall shows the values of its segments; a wall without a selected segment
  // shows none.
  if (init)
    for (QLineEdit* f : {wallHeightText, wallPitchAText, wallPitchBText, wallHeightCText, wallHeightDText})
      blankField(f);
  // gCurPropertiesObjectCount grows by one for each selected segment across all walls.
  ForEachSelectedWallSegment(wall, [&](Poinz* p) {
    ++gCurPropertiesObjectCount;
    mergeFloat(wallHeightText, WallHeightOf(p), init);
    mergePitch(wallPitchAText, PitchAOf(p), init);
    mergePitch(wallPitchBText, PitchBOf(p), init);
    mergeFloat(wallHeightCText, HeightCOf(p), init);
    mergeFloat(wallHeightDText, HeightDOf(p), init);
    // A set display bit hides the item, so the boxes show the inverse: bit 1 clear checks Display
    // Dimensions, bit 2 clear checks Display Callouts.
    const bool dims = !(DisplayFlagsOf(p) & 1);
    const bool callouts = !(DisplayFlagsOf(p) & 2);
    if (init) {
      displayDimsButton->setChecked(dims);
      displayCalloutsButton->setChecked(callouts);
      dimensionButtons->selectCellWithTag(DimensionFromOf(p));
      gWallPropertiesStyle = WallStyleOf(p);
      selectStyleRow(gWallPropertiesStyle);
    } else {
      if (displayDimsButton->isChecked() != dims) displayDimsButton->setChecked(false);
      if (displayCalloutsButton->isChecked() != callouts) displayCalloutsButton->setChecked(false);
      // Segments with different dimension-from tags leave no cell selected.
      if (dimensionButtons->selectedTag() != DimensionFromOf(p)) dimensionButtons->deselectAllCells();
      // Once the style is -1 it stays -1, since no stored style equals it, and WallStyleRule then
      // turns every field off.
      if (gWallPropertiesStyle != WallStyleOf(p)) {
        gWallPropertiesStyle = -1;
        selectStyleRow(-1);
      }
    }
    applyStyleRule(gWallPropertiesStyle);
  });
  // Lets style list picks act as edits again now that the fill is done.
  checkObjects = 1;
}

// Applies a typed base height (which 0), pitch A (1), pitch B (2), height C (3) or height D (4) to
// every selected segment of every selected wall. which indexes the segment floats, the tool
// defaults and the undo labels alike. The document state is not checked here;
// controlTextDidEndEditing checks it before calling.
void WallObjectInspectorController::editSegmentField(QLineEdit* field, int which) {
  DocState* ds = InspectorDocState();
  const bool pitch = which == 1 || which == 2;
  float* defaults[5] = {&ds->wallHeight, &WallPitchAOf(ds), &WallPitchBOf(ds), &WallHeightCOf(ds),
                        &WallHeightDOf(ds)};
  float v = 0;
  bool accepted = readNumber(field, pitch ? NumberKind::kPitch : NumberKind::kLength, &v);
  // A negative pitch is taken as its size: -6 becomes 6.
  if (pitch) v = std::fabs(v);
  // Bounds are exclusive: a pitch must lie strictly between 0.01 and 51, a length strictly between
  // 0.01 and 10000.
  if (accepted) accepted = pitch ? (v > 0.01f && v < 51.0f) : (v > 0.01f && v < 10000.0f);
  // The heights must stand together under the shown style, the other two as their fields
  // show them (an emptied mixed field reads 0).
  if (accepted && !pitch) {
    auto shown = [&](QLineEdit* f) { return f == field ? v : GetFloatItem(f); };
    accepted = WallHeightsAllowed(gWallPropertiesStyle, shown(wallHeightText), shown(wallHeightCText),
                                  shown(wallHeightDText));
  }
  // A refused entry shows the field's tool default again and leaves walls and defaults untouched.
  if (!accepted) {
    if (pitch) echoPitch(field, *defaults[which]);
    else echoFloat(field, *defaults[which]);
    return;
  }
  bool changed = false;
  // Every selected wall is rebuilt, but the undo step is stored only if some segment's value
  // actually changed.
  ForEachSelectedOfType(kObjWall, [&](Objex* w) {
    ForEachSelectedWallSegment(w, [&](Poinz* p) {
      if (SegmentValue(p, which) != v) {
        SegmentValue(p, which) = v;
        changed = true;
      }
    });
    RebuildWall(w);
  });
  static const char* const kLabels[5] = {"Wall Base Height", "Wall Pitch A", "Wall Pitch B", "Wall Height C",
                                         "Wall Height D"};
  if (changed) StoreInspectorUndo(kLabels[which]);
  *defaults[which] = v;
  // Refresh comes before the echo, so the field ends up showing the accepted value.
  Refresh();
  if (pitch) echoPitch(field, v);
  else echoFloat(field, v);
}

// Routes an edited field: the five segment fields go to editSegmentField, while thickness, stud
// spacing, floor depth and footing width are handled here. Any other field is ignored.
void WallObjectInspectorController::controlTextDidEndEditing(QLineEdit* field) {
  DocState* ds = InspectorDocState();
  if (!ds || !InspectorCurLayer()) return;
  if (field == wallHeightText) return editSegmentField(field, 0);
  if (field == wallPitchAText) return editSegmentField(field, 1);
  if (field == wallPitchBText) return editSegmentField(field, 2);
  if (field == wallHeightCText) return editSegmentField(field, 3);
  if (field == wallHeightDText) return editSegmentField(field, 4);

  // A refused entry (an emptied mixed field too) shows the tool default again.
  float v = 0;
  const bool readable = readNumber(field, NumberKind::kLength, &v);
  if (field == wallThicknessText) {
    // Thickness must lie strictly between 0.1 and 73; a refusal restores both the text and the
    // stepper to the tool default.
    if (!readable || !(v > 0.1f && v < 73.0f)) {
      echoFloat(field, ds->wallThickness);
      showDefaultThicknessInStepper(ds, true);
      return;
    }
    applyWallThickness(ds, v, true);
    return;
  }
  if (field == studSpacingText) {
    // Stud spacing must be at least kLeastStudSpacing and below 73. It is stored per wall, not per
    // segment.
    if (!readable || !(v >= kLeastStudSpacing && v < 73.0f)) return echoFloat(field, ds->studSpacing);
    bool changed = false;
    ForEachSelectedOfType(kObjWall, [&](Objex* w) {
      if (StudSpacingOf(w) == v) return;
      StudSpacingOf(w) = v;
      changed = true;
    });
    if (changed) StoreInspectorUndo("Wall Stud Spacing");
    ds->studSpacing = v;
    echoFloat(field, v);  // framing shows nothing on the plan: no redraw
    return;
  }
  // Floor depth and footing width share the exclusive range 0.1 to 121 and apply only to exterior
  // walls. Interior walls keep their value, but the tool default still changes.
  if (field == floorDepthText || field == foundationWidthText) {
    const bool depth = field == floorDepthText;
    if (!readable || !(v > 0.1f && v < 121.0f))
      return echoFloat(field, depth ? DefaultFloorDepthOf(ds) : DefaultFoundationWidthOf(ds));
    bool changed = false;
    ForEachSelectedOfType(kObjWall, [&](Objex* w) {
      if (!IsExteriorWall(w)) return;
      float& value = depth ? FloorDepthOf(w) : FoundationWidthOf(w);
      if (value == v) return;
      value = v;
      // Typing a footing width turns the foundation on, both for the wall and for new walls.
      if (!depth) w->planMask = 1;
      RebuildWall(w);
      changed = true;
    });
    if (changed) StoreInspectorUndo(depth ? "Auto-Flooring Depth" : "Foundation Footing Width");
    if (depth) {
      DefaultFloorDepthOf(ds) = v;
    } else {
      DefaultFoundationWidthOf(ds) = v;
      ExteriorWallPlanMaskOf(ds) = 1;
    }
    Refresh();
    echoFloat(field, v);
  }
}

// The stepper value is normalized, checked against 1 to 72 inclusive and floored before use, so
// 12.7 becomes 12. Out of range, the stepper shows the tool default again.
void WallObjectInspectorController::wallThicknessStepperChanged() {
  DocState* ds = InspectorDocState();
  if (!ds || !InspectorCurLayer()) return;
  float v = static_cast<float>(wallThicknessStepper->value());
  NormalizeInputToPrecision(&v);
  if (!(v >= 1.0f && v <= 72.0f)) {
    showDefaultThicknessInStepper(ds, false);
    return;
  }
  applyWallThickness(ds, std::floor(v), false);
}

// Signals are blocked so that putting the default back does not call wallThicknessStepperChanged
// again.
void WallObjectInspectorController::showDefaultThicknessInStepper(const DocState* ds, bool enableStepper) {
  const bool was = wallThicknessStepper->blockSignals(true);
  wallThicknessStepper->setValue(ds->wallThickness);
  if (enableStepper) wallThicknessStepper->setEnabled(true);
  wallThicknessStepper->blockSignals(was);
}

// Sets the width of every selected wall, rebuilding only those that change, and makes v the
// default for new walls in both thickness settings. The stepper is updated with signals blocked,
// so this does not re-enter wallThicknessStepperChanged.
void WallObjectInspectorController::applyWallThickness(DocState* ds, float v, bool enableStepper) {
  bool changed = false;
  ForEachSelectedOfType(kObjWall, [&](Objex* w) {
    if (w->width == v) return;
    w->width = v;
    RebuildWall(w);
    changed = true;
  });
  if (changed) StoreInspectorUndo("Wall Thickness");
  ds->wallThickness = ds->wallSetting6 = v;
  Refresh();
  echoFloat(wallThicknessText, v);
  const bool was = wallThicknessStepper->blockSignals(true);
  wallThicknessStepper->setValue(v);
  if (enableStepper) wallThicknessStepper->setEnabled(true);
  wallThicknessStepper->blockSignals(was);
}

void WallObjectInspectorController::autoFlooringButtonChanged() {
  DocState* ds = InspectorDocState();
  if (!ds || !InspectorCurLayer()) return;
  const bool on = autoFlooringButton->isChecked();
  // The stored flag is the inverse of the box: 0 when auto-flooring is on, 1 when it is off.
  const uint16_t flag = on ? 0 : 1;
  bool changed = false;
  ForEachSelectedOfType(kObjWall, [&](Objex* w) {
    // Only exterior walls take the flag; the tool default changes whatever the selection holds.
    if (!IsExteriorWall(w) || NoAutoFloorOf(w) == flag) return;
    NoAutoFloorOf(w) = flag;
    RebuildWall(w);
    changed = true;
  });
  if (changed) StoreInspectorUndo("Auto-Flooring");
  NoAutoFloorOf(ds) = static_cast<int16_t>(flag);
  floorDepthText->setEnabled(on);
  Refresh();
}

void WallObjectInspectorController::foundationButtonChanged() {
  DocState* ds = InspectorDocState();
  if (!ds || !InspectorCurLayer()) return;
  const bool on = foundationButton->isChecked();
  // Foundation off is written as 2, not 0, and only bit 0 is ever read as the foundation.
  const int32_t mask = on ? 1 : 2;
  bool changed = false;
  ForEachSelectedOfType(kObjWall, [&](Objex* w) {
    if (!IsExteriorWall(w) || w->planMask == mask) return;
    w->planMask = mask;
    RebuildWall(w);
    changed = true;
  });
  if (changed) StoreInspectorUndo("Wall Foundation");
  ExteriorWallPlanMaskOf(ds) = mask;
  foundationWidthText->setEnabled(on);
  Refresh();
}

// When on, clears the bit on every selected segment, otherwise sets it, and does the same to the
// tool default. An undo step is stored whenever some segment is selected, even if every bit was
// already as asked.
void WallObjectInspectorController::editDisplayBit(int32_t bit, bool on, const char* label) {
  DocState* ds = InspectorDocState();
  if (!ds || !InspectorCurLayer()) return;
  bool any = false;
  ForEachSelectedOfType(kObjWall, [&](Objex* w) {
    ForEachSelectedWallSegment(w, [&](Poinz* p) {
      if (on) DisplayFlagsOf(p) &= ~bit;
      else DisplayFlagsOf(p) |= bit;
      any = true;
    });
  });
  if (any) StoreInspectorUndo(label);
  if (on) ds->wallDisplayFlags &= ~bit;
  else ds->wallDisplayFlags |= bit;
  Refresh();
}

void WallObjectInspectorController::displayDimsButtonChanged() {
  editDisplayBit(1, displayDimsButton->isChecked(), "Wall Auto-Dimensions");
}

void WallObjectInspectorController::displayCalloutsButtonChanged() {
  editDisplayBit(2, displayCalloutsButton->isChecked(), "Wall Callouts");
}

void WallObjectInspectorController::dimensionButtonsChanged() {
  DocState* ds = InspectorDocState();
  if (!ds || !InspectorCurLayer()) return;
  const int tag = dimensionButtons->selectedTag();
  // A negative tag, meaning no cell is selected, changes nothing.
  if (tag < 0) return;
  bool changed = false;
  ForEachSelectedOfType(kObjWall, [&](Objex* w) {
    ForEachSelectedWallSegment(w, [&](Poinz* p) {
      if (DimensionFromOf(p) == tag) return;
      DimensionFromOf(p) = static_cast<int16_t>(tag);
      changed = true;
    });
  });
  if (changed) StoreInspectorUndo("Dimension Wall Style");
  ds->wallDimensionFrom = static_cast<int16_t>(tag);
  Refresh();
}

void WallObjectInspectorController::flipDimensionsButtonChanged() {
  if (!InspectorDocState() || !InspectorCurLayer()) return;
  // Each selected segment's flip flag toggles, from 0 to 1 or from any nonzero value to 0. The
  // undo step is stored even when no segment was selected.
  ForEachSelectedOfType(kObjWall, [&](Objex* w) {
    ForEachSelectedWallSegment(w, [&](Poinz* p) { FlipDimensionOf(p) = FlipDimensionOf(p) ? 0 : 1; });
  });
  StoreInspectorUndo("Flip Wall Dimensions");
  Refresh();
}

void WallObjectInspectorController::ceilingBuilderButtonChanged() {
  // Does nothing unless the hook is set.
  if (InspectorControllerHooks().showCeilingBuilder) InspectorControllerHooks().showCeilingBuilder();
}

// Ignored while updatePropertiesForObject is filling the pane (checkObjects is 0) and when no row
// is actually selected. The chosen row number is stored as the style on each selected segment and
// as the default, and each selected wall is rebuilt.
void WallObjectInspectorController::tableViewSelectionDidChange() {
  DocState* ds = InspectorDocState();
  if (!checkObjects || !ds || !InspectorCurLayer()) return;
  const int row = wallStyleTableView->currentRow();
  if (row < 0 || !wallStyleTableView->currentItem() || !wallStyleTableView->currentItem()->isSelected()) return;
  bool changed = false;
  ForEachSelectedOfType(kObjWall, [&](Objex* w) {
    ForEachSelectedWallSegment(w, [&](Poinz* p) {
      if (WallStyleOf(p) == row) return;
      WallStyleOf(p) = row;
      changed = true;
    });
    RebuildWall(w);
  });
  if (changed) StoreInspectorUndo("Wall Style");
  ds->wallStyle = row;
  gWallPropertiesStyle = row;
  // The base field's enabled state is left as it was.
  applyStyleRule(row, false);
  Refresh();
}
