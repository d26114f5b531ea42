// Wall components, wall breaks and attached wall dimensions: the press on a wall segment, the
// modal slide along it, the new attachment, and moving a placed one.
#include "tools/WallAttachmentPlacement.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "building3d/Walls3D.h"
#include "model/AddRemovePoints.h"
#include "model/Attachments.h"
#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/Globals.h"
#include "model/Grouping.h"
#include "model/HitTest.h"
#include "model/LineGeometry.h"
#include "model/Services.h"
#include "model/PlanarTransforms.h"
#include "model/Records.h"
#include "model/ViewProjection.h"
#include "model/WallFields.h"
#include "plandraw/PerimeterDimensions.h"
#include "plandraw/PlanViewHooks.h"
#include "plandraw/SymbolDrawing.h"
#include "plandraw/ZLKDynamicDrawEngine.h"
#include "platform/Alerts.h"
#include "tools/AttachedWallDims.h"
#include "tools/DoorWindowTools.h"
#include "tools/ModalEvents.h"
#include "tools/ObjectSnaps.h"
#include "tools/PointEvaluation.h"
#include "tools/ToolCodes.h"
#include "tools/TrackingState.h"
#include "tools/WallAttachments.h"
#include "tools/ToolOverlay.h"
#include "tools/WallAttachments.h"

