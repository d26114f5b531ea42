// The rubber-band overlay: path selection, emptiness and bounds, attributes, labels,
// transform elements and the order in which it draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "TestDocument.h"
#include "model/PlanarTransforms.h"
#include "plandraw/BezierPath.h"
#include "plandraw/LineStyles.h"
#include "plandraw/RecordingDrawContext.h"
#include "plandraw/ZLKDynamicDrawEngine.h"

namespace {

using Kind = RecordingDrawContext::Kind;

// lfOrientation is in tenths of a degree, so 900 is drawn as 90 degrees; the negative height -16
// is expected to become a 16-point font.
LOGFONT Font16() {
  LOGFONT f{};
  f.lfHeight = -16;
  f.lfOrientation = 900;
  strcpy(f.lfFaceName, "Arial");
  return f;
}

// The label's rect is (100,100,40,20). The backed form also takes the four-corner box 95..145 by
// 95..125, which is what later bounds checks reach; the unbacked form has no box.
std::unique_ptr<ZLKDynamicDimElement> Label(const char* text, bool backed) {
  auto label = std::make_unique<ZLKDynamicDimElement>();
  NSRect rect = NSMakeRect(100, 100, 40, 20);
  LOGFONT font = Font16();
  const FloatPoint box[4] = {{95, 95}, {145, 95}, {145, 125}, {95, 125}};
  // The EXPECT inside the helper reports a failed init in the calling test.
  if (backed) EXPECT_TRUE(label->initDynamicDimElementTextRect(&rect, text, &font, box));
  else EXPECT_TRUE(label->initDynaimcDimElementTextRect(&rect, text, &font));
  return label;
}

}  // namespace

TEST(DynamicDrawEngine, ActivePathSelectionAndOutOfRangeIds) {
  ZLKDynamicDrawEngine engine;
  // A fresh engine has nothing in any path.
  EXPECT_TRUE(engine.areAllPathsEmpty());
  engine.setActivePath(kPathSecondary);
  // Appending goes only to the active path, so primary stays empty.
  engine.appendLineToActivePathWithStartPoint({0, 0}, {10, 5});
  EXPECT_TRUE(engine.isPathEmpty(kPathPrimary));
  EXPECT_FALSE(engine.isPathEmpty(kPathSecondary));
  // An unknown id makes primary active rather than keeping secondary.
  engine.setActivePath(7);
  EXPECT_EQ(engine.activePathID(), kPathPrimary);
  engine.activePathMoveToPoint({1, 1});
  engine.activePathLineToPoint({2, 3});
  EXPECT_FALSE(engine.isPathEmpty(kPathPrimary));

  // Id 2 reports empty, and id -1 gives NSZeroRect bounds, instead of failing.
  EXPECT_TRUE(engine.isPathEmpty(2));
  EXPECT_TRUE(NSEqualRects(engine.boundsForPath(-1), NSZeroRect));
  // Path 5 is ignored, and method 3 is refused on primary, which keeps stroke.
  engine.setDrawMethod(kDrawMethodFill, 5);
  engine.setDrawMethod(3, kPathPrimary);
  EXPECT_EQ(engine.drawMethodForPath(kPathPrimary), kDrawMethodStroke);
  // Removing or closing unknown ids 4 and 9 leaves primary's points in place.
  engine.removePointsFromPath(4);
  engine.closePath(9);
  EXPECT_FALSE(engine.isActivePathEmpty());
  engine.removePointsFromPath(kPathSecondary);
  EXPECT_TRUE(engine.isPathEmpty(kPathSecondary));
}

