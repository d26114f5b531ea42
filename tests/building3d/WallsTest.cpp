// Walls in 3D: the body and quick-wall outlines, the working length of a segment, and the
// trimming, tidying and joining of walls with their doors kept in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "ModelInvariants.h"
#include "TestDocument.h"
#include "WallTestSupport.h"
#include "building3d/WallJoining.h"
#include "building3d/Walls3D.h"
#include "model/Attachments.h"
#include "model/Bounds.h"
#include "model/Globals.h"
#include "model/PlanarTransforms.h"
#include "model/DocState.h"
#include "model/ShapeBuilders.h"
#include "model/ParallelObjects.h"
#include "model/Duplicate.h"
#include "model/Floors2D.h"
#include "model/Delete.h"
#include "model/CommandCodes.h"
#include "model/HitTest.h"
#include "model/Selection.h"
#include "model/Services.h"
#include "model/ViewStateGuard.h"

namespace {

struct Walls : ::testing::Test {
  TestDocument doc;
  ViewStateGuard view;
  Walls() {
    doc.ds()->zoomFactor = 1;
    gGlobalXOffset = gGlobalYOffset = gGlobalZOffset = 0;
  }
  ~Walls() override { EXPECT_MODEL_SOUND(); }
  // Deletes every object of the working floor.
  void clearFloor() {
    for (Objex* o = doc.model.itsCurLayer->firstObject; o;) {
      Objex* next = o->next;
      DeleteObj(o);
      o = next;
    }
  }
};

int CountObjects(const Layer* layer) {
  int n = 0;
  for (const Objex* o = layer->firstObject; o; o = o->next) ++n;
  return n;
}

std::vector<std::array<float, 3>> Positions(const Objex* o) {
  std::vector<std::array<float, 3>> out;
  for (const Poinz* p = o->firstPoint; p; p = p->next) out.push_back({p->position[0], p->position[1], p->position[2]});
  return out;
}

TEST_F(Walls, BodyIsTheFootprintInTwoRingsAtTheWallAndBelowItByTheFloorDepth) {
  Objex* wall = AddTestWall(doc, {{0, 0}, {200, 0}});
  ServiceCallRecorder calls;
  Update3DWall(wall);
  EXPECT_TRUE(calls.called("Update3DWall", wall->objectID));
  auto* body = static_cast<Objex*>(wall->typeData);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->type, kObjWallFace);
  EXPECT_EQ(body->subtype, 140);
  EXPECT_EQ(body->levels, 2);
  EXPECT_EQ(body->capped, 0);
  EXPECT_EQ(body->sourceObject, wall);
  EXPECT_EQ(body->layer, nullptr);
  EXPECT_EQ(body->prev, nullptr);
  EXPECT_EQ(body->next, nullptr);
  auto pts = Positions(body);
  ASSERT_EQ(pts.size(), 8u);  // 4 outline points per ring
  for (size_t i = 0; i < pts.size(); ++i) {
    EXPECT_NEAR(std::fabs(pts[i][2]), 4.0f, 1e-4) << i;  // half of 4 inches = 4 plan units
    EXPECT_NEAR(pts[i][1], i < 4 ? 0.0f : -1.0f, 1e-4) << i;  // 0.5 inches below
    EXPECT_TRUE(std::fabs(pts[i][0]) < 1e-4 || std::fabs(pts[i][0] - 200) < 1e-4) << i;
  }
  // The wall itself is untouched and not on its layer twice.
  EXPECT_EQ(CountPoints(wall), 2);
  EXPECT_EQ(doc.first->firstObject, wall);
  EXPECT_EQ(wall->next, nullptr);

  // A rebuild replaces the body rather than adding one.
  Update3DWall(wall);
  EXPECT_EQ(Positions(static_cast<Objex*>(wall->typeData)).size(), 8u);
}

// Past the plan's edge a corner's sides would meet too far out and the body is cut short of the
// corner: the wall's box still holds every point of it, on either side of the plan, and a wall
// whose body holds its points keeps the body's box.
TEST_F(Walls, TheBoxHoldsACornerWhoseBodyIsCutShortPastThePlansEdge) {
  for (const int alignment : {0, 1, 2})
    for (const float side : {1.0f, -1.0f}) {
      clearFloor();
      // A long wall out past the plan's edge, turned back sharply there.
      Objex* wall = AddTestWall(doc, {{side * -2358.5f, 176.9f}, {side * 2497.4f, -119.8f}, {side * 2412.4f, 27.4f}});
      wall->extraLong = alignment;
      Update3DWall(wall);
      auto* body = static_cast<Objex*>(wall->typeData);
      ASSERT_NE(body, nullptr);
      FloatRect bodyBox = EmptyFloatRect();
      GetObjectBounds(body, 0, &bodyBox, 0, 0);
      // A centred wall's sides would meet far past the edge: its body stops short of the corner.
      if (alignment == 0) EXPECT_GT(bodyBox.floatTop, wall->firstPoint->next->position[2]) << side;
      for (const Poinz* p = wall->firstPoint; p; p = p->next) {
        const float x = p->position[0], z = p->position[2];
        EXPECT_TRUE(x >= wall->bounds.floatLeft && x <= wall->bounds.floatRight && z >= wall->bounds.floatTop &&
                    z <= wall->bounds.floatBottom)
            << side << ": (" << x << ", " << z << ")";
        EXPECT_TRUE(x >= wall->bounds3D.floatLeft && x <= wall->bounds3D.floatRight) << side;
      }
    }
}

// The body is the wall's generated outline, built with no point selected: a wall, open or
// closed, holds a selection only when it was selected itself, so that a click's walk (and the
// deselection and readouts after it) meets only what the user selected.
TEST_F(Walls, BodyIsBuiltUnselectedSoOnlyASelectedWallHoldsASelection) {
  Objex* open = AddTestWall(doc, {{0, 0}, {200, 0}, {200, 100}});
  Objex* closed = AddTestWall(doc, {{0, 300}, {200, 300}, {200, 400}, {0, 400}}, true);
  auto expectBodyUnselected = [](const Objex* wall) {
    const auto* body = static_cast<const Objex*>(wall->typeData);
    ASSERT_NE(body, nullptr);
    for (const Poinz* p = body->firstPoint; p; p = p->next) EXPECT_EQ(p->selected, 0) << wall->objectID;
  };
  auto noted = [&] {
    SelectionWalk walk;
    ClickInfo click{};
    SelectFromAllLayersNotingSelection(doc.model.itsLayers, &click, nullptr, 0, &walk);
    EXPECT_TRUE(walk.complete);
    std::vector<Objex*> out;
    for (const SelectionWalk::Noted& n : walk.selected) out.push_back(n.object);
    return out;
  };
  for (Objex* w : {open, closed}) {
    Update3DWall(w);
    expectBodyUnselected(w);
    EXPECT_FALSE(HasSelectedPointInTree(w));
    EXPECT_FALSE(IsAnyObjectSelected(w));
  }
  EXPECT_TRUE(noted().empty());

  // Selected, then rebuilt as an edit rebuilds it: the wall holds the selection, its body not.
  SelectObj(closed, kSelectOn, 0);
  Update3DWall(closed);
  expectBodyUnselected(closed);
  EXPECT_TRUE(HasSelectedPointInTree(closed));
  EXPECT_TRUE(IsAnyObjectSelected(closed));
  EXPECT_FALSE(HasSelectedPointInTree(open));
  EXPECT_EQ(noted(), std::vector<Objex*>{closed});

  SelectObj(closed, kSelectOff, 0);
  EXPECT_FALSE(HasSelectedPointInTree(closed));
  EXPECT_TRUE(noted().empty());
}

