// Re-fitting a wall's openings after an edit, the move tool's slide and stretch of one door or
// window, and trimming a wall's free ends.
#include "tools/WallAttachments.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "building3d/WallJoining.h"
#include "building3d/Walls3D.h"
#include "model/Attachments.h"
#include "model/Delete.h"
#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/Grouping.h"
#include "model/HitTest.h"
#include "model/LineGeometry.h"
#include "model/Services.h"
#include "model/PlanarTransforms.h"
#include "model/Readouts.h"
#include "model/Records.h"
#include "platform/Alerts.h"
#include "platform/Strings.h"
#include "tools/AttachedWallDims.h"
#include "tools/DoorWindowTools.h"
#include "tools/TrackingState.h"
#include "tools/WallAttachmentPlacement.h"

namespace {

constexpr float kHalfPi = static_cast<float>(std::numbers::pi / 2);
// Least depth of an accessory's marker beyond the wall face (plan units).
constexpr float kLeastAccessoryDepth = 6.0f;

float SegmentLength(const Poinz* a, const Poinz* b) {
  return GetLineLength(a->position[0], a->position[2], b->position[0], b->position[2]);
}

void PlaceOnSegment(Poinz* point, const Poinz* a, const Poinz* b, float distance, float length) {
  const float t = length > 0 ? distance / length : 0;
  point->position[0] = a->position[0] + (b->position[0] - a->position[0]) * t;
  point->position[1] = 0;
  point->position[2] = a->position[2] + (b->position[2] - a->position[2]) * t;
}

// How far apart two places may lie and still be one: a wall end that moved less than this
// since its attachments were placed did not move (float noise of the last placement grows with
// the distance from the plan's origin and along the wall).
float StillTolerance(float x, float z, float reach) {
  return 0.01f + 1e-5f * (std::fabs(x) + std::fabs(z) + std::fabs(reach));
}

bool SamePlace(const float a[2], const Poinz* p, float reach) {
  return std::fabs(a[0] - p->position[0]) <= StillTolerance(a[0], a[1], reach) &&
         std::fabs(a[1] - p->position[2]) <= StillTolerance(a[0], a[1], reach);
}

// What the user calls an attachment: its own name (an accessory's content entry), else its kind
// as its tool is called.
std::string AttachmentName(const Objex* attachment) {
  if (attachment->type == kObjAccessory && attachment->name && *attachment->name) return attachment->name;
  const char* name = "Component";
  switch (attachment->type) {
    case kObjDoor: name = "Door"; break;
    case kObjWindow: name = "Window"; break;
    case kObjAccessory: name = "Accessory"; break;
    default:
      switch (attachment->subtype) {
        case 55: case 65: case 66: case 67: name = "Receptacle 110V"; break;
        case 70: name = "Receptacle 220V"; break;
        case 73: name = "Switch"; break;
        case 74: case 75: case 76: name = "Multi-Way Switch"; break;
        case 77: case 78: name = "Dimmer Switch"; break;
        case 83: name = "Flood Light"; break;
        case 84: name = "Cable Outlet"; break;
        case 85: name = "Phone Outlet"; break;
        case 86: name = "Smoke Detector"; break;
        case 87: name = "Thermostat"; break;
        case 90: name = "Toilet"; break;
        case 91: name = "Single Sink"; break;
        case 92: name = "Double Sink"; break;
        case 93: name = "Triple Sink"; break;
        case 94: name = "Oval Sink"; break;
        case 95: name = "Bathtub"; break;
        case 96: name = "Spa Tub"; break;
        case 97: name = "Shower"; break;
        case 99: name = "Hose Bib"; break;
        case 109: name = "Gas Bib"; break;
        case 124: name = "Baseboard Heater"; break;
        case kSubWallBreak: name = "Wall Break"; break;
        case kSubDimensionAttachment: name = "Wall Dimension"; break;
        default: break;
      }
  }
  return LocalizedString(name);
}

// A plan length as the document's readouts show it.
std::string LengthText(float planUnits) {
  char text[kReadoutTextSize] = {};
  ConvertInchesToStr(ConvertScreenToWorld(planUnits, CurDocState(), 0), text);
  return text;
}

// Why an attachment `width` wide on a segment `length` long was removed, naming it.
std::string RemovalLine(const Objex* attachment, float width, float centre, float length) {
  std::string line = AttachmentName(attachment) + ": ";
  if (!std::isfinite(width) || !std::isfinite(centre) || !std::isfinite(length))
    return line + LocalizedString("its place on its wall could not be read.");
  // The lengths go in by hand: the table's text is never used as a format string.
  std::string why = LocalizedString("%1 wide, on a wall segment %2 long.");
  for (const auto& [key, value] : {std::pair{"%1", LengthText(width)}, std::pair{"%2", LengthText(length)}})
    if (const size_t at = why.find(key); at != std::string::npos) why.replace(at, 2, value);
  return line + why;
}

// One alert naming every attachment a refit removed and why.
void TellRemovedAttachments(const std::vector<std::string>& removed) {
  if (removed.empty()) return;
  ShowListAlert(LocalizedString("One or more components have been removed."),
                LocalizedString("The wall was not long enough to accommodate all of its attachments.  Each of "
                                "these was wider than its wall segment and was removed:"),
                removed);
}

}  // namespace

