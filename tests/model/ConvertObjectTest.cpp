// Object type conversion: which shapes each conversion takes, the fields it gives, and
// the undo names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ChildBuilders.h"
#include "ModelInvariants.h"
#include "TestDocument.h"
#include "ViewStateGuard.h"
#include "model/Attachments.h"
#include "model/CommandCodes.h"
#include "model/ConvertObject.h"
#include "model/DeckFields.h"
#include "model/DocState.h"
#include "model/ParallelObjects.h"
#include "model/Services.h"
#include "model/PlanarTransforms.h"
#include "model/ShapeBuilders.h"

namespace {

// The storeUndo hook is given a lambda with no captures, so the sink's vector is reached through
// this pointer. It is non-null only while an UndoNameSink is alive.
std::vector<std::string>* sUndoNames = nullptr;

// Collects every undo name passed to gFrontEnd.storeUndo while it is in scope. Only one sink may
// live at a time: a second one would repoint sUndoNames, and the first one's destructor would then
// unhook both.
struct UndoNameSink {
  std::vector<std::string> names;
  UndoNameSink() {
    sUndoNames = &names;
    gFrontEnd.storeUndo = [](const std::string& name) { sUndoNames->push_back(name); };
  }
  // Clearing the hook and the pointer keeps a later test's conversions from writing into this
  // destroyed vector.
  ~UndoNameSink() {
    gFrontEnd.storeUndo = nullptr;
    sUndoNames = nullptr;
  }
};

// A drawn detail shape with a name and a pattern, as the drawing tools leave it.
Objex* Shape(TestDocument& doc, bool closed, std::initializer_list<std::pair<float, float>> pts,
             int32_t subtype = kSubDetailPolygon) {
  // Each field set below is one a conversion either clears or keeps. Marking them lets the tests
  // tell a converted object from an untouched one.
  Objex* o = doc.addObject(kObjDetail, closed, pts);
  o->subtype = subtype;
  o->fillPattern = 3;
  o->extraLong = 9;
  // This is a heap copy. The air duct conversion is expected to leave the name null, and a refused
  // conversion is expected to keep "sketch".
  o->name = strdup("sketch");
  return o;
}

constexpr RGBColor kWhite{65535, 65535, 65535};

}  // namespace

// Command codes that have no conversion give nullptr rather than a name.
TEST(ConvertObject, UndoNamesFollowTheCommands) {
  EXPECT_STREQ(ConversionUndoName(kCmdConvertToFoundationStrand), "Convert to Foundation Post-Tension Strand");
  EXPECT_STREQ(ConversionUndoName(kCmdConvertToPathway), "Convert to Pathway/Driveway");
  EXPECT_STREQ(ConversionUndoName(kCmdConvertToEdging), "Convert to Edging");
  EXPECT_STREQ(ConversionUndoName(kCmdConvertToDeckCutout), "Convert to Deck Cutout");
  EXPECT_EQ(ConversionUndoName(10049), nullptr);
  EXPECT_EQ(ConversionUndoName(10080), nullptr);
}

TEST(ConvertObject, StraightLineBecomesAirDuct) {
  TestDocument doc;
  UndoNameSink undo;
  // The values 32, 8 and 12 are distinct from the defaults, so each assertion shows which document
  // setting the field came from.
  doc.ds()->newObjectPlanMask = 32;
  doc.ds()->airDuctSetting1 = 8;
  doc.ds()->airDuctSetting2 = 12;
  Objex* line = Shape(doc, false, {{0, 0}, {100, 0}}, kSubDetailLine);
  // The object is converted in place. It keeps its identity, and only its type and fields change.
  const uint32_t id = line->objectID;
  EXPECT_TRUE(ConvertObjectType(line, kCmdConvertToAirDuct));
  EXPECT_EQ(line->type, kObjAirDuct);
  EXPECT_EQ(line->objectID, id);
  EXPECT_EQ(line->closed, 0);
  EXPECT_EQ(line->planMask, 32);
  EXPECT_EQ(line->params[2], 8);
  EXPECT_EQ(line->params[3], 12);
  // The detail-only fields (subtype, pattern, extra value and name) are all reset by the
  // conversion.
  EXPECT_EQ(line->subtype, 0);
  EXPECT_EQ(line->fillPattern, 0);
  EXPECT_EQ(line->extraLong, 0);
  EXPECT_EQ(line->name, nullptr);
  // A successful conversion stores exactly one undo step, named after its command.
  EXPECT_EQ(undo.names, (std::vector<std::string>{"Convert to HVAC Air Duct"}));
  EXPECT_MODEL_SOUND();
}