TEST_F(Walls, OnlyExteriorWallsGetAQuickWallAndTheLowestSegmentElevationCounts) {
  Objex* wall = AddTestWall(doc, {{0, 0}, {200, 0}, {200, 100}});
  BaseElevationOf(TestPointAt(wall, 0)) = 5;
  BaseElevationOf(TestPointAt(wall, 1)) = 3;
  BaseElevationOf(TestPointAt(wall, 2)) = -20;  // the open wall's last point starts no segment
  Update3DWall(wall);
  EXPECT_EQ(wall->symbol3D, nullptr);
  EXPECT_FLOAT_EQ(wall->baseElevation, 3.0f);

  wall->subtype = kSubExteriorWall;
  Update3DWall(wall);
  Objex* quick = wall->symbol3D;
  ASSERT_NE(quick, nullptr);
  EXPECT_EQ(quick->type, kObjQuickWall);
  EXPECT_EQ(quick->levels, 1);
  EXPECT_EQ(quick->next, nullptr);
  EXPECT_EQ(quick->layer, nullptr);
  // Only the body is left uncapped; the quick wall keeps the cap of a built closed outline.
  EXPECT_EQ(quick->capped, 1);
  EXPECT_EQ(static_cast<Objex*>(wall->typeData)->capped, 0);
  // The footing of 12 inches is halved twice on its way: 3 inches (6 units) to each side.
  EXPECT_NEAR(TestPointAt(quick, 0)->position[2], 6.0f, 1e-4);

  // A closed wall: one closed body around the outer and the inner face.
  Objex* room = AddTestWall(doc, {{0, 300}, {100, 300}, {100, 400}, {0, 400}}, true);
  Update3DWall(room);
  auto* body = static_cast<Objex*>(room->typeData);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->type, kObjWallFace);
  EXPECT_EQ(body->closed, 1);
  EXPECT_EQ(CountPoints(body), 20);  // two loops of 4 + 1, in two rings
}

// The 3D build sets a wall's base as the model's rule gives it: the lowest segment, the closing
// segment of a closed wall included (its start is the last point), at any height; a wall
// without a segment keeps its base.
TEST_F(Walls, TheBuildTakesTheLowestSegmentTheClosingOneIncluded) {
  struct Case {
    bool closed;
    std::vector<float> segments;
    float base;
  };
  const Case cases[] = {
      {true, {5, 3, 8, -20}, -20},         // the closing segment lowest
      {true, {-4, 3, 8, 2}, -4},
      {true, {9000, 8000, 12000, 7000}, 7000},
      {false, {5, 3, 8, -20}, 3},          // the last point of an open wall starts none
  };
  for (const Case& c : cases)
    for (const bool exterior : {false, true}) {
      SCOPED_TRACE(testing::Message() << (c.closed ? "closed" : "open") << ", lowest " << c.base
                                      << (exterior ? ", exterior" : ""));
      Objex* wall = AddTestWall(doc, {{0, 0}, {200, 0}, {200, 100}, {0, 100}}, c.closed);
      if (exterior) wall->subtype = kSubExteriorWall;
      size_t k = 0;
      for (Poinz* p = wall->firstPoint; p; p = p->next) BaseElevationOf(p) = c.segments[k++];
      wall->baseElevation = 1234;
      Update3DWall(wall);
      EXPECT_EQ(wall->baseElevation, c.base);
      wall->baseElevation = 1234;
      WallBaseFromSegments(wall);
      EXPECT_EQ(wall->baseElevation, c.base) << "the model's rule";
    }
  Objex* lone = AddTestWall(doc, {{0, 500}});
  lone->baseElevation = 40;
  Update3DWall(lone);
  EXPECT_EQ(lone->baseElevation, 40);
}

// What the body and quick wall were built from before the builders read the band straight
// off the wall: a duplicate of the wall (without its children) turned into its band by
// MakeParallel and read back. The numbers the duplicate and its band take count, as the file
// keeps the counters.
struct BuiltPart {
  uint32_t objectID = 0;
  std::vector<std::array<uint32_t, 10>> points;  // position, in and out handles (bits), point ID
};
BuiltPart Record(const Objex* part) {
  BuiltPart r;
  if (!part) return r;
  r.objectID = part->objectID;
  for (const Poinz* p = part->firstPoint; p; p = p->next) {
    std::array<uint32_t, 10> row{};
    std::memcpy(&row[0], p->position, 12);
    std::memcpy(&row[3], p->inHandle, 12);
    std::memcpy(&row[6], p->outHandle, 12);
    row[9] = p->pointID;
    r.points.push_back(row);
  }
  return r;
}
BuiltPart BuildThroughDuplicate(Objex* wall, bool quick) {
  Objex* children = wall->firstChild;
  wall->firstChild = nullptr;
  Objex* copy = DuplicateObject(wall, nullptr, nullptr, FloatPoint{}, 0, kCmdDuplicate);
  wall->firstChild = children;
  if (quick) WallAlignmentOf(copy) = 0;
  Objex* band = MakeParallel(copy, quick ? FoundationWidthOf(wall) / 2 : wall->width, 1);
  std::vector<float> pos, in, out;
  for (const Poinz* p = band->firstPoint; p; p = p->next) {
    pos.insert(pos.end(), p->position, p->position + 3);
    in.insert(in.end(), p->inHandle, p->inHandle + 3);
    out.insert(out.end(), p->outHandle, p->outHandle + 3);
  }
  std::vector<float> lower = pos;
  const float depth = ConvertWorldToScreen(FloorDepthOf(wall), CurDocState(), 0);
  for (size_t i = 1; i < lower.size(); i += 3) lower[i] -= depth;
  const int32_t count = static_cast<int32_t>(pos.size() / 3);
  Objex* built = quick ? BuildClosedPoly(pos.data(), nullptr, in.data(), out.data(), nullptr, nullptr, count,
                                         wall->layer, 0)
                       : BuildClosedPoly(pos.data(), lower.data(), in.data(), out.data(), in.data(), out.data(),
                                         count, wall->layer, 0);
  DeleteObj(band);
  BuiltPart r = Record(built);
  UnlinkObject(built);
  built->layer = nullptr;
  DeleteObj(built);
  return r;
}

