// The floor and roof panes: thickness, pitch by ratio, angle and stepper, the soffit
// options of the roof panel tools, and the title kept after the cut-out tool.
#include "InspectorTestSupport.h"
#include "inspectors/FloorInspectorController.h"
#include "inspectors/Roof2InspectorController.h"
#include "inspectors/ValueFields.h"

namespace {

class FloorRoofInspectorTest : public InspectorTest {
 protected:
  // Keeps the pitch in the roof's width, which the pitch ratio and angle fields read and write.
  Objex* addRoof(float pitch) {
    Objex* r = addSquare(kObjRoof);
    r->width = pitch;
    return r;
  }
};

// Ratios 0 and 1000 are accepted as the bounds, and 1000 also becomes the default pitch. 1000.5 is
// refused, leaving the roof at 1000.
TEST_F(FloorRoofInspectorTest, PitchLimits) {
  Objex* roof = addRoof(6);
  update();
  EXPECT_EQ(shownName(), "Roof1Inspector");
  type("pitchRatioText", "0");
  EXPECT_EQ(roof->width, 0);
  type("pitchRatioText", "1000");
  EXPECT_EQ(roof->width, 1000);
  EXPECT_EQ(ds->newRoofPitch(), 1000);
  EXPECT_EQ(ds->roofPitch, 1000);
  type("pitchRatioText", "1000.5");
  EXPECT_EQ(roof->width, 1000);
  update();
  // The angle becomes rise per 12 of run: 12 × tan(89.3125°) ≈ 12 × 83.34 ≈ 1000.1, which is
  // within the ratio limit. At 89.4° the ratio passes 1000, so that angle is refused and the width
  // stays the same.
  type("pitchAngleText", "89.3125");
  EXPECT_NEAR(roof->width, 12.0f * std::tan(89.3125 * M_PI / 180.0), 0.5);
  const float steep = roof->width;
  type("pitchAngleText", "89.4");
  EXPECT_EQ(roof->width, steep);
  // 45° gives a ratio of 12, and the stepper follows the typed angle.
  type("pitchAngleText", "45");
  EXPECT_NEAR(roof->width, 12, 0.001);
  EXPECT_NEAR(control<QDoubleSpinBox>("pitchRatioStepper")->value(), 12, 0.001);
}

// A refused entry (an emptied field too) shows the tool default again, not the selected
// object's value: a refused ratio in both pitch fields, a refused angle in the angle field
// only. Nothing changes and no step is stored.
TEST_F(FloorRoofInspectorTest, RefusedEntriesShowTheToolDefault) {
  // Formats a pitch as angle text the same way the pane does, so the expected text matches the
  // field exactly.
  auto shownAngle = [](float pitch) {
    QLineEdit scratch;
    SetFloatPitchAngleItem(&scratch, pitch);
    return scratch.text().toStdString();
  };
  Objex* roof = addRoof(6);
  // The roof holds 6 while the tool's default is 10, so a field showing 10 proves that the default
  // was used.
  ds->newRoofPitch() = 10;
  update();
  ASSERT_EQ(shownName(), "Roof1Inspector");
  mark();
  for (const char* refused : {"1000.5", "-1", "steep", ""}) {
    // update() refills both fields from the roof before each entry, so every entry starts from the
    // roof's 6.
    update();
    type("pitchRatioText", refused);
    EXPECT_EQ(GetFloatPitchItem(field("pitchRatioText")), 10) << refused;
    EXPECT_EQ(text("pitchAngleText"), shownAngle(10)) << refused;
    update();
    const std::string ratio = text("pitchRatioText");
    // The angle field gets 89.4 in place of 1000.5, because 89.4 is the angle just past a ratio of
    // 1000. A refused angle resets only the angle field; the ratio text must stay as it was.
    type("pitchAngleText", std::string(refused) == "1000.5" ? "89.4" : refused);
    EXPECT_EQ(text("pitchAngleText"), shownAngle(10)) << refused;
    EXPECT_EQ(text("pitchRatioText"), ratio) << refused;
  }
  EXPECT_EQ(roof->width, 6);
  EXPECT_EQ(ds->newRoofPitch(), 10);

  for (Poinz* p = roof->firstPoint; p; p = p->next) p->selected = 0;
  // The floor holds 6 and the default is 8. Each refused thickness, whether too large, zero,
  // non-numeric or empty, must show 8.
  Objex* floor = addSquare(kObjFloor);
  floor->params[2] = 6;
  ds->floorThickness = 8;
  update();
  ASSERT_EQ(shownName(), "FloorInspector");
  for (const char* refused : {"10000", "0", "thick", ""}) {
    type("floorThicknessText", refused);
    EXPECT_EQ(GetFloatItem(field("floorThicknessText")), 8) << refused;
  }
  EXPECT_EQ(floor->params[2], 6);
  EXPECT_EQ(ds->floorThickness, 8);
  // mark() came before the roof entries, so this check covers both the roof and the floor entries.
  EXPECT_EQ(stepsSinceMark(), Steps{});
}

// Both roofs already have 8, yet typing 8 still stores a step because the default of 10 changes to
// 8. Once the default is also 8, typing 8 again stores nothing.
TEST_F(FloorRoofInspectorTest, SamePitchWithAnotherDefaultStillStoresTheStep) {
  Objex* a = addRoof(8);
  Objex* b = addRoof(8);
  ds->newRoofPitch() = 10;
  update();
  mark();
  type("pitchRatioText", "8");
  EXPECT_EQ(a->width, 8);
  EXPECT_EQ(b->width, 8);
  EXPECT_EQ(ds->newRoofPitch(), 8);
  EXPECT_EQ(stepsSinceMark(), (Steps{"Roof Pitch"}));
  mark();
  type("pitchRatioText", "8");
  EXPECT_EQ(stepsSinceMark(), Steps{});
}

// Pitches 6 and 6.004 count as one shared value. At 6.006 the fields go blank, and the stepper and
// angle field are disabled.
TEST_F(FloorRoofInspectorTest, NearbyPitchesMergeAndFartherOnesBlank) {
  addRoof(6);
  Objex* b = addRoof(6.004f);
  update();
  EXPECT_NE(text("pitchRatioText"), "");
  EXPECT_TRUE(control<QDoubleSpinBox>("pitchRatioStepper")->isEnabled());
  b->width = 6.006f;
  update();
  EXPECT_EQ(text("pitchRatioText"), "");
  EXPECT_EQ(text("pitchAngleText"), "");
  EXPECT_FALSE(control<QDoubleSpinBox>("pitchRatioStepper")->isEnabled());
  EXPECT_FALSE(field("pitchAngleText")->isEnabled());
  // Typing reaches both and enables the pitch controls again.
  type("pitchRatioText", "7");
  EXPECT_EQ(b->width, 7);
  EXPECT_TRUE(control<QDoubleSpinBox>("pitchRatioStepper")->isEnabled());
}

// A selected roof panel shows the second roof pane with the include-soffits checkbox hidden, and
// its stepper writes the panel's width.
TEST_F(FloorRoofInspectorTest, RoofPanelStepperAndElevation) {
  Objex* panel = add(kObjRoofPanel, {{0, 0}, {100, 0}, {100, 100}}, true);
  panel->width = 4;
  update();
  EXPECT_EQ(shownName(), "Roof2Inspector");
  EXPECT_TRUE(control<QWidget>("includeSoffitsButton")->isHidden());
  auto* stepper = control<QDoubleSpinBox>("pitchRatioStepper");
  stepper->setValue(9);
  EXPECT_EQ(panel->width, 9);
  // The stepper keeps to the pitches the ratio field takes: a step down from 0 stays at 0.
  stepper->setValue(0);
  stepper->stepDown();
  EXPECT_EQ(panel->width, 0);
  stepper->setValue(1000);
  stepper->stepUp();
  EXPECT_EQ(panel->width, 1000);
  stepper->setValue(9);
  mark();
  // Elevation cell 2 goes to the panel's direction and to the tool's roofElevationRef as one step.
  chooseCell("elevationButtons", 2);
  EXPECT_EQ(panel->direction, 2);
  EXPECT_EQ(ds->roofElevationRef, 2);
  EXPECT_EQ(stepsSinceMark(), (Steps{"Roof Elevation"}));
}

TEST_F(FloorRoofInspectorTest, SoffitControlsOfTheRoofPanelTools) {
  // Each panel tool shows a different set of soffit controls: 7308 hides left and right and shows
  // base and depth, 7307 shows left, and 7306 hides base.
  gCurTool = 7308;
  update();
  EXPECT_EQ(shownName(), "Roof2Inspector");
  EXPECT_TRUE(control<QWidget>("leftSoffitButton")->isHidden());
  EXPECT_TRUE(control<QWidget>("rightSoffitButton")->isHidden());
  EXPECT_FALSE(control<QWidget>("baseSoffitButton")->isHidden());
  EXPECT_FALSE(control<QWidget>("soffitDepthText")->isHidden());
  gCurTool = 7307;
  update();
  EXPECT_FALSE(control<QWidget>("leftSoffitButton")->isHidden());
  gCurTool = 7306;
  update();
  EXPECT_TRUE(control<QWidget>("baseSoffitButton")->isHidden());

  gCurTool = 7307;
  update();
  ds->soffitLeft = 1;
  update();
  ASSERT_TRUE(control<QCheckBox>("includeSoffitsButton")->isChecked());
  mark();
  // Turning soffits off disables depth and left but keeps their stored values. Only tool defaults
  // change here, so no step is stored.
  click("includeSoffitsButton");
  EXPECT_EQ(ds->includeSoffits, 0);
  EXPECT_FALSE(field("soffitDepthText")->isEnabled());
  EXPECT_FALSE(control<QWidget>("leftSoffitButton")->isEnabled());
  EXPECT_EQ(ds->soffitLeft, 1);
  EXPECT_EQ(ds->soffitDepth, 18);
  EXPECT_EQ(stepsSinceMark(), Steps{});
  // A depth of 10000 is refused and leaves 18; 24 is accepted.
  type("soffitDepthText", "10000");
  EXPECT_EQ(ds->soffitDepth, 18);
  type("soffitDepthText", "24");
  EXPECT_EQ(ds->soffitDepth, 24);

  // Shown an object that is no roof panel, the pane still drops the tool's soffit options.
  Objex* roof = addSquare(kObjRoof);
  // Calls the pane directly with a plain roof to check that the tool's soffit controls are hidden
  // for an object that is not a panel.
  Roof2InspectorController::sharedInspectorController()->updatePropertiesForObject(roof, true);
  EXPECT_TRUE(control<QWidget>("baseSoffitButton")->isHidden());
  EXPECT_TRUE(control<QWidget>("soffitDepthText")->isHidden());
}

TEST_F(FloorRoofInspectorTest, FloorTitleAndThickness) {
  // Tool 7063 shows the floor pane titled "Floor Cutout Properties" with the dimensions checkbox
  // hidden.
  gCurTool = 7063;
  update();
  EXPECT_EQ(shownName(), "FloorInspector");
  EXPECT_EQ(control<QLabel>("objectTypeLabel")->text().toStdString(), "Floor Cutout Properties");
  EXPECT_TRUE(control<QWidget>("displayDimsButton")->isHidden());
  // With nothing selected a new thickness is a default only: no undo step.
  mark();
  type("floorThicknessText", "8");
  EXPECT_EQ(ds->floorThickness, 8);
  EXPECT_EQ(stepsSinceMark(), Steps{});

  gCurTool = kToolSelection;
  Objex* floor = addSquare(kObjFloor);
  floor->params[2] = 6;
  update();
  // After the cutout tool, a selected floor keeps that title but shows the dimensions checkbox.
  EXPECT_EQ(control<QLabel>("objectTypeLabel")->text().toStdString(), "Floor Cutout Properties");
  EXPECT_FALSE(control<QWidget>("displayDimsButton")->isHidden());
  type("floorThicknessText", "10000");
  EXPECT_EQ(floor->params[2], 6);
  type("floorThicknessText", "4");
  EXPECT_EQ(floor->params[2], 4);
  // Since the mark, only the accepted 4 stored a step; the refused 10000 and the tool-only 8
  // stored none.
  EXPECT_EQ(stepsSinceMark(), (Steps{"Flooring Thickness"}));
  mark();
  click("displayDimsButton");
  // Auto-dimensions live in bit 0 of the floor's extraLong.
  EXPECT_EQ(floor->extraLong & 1, 1);
  EXPECT_EQ(stepsSinceMark(), (Steps{"Floor Auto-Dimensions"}));
  // Set on again through the pane's handler while the floor has them: nothing changes, no step.
  mark();
  update();
  ASSERT_TRUE(control<QCheckBox>("displayDimsButton")->isChecked());
  control<QCheckBox>("displayDimsButton")->setChecked(true);
  // The handler is called directly because setChecked(true) on a box that is already checked emits
  // no change signal.
  FloorInspectorController::sharedInspectorController()->displayDimsButtonChanged();
  EXPECT_EQ(floor->extraLong & 1, 1);
  EXPECT_EQ(stepsSinceMark(), Steps{});
}

// A floor and a cutout both hold 6. Typing 6 stores no step, but it replaces the default of 12
// with 6, and the field is rewritten in the pane's own number format.
TEST_F(FloorRoofInspectorTest, ValueEveryFloorHasStoresNothingButBecomesTheDefault) {
  Objex* a = addSquare(kObjFloor);
  Objex* b = addSquare(kObjCutout);
  a->params[2] = b->params[2] = 6;
  ds->floorThickness = 12;
  update();
  mark();
  type("floorThicknessText", "6");
  EXPECT_EQ(stepsSinceMark(), Steps{});
  EXPECT_EQ(ds->floorThickness, 6);
  QLineEdit scratch;
  SetFloatItem(&scratch, 6);
  EXPECT_EQ(text("floorThicknessText"), scratch.text().toStdString());
}

}  // namespace