// Each call below breaks a different shape rule. An air duct takes only a straight line, so a
// three-point polyline is refused. A strand refuses a curved segment. A pathway refuses a closed
// shape. A floor and an open polygon both refuse a shape with only two points.
TEST(ConvertObject, RefusedConversionLeavesTheObjectAsItWas) {
  TestDocument doc;
  UndoNameSink undo;
  ServiceCallRecorder calls;
  Objex* poly = Shape(doc, false, {{0, 0}, {100, 0}, {100, 100}});
  EXPECT_FALSE(ConvertObjectType(poly, kCmdConvertToAirDuct));
  Objex* curved = Shape(doc, false, {{0, 0}, {100, 0}}, kSubDetailCurve);
  // A non-zero out handle makes the first segment curved.
  curved->firstPoint->outHandle[0] = 20;
  EXPECT_FALSE(ConvertObjectType(curved, kCmdConvertToFoundationStrand));
  Objex* closedShape = Shape(doc, true, {{0, 0}, {100, 0}, {100, 100}});
  EXPECT_FALSE(ConvertObjectType(closedShape, kCmdConvertToPathway));
  Objex* twoPoints = Shape(doc, false, {{0, 0}, {100, 0}});
  EXPECT_FALSE(ConvertObjectType(twoPoints, kCmdConvertToFloor));
  EXPECT_FALSE(ConvertObjectType(twoPoints, kCmdConvertToOpenPolygon));
  for (Objex* o : {poly, curved, closedShape, twoPoints}) {
    EXPECT_EQ(o->type, kObjDetail);
    EXPECT_NE(o->subtype, 0);
    EXPECT_EQ(o->fillPattern, 3);
    EXPECT_EQ(o->extraLong, 9);
    ASSERT_NE(o->name, nullptr);
    EXPECT_STREQ(o->name, "sketch");
  }
  EXPECT_TRUE(undo.names.empty());
  // Refusals still refresh the inspector and the plan.
  EXPECT_EQ(calls.count("Refresh"), 5u);
  EXPECT_EQ(calls.count("UpdateInspectorPropertiesState"), 5u);

  // Outside the command range nothing happens at all.
  calls.calls.clear();
  // This code falls outside the conversion commands. It is rejected before any service call, so
  // the recorder stays empty.
  EXPECT_FALSE(ConvertObjectType(poly, 10080));
  EXPECT_TRUE(calls.calls.empty());
}

