// Wall dimension strings of walls mirrored by Flip Horizontal, Flip Vertical and Flip Entire
// Plan, alone and in a user's groups, read from a recording context in the plan view at zoom 1.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "ToolTestSupport.h"
#include "model/CommandCodes.h"
#include "model/CommandWalkers.h"
#include "model/Delete.h"
#include "model/DocState.h"
#include "model/ExtrudeFlip.h"
#include "model/PlanarTransforms.h"
#include "model/Records.h"
#include "model/Selection.h"
#include "model/TransformInfo.h"
#include "model/ViewCommands.h"
#include "model/ViewProjection.h"
#include "plandraw/Base2DView.h"
#include "plandraw/DrawContext.h"
#include "plandraw/PerimeterDimensions.h"
#include "plandraw/PlanDrawSettings.h"
#include "plandraw/PlanViewHooks.h"
#include "plandraw/RecordingDrawContext.h"

namespace {

using Kind = RecordingDrawContext::Kind;
constexpr float kPi = std::numbers::pi_v<float>;

Base2DView* gFlippedWallsView = nullptr;

// The plan view at zoom 1 over a recording context, automatic dimensions shown.
struct FlippedWallDimensions : ToolTest {
  RecordingDrawContext ctx;
  CurrentDrawContextScope scope{&ctx};
  Base2DView planView;

  void SetUp() override {
    ToolTest::SetUp();
    doc.ds()->zoomFactor = 1;
    gGlobalXOffset = gGlobalZOffset = 0;
    ShowAutoDimensions(doc.ds()) = 1;
    planView.setVisibleRect(NSMakeRect(-20000, -20000, 40000, 40000));
    gFlippedWallsView = &planView;
    gPlanViewHooks.documentView = [] { return gFlippedWallsView; };
  }
  void TearDown() override {
    gFlippedWallsView = nullptr;
    ToolTest::TearDown();
  }
  std::vector<const RecordingDrawContext::Call*> calls(Kind kind) const {
    std::vector<const RecordingDrawContext::Call*> out;
    for (const auto& c : ctx.calls)
      if (c.kind == kind) out.push_back(&c);
    return out;
  }
  // A wall of the thickness in plan units through the plan points.
  Objex* wall(std::initializer_list<std::pair<float, float>> pts, float thicknessPlan, bool closed = false) {
    Objex* w = doc.addObject(kObjWall, closed, pts);
    w->width = ConvertScreenToWorld(thicknessPlan, doc.ds(), 0);
    w->planMask = 2;
    return w;
  }
};

}  // namespace