TEST_F(Walls, BodyAndQuickWallMatchTheBandOfADuplicateNumbersIncluded) {
  struct Case {
    const char* name;
    std::vector<std::pair<float, float>> pts;
    bool closed;
    int32_t alignment;
    bool exterior;
    bool profile;  // a custom trim profile on the first point
  };
  const Case cases[] = {
      {"open centred", {{0, 0}, {200, 0}, {200, 100}}, false, 0, false, false},
      {"closed side 7", {{0, 300}, {100, 300}, {100, 400}, {0, 400}}, true, 1, false, false},
      {"open side 8 exterior", {{-0.0f, -0.0f}, {0, 150}, {-80, 150}}, false, 2, true, false},
      {"closed centred exterior with a profile", {{10, 10}, {90, 10}, {50, 70}}, true, 0, true, true},
      {"single point", {{5, 5}}, false, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Objex* wall = doc.addObject(kObjWall, c.closed, {}, nullptr);
    for (auto [x, z] : c.pts) {
      Poinz* p = CreatePoint(1, 0, 0, 0, 0, 0, x, 0, z, 0, 0, 0, 0, 0, 0, wall);
      AppendPointToObject(p, wall);
      p->trim1 = TestWallSide(0);
      p->trim2 = TestWallSide(0);
    }
    wall->width = 4;
    FloorDepthOf(wall) = 0.5f;
    FoundationWidthOf(wall) = 12;
    WallAlignmentOf(wall) = c.alignment;
    wall->subtype = c.exterior ? kSubExteriorWall : 0;
    // Handles on the wall travel into a band that keeps the wall's own outline.
    wall->firstPoint->inHandle[0] = 3;
    wall->firstPoint->outHandle[2] = -2;
    if (c.profile) {
      Objex* profile = CreateObject(kObjClosedPoly, 1, 1, nullptr, nullptr, 1, 0, 0, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr);
      for (float x : {0.0f, 1.0f, 2.0f})
        AppendPointToObject(CreatePoint(1, 0, 0, 0, 0, 0, x, x, 0, 0, 0, 0, 0, 0, 0, profile), profile);
      static_cast<TrimData*>(wall->firstPoint->trim1)->profileA = profile;
    }
    UpdateObjectBounds(wall);

    DocState* ds = doc.ds();
    const uint32_t objects = ds->nextObjectID, points = ds->nextPointID;
    const BuiltPart body = BuildThroughDuplicate(wall, false);
    const BuiltPart quick = c.exterior ? BuildThroughDuplicate(wall, true) : BuiltPart{};
    const uint32_t objectsAfter = ds->nextObjectID, pointsAfter = ds->nextPointID;

    ds->nextObjectID = objects;
    ds->nextPointID = points;
    Update3DWall(wall);
    const BuiltPart builtBody = Record(static_cast<Objex*>(wall->typeData));
    EXPECT_EQ(builtBody.objectID, body.objectID);
    EXPECT_EQ(builtBody.points, body.points);
    ASSERT_FALSE(body.points.empty());
    if (c.exterior) {
      ASSERT_NE(wall->symbol3D, nullptr);
      const BuiltPart builtQuick = Record(wall->symbol3D);
      EXPECT_EQ(builtQuick.objectID, quick.objectID);
      EXPECT_EQ(builtQuick.points, quick.points);
    }
    EXPECT_EQ(ds->nextObjectID, objectsAfter);
    EXPECT_EQ(ds->nextPointID, pointsAfter);
  }
}

TEST_F(Walls, WorkingLengthOfASegment) {
  Objex* wall = AddTestWall(doc, {{0, 0}, {60, 80}});
  float start = -1, length = -1;
  EXPECT_FLOAT_EQ(GetWallSegmentWorkingLength(0, 0, wall->firstPoint, wall->firstPoint->next, &start, &length),
                  105.0f);
  EXPECT_FLOAT_EQ(start, 0.0f);
  EXPECT_FLOAT_EQ(length, 100.0f);
  start = length = -1;
  EXPECT_FLOAT_EQ(GetWallSegmentWorkingLength(0, 0, wall->firstPoint, nullptr, &start, &length), 0.0f);
  EXPECT_FLOAT_EQ(start, -1.0f);
  EXPECT_FLOAT_EQ(GetWallSegmentWorkingLength(0, 0, wall->firstPoint, wall->firstPoint->next, nullptr, &length),
                  0.0f);
}

// A wall point's sides go with it; a point of another kind only lets go of what it referred to,
// and nothing is made on the way (LeakSanitizer watches this test).
TEST_F(Walls, FreeingAPointsSidesClearsThemForWallsAndOthers) {
  Objex* wall = AddTestWall(doc, {{0, 0}, {60, 80}});
  Objex* line = doc.addObject(kObjLine, false, {{0, 0}, {10, 0}}, doc.first);
  for (Objex* owner : {wall, line}) {
    Poinz* p = CreatePoint(0, 0, 0, 0, 0, 0, 5, 0, 5, 0, 0, 0, 0, 0, 0, owner);
    ASSERT_NE(p, nullptr);
    WallSideData* a = TestWallSide(0);
    WallSideData* b = TestWallSide(0);
    p->trim1 = a, p->trim2 = b;
    FreeWallPointSides(owner, p);
    EXPECT_EQ(p->trim1, nullptr) << owner->type;
    EXPECT_EQ(p->trim2, nullptr) << owner->type;
    if (owner != wall) free(a), free(b);
    free(p);
  }
}

TEST_F(Walls, SeparatedSegmentIsANewTwoPointWallOnTheCurrentLayer) {
  Objex* wall = AddTestWall(doc, {{0, 0}, {100, 0}, {100, 100}});
  wall->textureID1 = 77;
  Objex* segment = SeparateWallSegment(wall, TestPointAt(wall, 1), TestPointAt(wall, 2));
  ASSERT_NE(segment, nullptr);
  EXPECT_EQ(segment->type, kObjWall);
  EXPECT_EQ(segment->layer, doc.model.itsCurLayer);
  EXPECT_EQ(segment->pointCount, 2);
  EXPECT_FLOAT_EQ(segment->width, 4.0f);
  EXPECT_EQ(segment->textureID1, 77);
  EXPECT_FLOAT_EQ(TestPointAt(segment, 1)->position[2], 100.0f);
}

TEST_F(Walls, NewWallStopsAtTheNearFaceOfTheWallItCrosses) {
  AddTestWall(doc, {{100, -100}, {100, 100}});
  Objex* a = AddTestWall(doc, {{0, 0}, {200, 0}});
  LimitWall(a, a->firstPoint, a->firstPoint->next, doc.model.itsCurLayer);
  EXPECT_FLOAT_EQ(a->firstPoint->next->position[0], 96.0f);
  EXPECT_FLOAT_EQ(a->firstPoint->next->position[2], 0.0f);

  Objex* b = AddTestWall(doc, {{0, 30}, {90, 30}});  // short of the wall: grows to its face
  LimitWall(b, b->firstPoint, b->firstPoint->next, doc.model.itsCurLayer);
  EXPECT_FLOAT_EQ(b->firstPoint->next->position[0], 96.0f);
  EXPECT_FLOAT_EQ(b->firstPoint->next->position[2], 30.0f);

  Objex* c = AddTestWall(doc, {{80, 60}, {200, 60}});  // crossing only 20 from the start
  LimitWall(c, c->firstPoint, c->firstPoint->next, doc.model.itsCurLayer);
  EXPECT_FLOAT_EQ(c->firstPoint->next->position[0], 200.0f);

  Objex* d = AddTestWall(doc, {{60, -60}, {200, -60}});  // 25 away: never shorter than 10
  AddTestWall(doc, {{85, -100}, {85, -20}}, false, 40.0f);
  LimitWall(d, d->firstPoint, d->firstPoint->next, doc.model.itsCurLayer);
  EXPECT_FLOAT_EQ(d->firstPoint->next->position[0], 70.0f);
}

// A crossed wall that leans a unit over its length stops the new wall at its own near face, the
// same whichever way it was drawn and however the plan is mirrored. (The crossing was taken with a
// slope rounded to vertical for a wall whose x changes by a unit one way and not the other: the
// new wall stopped half a unit off, and a crossing a unit from the crossed wall's end counted in
// the design and not in its mirror image.)
TEST_F(Walls, NewWallStopsAtTheFaceOfALeaningWallWhicheverWayItRuns) {
  for (const bool mirrored : {false, true})
    for (const bool drawnBack : {false, true}) {
      SCOPED_TRACE(testing::Message() << (mirrored ? "mirrored" : "as drawn") << (drawnBack ? ", drawn back" : ""));
      const auto at = [mirrored](float x, float z) { return mirrored ? std::pair{z, x} : std::pair{x, z}; };
      const std::pair<float, float> top = at(100, -100), bottom = at(99, 100);
      if (drawnBack) AddTestWall(doc, {bottom, top});
      else AddTestWall(doc, {top, bottom});
      Objex* made = AddTestWall(doc, {at(0, 0), at(200, 0)});
      LimitWall(made, made->firstPoint, made->firstPoint->next, doc.model.itsCurLayer);
      const std::pair<float, float> end = at(99.5f - 4, 0);
      EXPECT_NEAR(made->firstPoint->next->position[0], end.first, 1e-3f);
      EXPECT_NEAR(made->firstPoint->next->position[2], end.second, 1e-3f);
      clearFloor();
    }
}

// A new wall stopped at a crossed wall's face with its end a unit off its start's line keeps it
// there, in a plan and in its mirror image alike (the float noise of the stop falls either side of
// the unit); an end within the unit takes the start's line.
TEST_F(Walls, AStoppedEndAUnitOffItsStartsLineStaysOffItInAPlanAndItsMirror) {
  for (const bool mirrored : {false, true})
    for (const float off : {1.0f, -1.0f, 0.5f}) {
      SCOPED_TRACE(testing::Message() << (mirrored ? "mirrored" : "as drawn") << ", " << off << " off");
      const auto at = [mirrored](float x, float z) { return mirrored ? std::pair{z, x} : std::pair{x, z}; };
      AddTestWall(doc, {at(150, -60), at(150, 110)});
      Objex* made = AddTestWall(doc, {at(245, 26), at(154, 26 - off)});
      LimitWall(made, made->firstPoint, made->firstPoint->next, doc.model.itsCurLayer);
      const float* end = made->firstPoint->next->position;
      const float along = mirrored ? end[2] : end[0], across = mirrored ? end[0] : end[2];
      EXPECT_NEAR(along, 154, 0.01f);
      EXPECT_NEAR(across, std::fabs(off) < 1 ? 26 : 26 - off, 1e-3f);
      clearFloor();
    }
}

// A wall extended from the middle of one of two stacked walls, off their line by a third of a unit
// over its length toward a crossing wall: it meets the stacked wall's line at its start, a crossing
// too near to stop it, whether the start lies on that line or a float's hair beside it (then the
// crossing falls a hundredth behind the start), and whichever way the stacked wall runs.
TEST_F(Walls, AWallStartingAHairOffAStackedWallsLineIsNotStoppedEitherWay) {
  for (const bool drawnBack : {false, true})
    for (const float startX : {-24.678711f, -24.678719f, -24.678703f}) {
      SCOPED_TRACE(testing::Message() << (drawnBack ? "drawn back" : "as drawn") << ", start at " << startX);
      const std::pair<float, float> top{-24.678711f, 196.678711f}, bottom{-24.678711f, 20.678711f};
      if (drawnBack) AddTestWall(doc, {bottom, top});
      else AddTestWall(doc, {top, bottom});
      AddTestWall(doc, {{-124.678711f, 192.678711f}, {45.321289f, 192.678711f}});
      Objex* made = AddTestWall(doc, {{startX, 106.678711f}, {-25, 188.678711f}});
      LimitWall(made, made->firstPoint, made->firstPoint->next, doc.model.itsCurLayer);
      const float* end = made->firstPoint->next->position;
      EXPECT_EQ(end[0], -25);
      EXPECT_EQ(end[2], 188.678711f);
      clearFloor();
    }
}

// A wall crossed exactly at the reach's end (20 past the new wall's end) stops it there, though
// the crossed wall stands a float's hair off level and so the crossing a hair beyond the reach;
// one crossed a unit past the reach does not.
TEST_F(Walls, AWallCrossedAtTheEndOfTheReachStopsANewWallInAPlanAndItsMirror) {
  for (const bool mirrored : {false, true})
    for (const float past : {0.0f, 1.0f}) {
      SCOPED_TRACE(testing::Message() << (mirrored ? "mirrored" : "as drawn") << ", " << past << " past the reach");
      const auto at = [mirrored](float x, float z) { return mirrored ? std::pair{z, x} : std::pair{x, z}; };
      AddTestWall(doc, {at(-100, 140 + past), at(-255, 140.000015f + past)});
      Objex* made = AddTestWall(doc, {at(-200, 40), at(-200, 120)});
      LimitWall(made, made->firstPoint, made->firstPoint->next, doc.model.itsCurLayer);
      const float* end = made->firstPoint->next->position;
      EXPECT_FLOAT_EQ(mirrored ? end[2] : end[0], -200);
      // Stopped at the crossed wall's near face, half its thickness short of its line.
      EXPECT_NEAR(mirrored ? end[0] : end[2], past == 0 ? 136 : 120, 0.1f);
      clearFloor();
    }
}

// Two free ends meet where their segments' lines cross: at a corner, in a plan and in its mirror
// image alike; not where the lines, nearly side by side, cross far behind an end's neighbour,
// which would fold that wall back over itself (a wall a unit off level, or off plumb).
TEST_F(Walls, FreeEndsMeetAtTheirLinesCrossingUnlessItFoldsAWallBack) {
  for (const bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored" : "as drawn");
    const auto at = [mirrored](float x, float z) { return mirrored ? std::pair{z, x} : std::pair{x, z}; };
    Objex* a = AddTestWall(doc, {at(-180, 170), at(-25, 170)});
    Objex* corner = AddTestWall(doc, {at(-15, 260), at(-15, 180)});
    Objex* shallow = AddTestWall(doc, {at(-95, 185), at(-15, 186)});
    Poinz* end = a->firstPoint->next;
    float x = 0, z = 0;
    ASSERT_TRUE(EndsCrossing(end, corner->firstPoint->next, &x, &z));
    EXPECT_FLOAT_EQ(mirrored ? z : x, -15);
    EXPECT_FLOAT_EQ(mirrored ? x : z, 170);
    EXPECT_FALSE(EndsCrossing(end, shallow->firstPoint->next, &x, &z));
    EXPECT_FALSE(EndsCrossing(shallow->firstPoint->next, end, &x, &z));
    clearFloor();
  }
}

// An end dragged off a wall that lay along another: the lines cross at the far end, where each
// end's neighbour stands. Met there, the dragged wall would keep no length. The neighbour a hair
// off the other's line (a mirrored or turned copy's float noise) puts the crossing a hair ahead of
// it or behind, so it is met on neither side, as the plan is drawn, mirrored or turned.
TEST_F(Walls, EndsWhoseLinesCrossAtTheirNeighboursDoNotMeetInAnyQuarterOfThePlan) {
  for (int turn = 0; turn < 4; ++turn) {
    for (const bool mirrored : {false, true}) {
      for (const float hair : {-1e-5f, 0.0f, 1e-5f}) {
        SCOPED_TRACE(testing::Message() << "turned " << 90 * turn << (mirrored ? ", mirrored" : "") << ", " << hair
                                        << " off the line");
        const auto at = [&](float x, float z) {
          for (int i = 0; i < turn; ++i) x = std::exchange(z, -x);
          return mirrored ? std::pair{z, x} : std::pair{x, z};
        };
        Objex* dragged = AddTestWall(doc, {at(-200, 40 + hair), at(35, 55)});
        Objex* along = AddTestWall(doc, {at(20, 40), at(-200, 40)});
        Poinz* end = dragged->firstPoint->next;
        float x = 0, z = 0;
        EXPECT_FALSE(EndsCrossing(end, along->firstPoint, &x, &z)) << x << ", " << z;
        EXPECT_FALSE(EndsCrossing(along->firstPoint, end, &x, &z)) << x << ", " << z;
        EXPECT_FALSE(MeetAtCrossing(end, along->firstPoint));
        EXPECT_EQ(std::pair(end->position[0], end->position[2]), at(35, 55));
        // Started a unit off the other's line, the dragged wall meets it some way along.
        Objex* off = AddTestWall(doc, {at(-200, 39), at(35, 55)});
        EXPECT_TRUE(EndsCrossing(off->firstPoint->next, along->firstPoint, &x, &z)) << x << ", " << z;
        clearFloor();
      }
    }
  }
}

// The near face of the crossed wall is half its thickness (inches, at the plan scale) short
// of its line, for a new wall across the plan and one down it.
TEST_F(Walls, NewWallStopsAtTheNearFaceAtEveryPlanScale) {
  for (const float scale : {24.0f, 48.0f, 96.0f}) {
    SCOPED_TRACE(testing::Message() << "plan scale " << scale);
    doc.ds()->planScale = scale;
    const float half = 2 * 72 / scale;  // of a wall 4 inches thick
    AddTestWall(doc, {{100, -100}, {100, 100}});
    Objex* across = AddTestWall(doc, {{0, 0}, {200, 0}});
    LimitWall(across, across->firstPoint, across->firstPoint->next, doc.model.itsCurLayer);
    EXPECT_FLOAT_EQ(across->firstPoint->next->position[0], 100 - half);
    AddTestWall(doc, {{300, 100}, {500, 100}});
    Objex* down = AddTestWall(doc, {{400, 0}, {400, 200}});
    LimitWall(down, down->firstPoint, down->firstPoint->next, doc.model.itsCurLayer);
    EXPECT_FLOAT_EQ(down->firstPoint->next->position[2], 100 - half);
    EXPECT_FLOAT_EQ(down->firstPoint->next->position[0], 400);
    clearFloor();
  }
}

TEST_F(Walls, CollinearPointsGoAndDoorsStayWhereTheyWere) {
  Objex* wall = AddTestWall(doc, {{0, 0}, {100, 0}, {200, 1}});
  Poinz* middle = TestPointAt(wall, 1);
  Objex* door = AddTestDoor(wall, middle, TestPointAt(wall, 2), 50);
  Objex* early = AddTestDoor(wall, wall->firstPoint, middle, 20);
  ServiceCallRecorder calls;
  OptimizeWall(wall);
  ASSERT_EQ(wall->pointCount, 2);
  EXPECT_FLOAT_EQ(TestPointAt(wall, 1)->position[0], 200.0f);
  auto* d = static_cast<DoorWindowData*>(door->typeData);
  EXPECT_EQ(d->anchorStart, wall->firstPoint);
  EXPECT_EQ(d->anchorEnd, TestPointAt(wall, 1));
  EXPECT_FLOAT_EQ(d->startDistance, 150.0f);
  auto* e = static_cast<DoorWindowData*>(early->typeData);
  EXPECT_EQ(e->anchorEnd, TestPointAt(wall, 1));
  EXPECT_FLOAT_EQ(e->startDistance, 20.0f);
  EXPECT_TRUE(calls.called("Update3DWall", wall->objectID));
  EXPECT_TRUE(calls.called("UpdateAllWallAttachments", wall->objectID));

  // Folded back within a degree of 180: the tip goes.
  Objex* spur = AddTestWall(doc, {{0, 50}, {100, 50}, {40, 51}});
  OptimizeWall(spur);
  EXPECT_EQ(spur->pointCount, 2);

  // A real corner stays, and so does a point of type 10.
  Objex* corner = AddTestWall(doc, {{0, 100}, {100, 100}, {100, 200}});
  Objex* typed = AddTestWall(doc, {{0, 300}, {100, 300}, {200, 300}});
  TestPointAt(typed, 1)->pointType = 10;
  calls.calls.clear();
  OptimizeWall(corner);
  OptimizeWall(typed);
  EXPECT_EQ(corner->pointCount, 3);
  EXPECT_EQ(typed->pointCount, 3);
  EXPECT_FALSE(calls.called("Update3DWall"));

  // A closed wall loses a point in line across its closing segment.
  Objex* ring = AddTestWall(doc, {{0, 400}, {100, 400}, {100, 500}, {0, 500}, {0, 450}}, true);
  OptimizeWall(ring);
  EXPECT_EQ(ring->pointCount, 4);
}

// A wall drawn back over its own last segment folds there; the fold goes and so does the segment
// of no length it leaves, whichever end of the wall that is and at any angle. The segment that
// remains keeps its own attributes and its door.
TEST_F(Walls, AFoldBackOntoItselfLeavesNoSegmentOfNoLengthAtEitherEnd) {
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "the fold at the wall's start" : "the fold at the wall's end");
    Objex* wall = reversed ? AddTestWall(doc, {{0, 0}, {50, -80}, {0, 0}, {100, 60}})
                           : AddTestWall(doc, {{100, 60}, {0, 0}, {50, -80}, {0, 0}});
    Poinz* kept = reversed ? TestPointAt(wall, 2) : wall->firstPoint;  // where the real segment starts
    WallHeightOf(kept) = 80;
    Objex* door = AddTestDoor(wall, kept, kept->next, 40);
    OptimizeWall(wall);
    ASSERT_EQ(wall->pointCount, 2);
    Poinz* a = wall->firstPoint;
    Poinz* b = a->next;
    EXPECT_FLOAT_EQ(a->position[0], reversed ? 0.0f : 100.0f);
    EXPECT_FLOAT_EQ(a->position[2], reversed ? 0.0f : 60.0f);
    EXPECT_FLOAT_EQ(b->position[0], reversed ? 100.0f : 0.0f);
    EXPECT_FLOAT_EQ(b->position[2], reversed ? 60.0f : 0.0f);
    EXPECT_FLOAT_EQ(WallHeightOf(a), 80.0f);
    auto* d = static_cast<DoorWindowData*>(door->typeData);
    EXPECT_EQ(d->anchorStart, a);
    EXPECT_EQ(d->anchorEnd, b);
    EXPECT_FLOAT_EQ(d->startDistance, 40.0f);
    EXPECT_MODEL_SOUND();
  }
  // A point doubled at either end without a fold.
  for (Objex* wall :
       {AddTestWall(doc, {{0, 200}, {0, 200}, {100, 260}}), AddTestWall(doc, {{0, 300}, {100, 360}, {100, 360}})}) {
    OptimizeWall(wall);
    EXPECT_EQ(wall->pointCount, 2);
  }
}

