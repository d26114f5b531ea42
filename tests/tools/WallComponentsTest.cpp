// Components, wall breaks, attached wall dimensions and accessories hung on wall segments
// (the press, the scripted slide along the segment, the new object and its record), fixed
// components dropped as grouped symbol copies, and moving a placed component.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "ScriptedModalEvents.h"
#include "ToolTestSupport.h"
#include "WallTestSupport.h"
#include "building3d/SceneTestSupport.h"
#include "building3d/PlaneObjects.h"
#include "building3d/RenderRoad.h"
#include "files/Clipboard.h"
#include "files/DesignFile.h"
#include "files/SymbolFile.h"
#include "files/TemplateFile.h"
#include "files/Undo.h"
#include "model/Attachments.h"
#include "model/Bounds.h"
#include "model/CommandCodes.h"
#include "model/CommandWalkers.h"
#include "model/Delete.h"
#include "model/DocState.h"
#include "model/ExtrudeFlip.h"
#include "model/Services.h"
#include "model/CustomTextures.h"
#include "model/Delete.h"
#include "model/ExtrudeFlip.h"
#include "model/PaletteLinks.h"
#include "model/ParallelObjects.h"
#include "model/PlanarTransforms.h"
#include "model/Records.h"
#include "model/Grouping.h"
#include "model/Plants.h"
#include "model/Records.h"
#include "model/Selection.h"
#include "model/SelectionState.h"
#include "model/TransformInfo.h"
#include "model/WallFields.h"
#include "plandraw/Base2DView.h"
#include "plandraw/DrawFlags.h"
#include "plandraw/PlanDrawing.h"
#include "plandraw/RecordingDrawContext.h"
#include "plandraw/SymbolGeometry.h"
#include "platform/Alerts.h"
#include "platform/ContentPaths.h"
#include "platform/TemporaryFolder.h"
#include "tools/AccessoryTool.h"
#include "tools/AttachedWallDims.h"
#include "tools/Components.h"
#include "tools/WallAttachmentPlacement.h"
#include "tools/WallAttachments.h"

namespace {

// A plan view for the drawing to ask for, and a context recording what is drawn, while it lives.
struct PlanRecording {
  Base2DView view;
  RecordingDrawContext ctx;
  CurrentDrawContextScope scope{&ctx};
  static inline Base2DView* shown = nullptr;
  PlanRecording() {
    shown = &view;
    gPlanViewHooks.documentView = [] { return shown; };
  }
  ~PlanRecording() {
    gPlanViewHooks.documentView = nullptr;
    shown = nullptr;
  }
  PlanRecording(const PlanRecording&) = delete;
  PlanRecording& operator=(const PlanRecording&) = delete;
};

// The plan at zoom 1 without grid snapping: window points are plan points (2 units an inch).
struct WallComponents : ToolTest {
  Objex* saved2D = gSymbol2DList;
  Objex* saved3D = gSymbol3DList;
  float savedAccessory[4] = {gdsAccessoryWidth, gdsAccessoryHeight, gdsAccessoryElevation, gdsAccessoryWallOffset};

  void SetUp() override {
    ToolTest::SetUp();
    doc.ds()->zoomFactor = 1;
    doc.ds()->snapToGrid = 0;
    doc.ds()->measureSystem = 3;
    doc.first->height = 96;
    gGlobalXOffset = gGlobalYOffset = gGlobalZOffset = 0;
  }
  void TearDown() override {
    for (Objex* list : {gSymbol2DList, gSymbol3DList})
      if (list != saved2D && list != saved3D) DeleteSymbolList(list);
    gSymbol2DList = saved2D;
    gSymbol3DList = saved3D;
    gdsAccessoryWidth = savedAccessory[0];
    gdsAccessoryHeight = savedAccessory[1];
    gdsAccessoryElevation = savedAccessory[2];
    gdsAccessoryWallOffset = savedAccessory[3];
    ToolTest::TearDown();
  }

  // A press on the wall's first segment at window (x, z), as the click road records it.
  void pressOnSegment(Objex* wall, int32_t x, int32_t z, Poinz* start = nullptr) {
    gClickInfo = ClickInfo{};
    gClickInfo.hitMode = 1;
    gClickInfo.segmentHit = 1;
    gClickInfo.hitObject = wall;
    gClickInfo.hitPoint = start ? start : wall->firstPoint;
    gClickInfo.segmentEnd = gClickInfo.hitPoint->next;
    gClickInfo.where = {x, z};
  }
  // The tool's begin stage at the press (the placement runs its own loop on `events`).
  void begin(uint16_t tool, int32_t x, int32_t z) {
    gCurTool = tool;
    TrackObject(x, z, static_cast<float>(x), 0, static_cast<float>(z), kTrackBegin);
  }
  // An accessory placed on the wall's first segment at (x, z), released 10 units up.
  Objex* placeAccessory(Objex* wall, int32_t x, int32_t z) {
    ScriptedModalEvents events;
    events.up(x, z - 10);
    pressOnSegment(wall, x, z);
    begin(kToolAccessory, x, z);
    return lastChild(wall);
  }
  Objex* lastChild(Objex* wall) {
    Objex* c = wall->firstChild;
    while (c && c->next) c = c->next;
    return c;
  }
  float units(float inches) { return ConvertWorldToScreen(inches, doc.ds(), 0); }
};

TEST_F(WallComponents, ReceptacleSitsOnTheSegmentWithItsRecord) {
  Objex* wall = AddTestWall(doc, {{0, 0}, {200, 0}});
  gSymbol2DList = OneSquareSymbolEntry(55);  // the preview draws the receptacle symbol
  ServiceCallRecorder calls;
  ScriptedModalEvents events;
  events.drag(110, 8).up(100, 0);
  pressOnSegment(wall, 100, 0);
  begin(kToolReceptacle110, 100, 0);

  Objex* r = lastChild(wall);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->type, kObjComponent);
  EXPECT_EQ(r->subtype, 55);
  EXPECT_EQ(r->planMask, 4);
  EXPECT_EQ(r->parent, wall);
  EXPECT_EQ(r->pointCount, 3);
  EXPECT_FLOAT_EQ(r->firstPoint->position[0], 94);
  EXPECT_FLOAT_EQ(r->firstPoint->next->position[0], 106);
  auto* data = AttachmentData(r);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->ownerType, 55);
  EXPECT_FLOAT_EQ(data->width, 12);
  EXPECT_FLOAT_EQ(data->height, 24);
  EXPECT_FLOAT_EQ(data->elevation, 24);  // 12 in
  EXPECT_FLOAT_EQ(data->startDistance, 100);
  EXPECT_FLOAT_EQ(data->remainingLength, 100);
  EXPECT_EQ(data->anchorStart, wall->firstPoint);
  EXPECT_EQ(data->trimSlotA.textureWidth, 100);
  EXPECT_EQ(data->trimSlotB.color, (RGBColor{65535, 65535, 65535}));
  EXPECT_TRUE(calls.called("BuildAttachmentFrame", r->objectID));
  EXPECT_EQ(gMouseCaptured, 0);
  // The depth point lies the depth off the middle, on the side of the release.
  EXPECT_NEAR(std::fabs(r->firstPoint->next->next->position[2]), 24, 1e-3);
}

TEST_F(WallComponents, MetricReceptacleHeightAndToiletFootprint) {
  doc.ds()->measureSystem = 4;
  EXPECT_FLOAT_EQ(ComponentElevation(55), units(11.811023f));
  EXPECT_FLOAT_EQ(ComponentElevation(73), units(43.307087f));
  doc.ds()->measureSystem = 3;
  const FloatPoint toilet = ComponentFootprint(90);
  EXPECT_FLOAT_EQ(toilet.floatH, 48);
  EXPECT_FLOAT_EQ(toilet.floatV, 60);
  doc.ds()->bathTubSetting1 = 66;  // the tub follows the document's current size
  EXPECT_FLOAT_EQ(ComponentFootprint(95).floatH, 132);
  EXPECT_FLOAT_EQ(ComponentFootprint(kSubDimensionAttachment).floatV, 200);
}

TEST_F(WallComponents, DraggedTowardAnEndStopsFiveInside) {
  Objex* wall = AddTestWall(doc, {{0, 0}, {200, 0}});
  {
    ScriptedModalEvents events;
    events.drag(50, 0).drag(2, 3).up(-20, 3);
    pressOnSegment(wall, 100, 0);
    begin(kToolReceptacle110, 100, 0);
  }
  Objex* a = lastChild(wall);
  ASSERT_NE(a, nullptr);
  EXPECT_FLOAT_EQ(a->firstPoint->position[0], 5);
  EXPECT_FLOAT_EQ(a->firstPoint->next->position[0], 17);
  {
    ScriptedModalEvents events;
    events.up(199, 0);
    pressOnSegment(wall, 100, 0);
    begin(kToolReceptacle110, 100, 0);
  }
  Objex* b = lastChild(wall);
  ASSERT_NE(b, a);
  EXPECT_FLOAT_EQ(b->firstPoint->next->position[0], 195);
  EXPECT_FLOAT_EQ(AttachmentData(b)->startDistance, 189);
}

TEST_F(WallComponents, WallBreakAddsAPointAndNoObject) {
  Objex* wall = AddTestWall(doc, {{0, 0}, {200, 0}});
  ScriptedModalEvents events;
  events.up(60, 0);
  pressOnSegment(wall, 100, 0);
  begin(kToolWallBreak, 100, 0);
  EXPECT_EQ(wall->firstChild, nullptr);
  ASSERT_EQ(wall->pointCount, 3);
  EXPECT_FLOAT_EQ(wall->firstPoint->next->position[0], 60);
  EXPECT_EQ(CountObjects(doc.first), 1);
}

TEST_F(WallComponents, RefusalsNameTheTool) {
  Objex* shape = addShape({{0, 0}, {200, 0}, {200, 100}});
  ScopedAlertRecorder alerts;
  ScriptedModalEvents events;
  pressOnSegment(shape, 100, 0);
  begin(kToolDimensionWall, 100, 0);
  EXPECT_TRUE(alerts.sawMessage("Unable to place wall dimension."));

  gClickInfo = ClickInfo{};  // no segment at all: the component pair
  gCurTool = kToolDimensionWall;
  TrackObject(10, 10, 10, 0, 10, kTrackBegin);
  EXPECT_TRUE(alerts.sawMessage(
      "To place a component, click on a wall segment of sufficient length and then drag to position the component."));

  gClickInfo = ClickInfo{};
  gCurTool = kToolWallBreak;
  TrackObject(10, 10, 10, 0, 10, kTrackBegin);
  EXPECT_TRUE(alerts.sawMessage("Unable to place wall break."));

  // A toilet (48 units) is wider than the working length (47) of a 42-unit segment.
  Objex* shortWall = AddTestWall(doc, {{0, 300}, {42, 300}});
  pressOnSegment(shortWall, 21, 300);
  begin(kToolToilet, 21, 300);
  EXPECT_TRUE(alerts.sawMessage("The wall segment is not long enough to accommodate the selected component.  "
                                "Please lengthen the segment and try again."));
  EXPECT_EQ(shortWall->firstChild, nullptr);
  EXPECT_EQ(events.reads(), 0);  // no drag ran for a refusal

  // A 43-unit segment (working length 48) takes it, sticking out 5 past the far end: kept 5
  // from the start it would stick out 10, which the next re-fit would not keep.
  const size_t refusals = alerts.shown.size();
  Objex* longer = AddTestWall(doc, {{0, 400}, {43, 400}});
  pressOnSegment(longer, 21, 400);
  begin(kToolToilet, 21, 400);
  EXPECT_EQ(alerts.shown.size(), refusals);
  Objex* toilet = longer->firstChild;
  ASSERT_NE(toilet, nullptr);
  EXPECT_FLOAT_EQ(toilet->firstPoint->position[0], 0);
  EXPECT_FLOAT_EQ(toilet->firstPoint->next->position[0], 48);
  EXPECT_FLOAT_EQ(AttachmentData(toilet)->startDistance, 24);
  // Pressed near the far end it starts 5 before the segment start; its record measures the
  // centre along the segment.
  Objex* other = AddTestWall(doc, {{0, 500}, {43, 500}});
  pressOnSegment(other, 40, 500);
  begin(kToolToilet, 40, 500);
  toilet = other->firstChild;
  ASSERT_NE(toilet, nullptr);
  EXPECT_FLOAT_EQ(toilet->firstPoint->position[0], -5);
  EXPECT_FLOAT_EQ(toilet->firstPoint->next->position[0], 43);
  EXPECT_FLOAT_EQ(AttachmentData(toilet)->startDistance, 19);
  EXPECT_FLOAT_EQ(AttachmentData(toilet)->remainingLength, 24);
}

// Whatever a placing tool takes stays through every later re-fit and a save and reopen: a
// toilet, a window and a door a little wider than their segment (up to the working length),
// on a wall drawn either way, pressed near either end.
TEST_F(WallComponents, AnAttachmentWiderThanItsSegmentStaysWhereItsToolPutIt) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("casa-wide-" + std::to_string(getpid()) + ".pro")).string();
  for (const uint16_t tool : {kToolToilet, kToolWindow, kToolDoor}) {
    // The tool's own width, read off one placed on a long wall.
    Objex* probe = AddTestWall(doc, {{0, -300}, {400, -300}});
    {
      ScriptedModalEvents events;
      events.up(200, -300);
      pressOnSegment(probe, 200, -300);
      begin(tool, 200, -300);
    }
    ASSERT_NE(probe->firstChild, nullptr);
    const float width = AttachmentData(probe->firstChild)->width;
    DeleteObj(probe);
    for (const float over : {5.0f, 2.0f})
      for (const bool reversed : {false, true})
        for (const bool nearStart : {true, false}) {
          SCOPED_TRACE(testing::Message() << "tool " << tool << ", " << over << " over, drawn "
                                          << (reversed ? "back" : "forth") << (nearStart ? ", near x 0" : ", far"));
          const float length = width - over;
          const float y = 100;
          Objex* wall = reversed ? AddTestWall(doc, {{length, y}, {0, y}}) : AddTestWall(doc, {{0, y}, {length, y}});
          const int32_t x = nearStart ? 2 : static_cast<int32_t>(length) - 2;
          ScopedAlertRecorder alerts;
          {
            ScriptedModalEvents events;
            events.up(x, static_cast<int32_t>(y));
            pressOnSegment(wall, x, static_cast<int32_t>(y));
            begin(tool, x, static_cast<int32_t>(y));
          }
          Objex* placed = wall->firstChild;
          ASSERT_NE(placed, nullptr);
          const DoorWindowData* d = AttachmentData(placed);
          EXPECT_GE(d->startDistance - width / 2, -5.001f);
          EXPECT_LE(d->startDistance + width / 2, length + 5.001f);
          EXPECT_EQ(UpdateAllWallAttachments(wall), 0);
          EXPECT_EQ(wall->firstChild, placed);
          ASSERT_EQ(KeyFileWrite(path.c_str()), 1);
          ASSERT_EQ(KeyFileRead(path.c_str()), 1);
          int attachments = 0;
          for (Layer* l = doc.model.itsLayers; l; l = l->next)
            for (Objex* o = l->firstObject; o; o = o->next)
              for (Objex* c = o->type == kObjWall ? o->firstChild : nullptr; c; c = c->next) ++attachments;
          EXPECT_EQ(attachments, 1);
          EXPECT_TRUE(alerts.shown.empty()) << alerts.shown.front().message;
          for (Layer* l = doc.model.itsLayers; l; l = l->next) DeleteLayerObjects(l);
        }
  }
  std::filesystem::remove(path);
}

