// Wall-segment selection dimensions and wall dimension attachments.
#include "plandraw/WallSegmentDimensions.h"

#include "model/Attachments.h"
#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/LineGeometry.h"
#include "model/Services.h"
#include "model/PlanarTransforms.h"
#include "model/Records.h"
#include "plandraw/DimensionLines.h"
#include "plandraw/PlanRecordFields.h"
#include "plandraw/SymbolGeometry.h"

namespace {

// Pending points sit at this far-off position; IsSet reads any coordinate above -30000 as set, so
// this value means no dimension is stored.
constexpr FloatPoint kNone{-32000.0f, -32000.0f};

// True when at least one of the four coordinates of the pair is above -30000, so one stored point
// is enough to count the side as set.
bool IsSet(const FloatPoint& a, const FloatPoint& b) {
  return a.floatH > -30000.0f || a.floatV > -30000.0f || b.floatH > -30000.0f || b.floatV > -30000.0f;
}

// Draws each side that has a stored pair, then resets that side to kNone, so each stored pair is
// drawn by one call only. gSelectionState is raised only around each draw. Side B is drawn from
// end to start, and its flag argument is 1 only when side A was drawn in the same call.
void DrawStored() {
  float guard1 = 0, guard2 = 0;
  FloatPoint& sa = gSelectedWallSegmentStartPtSideA;
  FloatPoint& ea = gSelectedWallSegmentEndPtSideA;
  FloatPoint& sb = gSelectedWallSegmentStartPtSideB;
  FloatPoint& eb = gSelectedWallSegmentEndPtSideB;
  const bool sideA = IsSet(sa, ea);
  if (sideA) {
    gSelectionState = 1;
    DrawDimensionLineNoOffset(nullptr, sa.floatH, sa.floatV, ea.floatH, ea.floatV, sa.floatH, sa.floatV, ea.floatH,
                              ea.floatV, 1, 0.0f, 0, &guard1, &guard2, 0, 0, 0.0f, 0, nullptr);
    gSelectionState = 0;
    sa = ea = kNone;
  }
  if (IsSet(sb, eb)) {
    gSelectionState = 1;
    DrawDimensionLineNoOffset(nullptr, eb.floatH, eb.floatV, sb.floatH, sb.floatV, eb.floatH, eb.floatV, sb.floatH,
                              sb.floatV, 1, 0.0f, 0, &guard1, &guard2, 0, sideA ? 1 : 0, 0.0f, 0, nullptr);
    gSelectionState = 0;
    sb = eb = kNone;
  }
}

// Stores the side's pair when its length is in (10, 30000).
void StoreSide(Objex* wall, Poinz* a, Poinz* b, FloatPoint foot, int16_t side, float segmentAngle,
               FloatPoint* start, FloatPoint* end) {
  FloatPoint e{};
  float angle = 0;
  GetWallDimensionPoint(wall, a, b, &foot, &e, side, &angle, segmentAngle);
  // Any other length leaves the stored pair unchanged. For example, 5 units is rejected, and so is
  // a probe still 32000 long.
  const float length = GetLineLength(foot.floatH, foot.floatV, e.floatH, e.floatV);
  if (length > 10.0f && length < 30000.0f) {
    *start = foot;
    *end = e;
  }
}

}  // namespace

FloatPoint gSelectedWallSegmentStartPtSideA = kNone, gSelectedWallSegmentEndPtSideA = kNone;
FloatPoint gSelectedWallSegmentStartPtSideB = kNone, gSelectedWallSegmentEndPtSideB = kNone;

