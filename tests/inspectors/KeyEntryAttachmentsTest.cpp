// Key entry on walls with attachments: a wall's red or green end, or both ends, typed longer or
// shorter leaves every door, window, fixture and attached dimension where it stood, whichever
// way the wall was drawn, through undo and redo; with linked points the walls moved whole carry
// theirs and the walls that grew or shrank at one end keep theirs, alone and in groups; one left
// sticking out past an end typed in slides back onto its wall.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "WallAttachmentKinds.h"
#include "WallMeasures.h"
#include "app/Win32EventHandler.h"
#include "files/Undo.h"
#include "inspectors/KeyEntryControllers.h"
#include "inspectors/SheetTestSupport.h"
#include "model/Delete.h"
#include "model/DocState.h"
#include "model/LineGeometry.h"
#include "model/PlanarTransforms.h"
#include "model/Grouping.h"
#include "model/HitTest.h"
#include "model/Records.h"
#include "platform/Alerts.h"

namespace {

class KeyEntryAttachments : public SheetTest {
 protected:
  void TearDown() override {
    KeyEntryController::sDirection = 1;
    KeyEntryController::sKeyEntryLinked = 0;
    SheetTest::TearDown();
  }
  // The design after an undo or redo, which reads it back.
  void readBack() {
    model = doc->documentModel();
    ds = model->itsDocState;
    gCurDocument = model;
  }
  float feet(float f) const { return ConvertWorldToScreen(f * 12, ds, 0); }
  // A 4" wall through the two plan points, its red handle on its first point.
  Objex* addWall(float x1, float z1, float x2, float z2) {
    Objex* w = AddPlanLine(model->itsCurLayer, x1, z1, x2, z2);
    w->type = kObjWall;
    w->subtype = kSubExteriorWall;
    w->width = 4;
    for (Poinz* p = w->firstPoint; p; p = p->next) p->segmentFloats[0] = 96;
    w->firstPoint->keyEntryMark = 1;
    w->firstPoint->next->keyEntryMark = -1;
    UpdateObjectBounds(w);
    return w;
  }
  // The length typed for `planUnits`: feet and inches in an imperial design, metres in a metric one.
  QString typed(float planUnits) const {
    const float inches = ConvertScreenToWorld(planUnits, ds, 0);
    return ds->measureSystem == kMeasureMetric ? QString::number(inches * 0.0254, 'f', 6) + " m"
                                               : QString::number(inches, 'f', 4) + "\"";
  }
};

// The reported wall: 20' drawn east to west (and west to east), a door 4'-3" from its west end
// and every other kind of attachment further east. Key Entry on its east or west end, 4' longer
// or 3' shorter: nothing on it moves; undo puts the wall back with everything where it was, redo
// the edit. Imperial at 1/4" and metric at 1:50.
TEST_F(KeyEntryAttachments, EitherEndTypedLongerOrShorterLeavesEveryAttachmentInPlace) {
  for (const bool metric : {false, true}) {
    ds->measureSystem = metric ? kMeasureMetric : kMeasureImperial;
    ds->planScale = metric ? 50 : 48;
    const float length = feet(20);
    for (const bool drawnWestward : {true, false})
      for (const bool eastEnd : {true, false})
        for (const float change : {feet(4), -feet(3)}) {
          SCOPED_TRACE(::testing::Message() << (metric ? "metric, " : "imperial, ")
                                            << (drawnWestward ? "drawn east to west, " : "drawn west to east, ")
                                            << (eastEnd ? "east" : "west") << " end, " << change);
          DeleteLayerObjects(model->itsCurLayer);
          Objex* wall = drawnWestward ? addWall(length, 0, 0, 0) : addWall(0, 0, length, 0);
          Poinz* a = wall->firstPoint;
          Poinz* b = a->next;
          std::vector<float> fromWest{feet(4.25f), feet(7), feet(10), feet(12), feet(14), feet(16)};
          size_t k = 0;
          for (const TestAttachmentKind& kind : TestAttachmentKinds()) {
            const float d = fromWest[k++];
            HangTestAttachment(wall, a, b, kind, drawnWestward ? length - d : d, k % 2 == 0);
          }
          StoreUndo("Add Wall");  // the snapshot an undo comes back to
          const std::vector<std::array<float, 2>> before = AttachmentPlaces(wall);
          const bool startMoves = eastEnd == drawnWestward;
          Win32EventHandler::sharedEventHandler()->keyEntrySheetForObject(wall, a, b);
          auto* s = sheet<KeyEntryController>();
          ASSERT_NE(s, nullptr);
          s->lengthText->setText(typed(length + change));
          s->locationButtons->button(startMoves ? 2 : 3)->setChecked(true);
          s->linkButton->setChecked(false);
          ok();
          ASSERT_EQ(lastUndo(), "Resize Segment");
          Poinz* moved = startMoves ? a : b;
          EXPECT_NEAR(moved->position[0], (eastEnd ? length + change : -change), 0.05f);
          const std::vector<std::array<float, 2>> after = AttachmentPlaces(wall);
          ExpectPlacesMovedBy(before, after, 0, 0);
          ExpectWallAttachmentsInStep(wall);
          ASSERT_TRUE(doc->undoManager().undo());
          readBack();
          wall = theOnlyWall();
          ASSERT_NE(wall, nullptr);
          ExpectPlacesMovedBy(before, AttachmentPlaces(wall), 0, 0);
          ExpectWallAttachmentsInStep(wall);
          ASSERT_TRUE(doc->undoManager().redo());
          readBack();
          wall = theOnlyWall();
          ASSERT_NE(wall, nullptr);
          ExpectPlacesMovedBy(after, AttachmentPlaces(wall), 0, 0);
          ExpectWallAttachmentsInStep(wall);
        }
  }
}

// Both ends typed: the wall grows or shrinks evenly about its middle and what stands on it stays
// where it stood, not shifted half the change towards the end the wall was drawn from: both
// ways of drawing, longer and shorter, alone and in groups 1 and 2 deep.
TEST_F(KeyEntryAttachments, BothEndsTypedLeaveEveryAttachmentInPlaceWhicheverWayTheWallWasDrawn) {
  const float length = 240;
  for (const bool drawnWestward : {true, false})
    for (const float change : {48.0f, -30.0f})
      for (int depth = 0; depth <= 2; ++depth) {
        SCOPED_TRACE(::testing::Message() << (drawnWestward ? "drawn east to west, " : "drawn west to east, ")
                                          << change << ", groups " << depth);
        DeleteLayerObjects(model->itsCurLayer);
        Objex* wall = drawnWestward ? addWall(length, 0, 0, 0) : addWall(0, 0, length, 0);
        Poinz* a = wall->firstPoint;
        Poinz* b = a->next;
        const std::vector<float> fromWest{51, 84, 120, 144, 168, 186};
        size_t k = 0;
        for (const TestAttachmentKind& kind : TestAttachmentKinds()) {
          const float d = fromWest[k++];
          HangTestAttachment(wall, a, b, kind, drawnWestward ? length - d : d, k % 2 == 0);
        }
        for (int g = 0; g < depth; ++g) {
          SelectAllLayers(model->itsLayers, kSelectOn, 1);
          Win32EventHandler::sharedEventHandler()->groupObjects();
        }
        const std::vector<std::array<float, 2>> before = AttachmentPlaces(wall);
        float initial = 0;
        const float angle = GetLineLengthAndAngle(a->position[0], a->position[2], b->position[0], b->position[2],
                                                  &initial);
        ASSERT_EQ(ResizeKeyEntrySegment(wall, a, b, initial, initial + change, angle, 1, false), SegmentResize::kMoved);
        const float west = std::fmin(a->position[0], b->position[0]), east = std::fmax(a->position[0], b->position[0]);
        EXPECT_NEAR(west, -change / 2, 0.05f);
        EXPECT_NEAR(east, length + change / 2, 0.05f);
        ExpectPlacesMovedBy(before, AttachmentPlaces(wall), 0, 0);
        ExpectWallAttachmentsInStep(wall);
      }
}

// Four walls round a rectangle joined at the corners, each drawn either way round, a door, a
// window and a flood light on each. One end of one wall typed 4' longer or 18" shorter with
// linked points: the wall across moves whole and carries its attachments; the
// walls whose one end followed keep theirs in place; alone and in groups 1 to 3 deep.
TEST_F(KeyEntryAttachments, LinkedPointsMoveAttachmentsOnlyWithTheWallsThatMoveWhole) {
  constexpr std::array<std::array<float, 2>, 4> kCorners{{{-144, -96}, {144, -96}, {144, 96}, {-144, 96}}};
  const std::vector<TestAttachmentKind>& kinds = TestAttachmentKinds();
  // Kinds whose places the walls across do not change (a dimension measures to them).
  const std::array<const TestAttachmentKind*, 3> hung{&kinds[0], &kinds[1], &kinds[3]};
  // Each way round of the walls in turn with one depth of groups: at the corners starts meet
  // ends, two starts and two ends meet.
  for (const auto [reversed, depth] : {std::pair{0, 0}, {5, 1}, {10, 2}, {15, 3}, {3, 0}})
    for (int moving = 0; moving < 4; ++moving)
      for (const bool atStart : {false, true})
        for (const float change : {96.0f, -36.0f}) {
          SCOPED_TRACE(::testing::Message() << "reversed " << reversed << ", groups " << depth << ", wall "
                                            << moving << (atStart ? " start" : " end") << ", " << change);
          DeleteLayerObjects(model->itsCurLayer);
          std::array<Objex*, 4> walls{};
          for (int w = 0; w < 4; ++w) {
            const auto& from = kCorners[w];
            const auto& to = kCorners[(w + 1) % 4];
            walls[w] = (reversed >> w) & 1 ? addWall(to[0], to[1], from[0], from[1])
                                           : addWall(from[0], from[1], to[0], to[1]);
            const float length = std::hypot(to[0] - from[0], to[1] - from[1]);
            // About the middle, clear of either end after it shrinks.
            const std::array<float, 3> along{length / 2 - 36, length / 2, length / 2 + 29};
            for (size_t k = 0; k < hung.size(); ++k)
              HangTestAttachment(walls[w], walls[w]->firstPoint, walls[w]->firstPoint->next, *hung[k], along[k]);
          }
          for (int k = 0; k < depth; ++k) {
            SelectAllLayers(model->itsLayers, kSelectOn, 1);
            Win32EventHandler::sharedEventHandler()->groupObjects();
          }
          ASSERT_EQ(model->itsCurLayer->firstObject->type, depth ? kObjGroup : kObjWall);
          std::array<std::array<float, 4>, 4> ends{};
          std::array<std::vector<std::array<float, 2>>, 4> before;
          for (int w = 0; w < 4; ++w) {
            const Poinz* s = walls[w]->firstPoint;
            ends[w] = {s->position[0], s->position[2], s->next->position[0], s->next->position[2]};
            before[w] = AttachmentPlaces(walls[w]);
          }
          Objex* wall = walls[moving];
          Poinz* start = wall->firstPoint;
          Poinz* end = start->next;
          float initial = 0;
          const float angle = GetLineLengthAndAngle(start->position[0], start->position[2], end->position[0],
                                                    end->position[2], &initial);
          ASSERT_EQ(ResizeKeyEntrySegment(wall, start, end, initial, initial + change, angle, atStart ? 2 : 3, true),
                    SegmentResize::kMoved);
          for (int w = 0; w < 4; ++w) {
            SCOPED_TRACE(::testing::Message() << "wall " << w);
            const Poinz* s = walls[w]->firstPoint;
            const float sdx = s->position[0] - ends[w][0], sdz = s->position[2] - ends[w][1];
            const float edx = s->next->position[0] - ends[w][2], edz = s->next->position[2] - ends[w][3];
            const bool startMoved = std::hypot(sdx, sdz) > 0.01f, endMoved = std::hypot(edx, edz) > 0.01f;
            ExpectWallAttachmentsInStep(walls[w]);
            if (startMoved && endMoved) {
              ASSERT_NEAR(sdx, edx, 0.01f);
              ASSERT_NEAR(sdz, edz, 0.01f);
              ExpectPlacesMovedBy(before[w], AttachmentPlaces(walls[w]), sdx, sdz);
            } else {
              ExpectPlacesMovedBy(before[w], AttachmentPlaces(walls[w]), 0, 0);
            }
          }
        }
}

// Key entry leaves the wall, and the wall that follows its moved segment, measured as a design
// read from a file measures them (Undo and Redo read the design back). An L of two walls
// meeting at a corner; the first one's length typed longer and shorter at
// either end, linked (the second follows a moved corner) and not, alone and in users' groups
// one and two deep, in an imperial and a metric design.
TEST_F(KeyEntryAttachments, BothWallsOfACornerMeasuredAsReadAfterAnyResize) {
  for (const int16_t system : {kMeasureImperial, kMeasureMetric})
    for (const int depth : {0, 1, 2})
      for (const bool atStart : {false, true})
        for (const bool linked : {false, true})
          for (const float change : {60.0f, -40.0f}) {
            SCOPED_TRACE(::testing::Message() << "units " << system << ", groups " << depth
                                              << (atStart ? ", start" : ", end") << (linked ? ", linked" : "")
                                              << ", " << change);
            ds->measureSystem = system;
            DeleteLayerObjects(model->itsCurLayer);
            Objex* first = addWall(-150, -90, 130, -90);
            Objex* second = addWall(130, -90, 130, 110);
            for (Objex* w : {first, second}) MeasureAsRead(w);
            for (int k = 0; k < depth; ++k) {
              SelectAllLayers(model->itsLayers, kSelectOn, 1);
              Win32EventHandler::sharedEventHandler()->groupObjects();
            }
            SelectAllLayers(model->itsLayers, kSelectOff, 1);
            Poinz* start = first->firstPoint;
            Poinz* end = start->next;
            float initial = 0;
            const float angle = GetLineLengthAndAngle(start->position[0], start->position[2], end->position[0],
                                                      end->position[2], &initial);
            ASSERT_EQ(ResizeKeyEntrySegment(first, start, end, initial, initial + change, angle, atStart ? 2 : 3,
                                            linked),
                      SegmentResize::kMoved);
            for (Objex* w : {first, second}) {
              SCOPED_TRACE(w == first ? "the wall typed" : "the wall at its corner");
              ExpectMeasuredAsRead(w);
            }
          }
}

// A lone two-point wall, on which key entry moves nothing but the wall's own points (no corner
// to follow, no attachment to refit): still measured as read, whichever end or both typed
// longer or shorter, drawn either way, linked or not, alone and in a user's group. Its points
// in one level, and in two levels of two as a design file may hold them (the point lengths are
// measured only then).
TEST_F(KeyEntryAttachments, ALoneTwoPointWallMeasuredAsReadAfterAnyResize) {
  for (const int16_t system : {kMeasureImperial, kMeasureMetric})
    for (const bool reversed : {false, true})
      for (const int levels : {1, 2})
      for (const int depth : {0, 1})
        for (const int16_t location : {1, 2, 3})
          for (const bool linked : {false, true})
            for (const float change : {60.0f, -40.0f}) {
              SCOPED_TRACE(::testing::Message() << "units " << system << (reversed ? ", drawn west" : "")
                                                << ", levels " << levels << ", groups " << depth << ", location " << location
                                                << (linked ? ", linked" : "") << ", " << change);
              ds->measureSystem = system;
              DeleteLayerObjects(model->itsCurLayer);
              Objex* wall = reversed ? addWall(130, -90, -150, -90) : addWall(-150, -90, 130, -90);
              if (levels == 2) {
                // The second level's points above the first's.
                for (const Poinz* p : {wall->firstPoint, wall->firstPoint->next}) {
                  Poinz* q = CreatePoint(1, 0, 0, 0, 0, 0, p->position[0], 96, p->position[2], 0, 0, 0, 0, 0, 0, wall);
                  q->segmentFloats[0] = 96;
                  AppendPointToObject(q, wall);
                }
                wall->levels = 2;
                ASSERT_EQ(wall->pointCount, 4);
              }
              MeasureAsRead(wall);
              if (depth > 0) {
                // A line beside it, so that the group holds more than the wall.
                AddPlanLine(model->itsCurLayer, -150, 200, 130, 200);
                SelectAllLayers(model->itsLayers, kSelectOn, 1);
                Win32EventHandler::sharedEventHandler()->groupObjects();
                ASSERT_NE(wall->parent, nullptr);
              }
              SelectAllLayers(model->itsLayers, kSelectOff, 1);
              Poinz* start = wall->firstPoint;
              Poinz* end = start->next;
              float initial = 0;
              const float angle = GetLineLengthAndAngle(start->position[0], start->position[2], end->position[0],
                                                        end->position[2], &initial);
              ASSERT_EQ(ResizeKeyEntrySegment(wall, start, end, initial, initial + change, angle, location, linked),
                        SegmentResize::kMoved);
              ExpectMeasuredAsRead(wall);
            }
}

// Every kind hung flush with the east or west end of a 240 wall drawn either way, that end typed
// 40 shorter: each stays on the wall, slid back 35 to stick out just the leeway of 5, in step
// with its record, with no alert; undo puts it back where it stood.
TEST_F(KeyEntryAttachments, AnEndTypedShorterSlidesEveryKindBackOntoTheWall) {
  const float length = 240;
  for (const TestAttachmentKind& kind : TestAttachmentKinds())
    for (const bool drawnWestward : {true, false})
      for (const bool eastEnd : {true, false}) {
        SCOPED_TRACE(::testing::Message() << kind.name
                                          << (drawnWestward ? ", drawn east to west, " : ", drawn west to east, ")
                                          << (eastEnd ? "east" : "west") << " end");
        DeleteLayerObjects(model->itsCurLayer);
        Objex* wall = drawnWestward ? addWall(length, 0, 0, 0) : addWall(0, 0, length, 0);
        Poinz* a = wall->firstPoint;
        Poinz* b = a->next;
        const float fromWest = eastEnd ? length - kind.width / 2 : kind.width / 2;
        HangTestAttachment(wall, a, b, kind, drawnWestward ? length - fromWest : fromWest, eastEnd);
        StoreUndo("Add Wall");
        const std::vector<std::array<float, 2>> before = AttachmentPlaces(wall);
        ScopedAlertRecorder alerts;
        float initial = 0;
        const float angle = GetLineLengthAndAngle(a->position[0], a->position[2], b->position[0], b->position[2],
                                                  &initial);
        const bool startMoves = eastEnd == drawnWestward;
        ASSERT_EQ(ResizeKeyEntrySegment(wall, a, b, initial, initial - 40, angle, startMoves ? 2 : 3, false),
                  SegmentResize::kMoved);
        ASSERT_NE(wall->firstChild, nullptr);
        ExpectPlacesMovedBy(before, AttachmentPlaces(wall), eastEnd ? -35 : 35, 0);
        ExpectWallAttachmentsInStep(wall);
        EXPECT_TRUE(alerts.shown.empty());
      }
}

// The reported flat: 6 x 4 m at 1:50 and 1:100, its south wall drawn either way, a 1.8 m bathtub
// 5 cm from that wall's east end. The south wall typed 5.5 m at its east end with Move linked
// points ticked (the east wall follows): the 5.5 m wall holds the tub, which stays on it, slid
// west to stick out no more than the leeway, by less than it stuck out; no alert. Undo puts it
// back where it stood, Redo where it slid.
TEST_F(KeyEntryAttachments, ABathtubNearTheEndOfAWallTypedShorterStaysOnIt) {
  ds->measureSystem = kMeasureMetric;
  for (const float scale : {50.0f, 100.0f})
    for (const bool drawnWestward : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "1:" << scale
                                        << (drawnWestward ? ", drawn east to west" : ", west to east"));
      ds->planScale = scale;
      auto metres = [&](float m) { return ConvertWorldToScreen(m / 0.0254f, ds, 0); };
      DeleteLayerObjects(model->itsCurLayer);
      const float w = metres(6), h = metres(4);
      Objex* south = drawnWestward ? addWall(w, h, 0, h) : addWall(0, h, w, h);
      addWall(w, h, w, 0);
      addWall(w, 0, 0, 0);
      addWall(0, 0, 0, h);
      const TestAttachmentKind tub{"bathtub", kObjComponent, 95, metres(1.8f), metres(0.8f), 3};
      const float fromWest = w - metres(0.05f) - tub.width / 2;
      HangTestAttachment(south, south->firstPoint, south->firstPoint->next, tub,
                         drawnWestward ? w - fromWest : fromWest);
      StoreUndo("Add Walls");
      const std::vector<std::array<float, 2>> before = AttachmentPlaces(south);
      ScopedAlertRecorder alerts;
      Win32EventHandler::sharedEventHandler()->keyEntrySheetForObject(south, south->firstPoint,
                                                                      south->firstPoint->next);
      auto* s = sheet<KeyEntryController>();
      ASSERT_NE(s, nullptr);
      s->lengthText->setText(typed(metres(5.5f)));
      s->locationButtons->button(drawnWestward ? 2 : 3)->setChecked(true);
      s->linkButton->setChecked(true);
      ok();
      ASSERT_EQ(lastUndo(), "Resize Segment");
      const float east = std::fmax(south->firstPoint->position[0], south->firstPoint->next->position[0]);
      ASSERT_NEAR(east, metres(5.5f), 0.05f);
      Objex* kept = south->firstChild;
      ASSERT_NE(kept, nullptr);
      EXPECT_TRUE(alerts.shown.empty());
      ExpectWallAttachmentsInStep(south);
      const float tubEast = std::fmax(kept->firstPoint->position[0], kept->firstPoint->next->position[0]);
      EXPECT_NEAR(tubEast, east + 5, 0.05f);
      const float stuckOut = w - metres(0.05f) - east;
      ExpectPlacesMovedBy(before, AttachmentPlaces(south), -(stuckOut - 5), 0, 0.05f);
      const std::vector<std::array<float, 2>> after = AttachmentPlaces(south);
      ASSERT_TRUE(doc->undoManager().undo());
      readBack();
      Objex* wall = nullptr;
      for (Objex* o = model->itsCurLayer->firstObject; o; o = o->next)
        if (o->firstChild) wall = o;
      ASSERT_NE(wall, nullptr);
      ExpectPlacesMovedBy(before, AttachmentPlaces(wall), 0, 0);
      ASSERT_TRUE(doc->undoManager().redo());
      readBack();
      wall = nullptr;
      for (Objex* o = model->itsCurLayer->firstObject; o; o = o->next)
        if (o->firstChild) wall = o;
      ASSERT_NE(wall, nullptr);
      ExpectPlacesMovedBy(after, AttachmentPlaces(wall), 0, 0);
      EXPECT_TRUE(alerts.shown.empty());
    }
}

}  // namespace