namespace {

constexpr float kQuarterTurn = 1.57079632679f;
// PlaceAlong uses this gap when only one end moves. The moving end stops this far short of the
// other end's distance along the segment, so the two ends never cross or meet.
constexpr float kResizeGap = 18.0f;  // one end stops this far from the other
constexpr float kDimensionDepth = 200.0f;
// This is compared with DistanceFromLine only while a placed attachment is being moved. Below it,
// the side the attachment already had is kept.
constexpr float kOnLineReach = 0.75f;  // a carried point this near a segment's line is on neither side
constexpr RGBColor kWhite{65535, 65535, 65535};

// ComponentElevation takes its round imperial figures when this holds, and the metric figures
// given in inches otherwise.
bool IsImperial(const DocState* ds) { return ds->measureSystem == 3; }

// Shown when the press misses a wall segment or lands on something other than a wall, for any kind
// except wall breaks and wall dimensions.
void RefuseComponent() {
  ShowAlert("Unable to place component.",
            "To place a component, click on a wall segment of sufficient length and then drag to position the "
            "component.");
}
void RefuseWallBreak() {
  ShowAlert("Unable to place wall break.",
            "To place a wall break, click on a wall segment of sufficient length and then drag to position the "
            "break.");
}

// The dimension chain and preview are dropped; the overlay shows nothing of the drag.
void ClearOverlay() {
  if (ZLKDynamicDrawEngine* overlay = MainViewDynamicDrawEngine()) {
    overlay->removePointsFromAllPaths();
    overlay->removeAllDynamicTransformElements();
    overlay->removeAllDynamicDimElements();
  }
}

// Only plan x and z are used, and the length is thrown away. PlaceAlong reads the angle in
// PolarFrom's sense, with direction (cos a, -sin a).
float SegmentAngle(const Poinz* s, const Poinz* e) {
  float length = 0;
  return GetLineLengthAndAngle(s->position[0], s->position[2], e->position[0], e->position[2], &length);
}

// Where the ends go along the segment (s, e distances from its start), by the fit rules.
void PlaceAlong(const Poinz* segStart, const Poinz* segEnd, float width, float minDistance, float maxDistance,
                float mx, float mz, FloatPoint* firstEnd, FloatPoint* secondEnd, uint8_t moveSecondOnly,
                uint8_t moveFirstOnly, float* angleOut, FloatPoint* centre) {
  // Example: width 30 and a mouse whose foot lies 20 along give s = 5 and e = 35. If s is within
  // the end clearance of minDistance, the pair is pushed up to it. Otherwise, if e reaches the
  // clearance before maxDistance, the pair is pulled back. The first test wins when both would
  // hold.
  const float a = SegmentAngle(segStart, segEnd);
  const float sx = segStart->position[0], sz = segStart->position[2];
  // Signed distance along the segment of the foot of the perpendicular from the mouse.
  const float ux = std::cos(a), uz = -std::sin(a);
  // This is the dot product of the mouse offset with the unit direction, so it is negative before
  // the segment's start.
  const float d = (mx - sx) * ux + (mz - sz) * uz;
  float s = d - width / 2, e = d + width / 2;
  if (s <= minDistance + kAttachmentEndClearance) {
    s = minDistance + kAttachmentEndClearance;
    e = s + width;
  } else if (e >= maxDistance - kAttachmentEndClearance) {
    s = maxDistance - kAttachmentEndClearance - width;
    e = maxDistance - kAttachmentEndClearance;
  }
  auto along = [&](const FloatPoint* p) { return (p->floatH - sx) * ux + (p->floatV - sz) * uz; };
  // With no clamp, s + width/2 is the mouse's foot d itself. Example: second end at 100 and mouse
  // foot at 95 give first = min(95, 82) = 82. The second end is not written.
  if (moveFirstOnly && secondEnd) {
    const float other = along(secondEnd);
    float first = std::fmin(s + width / 2, other - kResizeGap);
    PolarFrom(sx, sz, a, first, &firstEnd->floatH, &firstEnd->floatV);
  } else if (moveSecondOnly && firstEnd) {
    const float other = along(firstEnd);
    float second = std::fmax(e - width / 2, other + kResizeGap);
    PolarFrom(sx, sz, a, second, &secondEnd->floatH, &secondEnd->floatV);
  } else {
    s = StartKeptOnSegment(s, width, GetLineLength(sx, sz, segEnd->position[0], segEnd->position[2]));
    e = s + width;
    PolarFrom(sx, sz, a, s, &firstEnd->floatH, &firstEnd->floatV);
    PolarFrom(sx, sz, a, e, &secondEnd->floatH, &secondEnd->floatV);
  }
  if (angleOut) *angleOut = a;
  // The centre is the midpoint of both ends, including an end that was not moved this time.
  if (centre) {
    centre->floatH = (firstEnd->floatH + secondEnd->floatH) / 2;
    centre->floatV = (firstEnd->floatV + secondEnd->floatV) / 2;
  }
}

// How far (x, z) lies off the line through the segment, on either side.
float DistanceFromLine(const Poinz* segStart, const Poinz* segEnd, float x, float z) {
  // The cross product of the offset with the unit direction gives the perpendicular distance.
  // Example: segment (0,0)–(10,0) and point (3,4) give |3·0 − 4·1| = 4. A zero-length segment
  // gives 0.
  const float sx = segStart->position[0], sz = segStart->position[2];
  const float length = GetLineLength(sx, sz, segEnd->position[0], segEnd->position[2]);
  if (!(length > 0)) return 0;
  const float ux = (segEnd->position[0] - sx) / length, uz = (segEnd->position[2] - sz) / length;
  return std::fabs((x - sx) * uz - (z - sz) * ux);
}

// 1 when the mouse lies on the side at the segment angle plus 90 degrees.
uint8_t SideOf(const FloatPoint* firstEnd, float a, float mx, float mz) {
  // Two probes stand 100 units out from the first end, one along each perpendicular, and the
  // nearer one decides the side. A mouse exactly on the line is a tie, and the strict comparison
  // then gives 0.
  float lx = 0, lz = 0, rx = 0, rz = 0;
  PolarFrom(firstEnd->floatH, firstEnd->floatV, a + kQuarterTurn, 100, &lx, &lz);
  PolarFrom(firstEnd->floatH, firstEnd->floatV, a - kQuarterTurn, 100, &rx, &rz);
  return std::hypot(mx - lx, mz - lz) < std::hypot(mx - rx, mz - rz) ? 1 : 0;
}

// Puts a setting back however the drag ends.
struct GridSpacingScope {
  // While the scope lives, the grid spacing is {1, 1}. The destructor restores the old value on
  // every return of TrackAttachmentPlacement, including the return when the window closes. With no
  // DocState nothing changes.
  DocState* ds;
  FloatPoint saved;
  explicit GridSpacingScope(DocState* d) : ds(d), saved(d ? d->gridSpacing : FloatPoint{}) {
    if (ds) ds->gridSpacing = FloatPoint{1, 1};
  }
  ~GridSpacingScope() {
    if (ds) ds->gridSpacing = saved;
  }
};

// gDynamicDrawing is forced to 1 for the overlay drawing inside the scope, and the previous value
// comes back when the scope ends.
struct DrawingScope {
  uint8_t saved = gDynamicDrawing;
  DrawingScope() { gDynamicDrawing = 1; }
  ~DrawingScope() { gDynamicDrawing = saved; }
};

// The point is made at (x, 0, z). The wall option is stored only when creation succeeded, so a
// null result is passed straight back.
Poinz* NewPoint(float x, float z, Objex* owner, int16_t option) {
  Poinz* p = CreatePoint(1, 0, 0, 0, 0, 0, x, 0, z, 0, 0, 0, 0, 0, 0, owner);  // straight: no handles
  if (p) WallOptionOf(p) = option;
  return p;
}

}  // namespace

