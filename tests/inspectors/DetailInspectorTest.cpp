// The detail tool panes and the detail object pane: draw methods and their globals, the
// pattern and line style pop-ups, sides and widths kept in range, and conversion rows.
#include <QImage>

#include "InspectorTestSupport.h"
#include "inspectors/DetailObjectInspectorController.h"
#include "inspectors/DetailTool1InspectorController.h"
#include "inspectors/DetailTool2InspectorController.h"
#include "model/CommandCodes.h"
#include "model/Globals.h"
#include "tools/DrawingTools.h"
#include "tools/PointEvaluation.h"
#include "tools/ShapeTools.h"

namespace {

// Resets gPattern to 0 before closing, so a pattern chosen in one test does not carry into the
// next; several tests read gPattern directly.
class DetailInspectorTest : public InspectorTest {
 protected:
  void beforeClosing() override { gPattern = 0; }
  // Collects the item texts of the named combo box and skips rows whose text is empty, so only
  // titled rows are listed. A combo box that is not found gives an empty list, because the loop
  // condition checks c before counting.
  std::vector<std::string> popUpTitles(const char* name) {
    std::vector<std::string> titles;
    QComboBox* c = control<QComboBox>(name);
    for (int i = 0; c && i < c->count(); ++i)
      if (!c->itemText(i).isEmpty()) titles.push_back(c->itemText(i).toStdString());
    return titles;
  }
  // Adds a detail through add() with its points selected and the given closed flag. It then sets
  // the subtype, which decides the kind of detail the panes treat it as.
  Objex* addDetail(int32_t subtype, std::vector<std::pair<float, float>> points, bool closed, Objex* parent = nullptr) {
    Objex* o = add(kObjDetail, std::move(points), closed, true, parent);
    o->subtype = subtype;
    return o;
  }
};

// Rows that the conversion pop-up of a selected open line detail must contain; ConversionRows
// checks each one by one.
const std::vector<std::string> kAlways = {"Convert Object To...", "Interior Wall", "Exterior Wall", "Staircase",
                                          "Railing", "Deck Stairs", "Deck Railing", "Edging", "Retaining Wall"};
bool Has(const std::vector<std::string>& rows, const std::string& row) {
  return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// Tool 7700 shows the first detail tool pane with four draw methods, starting at "Rectangle from
// corner". The pane reads the method back from gLockRectTool and gCenterRectTool, so a method
// chosen before a tool switch is shown again on return.
TEST_F(DetailInspectorTest, FreshRectangleToolAndDrawMethodsThatSurviveASwitch) {
  gCurTool = 7700;
  update();
  EXPECT_EQ(shownName(), "DetailTool1Inspector");
  QComboBox* methods = control<QComboBox>("drawMethodPopUpButton");
  EXPECT_EQ(methods->currentText().toStdString(), "Rectangle from corner");
  EXPECT_EQ(methods->count(), 4);
  EXPECT_TRUE(control<QCheckBox>("displayDimsButton")->isEnabled());
  EXPECT_FALSE(control<QCheckBox>("displayDimsButton")->isChecked());
  EXPECT_EQ(control<InspectorMatrix>("editLevelButtons")->selectedTag(), 0);

  // Tag 3 sets both the lock and the centre flags, and the pane then shows it as "Square from
  // center".
  chooseTag("drawMethodPopUpButton", 3);
  EXPECT_EQ(gLockRectTool, 1);
  EXPECT_EQ(gCenterRectTool, 1);
  gCurTool = 7702;
  update();
  EXPECT_EQ(control<QComboBox>("drawMethodPopUpButton")->currentText().toStdString(), "Line from endpoint");
  EXPECT_TRUE(control<QCheckBox>("displayDimsButton")->isEnabled());
  // Back on 7700 the method is rebuilt from the globals still set by tag 3, not reset to the
  // default.
  gCurTool = 7700;
  update();
  EXPECT_EQ(control<QComboBox>("drawMethodPopUpButton")->currentText().toStdString(), "Square from center");
  EXPECT_EQ(gLockRectTool, 1);
  chooseTag("drawMethodPopUpButton", 0);
  EXPECT_EQ(gLockRectTool, 0);
  EXPECT_EQ(gCenterRectTool, 0);

  // Each of these tools leaves the dimensions checkbox disabled, unlike 7700 and 7702.
  for (uint16_t tool : {7701, 7704, 7707}) {
    gCurTool = tool;
    update();
    EXPECT_FALSE(control<QCheckBox>("displayDimsButton")->isEnabled()) << tool;
  }
}

// On tool 7703, tag 11 clears gClosePolyTool and an open outline disables the pattern pop-up; tag
// 10 sets it again and re-enables the pattern.
TEST_F(DetailInspectorTest, OpenPolygonDisablesThePattern) {
  gCurTool = 7703;
  update();
  chooseTag("drawMethodPopUpButton", 11);
  EXPECT_EQ(gClosePolyTool, 0);
  EXPECT_FALSE(control<QComboBox>("patternPopUpButton")->isEnabled());
  chooseTag("drawMethodPopUpButton", 10);
  EXPECT_EQ(gClosePolyTool, 1);
  EXPECT_TRUE(control<QComboBox>("patternPopUpButton")->isEnabled());
}

TEST_F(DetailInspectorTest, PatternWithoutADocument) {
  gCurTool = 7700;
  update();
  // With no current document, the chosen pattern still reaches gPattern.
  gCurDocument = nullptr;
  chooseTag("patternPopUpButton", 5);
  EXPECT_EQ(gPattern, 5);
  // Puts the document back so that teardown works on the model again.
  gCurDocument = model;
}

// Tool 7706 starts at 6 sides. Typed values outside the range are clamped, not refused: 0 becomes
// 3 and 70000 becomes 64, and the field is rewritten to match.
TEST_F(DetailInspectorTest, SidesAndWidthsStayInRange) {
  gCurTool = 7706;
  update();
  EXPECT_EQ(text("multigonSidesText"), "6");
  type("multigonSidesText", "7");
  EXPECT_EQ(ds->multigonSides, 7);
  EXPECT_EQ(control<QDoubleSpinBox>("multigonSidesStepper")->value(), 7);
  type("multigonSidesText", "0");
  EXPECT_EQ(ds->multigonSides, 3);
  type("multigonSidesText", "70000");
  EXPECT_EQ(ds->multigonSides, 64);
  EXPECT_EQ(text("multigonSidesText"), "64");
  // A line width of 100 is clamped to 72.
  type("lineWidthText", "100");
  EXPECT_EQ(ds->newLineWeight, 72);
  // Setting the stepper writes the weight and rewrites the text field too, the reverse of the
  // typed path.
  control<QDoubleSpinBox>("lineWidthStepper")->setValue(3);
  EXPECT_EQ(ds->newLineWeight, 3);
  EXPECT_EQ(text("lineWidthText"), "3");
  chooseTag("lineStylePopUpButton", 12);
  EXPECT_EQ(ds->newPenStyle, 12);
}

// Clears the pattern and line style pop-ups of the detail panes, then reloads them. Each pane must
// end with 9 pattern rows and 8 line style rows, and loading must leave the stored gPattern of 4
// as it was.
TEST_F(DetailInspectorTest, PopUpsRefillWithTheirRowsAndKeepTheStoredValues) {
  DetailTool1InspectorController* tool1 = DetailTool1InspectorController::sharedInspectorController();
  DetailObjectInspectorController* object = DetailObjectInspectorController::sharedInspectorController();
  for (QComboBox* c : {tool1->patternPopUpButton, tool1->lineStylePopUpButton, object->patternPopUpButton,
                       object->lineStylePopUpButton})
    c->clear();
  gPattern = 4;
  tool1->loadPatternItems();
  tool1->loadLineStyleItems();
  object->loadPatternItems();
  object->loadLineStyleItems();
  DetailTool2InspectorController* tool2 = DetailTool2InspectorController::sharedInspectorController();
  tool2->patternPopUpButton->clear();
  tool2->loadPatternItems();
  // tool2's line style pop-up is reloaded without being cleared first and must still hold 8 rows.
  tool2->loadLineStyleItems();
  EXPECT_EQ(tool2->patternPopUpButton->count(), 9);
  EXPECT_EQ(tool2->lineStylePopUpButton->count(), 8);
  ASSERT_EQ(tool1->patternPopUpButton->count(), 9);
  // The last pattern row carries tag 8, so the row tags match their positions.
  EXPECT_EQ(tool1->patternPopUpButton->itemData(8).toInt(), 8);
  EXPECT_EQ(tool1->lineStylePopUpButton->count(), 8);
  EXPECT_EQ(object->patternPopUpButton->count(), 9);
  EXPECT_EQ(object->lineStylePopUpButton->count(), 8);
  EXPECT_EQ(gPattern, 4);
}

// Style 12's dash pattern has 22 entries and style 9's has 2. The sample image is 84 by 12 pixels,
// and the runs of ink and gap along row 5 are measured.
TEST_F(DetailInspectorTest, Style8SampleShowsItsElevenLengths) {
  EXPECT_EQ(LineStyleDashPattern(12).size(), 22);
  EXPECT_EQ(LineStyleDashPattern(9).size(), 2);
  const QImage image = LineStyleSampleImage(12);
  ASSERT_EQ(image.size(), QSize(84, 12));
  std::vector<int> runs;
  // The first run starts from the state of pixel 0, so it counts from x 0.
  bool on = qAlpha(image.pixel(0, 5)) > 0;
  int length = 0;
  // Each change between ink and gap closes the current run. The new run starts at length 1 because
  // the pixel that changed already belongs to it.
  for (int x = 0; x < 84; ++x) {
    const bool ink = qAlpha(image.pixel(x, 5)) > 128;
    if (ink == on) {
      ++length;
    } else {
      runs.push_back(length);
      on = ink;
      length = 1;
    }
  }
  // The last run never meets a change, so it is pushed after the loop.
  runs.push_back(length);
  ASSERT_GE(runs.size(), 11u);
  // These ten runs add up to 78 pixels, which leaves x 78 to 83 for the eleventh.
  const std::vector<int> expected = {12, 6, 6, 6, 6, 6, 18, 6, 6, 6};
  EXPECT_EQ(std::vector<int>(runs.begin(), runs.begin() + 10), expected);
  // The line ends at x = 83: the last dash shows 5 of its 6 pixels.
  EXPECT_GE(runs[10], 5);
  // A solid style inks the whole line.
  const QImage solid = LineStyleSampleImage(6);
  // In the solid style, mid-height at x 40 is inked while row 1 stays fully clear.
  EXPECT_GT(qAlpha(solid.pixel(40, 5)), 128);
  EXPECT_EQ(qAlpha(solid.pixel(40, 1)), 0);
}

// A selected open line detail offers the fixed rows plus Pathway/Driveway and Fence, but none of
// the area or polygon rows.
TEST_F(DetailInspectorTest, ConversionRows) {
  Objex* line = addDetail(kSubDetailLine, {{0, 0}, {100, 0}}, false);
  update();
  EXPECT_EQ(shownName(), "DetailObjectInspector");
  std::vector<std::string> rows = popUpTitles("conversionPopUpButton");
  for (const std::string& r : kAlways) EXPECT_TRUE(Has(rows, r)) << r;
  EXPECT_TRUE(Has(rows, "Pathway/Driveway"));
  EXPECT_TRUE(Has(rows, "Fence"));
  for (const char* r : {"Floor", "Freehand Roof", "Deck With Railing", "Property Line", "Topography",
                        "Open Polygon", "Closed Polygon"})
    EXPECT_FALSE(Has(rows, r)) << r;

  // Deselects the line so that only the closed square counts next. The square drops
  // Pathway/Driveway and Closed Polygon, offers area rows such as Floor, and ends with Open
  // Polygon.
  for (Poinz* p = line->firstPoint; p; p = p->next) p->selected = 0;
  Objex* square = addDetail(kSubDetailPolygon, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
  update();
  rows = popUpTitles("conversionPopUpButton");
  EXPECT_FALSE(Has(rows, "Pathway/Driveway"));
  EXPECT_FALSE(Has(rows, "Closed Polygon"));
  EXPECT_TRUE(Has(rows, "Floor"));
  EXPECT_TRUE(Has(rows, "Topography Excavation"));
  EXPECT_EQ(rows.back(), "Open Polygon");

  auto* pane = DetailObjectInspectorController::sharedInspectorController();
  // With the square's points cleared as well, the pane is refilled directly without update(). Open
  // Polygon and Pathway/Driveway then appear, and Closed Polygon still does not.
  for (Poinz* p = square->firstPoint; p; p = p->next) p->selected = 0;
  pane->populateConversionPopUpButton();
  rows = popUpTitles("conversionPopUpButton");
  EXPECT_FALSE(Has(rows, "Closed Polygon"));
  EXPECT_TRUE(Has(rows, "Open Polygon"));
  EXPECT_TRUE(Has(rows, "Pathway/Driveway"));

  // With the closed square and an open triangle both selected, neither polygon row is offered.
  for (Poinz* p = square->firstPoint; p; p = p->next) p->selected = 1;
  Objex* open = addDetail(kSubDetailPolygon, {{0, 0}, {100, 0}, {100, 100}}, false);
  pane->populateConversionPopUpButton();
  rows = popUpTitles("conversionPopUpButton");
  EXPECT_FALSE(Has(rows, "Open Polygon"));
  EXPECT_FALSE(Has(rows, "Closed Polygon"));

  // With the open triangle alone and an out handle set on its middle point, Fence drops out and
  // Closed Polygon is offered.
  for (Poinz* p = square->firstPoint; p; p = p->next) p->selected = 0;
  open->firstPoint->next->outHandle[0] = 5;
  pane->populateConversionPopUpButton();
  rows = popUpTitles("conversionPopUpButton");
  EXPECT_FALSE(Has(rows, "Fence"));
  EXPECT_TRUE(Has(rows, "Closed Polygon"));
}

// Two rectangles with different patterns both take pattern 8, and so does gPattern. Choosing 8 a
// second time must not store a second "Object Pattern" step.
TEST_F(DetailInspectorTest, PatternOnTwoRectanglesAndWidths) {
  Objex* a = addDetail(kSubDetailRect, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
  Objex* b = addDetail(kSubDetailRect, {{0, 200}, {100, 200}, {100, 300}, {0, 300}}, true);
  a->fillPattern = 1;
  b->fillPattern = 2;
  update();
  mark();
  chooseTag("patternPopUpButton", 8);
  EXPECT_EQ(a->fillPattern, 8);
  EXPECT_EQ(b->fillPattern, 8);
  EXPECT_EQ(gPattern, 8);
  chooseTag("patternPopUpButton", 8);
  EXPECT_EQ(stepsSinceMark(), (Steps{"Object Pattern"}));

  type("lineWidthText", "2.5");
  EXPECT_EQ(a->width, 2.5f);
  EXPECT_EQ(b->width, 2.5f);
  // The objects keep 2.5, but the field and the tool's weight hold a whole number: 2.5 shows as 2.
  EXPECT_EQ(text("lineWidthText"), "2");
  EXPECT_EQ(ds->newLineWeight, 2);
  // A refused width shows the tool's width again, not the objects' own.
  ds->newLineWeight = 4;
  mark();
  // Zero, negative, non-numeric and empty entries are refused: the objects keep 2.5, the field
  // shows the tool's 4, and no step is stored.
  for (const char* refused : {"0", "-3", "wide", ""}) {
    type("lineWidthText", refused);
    EXPECT_EQ(a->width, 2.5f) << refused;
    EXPECT_EQ(text("lineWidthText"), "4") << refused;
  }
  EXPECT_EQ(ds->newLineWeight, 4);
  EXPECT_EQ(stepsSinceMark(), Steps{});
  // An accepted width of 100 is clamped to 72 on the objects, as it is for the tool.
  type("lineWidthText", "100");
  EXPECT_EQ(a->width, 72);

  mark();
  // Edit level cell 1 goes to the objects' extraFlags and to the tool's detailEditLevel as one
  // "Object Edit Level" step.
  chooseCell("editLevelButtons", 1);
  EXPECT_EQ(a->extraFlags, 1);
  EXPECT_EQ(ds->detailEditLevel, 1);
  EXPECT_EQ(stepsSinceMark(), (Steps{"Object Edit Level"}));
}

// An oval has no dimensions to show; a detail in a group the user made is edited as alone (the
// pane shows it).
TEST_F(DetailInspectorTest, OvalDisablesDimensionsAndAGroupedDetailIsEditedAsAlone) {
  addDetail(kSubDetailOval, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
  update();
  EXPECT_FALSE(control<QCheckBox>("displayDimsButton")->isEnabled());

  // Clears the selection of every object on the current layer, so that only the grouped detail is
  // selected next.
  for (Objex* o = model->itsCurLayer->firstObject; o; o = o->next)
    for (Poinz* p = o->firstPoint; p; p = p->next) p->selected = 0;
  // The group is added with its own points unselected; the rectangle inside it is selected and
  // shows the detail object pane.
  Objex* group = add(kObjGroup, {}, false, false);
  Objex* inner = addDetail(kSubDetailRect, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, group);
  inner->fillPattern = 0;
  update();
  EXPECT_EQ(shownName(), "DetailObjectInspector");
  chooseTag("patternPopUpButton", 3);
  EXPECT_EQ(inner->fillPattern, 3);
  EXPECT_EQ(gPattern, 3);
}

TEST_F(DetailInspectorTest, ConversionTurnsTheSelectedOutlines) {
  Objex* square = addDetail(kSubDetailPolygon, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
  update();
  // Choosing the floor command turns the selected square into a floor object.
  chooseTag("conversionPopUpButton", kCmdConvertToFloor);
  EXPECT_EQ(square->type, kObjFloor);
  // The title row converts nothing.
  for (Poinz* p = square->firstPoint; p; p = p->next) p->selected = 0;
  Objex* other = addDetail(kSubDetailPolygon, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
  update();
  // Tag 0 is the title row.
  chooseTag("conversionPopUpButton", 0);
  EXPECT_EQ(other->type, kObjDetail);
}

}  // namespace
