// Every kind of wall attachment hung on one segment as its tool leaves it (a door, a window, a
// receptacle, a flood light, an accessory and an attached dimension, placed by the wall's own
// refit), and the checks of where attachments stand: in step with their records (their ends
// on the segment at the start distance, the remaining length the rest of the segment) and in
// the plan, point by point, before and after an edit.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/Attachments.h"
#include "model/Records.h"
#include "tools/WallAttachments.h"

struct TestAttachmentKind {
  const char* name;
  int16_t type;
  int16_t subtype;
  float width;  // plan units
  float depth;  // the record's height: a door's leaf, a component's reach (plan units)
  int points;   // 2, or 3 with a depth point
};

// The kinds, each a little narrower than a door.
inline const std::vector<TestAttachmentKind>& TestAttachmentKinds() {
  static const std::vector<TestAttachmentKind> kinds{
      {"door", kObjDoor, kDoorHinged, 30, 30, 2},
      {"window", kObjWindow, kWindowRectangular, 24, 10, 2},
      {"receptacle", kObjComponent, 55, 12, 24, 3},
      {"flood light", kObjComponent, 83, 12, 24, 3},
      {"accessory", kObjAccessory, 0, 20, 40, 3},
      {"attached dimension", kObjComponent, kSubDimensionAttachment, 0, 60, 3},
  };
  return kinds;
}

// One attachment of the kind on the wall's segment from `a` to `b`, its middle `distance` from
// a, on the left of the segment when `flip`; placed by the refit as after its tool.
inline Objex* HangTestAttachment(Objex* wall, Poinz* a, Poinz* b, const TestAttachmentKind& kind, float distance,
                                 bool flip = false) {
  auto* data = static_cast<DoorWindowData*>(calloc(1, sizeof(DoorWindowData)));
  data->ownerType = kind.type == kObjComponent ? kind.subtype : kind.type;
  data->subtype = kind.type == kObjComponent ? 0 : kind.subtype;
  data->anchorStart = a;
  data->anchorEnd = b;
  data->startDistance = distance;
  data->width = kind.width;
  data->height = kind.depth;
  data->flipHorizontal = flip ? 1 : 0;
  const RGBColor white{65535, 65535, 65535};
  Objex* o = CreateObject(kind.type, kind.points == 3, 1, &white, &white, 1, 6, 0, nullptr, nullptr, nullptr, wall,
                          wall->layer, data);
  if (kind.type == kObjComponent) o->subtype = kind.subtype;
  o->levels = 1;
  for (int i = 0; i < kind.points; ++i)
    AppendPointToObject(CreatePoint(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, o), o);
  o->pointCount = static_cast<int16_t>(kind.points);
  AppendChildToObject(o, wall);
  EXPECT_EQ(UpdateWallAttachment(o), 0) << kind.name;
  return o;
}

// Where every point of every attachment of the wall stands, in child order.
inline std::vector<std::array<float, 2>> AttachmentPlaces(const Objex* wall) {
  std::vector<std::array<float, 2>> at;
  for (const Objex* c = wall->firstChild; c; c = c->next)
    for (const Poinz* p = c->firstPoint; p; p = p->next) at.push_back({p->position[0], p->position[2]});
  return at;
}

// Every point moved by (dx, dz) from where it stood.
inline void ExpectPlacesMovedBy(const std::vector<std::array<float, 2>>& before,
                                const std::vector<std::array<float, 2>>& after, float dx, float dz,
                                float tolerance = 0.02f) {
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_NEAR(after[i][0], before[i][0] + dx, tolerance) << "point " << i;
    EXPECT_NEAR(after[i][1], before[i][1] + dz, tolerance) << "point " << i;
  }
}

// Whether the attachment stands where its record puts it: its two ends on its segment, half
// its width either side of the start distance, and the remaining length the rest of the
// segment. The message says what is out of step (empty when all is).
inline std::string AttachmentOutOfStep(const Objex* attachment, float tolerance = 0.02f) {
  const DoorWindowData* r = AttachmentData(attachment);
  if (!r || !r->anchorStart || !r->anchorEnd) return "no record or anchors";
  const Poinz* first = attachment->firstPoint;
  const Poinz* second = first ? first->next : nullptr;
  if (!second) return "fewer than two points";
  const float sx = r->anchorStart->position[0], sz = r->anchorStart->position[2];
  const float ex = r->anchorEnd->position[0], ez = r->anchorEnd->position[2];
  const float length = std::hypot(ex - sx, ez - sz);
  if (!(length > 0)) return "a segment without length";
  const float ux = (ex - sx) / length, uz = (ez - sz) / length;
  auto at = [&](const Poinz* p, float along) {
    return std::hypot(p->position[0] - (sx + ux * along), p->position[2] - (sz + uz * along)) <= tolerance;
  };
  if (!at(first, r->startDistance - r->width / 2)) return "first end off its place along the segment";
  if (!at(second, r->startDistance + r->width / 2)) return "second end off its place along the segment";
  if (std::fabs(r->startDistance + r->remainingLength - length) > tolerance) return "remaining length out of step";
  return {};
}

// Every attachment of the wall in step with its record.
inline void ExpectWallAttachmentsInStep(const Objex* wall) {
  for (const Objex* c = wall->firstChild; c; c = c->next)
    EXPECT_EQ(AttachmentOutOfStep(c), "") << "attachment type " << c->type << " subtype " << c->subtype;
}