// z subtracts the sine, so positive angles turn toward −z. Example: from (0,0), a quarter turn
// with length 10 lands at about (0, −10).
void PolarFrom(float x, float z, float angle, float length, float* outX, float* outZ) {
  *outX = x + length * std::cos(angle);
  *outZ = z - length * std::sin(angle);
}

// startDistance is the centre's distance along the segment: the first end's distance plus half the
// width. Example: first end at 40 with width 30 gives 55. A segment length of 200 then leaves 145
// remaining. The side goes into flipHorizontal.
void FillWallHungRecord(DoorWindowData* data, int16_t ownerType, Poinz* segStart, Poinz* segEnd,
                        const FloatPoint& first, const FloatPoint& size, float length, float elevation,
                        uint8_t side) {
  data->ownerType = ownerType;
  data->subtype = 0;
  data->anchorStart = segStart;
  data->anchorEnd = segEnd;
  data->startDistance = DistanceAlong(segStart, segEnd, first.floatH, first.floatV) + size.floatH / 2;
  data->remainingLength = length - data->startDistance;
  data->width = size.floatH;
  data->height = size.floatV;
  data->elevation = elevation;
  data->flipHorizontal = side;
  data->dividerStyle() = 1;
  // Both trim slots get texture size 100 by 100 and white.
  for (TrimSlot* slot : {&data->trimSlotA, &data->trimSlotB}) {
    slot->textureWidth = slot->textureHeight = 100;
    slot->color = kWhite;
  }
}

void RecomputeAttachmentBounds(Objex* attachment) { UpdateObjectBounds(attachment); }

// Widths and depths are inch figures converted to screen units. Tubs and showers read the
// document's settings, and kinds not listed keep 6 by 12. Dimensions and wall breaks return {0,
// kDimensionDepth} without conversion. Their zero width passes the length check in
// SupportTrackAttachment on any segment.
FloatPoint ComponentFootprint(int32_t kind) {
  DocState* ds = CurDocState();
  float w = 6, d = 12;
  switch (kind) {
    case 90: w = 24, d = 30; break;
    case 73: case 74: case 75: case 76: case 77: case 78: w = 6, d = 16; break;
    case 84: case 85: w = 10, d = 12; break;
    case 83: w = 25, d = 11; break;
    case 86: case 87: w = 10, d = 14; break;
    case 91: case 92: case 93: w = 36, d = 24; break;
    case 94: w = 21, d = 16; break;
    case 95: if (ds) w = ds->bathTubSetting1, d = ds->bathTubSetting2; break;
    case 96: if (ds) w = ds->spaTubSetting1, d = ds->spaTubSetting2; break;
    case 97: if (ds) w = ds->showerSetting1, d = ds->showerSetting2; break;
    case 124: w = 48, d = 6; break;
    case kSubDimensionAttachment: case kSubWallBreak: return FloatPoint{0, kDimensionDepth};
    default: break;
  }
  return FloatPoint{ConvertWorldToScreen(w, ds, 0), ConvertWorldToScreen(d, ds, 0)};
}

// Without a document the result is 0. Kinds not listed take the document's baseElevation, which is
// converted like the others. The zero and 0.1 results return before ConvertWorldToScreen.
float ComponentElevation(int32_t kind) {
  DocState* ds = CurDocState();
  if (!ds) return 0;
  const bool imperial = IsImperial(ds);
  float inches = ds->baseElevation;
  switch (kind) {
    case 55: case 65: case 66: case 67: case 70: case 84: case 85: inches = imperial ? 12 : 11.811023f; break;
    case 73: case 74: case 75: case 76: case 77: case 78: inches = imperial ? 42 : 43.307087f; break;
    case 83: case 86: inches = imperial ? 84 : 84.251969f; break;
    case 87: inches = imperial ? 54 : 55.118111f; break;
    case 91: case 92: case 93: inches = imperial ? 36 : 35.433071f; break;
    case 99: case 109: inches = imperial ? 18 : 19.685039f; break;
    case 124: inches = 6; break;
    case 90: case 94: return 0;
    case 95: case 96: case 97: return 0.1f;
    default: break;
  }
  return ConvertWorldToScreen(inches, ds, 0);
}

// The mouse comes in as whole numbers. If any required pointer is null, the ends are left as they
// were and 0 is returned.
uint8_t PositionAttachment(Poinz* segStart, Poinz* segEnd, const FloatPoint* size, float, float minDistance,
                           float maxDistance, int32_t mouseX, int32_t mouseZ, FloatPoint* firstEnd,
                           FloatPoint* secondEnd, uint8_t moveSecondOnly, uint8_t moveFirstOnly, float* angle,
                           FloatPoint* centre) {
  if (!segStart || !segEnd || !size || !firstEnd || !secondEnd) return 0;
  float a = 0;
  PlaceAlong(segStart, segEnd, size->floatH, minDistance, maxDistance, static_cast<float>(mouseX),
             static_cast<float>(mouseZ), firstEnd, secondEnd, moveSecondOnly, moveFirstOnly, &a, centre);
  if (angle) *angle = a;
  return SideOf(firstEnd, a, static_cast<float>(mouseX), static_cast<float>(mouseZ));
}