bool PlacedSegmentEnds(const Objex* attachment, const DoorWindowData* record, float start[2], float end[2]) {
  if (!attachment || !record || !start || !end) return false;
  const Poinz* first = attachment->firstPoint;
  const Poinz* second = first ? first->next : nullptr;
  if (!second) return false;
  const float c = record->startDistance, rest = record->remainingLength;
  if (!std::isfinite(c) || !std::isfinite(rest)) return false;
  const float mx = (first->position[0] + second->position[0]) / 2;
  const float mz = (first->position[2] + second->position[2]) / 2;
  // The direction along the wall: from the first end to the second, or (an attachment without
  // width, as a dimension) back from its depth point, which stands square off the middle.
  float ux = second->position[0] - first->position[0], uz = second->position[2] - first->position[2];
  float span = std::hypot(ux, uz);
  if (!(span > StillTolerance(mx, mz, 0))) {
    const Poinz* third = second->next;
    if (!third) return false;
    const float vx = third->position[0] - mx, vz = third->position[2] - mz;
    span = std::hypot(vx, vz);
    if (!(span > StillTolerance(mx, mz, 0))) return false;
    float unused = 0;
    const float across = GetLineLengthAndAngle(mx, mz, third->position[0], third->position[2], &unused);
    GetPointFromLengthAndAngle(record->flipHorizontal ? across - kHalfPi : across + kHalfPi, 1, &ux, &uz);
    span = 1;
  }
  ux /= span, uz /= span;
  start[0] = mx - ux * c, start[1] = mz - uz * c;
  end[0] = mx + ux * rest, end[1] = mz + uz * rest;
  return std::isfinite(start[0]) && std::isfinite(start[1]) && std::isfinite(end[0]) && std::isfinite(end[1]);
}

