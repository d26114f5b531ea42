// Wall ends and corners dragged with the move tool: every attachment of every kind keeps its
// distance from the end of its segment that stayed, whichever way the wall was drawn, which
// end moved, longer or shorter, on a wall alone and in a user's group; the refit that does it
// leaves a wall moved whole, and one re-fitted twice, as they were; one left sticking out a
// little is kept at either end.
#include <array>
#include <cmath>
#include <vector>

#include "ToolTestSupport.h"
#include "WallAttachmentKinds.h"
#include "WallTestSupport.h"
#include "model/Attachments.h"
#include "model/Delete.h"
#include "model/DocState.h"
#include "model/HitTest.h"
#include "model/Services.h"
#include "tools/ToolCodes.h"
#include "tools/WallAttachments.h"

namespace {

class WallAttachmentEnds : public WallPointDragTest {
 protected:
  // Drags a point of the wall, selected alone, from its place to (x, z).
  void dragPoint(Objex* wall, Poinz* p, int32_t x, int32_t z) {
    SelectAllLayers(doc.model.itsLayers, kSelectOff, 1);
    WallPointDragTest::dragPoint(wall, p, x, z);
  }
};

// Each kind at its own place along the segment from a to b, measured from `near`'s end (the
// segment's start when near == a): distances from that end.
std::vector<Objex*> HangEveryKind(Objex* wall, Poinz* a, Poinz* b, bool fromStart, float length,
                                  std::initializer_list<float> fromNear) {
  std::vector<Objex*> hung;
  auto d = fromNear.begin();
  for (const TestAttachmentKind& kind : TestAttachmentKinds()) {
    const float along = fromStart ? *d : length - *d;
    hung.push_back(HangTestAttachment(wall, a, b, kind, along, hung.size() % 2 == 1));
    if (d + 1 != fromNear.end()) ++d;
  }
  return hung;
}

// How far each point of each attachment of the wall stands from the plan point (x, z).
std::vector<float> DistancesFrom(const Objex* wall, float x, float z) {
  std::vector<float> d;
  for (const Objex* c = wall->firstChild; c; c = c->next)
    for (const Poinz* p = c->firstPoint; p; p = p->next)
      d.push_back(std::hypot(p->position[0] - x, p->position[2] - z));
  return d;
}

// A 20' wall (480 plan units) drawn west to east or east to west, a door 4'-3" (102) from its
// west end and every other kind further east. Its west or east end dragged 48 longer or 36
// shorter: nothing on it moves in the plan, on a wall alone and in groups 1 to 3 deep.
TEST_F(WallAttachmentEnds, AnEndDragLeavesEveryAttachmentWhereItStood) {
  for (const bool drawnWestward : {false, true})
    for (const bool westEnd : {false, true})
      for (const float change : {48.0f, -36.0f})
        for (int depth = 0; depth <= 3; ++depth) {
          SCOPED_TRACE(::testing::Message() << (drawnWestward ? "drawn east to west, " : "drawn west to east, ")
                                            << (westEnd ? "west" : "east") << " end " << change << ", groups "
                                            << depth);
          DeleteLayerObjects(doc.model.itsCurLayer);
          Objex* wall = drawnWestward ? AddTestWall(doc, {{480, 0}, {0, 0}}) : AddTestWall(doc, {{0, 0}, {480, 0}});
          Poinz* a = wall->firstPoint;
          Poinz* b = a->next;
          HangEveryKind(wall, a, b, !drawnWestward, 480, {102, 200, 300, 340, 380, 430});
          Objex* top = wall;
          for (int k = 0; k < depth; ++k) top = doc.groupAround(top);
          const std::vector<std::array<float, 2>> before = AttachmentPlaces(wall);
          Poinz* moved = (westEnd != drawnWestward) ? a : b;
          const float x = moved->position[0] + (westEnd ? -change : change);
          dragPoint(wall, moved, static_cast<int32_t>(x), 0);
          ASSERT_FLOAT_EQ(moved->position[0], x);
          ExpectPlacesMovedBy(before, AttachmentPlaces(wall), 0, 0);
          ExpectWallAttachmentsInStep(wall);
        }
}

// An L of two segments drawn either way round, every kind on each; its corner dragged out and
// in: on each segment every attachment keeps its distance from the segment's far end (which
// stayed), on a segment that only grew and on segments that turned.
TEST_F(WallAttachmentEnds, ACornerDragKeepsEachSegmentsAttachmentsFromItsFarEnd) {
  for (const bool reversed : {false, true})
    for (const std::array<int32_t, 2> corner : {std::array<int32_t, 2>{528, 0}, {450, -40}}) {
      SCOPED_TRACE(::testing::Message() << (reversed ? "drawn from the south end" : "drawn from the west end")
                                        << ", corner to " << corner[0] << ", " << corner[1]);
      DeleteLayerObjects(doc.model.itsCurLayer);
      Objex* wall = reversed ? AddTestWall(doc, {{480, 300}, {480, 0}, {0, 0}})
                             : AddTestWall(doc, {{0, 0}, {480, 0}, {480, 300}});
      Poinz* p0 = wall->firstPoint;
      Poinz* p1 = p0->next;
      Poinz* p2 = p1->next;
      // The west segment's attachments measured from the west end, the other's from the south.
      Objex* westWall = wall;
      const bool westFirst = !reversed;
      HangEveryKind(westWall, westFirst ? p0 : p1, westFirst ? p1 : p2, westFirst, 480, {60, 120, 170, 220, 260, 300});
      const size_t westCount = TestAttachmentKinds().size();
      HangEveryKind(wall, westFirst ? p1 : p0, westFirst ? p2 : p1, !westFirst, 300, {40, 80, 120, 160, 200, 240});
      const std::vector<float> fromWest = DistancesFrom(wall, 0, 0);
      const std::vector<float> fromSouth = DistancesFrom(wall, 480, 300);
      dragPoint(wall, p1, corner[0], corner[1]);
      // The drag may snap the corner on its way: it moved, by more than a wall's thickness.
      ASSERT_GT(std::hypot(p1->position[0] - 480, p1->position[2]), 20);
      ExpectWallAttachmentsInStep(wall);
      const std::vector<float> nowWest = DistancesFrom(wall, 0, 0);
      const std::vector<float> nowSouth = DistancesFrom(wall, 480, 300);
      ASSERT_EQ(nowWest.size(), fromWest.size());
      // Points of the first kinds belong to the west segment: 2 or 3 each, as hung.
      size_t point = 0, index = 0;
      for (const Objex* c = wall->firstChild; c; c = c->next, ++index)
        for (const Poinz* p = c->firstPoint; p; p = p->next, ++point) {
          // The depth points stand off the wall: only the ends lie on its line.
          if (p != c->firstPoint && p != c->firstPoint->next) continue;
          if (index < westCount) EXPECT_NEAR(nowWest[point], fromWest[point], 0.05f) << "west segment, " << index;
          else EXPECT_NEAR(nowSouth[point], fromSouth[point], 0.05f) << "south segment, " << index;
        }
    }
}

// Every kind but the dimension hung flush with the west or the east end of a 480 wall drawn
// either way; that end dragged 3 in: each attachment sticks out 3 and is kept where it stood at
// either end, not dropped when the end is the wall's start; alone and in a group.
TEST_F(WallAttachmentEnds, AnAttachmentStickingOutAfterAnEndMovedInIsKeptAtEitherEnd) {
  for (const bool drawnWestward : {false, true})
    for (const bool westEnd : {false, true})
      for (int depth = 0; depth <= 1; ++depth) {
        SCOPED_TRACE(::testing::Message() << (drawnWestward ? "drawn east to west, " : "drawn west to east, ")
                                          << (westEnd ? "west" : "east") << " end, groups " << depth);
        DeleteLayerObjects(doc.model.itsCurLayer);
        Objex* wall = drawnWestward ? AddTestWall(doc, {{480, 0}, {0, 0}}) : AddTestWall(doc, {{0, 0}, {480, 0}});
        Poinz* a = wall->firstPoint;
        Poinz* b = a->next;
        size_t hung = 0;
        for (const TestAttachmentKind& kind : TestAttachmentKinds()) {
          if (kind.subtype == kSubDimensionAttachment) continue;
          const float fromWest = westEnd ? kind.width / 2 : 480 - kind.width / 2;
          HangTestAttachment(wall, a, b, kind, drawnWestward ? 480 - fromWest : fromWest, hung++ % 2 == 1);
        }
        Objex* top = wall;
        for (int k = 0; k < depth; ++k) top = doc.groupAround(top);
        const std::vector<std::array<float, 2>> before = AttachmentPlaces(wall);
        Poinz* moved = (westEnd != drawnWestward) ? a : b;
        const float x = westEnd ? 3 : 477;
        dragPoint(wall, moved, static_cast<int32_t>(x), 0);
        ASSERT_FLOAT_EQ(moved->position[0], x);
        size_t kept = 0;
        for (const Objex* c = wall->firstChild; c; c = c->next) ++kept;
        ASSERT_EQ(kept, hung);
        ExpectPlacesMovedBy(before, AttachmentPlaces(wall), 0, 0);
        ExpectWallAttachmentsInStep(wall);
      }
}

// A wall moved whole carries its attachments along; a refit with nothing changed, or a second
// one, moves nothing.
TEST_F(WallAttachmentEnds, AWallMovedWholeCarriesItsAttachmentsAndARefitMovesNothing) {
  for (const bool reversed : {false, true}) {
    DeleteLayerObjects(doc.model.itsCurLayer);
    Objex* wall = reversed ? AddTestWall(doc, {{480, 0}, {0, 0}}) : AddTestWall(doc, {{0, 0}, {480, 0}});
    HangEveryKind(wall, wall->firstPoint, wall->firstPoint->next, !reversed, 480, {102, 200, 300, 340, 380, 430});
    const std::vector<std::array<float, 2>> placed = AttachmentPlaces(wall);
    UpdateAllWallAttachments(wall);
    UpdateAllWallAttachments(wall);
    ExpectPlacesMovedBy(placed, AttachmentPlaces(wall), 0, 0);
    for (Poinz* p = wall->firstPoint; p; p = p->next) p->position[0] += 100, p->position[2] += 40;
    UpdateAllWallAttachments(wall);
    ExpectPlacesMovedBy(placed, AttachmentPlaces(wall), 100, 40);
    ExpectWallAttachmentsInStep(wall);
  }
}

}  // namespace

