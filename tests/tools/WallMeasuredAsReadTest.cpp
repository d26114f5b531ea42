// Every road that changes a wall's points leaves it measured as a design read from a file
// measures it: its box, its texture frame with each point's place in it, its point lengths
// and its height. A wall left otherwise came back changed from Undo, Redo, or a save and
// reopen, and a stale box kept the wall's label and dimensions where the wall had been.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ToolTestSupport.h"
#include "WallAttachmentKinds.h"
#include "WallMeasures.h"
#include "WallTestSupport.h"
#include "model/CommandCodes.h"
#include "model/CommandWalkers.h"
#include "model/DocState.h"
#include "model/Grouping.h"
#include "model/Records.h"
#include "model/Services.h"
#include "tools/ToolCodes.h"

namespace {

struct WallMeasuredAsRead : ToolTest {
  void SetUp() override {
    ToolTest::SetUp();
    doc.ds()->zoomFactor = 1;
    doc.ds()->snapToGrid = 0;
    gGlobalXOffset = gGlobalYOffset = gGlobalZOffset = 0;
  }
  void useUnits(int system) { doc.ds()->measureSystem = static_cast<int16_t>(system); }
  // A wall made as a test wall, then measured as reading measures it: the road under test
  // starts from a wall as a design read holds it.
  Objex* readWall(std::initializer_list<std::pair<float, float>> pts) {
    Objex* wall = AddTestWall(doc, pts);
    MeasureAsRead(wall);
    return wall;
  }
  // Takes the object off the plan, and the clicks and tracking that last reached it.
  void remove(Objex* o) {
    UnlinkObject(o);
    DeleteObj(o);
    gClickInfo = ClickInfo{};
    ResetTrackingState();
  }
  Objex* firstWall(Objex* o) {
    for (; o; o = o->next) {
      if (o->type == kObjWall) return o;
      if (Objex* w = firstWall(o->firstChild)) return w;
    }
    return nullptr;
  }
};

TEST_F(WallMeasuredAsRead, ANewWallOfTheWallToolInEitherUnitSystem) {
  for (const int system : {kMeasureImperial, kMeasureMetric})
    for (const uint16_t tool : {kToolExteriorWall, kToolInteriorWall}) {
      SCOPED_TRACE(testing::Message() << "units " << system << " tool " << tool);
      useUnits(system);
      gCurTool = tool;
      drag({{-40, 30}, {60, 50}, {170, 90}});
      Objex* wall = firstWall(doc.first->firstObject);
      ASSERT_NE(wall, nullptr);
      // Reading gives a wall without a height of its own the floor's.
      EXPECT_FLOAT_EQ(wall->params[0], doc.first->height);
      ExpectMeasuredAsRead(wall);
      remove(wall);
    }
}

TEST_F(WallMeasuredAsRead, AWallTheWallToolJoinsOntoFromEitherEnd) {
  for (const int system : {kMeasureImperial, kMeasureMetric})
    for (const bool fromItsEnd : {true, false}) {
      SCOPED_TRACE(testing::Message() << "units " << system << (fromItsEnd ? " from its end" : " onto its end"));
      useUnits(system);
      Objex* wall = readWall({{0, 0}, {200, 0}});
      gCurTool = kToolExteriorWall;
      if (fromItsEnd) drag({{200, 0}, {200, 80}, {200, 150}});
      else drag({{200, 150}, {200, 80}, {200, 0}});
      ASSERT_EQ(CountObjects(doc.first), 1);
      ASSERT_EQ(wall->pointCount, 3);
      ExpectMeasuredAsRead(wall);
      remove(wall);
    }
}

// A drag at an angle the tool rounds, ending on a free end: the end slides along its segment to
// meet the rounded direction, and every kind of attachment on that segment stays where it stood,
// its record in step (as reading puts it; Redo gave back another design). The wall drawn either
// way, so that the end slid is its segment's start or its end.
TEST_F(WallMeasuredAsRead, AnEndTheWallToolSlidesKeepsItsSegmentsAttachmentsInStep) {
  for (const int system : {kMeasureImperial, kMeasureMetric})
    for (const bool reversed : {false, true}) {
      SCOPED_TRACE(testing::Message() << "units " << system << (reversed ? ", drawn the other way" : ""));
      useUnits(system);
      Objex* wall = reversed ? readWall({{300, 0}, {0, 0}}) : readWall({{0, 0}, {300, 0}});
      Poinz* end = reversed ? wall->firstPoint->next : wall->firstPoint;
      Poinz* other = reversed ? wall->firstPoint : wall->firstPoint->next;
      float middle = 40;
      for (const TestAttachmentKind& kind : TestAttachmentKinds()) {
        const float distance = reversed ? 300 - middle : middle;
        HangTestAttachment(wall, reversed ? other : end, reversed ? end : other, kind, distance);
        middle += 40;
      }
      const auto places = AttachmentPlaces(wall);
      gCurTool = kToolInteriorWall;
      drag({{-60, -35}, {-30, -17}, {-1, 0}});
      ASSERT_EQ(CountObjects(doc.first), 1);
      ASSERT_EQ(wall->pointCount, 3);
      ASSERT_GT(end->position[0], 0.1f);  // the end slid along its segment
      ExpectPlacesMovedBy(places, AttachmentPlaces(wall), 0, 0);
      ExpectWallAttachmentsInStep(wall);
      remove(wall);
    }
}

// The whole plan flipped either way and turned, the walls alone and in users' groups one and
// two deep.
TEST_F(WallMeasuredAsRead, FlipAndRotateEntirePlanAloneAndGrouped) {
  for (const int system : {kMeasureImperial, kMeasureMetric})
    for (const int depth : {0, 1, 2})
      for (const int32_t command : {kCmdFlipPlanHorizontal, kCmdFlipPlanVertical, kCmdRotatePlan}) {
        SCOPED_TRACE(testing::Message() << "units " << system << " depth " << depth << " command " << command);
        useUnits(system);
        Objex* wall = readWall({{-130, 40}, {90, 40}, {90, 210}});
        Objex* root = wall;
        for (int i = 0; i < depth; ++i) {
          root = doc.groupAround(root);
          UpdateObjectBounds(root);
        }
        TransformInfo t{};
        t.scale[0] = t.scale[1] = t.scale[2] = 1;
        t.angle = static_cast<float>(M_PI / 6);
        const CommandArg arg = command == kCmdRotatePlan ? CommandArg::Transform(&t) : CommandArg::None();
        SelectedObjectAllLayers(doc.model.itsLayers, 0, command, arg);
        ExpectMeasuredAsRead(wall);
        remove(root);
      }
}

}  // namespace