// This works like PositionAttachment, with float mouse input. It also writes size->floatV: the
// mouse's distance from the segment line, which becomes the dimension's depth.
uint8_t PositionDimAttachment(Poinz* segStart, Poinz* segEnd, FloatPoint* size, float, float minDistance,
                              float maxDistance, float mouseX, float mouseZ, FloatPoint* firstEnd,
                              FloatPoint* secondEnd, uint8_t moveSecondOnly, uint8_t moveFirstOnly, float* angle,
                              FloatPoint* centre) {
  if (!segStart || !segEnd || !size || !firstEnd || !secondEnd) return 0;
  float a = 0;
  PlaceAlong(segStart, segEnd, size->floatH, minDistance, maxDistance, mouseX, mouseZ, firstEnd, secondEnd,
             moveSecondOnly, moveFirstOnly, &a, centre);
  if (angle) *angle = a;
  // Distance of the mouse from the segment line.
  const float sx = segStart->position[0], sz = segStart->position[2];
  // With unit direction (cos a, −sin a), this is the perpendicular distance. Example: a = 0 and a
  // mouse 25 off in z give 25.
  size->floatV = std::fabs(-(mouseX - sx) * std::sin(a) - (mouseZ - sz) * std::cos(a));
  return SideOf(firstEnd, a, mouseX, mouseZ);
}

// h is half the wall's width in screen units. For wall breaks and accessories it is five wall
// widths instead, so their marker crosses well past the wall. (ox, oz) is h along the
// perpendicular on the chosen side.
void DrawAttachment(const FloatPoint* firstEnd, const FloatPoint* centre, const FloatPoint*, float angle,
                    uint8_t side, int32_t kind, Objex* wall, float width, float depth, uint8_t fromCentreLine) {
  DocState* ds = CurDocState();
  if (!ds || !wall || wall->type != kObjWall || !firstEnd || !centre) return;
  float h = ConvertWorldToScreen(wall->width, ds, 0) / 2;
  if (kind == kSubWallBreak || kind == kObjAccessory) h = ConvertWorldToScreen(wall->width, ds, 0) * 5;
  const float perpendicular = side == 1 ? angle + kQuarterTurn : angle - kQuarterTurn;
  float ox = 0, oz = 0;
  PolarFrom(0, 0, perpendicular, h, &ox, &oz);
  ZLKDynamicDrawEngine* overlay = MainViewDynamicDrawEngine();
  // Plan points through the view into the overlay's window points.
  auto line = [&](float x1, float z1, float x2, float z2) {
    // Without an overlay, the lines are dropped. Symbol and dimension drawing below still run.
    if (!overlay) return;
    float y1 = 0, y2 = 0;
    ConvertToIso(&x1, &y1, &z1, &x2, &y2, &z2, gPerspective);
    auto element = std::make_unique<ZLKDynamicTransformElement>();
    element->appendPathWithLineFromPoint(NSPoint{std::round(x1), std::round(y1)},
                                         NSPoint{std::round(x2), std::round(y2)});
    overlay->addDynamicTransformElement(std::move(element));
  };
  const float fx = firstEnd->floatH, fz = firstEnd->floatV;
  DrawingScope drawing;
  // A single line through the first end, reaching h to each side of it.
  if (kind == kSubWallBreak || kind == kObjAccessory) {
    line(fx - ox, fz - oz, fx + ox, fz + oz);
    return;
  }
  if (kind == kSubDimensionAttachment) {
    // When fromCentreLine is 0, the dimension starts at the wall face on the chosen side rather
    // than at the centre line. It then runs depth further along the perpendicular.
    const float bx = fromCentreLine ? fx : fx + ox, bz = fromCentreLine ? fz : fz + oz;
    float ex = 0, ez = 0;
    PolarFrom(bx, bz, perpendicular, depth, &ex, &ez);
    DrawDimensionLineNoOffset(bx, 0, bz, ex, 0, ez);
    line(bx, bz, ex, ez);
    return;
  }
  // Symbols are anchored at the first end pushed out to the wall face. They are turned a quarter
  // turn past the perpendicular.
  const FloatPoint at{fx + ox, fz + oz};
  const float turn = perpendicular + kQuarterTurn;
  switch (kind) {
    case 55: case 65: case 66: case 67: case 70: case 73: case 74: case 75: case 76: case 77: case 78:
    case 83: case 84: case 85: case 86: case 87: case 90: case 91: case 92: case 93: case 94: case 95:
    case 96: case 97: case 99: case 109: case 124: {
      // Drawn as the plan will draw it: a tub or shower at its size, any other kind at scale 1.
      float scaleX = 1, scaleZ = 1;
      SizedSymbolScales(kind, width, depth, &scaleX, &scaleZ);
      SetupToDraw2DSymbolObject(nullptr, 0, nullptr, turn, &at, kind, scaleX, scaleZ);
      return;
    }
    // Any other kind is drawn as a line from the first end out to the wall face.
    default:
      line(fx, fz, fx + ox, fz + oz);
      return;
  }
}