void KeepAttachmentAtStillEnd(Objex* attachment) {
  DoorWindowData* record = AttachmentData(attachment);
  if (!record || !record->anchorStart || !record->anchorEnd) return;
  float start[2], end[2];
  if (!PlacedSegmentEnds(attachment, record, start, end)) return;
  const float reach = std::fabs(record->startDistance) + std::fabs(record->remainingLength);
  if (SamePlace(start, record->anchorStart, reach)) return;
  const float length = SegmentLength(record->anchorStart, record->anchorEnd);
  if (SamePlace(end, record->anchorEnd, reach)) {
    // Only the start moved: the distance to the end stays.
    record->startDistance = length - record->remainingLength;
    return;
  }
  // Both ends moved. A segment moved whole keeps its length and carries its attachments; one
  // that grew or shrank at both ends (both ends typed, or one end dragged while the other was
  // nudged by a join) keeps each where it stood: its middle goes to the foot of where it stood
  // on the segment as it is now, which no way of drawing the wall changes.
  const float placed = record->startDistance + record->remainingLength;
  if (std::fabs(length - placed) <= StillTolerance(start[0], start[1], reach)) return;
  const Poinz* a = record->anchorStart;
  const Poinz* b = record->anchorEnd;
  // Across and along the segment as it is now, from its start.
  auto across = [&](const float p[2]) {
    return ((p[0] - a->position[0]) * (b->position[2] - a->position[2]) -
            (p[1] - a->position[2]) * (b->position[0] - a->position[0])) / length;
  };
  const float middle = length / 2 + (record->startDistance - record->remainingLength) / 2;
  const float tolerance = StillTolerance(start[0], start[1], reach + length);
  if (!(length > 0) || !(placed > 0) || !(std::fabs(across(start)) <= tolerance) ||
      !(std::fabs(across(end)) <= tolerance)) {
    // Its old place is off the segment's line (a record its points do not follow): the distance
    // from the middle is all that is known.
    record->startDistance = middle;
    return;
  }
  const float t = record->startDistance / placed;
  const float mx = start[0] + (end[0] - start[0]) * t, mz = start[1] + (end[1] - start[1]) * t;
  const float along = ((mx - a->position[0]) * (b->position[0] - a->position[0]) +
                       (mz - a->position[2]) * (b->position[2] - a->position[2])) / length;
  record->startDistance = std::isfinite(along) ? along : middle;
}

void KeepAttachmentOnSegment(Objex* attachment) {
  KeepAttachmentAtStillEnd(attachment);
  DoorWindowData* record = AttachmentData(attachment);
  if (!record || !record->anchorStart || !record->anchorEnd) return;
  const float length = SegmentLength(record->anchorStart, record->anchorEnd);
  const float w = record->width, c = record->startDistance;
  // One its segment cannot hold (wider than the segment and the leeway, or without a place)
  // is left for the refit to remove; one within the leeway stays where it stood.
  if (!(w <= length + kOpeningEndClearance) || !std::isfinite(c) || AttachmentFitsSegment(w, c, length)) return;
  record->startDistance = StartKeptOnSegment(c - w / 2, w, length) + w / 2;
}

float AttachmentDepthReach(const Objex* attachment, const DoorWindowData* record, const DocState* ds) {
  if (!attachment || !record) return 0;
  if (attachment->type != kObjAccessory) return record->height;
  // The accessory's depth (in the swing slot) beyond half the wall, converted as the accessory
  // tool, its move and its 3D panel convert it.
  const Objex* wall = attachment->parent;
  const float depth = std::fmax(kLeastAccessoryDepth, ConvertWorldToScreen(record->swingAngle(), ds, 0));
  return (wall ? ConvertWorldToScreen(wall->width, ds, 0) / 2 : 0) + depth;
}

void PlaceAttachmentDepthPoint(Poinz* third, const Poinz* a, const Poinz* b, float distance, float reach,
                               uint8_t flip) {
  // A damaged record (a reach or distance that is no number or runs past the plan's extent)
  // leaves the point where it is.
  constexpr float kPlanExtent = 1e6f;
  if (!third || !a || !b || !(std::fabs(reach) <= kPlanExtent) || !(std::fabs(distance) <= kPlanExtent)) return;
  float length = 0;
  const float angle = GetLineLengthAndAngle(a->position[0], a->position[2], b->position[0], b->position[2], &length);
  float mx = 0, mz = 0, dx = 0, dz = 0;
  GetPointFromLengthAndAngle(angle, distance, &mx, &mz);  // the middle, then across the wall
  GetPointFromLengthAndAngle(flip ? angle + kHalfPi : angle - kHalfPi, reach, &dx, &dz);
  third->position[0] = a->position[0] + mx + dx;
  third->position[1] = 0;
  third->position[2] = a->position[2] + mz + dz;
}