// A wall's end taken to where its line crosses another wall's, and the two joined there: a door on
// the moved end's segment keeps its distance from the segment's other end, whichever way the wall
// was drawn (the join turns one way of them about, which swaps the door's two distances).
TEST_F(Walls, ADoorKeepsItsDistanceFromTheFixedEndWhenItsWallMeetsAnotherAtTheirCrossing) {
  const float fixedX = 150, fixedZ = -120;
  const float before = std::hypot(350.0f, 25.0f) - 80;  // the door's middle from the fixed end
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "drawn from the fixed end" : "drawn to the fixed end");
    Objex* wall = reversed ? AddTestWall(doc, {{fixedX, fixedZ}, {-200, -145}})
                           : AddTestWall(doc, {{-200, -145}, {fixedX, fixedZ}});
    Poinz* moved = reversed ? TestPointAt(wall, 1) : wall->firstPoint;
    Objex* door = AddTestDoor(wall, wall->firstPoint, TestPointAt(wall, 1), reversed ? before : 80);
    static_cast<DoorWindowData*>(door->typeData)->remainingLength = reversed ? 80 : before;
    Objex* other = AddTestWall(doc, {{-240, -200}, {-179.844f, -165.2689f}});
    Poinz* otherEnd = TestPointAt(other, 1);
    ASSERT_TRUE(MeetAtCrossing(moved, otherEnd));
    ASSERT_NE(JoinWallObjects(wall, moved, other, otherEnd), nullptr);
    const auto* d = static_cast<DoorWindowData*>(door->typeData);
    const float dx = d->anchorEnd->position[0] - d->anchorStart->position[0];
    const float dz = d->anchorEnd->position[2] - d->anchorStart->position[2];
    const float length = std::hypot(dx, dz);
    const float x = d->anchorStart->position[0] + d->startDistance * dx / length;
    const float z = d->anchorStart->position[2] + d->startDistance * dz / length;
    EXPECT_NEAR(std::hypot(x - fixedX, z - fixedZ), before, 1e-3f);
    EXPECT_NEAR(d->startDistance + d->remainingLength, length, 1e-3f);
    EXPECT_MODEL_SOUND();
  }
}