TEST_F(WallComponents, ClosingTheWindowDuringTheDragMakesNothing) {
  Objex* wall = AddTestWall(doc, {{0, 0}, {200, 0}});
  const FloatPoint spacing = doc.ds()->gridSpacing;
  ScriptedModalEvents events;
  events.drag(120, 0).closeWindow();
  pressOnSegment(wall, 100, 0);
  begin(kToolSwitch, 100, 0);
  EXPECT_EQ(wall->firstChild, nullptr);
  EXPECT_FLOAT_EQ(doc.ds()->gridSpacing.floatH, spacing.floatH);  // put back on every way out
  EXPECT_TRUE(overlay.areAllPathsEmpty());
}

TEST_F(WallComponents, MovingAComponentSlidesIt) {
  Objex* wall = AddTestWall(doc, {{0, 0}, {200, 0}});
  {
    ScriptedModalEvents events;
    events.up(100, 0);
    pressOnSegment(wall, 100, 0);
    begin(kToolReceptacle110, 100, 0);
  }
  Objex* r = lastChild(wall);
  ASSERT_NE(r, nullptr);
  // A click inside without a segment or point hit only selects.
  gClickInfo = ClickInfo{};
  gClickInfo.hitObject = r;
  gClickInfo.insideHit = 1;
  TranslateWallComponent(r, 100, 0, 0);
  EXPECT_FLOAT_EQ(AttachmentData(r)->startDistance, 100);
  EXPECT_TRUE(r->firstPoint->selected);

  ScriptedModalEvents events;
  events.drag(120, 0).up(150, 0);
  gClickInfo = ClickInfo{};
  gClickInfo.hitObject = r;
  gClickInfo.segmentHit = 1;
  gClickInfo.hitPoint = r->firstPoint;
  gClickInfo.segmentEnd = r->firstPoint->next;
  gClickInfo.where = {100, 0};
  TranslateWallComponent(r, 100, 0, 0);
  EXPECT_FLOAT_EQ(AttachmentData(r)->startDistance, 150);
  EXPECT_FLOAT_EQ(AttachmentData(r)->remainingLength, 50);
  EXPECT_FLOAT_EQ(r->firstPoint->position[0], 144);

  // The arrow tool hands a press on the component to the same slide.
  ScriptedModalEvents more;
  more.up(60, 0);
  gClickInfo.where = {150, 0};
  gClickInfo.hitMode = 1;
  begin(kToolSelection, 150, 0);
  EXPECT_FLOAT_EQ(AttachmentData(r)->startDistance, 60);
  EXPECT_EQ(gMouseCaptured, 0);
}

// A slide along the wall, pressed beside it, carries the component's middle along the centre
// line, which is on neither side: the component stays on its side, its depth point with it, on
// a wall run either way.
TEST_F(WallComponents, AComponentSlidAlongItsWallKeepsItsSide) {
  for (const bool reversed : {false, true})
    for (const int32_t beside : {-10, 10}) {
      SCOPED_TRACE(testing::Message() << (reversed ? "reversed" : "forward") << ", beside " << beside);
      Objex* wall = reversed ? AddTestWall(doc, {{200, 0}, {0, 0}}) : AddTestWall(doc, {{0, 0}, {200, 0}});
      {
        ScriptedModalEvents events;
        events.up(100, beside);
        pressOnSegment(wall, 100, 0);
        begin(kToolReceptacle110, 100, 0);
      }
      Objex* r = lastChild(wall);
      ASSERT_NE(r, nullptr);
      ASSERT_EQ(r->pointCount, 3);
      const uint8_t side = AttachmentData(r)->flipHorizontal;
      const float before = AttachmentData(r)->startDistance;
      ASSERT_GT(r->firstPoint->next->next->position[2] * beside, 0);
      ScriptedModalEvents events;
      events.drag(120, beside).up(150, beside);
      gClickInfo = ClickInfo{};
      gClickInfo.hitObject = r;
      gClickInfo.segmentHit = 1;
      gClickInfo.hitPoint = r->firstPoint;
      gClickInfo.segmentEnd = r->firstPoint->next;
      gClickInfo.where = {100, beside};
      TranslateWallComponent(r, 0, 0, 0);
      EXPECT_FLOAT_EQ(std::fabs(AttachmentData(r)->startDistance - before), 50);
      EXPECT_EQ(AttachmentData(r)->flipHorizontal, side);
      EXPECT_GT(r->firstPoint->next->next->position[2] * beside, 0);
      UnlinkObject(wall);
      DeleteObj(wall);
      gClickInfo = ClickInfo{};
    }
}

// A component dragged straight across its wall and let go beside it stands where it stood, to the
// bit, on a wall run either way: the float noise of the slide along a wall run right to left
// changed its distance by a hundred-thousandth, and the design with it (an Undo step that undid
// nothing).
TEST_F(WallComponents, AComponentDraggedAcrossItsWallStaysToTheBit) {
  for (const bool reversed : {false, true})
    for (const float across : {-80.0f, 80.0f}) {
      SCOPED_TRACE(testing::Message() << (reversed ? "reversed" : "forward") << ", across " << across);
      Objex* wall = reversed ? AddTestWall(doc, {{20, 40}, {-200, 40}}) : AddTestWall(doc, {{-200, 40}, {20, 40}});
      {
        ScriptedModalEvents events;
        events.up(-60, 40);
        pressOnSegment(wall, -60, 40);
        begin(kToolReceptacle110, -60, 40);
      }
      Objex* r = lastChild(wall);
      ASSERT_NE(r, nullptr);
      const float before = AttachmentData(r)->startDistance;
      const uint8_t side = AttachmentData(r)->flipHorizontal;
      float points[9] = {};
      int i = 0;
      for (const Poinz* p = r->firstPoint; p && i < 9; p = p->next, i += 3)
        std::copy(p->position, p->position + 3, points + i);
      ScriptedModalEvents events;
      events.drag(-90, 40 + across / 2).up(-90, 40 + across);
      gClickInfo = ClickInfo{};
      gClickInfo.hitObject = r;
      gClickInfo.segmentHit = 1;
      gClickInfo.hitPoint = r->firstPoint;
      gClickInfo.segmentEnd = r->firstPoint->next;
      gClickInfo.where = {-90, 40};
      TranslateWallComponent(r, 0, 0, 0);
      if (AttachmentData(r)->flipHorizontal == side) {
        EXPECT_EQ(AttachmentData(r)->startDistance, before);
        i = 0;
        for (const Poinz* p = r->firstPoint; p && i < 9; p = p->next, i += 3)
          for (int k = 0; k < 3; ++k) EXPECT_EQ(p->position[k], points[i + k]) << "point " << i / 3;
      } else {
        EXPECT_NEAR(AttachmentData(r)->startDistance, before, 1e-3);
      }
      UnlinkObject(wall);
      DeleteObj(wall);
      gClickInfo = ClickInfo{};
    }
}

// The move tool's hand-over without arguments works on the component the click hit.
TEST_F(WallComponents, MovingTheClickedComponentWithoutArguments) {
  Objex* wall = AddTestWall(doc, {{0, 0}, {200, 0}});
  {
    ScriptedModalEvents events;
    events.up(100, 0);
    pressOnSegment(wall, 100, 0);
    begin(kToolReceptacle110, 100, 0);
  }
  Objex* r = lastChild(wall);
  ASSERT_NE(r, nullptr);
  ScriptedModalEvents events;
  events.drag(120, 0).up(150, 0);
  gClickInfo = ClickInfo{};
  gClickInfo.hitObject = r;
  gClickInfo.segmentHit = 1;
  gClickInfo.hitPoint = r->firstPoint;
  gClickInfo.segmentEnd = r->firstPoint->next;
  gClickInfo.where = {100, 0};
  TranslateWallComponent();
  EXPECT_FLOAT_EQ(AttachmentData(r)->startDistance, 150);
  EXPECT_FLOAT_EQ(AttachmentData(r)->remainingLength, 50);
  EXPECT_FLOAT_EQ(r->firstPoint->position[0], 144);

  // Nothing under the click: nothing moves.
  gClickInfo = ClickInfo{};
  TranslateWallComponent();
  EXPECT_FLOAT_EQ(AttachmentData(r)->startDistance, 150);
}

// A tub as long as the segment slid toward its end runs 5 before the segment start; the record
// keeps the centre of its two ends.
TEST_F(WallComponents, MovingAWideComponentKeepsItsCentreAlongTheSegment) {
  Objex* wall = AddTestWall(doc, {{0, 0}, {200, 0}});
  doc.ds()->bathTubSetting1 = 100;  // 200 plan units
  {
    ScriptedModalEvents events;
    events.up(100, 0);
    pressOnSegment(wall, 100, 0);
    ASSERT_NE(TrackWallAttachment(100, 0, 0, kTrackBegin, 95), nullptr);
  }
  Objex* tub = lastChild(wall);
  EXPECT_FLOAT_EQ(tub->firstPoint->position[0], 5);
  EXPECT_FLOAT_EQ(AttachmentData(tub)->startDistance, 105);

  ScriptedModalEvents events;
  events.drag(150, 0).up(150, 0);
  gClickInfo = ClickInfo{};
  gClickInfo.hitObject = tub;
  gClickInfo.segmentHit = 1;
  gClickInfo.hitPoint = tub->firstPoint;
  gClickInfo.segmentEnd = tub->firstPoint->next;
  gClickInfo.where = {105, 0};
  TranslateWallComponent(tub, 105, 0, 0);
  EXPECT_FLOAT_EQ(tub->firstPoint->position[0], -5);
  EXPECT_FLOAT_EQ(tub->firstPoint->next->position[0], 195);
  EXPECT_FLOAT_EQ(AttachmentData(tub)->startDistance, 95);
  EXPECT_FLOAT_EQ(AttachmentData(tub)->remainingLength, 105);
}

// On a segment at an angle, a component slid either way stands where its record places it, as
// the wall's refit (and a design read back) places it, to the bit: its ends and its depth point.
// Segments turned several ways, with the plan's origin off their start.
TEST_F(WallComponents, AComponentSlidOnASegmentAtAnAngleStandsWhereItsRecordPlacesIt) {
  const auto places = [](const Objex* o) {
    std::vector<float> list;
    for (const Poinz* p = o->firstPoint; p; p = p->next) list.insert(list.end(), {p->position[0], p->position[2]});
    return list;
  };
  for (const float degrees : {15.0f, 75.0f, 165.0f, 200.0f, 345.0f})
    for (const float by : {30.0f, -20.0f}) {
      SCOPED_TRACE(testing::Message() << degrees << " degrees, slid " << by);
      const float angle = degrees * std::numbers::pi_v<float> / 180, ux = std::cos(angle), uz = std::sin(angle);
      const float ax = -231.82f, az = -61.83f;
      Objex* wall = AddTestWall(doc, {{ax, az}, {ax + 350 * ux, az + 350 * uz}});
      const auto at = [&](float along) {
        return POINT{static_cast<int32_t>(std::lround(ax + along * ux)), static_cast<int32_t>(std::lround(az + along * uz))};
      };
      {
        ScriptedModalEvents events;
        events.up(at(150).x, at(150).y);
        pressOnSegment(wall, at(150).x, at(150).y);
        begin(kToolReceptacle110, at(150).x, at(150).y);
      }
      Objex* r = lastChild(wall);
      ASSERT_NE(r, nullptr);
      const float before = AttachmentData(r)->startDistance;
      ScriptedModalEvents events;
      events.drag(at(150 + by / 2).x, at(150 + by / 2).y).up(at(150 + by).x, at(150 + by).y);
      gClickInfo = ClickInfo{};
      gClickInfo.hitObject = r;
      gClickInfo.segmentHit = 1;
      gClickInfo.hitPoint = r->firstPoint;
      gClickInfo.segmentEnd = r->firstPoint->next;
      gClickInfo.where = at(150);
      TranslateWallComponent(r, 0, 0, 0);
      EXPECT_GT(std::fabs(AttachmentData(r)->startDistance - before), 5);
      const std::vector<float> slid = places(r);
      UpdateWallAttachment(r);
      EXPECT_EQ(slid, places(r));
      UnlinkObject(wall);
      DeleteObj(wall);
      gClickInfo = ClickInfo{};
    }
}

TEST_F(WallComponents, CeilingFanIsAGroupOfSymbolCopies) {
  gSymbol2DList = OneSquareSymbolEntry(88);
  gSymbol3DList = OneSquareSymbolEntry(88);
  doc.ds()->baseElevation = 0;
  gCurTool = kToolCeilingFan;
  TrackObject(50, 40, 50, 0, 40, kTrackEnd);
  ASSERT_EQ(CountObjects(doc.first), 1);
  Objex* group = doc.first->firstObject;
  EXPECT_EQ(group->type, kObjGroup);
  EXPECT_EQ(group->planMask, 4);
  EXPECT_EQ(group->textureID, 88);
  EXPECT_FLOAT_EQ(group->baseElevation, 95.5f);
  Objex* member = group->firstChild;
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(member->type, 88);
  EXPECT_EQ(member->subtype, 89);
  EXPECT_EQ(member->textureID, 88);
  EXPECT_FLOAT_EQ(member->firstPoint->position[0], 46);  // moved to the click
  ASSERT_NE(member->symbol3D, nullptr);
  EXPECT_EQ(member->symbol3D->type, kObjAttachedSymbolPart);
  EXPECT_FLOAT_EQ(member->symbol3D->firstPoint->position[2], 36);

  // Rebuilding replaces the 3D parts; another type is left alone.
  UpdateFixedComponentAllLayers(doc.model.itsLayers);
  ASSERT_NE(member->symbol3D, nullptr);
  EXPECT_EQ(member->symbol3D->next, nullptr);
  ServiceCallRecorder calls;
  Objex* plain = addShape({{0, 0}, {10, 0}, {10, 10}});
  UpdateFixedComponent(plain);
  EXPECT_FALSE(calls.called("ReRenderObject", plain->objectID));
}