// Emptying clears points, labels and transform elements but keeps colour, width, dash and draw
// method. Resetting restores red, width 1, no dash and stroke on both paths, and leaves the active
// path as it was.
TEST(DynamicDrawEngine, EmptyingKeepsAttributesAndResetRestoresThem) {
  ZLKDynamicDrawEngine engine;
  const float dash[] = {4, 2};
  // Components go in as red, green, blue, alpha, matching DrawColor{0, 1, 0, 0.5}.
  engine.setActivePathDeviceRed(0, 1, 0, 0.5f);
  engine.setActivePathLineWidth(3);
  engine.setActivePathLineDash(dash, 2, 0);
  engine.setActivePathDrawMethod(kDrawMethodFill);
  engine.appendRectToActivePath(NSMakeRect(0, 0, 10, 10));
  engine.addDynamicDimElement(Label("12'", true));
  engine.addDynamicTransformElement(std::make_unique<ZLKDynamicTransformElement>());

  engine.removePointsFromAllPaths();
  EXPECT_TRUE(engine.areAllPathsEmpty());
  EXPECT_TRUE(engine.dynamicDimArray().empty());
  EXPECT_EQ(engine.activeTransformElement(), nullptr);
  EXPECT_EQ(engine.colorForPath(kPathPrimary), (DrawColor{0, 1, 0, 0.5f}));
  EXPECT_EQ(engine.pathForID(kPathPrimary)->lineWidth(), 3);
  EXPECT_EQ(engine.pathForID(kPathPrimary)->lineDash().size(), 2u);
  EXPECT_EQ(engine.drawMethodForPath(kPathPrimary), kDrawMethodFill);

  engine.setActivePath(kPathSecondary);
  engine.resetAttributesForAllPaths();
  EXPECT_EQ(engine.activePathID(), kPathSecondary);
  for (int16_t id : {kPathPrimary, kPathSecondary}) {
    EXPECT_EQ(engine.colorForPath(id), kDrawRed);
    EXPECT_EQ(engine.pathForID(id)->lineWidth(), 1);
    EXPECT_TRUE(engine.pathForID(id)->lineDash().empty());
    EXPECT_EQ(engine.drawMethodForPath(id), kDrawMethodStroke);
  }
}

TEST(DynamicDrawEngine, BoundsAndEmptinessCountPathsAndLabelsNotTransformElements) {
  ZLKDynamicDrawEngine engine;
  engine.addDynamicTransformElement(std::make_unique<ZLKDynamicTransformElement>());
  // Even a transform element spanning ±500 adds nothing to emptiness or bounds.
  engine.activeTransformElement()->appendPathWithLineFromPoint({-500, -500}, {500, 500});
  EXPECT_TRUE(engine.areAllPathsEmpty());
  EXPECT_TRUE(NSEqualRects(engine.boundsForAllPaths(), NSZeroRect));

  // A bare label shows its text: the overlay is not empty, but its bounds add nothing.
  engine.addDynamicDimElement(Label("3.5 m", false));
  EXPECT_FALSE(engine.areAllPathsEmpty());
  EXPECT_TRUE(NSEqualRects(engine.boundsForAllPaths(), NSZeroRect));

  // Two horizontal lines on different rows both count, though each has no height.
  engine.appendLineToActivePathWithStartPoint({10, 20}, {30, 20});
  engine.setActivePath(kPathSecondary);
  engine.appendLineToActivePathWithStartPoint({40, 60}, {50, 60});
  NSRect all = engine.boundsForAllPaths();
  EXPECT_EQ(NSMinX(all), 10);
  EXPECT_EQ(NSMinY(all), 20);
  EXPECT_EQ(NSMaxX(all), 50);
  EXPECT_EQ(NSMaxY(all), 60);

  // The backed label's box extends the maxima to 145 and 125.
  engine.addDynamicDimElement(Label("4'", true));
  all = engine.boundsForAllPaths();
  EXPECT_EQ(NSMaxX(all), 145);
  EXPECT_EQ(NSMaxY(all), 125);
}