// Walls joined end to end along one line may run out and back whole: the fold stays (without it
// the wall would have no length), with a door on each segment where it was; either way round.
TEST_F(Walls, AWallRunningOutAndBackWholeKeepsItsFoldAndDoors) {
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "out west" : "out east");
    const float far = reversed ? -200 : 200, z = reversed ? 100 : 0;
    Objex* wall = AddTestWall(doc, {{0, z}, {far, z}, {0, z}});
    Objex* out = AddTestDoor(wall, wall->firstPoint, TestPointAt(wall, 1), 40);
    Objex* back = AddTestDoor(wall, TestPointAt(wall, 1), TestPointAt(wall, 2), 120);
    OptimizeWall(wall);
    ASSERT_EQ(wall->pointCount, 3);
    EXPECT_FLOAT_EQ(TestPointAt(wall, 1)->position[0], far);
    EXPECT_EQ(static_cast<DoorWindowData*>(out->typeData)->anchorStart, wall->firstPoint);
    EXPECT_FLOAT_EQ(static_cast<DoorWindowData*>(out->typeData)->startDistance, 40.0f);
    EXPECT_EQ(static_cast<DoorWindowData*>(back->typeData)->anchorStart, TestPointAt(wall, 1));
    EXPECT_FLOAT_EQ(static_cast<DoorWindowData*>(back->typeData)->startDistance, 120.0f);
    EXPECT_MODEL_SOUND();
  }
  // Folded back short of where it began, the tip goes as before.
  Objex* shorter = AddTestWall(doc, {{0, 300}, {200, 300}, {30, 300}});
  OptimizeWall(shorter);
  EXPECT_EQ(shorter->pointCount, 2);
}