// A light and a floor register, each placed with its tool, grouped with a line by Plan >
// Group's calls (once, then once more), saved and opened: each fixture's 3D parts are built
// again, and the scene holds them where it held them before the save.
TEST_F(WallComponents, AGroupedLightAndRegisterKeepTheir3DFixturesThroughASaveAndOpen) {
  const int16_t light = FixedComponentForTool(kToolFixtureLight).symbolType;
  const int16_t vent = FixedComponentForTool(kToolFloorRegister).symbolType;
  gSymbol2DList = OneSquareSymbolList({light, vent});
  gSymbol3DList = OneSquareSymbolList({light, vent});
  doc.ds()->baseElevation = 0;
  // A shown 3D view, built at once.
  const LiveViewHost savedHost = gLiveViewHost;
  gLiveViewHost.viewBounds = [](int32_t* w, int32_t* h) { *w = *h = 64; };
  gLiveViewHost.isVisible = [] { return true; };
  const uint8_t savedRender[3] = {gRenderOnShow, gForceRenderObjectNow, gEnableBackgroundRendering};
  gRenderOnShow = gForceRenderObjectNow = gEnableBackgroundRendering = 0;
  // The vertices the scene builds for the fixtures (their 3D parts), rounded and sorted.
  auto fixtureScene = [light, vent] {
    FreeScene();
    RenderAllLayers();
    std::vector<std::vector<int>> vertices;
    for (const PlaneObject* po = gGLPlaneObjects; po; po = po->next) {
      const int16_t of = po->base2DObject ? po->base2DObject->type : 0;
      if (of != light && of != vent) continue;
      for (const Plane* p = po->planes; p; p = p->next)
        for (int32_t i = 0; i < p->vertexCount; ++i)
          vertices.push_back({int(std::lround(p->vertices[i].x * 100)), int(std::lround(p->vertices[i].y * 100)),
                              int(std::lround(p->vertices[i].z * 100))});
    }
    std::sort(vertices.begin(), vertices.end());
    FreeScene();
    return vertices;
  };
  gCurTool = kToolFixtureLight;
  TrackComponentFixed(50, 0, 40, kTrackEnd, kToolFixtureLight);
  gCurTool = kToolFloorRegister;
  TrackComponentFixed(150, 0, 40, kTrackEnd, kToolFloorRegister);
  ASSERT_EQ(CountObjects(doc.first), 2);
  const std::vector<std::vector<int>> alone = fixtureScene();
  ASSERT_FALSE(alone.empty());
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("casa-fixtures-" + std::to_string(getpid()) + ".pro")).string();
  for (int depth = 1; depth <= 2; ++depth) {
    SCOPED_TRACE("groups around the fixtures: " + std::to_string(depth));
    addShape({{0, 200.0f + float(depth)}, {40, 200}, {40, 240}});
    SelectAllLayers(doc.model.itsLayers, kSelectOn, 0);
    gGroupLeader = nullptr;
    TopLevelObjectAllLayers(doc.model.itsLayers, kCmdGroup, CommandArg::None());
    gGroupLeader = nullptr;
    SelectAllLayers(doc.model.itsLayers, kSelectOff, 0);
    ASSERT_EQ(CountObjects(GetLayerFromName("First Floor")), 1);  // the read replaced the floors
    EXPECT_EQ(fixtureScene(), alone);
    ASSERT_EQ(KeyFileWrite(path.c_str()), 1);
    ASSERT_EQ(KeyFileRead(path.c_str()), 1);
    ASSERT_EQ(gCurDocument, &doc.model);
    int fixtures = 0;
    auto count = [&](auto&& self, const Objex* o) -> void {
      for (; o; o = o->next) {
        if ((o->type == light || o->type == vent) && o->symbol3D) ++fixtures;
        self(self, o->firstChild);
      }
    };
    count(count, GetLayerFromName("First Floor")->firstObject);
    EXPECT_EQ(fixtures, 2) << "a fixture was read without its 3D parts";
    EXPECT_EQ(fixtureScene(), alone);
  }
  std::filesystem::remove(path);
  gLiveViewHost = savedHost;
  gRenderOnShow = savedRender[0];
  gForceRenderObjectNow = savedRender[1];
  gEnableBackgroundRendering = savedRender[2];
}

// The First Floor emptied and made the working floor, then a fixture light at (50, 40) and a
// floor register at (150, registerZ) placed on it by their tools, and the two wrapped in
// `groups` groups made with Plan > Group.
template <class Document>
void PlaceLightAndRegister(Document& doc, float registerZ, int groups) {
  doc.first = GetLayerFromName("First Floor");
  DeleteLayerObjects(doc.first);
  doc.model.itsCurLayer = doc.first;
  gCurTool = kToolFixtureLight;
  TrackComponentFixed(50, 0, 40, kTrackEnd, kToolFixtureLight);
  gCurTool = kToolFloorRegister;
  TrackComponentFixed(150, 0, registerZ, kTrackEnd, kToolFloorRegister);
  for (int level = 0; level < groups; ++level) {
    SelectAllLayers(doc.model.itsLayers, kSelectOn, 0);
    gGroupLeader = nullptr;
    TopLevelObjectAllLayers(doc.model.itsLayers, kCmdGroup, CommandArg::None());
    gGroupLeader = nullptr;
    SelectAllLayers(doc.model.itsLayers, kSelectOff, 0);
  }
}

// Rotate Objects (by `degrees`) or a flip applied to the whole design, about the fixed centre
// (100, 40), so that alone and grouped turn alike.
void TransformEverything(int32_t command, float degrees) {
  SelectAllLayers(gCurDocument->itsLayers, kSelectOn, 0);
  gFlipCenterX = 100, gFlipCenterY = 40;
  TransformInfo how{};
  how.centre[0] = 100, how.centre[2] = 40;
  how.angle = degrees * 0.017453292519943295f;
  ASSERT_TRUE(SelectedObjectAllLayers(gCurDocument->itsLayers, 1, command, CommandArg::Transform(&how)));
  SelectAllLayers(gCurDocument->itsLayers, kSelectOff, 0);
}

// A light and a floor register, each placed with its tool, alone and in groups made with Plan >
// Group one to three deep, turned as Object > Rotate Objects turns the selection (90 degrees,
// then 45 more) and flipped both ways: each fixture's 3D parts follow it at once, where opening
// the saved design builds them, and a fixture in the groups ends where it ends alone.

TEST_F(WallComponents, ARotatedFixtureInUsersGroupsTurnsIts3DPartsAtOnce) {
  const int16_t light = FixedComponentForTool(kToolFixtureLight).symbolType;
  const int16_t vent = FixedComponentForTool(kToolFloorRegister).symbolType;
  gSymbol2DList = OneSquareSymbolList({light, vent});
  gSymbol3DList = OneSquareSymbolList({light, vent});
  doc.ds()->baseElevation = 0;
  // The 3D parts of each fixture, rounded and sorted.
  auto fixtureParts = [light, vent] {
    std::vector<std::vector<int>> vertices;
    auto walk = [&](auto&& self, const Objex* o) -> void {
      for (; o; o = o->next) {
        if (o->type == light || o->type == vent)
          for (const Poinz* p = o->firstPoint; p; p = p->next)  // the fixture in the plan
            vertices.push_back({-o->type, int(std::lround(p->position[0] * 100)), 0,
                                int(std::lround(p->position[2] * 100))});
        if (o->type == light || o->type == vent)
          for (const Objex* part = o->symbol3D; part; part = part->next)
            for (const Poinz* p = part->firstPoint; p; p = p->next)
              vertices.push_back({o->type, int(std::lround(p->position[0] * 100)),
                                  int(std::lround(p->position[1] * 100)), int(std::lround(p->position[2] * 100))});
        self(self, o->firstChild);
      }
    };
    for (const Layer* l = gCurDocument->itsLayers; l; l = l->next) walk(walk, l->firstObject);
    std::sort(vertices.begin(), vertices.end());
    return vertices;
  };
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("casa-turned-fixtures-" + std::to_string(getpid()) + ".pro")).string();
  std::vector<std::vector<int>> turnedAlone;
  for (int depth = 0; depth <= 3; ++depth) {
    SCOPED_TRACE("groups around the fixtures: " + std::to_string(depth));
    PlaceLightAndRegister(doc, 40, depth);
    ASSERT_EQ(CountObjects(doc.first), depth ? 1 : 2);
    TransformEverything(kCmdRotateObjects, 90);
    TransformEverything(kCmdRotateObjects, 45);
    TransformEverything(kCmdFlipHorizontal, 180);
    TransformEverything(kCmdFlipVertical, 180);
    const std::vector<std::vector<int>> turned = fixtureParts();
    ASSERT_FALSE(turned.empty());
    if (depth == 0) turnedAlone = turned;
    else EXPECT_EQ(turned, turnedAlone);
    ASSERT_EQ(KeyFileWrite(path.c_str()), 1);
    ASSERT_EQ(KeyFileRead(path.c_str()), 1);
    doc.first = GetLayerFromName("First Floor");
    EXPECT_EQ(fixtureParts(), turned) << "the 3D parts stood elsewhere until the design was opened again";
  }
  std::filesystem::remove(path);
}

// A light and a floor register in groups made with Plan > Group one to three deep: after each
// turn or flip of the selection, the group of each fixture has its stored box where the fixture
// now stands, not where it stood a command before.
TEST_F(WallComponents, AFixturesGroupInUsersGroupsHasItsBoxMeasuredAtOnce) {
  const int16_t light = FixedComponentForTool(kToolFixtureLight).symbolType;
  const int16_t vent = FixedComponentForTool(kToolFloorRegister).symbolType;
  gSymbol2DList = OneSquareSymbolEntry(light);
  gSymbol2DList->next = OneSquareSymbolEntry(vent);
  gSymbol3DList = OneSquareSymbolEntry(light);
  gSymbol3DList->next = OneSquareSymbolEntry(vent);
  doc.ds()->baseElevation = 0;
  auto fixtureGroups = [light, vent] {
    std::vector<Objex*> groups;
    auto walk = [&](auto&& self, Objex* o) -> void {
      for (; o; o = o->next) {
        if ((o->type == light || o->type == vent) && o->parent) groups.push_back(o->parent);
        self(self, o->firstChild);
      }
    };
    walk(walk, gCurDocument->itsCurLayer->firstObject);
    return groups;
  };
  for (int depth = 1; depth <= 3; ++depth) {
    PlaceLightAndRegister(doc, 70, depth);
    ASSERT_EQ(CountObjects(doc.first), 1);
    ASSERT_EQ(fixtureGroups().size(), 2u);
    const std::pair<int32_t, float> commands[] = {{kCmdRotateObjects, 90},
                                                  {kCmdRotateObjects, 45},
                                                  {kCmdFlipHorizontal, 180},
                                                  {kCmdFlipVertical, 180}};
    for (const auto& [command, degrees] : commands) {
      SCOPED_TRACE(testing::Message() << "groups around the fixtures: " << depth << ", command " << command << " "
                                      << degrees);
      TransformEverything(command, degrees);
      for (Objex* group : fixtureGroups()) {
        const Float3DRect held = group->bounds3D;
        const FloatRect heldPlan = group->bounds;
        UpdateObjectRootBounds(group, 0, 0);
        EXPECT_FLOAT_EQ(held.floatLeft, group->bounds3D.floatLeft);
        EXPECT_FLOAT_EQ(held.floatRight, group->bounds3D.floatRight);
        EXPECT_FLOAT_EQ(held.floatBack, group->bounds3D.floatBack);
        EXPECT_FLOAT_EQ(held.floatFront, group->bounds3D.floatFront);
        EXPECT_FLOAT_EQ(heldPlan.floatLeft, group->bounds.floatLeft);
        EXPECT_FLOAT_EQ(heldPlan.floatTop, group->bounds.floatTop);
        EXPECT_FLOAT_EQ(heldPlan.floatRight, group->bounds.floatRight);
        EXPECT_FLOAT_EQ(heldPlan.floatBottom, group->bounds.floatBottom);
      }
    }
  }
}

TEST_F(WallComponents, FixedComponentKeepsItsPartsWithoutADesign) {
  gSymbol2DList = OneSquareSymbolEntry(88);
  gSymbol3DList = OneSquareSymbolEntry(88);
  gCurTool = kToolCeilingFan;
  TrackObject(50, 40, 50, 0, 40, kTrackEnd);
  Objex* member = doc.first->firstObject->firstChild;
  ASSERT_NE(member, nullptr);
  Objex* parts = member->symbol3D;
  ASSERT_NE(parts, nullptr);
  ZLKDocumentModel* saved = gCurDocument;
  gCurDocument = nullptr;
  UpdateFixedComponent(member);
  gCurDocument = saved;
  EXPECT_EQ(member->symbol3D, parts);
}

TEST_F(WallComponents, SymbolPartsHangMovedByAPlanOffset) {
  gSymbol3DList = OneSquareSymbolEntry(88);
  Objex* shape = addShape({{0, 0}, {10, 0}, {10, 10}});
  Attach3DSymbol(shape, 88, FloatPoint{10, 20});
  ASSERT_NE(shape->symbol3D, nullptr);
  EXPECT_EQ(shape->symbol3D->type, kObjAttachedSymbolPart);
  EXPECT_FLOAT_EQ(shape->symbol3D->firstPoint->position[0], 6);
  EXPECT_FLOAT_EQ(shape->symbol3D->firstPoint->position[2], 16);
  Objex* other = addShape({{0, 0}, {10, 0}, {10, 10}});
  Attach3DSymbol(other, 87, FloatPoint{10, 20});  // no such symbol
  EXPECT_EQ(other->symbol3D, nullptr);
}

