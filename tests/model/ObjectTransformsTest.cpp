// Object and point transforms in the working plane.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "TestDocument.h"
#include "model/Attachments.h"
#include "model/ObjectTransforms.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Each test gets a fresh TestDocument, and objects are added to it through the fixture helpers.
struct ObjectTransformsTest : ::testing::Test {
  TestDocument doc;
  // Builds a closed 10 by 10 polygon with corners 0,0 and 10,10, where the two given coordinates
  // land in position[0] and position[2]; every point takes the same selected flag.
  Objex* square(bool selected = true) {
    Objex* o = doc.addObject(kObjClosedPoly, true, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    for (Poinz* p = o->firstPoint; p; p = p->next) p->selected = selected;
    return o;
  }
  // Follows i next links from the first point without checking the list length, so i must be less
  // than the point count.
  static Poinz* at(Objex* o, int i) {
    Poinz* p = o->firstPoint;
    while (i-- > 0) p = p->next;
    return p;
  }
};

// Three points are selected but only point 0 moves, since point 1 is locked and point 2 is
// unselected; delta[1] leaves the plan point's position[1] at 0, and the bounds keep their old
// left edge while needsRender is set.
TEST_F(ObjectTransformsTest, TranslateMovesSelectedUnlockedPointsInThePlan) {
  Objex* o = square(false);
  at(o, 0)->selected = 1;
  at(o, 1)->selected = 1;
  at(o, 1)->locked = 1;
  TransformInfo xf{};
  xf.delta[0] = 5, xf.delta[1] = 7, xf.delta[2] = 9;
  TranslateObject(o, &xf);
  EXPECT_FLOAT_EQ(at(o, 0)->position[0], 5);
  EXPECT_FLOAT_EQ(at(o, 0)->position[1], 0);
  EXPECT_FLOAT_EQ(at(o, 0)->position[2], 9);
  EXPECT_FLOAT_EQ(at(o, 1)->position[0], 10);  // locked
  EXPECT_FLOAT_EQ(at(o, 2)->position[0], 10);  // unselected
  EXPECT_FLOAT_EQ(o->bounds3D.floatLeft, 0);
  EXPECT_EQ(o->needsRender, 1);

  // The plan variant ignores both the locks and the selection, so locked point 1 goes from 10 to
  // 15 and point 2's position[2] goes from 10 to 19.
  TranslatePlanObject(o, &xf);  // every point
  EXPECT_FLOAT_EQ(at(o, 1)->position[0], 15);
  EXPECT_FLOAT_EQ(at(o, 2)->position[2], 19);
}

// A factor of 2, 3, 4 maps position 1, 1, 1 to 2, 1, 4, so the middle axis is not scaled;
// outHandle 1, 0, 1 becomes 2, 0, 4 and the in-handle's lone middle component of 5 is kept.
TEST_F(ObjectTransformsTest, ScaleActsInPlaneAndOnHandles) {
  Objex* o = doc.addObject(kObjOpenPoly, false, {{1, 1}});
  Poinz* p = o->firstPoint;
  p->selected = 1;
  p->position[1] = 1;
  p->outHandle[0] = 1, p->outHandle[2] = 1;
  p->inHandle[1] = 5;  // no in-plane component: a straight marker
  TransformInfo xf{};
  xf.scale[0] = 2, xf.scale[1] = 3, xf.scale[2] = 4;
  ScaleObject(o, &xf);
  EXPECT_FLOAT_EQ(p->position[0], 2);
  EXPECT_FLOAT_EQ(p->position[1], 1);
  EXPECT_FLOAT_EQ(p->position[2], 4);
  EXPECT_FLOAT_EQ(p->outHandle[0], 2);
  EXPECT_FLOAT_EQ(p->outHandle[2], 4);
  EXPECT_FLOAT_EQ(p->inHandle[1], 5);
}

// An infinite factor on the first axis leaves that axis as it was, so corner 1 stays at 10, while
// the factor 2 still takes corner 2's position[2] from 10 to 20.
TEST_F(ObjectTransformsTest, ScaleFromAZeroExtentLeavesThatAxis) {
  Objex* o = square();
  TransformInfo xf{};
  xf.scale[0] = INFINITY, xf.scale[2] = 2;
  ScaleObject(o, &xf);
  for (Poinz* p = o->firstPoint; p; p = p->next) {
    EXPECT_TRUE(std::isfinite(p->position[0]));
    EXPECT_TRUE(std::isfinite(p->position[2]));
  }
  EXPECT_FLOAT_EQ(at(o, 1)->position[0], 10);
  EXPECT_FLOAT_EQ(at(o, 2)->position[2], 20);
}

TEST_F(ObjectTransformsTest, RotateTurnsCounterClockwiseAndTurnsSymbolDirection) {
  Objex* o = doc.addObject(kObjOpenPoly, false, {{10, 0}});
  o->firstPoint->selected = 1;
  TransformInfo xf{};
  xf.angle = kPi / 2;
  RotateObject(o, &xf);
  // A quarter turn carries x 10, z 0 to x 0, z -10, so positive angles turn +x toward -z.
  EXPECT_NEAR(o->firstPoint->position[0], 0, 1e-4);
  EXPECT_NEAR(o->firstPoint->position[2], -10, 1e-4);

  Objex* group = doc.addObject(kObjGroup, false, {});
  Objex* part = CreateObject(kObjSymbolPart3D, 0, 1, nullptr, nullptr, 1, 0, 0, nullptr, nullptr, nullptr, group,
                             doc.first, nullptr);
  group->firstChild = part;
  group->params[4] = 300;
  EXPECT_TRUE(IsObjectACWObject(group));
  EXPECT_TRUE(IsObjectACWObject(part));
  RotateObject(group, &xf);
  // The stored 300 plus the 90-degree turn wraps past 360 to 30.
  EXPECT_NEAR(group->params[4], 30, 1e-3);

  // A cabinet's 3D part turns with its cabinet, a symbol's as a symbol's, in groups the user
  // made round them one to three deep as alone.
  Objex* cabinet = doc.addObject(kObjGroup, false, {});
  cabinet->subtype = kSubCabinet;
  Objex* cabinetPart = CreateObject(kObjSymbolPart3D, 0, 1, nullptr, nullptr, 1, 0, 0, nullptr, nullptr, nullptr,
                                    cabinet, doc.first, nullptr);
  cabinet->firstChild = cabinetPart;
  Objex* tops[2] = {group, cabinet};
  for (int depth = 0; depth <= 3; ++depth) {
    // The checks run before each wrap, so zero to three enclosing groups are covered.
    SCOPED_TRACE(depth);
    EXPECT_TRUE(IsObjectACWObject(part));
    EXPECT_FALSE(IsObjectACWObject(cabinetPart));
    for (Objex*& top : tops) top = doc.groupAround(top);
  }
}

// Carrying 10, 10 onto 15, 10 shifts each x by half its z: z 10 gains 5 and z 0 gains nothing, so
// 0, 10 goes to 5, 10 and 5, 0 stays.
TEST_F(ObjectTransformsTest, ShearCarriesReferenceOntoTarget) {
  Objex* o = doc.addObject(kObjOpenPoly, false, {{10, 10}, {0, 10}, {5, 0}});
  for (Poinz* p = o->firstPoint; p; p = p->next) p->selected = 1;
  TransformInfo xf{};
  xf.shearFrom[0] = 10, xf.shearFrom[2] = 10;
  xf.shearTo[0] = 15, xf.shearTo[2] = 10;
  ShearObject(o, &xf);
  EXPECT_FLOAT_EQ(at(o, 0)->position[0], 15);
  EXPECT_FLOAT_EQ(at(o, 1)->position[0], 5);
  EXPECT_FLOAT_EQ(at(o, 1)->position[2], 10);
  EXPECT_FLOAT_EQ(at(o, 2)->position[0], 5);
  EXPECT_FLOAT_EQ(at(o, 2)->position[2], 0);
}

TEST_F(ObjectTransformsTest, PointTransformsOfDragPreviews) {
  Objex* o = doc.addObject(kObjOpenPoly, false, {{0, 0}});
  Poinz* p = o->firstPoint;
  DragTransformInfo d{};
  d.current[0] = 3, d.current[2] = -4;
  // Of 3 and -4 only the larger component, -4 on z, is applied.
  TranslatePoint(p, kPointXformConstrain, &d);
  EXPECT_FLOAT_EQ(p->position[0], 0);
  EXPECT_FLOAT_EQ(p->position[2], -4);
  d.current[0] = 4, d.current[2] = 4;
  // With equal components the point ends at 0, 0, not at its earlier 0, -4.
  TranslatePoint(p, kPointXformConstrain, &d);
  EXPECT_FLOAT_EQ(p->position[0], 0);
  EXPECT_FLOAT_EQ(p->position[2], 0);
  // Unselected points stay when only selected ones may move.
  TranslatePoint(p, kPointXformSelectedOnly, &d);
  EXPECT_FLOAT_EQ(p->position[2], 0);

  p->position[0] = 6, p->position[2] = 6;
  DragTransformInfo s{};
  s.start[0] = 0, s.start[2] = 2, s.current[0] = 5, s.current[2] = 4;  // x span 0: ratio 1
  // The z span grows from 2 to 4, a ratio of 2, so z goes from 6 to 12 while x keeps 6.
  ScalePoint(p, 0, &s);
  EXPECT_FLOAT_EQ(p->position[0], 6);
  EXPECT_FLOAT_EQ(p->position[2], 12);
  s.current[2] = 2;  // both ratios 1
  ScalePoint(p, 0, &s);
  EXPECT_FLOAT_EQ(p->position[2], 12);

  p->position[0] = 10, p->position[2] = 0;
  DragTransformInfo r{};
  r.startAngle = 350 * kPi / 180;
  r.currentAngle = 10 * kPi / 180;
  // From 350 to 10 degrees the drag is taken as a 20-degree turn across the wrap, not as a turn of
  // -340.
  RotatePoint(p, 0, &r);
  float expected = 20 * kPi / 180;
  EXPECT_NEAR(p->position[0], 10 * std::cos(expected), 1e-3);
  EXPECT_NEAR(p->position[2], -10 * std::sin(expected), 1e-3);
}

TEST_F(ObjectTransformsTest, PlanFlipMirrorsWallsAndSlopeDirections) {
  Objex* wall = doc.addObject(kObjWall, false, {{3, 4}, {8, 4}});
  Poinz* p = wall->firstPoint;
  p->color[0] = RGBColor{1, 2, 3};
  p->textureID[0] = 11, p->textureID[1] = 22;
  // Trim records told by their first slot texture, on both sides of the first point and on the
  // second side of the last.
  const auto trim = [](int32_t texture) {
    auto* t = static_cast<TrimData*>(calloc(1, sizeof(TrimData)));
    t->slotTextureIDs[0] = texture;
    return t;
  };
  const auto trimOn = [](const void* t) { return t ? static_cast<const TrimData*>(t)->slotTextureIDs[0] : 0; };
  p->trim1 = trim(101), p->trim2 = trim(102);
  p->next->trim2 = trim(104);
  // The first point's two sides swap their colors, textures and trims, and the last point's
  // second-side trim moves to its first side, leaving its second side empty.
  FlipPlanObject(wall, 5363);
  EXPECT_FLOAT_EQ(p->position[0], -3);
  EXPECT_FLOAT_EQ(p->next->position[0], -8);
  EXPECT_FLOAT_EQ(p->position[2], 4);
  EXPECT_EQ(p->color[1], (RGBColor{1, 2, 3}));
  EXPECT_EQ(p->textureID[0], 22);
  EXPECT_EQ(trimOn(p->trim1), 102);
  EXPECT_EQ(trimOn(p->trim2), 101);
  EXPECT_EQ(trimOn(p->next->trim1), 104);
  EXPECT_EQ(p->next->trim2, nullptr);
  // Top to bottom: the sides change again.
  FlipPlanObject(wall, 5364);
  EXPECT_EQ(trimOn(p->trim1), 101);
  EXPECT_EQ(trimOn(p->next->trim2), 104);
  EXPECT_EQ(p->textureID[0], 11);
  // Flipping once more brings back the sides from the first flip, which the checks below compare
  // against.
  FlipPlanObject(wall, 5364);

  // Outside a working plane the points are left alone, wall sides included.
  doc.ds()->viewPlane = 0;
  // The points keep their values from the flip just before, including the swapped sides.
  FlipPlanObject(wall, 5363);
  EXPECT_FLOAT_EQ(p->position[0], -3);
  EXPECT_EQ(p->textureID[0], 22);
  EXPECT_EQ(p->color[1], (RGBColor{1, 2, 3}));
  EXPECT_EQ(trimOn(p->trim1), 102);
  // The later flips need the working plane back.
  doc.ds()->viewPlane = 2;

  Objex* panel = doc.addObject(kObjRoofPanel, true, {{0, 0}, {10, 0}, {10, 10}});
  panel->params[0] = 30;
  FlipPlanObject(panel, 5363);
  // A value of 30 becomes 180 - 30 under the first flip code and 360 - 30 under the second.
  EXPECT_NEAR(panel->params[0], 150, 1e-3);
  panel->params[0] = 30;
  FlipPlanObject(panel, 5364);
  EXPECT_NEAR(panel->params[0], 330, 1e-3);
}

TEST_F(ObjectTransformsTest, PlanFlipTogglesSkylightFlag) {
  Objex* roof = doc.addObject(kObjRoofPanel, true, {{0, 0}, {10, 0}, {10, 10}});
  Objex* sky = CreateObject(kObjSkylight, 1, 1, nullptr, nullptr, 1, 0, 0, nullptr, nullptr, nullptr, roof,
                            doc.first, calloc(1, sizeof(RoofAttachmentData)));
  AppendPointToObject(CreatePoint(1, 0, 0, 0, 0, 0, 2, 0, 2, 0, 0, 0, 0, 0, 0, sky), sky);
  roof->firstChild = sky;
  FlipPlanObject(roof, 5363);
  // The flag starts at 0 from calloc and the flip sets it to 1, while the skylight's own point at
  // x 2 is mirrored to -2.
  EXPECT_EQ(static_cast<RoofAttachmentData*>(sky->typeData)->flags[0], 1);
  EXPECT_FLOAT_EQ(sky->firstPoint->position[0], -2);
}

TEST_F(ObjectTransformsTest, WholeRoofCarriesItsSkylightAndSymbols) {
  Objex* roof = doc.addObject(kObjRoofPanel, true, {{0, 0}, {10, 0}, {10, 10}});
  for (Poinz* p = roof->firstPoint; p; p = p->next) p->selected = 1;
  auto* data = static_cast<RoofAttachmentData*>(calloc(1, sizeof(RoofAttachmentData)));
  Objex* sky = CreateObject(kObjSkylight, 1, 1, nullptr, nullptr, 1, 0, 0, nullptr, nullptr, nullptr, roof,
                            doc.first, data);
  AppendPointToObject(CreatePoint(1, 0, 0, 0, 0, 0, 2, 0, 2, 0, 0, 0, 0, 0, 0, sky), sky);
  roof->firstChild = sky;
  Objex* symbol = CreateObject(kObjDetail, 0, 1, nullptr, nullptr, 1, 0, 0, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr);
  AppendPointToObject(CreatePoint(1, 0, 0, 0, 0, 0, 3, 0, 3, 0, 0, 0, 0, 0, 0, symbol), symbol);
  data->parts = symbol;
  TransformInfo xf{};
  xf.delta[0] = 5;
  TranslateObject(roof, &xf);
  EXPECT_FLOAT_EQ(roof->firstPoint->position[0], 5);
  // The skylight's point goes from 2 to 7 and the symbol reached through data->parts from 3 to 8,
  // even though neither child has a selected point.
  EXPECT_FLOAT_EQ(sky->firstPoint->position[0], 7);
  EXPECT_FLOAT_EQ(symbol->firstPoint->position[0], 8);
  EXPECT_EQ(sky->firstPoint->selected, 0);
  EXPECT_EQ(symbol->firstPoint->selected, 0);

  for (Poinz* p = roof->firstPoint; p; p = p->next) p->selected = 0;
  // The children follow only when the roof itself moves.
  TranslateObject(roof, &xf);  // nothing selected: nothing moves
  EXPECT_FLOAT_EQ(sky->firstPoint->position[0], 7);
}

TEST_F(ObjectTransformsTest, CustomObjectSizeIsMeasuredWithoutTouchingTheModel) {
  Objex* o = square();
  TransformInfo xf{};
  xf.angle = 30 * kPi / 180;
  xf.centre[0] = 5, xf.centre[2] = 5;
  RotatePlanObject(o, &xf);
  o->params[4] = 30;
  float x1 = at(o, 1)->position[0];
  float w = 0, h = -1, d = 0;
  // The width and depth found are the square's own 10 by 10 even after the 30-degree turn, and h,
  // which starts at -1, comes back as 0.
  GetCustomFormwerkSize(o, &w, &h, &d);
  EXPECT_NEAR(w, 10, 1e-3);
  EXPECT_NEAR(d, 10, 1e-3);
  EXPECT_FLOAT_EQ(h, 0);
  // The measurement puts the rotated points and the stored params[4] back as they were.
  EXPECT_FLOAT_EQ(at(o, 1)->position[0], x1);
  EXPECT_FLOAT_EQ(o->params[4], 30);
}

TEST_F(ObjectTransformsTest, RotateInDegreesNeedsADocument) {
  Objex* o = square();
  o->bounds3D = Float3DRect{};  // stale on purpose
  ZLKDocumentModel* current = gCurDocument;
  gCurDocument = nullptr;
  // Without a current document both calls return without moving points or updating the zeroed
  // bounds.
  RotateObjectInDegrees(o, 0);
  RotateObjectInDegrees(o, 90);
  gCurDocument = current;
  EXPECT_FLOAT_EQ(o->bounds3D.floatRight, 0);
  EXPECT_FLOAT_EQ(at(o, 1)->position[0], 10);

  RotateObjectInDegrees(o, 0);  // with a document the bounds are brought up to date
  EXPECT_FLOAT_EQ(o->bounds3D.floatRight, 10);
}

TEST_F(ObjectTransformsTest, PercentResizeNeverGoesBelowASixteenth) {
  Objex* o = square();  // 10 plan units = 5 inches
  // Since 10 plan units are 5 inches, the one-sixteenth-inch floor is 0.125 units, which the width
  // is held to while the depth stays 10.
  ResizeCustomFormwerkObject(o, 1, 1, 100, 100, 1, 0, 0);
  float w = 0, h = 0, d = 0;
  GetCustomFormwerkSize(o, &w, &h, &d);
  EXPECT_NEAR(w, 0.125f, 1e-5);  // 0.0625 inches
  EXPECT_NEAR(d, 10, 1e-4);
  // The resize leaves the document's view plane at 2.
  EXPECT_EQ(doc.ds()->viewPlane, 2);
}

TEST_F(ObjectTransformsTest, ResizeOfAFlatAxisLeavesItFinite) {
  Objex* o = doc.addObject(kObjOpenPoly, false, {{0, 0}, {0, 10}});  // no width
  // Scaling from a width of 0 keeps every x at 0 instead of dividing by the zero span, and the
  // depth goes from 10 to 20 units.
  ResizeCustomFormwerkObject(o, 0, 12, 0, 10, 1, 0, 1);
  for (Poinz* p = o->firstPoint; p; p = p->next) {
    EXPECT_TRUE(std::isfinite(p->position[0]));
    EXPECT_FLOAT_EQ(p->position[0], 0);
  }
  EXPECT_NEAR(at(o, 1)->position[2] - at(o, 0)->position[2], 20, 1e-3);  // 10 inches
}

}  // namespace