// A wall that runs out through a point, on to a fold and back whole (a wall drawn from the end of
// another lying over it, joined to a copy stacked on it): the point it runs through goes and the
// fold stays, whichever way the wall runs, so both keep the whole length out to the fold.
TEST_F(Walls, APointRunThroughGoesBeforeAFoldsTipWhicheverWayTheWallRuns) {
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "drawn the other way" : "as drawn");
    Objex* wall = reversed ? AddTestWall(doc, {{150, -120}, {-200, -120}, {-170, -120}, {150, -120}})
                           : AddTestWall(doc, {{150, -120}, {-170, -120}, {-200, -120}, {150, -120}});
    OptimizeWall(wall);
    ASSERT_EQ(wall->pointCount, 3);
    EXPECT_FLOAT_EQ(TestPointAt(wall, 0)->position[0], 150.0f);
    EXPECT_FLOAT_EQ(TestPointAt(wall, 1)->position[0], -200.0f);
    EXPECT_FLOAT_EQ(TestPointAt(wall, 2)->position[0], 150.0f);
    UnlinkObject(wall);
    DeleteObj(wall);
  }
}

// A wall folded back at a point loses the fold's tip; a door on either segment of the fold stays
// where it stood in the plan (as far as the wall that remains reaches), whichever way the wall was
// drawn: a tail drawn back partway, and a segment drawn over whole from its far end.
TEST_F(Walls, DoorsOnAFoldKeepTheirPlanPlacesWhicheverWayTheWallRuns) {
  const auto middle = [](Objex* door) {
    const auto* d = static_cast<DoorWindowData*>(door->typeData);
    const float dx = d->anchorEnd->position[0] - d->anchorStart->position[0];
    const float dz = d->anchorEnd->position[2] - d->anchorStart->position[2];
    const float length = std::hypot(dx, dz);
    return std::pair{d->anchorStart->position[0] + d->startDistance * dx / length,
                     d->anchorStart->position[2] + d->startDistance * dz / length};
  };
  // Each fold drawn one way and the other, with the door's segment (by its first point) and its
  // middle along it, the same place in the plan both ways.
  struct Door {
    int segment;
    float distance;
  };
  const auto draw = [&](int fold, int way) {
    switch (fold * 2 + way) {
      case 0: case 2: return AddTestWall(doc, {{0, 0}, {100, 0}, {40, 0}});
      case 1: case 3: return AddTestWall(doc, {{40, 0}, {100, 0}, {0, 0}});
      case 4: return AddTestWall(doc, {{150, 110}, {150, -60}, {150, 110}, {-5, 110}});
      default: return AddTestWall(doc, {{-5, 110}, {150, 110}, {150, -60}, {150, 110}});
    }
  };
  const Door doors[3][2] = {{{1, 20}, {0, 40}}, {{0, 20}, {1, 80}}, {{1, 40}, {1, 130}}};
  for (int fold = 0; fold < 3; ++fold) {
    SCOPED_TRACE(testing::Message() << "fold " << fold);
    std::pair<float, float> kept[2];
    for (int way = 0; way < 2; ++way) {
      Objex* wall = draw(fold, way);
      Poinz* a = TestPointAt(wall, doors[fold][way].segment);
      Objex* door = AddTestDoor(wall, a, a->next, doors[fold][way].distance, 12);
      OptimizeWall(wall);
      ASSERT_EQ(door->parent, wall);
      kept[way] = middle(door);
      EXPECT_MODEL_SOUND();
      clearFloor();
    }
    EXPECT_NEAR(kept[0].first, kept[1].first, 1e-3);
    EXPECT_NEAR(kept[0].second, kept[1].second, 1e-3);
  }
  // A segment drawn over whole from its far end goes with the fold; its door ends on the segment
  // square to it and keeps its side, whichever way the float noise of a corner leans.
  for (const float hair : {-1e-5f, 0.0f, 1e-5f}) {
    SCOPED_TRACE(testing::Message() << "corner " << hair << " off");
    Objex* wall = AddTestWall(doc, {{-5, -60}, {150 + hair, -60}, {150, 110}, {150 + hair, -60}});
    Objex* door = AddTestDoor(wall, TestPointAt(wall, 1), TestPointAt(wall, 2), 40, 12);
    OptimizeWall(wall);
    ASSERT_EQ(wall->pointCount, 2);
    EXPECT_EQ(static_cast<DoorWindowData*>(door->typeData)->flipHorizontal, 0);
    clearFloor();
  }
}

