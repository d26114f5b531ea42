// An attachment left sticking out past an end of its segment (the end or a corner dragged in, the
// end set as joins and trims set it, a point added under it, a wall pasted) slides back along it
// until it sticks out no more than the leeway, as the placing tools place it, never by more than
// it stuck out; only one wider than its segment and the leeway is removed, and the one alert
// names each removed and says why.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "ToolTestSupport.h"
#include "WallAttachmentKinds.h"
#include "WallTestSupport.h"
#include "files/Clipboard.h"
#include "model/AddRemovePoints.h"
#include "model/Attachments.h"
#include "model/Delete.h"
#include "model/DocState.h"
#include "model/HitTest.h"
#include "model/PaletteLinks.h"
#include "model/PlanarTransforms.h"
#include "model/Readouts.h"
#include "model/Records.h"
#include "model/Services.h"
#include "platform/Alerts.h"
#include "platform/TemporaryFolder.h"
#include "tools/WallAttachments.h"

namespace {

// How far an attachment may stand past either end of its segment (plan units).
constexpr float kLeeway = 5;

class WallAttachmentSlide : public WallPointDragTest {
 protected:
  void dragPoint(Objex* wall, Poinz* p, int32_t x, int32_t z) {
    SelectAllLayers(doc.model.itsLayers, kSelectOff, 1);
    WallPointDragTest::dragPoint(wall, p, x, z);
  }
  int children(const Objex* wall) const {
    int n = 0;
    for (const Objex* c = wall->firstChild; c; c = c->next) ++n;
    return n;
  }
  // A plan length as the design's readouts show it.
  std::string shown(float planUnits) {
    char text[kReadoutTextSize] = {};
    ConvertInchesToStr(ConvertScreenToWorld(planUnits, doc.ds(), 0), text);
    return text;
  }
};

// Every kind hung flush with the west or the east end of a 480 wall drawn either way, that end
// then moved in by 3, 12 or 40 (dragged with the move tool, or set as joins and trims set it and
// refitted): within the leeway it stays where it stood; further out it slides back until it
// sticks out just the leeway, by less than it stuck out, in step with its record; no alert.
TEST_F(WallAttachmentSlide, EveryKindSlidesBackNoFurtherThanItSticksOutAtEitherEnd) {
  for (const bool dragged : {true, false})
    for (const TestAttachmentKind& kind : TestAttachmentKinds())
      for (const bool drawnWestward : {false, true})
        for (const bool westEnd : {false, true})
          for (const float stickOut : {3.0f, 12.0f, 40.0f}) {
            SCOPED_TRACE(::testing::Message() << kind.name << (dragged ? ", dragged" : ", set") << ", "
                                              << (drawnWestward ? "drawn east to west, " : "drawn west to east, ")
                                              << (westEnd ? "west" : "east") << " end in by " << stickOut);
            DeleteLayerObjects(doc.model.itsCurLayer);
            Objex* wall =
                drawnWestward ? AddTestWall(doc, {{480, 0}, {0, 0}}) : AddTestWall(doc, {{0, 0}, {480, 0}});
            Poinz* a = wall->firstPoint;
            Poinz* b = a->next;
            const float fromWest = westEnd ? kind.width / 2 : 480 - kind.width / 2;
            Objex* hung = HangTestAttachment(wall, a, b, kind, drawnWestward ? 480 - fromWest : fromWest, westEnd);
            const std::vector<std::array<float, 2>> before = AttachmentPlaces(wall);
            ScopedAlertRecorder alerts;
            Poinz* moved = (westEnd != drawnWestward) ? a : b;
            const float x = westEnd ? stickOut : 480 - stickOut;
            if (dragged) {
              dragPoint(wall, moved, static_cast<int32_t>(x), 0);
            } else {
              moved->position[0] = x;
              UpdateAllWallAttachments(wall);
            }
            ASSERT_FLOAT_EQ(moved->position[0], x);
            ASSERT_EQ(wall->firstChild, hung);
            const float slide = std::fmax(0.0f, stickOut - kLeeway);
            ExpectPlacesMovedBy(before, AttachmentPlaces(wall), westEnd ? slide : -slide, 0);
            ExpectWallAttachmentsInStep(wall);
            EXPECT_TRUE(alerts.shown.empty());
          }
}

// Each kind on a wall drawn either way, its west end moved in until the wall is the leeway
// shorter than the attachment is wide: it stays, slid east to stick out the leeway. A little
// shorter still, it goes: one alert for the wall names every one removed, its width and its segment's
// length, in feet and inches or metres at the plan's scale; a dimension (no width) stays.
TEST_F(WallAttachmentSlide, OnlyOneWiderThanItsSegmentAndTheLeewayGoesAndTheAlertNamesIt) {
  for (const auto& [metric, scale] : {std::pair{false, 48.0f}, {false, 96.0f}, {true, 50.0f}, {true, 100.0f}})
    for (const bool drawnWestward : {false, true}) {
      SCOPED_TRACE(::testing::Message() << (metric ? "metric 1:" : "imperial, scale ") << scale
                                        << (drawnWestward ? ", drawn east to west" : ", drawn west to east"));
      doc.ds()->measureSystem = metric ? kMeasureMetric : kMeasureImperial;
      doc.ds()->planScale = scale;
      for (const TestAttachmentKind& kind : TestAttachmentKinds()) {
        if (kind.width == 0) continue;
        SCOPED_TRACE(kind.name);
        DeleteLayerObjects(doc.model.itsCurLayer);
        Objex* wall = drawnWestward ? AddTestWall(doc, {{480, 0}, {0, 0}}) : AddTestWall(doc, {{0, 0}, {480, 0}});
        Poinz* west = drawnWestward ? wall->firstPoint->next : wall->firstPoint;
        HangTestAttachment(wall, wall->firstPoint, wall->firstPoint->next, kind, 240);
        ScopedAlertRecorder alerts;
        west->position[0] = 480 - (kind.width - kLeeway);
        EXPECT_EQ(UpdateAllWallAttachments(wall), 0);
        ASSERT_EQ(children(wall), 1);
        ExpectWallAttachmentsInStep(wall);
        // Slid east until it sticks out just the leeway past the west end.
        const Poinz* first = wall->firstChild->firstPoint;
        EXPECT_NEAR(std::fmin(first->position[0], first->next->position[0]), west->position[0] - kLeeway, 0.02f);
        EXPECT_TRUE(alerts.shown.empty());
        west->position[0] = 480 - (kind.width - kLeeway - 0.5f);
        EXPECT_EQ(UpdateAllWallAttachments(wall), 1);
        EXPECT_EQ(children(wall), 0);
        ASSERT_EQ(alerts.shown.size(), 1u);
      }
      // Every kind on one wall cut down to 6: one alert names each of those removed and why.
      DeleteLayerObjects(doc.model.itsCurLayer);
      Objex* wall = drawnWestward ? AddTestWall(doc, {{480, 0}, {0, 0}}) : AddTestWall(doc, {{0, 0}, {480, 0}});
      Poinz* east = drawnWestward ? wall->firstPoint : wall->firstPoint->next;
      float along = 40;
      for (const TestAttachmentKind& kind : TestAttachmentKinds()) {
        HangTestAttachment(wall, wall->firstPoint, wall->firstPoint->next, kind, drawnWestward ? 480 - along : along);
        along += 40;
      }
      ScopedAlertRecorder alerts;
      east->position[0] = 6;
      EXPECT_EQ(UpdateAllWallAttachments(wall), 5);
      ASSERT_EQ(children(wall), 1);  // the dimension, slid back onto the wall
      EXPECT_EQ(wall->firstChild->subtype, kSubDimensionAttachment);
      ExpectWallAttachmentsInStep(wall);
      ASSERT_EQ(alerts.shown.size(), 1u);
      EXPECT_EQ(alerts.shown[0].message, "One or more components have been removed.");
      std::string informative =
          "The wall was not long enough to accommodate all of its attachments.  Each of these was wider than its "
          "wall segment and was removed:";
      for (const auto& [name, width] : {std::pair{"Door", 30.0f}, {"Window", 24.0f}, {"Receptacle 110V", 12.0f},
                                        {"Flood Light", 12.0f}, {"Accessory", 20.0f}})
        informative += "\n" + std::string(name) + ": " + shown(width) + " wide, on a wall segment " + shown(6) +
                       " long.";
      EXPECT_EQ(alerts.shown[0].informative, informative);
    }
  // The lengths as a user in each system reads them.
  doc.ds()->measureSystem = kMeasureImperial;
  doc.ds()->planScale = 48;
  EXPECT_EQ(shown(30), "20\"");
  doc.ds()->measureSystem = kMeasureMetric;
  doc.ds()->planScale = 50;
  EXPECT_EQ(shown(72), "1270 mm");
}

// The reported flat: an interior wall 3.5 m long, drawn from its north end or its south end, a
// 0.91 m single sink 5 cm from its north end; that end dragged in by 0.4 m at 1:50 and 1:100.
// The 3.1 m wall holds the sink: it stays on it, sticking out no more than the leeway, moved by
// less than it stuck out; no alert. Undone by hand (the end put back), it stays where it slid.
TEST_F(WallAttachmentSlide, ASinkNearTheEndOfAWallShortenedByAnEndDragStaysOnIt) {
  doc.ds()->measureSystem = kMeasureMetric;
  for (const float scale : {50.0f, 100.0f})
    for (const bool fromSouth : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "1:" << scale
                                        << (fromSouth ? ", drawn from the south" : ", from the north"));
      doc.ds()->planScale = scale;
      auto metres = [&](float m) { return ConvertWorldToScreen(m / 0.0254f, doc.ds(), 0); };
      DeleteLayerObjects(doc.model.itsCurLayer);
      // North is up the plan: the north end at z 0, the south end 3.5 m down.
      const float south = std::round(metres(3.5f));
      Objex* wall = fromSouth ? AddTestWall(doc, {{0, south}, {0, 0}}) : AddTestWall(doc, {{0, 0}, {0, south}});
      Poinz* north = fromSouth ? wall->firstPoint->next : wall->firstPoint;
      const TestAttachmentKind sink{"single sink", kObjComponent, 91, metres(0.91f), metres(0.56f), 3};
      const float fromNorth = metres(0.05f) + sink.width / 2;
      Objex* hung = HangTestAttachment(wall, wall->firstPoint, wall->firstPoint->next, sink,
                                       fromSouth ? south - fromNorth : fromNorth);
      ScopedAlertRecorder alerts;
      const float northEnd = std::round(metres(0.4f));
      dragPoint(wall, north, 0, static_cast<int32_t>(northEnd));
      ASSERT_FLOAT_EQ(north->position[2], northEnd);
      ASSERT_EQ(wall->firstChild, hung);
      EXPECT_TRUE(alerts.shown.empty());
      ExpectWallAttachmentsInStep(wall);
      const float sinkNorth = std::fmin(hung->firstPoint->position[2], hung->firstPoint->next->position[2]);
      const float stuckOut = northEnd - metres(0.05f);
      EXPECT_NEAR(sinkNorth, northEnd - kLeeway, 0.02f);
      EXPECT_LE(sinkNorth - metres(0.05f), stuckOut);
      north->position[2] = 0;
      UpdateAllWallAttachments(wall);
      EXPECT_NEAR(std::fmin(hung->firstPoint->position[2], hung->firstPoint->next->position[2]), northEnd - kLeeway,
                  0.02f);
    }
}