void DrawDimensionWallSegmentSelection(Objex* wall, Poinz* pointA, Poinz* pointB, int32_t windowX, int32_t windowY) {
  // Nothing is stored unless the object is a wall and both segment points are selected.
  if (!wall || wall->type != kObjWall || !CurDocState() || !pointA || !pointB) return;
  if (!pointA->selected || !pointB->selected) return;
  float x = 0, y = 0, z = 0;
  // Converts the window position to plan coordinates; x and z are then used as the plan's
  // horizontal and vertical.
  EvaluatePoint(windowX, windowY, &x, &y, &z, 0, nullptr, 1);
  const PlanPoint a = PlanPositionOf(pointA), b = PlanPositionOf(pointB);
  const float angle = PlanAngle(a, b);
  FloatPoint foot{};
  // foot is where the perpendicular from the cursor meets the line through a and b; both sides
  // measure outward from it.
  GetPerpIntersection(a.x, a.z, b.x, b.z, x, z, &foot.floatH, &foot.floatV);
  // Side 1 fills the A globals and side 0 the B globals, each kept only if StoreSide accepts its
  // length.
  StoreSide(wall, pointA, pointB, foot, 1, angle, &gSelectedWallSegmentStartPtSideA, &gSelectedWallSegmentEndPtSideA);
  StoreSide(wall, pointA, pointB, foot, 0, angle, &gSelectedWallSegmentStartPtSideB, &gSelectedWallSegmentEndPtSideB);
}

void GetWallDimensionPoint(Objex* wall, Poinz* pointA, Poinz* pointB, FloatPoint* start, FloatPoint* end,
                           int16_t side, float* angle, float segmentAngle) {
  ZLKDocumentModel* doc = gCurDocument;
  // On any early return, end and angle are left as the caller passed them; StoreSide then measures
  // from foot to its zero-initialised point.
  if (!wall || !pointA || !pointB || !start || !end || !angle || !doc || !CurDocState() || !doc->itsCurLayer) return;
  if (wall->type != kObjWall) return;
  // A nonzero side turns a right angle one way from the segment and zero turns it the other way;
  // the chosen direction is handed back through angle.
  const float d = side ? segmentAngle + kRightAngle : segmentAngle - kRightAngle;
  *angle = d;
  // end starts 32000 units out from start along that direction, and LimitWallDimension then bounds
  // it against the current layer and the two points.
  const PlanPoint far = PlanPoint{start->floatH, start->floatV} + Polar(d, 32000.0f);
  *end = {far.x, far.z};
  LimitWallDimension(start, end, doc->itsCurLayer, pointA, pointB);
}

// Draws the stored dimensions and clears them in the same step.
void ApplePortDrawDimensionWallSegmentSelection() { DrawStored(); }

// The plan is drawn afresh from the design and its selection: forgetting the stored dimension
// is all it takes for the next pass not to show it. (Drawn again into the live layer, as an
// erase would be, it stayed there: the plan showed it, and with the live layer busy no handles.)
void PlanClearDimensionWallSegmentSelection() {
  gSelectedWallSegmentStartPtSideA = gSelectedWallSegmentEndPtSideA = kNone;
  gSelectedWallSegmentStartPtSideB = gSelectedWallSegmentEndPtSideB = kNone;
}

// Dimensions a door or window across its wall. The line begins startDistance along the anchor
// segment and runs at a right angle, on the side chosen by flipHorizontal, out to data->height.
void DrawDimensionAttachment(DrawContext* handle, Objex* attachment) {
  const DocState* ds = CurDocState();
  if (!ds || !attachment || !attachment->parent || attachment->parent->type != kObjWall) return;
  const auto* data = static_cast<const DoorWindowData*>(attachment->typeData);
  if (!data || !data->anchorStart || !data->anchorEnd) return;
  const PlanPoint anchor = PlanPositionOf(data->anchorStart);
  const float a = PlanAngle(anchor, PlanPositionOf(data->anchorEnd));
  // Half the parent wall's width, in screen units; it is used as the offset when the first point
  // lies on the wall face.
  const float h = ConvertWorldToScreen(attachment->parent->width, ds, 0) * 0.5f;
  const PlanPoint s = anchor + Polar(a, data->startDistance);
  const float d = data->flipHorizontal ? a + kRightAngle : a - kRightAngle;
  PlanPoint from = s;
  if (attachment->firstPoint && FromWallFace(attachment->firstPoint)) from = s + Polar(d, h);
  const PlanPoint to = s + Polar(d, data->height);
  // These two values only receive output from the call, and it is not read afterwards.
  float guard1 = 0, guard2 = 0;
  DrawDimensionLineNoOffset(handle, from.x, from.z, to.x, to.z, from.x, from.z, to.x, to.z, 1, 0.0f, 0, &guard1,
                            &guard2, 0, 0, 0.0f, 0, nullptr);
}