TEST_F(Walls, JoiningInteriorToExteriorGivesOneExteriorWallWithBothDoors) {
  Objex* a = AddTestWall(doc, {{0, 0}, {100, 0}});
  Objex* b = AddTestWall(doc, {{100, 0}, {100, 100}, {200, 100}});
  b->subtype = kSubExteriorWall;
  Objex* doorA = AddTestDoor(a, a->firstPoint, a->firstPoint->next, 10);
  Objex* doorB = AddTestDoor(b, b->firstPoint, b->firstPoint->next, 40);
  Objex* joined = JoinWallObjects(a, a->firstPoint->next, b, b->firstPoint);
  ASSERT_EQ(joined, a);
  EXPECT_EQ(CountObjects(doc.first), 1);
  EXPECT_EQ(a->subtype, kSubExteriorWall);
  EXPECT_EQ(a->pointCount, 4);
  EXPECT_EQ(doorB->parent, a);
  auto* db = static_cast<DoorWindowData*>(doorB->typeData);
  EXPECT_EQ(db->anchorStart, TestPointAt(a, 1));
  EXPECT_EQ(db->anchorEnd, TestPointAt(a, 2));
  EXPECT_EQ(static_cast<DoorWindowData*>(doorA->typeData)->anchorStart, a->firstPoint);

  // First with first: the survivor runs the other way and the doors keep their places.
  Objex* c = AddTestWall(doc, {{0, 300}, {100, 300}});
  Objex* e = AddTestWall(doc, {{0, 300}, {0, 400}});
  Objex* doorC = AddTestDoor(c, c->firstPoint, c->firstPoint->next, 30);
  static_cast<DoorWindowData*>(doorC->typeData)->remainingLength = 40;
  Poinz* far = c->firstPoint->next;
  Objex* survivor = JoinWallObjects(c, c->firstPoint, e, e->firstPoint);
  ASSERT_EQ(survivor, e);
  ASSERT_EQ(e->pointCount, 3);
  EXPECT_EQ(e->firstPoint, far);
  EXPECT_FLOAT_EQ(e->firstPoint->position[0], 100.0f);
  auto* dc = static_cast<DoorWindowData*>(doorC->typeData);
  EXPECT_EQ(doorC->parent, e);
  EXPECT_EQ(dc->anchorStart, far);
  EXPECT_EQ(dc->anchorEnd, TestPointAt(e, 1));
  EXPECT_FLOAT_EQ(dc->startDistance, 40.0f);  // still 30 from (0, 300)
  EXPECT_FLOAT_EQ(dc->remainingLength, 30.0f);

  // A wall never joins itself or an inner point.
  EXPECT_EQ(JoinWallObjects(e, e->firstPoint, e, TestLastPoint(e)), nullptr);
  EXPECT_EQ(JoinWallObjects(a, TestPointAt(a, 1), e, e->firstPoint), nullptr);
}