namespace {

// Whether a re-fit keeps an attachment `width` wide, its middle `centre` along a segment
// `length` long, on its segment (sliding it back when it sticks out past an end by more than the
// leeway), rather than removing it.
bool RefitKeeps(float width, float centre, float length) {
  return width <= length + kOpeningEndClearance && std::isfinite(centre);
}

// Refits one attachment; 1 when it was removed (its line added to `removed`, except for an
// attached dimension, which goes without a word).
int RefitAttachment(Objex* attachment, std::vector<std::string>* removed) {
  DocState* ds = CurDocState();
  if (!ds || !gCurDocument || !attachment) return 0;
  Objex* wall = attachment->parent;
  DoorWindowData* record = AttachmentData(attachment);
  if (!wall || !wall->layer || !record || !record->anchorStart || !record->anchorEnd) return 0;
  KeepAttachmentOnSegment(attachment);
  const Poinz* a = record->anchorStart;
  const Poinz* b = record->anchorEnd;
  const float length = SegmentLength(a, b);
  const float w = record->width;
  const float c = record->startDistance;
  // Only one its segment cannot hold goes (the rest is kept on it above, whatever rounding
  // left of the slide).
  if (!RefitKeeps(w, c, length)) {
    const bool dimension = attachment->subtype == kSubDimensionAttachment;
    if (!dimension && removed) removed->push_back(RemovalLine(attachment, w, c, length));
    DeleteObj(attachment);
    return dimension ? 0 : 1;
  }
  record->remainingLength = length - c;
  if (attachment->subtype == kSubDimensionAttachment) {
    UpdateDimWallAttachment(attachment);  // a dimension keeps its own geometry
    return 0;
  }
  Poinz* first = attachment->firstPoint;
  Poinz* second = first ? first->next : nullptr;
  if (first) PlaceOnSegment(first, a, b, c - w / 2, length);
  if (second) PlaceOnSegment(second, a, b, c + w / 2, length);
  if (Poinz* third = second ? second->next : nullptr)
    PlaceAttachmentDepthPoint(third, a, b, c, AttachmentDepthReach(attachment, record, ds), record->flipHorizontal);
  UpdateObjectBounds(attachment);
  BuildAttachmentFrame(attachment);
  return 0;
}

}  // namespace

void PlaceAttachmentByRecord(Objex* attachment, float width, float startDistance, float segmentLength) {
  if (RefitKeeps(width, startDistance, segmentLength)) UpdateWallAttachment(attachment);
  else BuildAttachmentFrame(attachment);
}

int UpdateWallAttachment(Objex* attachment) {
  std::vector<std::string> removed;
  const int gone = RefitAttachment(attachment, &removed);
  TellRemovedAttachments(removed);
  return gone;
}

namespace {
const Objex* sHeldRefitWall = nullptr;
}  // namespace

HeldWallRefit::HeldWallRefit(const Objex* wall) : saved_(sHeldRefitWall) { sHeldRefitWall = wall; }
HeldWallRefit::~HeldWallRefit() { sHeldRefitWall = saved_; }

namespace tools {
int UpdateAllWallAttachments(Objex* wall) {
  NoteServiceCall("UpdateAllWallAttachments", wall);
  if (!gCurDocument || !CurDocState() || !wall || wall == sHeldRefitWall) return 0;
  if (!DeferWallDimensionRefresh(wall) && !AppendedWallDimensionRefresh::MeasureCurrentFloor())
    UpdateAttachedDimLayer(gCurDocument->itsCurLayer);
  if (wall->type != kObjWall) return 0;
  int removed = 0;
  std::vector<std::string> lines;
  for (Objex* child = wall->firstChild; child;) {
    Objex* next = child->next;
    removed += RefitAttachment(child, &lines);
    child = next;
  }
  // The wall's box takes in its attachments where they now stand.
  UpdateObjectBounds(wall);
  TellRemovedAttachments(lines);
  return removed;
}
}  // namespace tools