TEST_F(WallComponents, FixedComponentHeightsAndLightTypes) {
  DocState* ds = doc.ds();
  ds->measureSystem = 4;
  ds->lightType = 148;
  FixedComponentInfo light = FixedComponentForTool(kToolFixtureLight);
  EXPECT_EQ(light.symbolType, 148);
  EXPECT_FLOAT_EQ(light.elevation, 95.5f - 3.1496062992f);
  ds->lightType = 90;  // a plumbing symbol is never placed as a light
  EXPECT_EQ(FixedComponentForTool(kToolFixtureLight).symbolType, 79);
  ds->lightType = 152;
  EXPECT_FLOAT_EQ(FixedComponentForTool(kToolFixtureLight).elevation, 95.5f / 2);
  EXPECT_FLOAT_EQ(FixedComponentForTool(kToolFloorCeilingReceptacle110).elevation, 0.9842519685f);
  EXPECT_FLOAT_EQ(FixedComponentForTool(kToolFloorRegister).elevation, 0.7874015748f);
  ds->measureSystem = 3;
  EXPECT_FLOAT_EQ(FixedComponentForTool(kToolFloorCeilingReceptacle110).elevation, 1.0f);
  ds->receptacleStyle2 = 9;
  EXPECT_EQ(FixedComponentForTool(kToolFloorCeilingReceptacle110).symbolType, 69);
  ds->switchStyle1 = 10;
  EXPECT_EQ(WallComponentForTool(kToolMultiWaySwitch).kind, 76);
}

TEST_F(WallComponents, FixtureLightCarriesTheLightFields) {
  gSymbol2DList = OneSquareSymbolEntry(150);
  DocState* ds = doc.ds();
  ds->lightType = 150;
  ds->lightOn = 0;
  ds->lightDimmer = 63;
  ds->lightRadius = 80;
  ds->lightAmbient = 1;
  TrackComponentFixed(0, 0, 0, kTrackEnd, kToolFixtureLight);
  Objex* group = doc.first->firstObject;
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->extraLong, 1);   // off
  EXPECT_EQ(group->extraFlags, 63);  // dimmer
  EXPECT_FLOAT_EQ(group->params[1], 80);
  EXPECT_EQ(group->options[1], 1);
  EXPECT_EQ(group->firstChild->textureID, 1);  // ambient
  EXPECT_EQ(group->firstChild->symbol3D, nullptr);  // no 3D symbol listed
}

TEST_F(WallComponents, MissingSymbolMakesNothing) {
  gSymbol2DList = OneSquareSymbolEntry(88);
  TrackComponentFixed(0, 0, 0, kTrackEnd, kToolFloorDrain);
  TrackComponentFixed(0, 0, 0, kTrackBegin, kToolCeilingFan);
  EXPECT_EQ(CountObjects(doc.first), 0);
}

// Two parallel walls 200 units apart; a dimension placed at the middle toward the other.
struct AttachedDims : WallComponents {
  Objex* place(Objex* wall, int32_t upZ) {
    ScriptedModalEvents events;
    events.drag(100, upZ / 2).up(100, upZ);
    pressOnSegment(wall, 100, 0);
    begin(kToolDimensionWall, 100, 0);
    return lastChild(wall);
  }
};

TEST_F(AttachedDims, CentreAndFaceModes) {
  Objex* wall = AddTestWall(doc, {{0, 0}, {200, 0}});
  AddTestWall(doc, {{0, -200}, {200, -200}});
  Objex* dim = place(wall, -40);
  ASSERT_NE(dim, nullptr);
  EXPECT_EQ(dim->subtype, kSubDimensionAttachment);
  auto* data = AttachmentData(dim);
  EXPECT_FLOAT_EQ(data->width, 0);
  EXPECT_EQ(data->flipHorizontal, 1);
  EXPECT_FLOAT_EQ(data->height, 200);
  EXPECT_FLOAT_EQ(dim->firstPoint->next->next->position[2], -200);

  for (Poinz* p = dim->firstPoint; p; p = p->next) WallOptionOf(p) = 1;  // from the faces
  UpdateAttachedDimAllLayers(doc.model.itsLayers);
  EXPECT_FLOAT_EQ(data->height, 196);
}

TEST_F(AttachedDims, ANewWallBetweenMeasuresAgainAtTheEndOfTheDrag) {
  Objex* wall = AddTestWall(doc, {{0, 0}, {200, 0}});
  AddTestWall(doc, {{0, -200}, {200, -200}});
  Objex* dim = place(wall, -40);
  ASSERT_NE(dim, nullptr);
  ASSERT_FLOAT_EQ(AttachmentData(dim)->height, 200);
  gCurTool = kToolExteriorWall;
  drag({{-60, -100}, {100, -100}, {260, -100}});  // across the dimension, halfway
  EXPECT_FLOAT_EQ(AttachmentData(dim)->height, 100);
}

TEST_F(AttachedDims, NoFacingWallKeepsTheDepth) {
  Objex* wall = AddTestWall(doc, {{0, 0}, {200, 0}});
  AddTestWall(doc, {{0, -200}, {200, -200}}, false, 4.0f, doc.second);  // another layer
  Objex* dim = place(wall, -40);
  ASSERT_NE(dim, nullptr);
  EXPECT_FLOAT_EQ(AttachmentData(dim)->height, 40);
}

TEST_F(AttachedDims, ShortDimensionsShowTen) {
  Objex* wall = AddTestWall(doc, {{0, 0}, {200, 0}});
  AddTestWall(doc, {{0, -7}, {200, -7}});
  Objex* dim = place(wall, -4);
  ASSERT_NE(dim, nullptr);
  EXPECT_FLOAT_EQ(AttachmentData(dim)->height, 10);
}

TEST_F(AttachedDims, FacingWallSearch) {
  Objex* wall = AddTestWall(doc, {{0, 0}, {200, 0}});
  Objex* other = AddTestWall(doc, {{-100, -150}, {300, -151}}, false, 6.0f);
  FloatPoint from{100, 0}, to{100.5f, -32000};
  EXPECT_FLOAT_EQ(LimitWallDimension(&from, &to, doc.first, wall->firstPoint, wall->firstPoint->next), 6.0f);
  EXPECT_FLOAT_EQ(to.floatH, 100);  // within 1 unit of the axis: made exact
  EXPECT_NEAR(to.floatV, -150.5f, 0.1f);
  // A facing segment met at its end point is ignored.
  Poinz* end = other->firstPoint->next;
  end->position[0] = 100;
  FloatPoint to2{100, -32000};
  EXPECT_FLOAT_EQ(LimitWallDimension(&from, &to2, doc.first, wall->firstPoint, wall->firstPoint->next), 0);
  EXPECT_FLOAT_EQ(to2.floatV, -32000);
}

TEST_F(WallComponents, FirstAccessoryTakesTheWindowDefaults) {
  Objex* wall = AddTestWall(doc, {{0, 0}, {200, 0}});
  DocState* ds = doc.ds();
  ds->windowWidth = 36;
  ds->windowHeight = 56;
  ds->windowElevation() = 24;
  ds->windowFrameSize() = 3;
  gdsAccessoryWidth = gdsAccessoryHeight = gdsAccessoryElevation = 0;
  gdsAccessoryWallOffset = 2;  // 4 units, under the 6-unit minimum
  placeAccessory(wall, 120, 0);
  EXPECT_FLOAT_EQ(gdsAccessoryWidth, 46);
  EXPECT_FLOAT_EQ(gdsAccessoryHeight, 65);
  EXPECT_FLOAT_EQ(gdsAccessoryElevation, 84);
  Objex* a = lastChild(wall);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->type, kObjAccessory);
  EXPECT_EQ(a->subtype, kObjAccessory);
  EXPECT_EQ(a->pointCount, 3);
  auto* data = AttachmentData(a);
  EXPECT_FLOAT_EQ(data->width, 92);
  EXPECT_FLOAT_EQ(data->height, 130);
  EXPECT_FLOAT_EQ(data->elevation, 168);
  EXPECT_FLOAT_EQ(data->swingAngle(), 2);
  EXPECT_EQ(data->dividerStyle(), 1);
  EXPECT_EQ(data->flipHorizontal, 1);
  EXPECT_FLOAT_EQ(data->startDistance, 120);
  // The third point: half the wall (4) plus 6 beyond the middle, on the chosen side.
  const Poinz* third = a->firstPoint->next->next;
  EXPECT_NEAR(third->position[0], 120, 1e-3);
  EXPECT_NEAR(third->position[2], -10, 1e-3);
}

TEST_F(WallComponents, AccessoryTakesTheSelectedAccessoryTextureAndItsName) {
  const std::string info = ::testing::TempDir() + "shutter.QTI";
  {
    std::ofstream out(info);
    out << "[Description]\nName=Green Shutter\n";
  }
  const int16_t savedType = gSelectedContentEntryType, savedCategory = gSelectedContentCategory;
  const SymEntryInfo savedEntry = gSelectedContentEntry;
  gSelectedContentEntryType = kEntryCustomTexture;
  gSelectedContentEntry.objectData = "Accessories/shutter.QTX";
  gSelectedContentEntry.objectInfo = info;
  struct Case {
    int16_t category;
    bool textured;
  };
  for (const Case c : {Case{0, true}, Case{2, false}}) {  // only the accessories category gives it
    gSelectedContentCategory = c.category;
    Objex* wall = AddTestWall(doc, {{0, 0}, {200, 0}});
    Objex* a = placeAccessory(wall, 120, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->textureID, 0);
    EXPECT_EQ(a->textureID1, a->textureID2);
    if (c.textured) {
      ASSERT_GT(a->textureID1, 0);
      EXPECT_STREQ(GetCustomTextureIDPath(a->textureID1), "Accessories/shutter.QTX");
      ASSERT_NE(a->name, nullptr);
      EXPECT_STREQ(a->name, "Green Shutter");
    } else {
      EXPECT_EQ(a->textureID1, 0);
      EXPECT_EQ(a->name, nullptr);
    }
  }
  // An information file without a name: the accessory stays unnamed.
  gSelectedContentCategory = 0;
  gSelectedContentEntry.objectInfo = ::testing::TempDir() + "missing.QTI";
  Objex* wall = AddTestWall(doc, {{0, 300}, {200, 300}});
  ASSERT_NE(placeAccessory(wall, 120, 300), nullptr);
  EXPECT_EQ(lastChild(wall)->name, nullptr);
  EXPECT_GT(lastChild(wall)->textureID1, 0);
  gSelectedContentEntryType = savedType;
  gSelectedContentCategory = savedCategory;
  gSelectedContentEntry = savedEntry;
  std::remove(info.c_str());
}

// The accessory's offset from the wall face is one value however the accessory got its points:
// placing it, moving it and re-fitting it after a wall edit all set its marker point alike, in
// a document measured in another unit too.
TEST_F(WallComponents, AnAccessoryKeepsItsMarkerWhenItsWallIsRefitted) {
  Objex* wall = AddTestWall(doc, {{0, 0}, {200, 0}});
  doc.ds()->worldUnits = 6;
  gdsAccessoryWidth = 40;
  gdsAccessoryHeight = 60;
  gdsAccessoryElevation = 100;
  gdsAccessoryWallOffset = 10;
  Objex* a = placeAccessory(wall, 120, 0);
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->pointCount, 3);
  const Poinz* third = a->firstPoint->next->next;
  const float placedZ = third->position[2];
  EXPECT_NEAR(placedZ, -(units(wall->width) / 2 + units(10)), 1e-3);
  EXPECT_EQ(UpdateAllWallAttachments(wall), 0);
  ASSERT_EQ(lastChild(wall), a);
  EXPECT_NEAR(third->position[0], 120, 1e-3);
  EXPECT_NEAR(third->position[2], placedZ, 1e-3);
}

// An accessory pressed near either end and at the middle of a wall at an angle whose points no
// round number gives: its three points stand, to the last bit, where its record puts them, as
// every refit of the wall and a design read back put them (the ends of the slide, measured back
// along the segment, lay a float step away). Both unit systems, the wall alone and in a user's
// group.
TEST_F(WallComponents, APlacedAccessoryStandsWhereItsRecordPutsIt) {
  const auto places = [](const Objex* o) {
    std::vector<float> list;
    for (const Poinz* p = o->firstPoint; p; p = p->next) list.insert(list.end(), {p->position[0], p->position[2]});
    const DoorWindowData* d = AttachmentData(o);
    list.insert(list.end(), {d->startDistance, d->remainingLength, o->bounds.floatLeft, o->bounds.floatTop,
                             o->bounds.floatRight, o->bounds.floatBottom});
    return list;
  };
  for (const int16_t system : {int16_t{3}, kMeasureMetric})
    for (const bool grouped : {false, true})
      for (const float along : {0.04f, 0.5f, 0.96f}) {
        SCOPED_TRACE(testing::Message() << "units " << system << (grouped ? ", grouped" : "") << ", pressed " << along
                                        << " along");
        doc.ds()->measureSystem = system;
        ScopedAlertRecorder alerts;
        Objex* wall = AddTestWall(doc, {{-137.3f, 52.9f}, {181.7f, 219.4f}});
        Objex* group = grouped ? doc.groupAround(wall) : nullptr;
        if (group) UpdateObjectBounds(group);
        const Poinz* a = wall->firstPoint;
        const Poinz* b = a->next;
        Objex* accessory =
            placeAccessory(wall, static_cast<int32_t>(std::lround(a->position[0] + (b->position[0] - a->position[0]) * along)),
                           static_cast<int32_t>(std::lround(a->position[2] + (b->position[2] - a->position[2]) * along)));
        ASSERT_NE(accessory, nullptr);
        ASSERT_EQ(accessory->type, kObjAccessory);
        ASSERT_EQ(accessory->pointCount, 3);
        const std::vector<float> placed = places(accessory);
        // Refitted as a read of the design refits it.
        EXPECT_EQ(UpdateAllWallAttachments(wall), 0);
        ASSERT_EQ(lastChild(wall), accessory);
        EXPECT_EQ(placed, places(accessory));
        EXPECT_TRUE(alerts.shown.empty());
        UnlinkObject(group ? group : wall);
        DeleteObj(group ? group : wall);
      }
}