TEST(DynamicDrawEngine, ArcsAndOvalsHaveTightBounds) {
  ZLKDynamicDrawEngine engine;
  // The oval's bounds equal its rect (10..50 by 20..50) within 1e-3, not a looser hull.
  engine.appendOvalToActivePathWithBoundingRect(NSMakeRect(10, 20, 40, 30));
  NSRect b = engine.activePathBounds();
  EXPECT_NEAR(NSMinX(b), 10, 1e-3);
  EXPECT_NEAR(NSMinY(b), 20, 1e-3);
  EXPECT_NEAR(NSMaxX(b), 50, 1e-3);
  EXPECT_NEAR(NSMaxY(b), 50, 1e-3);
  // Primary is cleared so the arc's bounds are measured alone.
  engine.removePointsFromPath(kPathPrimary);
  // Radius 10 from 0 to 90 degrees: the ends (10,0) and (0,10) give 0..10 on both axes.
  engine.appendActivePathWithArcWithCenter({0, 0}, 10, 0, 90);
  b = engine.activePathBounds();
  EXPECT_NEAR(NSMinX(b), 0, 1e-3);
  EXPECT_NEAR(NSMaxX(b), 10, 1e-3);
  EXPECT_NEAR(NSMaxY(b), 10, 1e-3);
  EXPECT_NEAR(NSMinY(b), 0, 1e-3);
}

// A curve whose turning point lies inside it, in x or in y, either way along the axis: the
// overlay's bounds (what a drag repaints) reach the turning point, so nothing drawn is left
// behind. Arcs a quarter turn long centred on each axis, and cubics bulging each way and
// turning twice on one axis, measured against the curve sampled finely.
TEST(DynamicDrawEngine, BoundsReachACurvesTurningPointsInXAndInY) {
  struct Arc {
    float from, to;
    float minX, minY, maxX, maxY;
  };
  // h is 10·√0.5 ≈ 7.071, the coordinate of a 45-degree point on radius 10. For 45..135 the ends
  // lie at (±h, h), but the top point (0,10) sets maxY to 10.
  const float h = 10 * std::sqrt(0.5f);
  const Arc arcs[] = {{45, 135, -h, h, h, 10},   // turns in y at the top
                      {225, 315, -h, -10, h, -h},  // and at the bottom
                      {-45, 45, h, -h, 10, h},     // turns in x at the right
                      {135, 225, -10, -h, -h, h}};  // and at the left
  for (const Arc& a : arcs) {
    SCOPED_TRACE(testing::Message() << "arc " << a.from << " to " << a.to);
    // A fresh engine for each arc keeps earlier arcs out of the bounds.
    ZLKDynamicDrawEngine engine;
    engine.appendActivePathWithArcWithCenter({0, 0}, 10, a.from, a.to);
    const NSRect b = engine.boundsForAllPaths();
    EXPECT_NEAR(NSMinX(b), a.minX, 1e-3);
    EXPECT_NEAR(NSMinY(b), a.minY, 1e-3);
    EXPECT_NEAR(NSMaxX(b), a.maxX, 1e-3);
    EXPECT_NEAR(NSMaxY(b), a.maxY, 1e-3);
  }
  struct Cubic {
    NSPoint start, c1, c2, end;
  };
  const Cubic cubics[] = {{{0, 0}, {30, 60}, {70, 60}, {100, 0}},     // bulges up in y
                          {{0, 0}, {30, -60}, {70, -60}, {100, 0}},   // down in y
                          {{0, 0}, {60, 30}, {60, 70}, {0, 100}},     // right in x
                          {{0, 0}, {-60, 30}, {-60, 70}, {0, 100}},   // left in x
                          {{0, 0}, {33, 90}, {66, -90}, {100, 0}},    // twice in y
                          {{0, 0}, {90, 33}, {-90, 66}, {0, 100}}};   // twice in x
  for (const Cubic& c : cubics) {
    SCOPED_TRACE(testing::Message() << "cubic through (" << c.c1.x << ", " << c.c1.y << ")");
    BezierPath path;
    path.moveToPoint(c.start);
    path.curveToPoint(c.end, c.c1, c.c2);
    // The reference extremes start at the start point and are widened by a 4000-step flattening;
    // bounds() must match them within 1e-2.
    float low[2] = {c.start.x, c.start.y}, high[2] = {c.start.x, c.start.y};
    for (const auto& run : path.flattened(4000))
      for (const NSPoint& p : run) {
        low[0] = std::min(low[0], p.x), high[0] = std::max(high[0], p.x);
        low[1] = std::min(low[1], p.y), high[1] = std::max(high[1], p.y);
      }
    // For the first cubic, y(t) = 180t(1−t), which peaks at 45 for t 0.5, while the control points
    // reach 60. The bounds must stop at the curve's turning point, not at the control points.
    const NSRect b = path.bounds();
    EXPECT_NEAR(NSMinX(b), low[0], 1e-2);
    EXPECT_NEAR(NSMinY(b), low[1], 1e-2);
    EXPECT_NEAR(NSMaxX(b), high[0], 1e-2);
    EXPECT_NEAR(NSMaxY(b), high[1], 1e-2);
  }
}

