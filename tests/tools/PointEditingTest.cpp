// Point-level drags of the move tool: one selected point of a polyline, an end of an open
// wall (with its rebuild and the undo of a too-short end), and a wall segment moved
// parallel to itself with a meeting wall following.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ToolTestSupport.h"
#include "model/Delete.h"
#include "model/LineGeometry.h"
#include "model/PlanarTransforms.h"
#include "model/Selection.h"
#include "tools/PointEditing.h"

namespace {

class PointEditing : public ToolTest {
 protected:
  static inline std::vector<float> sAngles;
  FrontEndServices savedFrontEnd = gFrontEnd;

  void SetUp() override {
    ToolTest::SetUp();
    sAngles.clear();
    gFrontEnd.drawAngle = [](float degrees) { sAngles.push_back(degrees); };
    doc.ds()->snapToGrid = 0;
    gCurTool = kToolSelection;
  }
  void TearDown() override {
    gFrontEnd = savedFrontEnd;
    ToolTest::TearDown();
  }

  // Click record of a hit on a point of the object.
  static void HitPoint(Objex* o, Poinz* p, int32_t x, int32_t y) {
    gClickInfo = ClickInfo{};
    gClickInfo.where = {x, y};
    gClickInfo.hitMode = 1;
    gClickInfo.pointHit = 1;
    gClickInfo.hitPoint = p;
    gClickInfo.hitObject = o;
  }
  static void HitSegment(Objex* o, Poinz* p, int32_t x, int32_t y) {
    gClickInfo = ClickInfo{};
    gClickInfo.where = {x, y};
    gClickInfo.hitMode = 1;
    gClickInfo.segmentHit = 1;
    gClickInfo.hitPoint = p;
    gClickInfo.segmentEnd = p->next;
    gClickInfo.hitObject = o;
  }
  Objex* addWall(std::initializer_list<std::pair<float, float>> pts) {
    Objex* w = doc.addObject(kObjWall, false, pts);
    w->width = 6;
    UpdateObjectBounds(w);
    return w;
  }
};

Poinz* At(const Objex* o, int i) {
  Poinz* p = o->firstPoint;
  while (i-- > 0) p = p->next;
  return p;
}

TEST_F(PointEditing, DraggingOneSelectedPointOfAPolylineMovesOnlyThatPoint) {
  Objex* line = doc.addObject(kObjClosedPoly, false, {{0, 0}, {120, 0}, {240, 0}, {240, 120}});
  line->planMask = 2;
  UpdateObjectBounds(line);
  SelectObj(line, kSelectOn, 1);
  Poinz* mid = At(line, 1);
  HitPoint(line, mid, 72, 0);  // (120, 0)
  gMouseCaptured = 1;
  BeginTracking(72, 0);
  EXPECT_TRUE(mid->selected);
  EXPECT_FALSE(At(line, 0)->selected);  // the point alone is dragged
  KeepTracking(72, 36, 72, 0);          // (120, 60)
  EXPECT_FLOAT_EQ(mid->position[2], 0.0f);
  EXPECT_FALSE(sAngles.empty());        // the angle readout follows the drag
  EndTracking(72, 36, 72, 36);
  FinishTracking();
  EXPECT_FLOAT_EQ(mid->position[0], 120.0f);
  EXPECT_FLOAT_EQ(mid->position[2], 60.0f);
  for (int i : {0, 2, 3}) EXPECT_FLOAT_EQ(At(line, i)->position[2], i == 3 ? 120.0f : 0.0f) << i;
  EXPECT_FLOAT_EQ(At(line, 0)->position[0], 0.0f);
  // The neighbours that were selected at the mouse-down are selected again.
  EXPECT_TRUE(At(line, 0)->selected);
  EXPECT_TRUE(At(line, 2)->selected);
  EXPECT_EQ(gMouseCaptured, 0);
}

TEST_F(PointEditing, DraggingASegmentOfAFloorShowsTheConstrainedAngleOrNoneWithShift) {
  for (const uint16_t modifiers : {uint16_t{0}, uint16_t{kTrackModShift}}) {
    Objex* floor = doc.addObject(kObjFloor, true, {{0, 0}, {240, 0}, {240, 240}, {0, 240}});
    floor->planMask = 2;
    UpdateObjectBounds(floor);
    SelectObj(floor, kSelectOn, 1);
    HitSegment(floor, floor->firstPoint, 72, 0);  // (120, 0) on the first segment
    sAngles.clear();
    sModifiers = modifiers;
    gTrackConstrainAngle = 0.5f;  // the angle the last constrained drag chose
    gMouseCaptured = 1;
    BeginTracking(72, 0);
    gPrevTrackModifiers = gTrackModifiers;
    KeepTracking(72, 36, 72, 0);
    ASSERT_FALSE(sAngles.empty()) << modifiers;
    if (modifiers) EXPECT_FLOAT_EQ(sAngles.back(), 32000.0f);
    else EXPECT_NEAR(sAngles.back(), 0.5 * 180.0 / 3.14159265358979, 1e-3);
    EndTracking(72, 36, 72, 36);
    FinishTracking();
    SelectObj(floor, kSelectOff, 1);
  }
}

// A dimension keeps its selection on a segment hit, and its segment drag shows the angle too.
TEST_F(PointEditing, DraggingASegmentOfALeaderDimensionShowsTheConstrainedAngle) {
  Objex* leader = doc.addObject(kObjLeaderDim, false, {{0, 0}, {240, 0}, {240, 240}});
  leader->planMask = 2;
  UpdateObjectBounds(leader);
  SelectObj(leader, kSelectOn, 1);
  HitSegment(leader, leader->firstPoint, 72, 0);  // (120, 0) on the first segment
  gTrackConstrainAngle = 0.5f;
  gMouseCaptured = 1;
  BeginTracking(72, 0);
  gPrevTrackModifiers = gTrackModifiers;
  KeepTracking(72, 36, 72, 0);
  ASSERT_FALSE(sAngles.empty());
  EXPECT_NEAR(sAngles.back(), 0.5 * 180.0 / 3.14159265358979, 1e-3);
  EndTracking(72, 36, 72, 36);
  FinishTracking();
  EXPECT_FLOAT_EQ(At(leader, 0)->position[2], 60.0f);  // the selection moved
  EXPECT_FLOAT_EQ(At(leader, 2)->position[2], 300.0f);
}

// A segment of a wall selected whole moves with the wall: the segments on both sides of it
// are measured to the moved segment while dragging.
TEST_F(PointEditing, DraggingASegmentOfAWholeWallMeasuresTheSegmentsBesideIt) {
  Objex* wall = addWall({{0, 0}, {240, 0}, {240, 240}, {0, 240}});
  SelectObj(wall, kSelectOn, 1);
  HitSegment(wall, At(wall, 1), 144, 72);  // (240, 120) on the middle segment
  gMouseCaptured = 1;
  gRoundToggle = 0;
  BeginTracking(144, 72);
  EXPECT_TRUE(overlay.dynamicDimArray().empty());
  gPrevTrackModifiers = gTrackModifiers;
  KeepTracking(180, 72, 144, 72);  // right by 60
  const auto& labels = overlay.dynamicDimArray();
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(gRoundToggle, 1);  // set for the readouts
  const std::string before = labels[0]->dimensionText(), after = labels[1]->dimensionText();
  EXPECT_EQ(before, "150\"");  // 240 + 60 plan units
  EXPECT_EQ(after, "150\"");
  EndTracking(180, 72, 180, 72);
  FinishTracking();
  EXPECT_FLOAT_EQ(At(wall, 0)->position[0], 60.0f);  // the whole wall moved
  EXPECT_FLOAT_EQ(At(wall, 2)->position[0], 300.0f);
}

TEST_F(PointEditing, DraggingAWallEndLengthensTheWallAndRebuildsIt) {
  Objex* wall = addWall({{0, 0}, {240, 0}});
  SelectObj(wall, kSelectOn, 1);
  HitPoint(wall, At(wall, 1), 144, 0);
  ServiceCallRecorder calls;
  drag({{144, 0}, {180, 0}});  // to (300, 0)
  EXPECT_FLOAT_EQ(At(wall, 1)->position[0], 300.0f);
  EXPECT_FLOAT_EQ(At(wall, 1)->position[2], 0.0f);
  EXPECT_FLOAT_EQ(At(wall, 0)->position[0], 0.0f);
  EXPECT_TRUE(calls.called("Update3DWall", wall->objectID));
  EXPECT_TRUE(calls.called("UpdateAllWallAttachments", wall->objectID));
  EXPECT_TRUE(calls.called("ReRenderObject", wall->objectID));
}

TEST_F(PointEditing, AWallEndLeftTooShortOrOntoItsOtherEndIsNotMoved) {
  Objex* wall = addWall({{0, 0}, {240, 0}});
  SelectObj(wall, kSelectOn, 1);
  size_t plainDrag = 0;
  {
    Objex* other = addWall({{0, 300}, {240, 300}});
    SelectObj(other, kSelectOn, 1);
    HitPoint(other, At(other, 1), 144, 180);
    ServiceCallRecorder reference;
    drag({{144, 180}, {120, 180}});
    plainDrag = reference.count("UpdateAllWallAttachments");
    SelectObj(other, kSelectOff, 1);
  }
  SelectObj(wall, kSelectOn, 1);
  HitPoint(wall, At(wall, 1), 144, 0);
  ServiceCallRecorder calls;
  drag({{144, 0}, {9, 0}});  // (15, 0): the end segment would be 15 long
  EXPECT_FLOAT_EQ(At(wall, 1)->position[0], 240.0f);
  // Moved, then rebuilt after the drop search, as every dropped end is (here as it was).
  EXPECT_EQ(calls.count("UpdateAllWallAttachments"), plainDrag);
  EXPECT_FLOAT_EQ(At(wall, 0)->position[0], 0.0f);

  SelectObj(wall, kSelectOn, 1);
  HitPoint(wall, At(wall, 1), 144, 0);
  drag({{144, 0}, {3, 0}});  // (5, 0): within 10 of the other end
  EXPECT_FLOAT_EQ(At(wall, 1)->position[0], 240.0f);
}

TEST_F(PointEditing, AWallSegmentDragMovesBothPointsAndAMeetingWallFollows) {
  Objex* wall = addWall({{0, 0}, {240, 0}});
  Objex* tee = addWall({{120, -120}, {120, 0}});  // its end meets the segment
  Objex* apart = addWall({{400, -120}, {400, 0}});
  SelectObj(wall, kSelectOn, 1);
  HitSegment(wall, wall->firstPoint, 36, 0);
  ServiceCallRecorder calls;
  drag({{36, 0}, {36, 36}});  // down by 60
  EXPECT_FLOAT_EQ(At(wall, 0)->position[2], 60.0f);
  EXPECT_FLOAT_EQ(At(wall, 1)->position[2], 60.0f);
  EXPECT_FLOAT_EQ(At(wall, 0)->position[0], 0.0f);
  EXPECT_FLOAT_EQ(At(wall, 1)->position[0], 240.0f);
  EXPECT_NEAR(At(tee, 1)->position[2], 60.0f, 1e-3);
  EXPECT_NEAR(At(tee, 1)->position[0], 120.0f, 1e-3);
  EXPECT_FLOAT_EQ(At(tee, 0)->position[2], -120.0f);
  EXPECT_FLOAT_EQ(At(apart, 1)->position[2], 0.0f);
  EXPECT_TRUE(calls.called("Update3DWall", wall->objectID));
  EXPECT_TRUE(calls.called("Update3DWall", tee->objectID));
  EXPECT_FALSE(calls.called("Update3DWall", apart->objectID));
}

// Walls meeting the dragged segment from either side, each ending a little short of its centre
// line or a little past it (within its thickness): each end slides along its own wall and stands
// as far short of the moved line, or as far past it, as it stood.
TEST_F(PointEditing, AWallEndPastTheDraggedSegmentsCentreLineStaysPastIt) {
  Objex* wall = addWall({{0, 0}, {240, 0}});
  const float s = ConvertWorldToScreen(wall->width, doc.ds(), 0) / 3;
  struct Tee {
    const char* name;
    float x, from, end;  // the meeting wall along x, from z = from to z = end
    float offset;        // where its end stands from the segment's line, down the plan
  };
  const Tee tees[] = {
      {"from above, short", 60, -120, -s, -s},
      {"from above, past", 120, -120, s, s},
      {"from below, short", 180, 120, s, s},
      {"from below, past", 200, 120, -s, -s},
  };
  std::vector<Objex*> walls;
  for (const Tee& t : tees) walls.push_back(addWall({{t.x, t.from}, {t.x, t.end}}));
  SelectObj(wall, kSelectOn, 1);
  HitSegment(wall, wall->firstPoint, 36, 0);
  drag({{36, 0}, {36, 36}});  // down by 60
  ASSERT_FLOAT_EQ(At(wall, 0)->position[2], 60.0f);
  for (size_t i = 0; i < walls.size(); ++i) {
    EXPECT_NEAR(At(walls[i], 1)->position[2], 60 + tees[i].offset, 1e-3) << tees[i].name;
    EXPECT_NEAR(At(walls[i], 1)->position[0], tees[i].x, 1e-3) << tees[i].name;
    EXPECT_FLOAT_EQ(At(walls[i], 0)->position[2], tees[i].from) << tees[i].name;
  }
}

// A wall less than a unit long lying across the plan, its end 7 units from a moved segment whose
// line its own line meets 19 units away: it stays where it is, as its mirror image about x = z
// does; a long wall leaning under a unit across the plan, its end within the thickness of the
// segment, still follows it along its own line. (The older slope routine took any line that
// changes x by under half a unit as running straight down the plan: the short wall's end slid
// 0.16 across itself onto the moved line.)
TEST_F(PointEditing, AMovedSegmentIsFollowedOnlyWhereAWallsOwnLineMeetsIt) {
  for (const bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored" : "as drawn");
    const auto at = [mirrored](float x, float z) { return mirrored ? std::pair{z, x} : std::pair{x, z}; };
    Objex* moved = addWall({at(-291.016f, 0), at(-200.273f, 33.0276f)});
    Objex* shortWall = addWall({at(-200, 40), at(-199.575f, 40)});
    Objex* slanted = addWall({at(-240.4f, -100), at(-240, 17)});
    MovedWallSegment segment{};
    const auto put = [](float* to, std::pair<float, float> p) { to[0] = p.first, to[1] = p.second; };
    put(segment.oldA, at(-291.016f, 0));
    put(segment.oldB, at(-200.273f, 33.0276f));
    put(segment.newA, at(-291.449f, 0));
    put(segment.newB, at(-200.707f, 33.0276f));
    FollowMovedWallSegments(moved, &segment, 1);
    const auto place = [mirrored](const Poinz* p) {
      return mirrored ? std::pair{p->position[2], p->position[0]} : std::pair{p->position[0], p->position[2]};
    };
    EXPECT_EQ(place(At(shortWall, 0)), (std::pair{-200.0f, 40.0f}));
    EXPECT_EQ(place(At(shortWall, 1)), (std::pair{-199.575f, 40.0f}));
    // The slanted wall's line meets the old segment where its end stands within the thickness,
    // and slides along that line onto the new one: 0.433 west along the moved wall's run.
    const std::pair<float, float> end = place(At(slanted, 1));
    float oldX = 0, oldZ = 0, newX = 0, newZ = 0;
    ASSERT_TRUE(LineCrossing(-240.4f, -100, -240, 17, -291.016f, 0, -200.273f, 33.0276f, &oldX, &oldZ));
    ASSERT_TRUE(LineCrossing(-240.4f, -100, -240, 17, -291.449f, 0, -200.707f, 33.0276f, &newX, &newZ));
    EXPECT_NEAR(end.first, -240 + (newX - oldX), 1e-3);
    EXPECT_NEAR(end.second, 17 + (newZ - oldZ), 1e-3);
    for (Objex* o : {moved, shortWall, slanted}) {
      UnlinkObject(o);
      DeleteObj(o);
    }
  }
}

// A wall drawn from the corner of another meets both of the corner's segments when both move
// (a key entry on one moves the corner): it follows the segment its line crosses squarely, not
// the one it runs nearly along, whichever of the two is given first, and its mirror image does
// the same.
TEST_F(PointEditing, AWallEndAtAMovedCornerFollowsTheSegmentItsLineCrossesSquarely) {
  for (const bool mirrored : {false, true})
    for (const bool keyedFirst : {false, true}) {
      SCOPED_TRACE(std::string(mirrored ? "mirrored" : "as drawn") + (keyedFirst ? ", keyed first" : ", steep first"));
      const auto at = [mirrored](float x, float z) { return mirrored ? std::pair{z, x} : std::pair{x, z}; };
      Objex* moved = addWall({at(-233.0718f, 4), at(-177.6462f, 36), at(20, 40)});
      Objex* drawn = addWall({at(-177.6462f, 36), at(-333, 36)});
      const auto put = [](float* to, std::pair<float, float> p) { to[0] = p.first, to[1] = p.second; };
      // The key entry lengthened the nearly level segment at both ends: the steep one's end went with it.
      MovedWallSegment steep{}, keyed{};
      put(steep.oldA, at(-233.0718f, 4)), put(steep.oldB, at(-177.6462f, 36));
      put(steep.newA, at(-233.0718f, 4)), put(steep.newB, at(-236.9157f, 34.8005f));
      put(keyed.oldA, at(-177.6462f, 36)), put(keyed.oldB, at(20, 40));
      put(keyed.newA, at(-236.9157f, 34.8005f)), put(keyed.newB, at(79.2695f, 41.1995f));
      const MovedWallSegment segments[2] = {keyedFirst ? keyed : steep, keyedFirst ? steep : keyed};
      FollowMovedWallSegments(moved, segments, 2);
      const Poinz* end = At(drawn, 0);
      const std::pair<float, float> place =
          mirrored ? std::pair{end->position[2], end->position[0]} : std::pair{end->position[0], end->position[2]};
      // Along its own line (z = 36) to where the steep segment's new line crosses it, beside the
      // corner's new place.
      float x = 0, z = 0;
      ASSERT_TRUE(LineCrossing(-177.6462f, 36, -333, 36, -233.0718f, 4, -236.9157f, 34.8005f, &x, &z));
      EXPECT_NEAR(place.first, x, 1e-3);
      EXPECT_NEAR(place.second, 36, 1e-3);
      EXPECT_LT(std::hypot(place.first + 236.9157f, place.second - 34.8005f), 2.0f);
      for (Objex* o : {moved, drawn}) {
        UnlinkObject(o);
        DeleteObj(o);
      }
    }
}

// A segment moved so that its new line crosses a meeting wall's own line at the wall's other
// point, give or take a float's step: following it would leave the wall no length, or the
// crossing's float noise for one (which a drag's sums gave in a plan and not in its mirror
// image). The wall stays, in the plan and in its mirror image.
TEST_F(PointEditing, AWallEndDoesNotFollowASegmentOntoTheWallsOtherPoint) {
  for (const bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored" : "as drawn");
    const auto at = [mirrored](float x, float z) { return mirrored ? std::pair{z, x} : std::pair{x, z}; };
    Objex* moved = addWall({at(0, 170), at(-155, 170)});
    Objex* meeting = addWall({at(-100, 170), at(-79, 191)});
    MovedWallSegment segment{};
    const auto put = [](float* to, std::pair<float, float> p) { to[0] = p.first, to[1] = p.second; };
    put(segment.oldA, at(0, 170)), put(segment.oldB, at(-155, 170));
    // The new line a float's step past the other point, as a drag's sums may put it.
    put(segment.newA, at(21, 191.00002f)), put(segment.newB, at(-134, 191.00002f));
    FollowMovedWallSegments(moved, &segment, 1);
    const auto place = [mirrored](const Poinz* p) {
      return mirrored ? std::pair{p->position[2], p->position[0]} : std::pair{p->position[0], p->position[2]};
    };
    EXPECT_EQ(place(At(meeting, 0)), (std::pair{-100.0f, 170.0f}));
    EXPECT_EQ(place(At(meeting, 1)), (std::pair{-79.0f, 191.0f}));
    for (Objex* o : {moved, meeting}) {
      UnlinkObject(o);
      DeleteObj(o);
    }
  }
}

// A wall end dropped by the wall's other end closes the wall, whichever end was dragged: the drop
// search hits the dragged end itself where it was dropped, and looked for the other end only when
// the dragged one was the wall's first point.
TEST_F(PointEditing, AWallEndDroppedByItsOtherEndClosesTheWallWhicheverEndWasDragged) {
  std::vector<std::vector<std::pair<float, float>>> results;
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "the last point dragged" : "the first point dragged");
    Objex* wall = reversed ? addWall({{0, 200}, {240, 240}, {240, 0}, {0, 0}})
                           : addWall({{0, 0}, {240, 0}, {240, 240}, {0, 200}});
    SelectObj(wall, kSelectOn, 1);
    HitPoint(wall, reversed ? At(wall, 3) : At(wall, 0), 0, 0);
    drag({{0, 0}, {0, 108}});  // to (0, 180), 20 short of the other end
    EXPECT_EQ(wall->closed, 1);
    ASSERT_EQ(CountPoints(wall), 3);
    std::vector<std::pair<float, float>> points;
    for (const Poinz* p = wall->firstPoint; p; p = p->next) points.push_back({p->position[0], p->position[2]});
    std::sort(points.begin(), points.end());
    results.push_back(points);
    UnlinkObject(wall);
    DeleteObj(wall);
  }
  EXPECT_EQ(results[0], results[1]);
}