TEST_F(WallComponents, AccessoryOffAWall) {
  Objex* shape = addShape({{0, 0}, {200, 0}, {200, 100}});
  ScopedAlertRecorder alerts;
  ScriptedModalEvents events;
  pressOnSegment(shape, 100, 0);
  begin(kToolAccessory, 100, 0);
  EXPECT_TRUE(alerts.sawMessage("Wall segment not found."));
  // 46 in = 92 units: wider than the working length (91) of an 86-unit segment.
  gdsAccessoryWidth = 46;
  gdsAccessoryHeight = 15;
  gdsAccessoryElevation = 84;
  Objex* wall = AddTestWall(doc, {{0, 300}, {86, 300}});
  pressOnSegment(wall, 43, 300);
  begin(kToolAccessory, 43, 300);
  EXPECT_TRUE(alerts.sawMessage("Unable to place accessory on wall segment."));
  EXPECT_EQ(wall->firstChild, nullptr);
  // An 87-unit segment (working length 92) takes it.
  const size_t refusals = alerts.shown.size();
  Objex* longer = AddTestWall(doc, {{0, 400}, {87, 400}});
  pressOnSegment(longer, 43, 400);
  begin(kToolAccessory, 43, 400);
  EXPECT_EQ(alerts.shown.size(), refusals);
  ASSERT_NE(longer->firstChild, nullptr);
  EXPECT_EQ(longer->firstChild->type, kObjAccessory);
}

TEST_F(WallComponents, PreviewOnlyOnWalls) {
  Objex* wall = AddTestWall(doc, {{0, 0}, {200, 0}});
  Objex* shape = addShape({{0, 0}, {200, 0}, {200, 100}});
  const FloatPoint first{100, 0}, centre{100, 0};
  DrawAttachment(&first, &centre, &first, 0, 1, kSubWallBreak, shape, 0, 200, 1);
  EXPECT_EQ(overlay.activeTransformElement(), nullptr);
  DrawAttachment(&first, &centre, &first, 0, 1, kSubWallBreak, wall, 0, 200, 1);
  EXPECT_NE(overlay.activeTransformElement(), nullptr);
  overlay.removeAllDynamicTransformElements();
  DrawAttachment(&first, &centre, &first, 0, 0, kSubDimensionAttachment, wall, 0, 200, 0);
  EXPECT_NE(overlay.activeTransformElement(), nullptr);
  // Given the plan view first, the same rule.
  overlay.removeAllDynamicTransformElements();
  DrawAttachment(static_cast<ZLKDocumentView*>(nullptr), &first, &centre, &first, 0, 1, kSubWallBreak, shape, 0,
                 200, 1);
  EXPECT_EQ(overlay.activeTransformElement(), nullptr);
  DrawAttachment(static_cast<ZLKDocumentView*>(nullptr), &first, &centre, &first, 0, 1, kSubWallBreak, wall, 0,
                 200, 1);
  EXPECT_NE(overlay.activeTransformElement(), nullptr);
}

TEST_F(WallComponents, PaletteToolsAreLive) {
  for (uint16_t tool : {kToolDimensionWall, kToolWallBreak, kToolAccessory, kToolReceptacle110, kToolReceptacle110Style,
                        kToolFloorCeilingReceptacle110, kToolFixtureLight, kToolCeilingFan, kToolThermostat,
                        kToolHoseBib, kToolFloorDrain, kToolShower, kToolWaterHeater, kToolFloorRegister,
                        kToolHeatPump, kToolBaseboardHeater})
    EXPECT_EQ(PendingTrackingRoutine(tool), nullptr) << tool;
}

TEST_F(WallComponents, TabDuringTheDragKeepsTheSnapGate) {
  Objex* wall = AddTestWall(doc, {{0, 0}, {200, 0}});
  gChangeSnapOK = 0;
  ScriptedModalEvents events;
  events.drag(120, 0).key(kModalKeyTab).up(130, 0);
  pressOnSegment(wall, 100, 0);
  begin(kToolCableOutlet, 100, 0);
  EXPECT_EQ(gChangeSnapOK, 0);
  EXPECT_EQ(events.lastMask(), kModalMouseUpMask | kModalMouseDraggedMask | kModalKeyDownMask);
  Objex* outlet = lastChild(wall);
  ASSERT_NE(outlet, nullptr);
  EXPECT_EQ(outlet->subtype, 84);
  EXPECT_FLOAT_EQ(AttachmentData(outlet)->startDistance, 130);
}

}  // namespace

namespace {

// The first outline in the overlay each time the drag asks for its next event.
class OutlineWatch : public ScriptedModalEvents {
 public:
  explicit OutlineWatch(const ZLKDynamicDrawEngine* overlay) : overlay_(overlay) {}
  bool nextEvent(uint32_t mask, ModalEvent* event) override {
    const auto& elements = overlay_->dynamicTransformArray();
    if (!elements.empty()) seen.push_back(elements.front()->path().bounds());
    return ScriptedModalEvents::nextEvent(mask, event);
  }
  std::vector<NSRect> seen;

 private:
  const ZLKDynamicDrawEngine* overlay_;
};

// A tub, spa tub or shower is drawn at its size while it is placed and once placed, in the plan
// as in print, whatever size its symbol was drawn at.
TEST_F(WallComponents, SizedFixturesAreDrawnAtTheirSize) {
  PlanRecording plan;
  RecordingDrawContext& ctx = plan.ctx;
  struct Fixture {
    uint16_t tool;
    int16_t kind;
    float* length;
    float* depth;
  };
  DocState* ds = doc.ds();
  const Fixture fixtures[] = {{kToolBathTub, 95, &ds->bathTubSetting1, &ds->bathTubSetting2},
                              {kToolSpaTub, 96, &ds->spaTubSetting1, &ds->spaTubSetting2},
                              {kToolShower, 97, &ds->showerSetting1, &ds->showerSetting2}};
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(f.kind);
    DeleteSymbolList(gSymbol2DList == saved2D ? nullptr : gSymbol2DList);
    gSymbol2DList = OneSquareSymbolEntry(f.kind);  // 8 by 8 units
    *f.length = 70.87f;  // 1.8 m by 0.75 m
    *f.depth = 29.53f;
    Objex* wall = AddTestWall(doc, {{0, 0}, {400, 0}});
    {
      ScriptedModalEvents events;
      events.drag(200, 20).up(200, 20);
      pressOnSegment(wall, 200, 0);
      begin(f.tool, 200, 0);
    }
    Objex* fixture = lastChild(wall);
    ASSERT_NE(fixture, nullptr);
    ASSERT_EQ(fixture->subtype, f.kind);
    const DoorWindowData* data = AttachmentData(fixture);
    EXPECT_NEAR(data->width, units(70.87f), 0.01f);
    EXPECT_NEAR(data->height, units(29.53f), 0.01f);
    // The preview of the slide (window points are plan points here).
    overlay.removePointsFromAllPaths();
    const FloatPoint first{200 - data->width / 2, 0}, second{200 + data->width / 2, 0}, centre{200, 0};
    DrawAttachment(&first, &centre, &second, 0, 0, f.kind, wall, data->width, data->height, 1);
    const NSRect preview = overlay.activePathBounds();
    EXPECT_NEAR(preview.size.width, data->width, 3);
    EXPECT_NEAR(preview.size.height, data->height, 3);
    for (const uint8_t printing : {0, 1}) {
      gPrinting = printing;
      ctx.clear();
      DrawObject(nullptr, fixture, nullptr, kDrawFlagAll, nullptr);
      gPrinting = 0;
      const auto points = ctx.strokedLinePoints();
      ASSERT_FALSE(points.empty()) << int(printing);
      float low[2] = {points[0].x, points[0].y}, high[2] = {points[0].x, points[0].y};
      for (const NSPoint& p : points) {
        low[0] = std::min(low[0], p.x), high[0] = std::max(high[0], p.x);
        low[1] = std::min(low[1], p.y), high[1] = std::max(high[1], p.y);
      }
      const NSPoint a = ProjectPlanPoint({0, 0}, printing), b = ProjectPlanPoint({data->width, data->height}, printing);
      EXPECT_NEAR(high[0] - low[0], std::fabs(b.x - a.x), 3) << int(printing);
      EXPECT_NEAR(high[1] - low[1], std::fabs(b.y - a.y), 3) << int(printing);
    }
  }
}

// The footprint each wall component tool places, in inches (tubs and showers at the sizes the
// test sets), and the style setting that picks the kind.
struct WallKind {
  uint16_t tool;
  int16_t kind;
  float width, depth;
  int32_t DocState::*style = nullptr;
  int32_t styleValue = 0;
};
const WallKind kWallKinds[] = {
    {kToolReceptacle110, 55, 6, 12},
    {kToolReceptacle110Style, 65, 6, 12, &DocState::receptacleStyle1, 8},
    {kToolReceptacle110Style, 66, 6, 12, &DocState::receptacleStyle1, 9},
    {kToolReceptacle110Style, 67, 6, 12, &DocState::receptacleStyle1, 10},
    {kToolReceptacle220, 70, 6, 12},
    {kToolSwitch, 73, 6, 16},
    {kToolMultiWaySwitch, 74, 6, 16, &DocState::switchStyle1, 8},
    {kToolMultiWaySwitch, 75, 6, 16, &DocState::switchStyle1, 9},
    {kToolMultiWaySwitch, 76, 6, 16, &DocState::switchStyle1, 10},
    {kToolDimmerSwitch, 77, 6, 16, &DocState::switchStyle2, 8},
    {kToolDimmerSwitch, 78, 6, 16, &DocState::switchStyle2, 9},
    {kToolFloodLight, 83, 25, 11},
    {kToolCableOutlet, 84, 10, 12},
    {kToolPhoneOutlet, 85, 10, 12},
    {kToolSmokeDetector, 86, 10, 14},
    {kToolThermostat, 87, 10, 14},
    {kToolHoseBib, 99, 6, 12},
    {kToolGasBib, 109, 6, 12},
    {kToolToilet, 90, 24, 30},
    {kToolSingleSink, 91, 36, 24},
    {kToolDoubleSink, 92, 36, 24},
    {kToolTripleSink, 93, 36, 24},
    {kToolOvalSink, 94, 21, 16},
    {kToolBathTub, 95, 72, 30},
    {kToolSpaTub, 96, 66, 36},
    {kToolShower, 97, 36, 42},
    {kToolBaseboardHeater, 124, 48, 6},
};

// The box of the points of the stroked lines drawn (window points).
NSRect DrawnBox(const RecordingDrawContext& ctx) {
  const auto points = ctx.strokedLinePoints();
  if (points.empty()) return NSRect{};
  float low[2] = {points[0].x, points[0].y}, high[2] = {points[0].x, points[0].y};
  for (const NSPoint& p : points) {
    low[0] = std::min(low[0], p.x), high[0] = std::max(high[0], p.x);
    low[1] = std::min(low[1], p.y), high[1] = std::max(high[1], p.y);
  }
  return NSMakeRect(low[0], low[1], high[0] - low[0], high[1] - low[1]);
}

// Every wall component placed with its tool from the shipped symbols is drawn over exactly the
// footprint it is placed with: along the wall about its middle, and out from the wall face to
// its depth on the side it was dragged to; on a wall along x and one along z, on both faces; and
// its slide preview at the same size. The symbols are made at a new design's plan scale (36): at
// another one a tub or shower is still stretched to its footprint, any other kind is drawn at
// scale 1, in the symbol's own plan units.
TEST_F(WallComponents, EveryWallComponentIsDrawnOverItsFootprint) {
  PlanRecording plan;
  RecordingDrawContext& ctx = plan.ctx;
  SetLocalSupportRoot(BuildTreeContentRoot());
  gSymbol2DList = nullptr;
  Load2DSymbolList();  // the shipped list (freed by the fixture)
  DocState* ds = doc.ds();
  ds->bathTubSetting1 = 72, ds->bathTubSetting2 = 30;  // each stretched unlike the others
  ds->spaTubSetting1 = 66, ds->spaTubSetting2 = 36;
  ds->showerSetting1 = 36, ds->showerSetting2 = 42;
  for (const float scale : {36.0f, 72.0f}) {
    ds->planScale = scale;
    for (const WallKind& k : kWallKinds) {
      if (k.style) ds->*k.style = k.styleValue;
      for (const bool alongZ : {false, true})
        for (const int side : {1, -1}) {
          SCOPED_TRACE(testing::Message() << "kind " << k.kind << " scale " << scale
                                          << (alongZ ? " along z" : " along x") << " side " << side);
          Objex* wall = alongZ ? AddTestWall(doc, {{0, 0}, {0, 400}}) : AddTestWall(doc, {{0, 0}, {400, 0}});
          const int32_t x = alongZ ? 0 : 200, z = alongZ ? 200 : 0;
          const int32_t toX = alongZ ? 20 * side : 200, toZ = alongZ ? 200 : 20 * side;
          {
            ScriptedModalEvents events;
            events.drag(toX, toZ).up(toX, toZ);
            pressOnSegment(wall, x, z);
            begin(k.tool, x, z);
          }
          Objex* c = lastChild(wall);
          ASSERT_NE(c, nullptr);
          ASSERT_EQ(c->subtype, k.kind);
          const DoorWindowData* data = AttachmentData(c);
          ASSERT_NE(data, nullptr);
          EXPECT_NEAR(data->width, units(k.width), 0.01f);
          EXPECT_NEAR(data->height, units(k.depth), 0.01f);
          // The footprint in plan units: the middle along the wall, the face, the side.
          const Poinz* p = c->firstPoint;
          const int along = alongZ ? 2 : 0, across = alongZ ? 0 : 2;
          const float middle = (p->position[along] + p->next->position[along]) / 2;
          const float out = p->next->next->position[across] > 0 ? 1.0f : -1.0f;
          EXPECT_EQ(out, static_cast<float>(side));
          const float face = units(wall->width) / 2;
          const bool sized = k.kind >= 95 && k.kind <= 97;
          const float symbolUnits = sized ? 1.0f : scale / 36.0f;
          const float width = data->width * symbolUnits, depth = data->height * symbolUnits;
          float corner[2][2];
          for (int end = 0; end < 2; ++end) {
            corner[end][along == 0 ? 0 : 1] = middle + (end ? 0.5f : -0.5f) * width;
            corner[end][across == 0 ? 0 : 1] = out * (face + (end ? depth : 0));
          }
          const NSPoint a = ProjectPlanPoint({corner[0][0], corner[0][1]}, false);
          const NSPoint b = ProjectPlanPoint({corner[1][0], corner[1][1]}, false);
          ctx.clear();
          DrawObject(nullptr, c, nullptr, kDrawFlagAll, nullptr);
          const NSRect drawn = DrawnBox(ctx);
          EXPECT_NEAR(drawn.origin.x, std::min(a.x, b.x), 0.05f);
          EXPECT_NEAR(drawn.origin.y, std::min(a.y, b.y), 0.05f);
          EXPECT_NEAR(drawn.origin.x + drawn.size.width, std::max(a.x, b.x), 0.05f);
          EXPECT_NEAR(drawn.origin.y + drawn.size.height, std::max(a.y, b.y), 0.05f);
          if (alongZ || side != 1) continue;
          // The preview of the slide (window points are plan points here), whole points.
          overlay.removePointsFromAllPaths();
          const FloatPoint first{200 - data->width / 2, 0}, second{200 + data->width / 2, 0}, centre{200, 0};
          DrawAttachment(&first, &centre, &second, 0, data->flipHorizontal, k.kind, wall, data->width, data->height, 0);
          const NSRect preview = overlay.activePathBounds();
          EXPECT_NEAR(preview.size.width, width, 1.01f);
          EXPECT_NEAR(preview.size.height, depth, 1.01f);
        }
    }
  }
}

