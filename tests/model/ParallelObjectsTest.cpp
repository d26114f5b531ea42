// Offset copies, bands, the inside test and the small object utilities.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "TestDocument.h"
#include "model/Delete.h"
#include "model/ParallelObjects.h"

namespace {

struct ParallelObjectsTest : ::testing::Test {
  TestDocument doc;
  static std::vector<Poinz*> points(Objex* o) {
    std::vector<Poinz*> v;
    for (Poinz* p = o->firstPoint; p; p = p->next) v.push_back(p);
    return v;
  }
  static void ExpectPoints(Objex* o, std::initializer_list<std::pair<float, float>> xz) {
    auto v = points(o);
    ASSERT_EQ(v.size(), xz.size());
    ASSERT_EQ(o->pointCount, static_cast<int32_t>(xz.size()));
    size_t i = 0;
    for (auto [x, z] : xz) {
      EXPECT_NEAR(v[i]->position[0], x, 1e-4) << i;
      EXPECT_NEAR(v[i]->position[2], z, 1e-4) << i;
      ++i;
    }
  }
  int objectsOn(Layer* l) {
    int n = 0;
    for (Objex* o = l->firstObject; o; o = o->next) ++n;
    return n;
  }
};

TEST_F(ParallelObjectsTest, ClosedSquareOffsetByExactlyTheDistance) {
  Objex* sq = doc.addObject(kObjClosedPoly, true, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  // The square's points come clockwise on screen, so with side 8 every point moves 10 toward the
  // inside: the corner (0,0) lands on (10,10). The last argument 1 puts the copy on the source's
  // layer.
  Objex* in = CreateParallelObject(sq, kParallelSide8, 10, 1);
  ASSERT_NE(in, nullptr);
  ExpectPoints(in, {{10, 10}, {90, 10}, {90, 90}, {10, 90}});
  EXPECT_EQ(in->layer, doc.first);
  EXPECT_EQ(in->closed, 1);
  // The copy's bounds are recomputed from its new points, so the left edge is the inner square's
  // 10 and not the source's 0.
  EXPECT_FLOAT_EQ(in->bounds3D.floatLeft, 10);
  // Side 7 offsets the other way, so the same distance grows the square by 10 on every side.
  Objex* out = CreateParallelObject(sq, kParallelSide7, 10, 1);
  ExpectPoints(out, {{-10, -10}, {110, -10}, {110, 110}, {-10, 110}});
}

TEST_F(ParallelObjectsTest, ParallelAndFarCornersFallBackToTheOffsetPoint) {
  Objex* line = doc.addObject(kObjOpenPoly, false, {{0, 0}, {50, 0}, {100, 0}});
  // The middle point is raised to y = 7. The two segments are collinear, so their offset lines
  // never cross and the corner falls back to the offset point (50,10).
  line->firstPoint->next->position[1] = 7;
  Objex* copy = CreateParallelObject(line, kParallelSide8, 10, 0);
  ExpectPoints(copy, {{0, 10}, {50, 10}, {100, 10}});
  EXPECT_FLOAT_EQ(points(copy)[2]->position[1], 7);  // height of the incoming segment's start
  // With the last argument 0 the copy is not linked into the layer, so the layer still counts only
  // the source line.
  EXPECT_EQ(objectsOn(doc.first), 1);
  DeleteObj(copy);

  // A hairline spike: its corner lies far outside the plan bounds.
  Objex* spike = doc.addObject(kObjOpenPoly, false, {{0, 0}, {1000, 0.5f}, {0, 1}});
  // The spike's two segments are nearly parallel, so their offset lines cross far beyond the plan.
  // The corner must instead stay within 100 of the tip at x = 1000.
  Objex* s = CreateParallelObject(spike, kParallelSide8, 10, 1);
  auto v = points(s);
  EXPECT_LT(v[1]->position[0], 1100);
  EXPECT_GT(v[1]->position[0], 900);
}

// A segment a unit off plumb meets its neighbour where its own offset line does, as its mirror
// image a unit off level does: the corner is no unit off because the segment stands near plumb.
TEST_F(ParallelObjectsTest, ACornerOfASegmentNearPlumbIsTheMirrorOfTheSameCornerNearLevel) {
  // Each drift moves only the first point, tilting the first segment slightly off level (or off
  // plumb in the mirror), on either side and by different amounts.
  for (const float drift : {1.0f, -1.0f, 0.5f, -1.5f}) {
    Objex* level = doc.addObject(kObjOpenPoly, false, {{-200, -120 + drift}, {150, -120}, {171, -99}});
    Objex* plumb = doc.addObject(kObjOpenPoly, false, {{-120 + drift, -200}, {-120, 150}, {-99, 171}});
    // Mirrored about x = z, the outline's sides change places.
    for (const auto [sideLevel, sidePlumb] : {std::pair{kParallelSide8, kParallelSide7}, {kParallelSide7, kParallelSide8}}) {
      Objex* a = CreateParallelObject(level, sideLevel, 3, 0);
      Objex* b = CreateParallelObject(plumb, sidePlumb, 3, 0);
      ASSERT_NE(a, nullptr);
      ASSERT_NE(b, nullptr);
      const auto pa = points(a), pb = points(b);
      ASSERT_EQ(pa.size(), 3u);
      ASSERT_EQ(pb.size(), 3u);
      for (size_t i = 0; i < 3; ++i) {
        // Mirroring about x = z swaps the coordinates, so the level result's x must equal the
        // plumb result's z, and the reverse.
        EXPECT_NEAR(pa[i]->position[0], pb[i]->position[2], 1e-3) << "drift " << drift << ", point " << i;
        EXPECT_NEAR(pa[i]->position[2], pb[i]->position[0], 1e-3) << "drift " << drift << ", point " << i;
      }
      // The corner stands 3 from the slanted segment's line.
      const float* p0 = points(level)[0]->position;
      const float* p1 = points(level)[1]->position;
      const float* c = pa[1]->position;
      // The 2D cross product of the segment direction and the corner's offset, divided by the
      // segment length, is the corner's signed distance from the segment's line.
      const float across = ((p1[0] - p0[0]) * (c[2] - p0[2]) - (p1[2] - p0[2]) * (c[0] - p0[0])) /
                           std::hypot(p1[0] - p0[0], p1[2] - p0[2]);
      EXPECT_NEAR(std::fabs(across), 3, 1e-3) << "drift " << drift;
      DeleteObj(a);
      DeleteObj(b);
    }
  }
}

TEST_F(ParallelObjectsTest, BandOfAnOpenLine) {
  Objex* line = doc.addObject(kObjWall, false, {{0, 0}, {100, 0}});
  uint32_t sourceID = line->objectID;
  // The band's edges stand 10 on each side of the line, half of the 20 plan units, and it comes
  // back as a new closed outline with its own ID.
  Objex* band = MakeParallel(line, 10, 1);  // 10 inches = 20 plan units
  ASSERT_NE(band, nullptr);
  EXPECT_NE(band->objectID, sourceID);
  // The source is replaced by the band, so the layer still holds one object and the band is first
  // on it.
  EXPECT_EQ(objectsOn(doc.first), 1);
  EXPECT_EQ(doc.first->firstObject, band);
  EXPECT_EQ(band->closed, 1);
  EXPECT_EQ(band->levels, 1);
  ExpectPoints(band, {{0, 10}, {100, 10}, {100, -10}, {0, -10}});
  for (Poinz* p = band->firstPoint; p; p = p->next) EXPECT_EQ(p->owner, band);

  Objex* other = doc.addObject(kObjWall, false, {{0, 0}, {100, 0}});
  // With extraLong 5 the object comes back unchanged as the same pointer, still with its two
  // points.
  other->extraLong = 5;
  EXPECT_EQ(MakeParallel(other, 10, 1), other);
  EXPECT_EQ(other->pointCount, 2);
  EXPECT_EQ(MakeParallel(nullptr, 10, 1), nullptr);
}

TEST_F(ParallelObjectsTest, BandOnOneSideOfAClosedOutline) {
  Objex* sq = doc.addObject(kObjWall, true, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  // With extraLong 2 the square keeps its identity and gains a second ring 5 inches (10 units)
  // inside it.
  sq->extraLong = 2;
  Objex* band = MakeParallel(sq, 5, 1);
  EXPECT_EQ(band, sq);
  EXPECT_EQ(band->pointCount, 10);  // 4 + closing point, twice
  EXPECT_EQ(objectsOn(doc.first), 1);
  auto v = points(band);
  // Index 4 is the outer ring's closing point, back at (0,0).
  EXPECT_FLOAT_EQ(v[4]->position[0], 0);
  EXPECT_FLOAT_EQ(v[5]->position[0], 10);  // the inner ring, backward from its closing point
  EXPECT_FLOAT_EQ(v[5]->position[2], 10);
}

TEST_F(ParallelObjectsTest, OpenAndClosedWrappersRefuseTheOtherKind) {
  Objex* open = doc.addObject(kObjOpenPoly, false, {{0, 0}, {10, 0}});
  Objex* closed = doc.addObject(kObjClosedPoly, true, {{0, 0}, {10, 0}, {10, 10}});
  // Each wrapper returns null when handed the other kind of outline; the matching kind gives a
  // copy.
  EXPECT_EQ(MakeClosedParallel(open, 1, 7), nullptr);
  EXPECT_EQ(MakeOpenParallel(closed, 1, 7), nullptr);
  EXPECT_NE(MakeOpenParallel(open, 1, 7), nullptr);
}

TEST_F(ParallelObjectsTest, InsideTestAndDirectionFix) {
  Objex* cw = doc.addObject(kObjClosedPoly, true, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  Objex* ccw = doc.addObject(kObjClosedPoly, true, {{0, 0}, {0, 100}, {100, 100}, {100, 0}});
  // Reversing the winding flips the sign the direction test reports.
  int16_t a = GetParallelDirection(cw), b = GetParallelDirection(ccw);
  EXPECT_EQ(a, -b);
  Objex* outside = a == -1 ? cw : ccw;
  // The first call returns 0 and rewrites the outline so that its direction afterward reads 1;
  // once it matches, the call returns 1.
  EXPECT_EQ(VerifyObjectDirection(outside, 1), 0);
  EXPECT_EQ(GetParallelDirection(outside), 1);
  EXPECT_EQ(VerifyObjectDirection(outside, 1), 1);
  EXPECT_EQ(GetParallelDirection(nullptr), 1);
}

TEST_F(ParallelObjectsTest, DetailStyleAppliesToPlainDetailShapes) {
  Objex* rect = doc.addObject(kObjDetail, true, {{0, 0}, {10, 0}, {10, 10}});
  // Of the three detail subtypes only 1, the closed rectangle, takes the pattern; subtypes 3 and 5
  // keep pattern 0.
  rect->subtype = 1;
  Objex* openShape = doc.addObject(kObjDetail, false, {{0, 0}, {10, 0}});
  openShape->subtype = 3;
  Objex* arc = doc.addObject(kObjDetail, true, {{0, 0}, {10, 0}});
  arc->subtype = 5;
  for (Objex* o : {rect, openShape, arc}) ChangePattern(o, 9);
  EXPECT_EQ(rect->fillPattern, 9);
  EXPECT_EQ(openShape->fillPattern, 0);
  EXPECT_EQ(arc->fillPattern, 0);
  // SetLineWeight copies the document's new line weight into the object's width.
  doc.ds()->newLineWeight = 4;
  SetLineWeight(rect);
  EXPECT_FLOAT_EQ(rect->width, 4);
}

TEST_F(ParallelObjectsTest, AxisSwapsFlatteningAndLookup) {
  Objex* o = doc.addObject(kObjOpenPoly, false, {{1, 3}});
  Poinz* p = o->firstPoint;
  p->position[1] = 2;
  p->outHandle[1] = 5;
  // The point starts at (1,2,3). Swapping y and z gives (1,3,2), and the out handle's 5 moves from
  // y into z with it.
  ConvertXYtoXZ(o);
  EXPECT_FLOAT_EQ(p->position[1], 3);
  EXPECT_FLOAT_EQ(p->position[2], 2);
  EXPECT_FLOAT_EQ(p->outHandle[2], 5);
  // Swapping x and z of (1,3,2) gives (2,3,1).
  ConvertXYtoZY(o);
  EXPECT_FLOAT_EQ(p->position[0], 2);
  EXPECT_FLOAT_EQ(p->position[2], 1);

  Objex* child = CreateObject(kObjOpenPoly, 0, 1, nullptr, nullptr, 1, 0, 0, nullptr, nullptr, nullptr, o,
                              doc.first, nullptr);
  AppendPointToObject(CreatePoint(1, 0, 0, 0, 0, 0, 0, 8, 9, 0, 0, 0, 0, 4, 0, child), child);
  o->firstChild = child;
  // Flattening clears y and leaves z at 3. It also reaches the child through firstChild, whose
  // point keeps z 8 and link vector z 4.
  FlattenObjectToXZPlane(o, 1);
  EXPECT_FLOAT_EQ(p->position[1], 0);
  EXPECT_FLOAT_EQ(p->position[2], 3);
  EXPECT_FLOAT_EQ(child->firstPoint->position[2], 8);
  EXPECT_FLOAT_EQ(child->firstPoint->linkVector[2], 4);

  EXPECT_EQ(FindObjectWithID(o->objectID), o);
  // The child hangs from o and is not on the layer's list, so the lookup by ID does not find it.
  EXPECT_EQ(FindObjectWithID(child->objectID), nullptr);
}

TEST_F(ParallelObjectsTest, CentringMovesTheSelectionToThePlanCentre) {
  Objex* o = doc.addObject(kObjClosedPoly, true, {{1000, 1000}, {1100, 1000}, {1100, 1200}});
  for (Poinz* p = o->firstPoint; p; p = p->next) p->selected = 1;
  FloatRect rect{};
  // The selection's box spans x 1000..1100 and z 1000..1200, centre (1050,1100). Moving that
  // centre to the origin puts the first point at (-50,-100).
  CenterObjects(1, &rect);
  EXPECT_FLOAT_EQ(o->firstPoint->position[0], -50);
  EXPECT_FLOAT_EQ(o->firstPoint->position[2], -100);
  FloatRect none{};
  for (Poinz* p = o->firstPoint; p; p = p->next) p->selected = 0;
  // With no point selected the passed rectangle stays all zero.
  CenterObjects(1, &none);
  EXPECT_FLOAT_EQ(none.floatLeft, 0);
  EXPECT_FLOAT_EQ(none.floatRight, 0);
}

}  // namespace