// The return is −1 when the window closes, so the caller makes nothing. It is 1 when any mouse
// event came from somewhere other than the press point, and 0 otherwise. Moving mode needs both
// placedRecord and clickRecord.
int TrackAttachmentPlacement(Objex* wall, Poinz* segStart, Poinz* segEnd, FloatPoint* size, float workingLength,
                             float minDistance, float maxDistance, int32_t clickX, int32_t clickY,
                             FloatPoint* firstEnd, FloatPoint* secondEnd, uint8_t moveSecondOnly,
                             uint8_t moveFirstOnly, int32_t kind, const ClickInfo* clickRecord,
                             DoorWindowData* placedRecord, Objex* placedObject, uint8_t* side,
                             FloatPoint* depthPoint) {
  DocState* ds = CurDocState();
  if (!ds || !wall || !segStart || !segEnd || !size || !firstEnd || !secondEnd) return 0;
  ClearOverlay();
  const bool moving = placedRecord && clickRecord;
  const bool isDim = kind == kSubDimensionAttachment;
  // A new attachment has no placedObject and is drawn from the centre line. A placed dimension
  // whose first point holds a nonzero wall option is drawn from the face.
  uint8_t fromCentreLine = 1;
  if (isDim && placedObject && placedObject->firstPoint && WallOptionOf(placedObject->firstPoint) != 0)
    fromCentreLine = 0;
  // The depth of a new dimension follows the mouse. When a placed one is moved by a segment hit,
  // PositionAttachment is used instead and size->floatV is left unchanged.
  const bool dimByPosition = isDim && !(moving && clickRecord->segmentHit);
  GridSpacingScope grid(ds);

  // EvaluatePoint gets a copy of the click record. When moving, that is the caller's record;
  // otherwise it is the global one.
  ClickInfo local = clickRecord ? *clickRecord : gClickInfo;
  auto evaluate = [&](int32_t x, int32_t y, float* px, float* pz) {
    float wx = 0, wy = 0, wz = 0;
    EvaluatePoint(x, y, &wx, &wy, &wz, 1, &local, 1);
    *px = wx;
    *pz = wz;
  };
  // When moving, the drag carries the attachment's middle (or the end being moved) with the
  // press point.
  float shiftX = 0, shiftZ = 0;
  if (moving && placedObject && placedObject->firstPoint && placedObject->firstPoint->next) {
    const Poinz* a = placedObject->firstPoint;
    const Poinz* b = a->next;
    float ax = (a->position[0] + b->position[0]) / 2, az = (a->position[2] + b->position[2]) / 2;
    if (moveFirstOnly) ax = a->position[0], az = a->position[2];
    if (moveSecondOnly) ax = b->position[0], az = b->position[2];
    float px = 0, pz = 0;
    // Example: a middle at (50, 10) and a press evaluated at (47, 12) give shift (3, −2). The
    // attachment therefore does not jump to the mouse on the first move.
    evaluate(clickX, clickY, &px, &pz);
    shiftX = ax - px;
    shiftZ = az - pz;
  }
  // A placed attachment being moved starts on the side it stands on.
  const uint8_t keptSide = moving && side ? *side : 0;
  uint8_t s = keptSide;
  float angle = 0;
  FloatPoint centre{};
  // Each call evaluates and shifts the mouse, positions the ends, draws the preview and a
  // dimension from the wall segment to the centre, then refreshes.
  auto place = [&](int32_t x, int32_t y) {
    float px = 0, pz = 0;
    evaluate(x, y, &px, &pz);
    px += shiftX;
    pz += shiftZ;
    if (dimByPosition)
      s = PositionDimAttachment(segStart, segEnd, size, workingLength, minDistance, maxDistance, px, pz, firstEnd,
                                secondEnd, moveSecondOnly, moveFirstOnly, &angle, &centre);
    else
      s = PositionAttachment(segStart, segEnd, size, workingLength, minDistance, maxDistance,
                             static_cast<int32_t>(std::lround(px)), static_cast<int32_t>(std::lround(pz)), firstEnd,
                             secondEnd, moveSecondOnly, moveFirstOnly, &angle, &centre);
    // The carried point on the segment's centre line lies on neither side (a slide along the
    // wall carries the attachment's middle along that line): the attachment keeps its side
    // rather than taking the one a tie gives, which would depend on the way the wall runs.
    // The side is read from the point rounded to whole plan units, within 0.71 of it.
    if (moving && DistanceFromLine(segStart, segEnd, px, pz) < kOnLineReach) s = keptSide;
    ClearOverlay();
    DrawAttachment(firstEnd, &centre, secondEnd, angle, s, kind, wall, size->floatH, size->floatV, fromCentreLine);
    {
      DrawingScope drawing;
      DimensionWallSegmentToPoint(nullptr, wall, segStart, segEnd, 0, &centre, placedObject);
    }
    Refresh();
  };
  // Drawing once at the press means a release with no movement still leaves a placement to use.
  place(clickX, clickY);
  int moved = 0;
  // Tab turns gChangeSnapOK on only around MaintainSnapTools. The saved value is also put back
  // when the window closes.
  const uint8_t savedChange = gChangeSnapOK;
  for (;;) {
    ModalEvent event;
    // If the window closed, the result is −1. Any other empty queue ends the drag with the last
    // placement, as a release would.
    if (!NextModalEvent(kModalMouseUpMask | kModalMouseDraggedMask | kModalKeyDownMask, &event)) {
      if (event.type == kModalWindowClosed || ModalWindowClosed()) {
        gChangeSnapOK = savedChange;
        ClearOverlay();
        return -1;
      }
      break;  // the queue has nothing more: the drag ends where it is
    }
    if (event.type == kModalKeyDown && event.keyCode == kModalKeyTab) {
      gChangeSnapOK = 1;
      MaintainSnapTools();
      gChangeSnapOK = savedChange;
    }
    // moved never goes back to 0. Key events reuse the current mouse location and do not count as
    // movement.
    if (event.type != kModalKeyDown && (event.where.x != clickX || event.where.y != clickY)) moved = 1;
    place(event.type == kModalKeyDown ? ModalMouseLocation().x : event.where.x,
          event.type == kModalKeyDown ? ModalMouseLocation().y : event.where.y);
    if (event.type == kModalMouseUp) break;
  }
  ClearOverlay();
  if (side) *side = s;
  // The depth point is the centre pushed size->floatV along the side's perpendicular. Example:
  // centre (100, 0), angle 0, side 1 and depth 12 give (100, −12).
  if (depthPoint) {
    const float perpendicular = s == 1 ? angle + kQuarterTurn : angle - kQuarterTurn;
    PolarFrom(centre.floatH, centre.floatV, perpendicular, size->floatV, &depthPoint->floatH, &depthPoint->floatV);
  }
  return moved;
}