// No two kinds of the shipped plan symbols are drawn alike, even at another size, turned a
// quarter, a half or three quarters and flipped (a fixed component's group is rotated and
// flipped, a wall component turns with its wall and flips along it): each kind's lines compared
// relative to its own extent, as the segments drawn, whichever way each run goes and wherever a
// closed run begins.
TEST_F(WallComponents, NoTwoShippedSymbolsAreDrawnAlike) {
  SetLocalSupportRoot(BuildTreeContentRoot());
  gSymbol2DList = nullptr;
  Load2DSymbolList();
  using Segment = std::array<long, 4>;
  std::map<std::vector<Segment>, std::pair<int16_t, int>> drawings;
  size_t kinds = 0;
  for (const Objex* e = gSymbol2DList; e; e = e->next, ++kinds) {
    std::vector<const Objex*> parts;
    for (const Objex* part = e->firstChild; part; part = part->next) {
      parts.push_back(part);
      for (const Objex* c = part->firstChild; c; c = c->next) parts.push_back(c);
    }
    ASSERT_FALSE(parts.empty()) << e->type;
    double low[2] = {1e9, 1e9}, high[2] = {-1e9, -1e9};
    for (const Objex* part : parts)
      for (const Poinz* p = part->firstPoint; p; p = p->next)
        for (int k = 0; k < 2; ++k) {
          low[k] = std::min(low[k], static_cast<double>(p->position[2 * k]));
          high[k] = std::max(high[k], static_cast<double>(p->position[2 * k]));
        }
    // Turn t: t & 3 quarter turns of the unit square, after a flip across it when t & 4.
    for (int turn = 0; turn < 8; ++turn) {
      const auto at = [&](const Poinz* p) {
        double u[2];
        for (int k = 0; k < 2; ++k) u[k] = high[k] > low[k] ? (p->position[2 * k] - low[k]) / (high[k] - low[k]) : 0;
        if (turn & 4) u[0] = 1 - u[0];
        for (int q = 0; q < (turn & 3); ++q) {
          const double x = u[0];
          u[0] = 1 - u[1];
          u[1] = x;
        }
        return std::array<long, 2>{std::lround(1000 * u[0]), std::lround(1000 * u[1])};
      };
      std::vector<Segment> segments;
      for (const Objex* part : parts)
        for (const Poinz* p = part->firstPoint; p; p = p->next) {
          const Poinz* q = p->next ? p->next : part->closed && p != part->firstPoint ? part->firstPoint : nullptr;
          if (!q) continue;
          auto a = at(p), b = at(q);
          if (b < a) std::swap(a, b);
          segments.push_back({a[0], a[1], b[0], b[1]});
        }
      std::sort(segments.begin(), segments.end());
      segments.erase(std::unique(segments.begin(), segments.end()), segments.end());
      const auto [found, added] = drawings.emplace(segments, std::pair{e->type, turn});
      EXPECT_TRUE(added || found->second.first == e->type)
          << "kind " << e->type << " is drawn as kind " << found->second.first << " (turn " << turn << " against "
          << found->second.second << ")";
    }
  }
  EXPECT_EQ(kinds, 51u);
}

// The line segments drawn, relative to the drawing's own extent (0 to 1 each way), each once.
using DrawnSegment = std::array<double, 4>;
std::vector<DrawnSegment> DrawnSegments(const RecordingDrawContext& ctx) {
  std::vector<std::array<NSPoint, 2>> lines;
  for (const RecordingDrawContext::Call& c : ctx.calls) {
    if (c.kind == RecordingDrawContext::Kind::Lines)
      for (size_t i = 0; i + 1 < c.points.size(); i += 2) lines.push_back({c.points[i], c.points[i + 1]});
    else if (c.kind == RecordingDrawContext::Kind::Polyline || c.kind == RecordingDrawContext::Kind::StrokePath)
      for (size_t i = 0; i + 1 < c.points.size(); ++i) lines.push_back({c.points[i], c.points[i + 1]});
  }
  double low[2] = {1e30, 1e30}, high[2] = {-1e30, -1e30};
  for (const auto& l : lines)
    for (const NSPoint& p : l) {
      low[0] = std::min(low[0], double(p.x)), high[0] = std::max(high[0], double(p.x));
      low[1] = std::min(low[1], double(p.y)), high[1] = std::max(high[1], double(p.y));
    }
  const auto u = [&](double v, int k) { return high[k] > low[k] ? (v - low[k]) / (high[k] - low[k]) : 0.0; };
  std::vector<DrawnSegment> out;
  for (const auto& l : lines) out.push_back({u(l[0].x, 0), u(l[0].y, 1), u(l[1].x, 0), u(l[1].y, 1)});
  return out;
}

// Whether two drawings are the same segments, within `eps` of the extent, whichever way each runs.
bool DrawnAlike(const std::vector<DrawnSegment>& a, const std::vector<DrawnSegment>& b, double eps = 2e-3) {
  const auto near = [eps](double x, double y) { return std::fabs(x - y) <= eps; };
  const auto same = [&](const DrawnSegment& s, const DrawnSegment& t) {
    return (near(s[0], t[0]) && near(s[1], t[1]) && near(s[2], t[2]) && near(s[3], t[3])) ||
           (near(s[0], t[2]) && near(s[1], t[3]) && near(s[2], t[0]) && near(s[3], t[1]));
  };
  const auto covers = [&](const std::vector<DrawnSegment>& x, const std::vector<DrawnSegment>& y) {
    return std::all_of(x.begin(), x.end(), [&](const DrawnSegment& s) {
      return std::any_of(y.begin(), y.end(), [&](const DrawnSegment& t) { return same(s, t); });
    });
  };
  return covers(a, b) && covers(b, a);
}

// Each fixed component placed from the shipped symbols and turned by Rotate Objects a quarter, a
// half and three quarters, as drawn in the plan, and that drawing flipped: no two kinds are
// drawn alike in any of them (a floor register turned a quarter is no air return).
TEST_F(WallComponents, NoTwoFixedComponentsAreDrawnAlikeTurnedOrFlipped) {
  PlanRecording plan;
  SetLocalSupportRoot(BuildTreeContentRoot());
  gSymbol2DList = nullptr;
  Load2DSymbolList();
  std::vector<std::pair<int16_t, std::vector<std::vector<DrawnSegment>>>> kinds;
  for (const Objex* e = gSymbol2DList; e; e = e->next) {
    if (!IsPlacedByItsGroup(e->type)) continue;
    SCOPED_TRACE(e->type);
    Objex* group = Place2DSymbol(100, 100, e->type);
    ASSERT_NE(group, nullptr);
    std::vector<std::vector<DrawnSegment>> forms;
    for (int quarter = 0; quarter < 4; ++quarter) {
      if (quarter > 0) {
        SelectObj(group, kSelectOn, 0);
        TransformInfo turn{};
        turn.angle = static_cast<float>(std::numbers::pi / 2);
        turn.centre[0] = (group->bounds.floatLeft + group->bounds.floatRight) / 2;
        turn.centre[2] = (group->bounds.floatTop + group->bounds.floatBottom) / 2;
        ASSERT_TRUE(SelectedObjectAllLayers(doc.first, 1, kCmdRotateObjects, CommandArg::Transform(&turn)));
        SelectObj(group, kSelectOff, 0);
      }
      plan.ctx.clear();
      DrawObject(nullptr, group, nullptr, kDrawFlagAll, nullptr);
      std::vector<DrawnSegment> drawn = DrawnSegments(plan.ctx);
      ASSERT_FALSE(drawn.empty());
      forms.push_back(drawn);
      for (DrawnSegment& s : drawn) s[0] = 1 - s[0], s[2] = 1 - s[2];
      forms.push_back(drawn);
    }
    kinds.emplace_back(e->type, std::move(forms));
  }
  EXPECT_EQ(kinds.size(), 24u);
  for (size_t i = 0; i < kinds.size(); ++i)
    for (size_t j = i + 1; j < kinds.size(); ++j)
      for (size_t f = 0; f < kinds[i].second.size(); ++f)
        EXPECT_FALSE(DrawnAlike(kinds[i].second[f], kinds[j].second.front()))
            << "kind " << kinds[i].first << " (turn " << f / 2 << (f % 2 ? ", flipped" : "") << ") is drawn as kind "
            << kinds[j].first;
}

TEST_F(WallComponents, TheSlidePreviewIsDrawnAtThePointerAtEveryZoom) {
  for (const float zoom : {0.5f, 2.0f}) {
    doc.ds()->zoomFactor = zoom;
    Objex* wall = AddTestWall(doc, {{0, 0}, {200, 0}});
    const auto at = [zoom](float x) { return static_cast<int32_t>(std::lround(x * zoom)); };
    OutlineWatch events(&overlay);
    events.drag(at(120), 0).up(at(150), 0);
    pressOnSegment(wall, at(100), 0);
    begin(kToolWallBreak, at(100), 0);
    // The break's line across the wall, at the press and then at the pointer, in window points.
    ASSERT_EQ(events.seen.size(), 2u) << zoom;
    EXPECT_NEAR(events.seen[0].origin.x, at(100), 1) << zoom;
    EXPECT_NEAR(events.seen[1].origin.x, at(120), 1) << zoom;
    EXPECT_NEAR(events.seen[1].size.height, units(wall->width) * 5 * 2 * zoom, 2) << zoom;
    EXPECT_NEAR(wall->firstPoint->next->position[0], 150, 1 / zoom) << zoom;
  }
}

}  // namespace

namespace {

std::string WallComponentDesign(const char* name) {
  return (std::filesystem::path(__FILE__).parent_path() / "data" / "regressions" / name).string();
}

// Every object of a list and below it, wall children included, depth first.
void EachObject(Objex* o, const std::function<void(Objex*)>& f) {
  for (; o; o = o->next) {
    f(o);
    EachObject(o->firstChild, f);
  }
}

bool IsWallAttachmentWithDepth(const Objex* o) {
  return o->parent && o->parent->type == kObjWall && AttachmentData(o) && o->firstPoint && o->firstPoint->next &&
         o->firstPoint->next->next;
}

// Where its tools put a wall attachment's third point: from the middle of its ends, straight
// across the wall, its depth (an accessory's marker: half the wall and its offset from the
// face, at least 6) to the left of the segment's direction when its record is flipped, else to
// the right.
void ExpectDepthPointAtItsWall(const Objex* attachment, const DocState* ds) {
  const DoorWindowData* d = AttachmentData(attachment);
  const Poinz* a = d->anchorStart;
  const Poinz* b = d->anchorEnd;
  const Poinz* third = attachment->firstPoint->next->next;
  const float dx = b->position[0] - a->position[0], dz = b->position[2] - a->position[2];
  const float length = std::hypot(dx, dz);
  ASSERT_GT(length, 0);
  const float px = third->position[0] - a->position[0], pz = third->position[2] - a->position[2];
  const float along = (px * dx + pz * dz) / length;
  const float left = (px * dz - pz * dx) / length;  // the left of (dx, dz) in the plan is (dz, -dx)
  const float reach = attachment->type == kObjAccessory
                          ? ConvertWorldToScreen(attachment->parent->width, ds, 0) / 2 +
                                std::fmax(6.0f, ConvertWorldToScreen(d->swingAngle(), ds, 0))
                          : d->height;
  SCOPED_TRACE(testing::Message() << "kind " << attachment->type << "/" << attachment->subtype);
  EXPECT_NEAR(along, d->startDistance, 0.02f);
  EXPECT_NEAR(left, d->flipHorizontal ? reach : -reach, 0.02f);
  EXPECT_FLOAT_EQ(third->position[1], 0);
}

int ExpectEveryDepthPointAtItsWall(ZLKDocumentModel* model) {
  int attachments = 0;
  for (Layer* l = model->itsLayers; l; l = l->next)
    EachObject(l->firstObject, [&](Objex* o) {
      if (!IsWallAttachmentWithDepth(o)) return;
      ++attachments;
      ExpectDepthPointAtItsWall(o, model->itsDocState);
    });
  return attachments;
}

}  // namespace