// The same short of the other point: a meeting wall whose end would follow to within the moved
// wall's thickness of its own other point stays; twice as far from it, the end follows. In the plan
// and in its mirror image.
TEST_F(PointEditing, AWallEndFollowsAMovedSegmentOnlyToMoreThanAThicknessFromItsOtherPoint) {
  for (const bool mirrored : {false, true}) {
    for (const float apart : {0.5f, 2.0f}) {
      SCOPED_TRACE(::testing::Message() << (mirrored ? "mirrored" : "as drawn") << ", " << apart << " thicknesses");
      const auto at = [mirrored](float x, float z) { return mirrored ? std::pair{z, x} : std::pair{x, z}; };
      Objex* moved = addWall({at(0, 0), at(-200, 0)});
      const float t = ConvertWorldToScreen(moved->width, doc.ds(), 0);
      const float down = 40;
      Objex* meeting = addWall({at(-100, 0), at(-100, down + apart * t)});
      MovedWallSegment segment{};
      const auto put = [](float* to, std::pair<float, float> p) { to[0] = p.first, to[1] = p.second; };
      put(segment.oldA, at(0, 0)), put(segment.oldB, at(-200, 0));
      put(segment.newA, at(0, down)), put(segment.newB, at(-200, down));
      FollowMovedWallSegments(moved, &segment, 1);
      const Poinz* end = At(meeting, 0);
      const float along = mirrored ? end->position[0] : end->position[2];
      EXPECT_NEAR(along, apart < 1 ? 0.0f : down, 1e-3);
      for (Objex* o : {moved, meeting}) {
        UnlinkObject(o);
        DeleteObj(o);
      }
    }
  }
}

