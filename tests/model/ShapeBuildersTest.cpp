// Shape builders: point counts, order, handles and starting style.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TestDocument.h"
#include "model/Delete.h"
#include "model/Globals.h"
#include "model/LineGeometry.h"
#include "model/ShapeBuilders.h"

namespace {

// Each test gets a fresh TestDocument. doc.first is the layer handed to the builders, and doc.ds()
// is the state whose new-object settings the builders read.
struct ShapeBuildersTest : ::testing::Test {
  TestDocument doc;
  // Walks the next chain from firstPoint, so the vector's order is the order the builder linked
  // the points. An object without points gives an empty vector.
  static std::vector<Poinz*> points(Objex* o) {
    std::vector<Poinz*> v;
    for (Poinz* p = o->firstPoint; p; p = p->next) v.push_back(p);
    return v;
  }
  // Euclidean length of a three-component handle, so handle size can be checked without regard to
  // its direction.
  static float length(const float* h) { return std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]); }
};

TEST_F(ShapeBuildersTest, RectangleCornersAndBounds) {
  // A zero-size box and a null layer are both refused with nullptr, so callers must check the
  // result before using it.
  EXPECT_EQ(BuildRect(0, 0, 0, 0, doc.first, 0), nullptr);
  EXPECT_EQ(BuildRect(0, 0, 5, 5, nullptr, 0), nullptr);
  // The first corner passed is the larger one, (10,20), to show that point order follows the call
  // and not the box's minimum.
  Objex* r = BuildRect(10, 20, 0, 0, doc.first, 0);
  ASSERT_NE(r, nullptr);
  auto v = points(r);
  ASSERT_EQ(v.size(), 4u);
  // Points start at the first corner passed and go round with x changing first, then y: (10,20) to
  // (0,20) to (0,0) to (10,0).
  float expected[4][2] = {{10, 20}, {0, 20}, {0, 0}, {10, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(v[i]->position[0], expected[i][0]);
    EXPECT_FLOAT_EQ(v[i]->position[1], expected[i][1]);
    EXPECT_EQ(v[i]->selected, 1);
  }
  // The bounds are normalised: top and left take the minima (0), bottom and right the maxima (20
  // and 10), whichever corner came first.
  EXPECT_FLOAT_EQ(r->bounds.floatTop, 0);
  EXPECT_FLOAT_EQ(r->bounds.floatLeft, 0);
  EXPECT_FLOAT_EQ(r->bounds.floatBottom, 20);
  EXPECT_FLOAT_EQ(r->bounds.floatRight, 10);
  EXPECT_EQ(r->closed, 1);
  EXPECT_EQ(r->layer, doc.first);
  // With the last argument 0 the rectangle is expected to carry penStyle 6 and full white (65535
  // in each channel), not the document's new-object settings that the next test reads with
  // argument 1.
  EXPECT_EQ(r->penStyle, 6);
  EXPECT_EQ(r->penColor, (RGBColor{65535, 65535, 65535}));
}

// Sets the document's new-object pen style, weight and colour and the global fill pattern, then
// builds a line with last argument 1; the line must copy all four.
TEST_F(ShapeBuildersTest, StyleRuleUsesTheDocumentDefaults) {
  doc.ds()->newPenStyle = 3;
  doc.ds()->newLineWeight = 2;
  doc.ds()->newPenColor = RGBColor{1, 2, 3};
  // gPattern is process-wide, so it is saved and restored immediately after the build to keep
  // later tests unaffected.
  int16_t saved = gPattern;
  gPattern = 12;
  Objex* line = BuildLine(0, 0, 10, 0, doc.first, 1);
  gPattern = saved;
  EXPECT_EQ(line->penStyle, 3);
  EXPECT_FLOAT_EQ(line->width, 2);
  EXPECT_EQ(line->fillPattern, 12);
  EXPECT_EQ(line->penColor, (RGBColor{1, 2, 3}));
  EXPECT_EQ(line->pointCount, 2);
  EXPECT_EQ(line->closed, 0);
}

TEST_F(ShapeBuildersTest, CircleAndEllipse) {
  // A 100 by 100 box gives four points at its edge midpoints: top (50,0) first, then right, bottom
  // and left.
  Objex* c = BuildOval(0, 0, 100, 100, doc.first, 0);
  auto v = points(c);
  ASSERT_EQ(v.size(), 4u);
  float expected[4][2] = {{50, 0}, {100, 50}, {50, 100}, {0, 50}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(v[i]->position[0], expected[i][0], 1e-4);
    EXPECT_NEAR(v[i]->position[1], expected[i][1], 1e-4);
    // 82.84 is the radius 50 times 4(√2 − 1); the ellipse below checks the same factor on each
    // axis's own radius.
    EXPECT_NEAR(length(v[i]->inHandle), 82.84f, 0.01f);
    EXPECT_FLOAT_EQ(v[i]->inHandle[0], v[i]->outHandle[0]);
  }
  EXPECT_GT(v[0]->outHandle[0], 0);  // clockwise on the screen
  EXPECT_GT(v[1]->outHandle[1], 0);

  // Box 100 by 50: horizontal radius 50 gives 82.84 on the top point's x handle, vertical radius
  // 25 gives 41.42 on the right point's y handle, and the bottom point lands at y 50.
  Objex* e = BuildOval(0, 0, 100, 50, doc.first, 0);
  auto w = points(e);
  EXPECT_NEAR(w[0]->outHandle[0], 82.84f, 0.01f);
  EXPECT_NEAR(w[1]->outHandle[1], 41.42f, 0.01f);
  EXPECT_NEAR(w[2]->position[1], 50, 1e-4);

  // Corners given the other way round: the same circle, each segment still a quarter of it.
  Objex* back = BuildOval(100, 100, 0, 0, doc.first, 0);
  auto b = points(back);
  ASSERT_EQ(b.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    float x = 0, y = 0, z = 0;
    // The midpoint (t 0.5) of each segment must lie 50 from the centre (50,50) within 0.05. A
    // segment spanning more or less than a quarter turn would leave the circle there.
    GetSplineCoordinate(b[i], b[(i + 1) % 4], 0.5f, &x, &y, &z);
    EXPECT_NEAR(std::hypot(x - 50, y - 50), 50, 0.05) << "segment " << i;
  }
}

// An ellipse spans the box it was dragged over whichever corner the drag began at, a box of no
// height or no width too: dragged leftwards or upwards, a flat one was drawn as a point at its
// middle. The oval and the whole-turn arc the oval tool draws.
TEST_F(ShapeBuildersTest, AnEllipseSpansItsBoxDraggedFromAnyCorner) {
  struct Box {
    float w, h;
  };
  // Four boxes, two of them flat, times two horizontal and two vertical directions give 16 drags,
  // each checked on an oval and on a whole-turn arc.
  for (const Box box : {Box{90, 35}, Box{35, 90}, Box{90, 0}, Box{0, 90}})
    for (const bool leftwards : {false, true})
      for (const bool upwards : {false, true}) {
        SCOPED_TRACE(testing::Message() << box.w << " by " << box.h << (leftwards ? ", leftwards" : "")
                                        << (upwards ? ", upwards" : ""));
        // The box always spans x 20..20+w and y 10..10+h; the direction flags only swap which
        // corner is passed first. For example, 90 by 35 leftwards passes x1 110 and x2 20.
        const float x1 = leftwards ? 20 + box.w : 20, x2 = leftwards ? 20 : 20 + box.w;
        const float y1 = upwards ? 10 + box.h : 10, y2 = upwards ? 10 : 10 + box.h;
        Objex* oval = BuildOval(x1, y1, x2, y2, doc.first, 0);
        Objex* arc = BuildTempArcGivenIncrement(x1, y1, x2, y2, 0, 360, 0, 1, 90);
        for (Objex* o : {oval, arc}) {
          ASSERT_NE(o, nullptr);
          // Extremes start at ±1e9 so the first point sets them.
          float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
          for (const Poinz* p : points(o)) {
            left = std::fmin(left, p->position[0]), right = std::fmax(right, p->position[0]);
            top = std::fmin(top, p->position[1]), bottom = std::fmax(bottom, p->position[1]);
          }
          EXPECT_NEAR(left, 20, 1e-3);
          EXPECT_NEAR(right, 20 + box.w, 1e-3);
          EXPECT_NEAR(top, 10, 1e-3);
          EXPECT_NEAR(bottom, 10 + box.h, 1e-3);
        }
        // The arc builder takes no layer, so the test deletes the arc itself; the oval was built
        // on doc.first.
        DeleteObj(arc);
      }
}

TEST_F(ShapeBuildersTest, RegularPolygonEndsOnTheCorner) {
  // Centre (0,0), corner (10,0), 4 sides, z 3. The vertices run (0,-10), (-10,0), (0,10) and end
  // on the corner passed, (10,0), all at z 3.
  Objex* m = BuildMulti(0, 0, 10, 0, doc.first, 4, 0, 3);
  auto v = points(m);
  ASSERT_EQ(v.size(), 4u);
  float expected[4][2] = {{0, -10}, {-10, 0}, {0, 10}, {10, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(v[i]->position[0], expected[i][0], 1e-4);
    EXPECT_NEAR(v[i]->position[1], expected[i][1], 1e-4);
    EXPECT_FLOAT_EQ(v[i]->position[2], 3);
  }
  EXPECT_FLOAT_EQ(m->bounds.floatRight, 10);
  EXPECT_FLOAT_EQ(m->bounds.floatBottom, 10);
}

TEST_F(ShapeBuildersTest, ArcSegmentCounts) {
  // Box -10..10, from 0 sweeping 90 degrees: four points. The first lies at the sweep's end
  // (0,-10), the third at its start (10,0), and the first and last points carry pointType 5 and 4.
  Objex* a90 = BuildArc(-10, -10, 10, 10, 0, 90, doc.first, 0);
  ASSERT_EQ(a90->pointCount, 4);
  auto v = points(a90);
  EXPECT_NEAR(v[0]->position[0], 0, 1e-4);  // from start + sweep ...
  EXPECT_NEAR(v[0]->position[1], -10, 1e-4);
  EXPECT_NEAR(v[2]->position[0], 10, 1e-4);  // ... to start
  EXPECT_NEAR(v[2]->position[1], 0, 1e-4);
  EXPECT_EQ(v[3]->pointType, 4);
  EXPECT_EQ(v[0]->pointType, 5);
  // A 180-degree sweep takes 5 points, one more than 90 degrees.
  EXPECT_EQ(BuildArc(-10, -10, 10, 10, 0, 180, doc.first, 0)->pointCount, 5);
  EXPECT_EQ(doc.ds()->viewPlane, 2);

  // The temp arc takes no layer and uses fewer points: 2 for 90 degrees, 3 for 180. The plan swap
  // also moves the box's y into z, so the first point's z is -10.
  Objex* t90 = BuildTempArc(-10, -10, 10, 10, 0, 90, 7, 2);
  EXPECT_EQ(t90->pointCount, 2);
  EXPECT_EQ(t90->layer, nullptr);
  EXPECT_FLOAT_EQ(t90->firstPoint->position[1], 7);  // w moved into y by the plan swap
  EXPECT_NEAR(t90->firstPoint->position[2], -10, 1e-4);
  Objex* t180 = BuildTempArc(-10, -10, 10, 10, 0, 180, 0, 1);
  EXPECT_EQ(t180->pointCount, 3);
  // Sweeping 100 degrees gives 5 points with increment 30, 3 with increment 0, and a zero sweep
  // gives no points.
  Objex* inc = BuildTempArcGivenIncrement(-10, -10, 10, 10, 0, 100, 0, 1, 30);
  EXPECT_EQ(inc->pointCount, 5);
  Objex* noInc = BuildTempArcGivenIncrement(-10, -10, 10, 10, 0, 100, 0, 1, 0);
  EXPECT_EQ(noInc->pointCount, 3);
  Objex* none = BuildTempArc(-10, -10, 10, 10, 0, 0, 0, 1);
  EXPECT_EQ(none->pointCount, 0);
  for (Objex* o : {t90, t180, inc, noInc, none}) DeleteObj(o);
}

TEST_F(ShapeBuildersTest, EllipticArcIsScaled) {
  // Box 100 by 50 has centre (50,25) and radii 50 and 25, so the 90-degree ends fall at (50,0) and
  // (100,25): circle positions scaled per axis.
  Objex* a = BuildArc(0, 0, 100, 50, 0, 90, doc.first, 0);
  auto v = points(a);
  EXPECT_NEAR(v[0]->position[0], 50, 1e-3);
  EXPECT_NEAR(v[0]->position[1], 0, 1e-3);
  EXPECT_NEAR(v[2]->position[0], 100, 1e-3);
  EXPECT_NEAR(v[2]->position[1], 25, 1e-3);
}

TEST_F(ShapeBuildersTest, ClickByClickPolyline) {
  // A refused call must not consume an object ID, which is why the counter is compared after it.
  uint32_t nextID = doc.ds()->nextObjectID;
  EXPECT_EQ(BuildPoly(nullptr, 0, 0, 0, 1, 2, 3, doc.first, 2, 0), nullptr);
  EXPECT_EQ(doc.ds()->nextObjectID, nextID);
  // The polyline copies newObjectPlanMask (6); the spline below is expected to end with planMask
  // 0.
  doc.ds()->newObjectPlanMask = 6;
  Objex* o = BuildPoly(nullptr, 0, 0, 0, 0, 0, 0, doc.first, 1, 0);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->planMask, 6);
  // The first click's point is not selected, unlike the rectangle's corners.
  EXPECT_EQ(o->firstPoint->selected, 0);
  // The second and third calls return the same object; after them it holds 2 points, and a call
  // with stage 4 returns nullptr.
  EXPECT_EQ(BuildPoly(o, 0, 0, 0, 10, 0, 0, doc.first, 2, 0), o);
  EXPECT_EQ(BuildPoly(o, 0, 0, 0, 20, 0, 5, doc.first, 3, 0), o);
  EXPECT_EQ(o->pointCount, 2);
  EXPECT_EQ(BuildPoly(o, 0, 0, 0, 0, 0, 0, doc.first, 4, 0), nullptr);

  Objex* s = BuildSpline(nullptr, 0, 0, 0, 0, 0, 0, doc.first, 1, 0, 2);
  EXPECT_EQ(s->planMask, 0);
  BuildSpline(s, 0, 0, 0, 10, 0, 10, doc.first, 2, 0, 2);
  BuildSpline(s, 0, 0, 0, 20, 0, 0, doc.first, 2, 0, 2);
  BuildSpline(s, 0, 0, 0, 0, 0, 0, doc.first, 3, 0, 2);
  // After the clicks the spline's middle point has a nonzero out handle, where a polyline's would
  // stay 0.
  EXPECT_NE(s->firstPoint->next->outHandle[0], 0);  // smoothed
}

TEST_F(ShapeBuildersTest, GeneralPolygonRings) {
  // Two rings of three points, 9 floats each (x, y, z per point); the second ring sits at y 5.
  float ring1[] = {0, 0, 0, 10, 0, 0, 10, 0, 10};
  float ring2[] = {0, 5, 0, 10, 5, 0, 10, 5, 10};
  float zero[9] = {};
  // Although doc.first is passed, the layer's firstObject stays null, so the test must delete the
  // object. It has 2 levels and 6 points, and bounds3D bottom 5 comes from the second ring's y.
  Objex* loose = BuildGeneralPoly(ring1, ring2, zero, zero, zero, zero, 3, doc.first, 0, kObjClosedPoly, 1, 0);
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->levels, 2);
  EXPECT_EQ(loose->pointCount, 6);
  EXPECT_EQ(doc.first->firstObject, nullptr);
  EXPECT_FLOAT_EQ(loose->bounds3D.floatBottom, 5);
  DeleteObj(loose);
  EXPECT_EQ(BuildGeneralPoly(ring1, nullptr, nullptr, zero, nullptr, nullptr, 3, doc.first, 0, 8, 1, 1), nullptr);

  // The open and closed wrappers set the type, one level, and for the closed form the closed flag.
  Objex* open = BuildOpenPoly(ring1, nullptr, zero, zero, nullptr, nullptr, 3, doc.first, 0);
  EXPECT_EQ(open->type, kObjOpenPoly);
  EXPECT_EQ(open->levels, 1);
  Objex* closed = BuildClosedPoly(ring1, nullptr, zero, zero, nullptr, nullptr, 3, doc.first, 0);
  EXPECT_EQ(closed->type, kObjClosedPoly);
  EXPECT_EQ(closed->closed, 1);
}

}  // namespace