// Work happens only at kTrackBegin. The press must hit a segment of a wall, and the attachment's
// width must fit the segment's working length.
Objex* SupportTrackAttachment(float, float, float, int16_t phase, ClickInfo* click, uint16_t, FloatPoint* size,
                              int32_t kind) {
  if (phase != kTrackBegin || !size) return nullptr;
  DocState* ds = CurDocState();
  if (!ds || !gCurDocument->itsCurLayer) return nullptr;
  const bool wallBreak = gCurTool == kToolWallBreak;
  if (!click || !click->segmentHit || !click->hitObject || !click->hitPoint || !click->segmentEnd) {
    if (wallBreak) RefuseWallBreak();
    else RefuseComponent();
    return nullptr;
  }
  Objex* wall = click->hitObject;
  if (wall->type != kObjWall) {
    if (wallBreak) RefuseWallBreak();
    else if (kind == kSubDimensionAttachment)
      ShowAlert("Unable to place wall dimension.",
                "To place a wall dimension, click on a wall segment of sufficient length and then drag to position "
                "the dimension line.");
    else RefuseComponent();
    return nullptr;
  }
  Poinz* segStart = click->hitPoint;
  Poinz* segEnd = click->segmentEnd;
  float minDistance = 0, length = 0;
  // The working length limits the width. minDistance and the full length become the minimum and
  // maximum distances that PlaceAlong clamps to.
  const float working = GetWallSegmentWorkingLength(0, 0, segStart, segEnd, &minDistance, &length);
  if (size->floatH > working) {
    if (gCurTool == kToolDimensionWall)
      ShowAlert("Unable to attach dimension line.",
                "The wall segment is not long enough to attach the dimension line.  Please lengthen the segment "
                "and try again.");
    else if (wallBreak)
      ShowAlert("Unable to break wall segment.",
                "The wall segment is not long enough to break.  Please lengthen the segment and try again.");
    else
      ShowAlert("Unable to place component.",
                "The wall segment is not long enough to accommodate the selected component.  Please lengthen the "
                "segment and try again.");
    return nullptr;
  }
  FloatPoint first{}, second{}, depthPoint{};
  uint8_t side = 0;
  const int result = TrackAttachmentPlacement(wall, segStart, segEnd, size, working, minDistance, length,
                                              click->where.x, click->where.y, &first, &second, 0, 0, kind, nullptr,
                                              nullptr, nullptr, &side, &depthPoint);
  // A closed window makes nothing.
  if (result < 0) return nullptr;

  // A wall break makes no object. It adds a vertex to the wall at the first end, at segStart's
  // height.
  if (kind == kSubWallBreak) {
    AddPointAtPosition(wall, segStart, ds, first.floatH, segStart->position[1], first.floatV);
    ReRenderObject(wall);
    Refresh();
    return nullptr;
  }

  Objex* attachment = CreateObject(kObjComponent, 1, 1, &ds->wallFillColor, &kWhite, 1, 6, 0, nullptr, nullptr,
                                   nullptr, wall, gCurDocument->itsCurLayer, nullptr);
  if (!attachment) return nullptr;
  // calloc zero-fills the record, so fields that FillWallHungRecord does not set stay zero.
  auto* data = static_cast<DoorWindowData*>(calloc(1, sizeof(DoorWindowData)));
  // The document's choice is stored on each point. This is what later makes a moved dimension draw
  // from the face.
  const int16_t option = ds->wallDimensionFrom;
  Poinz* p1 = NewPoint(first.floatH, first.floatV, attachment, option);
  Poinz* p2 = NewPoint(second.floatH, second.floatV, attachment, option);
  Poinz* p3 = NewPoint(depthPoint.floatH, depthPoint.floatV, attachment, option);
  // If any allocation failed, what was made is freed and nothing is returned.
  if (!data || !p1 || !p2 || !p3) {
    free(p1);
    free(p2);
    free(p3);
    free(data);
    free(attachment);
    return nullptr;
  }
  attachment->textureID = 0;
  attachment->subtype = kind;
  attachment->levels = 1;
  attachment->closed = 1;
  AppendPointToObject(p1, attachment);
  AppendPointToObject(p2, attachment);
  AppendPointToObject(p3, attachment);
  // AppendPointToObject calls are followed by setting the count by hand to the three points added.
  attachment->pointCount = 3;
  attachment->typeData = data;
  AppendChildToObject(attachment, wall);
  RecomputeAttachmentBounds(attachment);

  SelectAllLayers(gCurDocument->itsLayers, kSelectOff, 1);
  DoSelectObject(attachment, kSelectOn);
  Refresh();

  // This must come before PlaceAttachmentDepthPoint, which reads startDistance, and
  // AttachmentDepthReach is given the record.
  FillWallHungRecord(data, static_cast<int16_t>(kind), segStart, segEnd, first, *size, length,
                     ComponentElevation(kind), side);
  PlaceAttachmentDepthPoint(p3, segStart, segEnd, data->startDistance, AttachmentDepthReach(attachment, data, ds),
                            side);
  // Bounds are recomputed again because the depth point has moved.
  RecomputeAttachmentBounds(attachment);

  if (kind == kSubDimensionAttachment) {
    UpdateAttachedDim(attachment, wall);
    UpdateAllWallAttachments(wall);
  } else {
    // A component is placed from the record's width and centre distance along the segment's full
    // length.
    PlaceAttachmentByRecord(attachment, data->width, data->startDistance,
                            GetLineLength(segStart->position[0], segStart->position[2], segEnd->position[0],
                                          segEnd->position[2]));
  }
  ReRenderObject(wall);
  // The attachment was selected only for the refresh above, and is deselected before returning.
  DoSelectObject(attachment, kSelectOff);
  return attachment;
}