// Designs saved with an oval sink's depth point left behind by Object > Rotate Objects or Move
// Objects (the wall alone, grouped twice, then grouped with a floor register placed where the
// point lay; a kitchen with every wall component, a cabinet, lights and registers grouped,
// nested and rotated) open with every wall component's third point at its depth from its wall:
// a click at the middle of each other object there picks that object, not a wall component.
TEST_F(WallComponents, DesignsSavedWithALeftBehindDepthPointOpenWithEveryComponentAtItsWall) {
  for (const char* name : {"wall-sink-before-rotate.pro", "nested-wall-sink-before-move.pro",
                           "wall-sink-rotated-grouped-with-register.pro",
                           "nested-wall-sink-moved-grouped-with-register.pro", "kitchen-group-rotated.pro"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(KeyFileRead(WallComponentDesign(name).c_str()), 1);
    ASSERT_EQ(gCurDocument, &doc.model);
    EXPECT_GE(ExpectEveryDepthPointAtItsWall(&doc.model), 1);
    int clicks = 0;
    for (Layer* l = doc.model.itsLayers; l; l = l->next)
      EachObject(l->firstObject, [&](Objex* o) {
        if (o->type == kObjGroup || o->type == kObjWall || (o->parent && o->parent->type == kObjWall)) return;
        const float x = (o->bounds3D.floatLeft + o->bounds3D.floatRight) / 2;
        const float z = (o->bounds3D.floatBack + o->bounds3D.floatFront) / 2;
        const POINT w = windowPoint(x, z);
        hitTest(w.x, w.y);
        const Objex* hit = gClickInfo.hitObject;
        ++clicks;
        EXPECT_FALSE(hit && hit->type == kObjComponent && hit->parent && hit->parent->type == kObjWall)
            << "a click at (" << x << ", " << z << ") on kind " << o->type << " picks wall component "
            << hit->subtype;
      });
    // The designs saved after the turn or the move hold other objects where the point lay.
    EXPECT_EQ(clicks > 0, std::string(name).find("before") == std::string::npos);
  }
}

// The oval sink of those designs, on its wall alone and with the wall grouped twice, selected
// and turned 90 degrees about the selection's middle as Object > Rotate Objects turns it, or
// moved by (1 m, 1 m) as Object > Move Objects moves it: the sink's third point follows its
// wall, and its plan box stays its footprint.
TEST_F(WallComponents, AComponentsDepthPointFollowsItsWallThroughRotateAndMove) {
  for (const char* name : {"wall-sink-before-rotate.pro", "nested-wall-sink-before-move.pro"})
    for (const bool rotate : {true, false}) {
      SCOPED_TRACE(testing::Message() << name << (rotate ? " rotated" : " moved"));
      ASSERT_EQ(KeyFileRead(WallComponentDesign(name).c_str()), 1);
      const float metre = ConvertWorldToScreen(100 / 2.54f, doc.ds(), 0);
      SelectAllLayers(doc.model.itsLayers, kSelectOn, 1);
      TransformInfo t{};
      t.scale[0] = t.scale[1] = t.scale[2] = 1;
      if (rotate) {
        Float3DRect box{};
        box.floatTop = box.floatLeft = box.floatBack = 32000;
        box.floatBottom = box.floatRight = box.floatFront = -32000;
        GetAllLayers3DBounds(doc.model.itsLayers, 1, &box, 1);
        t.centre[0] = (box.floatLeft + box.floatRight) / 2;
        t.centre[2] = (box.floatBack + box.floatFront) / 2;
        t.angle = 1.5707964f;
        ASSERT_TRUE(SelectedObjectAllLayers(doc.model.itsLayers, 1, kCmdRotateObjects, CommandArg::Transform(&t)));
      } else {
        t.delta[0] = metre;
        t.delta[2] = -metre;
        ASSERT_TRUE(SelectedObjectAllLayers(doc.model.itsLayers, 0, kCmdTranslateObjects, CommandArg::Transform(&t)));
      }
      EXPECT_EQ(ExpectEveryDepthPointAtItsWall(&doc.model), 1);
      Objex* sink = nullptr;
      EachObject(doc.model.itsLayers->firstObject, [&](Objex* o) {
        if (o->type == kObjComponent && o->subtype == 94) sink = o;
      });
      ASSERT_NE(sink, nullptr);
      const DoorWindowData* d = AttachmentData(sink);
      const float zoom = doc.ds()->zoomFactor;
      const float wide = (sink->bounds.floatRight - sink->bounds.floatLeft) / zoom;
      const float deep = (sink->bounds.floatBottom - sink->bounds.floatTop) / zoom;
      EXPECT_NEAR(rotate ? deep : wide, d->width, 0.02f);
      EXPECT_NEAR(rotate ? wide : deep, d->height, 0.02f);
    }
}

// The plan at zoom 1 (window points are plan points) with every wall kind at hand.
struct EveryWallKind : WallComponents {
  // Every component kind and the flood light, an attached dimension and an accessory hung on the
  // wall's first segment with their tools, one after the other from its start, each released
  // on the wall's left (side 1) or right (side -1) face; how many were hung.
  int hangEveryKind(Objex* wall, float side) {
    DocState* ds = doc.ds();
    ds->bathTubSetting1 = 72, ds->bathTubSetting2 = 30;
    ds->spaTubSetting1 = 66, ds->spaTubSetting2 = 36;
    ds->showerSetting1 = 36, ds->showerSetting2 = 42;
    gdsAccessoryWidth = 40, gdsAccessoryHeight = 60, gdsAccessoryElevation = 100, gdsAccessoryWallOffset = 10;
    const Poinz* a = wall->firstPoint;
    const Poinz* b = a->next;
    const float length = std::hypot(b->position[0] - a->position[0], b->position[2] - a->position[2]);
    const float ux = (b->position[0] - a->position[0]) / length, uz = (b->position[2] - a->position[2]) / length;
    float along = 100;
    int hung = 0;
    auto hang = [&](uint16_t tool) {
      const float x = a->position[0] + ux * along, z = a->position[2] + uz * along;
      const POINT at = windowPoint(x, z);
      // The left of (ux, uz) in the plan is (uz, -ux).
      const POINT off = windowPoint(x + side * uz * 30, z - side * ux * 30);
      ScriptedModalEvents events;
      events.drag(off.x, off.y).up(off.x, off.y);
      pressOnSegment(wall, at.x, at.y);
      begin(tool, at.x, at.y);
      along += 170;
      ++hung;
    };
    for (const WallKind& k : kWallKinds) {
      if (k.style) ds->*k.style = k.styleValue;
      hang(k.tool);
    }
    hang(kToolDimensionWall);
    hang(kToolAccessory);
    int children = 0;
    for (Objex* c = wall->firstChild; c; c = c->next) {
      ++children;
      EXPECT_EQ(AttachmentData(c)->flipHorizontal, side > 0 ? 1 : 0) << "kind " << c->subtype;
    }
    EXPECT_EQ(children, hung);
    return hung;
  }
};

namespace {

// Every point of every object of the design (wall children and group members included), by
// where it stands: its floor, the object's place among the floor's objects depth first
// (groups left out, so that how members are nested does not count) and its own place.
struct PointAt {
  std::string where;
  float x, y, z;
};
std::vector<PointAt> EveryPoint(ZLKDocumentModel* model) {
  std::vector<PointAt> out;
  for (Layer* l = model->itsLayers; l; l = l->next) {
    int index = 0;
    EachObject(l->firstObject, [&](Objex* o) {
      if (o->type == kObjGroup) return;
      const std::string object = std::string(l->name) + " #" + std::to_string(index++) + " kind " +
                                 std::to_string(o->type) + "/" + std::to_string(o->subtype);
      int n = 0;
      for (const Poinz* p = o->firstPoint; p; p = p->next)
        out.push_back({object + " point " + std::to_string(n++), p->position[0], p->position[1], p->position[2]});
      // A fixture's 3D parts, as they stand.
      n = 0;
      for (const Objex* part = o->subtype == kSubFixedSymbolMember ? o->symbol3D : nullptr; part; part = part->next)
        for (const Poinz* p = part->firstPoint; p; p = p->next)
          out.push_back({object + " 3D point " + std::to_string(n++), p->position[0], p->position[1], p->position[2]});
    });
  }
  return out;
}

void ExpectSamePoints(const std::vector<PointAt>& before, const std::vector<PointAt>& after) {
  ASSERT_EQ(before.size(), after.size());
  int reported = 0;
  for (size_t i = 0; i < before.size() && reported < 10; ++i) {
    const PointAt& a = before[i];
    const PointAt& b = after[i];
    const bool same = a.where == b.where && std::fabs(a.x - b.x) < 0.05f && std::fabs(a.y - b.y) < 0.05f &&
                      std::fabs(a.z - b.z) < 0.05f;
    if (same) continue;
    ++reported;
    ADD_FAILURE() << a.where << " at (" << a.x << ", " << a.y << ", " << a.z << ") comes back as " << b.where
                  << " at (" << b.x << ", " << b.y << ", " << b.z << ")";
  }
}

// Every fixture placed from a symbol (a light, a fan) has its 3D parts centred on the copies of
// its plan symbol, as its tool and the design's opening build them; how many there are.
int ExpectEveryFixtureAtItsSymbol(ZLKDocumentModel* model) {
  int fixtures = 0;
  for (Layer* l = model->itsLayers; l; l = l->next)
    EachObject(l->firstObject, [&](Objex* o) {
      if (o->subtype != kSubFixedSymbolMember || !o->symbol3D || !o->parent) return;
      ++fixtures;
      Float3DRect plan = EmptyFloat3DRect(), parts = EmptyFloat3DRect();
      GetObject3DBounds(o->parent, 0, &plan, 0);
      for (Objex* part = o->symbol3D; part; part = part->next) GetObject3DBounds(part, 0, &parts, 0);
      SCOPED_TRACE(testing::Message() << "fixture " << o->type);
      EXPECT_NEAR((parts.floatLeft + parts.floatRight) / 2, (plan.floatLeft + plan.floatRight) / 2, 0.05f);
      EXPECT_NEAR((parts.floatBack + parts.floatFront) / 2, (plan.floatBack + plan.floatFront) / 2, 0.05f);
    });
  return fixtures;
}

}  // namespace

// Every kind the tools make (the every-kind design's Second Floor, its walls with doors and a
// window) and two walls carrying every wall attachment the tools hang (each component kind and
// the flood light, on one face of a wall along the plan's axis and on the other face of a
// slanted one, an accessory and an attached dimension on each) with two lights and a ceiling
// fan placed with their tools, alone and in a user's group 1 to 3 deep: Rotate Objects by 90
// degrees four times, Move Objects by a distance and back, and Flip Horizontal and Flip Vertical
// twice each (about the selection's middle, as the commands take it) bring every point of every
// object back, the attachments' depth points and the fixtures' 3D parts included; after each
// step, and each step undone and redone, every attachment's depth point lies at its wall and
// every fixture's 3D parts on its plan symbol.
TEST_F(EveryWallKind, RotateMoveAndFlipRoundTripsBringEveryPointBackAloneAndGrouped) {
  struct UndoOn {
    uint8_t saved = gUndoActive;
    UndoOn() { gUndoActive = 1; }
    ~UndoOn() { gUndoActive = saved; }
  } undo;
  const int16_t kFixtures[] = {80, 150, 88};  // two lights and the fan
  gSymbol2DList = OneSquareSymbolList({kFixtures[0], kFixtures[1], kFixtures[2]});
  gSymbol3DList = OneSquareSymbolList({kFixtures[0], kFixtures[1], kFixtures[2]});
  for (int depth = 0; depth <= 3; ++depth) {
    SCOPED_TRACE(testing::Message() << "groups around the design: " << depth);
    ASSERT_EQ(KeyFileRead(WallComponentDesign("every-kind-grouped-second-floor.pro").c_str()), 1);
    ASSERT_EQ(gCurDocument, &doc.model);
    DocState* ds = doc.ds();
    ds->zoomFactor = 1;  // window points are plan points
    ds->snapToGrid = 0;
    gGlobalXOffset = gGlobalYOffset = gGlobalZOffset = 0;
    Layer* floor = GetLayerFromName("Second Floor");
    ASSERT_NE(floor, nullptr);
    // The floor made current: its objects, and only its, open to the selection.
    doc.model.itsCurLayer = floor;
    Layer* layers = doc.model.itsLayers;
    for (Layer* l = layers; l; l = l->next) l->selectable = l == floor;
    // The design's objects out of the group they were saved in.
    SelectAllLayers(layers, kSelectOn, 1);
    TopLevelObjectAllLayers(layers, kCmdUngroup, CommandArg::None());
    SelectAllLayers(layers, kSelectOff, 1);
    ASSERT_GE(CountObjects(floor), 10);
    // A stock plant whose information this build does not ship is drawn at the growth it is given
    // without one as soon as it turns, not at the size it was saved with: it leaves the design.
    for (Objex* o = floor->firstObject; o;) {
      Objex* next = o->next;
      if (o->type == kObjPlant && o->subtype != kSubUserPlant && o->plantInfo && !o->plantInfo->commonName[0]) {
        UnlinkObject(o);
        DeleteObj(o);
      }
      o = next;
    }

    // Every wall kind on one face of a wall along the plan's axis and on the other of a slanted one.
    Objex* straight = AddTestWall(doc, {{-2800, -1600}, {2800, -1600}}, false, 6, floor);
    Objex* slanted = AddTestWall(doc, {{-2800, 1600}, {2000, 4480}}, false, 6, floor);
    const int hung = hangEveryKind(straight, 1) + hangEveryKind(slanted, -1);
    EXPECT_EQ(ExpectEveryDepthPointAtItsWall(&doc.model), hung);
    // The lights and the fan among the floor's objects.
    const struct {
      uint16_t tool;
      int32_t lightType;
      float x, z;
    } fixtures[] = {{kToolFixtureLight, 80, -700, 300}, {kToolFixtureLight, 150, 900, -450}, {kToolCeilingFan, 0, 150, 1200}};
    for (const auto& f : fixtures) {
      ds->lightType = f.lightType;
      gCurTool = f.tool;
      TrackComponentFixed(f.x, 0, f.z, kTrackEnd, f.tool);
    }
    gCurTool = kToolSelection;
    ASSERT_EQ(ExpectEveryFixtureAtItsSymbol(&doc.model), 3);

    for (int level = 0; level < depth; ++level) {
      SelectAllLayers(layers, kSelectOn, 1);
      gGroupLeader = nullptr;
      TopLevelObjectAllLayers(layers, kCmdGroup, CommandArg::None());
      ASSERT_NE(gGroupLeader, nullptr);
      gGroupLeader = nullptr;
    }
    if (depth > 0) ASSERT_EQ(CountObjects(floor), 1);
    SelectAllLayers(layers, kSelectOn, 1);
    for (Objex* o = floor->firstObject; o; o = o->next) ASSERT_TRUE(IsObjectSelected(o));
    InitializeUndo();
    // The design after each step, the first as it was before them.
    std::vector<std::vector<PointAt>> steps{EveryPoint(&doc.model)};

    // The selection's middle: its box, as the Rotate Objects sheet and the flips measure it.
    auto middle = [&](uint8_t pointsOnly, float* x, float* z) {
      Float3DRect box{};
      box.floatTop = box.floatLeft = box.floatBack = 32000;
      box.floatBottom = box.floatRight = box.floatFront = -32000;
      GetAllLayers3DBounds(layers, 1, &box, pointsOnly);
      *x = box.floatLeft + (box.floatRight - box.floatLeft) * 0.5f;
      *z = box.floatBack + (box.floatFront - box.floatBack) * 0.5f;
    };
    auto step = [&](const char* what, int32_t command, uint8_t selectedOnly, TransformInfo t) {
      SCOPED_TRACE(what);
      t.scale[0] = t.scale[1] = t.scale[2] = 1;
      ASSERT_TRUE(SelectedObjectAllLayers(layers, selectedOnly, command, CommandArg::Transform(&t)));
      EXPECT_EQ(ExpectEveryDepthPointAtItsWall(&doc.model), hung);
      EXPECT_EQ(ExpectEveryFixtureAtItsSymbol(&doc.model), 3);
      StoreUndo(what);
      steps.push_back(EveryPoint(&doc.model));
    };
    for (int turn = 0; turn < 4; ++turn) {
      TransformInfo t{};
      middle(1, &t.centre[0], &t.centre[2]);
      t.angle = static_cast<float>(M_PI / 2);
      step("Rotate", kCmdRotateObjects, 1, t);
    }
    ExpectSamePoints(steps.front(), steps.back());
    for (const float sign : {1.0f, -1.0f}) {
      TransformInfo t{};
      t.delta[0] = sign * 250;
      t.delta[2] = sign * -90;
      step("Move", kCmdTranslateObjects, 0, t);
    }
    ExpectSamePoints(steps.front(), steps.back());
    for (const int32_t flip : {kCmdFlipHorizontal, kCmdFlipVertical})
      for (int twice = 0; twice < 2; ++twice) {
        TransformInfo t{};
        middle(0, &t.centre[0], &t.centre[2]);
        gFlipCenterX = t.centre[0];
        gFlipCenterY = t.centre[2];
        t.angle = static_cast<float>(M_PI);
        step(flip == kCmdFlipHorizontal ? "Flip Horizontal" : "Flip Vertical", flip, 1, t);
      }
    ExpectSamePoints(steps.front(), steps.back());
    // Each step undone and redone reads its snapshot back: the design as the step left it (alone
    // and in the deepest groups: each read rebuilds the whole design).
    if (depth != 0 && depth != 3) continue;
    for (size_t i = steps.size() - 1; i-- > 0;) {
      SCOPED_TRACE(testing::Message() << "undone to step " << i);
      DoUndo();
      ExpectSamePoints(steps[i], EveryPoint(&doc.model));
      EXPECT_EQ(ExpectEveryDepthPointAtItsWall(&doc.model), hung);
      EXPECT_EQ(ExpectEveryFixtureAtItsSymbol(&doc.model), 3);
    }
    for (size_t i = 1; i < steps.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "redone to step " << i);
      DoRedo();
      ExpectSamePoints(steps[i], EveryPoint(&doc.model));
      EXPECT_EQ(ExpectEveryDepthPointAtItsWall(&doc.model), hung);
      EXPECT_EQ(ExpectEveryFixtureAtItsSymbol(&doc.model), 3);
    }
  }
}