// A point added under a window leaves it on one of the two new segments, sticking out past the
// new point: it slides back onto the segment that holds its middle, whichever way the wall was
// drawn, and stays there.
TEST_F(WallAttachmentSlide, APointAddedUnderAnAttachmentSlidesItOntoItsPiece) {
  for (const bool drawnWestward : {false, true})
    for (const float middle : {195.0f, 205.0f}) {
      SCOPED_TRACE(::testing::Message() << (drawnWestward ? "drawn east to west, " : "drawn west to east, ")
                                        << "middle at " << middle);
      DeleteLayerObjects(doc.model.itsCurLayer);
      Objex* wall = drawnWestward ? AddTestWall(doc, {{400, 0}, {0, 0}}) : AddTestWall(doc, {{0, 0}, {400, 0}});
      const TestAttachmentKind& window = TestAttachmentKinds()[1];
      Objex* hung = HangTestAttachment(wall, wall->firstPoint, wall->firstPoint->next, window,
                                       drawnWestward ? 400 - middle : middle);
      ScopedAlertRecorder alerts;
      ASSERT_NE(AddPointAtPosition(wall, wall->firstPoint, doc.ds(), 200, 0, 0), nullptr);
      ASSERT_EQ(wall->firstChild, hung);
      EXPECT_TRUE(alerts.shown.empty());
      ExpectWallAttachmentsInStep(wall);
      const float west = std::fmin(hung->firstPoint->position[0], hung->firstPoint->next->position[0]);
      // On the piece that held its middle, at most the leeway past the new point.
      EXPECT_NEAR(west, middle < 200 ? 200 + kLeeway - window.width : 200 - kLeeway, 0.02f);
    }
}