// Without a current document, or with one that lacks its DocState, no builder makes a shape:
// the layer stays empty rather than taking a zeroed object without points.
TEST_F(ShapeBuildersTest, NothingIsBuiltWithoutADocumentState) {
  const float pos[9] = {0, 0, 0, 10, 0, 0, 10, 10, 0}, h[9] = {};
  // Calls every builder with valid arguments; each must return nullptr and leave doc.first without
  // objects.
  auto tryAll = [&] {
    EXPECT_EQ(BuildRect(0, 0, 10, 10, doc.first, 0), nullptr);
    EXPECT_EQ(BuildLine(0, 0, 10, 10, doc.first, 0), nullptr);
    EXPECT_EQ(BuildOval(0, 0, 10, 10, doc.first, 0), nullptr);
    EXPECT_EQ(BuildMulti(0, 0, 5, 5, doc.first, 6, 0, 0), nullptr);
    EXPECT_EQ(BuildPoly(nullptr, 0, 0, 0, 1, 1, 0, doc.first, 1, 0), nullptr);
    EXPECT_EQ(BuildSpline(nullptr, 0, 0, 0, 1, 1, 0, doc.first, 1, 0, 2), nullptr);
    EXPECT_EQ(BuildGeneralPoly(pos, nullptr, h, h, nullptr, nullptr, 3, doc.first, 0, kObjFloor, 1, 1), nullptr);
    EXPECT_EQ(BuildClosedPoly(pos, nullptr, h, h, nullptr, nullptr, 3, doc.first, 0), nullptr);
    EXPECT_EQ(BuildArc(0, 0, 10, 10, 0, 90, doc.first, 0), nullptr);
    EXPECT_EQ(doc.first->firstObject, nullptr);
  };
  // First case: the document has no DocState. The state is restored before the second case, a null
  // gCurDocument, and both globals are restored afterwards for later tests.
  DocState* state = doc.model.itsDocState;
  doc.model.itsDocState = nullptr;
  tryAll();
  doc.model.itsDocState = state;
  ZLKDocumentModel* current = gCurDocument;
  gCurDocument = nullptr;
  tryAll();
  gCurDocument = current;
}