// An object that owns a type record or has children is refused. Converting it would have to retype
// or drop what it owns.
TEST(ConvertObject, ObjectsOwningRecordsAreRefused) {
  TestDocument doc;
  Objex* box = Shape(doc, true, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  // Any non-null record is enough here. The test frees the record itself, since the refused
  // conversion leaves it in place.
  box->typeData = calloc(1, 16);
  EXPECT_FALSE(ConvertObjectType(box, kCmdConvertToFloor));
  free(box->typeData);
  box->typeData = nullptr;
  Objex* group = Shape(doc, true, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  AddChild(group, kObjLine, {{0, 0}, {5, 5}});
  EXPECT_FALSE(ConvertObjectType(group, kCmdConvertToDeckWithRailing));
  EXPECT_EQ(group->type, kObjDetail);
  EXPECT_MODEL_SOUND();
}

// The wall's plan depends on the current layer, not on newObjectPlanMask. It is 1 on the first
// floor and 2 on the second. Each segment's height is copied from the floor's height, here 96.
TEST(ConvertObject, ExteriorWallPlanDependsOnTheFloor) {
  TestDocument doc;
  UndoNameSink undo;
  doc.first->height = 96;
  Objex* first = Shape(doc, false, {{0, 0}, {100, 0}, {100, 100}});
  ServiceCallRecorder calls;
  EXPECT_TRUE(ConvertObjectType(first, kCmdConvertToExteriorWall));
  EXPECT_EQ(first->type, kObjWall);
  EXPECT_EQ(first->subtype, kSubExteriorWall);
  EXPECT_EQ(first->planMask, 1);
  int16_t expectedSide = 0;
  // XOR with 1 flips expectedSide between 0 and 1 at each point. For the three points this expects
  // 0, 1, 0.
  for (Poinz* p = first->firstPoint; p; p = p->next, expectedSide ^= 1) {
    EXPECT_EQ(p->segmentShort2, expectedSide);  // the sides alternate along the points
    EXPECT_EQ(p->segmentFloats[0], 96);
    ASSERT_NE(p->trim1, nullptr);
    ASSERT_NE(p->trim2, nullptr);
    // Each point gets two separate trim records, one per side, so freeing them later never frees
    // one record twice.
    EXPECT_NE(p->trim1, p->trim2);
    EXPECT_EQ(static_cast<TrimData*>(p->trim1)->slotTextureIDs[3], 2212);
  }
  EXPECT_TRUE(calls.called("Update3DWall", first->objectID));
  // An open three-point wall has two free ends, and each end is offered for joining once.
  EXPECT_EQ(calls.count("ConnectWallPoint"), 2u);
  EXPECT_TRUE(calls.called("ReRenderObject", first->objectID));

  doc.model.itsCurLayer = doc.second;
  Objex* upper = Shape(doc, false, {{0, 0}, {100, 0}}, kSubDetailLine);
  EXPECT_TRUE(ConvertObjectType(upper, kCmdConvertToExteriorWall));
  EXPECT_EQ(upper->planMask, 2);
  EXPECT_EQ(undo.names, (std::vector<std::string>{"Convert to Exterior Wall", "Convert to Exterior Wall"}));
  EXPECT_MODEL_SOUND();
}

TEST(ConvertObject, InteriorAndRetainingWalls) {
  TestDocument doc;
  doc.ds()->newObjectPlanMask = 128;
  Objex* interior = Shape(doc, true, {{0, 0}, {100, 0}, {100, 100}});
  ServiceCallRecorder calls;
  EXPECT_TRUE(ConvertObjectType(interior, kCmdConvertToInteriorWall));
  // An interior wall takes plan 2 even though newObjectPlanMask is 128. The retaining wall below
  // does take the 128.
  EXPECT_EQ(interior->planMask, 2);
  EXPECT_EQ(interior->options[0], 1);
  EXPECT_EQ(static_cast<TrimData*>(interior->firstPoint->trim2)->trimCodeA, 3);
  EXPECT_EQ(calls.count("ConnectWallPoint"), 0u);  // closed: nothing to join
  Objex* retaining = Shape(doc, false, {{0, 0}, {100, 0}});
  EXPECT_TRUE(ConvertObjectType(retaining, kCmdConvertToRetainingWall));
  EXPECT_EQ(retaining->planMask, 128);
  // A retaining wall gets 36 in both the first and the fifth segment float, whatever the floor
  // height.
  EXPECT_EQ(retaining->firstPoint->segmentFloats[0], 36);
  EXPECT_EQ(retaining->firstPoint->segmentFloats[4], 36);
  EXPECT_EQ(calls.count("ConnectWallPoint"), 0u);
  // Converting a wall again replaces its trim records (the old ones are freed).
  EXPECT_TRUE(ConvertObjectType(retaining, kCmdConvertToInteriorWall));
  EXPECT_MODEL_SOUND();
}

TEST(ConvertObject, WallTurnedIntoAnotherTypeFreesItsTrimRecords) {
  TestDocument doc;
  Objex* room = Shape(doc, true, {{0, 0}, {100, 0}, {100, 100}});
  EXPECT_TRUE(ConvertObjectType(room, kCmdConvertToInteriorWall));
  // Converting away from a wall must free and null every point's trim records. Otherwise the floor
  // would hold stale wall-only data.
  EXPECT_TRUE(ConvertObjectType(room, kCmdConvertToFloor));
  EXPECT_EQ(room->type, kObjFloor);
  for (Poinz* p = room->firstPoint; p; p = p->next) {
    EXPECT_EQ(p->trim1, nullptr);
    EXPECT_EQ(p->trim2, nullptr);
  }
  Objex* run = Shape(doc, true, {{0, 0}, {100, 0}, {100, 100}});
  EXPECT_TRUE(ConvertObjectType(run, kCmdConvertToExteriorWall));
  EXPECT_TRUE(ConvertObjectType(run, kCmdConvertToFence));
  // The closed three-point run becomes an open fence of four points. The closing segment is kept
  // by appending a copy of the first point.
  EXPECT_EQ(run->pointCount, 4);
  for (Poinz* p = run->firstPoint; p; p = p->next) EXPECT_EQ(p->trim1, nullptr);
  EXPECT_MODEL_SOUND();
}

TEST(ConvertObject, OvalBecomesPierOfItsDiameter) {
  TestDocument doc;
  ViewStateGuard view;
  doc.ds()->viewPlane = 2;
  // The oval is built in the XY plane and then moved into XZ, where the plan's shapes lie. Its
  // type is then forced back to a drawn detail oval so that it qualifies for the pier conversion.
  Objex* oval = BuildOval(0, 0, 100, 100, doc.first, 0);
  ASSERT_NE(oval, nullptr);
  ConvertXYtoXZ(oval);
  oval->type = kObjDetail;
  oval->subtype = kSubDetailOval;
  ASSERT_EQ(oval->pointCount, 4);
  EXPECT_TRUE(ConvertObjectType(oval, kCmdConvertToFoundationPier));
  EXPECT_EQ(oval->type, kObjFoundationPier);
  // The pier's diameter is the oval's 100-unit screen width converted to world units at the
  // document's scale.
  EXPECT_NEAR(oval->params[0], ConvertScreenToWorld(100, doc.ds(), 0), 0.01);

  Objex* rect = Shape(doc, true, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, kSubDetailRect);
  // Only an oval becomes a pier. A rectangle of the same size is refused and left a detail.
  EXPECT_FALSE(ConvertObjectType(rect, kCmdConvertToFoundationPier));
  EXPECT_EQ(rect->type, kObjDetail);
}

TEST(ConvertObject, ClosedRectangleFenceRunsAllFourSides) {
  TestDocument doc;
  doc.ds()->fenceStyle = 700;
  doc.ds()->fenceColor = RGBColor{1, 1, 1};
  Objex* rect = Shape(doc, true, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, kSubDetailRect);
  ServiceCallRecorder calls;
  EXPECT_TRUE(ConvertObjectType(rect, kCmdConvertToFence));
  EXPECT_EQ(rect->type, kObjFence);
  // A fence is always open. The closed rectangle is opened into five points, and the fifth point
  // repeats (0, 0) so that the fourth side is still drawn.
  EXPECT_EQ(rect->closed, 0);
  ASSERT_EQ(rect->pointCount, 5);
  Poinz* last = PointAt(rect, 4);
  EXPECT_EQ(last->position[0], 0);
  EXPECT_EQ(last->position[2], 0);
  EXPECT_EQ(rect->textureID, 700);
  EXPECT_EQ(rect->penColor, (RGBColor{1, 1, 1}));
  EXPECT_EQ(last->textureID[0], gFenceDefaultTexture);
  EXPECT_TRUE(calls.called("UpdateFenceObject", rect->objectID));
  EXPECT_MODEL_SOUND();
}

TEST(ConvertObject, EdgingStoresItsUndoStep) {
  TestDocument doc;
  UndoNameSink undo;
  Objex* line = Shape(doc, false, {{0, 0}, {50, 0}, {50, 50}});
  EXPECT_TRUE(ConvertObjectType(line, kCmdConvertToEdging));
  EXPECT_EQ(line->type, kObjEdging);
  // An edging is marked with extraFlags 1, and its first point takes the default edging texture in
  // slot 1.
  EXPECT_EQ(line->extraFlags, 1);
  EXPECT_EQ(line->firstPoint->textureID[1], gEdgingDefaultTexture);
  EXPECT_EQ(undo.names, (std::vector<std::string>{"Convert to Edging"}));
}

TEST(ConvertObject, ClosingDropsARepeatedLastPoint) {
  TestDocument doc;
  UndoNameSink undo;
  // The last point lies within a fraction of a unit of the first. Closing treats it as a repeat
  // and removes it, leaving three points.
  Objex* poly = Shape(doc, false, {{0, 0}, {100, 0}, {100, 100}, {0.4f, -0.3f}});
  EXPECT_TRUE(ConvertObjectType(poly, kCmdConvertToClosedPolygon));
  EXPECT_EQ(poly->closed, 1);
  EXPECT_EQ(poly->pointCount, 3);
  // Closing gives the polygon fill pattern 1 and clears the name, but keeps extraLong.
  EXPECT_EQ(poly->fillPattern, 1);
  EXPECT_EQ(poly->subtype, kSubDetailPolygon);
  EXPECT_EQ(poly->extraLong, 9);
  EXPECT_EQ(poly->name, nullptr);
  EXPECT_TRUE(ConvertObjectType(poly, kCmdConvertToOpenPolygon));
  EXPECT_EQ(poly->closed, 0);
  // Reopening appends a copy of the first point, so the closing segment survives as an open
  // segment.
  EXPECT_EQ(poly->pointCount, 4);
  EXPECT_EQ(poly->subtype, kSubDetailPolygon);
  EXPECT_EQ(undo.names, (std::vector<std::string>{"Convert to Closed Polygon", "Convert to Open Polygon"}));
  // A line drawn out and back: the return point goes too.
  Objex* back = Shape(doc, false, {{0, 0}, {100, 0}, {0, 0}});
  EXPECT_TRUE(ConvertObjectType(back, kCmdConvertToClosedPolygon));
  // In an out-and-back line, the last point repeats the first, so it is dropped and the closed
  // shape keeps two points.
  EXPECT_EQ(back->pointCount, 2);
  EXPECT_EQ(back->firstPoint->next->next, nullptr);
  // Two points on one spot stay two.
  Objex* dot = Shape(doc, false, {{5, 5}, {5, 5}});
  EXPECT_TRUE(ConvertObjectType(dot, kCmdConvertToClosedPolygon));
  EXPECT_EQ(dot->pointCount, 2);
  EXPECT_MODEL_SOUND();
}

TEST(ConvertObject, DeckPointsAndMaterialRowsOutsideTheTable) {
  TestDocument doc;
  doc.ds()->deckHeight = 36;
  doc.ds()->deckSkirting = 1;
  Objex* deck = Shape(doc, false, {{0, 0}, {100, 0}, {100, 100}});
  EXPECT_TRUE(ConvertObjectType(deck, kCmdConvertToDeckWithRailing));
  EXPECT_EQ(deck->closed, 1);
  for (Poinz* p = deck->firstPoint; p; p = p->next) {
    // Every deck point gets segment flags 37. Its y position is the deck height of 36 in screen
    // units, negated, because y runs opposite to elevation here.
    EXPECT_EQ(p->segmentFlags, 37);
    EXPECT_EQ(p->position[1], -ConvertWorldToScreen(36, doc.ds(), 0));
  }
  doc.ds()->fillMaterial = 5000;  // beyond the material table: black, no over-read
  Objex* fill = Shape(doc, false, {{0, 0}, {100, 0}, {100, 100}});
  EXPECT_TRUE(ConvertObjectType(fill, kCmdConvertToGroundFillRegion));
  // A material index past the table gives a zeroed, black pen colour instead of reading beyond the
  // table.
  EXPECT_EQ(fill->penColor, (RGBColor{}));
  EXPECT_EQ(fill->firstPoint->position[1], 2);
}

TEST(ConvertObject, PolygonConversionsKeepWallAttachmentsOnTheirPoints) {
  TestDocument doc;
  Objex* open = doc.addObject(kObjWall, false, {{0, 0}, {100, 0}, {100, 100}, {0, 0}});
  // The door sits on the segment that ends at the repeated fourth point. Closing removes that
  // point, so the door's anchor must move to the first point, which closes the same segment.
  Objex* door = AddDoor(open, 2);  // on the segment into the repeated point
  EXPECT_TRUE(ConvertObjectType(open, kCmdConvertToClosedPolygon));
  EXPECT_EQ(open->pointCount, 3);
  EXPECT_EQ(AttachmentData(door)->anchorEnd, open->firstPoint);
  EXPECT_MODEL_SOUND();
  EXPECT_TRUE(ConvertObjectType(open, kCmdConvertToOpenPolygon));
  EXPECT_EQ(open->pointCount, 4);
  // Reopening brings the fourth point back, and the anchor returns to it.
  EXPECT_EQ(AttachmentData(door)->anchorEnd, PointAt(open, 3));
  EXPECT_MODEL_SOUND();
}

TEST(ConvertObject, FreehandRoofFlattensCurves) {
  TestDocument doc;
  doc.ds()->curveSegments = 4;
  Objex* shape = Shape(doc, false, {{0, 0}, {100, 0}, {100, 100}});
  // A non-zero handle curves the first segment. With curveSegments at 4 it is cut into four
  // pieces, which adds three points, so the three points become six.
  shape->firstPoint->outHandle[2] = 50;
  ServiceCallRecorder calls;
  EXPECT_TRUE(ConvertObjectType(shape, kCmdConvertToFreehandRoof));
  EXPECT_EQ(shape->type, kObjRoofPanel);
  EXPECT_EQ(shape->closed, 1);
  EXPECT_EQ(shape->pointCount, 6);  // 3 more on the curved segment
  for (Poinz* p = shape->firstPoint; p; p = p->next) EXPECT_EQ(p->outHandle[2], 0);
  // A freehand roof is closed and gets 270 in params[0] and a fixed second colour. Every handle is
  // zeroed once the curves have been split.
  EXPECT_EQ(shape->params[0], 270);
  EXPECT_EQ(shape->color2, (RGBColor{57311, 52685, 46517}));
  EXPECT_TRUE(calls.called("Update3DRoofPanel", shape->objectID));
  EXPECT_MODEL_SOUND();
}

// A shape converted to a topography excavation is the one the excavation tool makes: its base
// as deep below the ground as the design's excavation depth, its points sunk one unit, whatever
// the base elevation the shape held and at several depths.
TEST(ConvertObject, ExcavationStandsAsDeepAsTheToolMakesIt) {
  // Nine cases run: three excavation depths, each with three held base elevations. They show that
  // the result never depends on what the shape held before.
  for (const float depth : {36.0f, 7.5f, 120.0f})
    for (const float held : {0.0f, 24.0f, -10.0f}) {
      SCOPED_TRACE(testing::Message() << "depth " << depth << ", base held " << held);
      TestDocument doc;
      doc.ds()->excavationDepth = depth;
      Objex* shape = Shape(doc, true, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
      shape->baseElevation = held;
      ServiceCallRecorder calls;
      EXPECT_TRUE(ConvertObjectType(shape, kCmdConvertToTopographyExcavation));
      EXPECT_EQ(shape->type, kObjTopoExcavation);
      // Both type and subtype are set to the excavation code.
      EXPECT_EQ(shape->subtype, kObjTopoExcavation);
      EXPECT_EQ(shape->closed, 1);
      EXPECT_EQ(shape->auxFlag, 0);
      // The base is forced to minus the design depth. With depth 36 and a held base of 24, the
      // base becomes -36, and the 24 is discarded.
      EXPECT_FLOAT_EQ(shape->baseElevation, -depth);
      EXPECT_FLOAT_EQ(ExcavationDepthOf(shape), depth);
      // Every point is sunk to y = -1, whatever its previous y was.
      for (Poinz* p = shape->firstPoint; p; p = p->next) EXPECT_FLOAT_EQ(p->position[1], -1);
      EXPECT_TRUE(calls.called("Update3DTopoCutoutDepthObject", shape->objectID));
    }
}

// Converting the selection to topography one object at a time rebuilt the whole 3D scene after
// every object. In a batch the first conversion rebuilds and the rest leave one rebuild to its
// end; each object still stores its own undo step. Edging set on the terrain has its parts
// lifted onto the ground by a rebuild: with it, each conversion rebuilds as before.
TEST(ConvertObject, TopographyBatchRebuildsTheSceneOnceKeepingEachUndoStep) {
  for (const bool edging : {false, true}) {
    TestDocument doc;
    // This edging lies on the terrain (auxFlag 1). Its presence makes every conversion rebuild the
    // scene itself instead of deferring to the batch.
    if (edging) doc.addObject(kObjEdging, false, {{-50, 0}, {-50, 50}})->auxFlag = 1;
    std::vector<Objex*> shapes;
    for (int i = 0; i < 5; ++i) {
      const float x = 100.0f * static_cast<float>(i);
      shapes.push_back(Shape(doc, true, {{x, 0}, {x + 50, 0}, {x + 50, 50}, {x, 50}}));
    }
    UndoNameSink undo;
    ServiceCallRecorder calls;
    {
      // While the batch lives, only the first conversion rebuilds the scene. When the batch ends,
      // it runs the single rebuild that was left over, so the count goes from 1 to 2.
      ConversionBatch batch;
      for (Objex* o : shapes) EXPECT_TRUE(ConvertObjectType(o, kCmdConvertToTopography));
      EXPECT_EQ(calls.count("RenderAllLayers"), edging ? 5u : 1u);
    }
    EXPECT_EQ(calls.count("RenderAllLayers"), edging ? 5u : 2u);
    // Every object still sets the lot elevation and stores its own undo step. Only the scene
    // rebuild is shared across the batch.
    EXPECT_EQ(calls.count("SetLotElevation"), 5u);
    EXPECT_EQ(undo.names, std::vector<std::string>(5, ConversionUndoName(kCmdConvertToTopography)));
    for (Objex* o : shapes) EXPECT_EQ(o->type, kObjTopography);
  }
}
