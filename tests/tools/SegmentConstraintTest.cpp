// Keeping the neighbours of a dragged wall point or segment straight.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "ToolTestSupport.h"
#include "WallTestSupport.h"
#include "model/PlanarTransforms.h"
#include "tools/Constraints.h"

namespace {

class SegmentConstraint : public ToolTest {
 protected:
  Objex* wall = nullptr;
  ClickInfo click{};

  void SetUp() override {
    ToolTest::SetUp();
    doc.ds()->snapToGrid = 0;
    gTrackingMouse = 1;
    // An open wall: two sides hanging up the screen from a middle segment along x.
    wall = AddTestWall(doc, {{0, -100}, {0, 0}, {200, 0}, {200, -100}});
  }
  void TearDown() override {
    gTrackModifiers = 0;
    ToolTest::TearDown();
  }
  void grabSegment(int index) {
    click = ClickInfo{};
    click.hitObject = wall;
    click.segmentHit = 1;
    click.hitPoint = TestPointAt(wall, index);
    click.segmentEnd = TestPointAt(wall, index + 1);
  }
  // One drag step of the segment from the down point to (x, z), as the drag stage runs it.
  void step(float downX, float downZ, float x, float z) {
    SnapCursorToSegmentConstraint(&click, downX, downZ, &x, &z);
    cursorX = x, cursorZ = z;
    gPrevTranslateWallSegPt1 = gTranslateWallSegPt1;
    gPrevTranslateWallSegPt2 = gTranslateWallSegPt2;
  }
  float cursorX = 0, cursorZ = 0;