// Two walls in line whose ends stand 19 apart (no crossing brings ends of segments in line
// together) join at the second wall's end, whichever way either runs: the joined wall holds the
// same points in every case.
TEST_F(Walls, EndsInLineThatDoNotMeetJoinAtTheSecondWallsEndWhicheverWayTheyRun) {
  for (const bool aBack : {false, true})
    for (const bool bBack : {false, true}) {
      SCOPED_TRACE(testing::Message() << (aBack ? "first drawn back" : "first as drawn")
                                      << (bBack ? ", second drawn back" : ", second as drawn"));
      const std::pair<float, float> aFar{20, 40}, aEnd{-190, 40}, bEnd{-170.718f, 40}, bFar{-141, 40};
      Objex* a = aBack ? AddTestWall(doc, {aEnd, {-100, 40}, aFar}) : AddTestWall(doc, {aFar, {-100, 40}, aEnd});
      Objex* b = bBack ? AddTestWall(doc, {bFar, bEnd}) : AddTestWall(doc, {bEnd, bFar});
      Poinz* pointA = aBack ? a->firstPoint : TestLastPoint(a);
      Poinz* pointB = bBack ? TestLastPoint(b) : b->firstPoint;
      Objex* joined = JoinWallObjects(a, pointA, b, pointB);
      ASSERT_NE(joined, nullptr);
      std::vector<float> xs;
      for (const Poinz* p = joined->firstPoint; p; p = p->next) xs.push_back(p->position[0]);
      if (xs.front() > xs.back()) std::reverse(xs.begin(), xs.end());
      EXPECT_EQ(xs, (std::vector<float>{-141, -170.718f, -100, 20}));
      clearFloor();
    }
}

TEST_F(Walls, ConnectingAWallEndClosesItOrMergesWithTheWallUnderIt) {
  Objex* u = AddTestWall(doc, {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 2}});
  Objex* result = ConnectWallPoint(u, TestLastPoint(u));
  EXPECT_EQ(result, u);
  EXPECT_EQ(u->closed, 1);
  EXPECT_EQ(u->pointCount, 4);
  EXPECT_FLOAT_EQ(u->firstPoint->position[2], 0.0f);

  // Two points only: nothing to close.
  Objex* pair = AddTestWall(doc, {{300, 0}, {302, 0}});
  EXPECT_EQ(ConnectWallPoint(pair, TestLastPoint(pair)), pair);
  EXPECT_EQ(pair->closed, 0);

  // A free end dropped on another wall's free end: one wall.
  Objex* a = AddTestWall(doc, {{0, 300}, {100, 300}});
  Objex* b = AddTestWall(doc, {{103, 300}, {103, 400}});
  Objex* merged = ConnectWallPoint(a, a->firstPoint->next);
  EXPECT_EQ(merged, a);
  EXPECT_EQ(a->pointCount, 3);
  EXPECT_FLOAT_EQ(TestPointAt(a, 1)->position[0], 103.0f);  // both ends met at the corner
  for (Objex* o = doc.first->firstObject; o; o = o->next) EXPECT_NE(o, b);

  // A fence end is no wall: nothing joins.
  Objex* fence = doc.addObject(kObjFence, false, {{500, 0}, {600, 0}});
  UpdateObjectBounds(fence);
  Objex* c = AddTestWall(doc, {{400, 0}, {499, 0}});
  EXPECT_EQ(ConnectWallPoint(c, c->firstPoint->next), c);
  EXPECT_EQ(c->pointCount, 2);
}

// End segments that never meet (parallel): closing keeps the joint where the other free end
// lies, whichever end was dropped.
TEST_F(Walls, ClosingAWallWithParallelEndsKeepsTheOtherEndInPlace) {
  Objex* u = AddTestWall(doc, {{0, 0}, {0, 100}, {100, 100}, {100, -100}, {5, -100}, {5, 2}});
  ASSERT_EQ(ConnectWallPoint(u, TestLastPoint(u)), u);
  EXPECT_EQ(u->closed, 1);
  ASSERT_EQ(u->pointCount, 5);
  EXPECT_FLOAT_EQ(u->firstPoint->position[0], 0.0f);
  EXPECT_FLOAT_EQ(u->firstPoint->position[2], 0.0f);
  EXPECT_FLOAT_EQ(TestLastPoint(u)->position[0], 5.0f);
  EXPECT_FLOAT_EQ(TestLastPoint(u)->position[2], -100.0f);

  Objex* v = AddTestWall(doc, {{305, 2}, {305, -100}, {400, -100}, {400, 100}, {300, 100}, {300, 0}});
  ASSERT_EQ(ConnectWallPoint(v, v->firstPoint), v);
  EXPECT_EQ(v->closed, 1);
  ASSERT_EQ(v->pointCount, 5);
  EXPECT_FLOAT_EQ(v->firstPoint->position[0], 300.0f);
  EXPECT_FLOAT_EQ(v->firstPoint->position[2], 0.0f);
}

TEST_F(Walls, AttachmentsFollowReplacedAndRemovedPoints) {
  Objex* wall = AddTestWall(doc, {{0, 0}, {100, 0}, {200, 0}});
  Poinz* p0 = TestPointAt(wall, 0);
  Poinz* p1 = TestPointAt(wall, 1);
  Poinz* p2 = TestPointAt(wall, 2);
  Objex* door = AddTestDoor(wall, p1, p2, 10);
  ReplaceVoidAttachments(wall, p1, p0, p2);
  auto* d = static_cast<DoorWindowData*>(door->typeData);
  EXPECT_EQ(d->anchorStart, p0);
  EXPECT_EQ(d->anchorEnd, p2);

  Objex* other = AddTestWall(doc, {{0, 50}, {100, 50}});
  TransferAttachments(wall, other);
  EXPECT_EQ(wall->firstChild, nullptr);
  EXPECT_EQ(other->firstChild, door);
  EXPECT_EQ(door->parent, other);
  // Back, so the anchors are points of the parent again.
  TransferAttachments(other, wall);

  DeleteVoidAttachments(wall, p0);
  EXPECT_EQ(wall->firstChild, nullptr);
}

}  // namespace