// Flip Horizontal and Flip Vertical (about the selection's middle) and Flip Entire Plan each
// way put every wall attachment's depth point (each component kind, the flood light, an
// attached dimension, an accessory) at the mirror image of where it was, on either face of a
// slanted wall, in inches and in metres.
TEST_F(EveryWallKind, EachFlipMirrorsEveryAttachmentsDepthPoint) {
  struct Case {
    int32_t command;
    bool horizontal, wholePlan;
  };
  const Case cases[] = {{kCmdFlipHorizontal, true, false},
                        {kCmdFlipVertical, false, false},
                        {kCmdFlipPlanHorizontal, true, true},
                        {kCmdFlipPlanVertical, false, true}};
  for (const int system : {kMeasureImperial, kMeasureMetric})
    for (const Case& c : cases)
      for (const float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(testing::Message() << "command " << c.command << " units " << system << " side " << side);
        doc.ds()->measureSystem = system;
        Objex* wall = AddTestWall(doc, {{-600, 150}, {3400, 2150}}, false, 6);
        const int hung = hangEveryKind(wall, side);
        std::vector<std::pair<float, float>> placed;
        for (Objex* o = wall->firstChild; o; o = o->next)
          placed.emplace_back(o->firstPoint->next->next->position[0], o->firstPoint->next->next->position[2]);
        SelectAllLayers(doc.model.itsLayers, kSelectOn, 1);
        // Flip turns about the middle it is given; the whole plan about its origin.
        const float cx = c.wholePlan ? 0 : 37, cz = c.wholePlan ? 0 : -21;
        if (c.wholePlan) {
          ASSERT_TRUE(SelectedObjectAllLayers(doc.model.itsLayers, 0, c.command, CommandArg::None()));
        } else {
          gFlipCenterX = cx;
          gFlipCenterY = cz;
          TransformInfo t{};
          t.scale[0] = t.scale[1] = t.scale[2] = 1;
          t.angle = static_cast<float>(M_PI);
          t.centre[0] = cx;
          t.centre[2] = cz;
          ASSERT_TRUE(SelectedObjectAllLayers(doc.model.itsLayers, 1, c.command, CommandArg::Transform(&t)));
        }
        EXPECT_EQ(ExpectEveryDepthPointAtItsWall(&doc.model), hung);
        size_t i = 0;
        for (Objex* o = wall->firstChild; o && i < placed.size(); o = o->next, ++i) {
          const Poinz* third = o->firstPoint->next->next;
          const auto [x, z] = placed[i];
          SCOPED_TRACE(testing::Message() << "kind " << o->type << "/" << o->subtype);
          EXPECT_NEAR(third->position[0], c.horizontal ? 2 * cx - x : x, 0.05f);
          EXPECT_NEAR(third->position[2], c.horizontal ? z : 2 * cz - z, 0.05f);
        }
        EXPECT_EQ(i, placed.size());
        UnlinkObject(wall);
        DeleteObj(wall);
      }
}

// A record read damaged (a depth that is no number or reaches past the plan, a component's or
// an accessory's) leaves its attachment's depth point where it was read, on the plan (an
// accessory's offset that is no number stands for the least one).
TEST_F(EveryWallKind, ADamagedDepthLeavesTheDepthPointWhereItWasRead) {
  Objex* wall = AddTestWall(doc, {{0, 0}, {4000, 1200}}, false, 6);
  hangEveryKind(wall, 1);
  for (const float bad : {std::nanf(""), INFINITY, -INFINITY, 3e30f, -2e6f})
    for (Objex* o = wall->firstChild; o; o = o->next) {
      SCOPED_TRACE(testing::Message() << "kind " << o->type << "/" << o->subtype << " depth " << bad);
      DoorWindowData* d = AttachmentData(o);
      const Poinz* third = o->firstPoint->next->next;
      const float x = third->position[0], z = third->position[2];
      const float height = d->height, offset = d->swingAngle();
      if (o->type == kObjAccessory) d->swingAngle() = bad;
      else d->height = bad;
      EXPECT_EQ(UpdateWallAttachment(o), 0);
      if (o->type == kObjAccessory && std::isnan(bad)) {
        // An offset that is no number is the least an accessory's marker stands off the face.
        d->swingAngle() = 0;
        ExpectDepthPointAtItsWall(o, doc.ds());
      } else {
        EXPECT_EQ(third->position[0], x);
        EXPECT_EQ(third->position[2], z);
      }
      EXPECT_TRUE(std::isfinite(o->bounds.floatLeft) && std::isfinite(o->bounds.floatRight) &&
                  std::fabs(o->bounds.floatBottom - o->bounds.floatTop) < 1e5f);
      d->height = height;
      d->swingAngle() = offset;
    }
}

// A wall whose attachments' depth points were saved left behind (each component kind, the flood
// light, an attached dimension, an accessory) comes back with each at its wall by every road
// that reads a wall in: Edit > Copy and Paste, a template inserted, the design opened.
TEST_F(EveryWallKind, EveryRoadThatReadsAWallInPlacesEachDepthPointAtItsWall) {
  ScopedAlertRecorder alerts;
  ASSERT_TRUE(CreateApplicationTemporaryFolder());
  const std::string path = ApplicationTemporaryPath() + "/left-behind-" + std::to_string(getpid()) + ".pro";
  Objex* wall = AddTestWall(doc, {{-600, 150}, {3400, 2150}}, false, 6);
  const int hung = hangEveryKind(wall, -1);
  for (Objex* o = wall->firstChild; o; o = o->next) {
    Poinz* third = o->firstPoint->next->next;
    third->position[0] += 300;
    third->position[2] -= 200;
  }
  ASSERT_EQ(KeyFileWrite(path.c_str()), 1);
  auto walls = [&] {
    std::vector<Objex*> out;
    for (Objex* o = doc.model.itsCurLayer->firstObject; o; o = o->next)
      if (o->type == kObjWall) out.push_back(o);
    return out;
  };
  {
    SCOPED_TRACE("pasted");
    SelectAllLayers(doc.model.itsLayers, kSelectOn, 1);
    gMirroring = 0;
    gCurTool = kToolSelection;
    DoCopyObjects();
    DoPasteObjects();
    ForgetPasteCarry();
    ASSERT_EQ(walls().size(), 2u);
    int placed = 0;
    for (Objex* o = walls().back()->firstChild; o; o = o->next, ++placed) ExpectDepthPointAtItsWall(o, doc.ds());
    EXPECT_EQ(placed, hung);
    FreeClipBoardPaletteList();
  }
  {
    SCOPED_TRACE("a template inserted");
    ASSERT_EQ(TemplateFileRead(path.c_str()), 1);
    ASSERT_EQ(walls().size(), 3u);
    int placed = 0;
    for (Objex* o = walls().back()->firstChild; o; o = o->next, ++placed) ExpectDepthPointAtItsWall(o, doc.ds());
    EXPECT_EQ(placed, hung);
  }
  {
    SCOPED_TRACE("opened");
    ASSERT_EQ(KeyFileRead(path.c_str()), 1);
    EXPECT_EQ(ExpectEveryDepthPointAtItsWall(&doc.model), hung);
  }
  std::remove(path.c_str());
}

// The status line's size of every wall attachment with a size (each component kind, the flood
// light, an accessory), selected alone as a click leaves it: the box of the rectangle it is drawn
// over, turned with its wall, so its own width and depth on a wall along either axis and
// (width + depth) times cos 45 degrees both ways on a wall at 45; on either face, copied and
// pasted, on a wall flipped with Flip Horizontal, alone and in a user's group one to three deep,
// in inches and in metres.
TEST_F(EveryWallKind, TheSizeReadoutOfAWallAttachmentIsTheBoxItIsDrawnOver) {
  Layer* layers = doc.model.itsLayers;
  DocState* ds = doc.ds();
  // The readout of the object selected alone, as the click road gathers it: width and depth in
  // world units.
  auto readout = [&](Objex* o) {
    SelectAllLayers(layers, kSelectOff, 1);
    SetObjectSelectFlags(o, 1);
    FloatRect rect{32000, 32000, -32000, -32000};
    Float3DRect box{32000, 32000, 32000, -32000, -32000, -32000};
    GatherSelectionReadouts(layers, ds, &rect, &box);
    SelectAllLayers(layers, kSelectOff, 1);
    return std::pair<float, float>{ConvertScreenToWorld(box.floatRight - box.floatLeft, ds, 1),
                                   ConvertScreenToWorld(box.floatFront - box.floatBack, ds, 1)};
  };
  for (const int system : {kMeasureImperial, kMeasureMetric})
    for (const float degrees : {0.0f, 45.0f, 90.0f, 135.0f})
      for (const float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(testing::Message() << "units " << system << ", wall at " << degrees << " degrees, side "
                                        << side);
        ds->measureSystem = system;
        const double a = degrees * std::numbers::pi / 180;
        const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
        Objex* wall = AddTestWall(doc, {{-2600 * c, -2600 * s}, {2600 * c, 2600 * s}}, false, 6);
        const int hung = hangEveryKind(wall, side);
        // Its own width and depth in world units.
        auto ownSize = [&](const Objex* o) {
          const DoorWindowData* d = AttachmentData(o);
          const float depth = o->type == kObjAccessory
                                  ? std::fmax(6.0f, ConvertWorldToScreen(d->swingAngle(), ds, 0))
                                  : d->height;
          return std::pair<float, float>{ConvertScreenToWorld(d->width, ds, 0), ConvertScreenToWorld(depth, ds, 0)};
        };
        auto expectEveryReadout = [&](const char* when, Objex* of) {
          SCOPED_TRACE(when);
          int read = 0;
          for (Objex* o = of->firstChild; o; o = o->next) {
            if (o->type == kObjComponent && o->subtype == kSubDimensionAttachment) continue;
            SCOPED_TRACE(testing::Message() << "kind " << o->type << "/" << o->subtype);
            const auto [width, depth] = ownSize(o);
            const float ac = std::fabs(c), as = std::fabs(s);
            const auto [readWidth, readDepth] = readout(o);
            EXPECT_NEAR(readWidth, width * ac + depth * as, 0.01f);
            EXPECT_NEAR(readDepth, width * as + depth * ac, 0.01f);
            ++read;
          }
          EXPECT_EQ(read, hung - 1);
        };
        expectEveryReadout("as hung", wall);
        {
          // Copied and pasted: the copies read as the attachments they were copied from.
          SelectAllLayers(layers, kSelectOff, 1);
          SetObjectSelectFlags(wall, 1);
          gMirroring = 0;
          gCurTool = kToolSelection;
          DoCopyObjects();
          DoPasteObjects();
          ForgetPasteCarry();
          FreeClipBoardPaletteList();
          Objex* pasted = doc.model.itsCurLayer->firstObject;
          while (pasted && pasted->next) pasted = pasted->next;
          ASSERT_NE(pasted, wall);
          ASSERT_EQ(pasted->type, kObjWall);
          expectEveryReadout("pasted", pasted);
          UnlinkObject(pasted);
          DeleteObj(pasted);
        }
        // Flipped with its attachments about a middle of its own.
        SelectAllLayers(layers, kSelectOff, 1);
        SetObjectSelectFlags(wall, 1);
        gFlipCenterX = 31;
        gFlipCenterY = -17;
        TransformInfo t{};
        t.scale[0] = t.scale[1] = t.scale[2] = 1;
        t.angle = static_cast<float>(std::numbers::pi);
        t.centre[0] = gFlipCenterX;
        t.centre[2] = gFlipCenterY;
        ASSERT_TRUE(SelectedObjectAllLayers(layers, 1, kCmdFlipHorizontal, CommandArg::Transform(&t)));
        SelectAllLayers(layers, kSelectOff, 1);
        expectEveryReadout("flipped", wall);
        for (int depth = 1; depth <= 3; ++depth) {
          SelectAllLayers(layers, kSelectOn, 1);
          gGroupLeader = nullptr;
          TopLevelObjectAllLayers(layers, kCmdGroup, CommandArg::None());
          ASSERT_NE(gGroupLeader, nullptr);
          gGroupLeader = nullptr;
          expectEveryReadout(depth == 1 ? "in a group" : depth == 2 ? "two groups deep" : "three groups deep", wall);
        }
        Objex* top = GetRootObject(wall);
        UnlinkObject(top);
        DeleteObj(top);
      }
}