// A wall drawn at 45 degrees from a corner whose two segments both moved, one shortened along its
// own line, the other turned: the end meets both as squarely, and follows the one that moves it
// least (the shortened one, which leaves it where it was), whichever is given first, in the plan
// and in its mirror image.
TEST_F(PointEditing, AWallEndMeetingTwoMovedSegmentsAsSquarelyFollowsTheOneThatMovesItLeast) {
  for (const bool mirrored : {false, true})
    for (const bool turnedFirst : {false, true}) {
      SCOPED_TRACE(std::string(mirrored ? "mirrored" : "as drawn") + (turnedFirst ? ", turned first" : ", shortened first"));
      const auto at = [mirrored](float x, float z) { return mirrored ? std::pair{z, x} : std::pair{x, z}; };
      Objex* moved = addWall({at(-5, -60), at(150, -60), at(150, 110)});
      Objex* drawn = addWall({at(150, -60), at(171, -39)});
      const auto put = [](float* to, std::pair<float, float> p) { to[0] = p.first, to[1] = p.second; };
      MovedWallSegment shortened{}, turned{};
      put(shortened.oldA, at(-5, -60)), put(shortened.oldB, at(150, -60));
      put(shortened.newA, at(10.5f, -60)), put(shortened.newB, at(134.5f, -60));
      put(turned.oldA, at(150, -60)), put(turned.oldB, at(150, 110));
      put(turned.newA, at(134.5f, -60)), put(turned.newB, at(150, 110));
      const MovedWallSegment segments[2] = {turnedFirst ? turned : shortened, turnedFirst ? shortened : turned};
      FollowMovedWallSegments(moved, segments, 2);
      const Poinz* end = At(drawn, 0);
      const std::pair<float, float> place =
          mirrored ? std::pair{end->position[2], end->position[0]} : std::pair{end->position[0], end->position[2]};
      EXPECT_NEAR(place.first, 150, 1e-3);
      EXPECT_NEAR(place.second, -60, 1e-3);
      for (Objex* o : {moved, drawn}) {
        UnlinkObject(o);
        DeleteObj(o);
      }
    }
}

