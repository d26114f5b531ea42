// Records: IDs, linking, lookups, point insertion and the view code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "TestDocument.h"
#include "model/Globals.h"
#include "model/TextureFace.h"

// The object and point counters in the document settings run separately and both start at 1. Two
// objects holding three points in all get object IDs 1 and 2 and point IDs 1 to 3, which leaves
// nextObjectID at 3 and nextPointID at 4.
TEST(Records, IdsStartAtOneAndCountersAreIndependent) {
  TestDocument doc;
  Objex* a = doc.addObject(kObjLine, false, {{0, 0}, {10, 0}});
  Objex* b = doc.addObject(kObjLine, false, {{0, 0}});
  EXPECT_EQ(a->objectID, 1u);
  EXPECT_EQ(b->objectID, 2u);
  EXPECT_EQ(a->firstPoint->pointID, 1u);
  EXPECT_EQ(a->firstPoint->next->pointID, 2u);
  EXPECT_EQ(b->firstPoint->pointID, 3u);
  EXPECT_EQ(doc.ds()->nextObjectID, 3u);
  EXPECT_EQ(doc.ds()->nextPointID, 4u);
}

TEST(Records, CreateObjectWithFirstPointKeepsCountZeroAndDefaults) {
  TestDocument doc;
  // These document settings are copied into the new object, and the test reads them back as its
  // plantAge and baseElevation.
  doc.ds()->plantAge = 7;
  doc.ds()->baseElevation = 3;
  Poinz* p = CreatePoint(1, 0, 0, 0, 0, 0, 1, 2, 3, 0, 0, 0, 0, 0, 0, nullptr);
  Objex* o = CreateObject(kObjRect, 1, 1, nullptr, nullptr, 1, 6, 0, nullptr, p, nullptr, nullptr,
                          nullptr, nullptr);
  EXPECT_EQ(o->pointCount, 0);
  EXPECT_EQ(o->levels, 1);
  EXPECT_EQ(o->auxShort, 2);
  EXPECT_FLOAT_EQ(o->plantAge, 7);
  EXPECT_FLOAT_EQ(o->baseElevation, 3);
  EXPECT_EQ(o->textureScale3.x, 100);
  EXPECT_EQ(p->detectable, 1);
  EXPECT_FLOAT_EQ(p->ringLength, 1.0f);
  EXPECT_EQ(p->color[1].green, 65535);
  // The create call leaves pointCount at 0 even when it is given a first point, so the count is
  // set to that one point by hand before the object joins the layer.
  o->pointCount = 1;
  AppendObjectToLayer(o, doc.first);
}

