// Key entry with linked points on walls that meet at their corners: the walls of four drags of
// the exterior wall tool, and walls joined end to end drawn either way round.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QTest>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <cmath>
#include <string>
#include <vector>

#include "app/Win32EventHandler.h"
#include "app/ZLKDocumentView.h"
#include "inspectors/KeyEntryControllers.h"
#include "inspectors/SheetTestSupport.h"
#include "model/Delete.h"
#include "model/DocState.h"
#include "model/Grouping.h"
#include "model/LineGeometry.h"
#include "model/PlanarTransforms.h"
#include "model/Records.h"
#include "tools/ToolCodes.h"

namespace {

// The rectangle's sides (plan units) and its corners in drawing order: NW, NE, SE, SW.
constexpr float kWest = -144, kEast = 144, kNorth = -96, kSouth = 96;
constexpr std::array<std::array<float, 2>, 4> kCorners{
    {{kWest, kNorth}, {kEast, kNorth}, {kEast, kSouth}, {kWest, kSouth}}};

// One end of one side of the rectangle: the wall (0 top, 1 east, 2 bottom, 3 west) and the
// corner the end stands at. Moving it moves the side through that corner, across the wall.
struct WallEnd {
  const char* name;
  int wall;
  int corner;
};
constexpr WallEnd kEnds[] = {
    {"top wall, east end", 0, 1},    {"top wall, west end", 0, 0},     {"east wall, north end", 1, 1},
    {"east wall, south end", 1, 2},  {"bottom wall, east end", 2, 2},  {"bottom wall, west end", 2, 3},
    {"west wall, north end", 3, 0},  {"west wall, south end", 3, 3},
};

// Where each point of the current floor's walls stands.
std::vector<std::array<float, 2>> WallPoints(Layer* layer) {
  std::vector<std::array<float, 2>> at;
  for (Objex* o = layer->firstObject; o; o = o->next)
    for (Poinz* p = o->firstPoint; p; p = p->next) at.push_back({p->position[0], p->position[2]});
  return at;
}

// The side of the rectangle through the end's corner across its wall (axis 0: x, 2: z), and the
// way the end goes when its wall grows.
struct MovingSide {
  int axis;
  float at;
  float outward;
};
MovingSide SideMovedBy(const WallEnd& e) {
  const bool horizontalWall = e.wall % 2 == 0;
  const auto& c = kCorners[e.corner];
  if (horizontalWall) return {0, c[0], c[0] > 0 ? 1.0f : -1.0f};
  return {2, c[1], c[1] > 0 ? 1.0f : -1.0f};
}

// After the wall's length changed by `change` (plan units) at the end: every point on the side
// through that corner (within a drawn wall's overshoot of it) moved as far across, the rest
// stayed. So every corner is still closed, as when the four walls are one closed wall.
void ExpectSideMoved(const std::vector<std::array<float, 2>>& before, const std::vector<std::array<float, 2>>& after,
                     const WallEnd& e, float change) {
  ASSERT_EQ(before.size(), after.size());
  const MovingSide side = SideMovedBy(e);
  const int k = side.axis == 0 ? 0 : 1;
  for (size_t i = 0; i < before.size(); ++i) {
    const bool moves = std::fabs(before[i][k] - side.at) < 30;
    std::array<float, 2> want = before[i];
    if (moves) want[k] += side.outward * change;
    EXPECT_NEAR(after[i][0], want[0], 0.05f) << "point " << i << (moves ? " on the moving side" : " elsewhere");
    EXPECT_NEAR(after[i][1], want[1], 0.05f) << "point " << i << (moves ? " on the moving side" : " elsewhere");
  }
}

// The length typed for a point-to-point length in plan units: inches in an imperial design,
// metres in a metric one.
QString Typed(float planUnits, const DocState* ds) {
  const float inches = ConvertScreenToWorld(planUnits, ds, 0);
  return ds->measureSystem == kMeasureMetric ? QString::number(inches * 0.0254, 'f', 5) + " m"
                                             : QString::number(inches, 'f', 3) + "\"";
}

// The sheet's remembered direction and linking go back to a new session's with each test.
class KeyEntryLinkedRoad : public PlanViewSheetTest {
 protected:
  void beforeClosing() override {
    KeyEntryController::sDirection = 1;
    KeyEntryController::sKeyEntryLinked = 0;
    PlanViewSheetTest::beforeClosing();
  }
  void drag(float x1, float z1, float x2, float z2) {
    QTest::mousePress(view, Qt::LeftButton, {}, at(x1, z1));
    for (int i = 1; i <= 4; ++i) QTest::mouseMove(view, at(x1 + (x2 - x1) * i / 4, z1 + (z2 - z1) * i / 4));
    QTest::mouseRelease(view, Qt::LeftButton, {}, at(x2, z2));
  }
};

// Floor plan, Exterior Wall: four drags round the rectangle, west to east along the top, north
// to south, east to west, south to north back to the start. Drawn exactly, they make one
// closed wall. A drag started a little past its corner, beyond the tool's reach of the wall end
// there (the second, third or fourth), leaves one open wall whose end segment runs on past the
// corner where its other end stands. Then the key entry tool on each wall, the end chosen by
// the colour of its handle, linked points on: the top and bottom walls lengthened by 4', the
// side walls shortened by 3', in an imperial design and a metric one.
TEST_F(KeyEntryLinkedRoad, FourDrawnWallsKeepEveryCornerWhicheverEndMoves) {
  for (const bool metric : {false, true}) {
    ds->measureSystem = metric ? kMeasureMetric : kMeasureImperial;
    ds->planScale = metric ? 50 : 36;
    for (int pastCorner = 0; pastCorner <= 3; ++pastCorner) {
      // The second drag's overshoot in both systems, the third's and fourth's in one each.
      if ((pastCorner == 2 && !metric) || (pastCorner == 3 && metric)) continue;
      for (const WallEnd& e : kEnds) {
        SCOPED_TRACE(::testing::Message() << (metric ? "metric, " : "imperial, ") << "drag " << pastCorner + 1
                                          << " started past its corner, " << e.name);
        DeleteLayerObjects(model->itsCurLayer);
        gCurTool = kToolExteriorWall;
        for (int d = 0; d < 4; ++d) {
          std::array<float, 2> from = kCorners[d];
          const std::array<float, 2>& to = kCorners[(d + 1) % 4];
          if (d == pastCorner && d > 0) {
            // 25 plan units back from the corner, along the drag.
            const float length = std::hypot(to[0] - from[0], to[1] - from[1]);
            from[0] -= 25 * (to[0] - from[0]) / length;
            from[1] -= 25 * (to[1] - from[1]) / length;
          }
          drag(from[0], from[1], to[0], to[1]);
        }
        ASSERT_EQ(model->itsCurLayer->firstObject->type, kObjWall);
        const std::vector<std::array<float, 2>> before = WallPoints(model->itsCurLayer);

        // The key entry tool on the middle of the wall.
        const auto& a = kCorners[e.wall];
        const auto& b = kCorners[(e.wall + 1) % 4];
        gCurTool = kToolKeyEntry;
        QTest::mouseClick(view, Qt::LeftButton, {}, at((a[0] + b[0]) / 2, (a[1] + b[1]) / 2));
        QApplication::processEvents();
        auto* s = sheet<KeyEntryController>();
        ASSERT_NE(s, nullptr);
        // The handle nearest the end's corner tells its colour.
        Poinz* handle = nullptr;
        float nearest = 1e9f;
        for (Objex* o = model->itsCurLayer->firstObject; o; o = o->next)
          for (Poinz* p = o->firstPoint; p; p = p->next) {
            const float d = std::hypot(p->position[0] - kCorners[e.corner][0], p->position[2] - kCorners[e.corner][1]);
            if (p->keyEntryMark != 0 && d < nearest) handle = p, nearest = d;
          }
        ASSERT_NE(handle, nullptr);
        const float change = e.wall % 2 == 0 ? 96 : -72;  // 4' and 3' at 2 plan units an inch
        const float changeUnits = metric ? ConvertWorldToScreen(change / 2, ds, 0) : change;
        s->lengthText->setText(Typed(KeyEntryController::sLength + changeUnits, ds));
        s->locationButtons->button(handle->keyEntryMark > 0 ? 2 : 3)->setChecked(true);
        s->linkButton->setChecked(true);
        ok();
        EXPECT_EQ(lastUndo(), "Resize Segment");
        ExpectSideMoved(before, WallPoints(model->itsCurLayer), e, changeUnits);
      }
    }
  }
}

class KeyEntryLinkedWalls : public SheetTest {
 protected:
  // The rectangle as four walls of their own, 4" thick, joined at the corners: wall k drawn
  // either way round as bit k of `reversed` says, each begun `past` plan units past its first
  // corner along its own line (short of it when negative).
  std::array<Objex*, 4> addRectangleOfWalls(int reversed, float past) {
    std::array<Objex*, 4> walls{};
    for (int k = 0; k < 4; ++k) {
      std::array<float, 2> from = kCorners[k];
      const std::array<float, 2>& to = kCorners[(k + 1) % 4];
      const float length = std::hypot(to[0] - from[0], to[1] - from[1]);
      from[0] -= past * (to[0] - from[0]) / length;
      from[1] -= past * (to[1] - from[1]) / length;
      const bool back = (reversed >> k) & 1;
      Objex* w = back ? AddPlanLine(model->itsCurLayer, to[0], to[1], from[0], from[1])
                      : AddPlanLine(model->itsCurLayer, from[0], from[1], to[0], to[1]);
      w->type = kObjWall;
      w->subtype = kSubExteriorWall;
      w->width = 4;
      for (Poinz* p = w->firstPoint; p; p = p->next) p->segmentFloats[0] = 96;
      walls[k] = w;
    }
    return walls;
  }
  // The end's wall resized by `change` plan units at that end, linked.
  SegmentResize resizeAt(Objex* wall, const WallEnd& e, float change) {
    Poinz* start = wall->firstPoint;
    Poinz* end = start->next;
    const bool startAtCorner =
        std::hypot(start->position[0] - kCorners[e.corner][0], start->position[2] - kCorners[e.corner][1]) < 30;
    // A red start handle: the red end (tag 2) is the start, the green (tag 3) the end.
    start->keyEntryMark = 1;
    end->keyEntryMark = -1;
    float initial = 0;
    const float angle =
        GetLineLengthAndAngle(start->position[0], start->position[2], end->position[0], end->position[2], &initial);
    return ResizeKeyEntrySegment(wall, start, end, initial, initial + change, angle, startAtCorner ? 2 : 3, true);
  }
};

// The rectangle as four walls of their own joined at the corners: each wall drawn either way
// round (so that at a corner an end meets a start, two ends or two starts meet), their ends at
// the corners or each wall begun 20 plan units past its first corner. Each end of each wall
// moved (4' longer or 3' shorter) with linked points: the side through that corner moves with it.
TEST_F(KeyEntryLinkedWalls, WallsJoinedEndToEndEitherWayRoundKeepTheirCorners) {
  for (int reversed = 0; reversed < 16; ++reversed) {
    for (const float past : {0.0f, 20.0f}) {
      const bool metric = (reversed + (past > 0)) % 2 == 1;
      ds->measureSystem = metric ? kMeasureMetric : kMeasureImperial;
      ds->planScale = metric ? 50 : 36;
      for (const WallEnd& e : kEnds) {
        SCOPED_TRACE(::testing::Message() << "reversed walls " << reversed << ", begun " << past << " past, "
                                          << e.name << (metric ? ", metric" : ", imperial"));
        DeleteLayerObjects(model->itsCurLayer);
        const std::array<Objex*, 4> walls = addRectangleOfWalls(reversed, past);
        const std::vector<std::array<float, 2>> before = WallPoints(model->itsCurLayer);
        const float change = ConvertWorldToScreen(e.wall % 2 == 0 ? 48 : -36, ds, 0);
        EXPECT_EQ(resizeAt(walls[e.wall], e, change), SegmentResize::kMoved);
        ExpectSideMoved(before, WallPoints(model->itsCurLayer), e, change);
      }
    }
  }
}

// The same rectangle with each wall begun a third of a wall's thickness past its corner or short
// of it (its end off the other wall's centre line, within the corner), or on it, and each end
// moved less than a wall's thickness, longer and shorter: the ends the resize placed with their
// corner stay where it put them, the side through that corner moved as far as the end.
TEST_F(KeyEntryLinkedWalls, CornersJoinedOffTheCentreLineKeepTheirPlacesThroughSmallChanges) {
  for (const bool metric : {false, true}) {
    ds->measureSystem = metric ? kMeasureMetric : kMeasureImperial;
    ds->planScale = metric ? 50 : 36;
    const float thickness = ConvertWorldToScreen(4, ds, 0);
    for (const int reversed : {0, 5, 10, 15})
      for (const float past : {-thickness / 3, 0.0f, thickness / 3})
        for (const float part : {0.4f, -0.4f})
          for (const WallEnd& e : kEnds) {
            SCOPED_TRACE(::testing::Message() << "reversed walls " << reversed << ", begun " << past << " past, "
                                              << e.name << ", changed by " << part << " of a thickness"
                                              << (metric ? ", metric" : ", imperial"));
            DeleteLayerObjects(model->itsCurLayer);
            const std::array<Objex*, 4> walls = addRectangleOfWalls(reversed, past);
            const std::vector<std::array<float, 2>> before = WallPoints(model->itsCurLayer);
            const float change = part * thickness;
            EXPECT_EQ(resizeAt(walls[e.wall], e, change), SegmentResize::kMoved);
            ExpectSideMoved(before, WallPoints(model->itsCurLayer), e, change);
            if (HasFailure()) return;
          }
  }
}

// A wall of its own from (x1, z1) to (x2, z2), plan units, on the layer.
Objex* AddWall(Layer* layer, float x1, float z1, float x2, float z2) {
  Objex* w = AddPlanLine(layer, x1, z1, x2, z2);
  w->type = kObjWall;
  w->width = 4;
  for (Poinz* p = w->firstPoint; p; p = p->next) p->segmentFloats[0] = 96;
  return w;
}

// The two-point wall's segment typed `change` plan units longer, linked: `location` 1 moves both
// ends, 2 the start and 3 the end (the start marked red).
SegmentResize TypeLonger(Objex* wall, float change, int16_t location) {
  Poinz* start = wall->firstPoint;
  Poinz* end = start->next;
  start->keyEntryMark = 1;
  float initial = 0;
  const float angle =
      GetLineLengthAndAngle(start->position[0], start->position[2], end->position[0], end->position[2], &initial);
  return ResizeKeyEntrySegment(wall, start, end, initial, initial + change, angle, location, true);
}

// The end of an interior wall that stands on another wall away from that wall's ends (a T) is
// not a corner: linked, the wall it stands on stays. Standing on the near half of a wall's end
// segment it is one, and that wall moves across with it.
TEST_F(KeyEntryLinkedWalls, AWallEndOnTheMiddleOfAnotherIsNoCorner) {
  for (const float at : {0.5f, 0.3f}) {
    SCOPED_TRACE(at);
    DeleteLayerObjects(model->itsCurLayer);
    Objex* outer = AddWall(model->itsCurLayer, 0, -200, 0, 200);
    Objex* inner = AddWall(model->itsCurLayer, 150, -200 + 400 * at, 0, -200 + 400 * at);
    Poinz* end = inner->firstPoint->next;
    ASSERT_EQ(TypeLonger(inner, 50, 3), SegmentResize::kMoved);
    EXPECT_NEAR(end->position[0], -50, 1e-3);
    const float outerX = at == 0.5f ? 0 : -50;
    EXPECT_NEAR(outer->firstPoint->position[0], outerX, 1e-3);
    EXPECT_NEAR(outer->firstPoint->next->position[0], outerX, 1e-3);
    EXPECT_NEAR(outer->firstPoint->position[2], -200, 1e-3);
  }
}

// Found by the session fuzzer: a wall standing on the middle of the typed wall (a T drawn from its
// middle), both ends typed longer, linked. A hair off the middle (the float noise of a wall drawn
// from a face) it stood on the near half of one end's segment, the start's when the typed wall ran
// one way and the end's the other: it moved with that end. At the middle it is at neither end.
TEST_F(KeyEntryLinkedWalls, AWallStandingOnTheMiddleOfTheTypedWallStaysWhicheverWayItRuns) {
  for (const bool back : {false, true})
    for (const float hair : {-2e-5f, 0.0f, 2e-5f}) {
      SCOPED_TRACE(::testing::Message() << (back ? "drawn back" : "drawn forth") << ", " << hair << " off the middle");
      DeleteLayerObjects(model->itsCurLayer);
      Objex* typed = back ? AddWall(model->itsCurLayer, 20, 40, -200, 40) : AddWall(model->itsCurLayer, -200, 40, 20, 40);
      Objex* tee = AddWall(model->itsCurLayer, -90 + hair, 36, -90 + hair, -40);
      Poinz* start = typed->firstPoint;
      Poinz* end = start->next;
      ASSERT_EQ(TypeLonger(typed, 132, 1), SegmentResize::kMoved);
      EXPECT_NEAR(std::min(start->position[0], end->position[0]), -266, 1e-3);
      EXPECT_NEAR(std::max(start->position[0], end->position[0]), 86, 1e-3);
      EXPECT_EQ(tee->firstPoint->position[0], -90 + hair);
      EXPECT_EQ(tee->firstPoint->next->position[0], -90 + hair);
    }
}

// Found by the session fuzzer: a wall whose free end stands beside the typed wall's moved end, as
// far short of it along its own line as two half thicknesses (the reach of a corner), typed longer
// with linked points. A hair either way (the float noise of a corner the last entry placed) it made
// a corner with the end or not as the typed wall ran one way or the other; on the bound it does,
// whichever way the wall runs and the noise leans.
TEST_F(KeyEntryLinkedWalls, AnEndAsFarFromTheMovedEndAsACornerReachesFollowsItWhicheverWayTheWallRuns) {
  const float reach = ConvertWorldToScreen(4, ds, 0);
  for (const bool back : {false, true})
    for (const float hair : {-1e-5f, 0.0f, 1e-5f}) {
      SCOPED_TRACE(::testing::Message() << (back ? "drawn back" : "drawn forth") << ", " << hair << " off the reach");
      DeleteLayerObjects(model->itsCurLayer);
      Objex* typed = back ? AddWall(model->itsCurLayer, 100, 0, 0, 0) : AddWall(model->itsCurLayer, 0, 0, 100, 0);
      Objex* beside = AddWall(model->itsCurLayer, 97, reach + hair, 97, reach + 100);
      Poinz* start = typed->firstPoint;
      Poinz* end = start->next;
      ASSERT_EQ(TypeLonger(typed, 10, back ? 2 : 3), SegmentResize::kMoved);
      EXPECT_NEAR(std::max(start->position[0], end->position[0]), 110, 1e-3);
      EXPECT_NEAR(beside->firstPoint->position[0], 107, 1e-3);
      EXPECT_NEAR(beside->firstPoint->position[2], reach + hair, 1e-4);
    }
}

// Found by the session fuzzer: a wall lying along the typed one (Mirror's copy of a wall, shifted
// along it), its free end within the typed wall's segment, both ends typed longer, linked. That end
// makes a corner with both moved ends (it stands on the near half of one's segment, and the other
// stands on its own end segment): it followed whichever came first in the typed wall's order. It
// follows the nearer now, whichever way the typed wall runs.
TEST_F(KeyEntryLinkedWalls, AWallLyingAlongTheTypedOneFollowsTheNearerEndWhicheverWayItRuns) {
  for (const bool back : {false, true}) {
    SCOPED_TRACE(back ? "drawn back" : "drawn forth");
    DeleteLayerObjects(model->itsCurLayer);
    Objex* along = AddWall(model->itsCurLayer, -150, -60, 100, -60);
    Objex* typed =
        back ? AddWall(model->itsCurLayer, 137.5f, -60, 12.5f, -60) : AddWall(model->itsCurLayer, 12.5f, -60, 137.5f, -60);
    Poinz* start = typed->firstPoint;
    Poinz* end = start->next;
    ASSERT_EQ(TypeLonger(typed, 12.5f, 1), SegmentResize::kMoved);
    EXPECT_NEAR(std::max(start->position[0], end->position[0]), 143.75, 1e-3);
    EXPECT_NEAR(std::min(start->position[0], end->position[0]), 6.25, 1e-3);
    EXPECT_NEAR(along->firstPoint->position[0], -143.75, 1e-3);
    EXPECT_NEAR(along->firstPoint->next->position[0], 106.25, 1e-3);
  }
}

// Found by the session fuzzer: a wall with its mirror image lying on it, drawn back along it
// (Mirror aimed at a wall whose mirror line halves it), both ends typed shorter, linked. The
// other wall's ends each make a corner with one end of the typed segment: each follows its own
// corner. It moved whole with whichever end came first, the wall's first point: a wall drawn the
// other way ended elsewhere. Either wall typed, drawn either way, longer and shorter.
TEST_F(KeyEntryLinkedWalls, AWallDrawnBackAlongTheTypedOneHasEachEndFollowItsCorner) {
  for (const bool metric : {false, true}) {
    ds->measureSystem = metric ? kMeasureMetric : kMeasureImperial;
    for (const bool typedBack : {false, true})
      for (const float change : {-70.0f, 40.0f}) {
        SCOPED_TRACE(::testing::Message() << (typedBack ? "typed wall drawn back" : "typed wall drawn forward")
                                          << ", by " << change << (metric ? ", metric" : ", imperial"));
        DeleteLayerObjects(model->itsCurLayer);
        Objex* typed = typedBack ? AddWall(model->itsCurLayer, 150, -120, -200, -120)
                                 : AddWall(model->itsCurLayer, -200, -120, 150, -120);
        Objex* other = typedBack ? AddWall(model->itsCurLayer, -200, -120, 150, -120)
                                 : AddWall(model->itsCurLayer, 150, -120, -200, -120);
        Poinz* start = typed->firstPoint;
        Poinz* end = start->next;
        float initial = 0;
        const float angle = GetLineLengthAndAngle(start->position[0], start->position[2], end->position[0],
                                                  end->position[2], &initial);
        ASSERT_EQ(ResizeKeyEntrySegment(typed, start, end, initial, initial + change, angle, 1, true),
                  SegmentResize::kMoved);
        // Both ends moved half the change, the other wall's ends with them: it lies on it still.
        const float west = -200 - change / 2, east = 150 + change / 2;
        EXPECT_NEAR(std::min(start->position[0], end->position[0]), west, 1e-3);
        EXPECT_NEAR(std::max(start->position[0], end->position[0]), east, 1e-3);
        const Poinz* a = other->firstPoint;
        const Poinz* b = a->next;
        EXPECT_NEAR(std::min(a->position[0], b->position[0]), west, 1e-3);
        EXPECT_NEAR(std::max(a->position[0], b->position[0]), east, 1e-3);
        for (const Poinz* p : std::initializer_list<const Poinz*>{start, end, a, b}) EXPECT_NEAR(p->position[2], -120, 1e-3);
      }
  }
}

// A wall standing at the middle of a segment so short that both its ends reach the wall's end,
// the segment typed shorter at both ends with linked points: the wall's end is as near to both and
// follows both alike, so it stays. It followed the segment's first end, the other one when the
// typed wall was drawn the other way.
TEST_F(KeyEntryLinkedWalls, AWallAtTheMiddleOfAShortTypedSegmentStaysWhicheverWayItRuns) {
  const float reach = ConvertWorldToScreen(4, ds, 0);
  const float half = reach / 2, across = reach / 4;
  for (const bool typedBack : {false, true}) {
    SCOPED_TRACE(typedBack ? "typed wall drawn back" : "typed wall drawn forward");
    DeleteLayerObjects(model->itsCurLayer);
    Objex* typed = typedBack ? AddWall(model->itsCurLayer, 100 + half, 40, 100 - half, 40)
                             : AddWall(model->itsCurLayer, 100 - half, 40, 100 + half, 40);
    Objex* standing = AddWall(model->itsCurLayer, 100, 40 - across, 100, -200);
    Poinz* start = typed->firstPoint;
    Poinz* end = start->next;
    float initial = 0;
    const float angle =
        GetLineLengthAndAngle(start->position[0], start->position[2], end->position[0], end->position[2], &initial);
    ASSERT_EQ(ResizeKeyEntrySegment(typed, start, end, initial, initial / 2, angle, 1, true), SegmentResize::kMoved);
    EXPECT_NEAR(std::fabs(end->position[0] - start->position[0]), half, 1e-3);
    EXPECT_FLOAT_EQ(standing->firstPoint->position[0], 100.0f);
    EXPECT_FLOAT_EQ(standing->firstPoint->position[2], 40 - across);
  }
}

// Two walls standing on the ends of a short typed segment, each following its own end (and taking
// its far point with it), and a third wall whose end stands between their far points, as near to
// both: it follows the two alike, which moved apart evenly, so it stays. It followed whichever of
// them came first, the other one when the typed wall was drawn the other way.
TEST_F(KeyEntryLinkedWalls, AWallBetweenTwoFollowingWallsFollowsBothWhicheverWayTheTypedWallRuns) {
  const float reach = ConvertWorldToScreen(4, ds, 0);
  for (const bool typedBack : {false, true}) {
    SCOPED_TRACE(typedBack ? "typed wall drawn back" : "typed wall drawn forward");
    DeleteLayerObjects(model->itsCurLayer);
    Objex* typed = typedBack ? AddWall(model->itsCurLayer, reach, 0, 0, 0) : AddWall(model->itsCurLayer, 0, 0, reach, 0);
    Objex* west = AddWall(model->itsCurLayer, 0, 0, 0, 100);
    Objex* east = AddWall(model->itsCurLayer, reach, 0, reach, 100);
    Objex* between = AddWall(model->itsCurLayer, reach / 2, 100, reach / 2, 200);
    Poinz* start = typed->firstPoint;
    Poinz* end = start->next;
    float initial = 0;
    const float angle =
        GetLineLengthAndAngle(start->position[0], start->position[2], end->position[0], end->position[2], &initial);
    ASSERT_EQ(ResizeKeyEntrySegment(typed, start, end, initial, 3 * initial, angle, 1, true), SegmentResize::kMoved);
    // The two walls went with their ends, a reach each way.
    EXPECT_NEAR(west->firstPoint->next->position[0], -reach, 1e-3);
    EXPECT_NEAR(east->firstPoint->next->position[0], 2 * reach, 1e-3);
    EXPECT_FLOAT_EQ(between->firstPoint->position[0], reach / 2);
    EXPECT_FLOAT_EQ(between->firstPoint->position[2], 100.0f);
  }
}

// A closed triangle (a ceiling the builder made inside three walls) with one side typed longer at
// both ends, linked: the third point is beyond both ends at once, and moves as far as both ends
// did on average (it stays where they moved apart evenly), however its points run.
TEST_F(KeyEntryLinkedWalls, TheThirdPointOfATriangleFollowsBothEndsOfTheTypedSideAlike) {
  const float corners[3][2] = {{44.3273f, 51.3296f}, {146, -50.3431f}, {146, 110}};
  for (const bool reversed : {false, true})
    for (const float change : {-30.0f, 43.1f}) {
      SCOPED_TRACE(::testing::Message() << (reversed ? "points the other way round" : "points as drawn") << ", by "
                                        << change);
      DeleteLayerObjects(model->itsCurLayer);
      const int order[3] = {reversed ? 2 : 0, 1, reversed ? 0 : 2};
      Objex* t = AddPlanLine(model->itsCurLayer, corners[order[0]][0], corners[order[0]][1], corners[1][0],
                             corners[1][1]);
      AppendPointToObject(
          CreatePoint(1, 0, 0, 0, 0, 0, corners[order[2]][0], 0, corners[order[2]][1], 0, 0, 0, 0, 0, 0, t), t);
      t->type = kObjClosedPoly;
      t->closed = 1;
      // The side between the first two corners, whichever way round the points run.
      Poinz* start = reversed ? t->firstPoint->next : t->firstPoint;
      Poinz* end = start->next;
      float initial = 0;
      const float angle =
          GetLineLengthAndAngle(start->position[0], start->position[2], end->position[0], end->position[2], &initial);
      ASSERT_EQ(ResizeKeyEntrySegment(t, start, end, initial, initial + change, angle, 1, true), SegmentResize::kMoved);
      const Poinz* third = reversed ? t->firstPoint : end->next;
      EXPECT_NEAR(third->position[0], corners[2][0], 1e-3);
      EXPECT_NEAR(third->position[2], corners[2][1], 1e-3);
      EXPECT_NEAR(GetLineLength(start->position[0], start->position[2], end->position[0], end->position[2]),
                  initial + change, 1e-2);
    }
}

// Found by the session fuzzer: a wall folded back at one end of the typed segment, its free end
// lying along the segment just short of the middle, on the other end's end segment within reach,
// so it makes a corner with that end as well. Typed shorter at both ends, linked: the free end
// goes with the end its own wall joins it to, its fold keeping its shape. It followed whichever
// end of the segment came first, the other one when the wall was drawn the other way.
TEST_F(KeyEntryLinkedWalls, AWallsFreeEndFoldedBackAlongTheTypedSegmentFollowsItsOwnCorner) {
  const float across = ConvertWorldToScreen(4, ds, 0) / 2;
  for (const bool drawnBack : {false, true})
    for (const float change : {-17.0f, 12.0f}) {
      SCOPED_TRACE(::testing::Message() << (drawnBack ? "drawn back" : "drawn forward") << ", by " << change);
      DeleteLayerObjects(model->itsCurLayer);
      // From the free end round the fold to the far end, or the other way.
      const float points[3][2] = {{150 + across, 26}, {150, -60}, {150, 110}};
      const int order[3] = {drawnBack ? 2 : 0, 1, drawnBack ? 0 : 2};
      Objex* wall = AddWall(model->itsCurLayer, points[order[0]][0], points[order[0]][1], points[1][0], points[1][1]);
      AppendPointToObject(
          CreatePoint(1, 0, 0, 0, 0, 0, points[order[2]][0], 0, points[order[2]][1], 0, 0, 0, 0, 0, 0, wall), wall);
      // The segment from the fold to the far end, whichever way the points run.
      Poinz* start = wall->firstPoint->next;
      Poinz* end = start->next;
      if (drawnBack) {
        start = wall->firstPoint;
        end = start->next;
      }
      float initial = 0;
      const float angle =
          GetLineLengthAndAngle(start->position[0], start->position[2], end->position[0], end->position[2], &initial);
      ASSERT_EQ(ResizeKeyEntrySegment(wall, start, end, initial, initial + change, angle, 1, true),
                SegmentResize::kMoved);
      const Poinz* fold = wall->firstPoint->next;
      const Poinz* free = drawnBack ? fold->next : wall->firstPoint;
      EXPECT_NEAR(fold->position[2], -60 - change / 2, 1e-3);
      EXPECT_NEAR(free->position[0], 150 + across, 1e-3);
      EXPECT_NEAR(free->position[2], 26 - change / 2, 1e-3);
    }
}

// A joined wall's point that the move would put past the plan's limits refuses the whole
// resize: both walls stay as they were.
TEST_F(KeyEntryLinkedWalls, AJoinedWallPastThePlanRefusesTheResize) {
  Objex* top = AddWall(model->itsCurLayer, 998000, 0, 998500, 0);
  Objex* slant = AddWall(model->itsCurLayer, 998500, 0, 999900, 300);
  const std::vector<std::array<float, 2>> before = WallPoints(model->itsCurLayer);
  Poinz* start = top->firstPoint;
  start->keyEntryMark = 1;
  EXPECT_EQ(ResizeKeyEntrySegment(top, start, start->next, 500, 700, 0, 3, true), SegmentResize::kRefused);
  EXPECT_EQ(WallPoints(model->itsCurLayer), before);
  // Unlinked, the joined wall stays and the end moves.
  EXPECT_EQ(ResizeKeyEntrySegment(top, start, start->next, 500, 700, 0, 3, false), SegmentResize::kMoved);
  EXPECT_NEAR(start->next->position[0], 998700, 1e-1);
  EXPECT_EQ(slant->firstPoint->position[0], 998500);
}

// A click of the key entry tool on a wall in a group picks the group, which has no segment of
// its own to resize: no sheet opens and nothing moves.
TEST_F(KeyEntryLinkedRoad, AWallInAGroupIsNotResized) {
  gCurTool = kToolExteriorWall;
  for (int d = 0; d < 4; ++d) drag(kCorners[d][0], kCorners[d][1], kCorners[(d + 1) % 4][0], kCorners[(d + 1) % 4][1]);
  gCurTool = kToolSelection;
  SelectAllLayers(model->itsLayers, kSelectOn, 1);
  Win32EventHandler::sharedEventHandler()->groupObjects();
  ASSERT_EQ(model->itsCurLayer->firstObject->type, kObjGroup);
  const std::vector<float> before = CurrentFloorLook(model);
  gCurTool = kToolKeyEntry;
  QTest::mouseClick(view, Qt::LeftButton, {}, at(0, kNorth));
  QApplication::processEvents();
  EXPECT_EQ(sheet<KeyEntryController>(), nullptr);
  EXPECT_EQ(CurrentFloorLook(model), before);
}

}  // namespace