// A room of walls whose dimension strings stand outside it, flipped with Flip Horizontal or Flip
// Vertical alone and in a user's group one to three deep: its dimensions stand outside it again,
// where they stand for the flipped walls drawn anew, the mirror image of where they stood.
TEST_F(FlippedWallDimensions, AFlippedRoomsDimensionsStandOutsideItAsForTheRoomDrawnAnew) {
  const std::vector<std::pair<float, float>> corners = {{0, 0}, {600, 0}, {600, 390}, {0, 390}};
  // What the wall's dimension strings draw: the stroked lines' points and the middles of the
  // readouts' boxes, in window points.
  auto recorded = [&] {
    std::vector<NSPoint> points = ctx.strokedLinePoints();
    for (const auto* c : calls(Kind::FillPath)) points.push_back({NSMidX(c->rect), NSMidY(c->rect)});
    return points;
  };
  auto drawn = [&](Objex* w) {
    ctx.clear();
    DrawWallSegmentDimensions(nullptr, w);
    return recorded();
  };
  auto window = [](float x, float z) {
    float x1 = x, y1 = 0, z1 = z, x2 = x, y2 = 0, z2 = z;
    ConvertToIso(&x1, &y1, &z1, &x2, &y2, &z2, 0);
    return NSPoint{x1, y1};
  };
  // Whether every point drawn stands outside the room's centre lines (given as plan corners).
  auto outside = [&](const std::vector<NSPoint>& points, const std::vector<std::pair<float, float>>& room) {
    float low[2] = {1e9f, 1e9f}, high[2] = {-1e9f, -1e9f};
    for (const auto& [x, z] : room) {
      const NSPoint p = window(x, z);
      low[0] = std::min(low[0], p.x), high[0] = std::max(high[0], p.x);
      low[1] = std::min(low[1], p.y), high[1] = std::max(high[1], p.y);
    }
    int inside = 0;
    for (const NSPoint& p : points)
      if (p.x > low[0] && p.x < high[0] && p.y > low[1] && p.y < high[1]) ++inside;
    return !points.empty() && inside == 0;
  };
  // A closed wall through the corners, each segment's dimensions on the side that stands outside.
  auto roomDrawnAnew = [&](const std::vector<std::pair<float, float>>& room) {
    Objex* w = wall({}, 6, true);
    for (const auto& [x, z] : room) AppendPointToObject(CreatePoint(1, 0, 0, 0, 0, 0, x, 0, z, 0, 0, 0, 0, 0, 0, w), w);
    for (Poinz* p = w->firstPoint; p; p = p->next) {
      Poinz* q = p->next ? p->next : w->firstPoint;
      for (int16_t flag : {0, 1}) {
        PointFlipDimension(p) = flag;
        ctx.clear();
        DimensionWallSegment(nullptr, w, p, q, 1);
        if (outside(recorded(), room)) break;
      }
    }
    EXPECT_TRUE(outside(drawn(w), room)) << "no side of each segment stands outside";

    return w;
  };
  auto sameDrawing = [](std::vector<NSPoint> a, std::vector<NSPoint> b) {
    auto order = [](const NSPoint& p, const NSPoint& q) {
      return std::lround(p.x) != std::lround(q.x) ? std::lround(p.x) < std::lround(q.x) : std::lround(p.y) < std::lround(q.y);
    };
    if (a.size() != b.size()) return false;
    std::sort(a.begin(), a.end(), order);
    std::sort(b.begin(), b.end(), order);
    for (size_t i = 0; i < a.size(); ++i)
      if (std::fabs(a[i].x - b[i].x) > 1.01f || std::fabs(a[i].y - b[i].y) > 1.01f) return false;
    return true;
  };
  const struct {
    int32_t command;
    bool horizontal, wholePlan;
    const char* name;
  } flips[] = {{kCmdFlipHorizontal, true, false, "Flip Horizontal"},
               {kCmdFlipVertical, false, false, "Flip Vertical"},
               {kCmdFlipPlanHorizontal, true, true, "Flip Entire Plan horizontally"},
               {kCmdFlipPlanVertical, false, true, "Flip Entire Plan vertically"}};
  for (const auto& flip : flips)
    for (int depth = 0; depth <= 3; ++depth) {
      SCOPED_TRACE(testing::Message() << flip.name << ", " << depth << " groups deep");
      const bool horizontal = flip.horizontal;
      Objex* room = roomDrawnAnew(corners);
      Objex* top = room;
      for (int i = 0; i < depth; ++i) {
        Objex* group = doc.addObject(kObjGroup, false, {});
        Layer* layer = top->layer;
        UnlinkObject(top);
        top->layer = layer;
        AppendChildToObject(top, group);
        top = group;
      }
      SelectAllLayers(doc.model.itsLayers, kSelectOn, 1);
      // Flip turns about the middle it is given; the whole plan about its origin.
      const float cx = flip.wholePlan ? 0 : 410, cz = flip.wholePlan ? 0 : -75;
      if (flip.wholePlan) {
        ASSERT_TRUE(SelectedObjectAllLayers(doc.model.itsLayers, 0, flip.command, CommandArg::None()));
      } else {
        gFlipCenterX = cx;
        gFlipCenterY = cz;
        TransformInfo t{};
        t.scale[0] = t.scale[1] = t.scale[2] = 1;
        t.angle = kPi;
        t.centre[0] = cx;
        t.centre[2] = cz;
        ASSERT_TRUE(SelectedObjectAllLayers(doc.model.itsLayers, 1, flip.command, CommandArg::Transform(&t)));
      }
      SelectAllLayers(doc.model.itsLayers, kSelectOff, 1);
      std::vector<std::pair<float, float>> mirrored;
      for (const auto& [x, z] : corners)
        mirrored.emplace_back(horizontal ? 2 * cx - x : x, horizontal ? z : 2 * cz - z);
      for (const Poinz* p = room->firstPoint; const auto& [x, z] : mirrored) {
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->position[0], x, 0.01f);
        EXPECT_NEAR(p->position[2], z, 0.01f);
        p = p->next;
      }
      const std::vector<NSPoint> flipped = drawn(room);
      EXPECT_TRUE(outside(flipped, mirrored)) << "dimensions drawn inside the flipped room";
      Objex* anew = roomDrawnAnew(mirrored);
      EXPECT_TRUE(sameDrawing(flipped, drawn(anew))) << "not where the room drawn anew has them";
      for (Objex* o : {top, anew}) DeleteObj(UnlinkObject(o));
    }
}