// A wall drawn from a moved wall's side, the moved wall since set back by half its thickness: the
// end stands a thickness from the segment's centre line, whose points the earlier edits left a
// float step either side of round. It does not meet the segment, the line a step nearer or
// farther, whichever way the segment runs; an end on the side, or a hundredth nearer than a
// thickness, follows it down.
TEST_F(PointEditing, AWallEndAThicknessFromAMovedSegmentsLineStaysAFloatStepEitherSideOfIt) {
  for (const bool reversed : {false, true})
    for (const float step : {-INFINITY, INFINITY})
      for (const int nearer : {0, 1, 2}) {
        const char* const ends[] = {"a thickness", "a hundredth nearer", "on the side"};
        SCOPED_TRACE(::testing::Message() << (reversed ? "reversed" : "as drawn") << ", the line a step "
                                          << (step > 0 ? "up" : "down") << ", " << ends[nearer]);
        const std::pair<float, float> a{-180, std::nextafter(36.0f, step)}, b{20, 36};
        const std::pair<float, float> na{-180, 28}, nb{20, 28};
        Objex* moved = addWall({reversed ? b : a, reversed ? a : b});
        const float t = ConvertWorldToScreen(moved->width, doc.ds(), 0);
        const float from = nearer == 0 ? 36 + t : nearer == 1 ? 36 + t - 0.01f : 36 + t / 2;
        Objex* drawn = addWall({{-180, from}, {-180, 149}});
        MovedWallSegment segment{};
        const auto put = [](float* to, std::pair<float, float> p) { to[0] = p.first, to[1] = p.second; };
        put(segment.oldA, reversed ? b : a), put(segment.oldB, reversed ? a : b);
        put(segment.newA, reversed ? nb : na), put(segment.newB, reversed ? na : nb);
        FollowMovedWallSegments(moved, &segment, 1);
        const Poinz* end = At(drawn, 0);
        EXPECT_FLOAT_EQ(end->position[0], -180);
        EXPECT_NEAR(end->position[2], nearer == 0 ? from : from - 8, 1e-3);
        for (Objex* o : {moved, drawn}) {
          UnlinkObject(o);
          DeleteObj(o);
        }
      }
}

}  // namespace