// A new point is the blank record, every byte of it: zero but for the defaults and what the
// call gives (as a cleared block written field by field would be).
TEST(Records, CreatePointFillsTheWholeRecord) {
  TestDocument doc;
  Objex owner{};
  const uint32_t id = doc.ds()->nextPointID;
  Poinz* p = CreatePoint(3, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, &owner);
  ASSERT_NE(p, nullptr);
  Poinz expected;
  // memset clears the padding bytes as well as the fields. That lets the memcmp below compare
  // every byte of the record, which a default-initialised struct would not allow.
  memset(&expected, 0, sizeof expected);
  expected.pointType = 3;
  expected.selected = 1;
  expected.locked = 1;
  expected.detectable = 1;
  // The twelve float arguments go to inHandle, position, outHandle and linkVector in that order,
  // three to each. For example, arguments 4, 5 and 6 become position.
  const float values[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  for (int k = 0; k < 3; ++k) {
    expected.inHandle[k] = values[k];
    expected.position[k] = values[3 + k];
    expected.outHandle[k] = values[6 + k];
    expected.linkVector[k] = values[9 + k];
  }
  expected.owner = &owner;
  expected.pathLength = expected.ringLength = 1.0f;
  expected.color[0] = expected.color[1] = RGBColor{65535, 65535, 65535};
  expected.textureScale[0] = expected.textureScale[1] = ShortPoint{100, 100};
  // The point takes the counter's value from before the call, and the call moves the counter on by
  // one.
  expected.pointID = id;
  EXPECT_EQ(memcmp(p, &expected, sizeof(Poinz)), 0);
  EXPECT_EQ(doc.ds()->nextPointID, id + 1);
  // Each point is a block of its own, freed as every point is.
  Poinz* q = CreatePoint(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
  ASSERT_NE(q, nullptr);
  EXPECT_NE(q, p);
  EXPECT_EQ(q->pointID, id + 1);
  // With no owner passed, the owner field stays null.
  EXPECT_EQ(q->owner, nullptr);
  EXPECT_FLOAT_EQ(q->position[0], 0.0f);
  free(p);
  free(q);
}

// Without a current document, CreatePoint gives null. CreateObject still gives a record, but with
// ID 0 and type 0. The document pointer is put back at the end.
TEST(Records, WithoutDocumentNothingIsNumbered) {
  ZLKDocumentModel* saved = gCurDocument;
  gCurDocument = nullptr;
  EXPECT_EQ(CreatePoint(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr), nullptr);
  Objex* o = CreateObject(kObjRect, 1, 1, nullptr, nullptr, 1, 6, 0, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->objectID, 0u);
  EXPECT_EQ(o->type, 0);
  free(o);
  EXPECT_EQ(GetObjectFromObjectID(1), nullptr);
  gCurDocument = saved;
}

TEST(Records, LayersAppendAndMeasure) {
  TestDocument doc;
  EXPECT_EQ(doc.model.itsCurLayer, doc.first);
  EXPECT_FLOAT_EQ(GetLayerAbsBaseHeight(doc.third), 192.0f);
  EXPECT_FLOAT_EQ(GetLayerAbsBaseHeight(doc.first), 0.0f);
  // Layer names are matched exactly, so the lower-case spelling finds nothing.
  EXPECT_EQ(GetLayerFromName("Second Floor"), doc.second);
  EXPECT_EQ(GetLayerFromName("second floor"), nullptr);
  // A 400-character name is cut to 255 characters. The layer is then freed directly with free.
  Layer* long_name = CreateLayer(std::string(400, 'x').c_str(), 1, 1, nullptr);
  EXPECT_EQ(strlen(long_name->name), 255u);
  free(long_name);
}

// The door is a child of the wall. It is found by its object ID and by its point ID.
// GetPointFromPointID, however, finds only the wall's own point, so that lookup does not go into
// children.
TEST(Records, LookupsByIdSearchOneChildLevel) {
  TestDocument doc;
  Objex* wall = doc.addObject(kObjWall, false, {{0, 0}, {100, 0}});
  RGBColor c{};
  Objex* door = CreateObject(kObjDoor, 0, 1, &c, &c, 1, 6, 0, nullptr, nullptr, nullptr, wall,
                             doc.first, nullptr);
  AppendPointToObject(CreatePoint(1, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, door), door);
  // The child link is made by hand before any lookup runs.
  wall->firstChild = door;
  EXPECT_EQ(GetObjectFromObjectID(door->objectID), door);
  EXPECT_EQ(GetObjectFromPointID(door->firstPoint->pointID), door);
  EXPECT_EQ(GetPointFromPointID(door->firstPoint->pointID), nullptr);
  EXPECT_EQ(GetPointFromPointID(wall->firstPoint->pointID), wall->firstPoint);
}

// Unlinking the head object moves the layer's first object to the next one, clears that one's prev
// and clears the unlinked object's layer. Appending it again puts it after b.
TEST(Records, UnlinkFixesListHeads) {
  TestDocument doc;
  Objex* a = doc.addObject(kObjLine, false, {{0, 0}});
  Objex* b = doc.addObject(kObjLine, false, {{0, 0}});
  EXPECT_EQ(UnlinkObject(a), a);
  EXPECT_EQ(doc.first->firstObject, b);
  EXPECT_EQ(b->prev, nullptr);
  EXPECT_EQ(a->layer, nullptr);
  AppendObjectToLayer(a, doc.first);
  EXPECT_EQ(b->next, a);
}

// The index counts objects with a selected point in list order, starting from 1. Both 0 and an
// index past the last selected object give null.
TEST(Records, GetASelectedObjectCountsFromOne) {
  TestDocument doc;
  Objex* a = doc.addObject(kObjLine, false, {{0, 0}});
  Objex* b = doc.addObject(kObjLine, false, {{0, 0}});
  a->firstPoint->selected = b->firstPoint->selected = 1;
  EXPECT_EQ(GetASelectedObject(0), nullptr);
  EXPECT_EQ(GetASelectedObject(1), a);
  EXPECT_EQ(GetASelectedObject(2), b);
  EXPECT_EQ(GetASelectedObject(3), nullptr);
}

// Inserting after the last point of a closed deck gives the new point the first point's segment
// attributes, which are set just below.
TEST(Records, InsertedPointCopiesNeighbourAttributes) {
  TestDocument doc;
  Objex* deck = doc.addObject(kObjDeck, true, {{0, 0}, {10, 0}});
  Poinz* last = deck->firstPoint->next;
  deck->firstPoint->segmentFlags = 32;
  deck->firstPoint->position[1] = 24;
  deck->firstPoint->trimWord1 = 5;
  deck->firstPoint->trimWord2 = 6;
  Poinz* p = CreatePoint(1, 0, 0, 0, 0, 0, 5, 0, 5, 0, 0, 0, 0, 0, 0, nullptr);
  InsertPointInObjectAndUpdatePointInfo(p, deck, last);
  EXPECT_EQ(deck->pointCount, 3);
  EXPECT_EQ(p->segmentFlags, 32);  // copied from the first point: the new point is last
  EXPECT_FLOAT_EQ(p->position[1], 24);
  EXPECT_EQ(p->trimWord1, 5);  // the side trim values go with the other segment attributes
  EXPECT_EQ(p->trimWord2, 6);

  // For the open wall the count stays at 2, and the point is still the test's to free.
  Objex* wall = doc.addObject(kObjWall, false, {{0, 0}, {10, 0}});
  Poinz* q = CreatePoint(1, 0, 0, 0, 0, 0, 5, 0, 5, 0, 0, 0, 0, 0, 0, nullptr);
  InsertPointInObjectAndUpdatePointInfo(q, wall, wall->firstPoint);
  EXPECT_EQ(wall->pointCount, 2);
  free(q);
}

// Two doors sit on a 100-long wall at start distances 10 and 70. A point inserted at x = 40 splits
// their segment. The near door keeps its start but now ends at the new point, with 40 − 10 = 30
// remaining. The far door re-anchors at the new point with 70 − 40 = 30 as its start distance.
TEST(Records, AttachmentsFollowInsertedPoint) {
  TestDocument doc;
  Objex* wall = doc.addObject(kObjWall, false, {{0, 0}, {100, 0}});
  RGBColor c{};
  auto make = [&](float s) {
    auto* rec = static_cast<DoorWindowData*>(calloc(1, sizeof(DoorWindowData)));
    rec->anchorStart = wall->firstPoint;
    rec->anchorEnd = wall->firstPoint->next;
    rec->startDistance = s;
    Objex* d = CreateObject(kObjDoor, 0, 1, &c, &c, 1, 6, 0, nullptr, nullptr, nullptr, wall,
                            doc.first, rec);
    // Each door is pushed onto the front of the wall's child list by hand.
    d->next = wall->firstChild;
    wall->firstChild = d;
    return rec;
  };
  DoorWindowData* nearDoor = make(10);
  DoorWindowData* farDoor = make(70);
  Poinz* mid = CreatePoint(1, 0, 0, 0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
  InsertPointInObject(mid, wall, wall->firstPoint);
  UpdateAttachmentsWithNewPoint(wall, wall->firstPoint, mid);
  EXPECT_EQ(nearDoor->anchorStart, wall->firstPoint);
  EXPECT_EQ(nearDoor->anchorEnd, mid);
  EXPECT_FLOAT_EQ(nearDoor->remainingLength, 30);
  EXPECT_EQ(farDoor->anchorStart, mid);
  EXPECT_FLOAT_EQ(farDoor->startDistance, 30);
  EXPECT_TRUE(DoesPointContainAttachments(wall, mid));
  EXPECT_TRUE(SegmentContainsAttachments(wall, mid, mid->next));
}

// Each step changes one global from the step before, so every expected code shows how that setting
// alone moves the result of GetCurrentView.
TEST(Records, CurrentViewCodes) {
  TestDocument doc;
  gPerspective = 0;
  gXViewAngle = 0, gYViewAngle = 180;
  EXPECT_EQ(GetCurrentView(), 5154);
  gXViewAngle = 90, gYViewAngle = 0;
  EXPECT_EQ(GetCurrentView(), 5149);
  gXViewAngle = 30;
  gViewFactor = 6.0f;
  EXPECT_EQ(GetCurrentView(), 5162);
  gPerspective = 1;
  EXPECT_EQ(GetCurrentView(), 5155);
  gViewFactor = 1.0f;
  EXPECT_EQ(GetCurrentView(), 5179);
  // Only perspective and the X angle are reset here. The Y angle is left at 0 and the view factor
  // at 1.
  gPerspective = 0;
  gXViewAngle = 90;
}

// The 10 by 5 box with params 40 and 2 grows across to 40. Its depth stays 5, because 2 is below
// it.
TEST(Records, EnhancedTextGrowsToMinimumSize) {
  TestDocument doc;
  Objex* t = doc.addObject(kObjDynamicText, true, {{0, 0}, {10, 0}, {10, 5}, {0, 5}});
  t->params[1] = 40;
  t->params[2] = 2;
  AdjustEnhancedTextObjectSize(t);
  EXPECT_FLOAT_EQ(t->firstPoint->next->position[0], 40);
  EXPECT_FLOAT_EQ(t->firstPoint->next->next->position[2], 5);
}

// A box grown back to its text's size keeps what a read of it works out from its points (its
// texture frame and its segments' lengths): Undo and Redo give back the text as it stood.
TEST(Records, AGrownTextBoxKeepsWhatAReadWorksOutFromItsPoints) {
  // The 45 by 19 box grows either across to 60 or down to 28. In each case, the frame and lengths
  // left by the grow call must match what the two set-up calls compute afresh from the new points.
  for (const bool wider : {false, true}) {
    SCOPED_TRACE(wider ? "grown across" : "grown down");
    TestDocument doc;
    Objex* t = doc.addObject(kObjText, true, {{250, 120}, {295, 120}, {295, 139}, {250, 139}});
    SetTextureFaceUV(t);
    SetObjectPointLengths(t);
    t->params[1] = wider ? 60 : 45;
    t->params[2] = wider ? 19 : 28;
    AdjustEnhancedTextObjectSize(t);
    const FloatRect frame = t->textureRect;
    std::vector<float> lengths;
    // Two values are stored per point, pathLength then ringLength, so the check below steps i by
    // 2.
    for (const Poinz* p = t->firstPoint; p; p = p->next) lengths.insert(lengths.end(), {p->pathLength, p->ringLength});
    SetTextureFaceUV(t);
    SetObjectPointLengths(t);
    EXPECT_FLOAT_EQ(frame.floatLeft, t->textureRect.floatLeft);
    EXPECT_FLOAT_EQ(frame.floatTop, t->textureRect.floatTop);
    EXPECT_FLOAT_EQ(frame.floatRight, t->textureRect.floatRight);
    EXPECT_FLOAT_EQ(frame.floatBottom, t->textureRect.floatBottom);
    size_t i = 0;
    for (const Poinz* p = t->firstPoint; p; p = p->next, i += 2) {
      EXPECT_FLOAT_EQ(lengths[i], p->pathLength);
      EXPECT_FLOAT_EQ(lengths[i + 1], p->ringLength);
    }
  }
}