// Every kind hung flush with the corner of an L drawn either way round, on its west segment; the
// corner dragged 40 west: each slides back along the segment to stick out just the leeway past
// the corner.
// Then every kind flush with the free end of a wall that runs 40 past a crossing wall, the wall
// trimmed to the crossing wall as joins trim it: each slides back the same way.
TEST_F(WallAttachmentSlide, ACornerDragAndATrimSlideEveryKindBack) {
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "drawn from the south end" : "drawn from the west end");
    DeleteLayerObjects(doc.model.itsCurLayer);
    Objex* wall = reversed ? AddTestWall(doc, {{480, 300}, {480, 0}, {0, 0}})
                           : AddTestWall(doc, {{0, 0}, {480, 0}, {480, 300}});
    Poinz* corner = wall->firstPoint->next;
    Poinz* west = reversed ? corner->next : wall->firstPoint;
    Poinz* a = reversed ? corner : west;
    Poinz* b = reversed ? west : corner;
    for (const TestAttachmentKind& kind : TestAttachmentKinds())
      HangTestAttachment(wall, a, b, kind, reversed ? kind.width / 2 : 480 - kind.width / 2);
    ScopedAlertRecorder alerts;
    dragPoint(wall, corner, 440, 0);
    // The drag may snap the corner on its way: it moved in by more than the leeway.
    const float length = std::hypot(corner->position[0], corner->position[2]);
    ASSERT_LT(length, 480 - 2 * kLeeway);
    ASSERT_EQ(children(wall), static_cast<int>(TestAttachmentKinds().size()));
    ExpectWallAttachmentsInStep(wall);
    // Each end's distance along the west segment from its still west end: the far one just the
    // leeway past the corner.
    for (const Objex* c = wall->firstChild; c; c = c->next) {
      float far = -1e9f;
      for (const Poinz* p = c->firstPoint; p != c->firstPoint->next->next; p = p->next)
        far = std::fmax(far, (p->position[0] * corner->position[0] + p->position[2] * corner->position[2]) / length);
      EXPECT_NEAR(far, length + kLeeway, 0.05f) << "type " << c->type << " subtype " << c->subtype;
    }
    EXPECT_TRUE(alerts.shown.empty());
  }
  // A two-point wall is trimmed at its last point: the east end of one drawn eastward, the west
  // end of one drawn westward.
  for (const bool drawnWestward : {false, true}) {
    SCOPED_TRACE(drawnWestward ? "trimmed, drawn east to west" : "trimmed, drawn west to east");
    DeleteLayerObjects(doc.model.itsCurLayer);
    const float crossing = drawnWestward ? 38 : 442;
    AddTestWall(doc, {{crossing, -100}, {crossing, 100}});
    Objex* wall = drawnWestward ? AddTestWall(doc, {{480, 0}, {0, 0}}) : AddTestWall(doc, {{0, 0}, {480, 0}});
    for (const TestAttachmentKind& kind : TestAttachmentKinds())
      HangTestAttachment(wall, wall->firstPoint, wall->firstPoint->next, kind, 480 - kind.width / 2);
    const std::vector<std::array<float, 2>> before = AttachmentPlaces(wall);
    ScopedAlertRecorder alerts;
    LimitWallObject(wall, doc.model.itsCurLayer);
    const float end = wall->firstPoint->next->position[0];
    ASSERT_NEAR(end, crossing, 6);  // at the crossing wall
    const float trimmed = std::fabs(end - (drawnWestward ? 0 : 480));
    ASSERT_EQ(children(wall), static_cast<int>(TestAttachmentKinds().size()));
    ExpectPlacesMovedBy(before, AttachmentPlaces(wall), (drawnWestward ? 1 : -1) * (trimmed - kLeeway), 0);
    ExpectWallAttachmentsInStep(wall);
    EXPECT_TRUE(alerts.shown.empty());
  }
}