  // The plan or its mirror image (x and z swapped), with the wall drawn either way.
  struct Way {
    bool mirrored, reversed;
  };
  static constexpr Way kWays[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  static std::pair<float, float> At(Way way, float x, float z) {
    return way.mirrored ? std::pair<float, float>{z, x} : std::pair<float, float>{x, z};
  }
  // A three-point wall through the plan points `first`, `middle` and `last`, laid out as `way`
  // says, with its middle point grabbed; gives where the point stands.
  std::pair<float, float> grabMiddleOf(Way way, std::pair<float, float> first, std::pair<float, float> middle,
                                       std::pair<float, float> last) {
    std::pair<float, float> from = At(way, first.first, first.second), to = At(way, last.first, last.second);
    if (way.reversed) std::swap(from, to);
    Objex* bend = AddTestWall(doc, {from, At(way, middle.first, middle.second), to});
    click = ClickInfo{};
    click.hitObject = bend;
    click.pointHit = 1;
    click.hitPoint = TestPointAt(bend, 1);
    return At(way, middle.first, middle.second);
  }
};

void ExpectAt(FloatPoint p, float x, float z) {
  EXPECT_NEAR(p.floatH, x, 1e-3);
  EXPECT_NEAR(p.floatV, z, 1e-3);
}

TEST_F(SegmentConstraint, MiddleSegmentMovesAcrossItselfAndRefusesASideShorterThanTheLeast) {
  grabSegment(1);
  step(100, 0, 110, 30);  // 30 down the screen; the slide along the segment is dropped
  ExpectAt(gTranslateWallSegPt1, 0, 30);
  ExpectAt(gTranslateWallSegPt2, 200, 30);
  EXPECT_NEAR(cursorX, 110, 1e-3);
  step(100, 0, 100, -90);  // the sides would be 10 long: the previous step stays
  ExpectAt(gTranslateWallSegPt1, 0, 30);
  ExpectAt(gTranslateWallSegPt2, 200, 30);
  step(100, 0, 100, -70);  // 30 long sides are allowed
  ExpectAt(gTranslateWallSegPt1, 0, -70);
  ExpectAt(gTranslateWallSegPt2, 200, -70);
}

TEST_F(SegmentConstraint, RefusedFirstStepKeepsTheSegmentWhereItWas) {
  grabSegment(1);
  gPrevTranslateWallSegPt1 = gPrevTranslateWallSegPt2 = FloatPoint{kTrackUnset, kTrackUnset};
  step(100, 0, 100, -90);
  ExpectAt(gTranslateWallSegPt1, 0, 0);
  ExpectAt(gTranslateWallSegPt2, 200, 0);
}

TEST_F(SegmentConstraint, SlantedNeighbourIsFollowedAndAnInLineNeighbourMovesStraight) {
  // The first side slants; the last side runs on in line with the moved segment.
  Poinz* first = TestPointAt(wall, 0);
  first->position[0] = -100;  // (-100, -100): the side climbs at 45 degrees
  Poinz* last = TestPointAt(wall, 3);
  last->position[0] = 300, last->position[2] = 0;
  grabSegment(1);
  step(100, 0, 100, 30);
  ExpectAt(gTranslateWallSegPt1, 30, 30);   // on the slanted side's line
  ExpectAt(gTranslateWallSegPt2, 200, 30);  // moved straight with the segment
}

TEST_F(SegmentConstraint, SegmentsShorterThanTheLeastAreRefused) {
  Poinz* q = TestPointAt(wall, 2);
  q->position[0] = 40;  // the moved segment is 40 long, under 47.5
  TestPointAt(wall, 3)->position[0] = 40;
  grabSegment(1);
  step(20, 0, 20, 30);
  ExpectAt(gTranslateWallSegPt1, 0, 0);
  ExpectAt(gTranslateWallSegPt2, 40, 0);
}

TEST_F(SegmentConstraint, TwoPointWallMovesByWholeGridStepsWhileTheCursorKeepsItsOffset) {
  Objex* line = AddTestWall(doc, {{0, 0}, {200, 0}});
  doc.ds()->snapToGrid = 1;
  doc.ds()->gridSpacing.floatH = 24;
  const float g = ConvertWorldToScreen(24, doc.ds(), 0);
  ASSERT_GT(g, 0);
  click = ClickInfo{};
  click.hitObject = line;
  click.segmentHit = 1;
  click.hitPoint = TestPointAt(line, 0);
  click.segmentEnd = TestPointAt(line, 1);
  const float across = 2.6f * g;  // 2.6 grid steps down the screen
  step(100, 0, 130, across);
  ExpectAt(gTranslateWallSegPt1, 0, 3 * g);  // the segment: the nearest whole steps
  ExpectAt(gTranslateWallSegPt2, 200, 3 * g);
  EXPECT_NEAR(cursorX, 100, 1e-3);  // the slide along the segment is dropped
  EXPECT_NEAR(cursorZ, across, 1e-3);  // the offset across it is not cut
}

TEST_F(SegmentConstraint, ShiftMovesTheSegmentFreely) {
  grabSegment(1);
  gTrackModifiers = kTrackModShift;
  step(100, 0, 120, 30);
  ExpectAt(gTranslateWallSegPt1, 20, 30);
  ExpectAt(gTranslateWallSegPt2, 220, 30);
}

TEST_F(SegmentConstraint, PointSlidesAlongOneNeighbourWhileTheOtherTurnsInSteps) {
  click = ClickInfo{};
  click.hitObject = wall;
  click.pointHit = 1;
  click.hitPoint = TestPointAt(wall, 1);  // the corner (0, 0) between (0, -100) and (200, 0)
  // Grabbed 2 right of the corner; the mouse goes mostly down the vertical side, so the corner
  // slides down that side's line while the segment from (200, 0) turns to 190 degrees.
  float x = 3, z = 40;
  SnapCursorToSegmentConstraint(&click, 2, 0, &x, &z);
  EXPECT_NEAR(x, 0 + 2, 1e-3);  // the grab offset comes back on
  EXPECT_NEAR(z, 200 * std::tan(10 * M_PI / 180), 1e-2);

  // Grabbed 10 along the segment from the corner: the turning segment's angle is taken with the
  // grab offset on, (50, 0) from (0, -100) giving 295 degrees rather than 290 from (40, 0).
  float gx = 40, gz = 3;
  SnapCursorToSegmentConstraint(&click, 10, 0, &gx, &gz);
  EXPECT_NEAR(gx, 100 * std::tan(25 * M_PI / 180) + 10, 1e-2);
  EXPECT_NEAR(gz, 0, 1e-3);

  // Shift frees the point: only the grab offset is added.
  gTrackModifiers = kTrackModShift;
  x = 3, z = 40;
  SnapCursorToSegmentConstraint(&click, 2, 0, &x, &z);
  EXPECT_NEAR(x, 5, 1e-4);
  EXPECT_NEAR(z, 40, 1e-4);
}

// A corner dragged square across the bisector of its right angle is as near one neighbour as the
// other: it takes the slide that moves it least, in the plan and in its mirror image across the
// diagonal, whichever way the wall was drawn.
TEST_F(SegmentConstraint, ACornerDraggedAlongItsBisectorMovesTheSameInAMirrorImageAndEitherWay) {
  struct Way {
    bool mirrored, reversed;
  };
  for (const Way way : {Way{false, false}, Way{true, false}, Way{false, true}, Way{true, true}}) {
    SCOPED_TRACE(testing::Message() << "mirrored " << way.mirrored << ", reversed " << way.reversed);
    // The plan's way and its mirror image swap x and z.
    auto at = [&](float x, float z) { return way.mirrored ? std::pair<float, float>{z, x} : std::pair<float, float>{x, z}; };
    std::pair<float, float> first = at(120, -60), last = at(150, 110);
    if (way.reversed) std::swap(first, last);
    Objex* corner = AddTestWall(doc, {first, at(150, -60), last});
    click = ClickInfo{};
    click.hitObject = corner;
    click.pointHit = 1;
    click.hitPoint = TestPointAt(corner, 1);
    const auto [downX, downZ] = at(150, -60);
    auto [x, z] = at(111.5f, -21.5f);  // 38.5 across each neighbour's line
    SnapCursorToSegmentConstraint(&click, downX, downZ, &x, &z);
    // It slides 35.75 down the long side's line, where the short side turns to 50 degrees,
    // rather than 45.55 along the short side's line with the long side at 15 degrees.
    const auto [expectX, expectZ] = at(150, -60 + 30 * std::tan(50 * M_PI / 180));
    EXPECT_NEAR(x, expectX, 1e-3);
    EXPECT_NEAR(z, expectZ, 1e-3);
  }
}

// A wall folded nearly back on itself, its middle point dragged on along the line of its long
// segment: the cursor lies on that line and clear of the other neighbour's, so the point slides
// along the long segment, where the short one's nearest step (flat) never meets it: the point
// follows the cursor. Taken for a tie, it stayed where it was, in the plan, its mirror image or
// both, by the float noise of the cursor's feet along the two nearly parallel lines.
TEST_F(SegmentConstraint, APointDraggedAlongOneOfTwoNeighboursNearlyInLineFollowsTheCursor) {
  for (const Way way : kWays) {
    SCOPED_TRACE(testing::Message() << "mirrored " << way.mirrored << ", reversed " << way.reversed);
    auto at = [&](float x, float z) { return At(way, x, z); };
    const auto [downX, downZ] = grabMiddleOf(way, {-194, 43.937f}, {-1130, 40}, {20, 40});
    for (const float along : {-1169.0f, -1208.0f, -1246.0f, -1285.0f}) {
      SCOPED_TRACE(testing::Message() << "cursor at " << along);
      auto [x, z] = at(along, 40);
      SnapCursorToSegmentConstraint(&click, downX, downZ, &x, &z);
      const auto [expectX, expectZ] = at(along, 40);
      EXPECT_NEAR(x, expectX, 1e-3);
      EXPECT_NEAR(z, expectZ, 1e-3);
    }
  }
}

// A wall folded back on itself, its middle point dragged on along the line of its long segment,
// which runs a few tenths of a unit off level over 320: the point slides along that line to where
// the short segment's nearest step (flat) crosses it, 2400 units on. In the mirror image the long
// segment runs as far off plumb, and the slope routines took it for plumb, never meeting the plumb
// step: the point followed the cursor there.
TEST_F(SegmentConstraint, AFoldedWallsPointSlidesToTheSameFarCrossingInAMirrorImageAndEitherWay) {
  const float ax = -100, az = 10, px = -260, pz = 7, bx = 60, bz = 6.6f;
  // The flat line through A crosses the line through P and B.
  const double slope = (double(bz) - pz) / (double(bx) - px);
  const double crossX = px + (double(az) - pz) / slope;
  ASSERT_NEAR(crossX, -2660, 0.1);
  for (const Way way : kWays) {
    SCOPED_TRACE(testing::Message() << "mirrored " << way.mirrored << ", reversed " << way.reversed);
    auto at = [&](float x, float z) { return At(way, x, z); };
    const auto [downX, downZ] = grabMiddleOf(way, {ax, az}, {px, pz}, {bx, bz});
    auto [x, z] = at(-415, static_cast<float>(pz + slope * (-415 - px)));
    SnapCursorToSegmentConstraint(&click, downX, downZ, &x, &z);
    const auto [expectX, expectZ] = at(static_cast<float>(crossX), az);
    EXPECT_NEAR(x, expectX, 0.01);
    EXPECT_NEAR(z, expectZ, 0.01);
  }
}

// A wall's middle point between a neighbour level with it and one 1.4 degrees off level, dragged
// off both lines and nearer the slanted one's: it slides along the slanted line while the level
// segment turns in steps, and the nearest step is level, so the point stays where it is. With the
// level neighbour a float's step off level, as a mirror image leaves it, the point still stays put
// to the bit: the two lines' crossing moved it 0.00015 along the slanted line, and the drag that
// moved nothing in sight left a step for Undo to take back in one run and none in the other.
TEST_F(SegmentConstraint, APointHeldByItsLevelNeighboursStepStaysPutWithThatNeighbourAFloatsStepOff) {
  for (const Way way : kWays) {
    for (const float level : {40.0f, std::nextafter(40.0f, 41.0f), std::nextafter(40.0f, 39.0f)}) {
      SCOPED_TRACE(testing::Message() << "mirrored " << way.mirrored << ", reversed " << way.reversed
                                      << ", level neighbour at " << level);
      const auto [downX, downZ] = grabMiddleOf(way, {-194, 43.937f}, {-355, 40}, {20, level});
      for (const float off : {19.0f, 74.0f}) {
        auto [x, z] = At(way, -355 - off, 40 - off);
        SnapCursorToSegmentConstraint(&click, downX, downZ, &x, &z);
        EXPECT_EQ(x, downX);
        EXPECT_EQ(z, downZ);
      }
    }
  }
}

// An open wall's end segment, 1.2 off level over 350, dragged 4 across and 4 along: it moves
// square across itself by the cursor's distance from its line (3.61), the same in the mirror
// image, where it runs as far off plumb and the slope routines took it for plumb, moving it 3
// along x alone.
TEST_F(SegmentConstraint, AnEndSegmentAUnitOffLevelMovesSquareAcrossItselfInAMirrorImageAndEitherWay) {
  const float ex = -200, ez = -78, cx = 150, cz = -79.2f, tx = 150, tz = -100.8f;
  const float downX = -25, downZ = -79, toX = -21, toZ = -75;
  // The cursor's offset from the segment's line, square across it.
  const double ux = double(cx) - ex, uz = double(cz) - ez, run = ux * ux + uz * uz;
  const double t = ((double(toX) - ex) * ux + (double(toZ) - ez) * uz) / run;
  const double vx = toX - (ex + t * ux), vz = toZ - (ez + t * uz);
  ASSERT_NEAR(std::hypot(vx, vz), 3.614, 1e-3);
  for (const Way way : kWays) {
    SCOPED_TRACE(testing::Message() << "mirrored " << way.mirrored << ", reversed " << way.reversed);
    std::pair<float, float> first = At(way, ex, ez), last = At(way, tx, tz);
    if (way.reversed) std::swap(first, last);
    Objex* bent = AddTestWall(doc, {first, At(way, cx, cz), last});
    click = ClickInfo{};
    click.hitObject = bent;
    click.segmentHit = 1;
    click.hitPoint = TestPointAt(bent, way.reversed ? 1 : 0);
    click.segmentEnd = TestPointAt(bent, way.reversed ? 2 : 1);
    const auto [fromX, fromZ] = At(way, downX, downZ);
    const auto [x, z] = At(way, toX, toZ);
    step(fromX, fromZ, x, z);
    const auto [endX, endZ] = At(way, static_cast<float>(ex + vx), static_cast<float>(ez + vz));
    const auto [cornerX, cornerZ] = At(way, static_cast<float>(cx + vx), static_cast<float>(cz + vz));
    ExpectAt(way.reversed ? gTranslateWallSegPt2 : gTranslateWallSegPt1, endX, endZ);
    ExpectAt(way.reversed ? gTranslateWallSegPt1 : gTranslateWallSegPt2, cornerX, cornerZ);
  }
}

// A level segment dragged 30 along its own line, the cursor on it or a few millionths off it (as
// a segment a float's step or two off level leaves the cursor's foot), stays put to the bit, and
// a cursor a hundredth off the line still moves it that hundredth: an end segment, a two-point
// wall and a middle segment, in the plan and its mirror image, drawn either way, with the
// segment's first point on its line or two float's steps off it. The segment moved by the few
// millionths, its points a float's step each, and the drag that moved nothing in sight left a
// step for Undo to take back.
TEST_F(SegmentConstraint, ASegmentDraggedAlongItsOwnLineStaysPutAFloatsStepOffOrNot) {
  using Outline = std::vector<std::pair<float, float>>;
  const float off = std::nextafter(std::nextafter(-60.0f, -61.0f), -61.0f);
  for (const Way way : kWays) {
    for (const float firstZ : {-60.0f, off}) {
      // The dragged segment runs from point `from` to the next.
      const struct {
        Outline points;
        int from;
      } shapes[] = {{{{-200, firstZ}, {150, -60}, {150, -120}}, 0},
                    {{{-200, firstZ}, {150, -60}}, 0},
                    {{{-200, -120}, {-200, firstZ}, {150, -60}, {150, -120}}, 1}};
      for (const auto& shape : shapes) {
        for (const float across : {0.0f, 4e-6f, -4e-6f, 0.01f}) {
          SCOPED_TRACE(testing::Message() << "mirrored " << way.mirrored << ", reversed " << way.reversed
                                          << ", first at " << firstZ << ", points " << shape.points.size()
                                          << ", cursor " << across << " off the line");
          Outline laid;
          for (const auto& [px, pz] : shape.points) laid.push_back(At(way, px, pz));
          int from = shape.from;
          if (way.reversed) {
            std::reverse(laid.begin(), laid.end());
            from = static_cast<int>(laid.size()) - 2 - from;
          }
          Objex* drawn = laid.size() == 2   ? AddTestWall(doc, {laid[0], laid[1]})
                         : laid.size() == 3 ? AddTestWall(doc, {laid[0], laid[1], laid[2]})
                                            : AddTestWall(doc, {laid[0], laid[1], laid[2], laid[3]});
          click = ClickInfo{};
          click.hitObject = drawn;
          click.segmentHit = 1;
          click.hitPoint = TestPointAt(drawn, from);
          click.segmentEnd = TestPointAt(drawn, from + 1);
          const FloatPoint p{click.hitPoint->position[0], click.hitPoint->position[2]};
          const FloatPoint q{click.segmentEnd->position[0], click.segmentEnd->position[2]};
          const auto [fromX, fromZ] = At(way, -25, -60);
          const auto [x, z] = At(way, 5, -60 + across);
          step(fromX, fromZ, x, z);
          if (std::fabs(across) < 1e-3f) {
            EXPECT_EQ(gTranslateWallSegPt1.floatH, p.floatH);
            EXPECT_EQ(gTranslateWallSegPt1.floatV, p.floatV);
            EXPECT_EQ(gTranslateWallSegPt2.floatH, q.floatH);
            EXPECT_EQ(gTranslateWallSegPt2.floatV, q.floatV);
          } else {
            // Square across the line, by the hundredth, whichever end the outline starts from.
            const auto [dx, dz] = At(way, 0, across);
            EXPECT_NEAR(gTranslateWallSegPt1.floatH - p.floatH, dx, 1e-4);
            EXPECT_NEAR(gTranslateWallSegPt1.floatV - p.floatV, dz, 1e-4);
            EXPECT_NEAR(gTranslateWallSegPt2.floatH - q.floatH, dx, 1e-4);
            EXPECT_NEAR(gTranslateWallSegPt2.floatV - q.floatV, dz, 1e-4);
          }
        }
      }
    }
  }
}

// An open wall's end segment dragged across itself toward the far end of its neighbour: the
// neighbour keeps the least length a middle segment's neighbours keep (23.5). A drag that leaves
// it 30 long moves the segment; one that leaves it 20 long, or none (onto the neighbour's far
// point, two of the wall's points standing together), keeps the step before. Either end segment,
// in the plan and its mirror image, the wall drawn either way.
TEST_F(SegmentConstraint, AnEndSegmentsNeighbourKeepsTheLeastLength) {
  for (const Way way : kWays) {
    for (const bool last : {false, true}) {
      SCOPED_TRACE(testing::Message() << "mirrored " << way.mirrored << ", reversed " << way.reversed << ", "
                                      << (last ? "last" : "first") << " segment");
      // The first segment plumb at x = 0 and its neighbour level along z = 0 to x = 200, or the
      // same turned end for end, the last segment plumb at x = 200.
      std::pair<float, float> pts[4] = {At(way, 0, -100), At(way, 0, 0), At(way, 200, 0), At(way, 200, -100)};
      if (way.reversed) std::swap(pts[0], pts[3]), std::swap(pts[1], pts[2]);
      Objex* bent = AddTestWall(doc, {pts[0], pts[1], pts[2], pts[3]});
      // The dragged segment's index along the wall as drawn.
      const int from = last != way.reversed ? 2 : 0;
      click = ClickInfo{};
      click.hitObject = bent;
      click.segmentHit = 1;
      click.hitPoint = TestPointAt(bent, from);
      click.segmentEnd = TestPointAt(bent, from + 1);
      const float start = last ? 200 : 0, toward = last ? -1.0f : 1.0f;
      gPrevTranslateWallSegPt1 = gPrevTranslateWallSegPt2 = FloatPoint{kTrackUnset, kTrackUnset};
      const std::pair<float, float> down = At(way, start, -50);
      auto dragBy = [&](float by) {
        const auto [x, z] = At(way, start + toward * by, -50);
        step(down.first, down.second, x, z);
      };
      // The segment's two points, whichever the press took first, at x = `by` along the move.
      auto expectAcross = [&](float by) {
        const float at = start + toward * by;
        const auto [ax, az] = At(way, at, -100);
        const auto [bx, bz] = At(way, at, 0);
        auto near = [](FloatPoint p, float x, float z) {
          return std::fabs(p.floatH - x) < 1e-3f && std::fabs(p.floatV - z) < 1e-3f;
        };
        const FloatPoint p1 = gTranslateWallSegPt1, p2 = gTranslateWallSegPt2;
        EXPECT_TRUE((near(p1, ax, az) && near(p2, bx, bz)) || (near(p1, bx, bz) && near(p2, ax, az)))
            << "(" << p1.floatH << ", " << p1.floatV << ") (" << p2.floatH << ", " << p2.floatV << ") for x = " << at;
      };
      dragBy(170);  // the neighbour 30 long
      expectAcross(170);
      dragBy(180);  // 20 long: the step before stays
      expectAcross(170);
      dragBy(200);  // onto the neighbour's far point
      expectAcross(170);
    }
  }
}

TEST_F(SegmentConstraint, DoesNothingBeforeTheFirstDragStepOrWithoutAHit) {
  grabSegment(1);
  gTrackingMouse = 0;
  gTranslateWallSegPt1 = FloatPoint{kTrackUnset, kTrackUnset};
  float x = 100, z = 30;
  SnapCursorToSegmentConstraint(&click, 100, 0, &x, &z);
  EXPECT_EQ(gTranslateWallSegPt1.floatH, kTrackUnset);
  gTrackingMouse = 1;
  SnapCursorToSegmentConstraint(&click, kTrackUnset, kTrackUnset, &x, &z);
  click.hitPoint = nullptr;
  SnapCursorToSegmentConstraint(&click, 100, 0, &x, &z);
  SnapCursorToSegmentConstraint(nullptr, 100, 0, &x, &z);
  EXPECT_EQ(gTranslateWallSegPt1.floatH, kTrackUnset);
  EXPECT_FLOAT_EQ(x, 100);
  EXPECT_FLOAT_EQ(z, 30);
}

}  // namespace