TEST(DynamicDrawEngine, LabelsNeedTextFontAndRect) {
  ZLKDynamicDimElement label;
  NSRect rect = NSMakeRect(0, 0, 1, 1);
  LOGFONT font = Font16();
  const FloatPoint box[4] = {};
  // Empty text, a null rect, a null font or a null box each fail and leave dimensionText null; a
  // box of zeros is accepted.
  EXPECT_FALSE(label.initDynaimcDimElementTextRect(&rect, "", &font));
  EXPECT_FALSE(label.initDynaimcDimElementTextRect(nullptr, "1", &font));
  EXPECT_FALSE(label.initDynaimcDimElementTextRect(&rect, "1", nullptr));
  EXPECT_FALSE(label.initDynamicDimElementTextRect(&rect, "1", &font, nullptr));
  EXPECT_EQ(label.dimensionText(), nullptr);
  EXPECT_TRUE(label.initDynamicDimElementTextRect(&rect, "12' 6\"", &font, box));
  EXPECT_STREQ(label.dimensionText(), "12' 6\"");
  EXPECT_EQ(label.textFontInfo().lfHeight, -16);
  ZLKDynamicDrawEngine engine;
  // The engine ignores null labels and null transform elements.
  engine.addDynamicDimElement(nullptr);
  engine.addDynamicTransformElement(nullptr);
  EXPECT_TRUE(engine.dynamicDimArray().empty());
  EXPECT_EQ(engine.activeTransformElement(), nullptr);
}

TEST(DynamicDrawEngine, DrawsPathsThenLabelsThenTransformElements) {
  ZLKDynamicDrawEngine engine;
  RecordingDrawContext ctx;
  const float dash[] = {5, 3};
  engine.setActivePathLineWidth(2);
  engine.setActivePathLineDash(dash, 2, 0);
  engine.appendLineToActivePathWithStartPoint({0, 0}, {10, 0});
  engine.setActivePath(kPathSecondary);
  engine.setActivePathDeviceRed(0, 0, 1, 1);
  engine.setActivePathDrawMethod(kDrawMethodFill);
  engine.appendRectToActivePath(NSMakeRect(0, 0, 5, 5));
  auto element = std::make_unique<ZLKDynamicTransformElement>();
  element->appendPathWithLineFromPoint({1, 1}, {2, 2});
  element->setDrawUsingIndicatorColor(true);
  engine.addDynamicTransformElement(std::move(element));
  engine.addDynamicDimElement(Label("10'", true));

  // Paths are drawn first in id order, then labels, then transform elements, giving five calls
  // here.
  engine.strokeAllPaths(&ctx);
  ASSERT_EQ(ctx.calls.size(), 5u);
  EXPECT_EQ(ctx.calls[0].kind, Kind::StrokePath);
  // Primary keeps the default red and strokes with width 2 and a two-entry dash.
  EXPECT_EQ(ctx.calls[0].stroke.color, kDrawRed);
  EXPECT_EQ(ctx.calls[0].stroke.width, 2);
  EXPECT_EQ(ctx.calls[0].stroke.dashCount, 2);
  EXPECT_EQ(ctx.calls[1].kind, Kind::FillPath);  // filled, not stroked
  EXPECT_EQ(ctx.calls[1].fill.color, (DrawColor{0, 0, 1, 1}));
  // A backed label fills its white box before drawing the red text. The anchor (120,110) is the
  // centre of the rect (100,100,40,20), and the angle and size come from Font16.
  EXPECT_EQ(ctx.calls[2].kind, Kind::FillPath);  // the label's white box under red text
  EXPECT_EQ(ctx.calls[2].fill.color, kDrawWhite);
  EXPECT_EQ(ctx.calls[3].kind, Kind::Text);
  EXPECT_EQ(ctx.calls[3].text.text, "10'");
  EXPECT_EQ(ctx.calls[3].text.color, kDrawRed);
  EXPECT_EQ(ctx.calls[3].text.angleDegrees, 90);
  EXPECT_EQ(ctx.calls[3].text.font.pointSize, 16);
  EXPECT_EQ(ctx.calls[3].text.font.family, "Arial");
  EXPECT_EQ(ctx.calls[3].text.anchor.x, 120);
  EXPECT_EQ(ctx.calls[3].text.anchor.y, 110);
  EXPECT_EQ(ctx.calls[4].kind, Kind::StrokePath);
  // setDrawUsingIndicatorColor makes the element take the context's focus indicator colour instead
  // of its own.
  EXPECT_EQ(ctx.calls[4].stroke.color, ctx.focusIndicatorColor());

  // Drawing changes nothing: the same overlay draws again.
  ctx.clear();
  engine.strokeAllPaths(&ctx);
  EXPECT_EQ(ctx.calls.size(), 5u);
}