// SupportTrackAttachment works on a copy of the global click info. Mouse capture is released
// whatever the result.
Objex* TrackWallAttachment(float x, float y, float z, int16_t phase, int32_t kind) {
  FloatPoint size = ComponentFootprint(kind);
  ClickInfo click = gClickInfo;
  Objex* made = SupportTrackAttachment(x, y, z, phase, &click, gTrackModifiers, &size, kind);
  gMouseCaptured = 0;
  return made;
}

namespace tools {
void TranslateWallComponent(Objex* component, float, float, float) {
  DocState* ds = CurDocState();
  // The clicked object is preferred over the parameter.
  Objex* attachment = gClickInfo.hitObject ? gClickInfo.hitObject : component;
  if (!ds || !attachment) return;
  DoorWindowData* data = AttachmentData(attachment);
  if (!data || !data->anchorStart || !data->anchorEnd) return;
  // A press on neither a segment nor a point only selects the attachment.
  if (!(gClickInfo.segmentHit || gClickInfo.pointHit)) {
    Refresh();
    SelectAllLayers(gCurDocument->itsLayers, kSelectOff, 1);
    DoSelectObject(attachment, kSelectOn);
    return;
  }
  Poinz* segStart = data->anchorStart;
  Poinz* segEnd = data->anchorEnd;
  Objex* wall = attachment->parent;
  float minDistance = 0, length = 0;
  const float working = GetWallSegmentWorkingLength(0, 0, segStart, segEnd, &minDistance, &length);
  FloatPoint size{data->width, data->height};
  Poinz* p1 = attachment->firstPoint;
  Poinz* p2 = p1 ? p1->next : nullptr;
  if (!p1 || !p2 || !wall) return;
  FloatPoint first{p1->position[0], p1->position[2]}, second{p2->position[0], p2->position[2]};
  // The drag starts on the record's side. TrackAttachmentPlacement keeps that side while the
  // carried point is on the line.
  uint8_t side = data->flipHorizontal;
  const ClickInfo click = gClickInfo;
  // An accessory passes its type as the kind, so DrawAttachment shows it as the break-style
  // crossing line.
  const int32_t kind = attachment->type == kObjAccessory ? kObjAccessory : attachment->subtype;
  const int moved = TrackAttachmentPlacement(wall, segStart, segEnd, &size, working, minDistance, length,
                                             click.where.x, click.where.y, &first, &second, 0, 0, kind, &click, data,
                                             attachment, &side, nullptr);
  // With no movement, or a closed window, the record and points stay as they were.
  if (moved <= 0) return;
  // Let go where it stood, on the side it stood, it keeps its distance to the bit: the slide's sums
  // along a wall run right to left carry float noise, which would change the design by nothing
  // the user can see.
  const float along = DistanceAlong(segStart, segEnd, first.floatH, first.floatV) + data->width / 2;
  if (side != data->flipHorizontal ||
      std::fabs(along - data->startDistance) > PlanSumNoise(segStart->position, length))
    data->startDistance = along;
  // The remaining length is recomputed against the current segment length, even when startDistance
  // is kept.
  data->remainingLength = length - data->startDistance;
  data->flipHorizontal = side;
  // Only a dimension takes its depth from the drag, written by PositionDimAttachment.
  if (attachment->subtype == kSubDimensionAttachment) data->height = size.floatV;
  // Only x and z of the two ends are rewritten. Their y stays.
  p1->position[0] = first.floatH, p1->position[2] = first.floatV;
  p2->position[0] = second.floatH, p2->position[2] = second.floatV;
  // The third point is the depth point. It is placed from the possibly kept startDistance, not
  // from the dragged ends.
  PlaceAttachmentDepthPoint(p2->next, segStart, segEnd, data->startDistance, AttachmentDepthReach(attachment, data, ds),
                            side);
  RecomputeAttachmentBounds(attachment);
  if (attachment->subtype == kSubDimensionAttachment) {
    UpdateAttachedDim(attachment, wall);
    ::UpdateAllWallAttachments(wall);
  } else {
    PlaceAttachmentByRecord(attachment, data->width, data->startDistance,
                            GetLineLength(segStart->position[0], segStart->position[2], segEnd->position[0],
                                          segEnd->position[2]));
  }
  ReRenderObject(wall);
  Refresh();
  SelectAllLayers(gCurDocument->itsLayers, kSelectOff, 1);
  DoSelectObject(attachment, kSelectOn);
}
}  // namespace tools

// Forwards the clicked object. The zero offsets are not read by the callee.
void TranslateWallComponent() {
  tools::TranslateWallComponent(gClickInfo.hitObject, 0, 0, 0);
}

// The view argument is not used. The call forwards to the overlay-drawing overload.
void DrawAttachment(ZLKDocumentView*, const FloatPoint* firstEnd, const FloatPoint* centre,
                    const FloatPoint* secondEnd, float angle, uint8_t side, int32_t kind, Objex* wall, float width,
                    float depth, uint8_t fromCentreLine) {
  DrawAttachment(firstEnd, centre, secondEnd, angle, side, kind, wall, width, depth, fromCentreLine);
}