// Refitting attachments moves no wall, so the current floor's dimensions measured once after
// the walk come out as when each wall's refit measured them all again, which made a floor of
// n walls take n whole-floor measurements.
void UpdateAllWallAttachmentsLayer(Layer* layer) {
  if (!layer || !layer->visible) return;
  WallDimensionRefreshBatch dimensions;
  for (Objex* o = layer->firstObject; o;) {
    Objex* next = o->next;
    UpdateAllWallAttachments(o);
    o = next;
  }
}

void UpdateAllWallAttachmentsAllLayers(Layer* firstLayer) {
  WallDimensionRefreshBatch dimensions;
  for (Layer* layer = firstLayer; layer; layer = layer->next) UpdateAllWallAttachmentsLayer(layer);
}

void TranslateWallAttachment() {
  NoteServiceCall("TranslateWallAttachment", gClickInfo.hitObject);
  ClickInfo click = gClickInfo;
  Objex* opening = click.hitObject;
  DoorWindowData* record = AttachmentData(opening);
  if (!gCurDocument || !CurDocState() || !record || !record->anchorStart || !record->anchorEnd || !opening->parent ||
      (opening->type != kObjDoor && opening->type != kObjWindow))
    return;
  Objex* wall = opening->parent;
  Poinz* first = opening->firstPoint;
  Poinz* second = first ? first->next : nullptr;
  if (!first || !second) return;
  Layer* layers = gCurDocument->itsLayers;
  auto selectOpening = [&] {
    SelectAllLayers(layers, kSelectOff, 1);
    SelectObj(opening, kSelectOn, 1);
  };
  uint8_t fixFirst = 0, fixSecond = 0;
  if (!PressedOpeningEnd(click, first, second, &fixFirst, &fixSecond) && !click.segmentHit && !click.insideHit) {
    Refresh();
    selectOpening();
    return;
  }
  Poinz* segStart = record->anchorStart;
  Poinz* segEnd = record->anchorEnd;
  const float length = SegmentLength(segStart, segEnd);
  const float usable = length + kOpeningEndClearance;
  const float w = record->width;
  const bool stretch = fixFirst || fixSecond;
  const float minDistance = stretch ? -w / 2 : 0;
  const float maxDistance = stretch ? length + w / 2 : length;
  FloatPoint a{first->position[0], first->position[2]};
  FloatPoint b{second->position[0], second->position[2]};
  const int moved = TrackDoorPlacement(wall, segStart, segEnd, w, usable, minDistance, maxDistance, click.where.x,
                                       click.where.y, &a, &b, fixFirst, fixSecond, opening->type, 1, record, nullptr);
  if (moved <= 0) {
    if (moved == 0) selectOpening();  // a click without a drag selects it, in place
    return;
  }
  if (stretch) record->width = GetLineLength(a.floatH, a.floatV, b.floatH, b.floatV);
  record->startDistance = DistanceAlong(segStart, segEnd, a.floatH, a.floatV) + record->width / 2;
  record->remainingLength = length - record->startDistance;
  PlaceOpeningEnds(first, second, a, b);
  if (!AttachmentFitsSegment(record->width, record->startDistance, length)) UpdateObjectBounds(opening);
  PlaceAttachmentByRecord(opening, record->width, record->startDistance, length);
  ReRenderObject(wall);
  Refresh();
  selectOpening();
}

void LimitWallObject(Objex* wall, Layer* layer) {
  if (!wall || wall->type != kObjWall || !wall->firstPoint || !wall->firstPoint->next) return;
  Poinz* first = wall->firstPoint;
  Poinz* second = first->next;
  if (!second->next) {
    LimitWall(wall, first, second, layer);
  } else {
    LimitWall(wall, second, first, layer);
    Poinz* last = second;
    while (last->next) last = last->next;
    LimitWall(wall, last->prev, last, layer);
  }
  Update3DWall(wall);
  UpdateAllWallAttachments(wall);
  ReRenderObject(wall);
}

void LimitWallLayer(Layer* layer, Layer* limitLayer) {
  if (!layer) return;
  for (Objex* o = LastObjectOfLayer(layer); o;) {
    Objex* previous = o->prev;
    LimitWallObject(o, limitLayer);
    o = previous;
  }
}