TEST(DynamicDrawEngine, TransformElementTakesTheLineStyleOfItsObject) {
  TestDocument doc;
  doc.ds()->zoomFactor = 2;
  Objex* wall = doc.addObject(kObjWall, false, {{0, 0}, {10, 0}});
  wall->width = 6;  // world units
  ZLKDynamicTransformElement w;
  w.setLineStyleForObject(wall);
  const float expected = static_cast<float>(
      ZoomL(static_cast<int32_t>(ConvertWorldToScreen(6, doc.ds(), 0) + 0.5f)));
  EXPECT_EQ(w.path().lineWidth(), expected);
  // At other plan scales 6 inches is 18, 9 and 4.5 (made 5) plan units, doubled by the zoom.
  const float savedScale = doc.ds()->planScale;
  for (const auto& [scale, width] : {std::pair{24.0f, 36.0f}, std::pair{48.0f, 18.0f}, std::pair{96.0f, 10.0f}}) {
    doc.ds()->planScale = scale;
    ZLKDynamicTransformElement e;
    e.setLineStyleForObject(wall);
    EXPECT_EQ(e.path().lineWidth(), width) << scale;
  }
  // The plan scale is restored so the detail checks below use the document's own scale.
  doc.ds()->planScale = savedScale;

  Objex* detail = doc.addObject(kObjDetail, false, {{0, 0}, {10, 0}});
  detail->subtype = kSubDetailLine;
  detail->width = 2;
  detail->penStyle = kPenShortDashPair;
  ZLKDynamicTransformElement d;
  d.setLineStyleForObject(detail);
  // The detail width 2 is doubled by the zoom to 4, and kPenShortDashPair loads four dash entries.
  EXPECT_EQ(d.path().lineWidth(), 4);
  ASSERT_EQ(d.path().lineDash().size(), 4u);
  EXPECT_FLOAT_EQ(d.path().lineDash()[1], 18);  // 6 x 1.5 gap widening x 2 zoom

  // An unknown style stays solid rather than taking the last dash loaded.
  detail->penStyle = 0;
  ZLKDynamicTransformElement solid;
  solid.setLineStyleForObject(detail);
  EXPECT_TRUE(solid.path().lineDash().empty());

  // A fence is neither wall nor detail line, and it gets width 1 and no dash.
  Objex* other = doc.addObject(kObjFence, false, {{0, 0}, {10, 0}});
  ZLKDynamicTransformElement f;
  f.setLineStyleForObject(other);
  EXPECT_EQ(f.path().lineWidth(), 1);
  EXPECT_TRUE(f.path().lineDash().empty());
}