namespace {

// Both ends of a segment moved out by different amounts (one dragged, the other nudged, or both
// typed): every attachment stays where it stood, on a wall drawn either way, longer or shorter,
// the far end moving more or less than the near one.
TEST_F(WallAttachmentEnds, BothEndsMovedUnevenlyLeaveEveryAttachmentWhereItStood) {
  for (const bool reversed : {false, true})
    for (const float west : {-0.5f, 0.5f, -20.0f})
      for (const float east : {20.0f, -20.0f, 0.25f}) {
        if (west + east == 0) continue;  // the same length: a wall moved whole carries them
        SCOPED_TRACE(testing::Message() << (reversed ? "drawn east to west" : "drawn west to east") << ", west end by "
                                        << west << ", east end by " << east);
        DeleteLayerObjects(doc.model.itsCurLayer);
        Objex* wall = reversed ? AddTestWall(doc, {{480, 0}, {0, 0}}) : AddTestWall(doc, {{0, 0}, {480, 0}});
        HangEveryKind(wall, wall->firstPoint, wall->firstPoint->next, !reversed, 480, {102, 200, 300, 340, 380, 400});
        const std::vector<std::array<float, 2>> placed = AttachmentPlaces(wall);
        Poinz* westEnd = reversed ? wall->firstPoint->next : wall->firstPoint;
        Poinz* eastEnd = reversed ? wall->firstPoint : wall->firstPoint->next;
        westEnd->position[0] -= west;  // out by `west`
        eastEnd->position[0] += east;
        UpdateAllWallAttachments(wall);
        ExpectPlacesMovedBy(placed, AttachmentPlaces(wall), 0, 0);
        ExpectWallAttachmentsInStep(wall);
      }
}

}  // namespace