// A wall whose window stands 20 past the wall's end (as a design of a version with a smaller
// leeway left it), drawn either way, copied and pasted: the pasted wall's window is slid back
// until it sticks out just the leeway; no alert.
TEST_F(WallAttachmentSlide, APastedWallsWindowStickingOutSlidesBackOntoIt) {
  ASSERT_TRUE(CreateApplicationTemporaryFolder());
  for (const bool drawnWestward : {false, true}) {
    SCOPED_TRACE(drawnWestward ? "drawn east to west" : "drawn west to east");
    DeleteLayerObjects(doc.model.itsCurLayer);
    Objex* wall = drawnWestward ? AddTestWall(doc, {{480, 0}, {0, 0}}) : AddTestWall(doc, {{0, 0}, {480, 0}});
    const TestAttachmentKind& kind = TestAttachmentKinds()[1];
    Objex* window = HangTestAttachment(wall, wall->firstPoint, wall->firstPoint->next, kind, 240);
    DoorWindowData* r = AttachmentData(window);
    r->startDistance = 480 + 20 - kind.width / 2;
    r->remainingLength = 480 - r->startDistance;
    const float dir = drawnWestward ? -1 : 1;
    window->firstPoint->position[0] = wall->firstPoint->position[0] + dir * (r->startDistance - kind.width / 2);
    window->firstPoint->next->position[0] = wall->firstPoint->position[0] + dir * (r->startDistance + kind.width / 2);
    SelectAllLayers(doc.model.itsLayers, kSelectOff, 1);
    SelectObj(wall, kSelectOn, 1);
    DoCopyObjects();
    ScopedAlertRecorder alerts;
    DoPasteObjects();
    Objex* pasted = LastObjectOfLayer(doc.model.itsCurLayer);
    ASSERT_NE(pasted, wall);
    ASSERT_EQ(pasted->type, kObjWall);
    ASSERT_NE(pasted->firstChild, nullptr);
    EXPECT_EQ(AttachmentOutOfStep(pasted->firstChild), "");
    const DoorWindowData* p = AttachmentData(pasted->firstChild);
    EXPECT_NEAR(p->startDistance + kind.width / 2, 480 + kLeeway, 0.02f);
    EXPECT_TRUE(alerts.shown.empty());
  }
  FreeClipBoardPaletteList();
}

}  // namespace
