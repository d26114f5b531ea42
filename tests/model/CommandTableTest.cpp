// The command rows of the walkers: roofs carrying selected skylights, attachment flips and
// deletes, rebuild order, turning angles, elevation, floor moves and copies, plan masks, and
// flips flipped back after a flip of the plan.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "ChildBuilders.h"
#include "ModelInvariants.h"
#include "TestDocument.h"
#include "model/Attachments.h"
#include "model/Bounds.h"
#include "model/CabinetState.h"
#include "model/CommandCodes.h"
#include "model/CommandWalkers.h"
#include "model/DimensionRecords.h"
#include "model/Delete.h"
#include "model/ExtrudeFlip.h"
#include "model/DocState.h"
#include "model/Grouping.h"
#include "model/HitTest.h"
#include "model/PlanarTransforms.h"
#include "model/Plants.h"
#include "model/Records.h"
#include "model/Services.h"
#include "model/TextureFace.h"
#include "model/Selection.h"
#include "model/SelectionState.h"
#include "model/TransformInfo.h"

namespace {

// Index of the first call of routine for the object, or -1.
int CallIndex(const ServiceCallRecorder& r, const char* routine, uint32_t id) {
  for (size_t i = 0; i < r.calls.size(); ++i)
    if (r.calls[i].routine == routine && r.calls[i].objectID == id) return static_cast<int>(i);
  return -1;
}

Objex* AddSkylight(Objex* roof) {
  Objex* s = AddChild(roof, kObjSkylight, {{10, 10}, {20, 10}, {20, 20}, {10, 20}});
  s->closed = 1;
  auto* data = static_cast<RoofAttachmentData*>(calloc(1, sizeof(RoofAttachmentData)));
  data->ownerType = kObjSkylight;
  data->subtype = kSkylightRectangular;
  s->typeData = data;
  return s;
}

struct CommandTable : ::testing::Test {
  TestDocument doc;
  Layer* layers() { return doc.model.itsLayers; }
};

}  // namespace

TEST_F(CommandTable, RoofWithOnlyASelectedSkylightTakesPart) {
  Objex* roof = doc.addObject(kObjRoof, true, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  Objex* sky = AddSkylight(roof);
  SetObjectSelectFlags(sky, 1);
  ASSERT_FALSE(IsObjectSelected(roof));

  TransformInfo t{};
  t.delta[0] = 5;
  SelectedObjectAllLayers(layers(), 1, kCmdTranslateObjects, CommandArg::Transform(&t));
  EXPECT_FLOAT_EQ(sky->firstPoint->position[0], 15);  // moved once, not again as a child
  EXPECT_FLOAT_EQ(roof->firstPoint->position[0], 0);

  doc.ds()->snapToGrid = 0;
  doc.ds()->zoomFactor = 1;
  SelectedObjectAllLayers(layers(), 1, kCmdNudgeRight, CommandArg::Doc(doc.ds()));
  EXPECT_FLOAT_EQ(sky->firstPoint->position[0], 16);

  TransformInfo r{};
  r.angle = static_cast<float>(M_PI);
  r.centre[0] = 20;
  r.centre[2] = 20;
  SelectedObjectAllLayers(layers(), 1, kCmdRotateObjects, CommandArg::Transform(&r));
  EXPECT_NEAR(sky->firstPoint->position[0], 24, 1e-3);
  EXPECT_NEAR(sky->firstPoint->position[2], 30, 1e-3);
  EXPECT_FLOAT_EQ(roof->firstPoint->position[0], 0);

  gCommandHappened = 0;
  SelectedObjectAllLayers(layers(), 1, kCmdFlipHorizontal, CommandArg::None());
  EXPECT_EQ(gCommandHappened, 1);
  EXPECT_EQ(static_cast<RoofAttachmentData*>(sky->typeData)->flags[0], 1);
  EXPECT_FLOAT_EQ(roof->firstPoint->position[0], 0);
  gCommandHappened = 0;
  EXPECT_MODEL_SOUND();
}

TEST_F(CommandTable, DeletingADoorRebuildsTheWallFirst) {
  Objex* wall = doc.addObject(kObjWall, false, {{0, 0}, {100, 0}});
  Objex* door = AddDoor(wall, 0);
  SetObjectSelectFlags(door, 1);
  ServiceCallRecorder calls;
  // Attachments are deleted by walking every object: a wall does not count as selected
  // through its children.
  SelectedObjectAllLayers(layers(), 0, kCmdDelete, CommandArg::None());
  EXPECT_EQ(wall->firstChild, nullptr);
  const int update = CallIndex(calls, "Update3DWall", wall->objectID);
  const int render = CallIndex(calls, "ReRenderObject", wall->objectID);
  ASSERT_GE(update, 0);
  EXPECT_GT(render, update);
  EXPECT_MODEL_SOUND();
}

// Smoothing a railing makes it a curved one at any tension (0 straightens its points);
// straightening keeps its kind.
TEST_F(CommandTable, SmoothingMakesARailingCurvedAtAnyTension) {
  for (int16_t tension : {0, 8}) {
    SCOPED_TRACE(tension);
    Objex* rail = doc.addObject(kObjRailing, false, {{0, 0}, {50, 0}, {100, 20}});
    rail->subtype = kSubCurvedRail - 1;
    SetObjectSelectFlags(rail, 1);
    doc.ds()->curveTension = tension;
    SelectedObjectAllLayers(layers(), 1, kCmdUnsmoothObjects, CommandArg{});
    EXPECT_EQ(rail->subtype, kSubCurvedRail - 1);
    SelectedObjectAllLayers(layers(), 1, kCmdSmoothObjects, CommandArg{});
    EXPECT_EQ(rail->subtype, kSubCurvedRail);
    SetObjectSelectFlags(rail, 0);
  }
}

TEST_F(CommandTable, NudgingADeckRebuildsThenRenders) {
  Objex* deck = doc.addObject(kObjDeck, true, {{0, 0}, {10, 0}, {10, 10}});
  SetObjectSelectFlags(deck, 1);
  ServiceCallRecorder calls;
  SelectedObjectAllLayers(layers(), 1, kCmdNudgeUp, CommandArg::Doc(doc.ds()));
  const int update = CallIndex(calls, "Update3DDeck", deck->objectID);
  ASSERT_GE(update, 0);
  EXPECT_GT(CallIndex(calls, "ReRenderObject", deck->objectID), update);
}

TEST_F(CommandTable, LotRowsOnlyWhereTheRowSaysSo) {
  Objex* topo = doc.addObject(kObjTopography, true, {{0, 0}, {10, 0}, {10, 10}});
  SetObjectSelectFlags(topo, 1);
  TransformInfo t{};
  t.scale[0] = t.scale[1] = t.scale[2] = 2;
  {
    ServiceCallRecorder calls;
    SelectedObjectAllLayers(layers(), 1, kCmdScaleObjects, CommandArg::Transform(&t));
    SelectedObjectAllLayers(layers(), 1, kCmdSnapPointsToGrid, CommandArg::None());
    EXPECT_FALSE(calls.called("SetLotElevation"));
  }
  for (int32_t cmd : {kCmdTranslateObjects, kCmdMovePlan, kCmdRotatePlan, kCmdFlipPlanVertical}) {
    ServiceCallRecorder calls;
    SelectedObjectAllLayers(layers(), 1, cmd, CommandArg::Transform(&t));
    EXPECT_TRUE(calls.called("SetLotElevation")) << cmd;
  }
  ServiceCallRecorder calls;
  SelectedObjectAllLayers(layers(), 1, kCmdNudgeLeft, CommandArg::Doc(doc.ds()));
  SelectedObjectAllLayers(layers(), 1, kCmdFlipVertical, CommandArg::None());
  EXPECT_EQ(calls.count("SetLotElevation"), 2u);
}

TEST_F(CommandTable, FlipsOfDoorsAndGarageDoors) {
  Objex* wall = doc.addObject(kObjWall, false, {{0, 0}, {100, 0}});
  Objex* door = AddDoor(wall, 0);
  Objex* garage = AddDoor(wall, 0);
  AttachmentData(garage)->subtype = kDoorGarage;
  AttachmentData(door)->auxFloat1 = static_cast<float>(M_PI / 2);  // 90 degrees
  AttachmentData(door)->flipVertical = kDoorSwingPositive;  // swung toward increasing angles
  SetObjectSelectFlags(wall, 1);
  ServiceCallRecorder calls;
  SelectedObjectAllLayers(layers(), 1, kCmdFlipHorizontal, CommandArg::None());
  EXPECT_NEAR(AttachmentData(door)->auxFloat1, -M_PI / 2, 1e-5);
  EXPECT_EQ(AttachmentData(door)->flipVertical, 0);  // -90 degrees
  EXPECT_EQ(AttachmentData(garage)->flipHorizontal, 1);
  EXPECT_FLOAT_EQ(AttachmentData(garage)->auxFloat1, 0);
  EXPECT_TRUE(calls.called("UpdateAllWallAttachments", wall->objectID));
  // Flipping back turns the swing to +90 degrees: flag 4.
  SelectedObjectAllLayers(layers(), 1, kCmdFlipPlanHorizontal, CommandArg::None());
  EXPECT_EQ(AttachmentData(door)->flipVertical, 4);
  EXPECT_EQ(AttachmentData(garage)->flipHorizontal, 0);
  EXPECT_MODEL_SOUND();
}

// A door's swing flipped has its angle negated to the bit and its sense turned over, and a
// second flip gives back both: a door not yet swung (its angle 0 of either sign, which says
// nothing of the side, and either sense), one at half a turn either way, and one swung past
// half a turn by an angle whose conversion to degrees and back would not come back to the bit.
// Each way, and with the plan.
TEST_F(CommandTable, TwoFlipsOfADoorGiveBackItsSwing) {
  const float angles[] = {0.0f, -0.0f, static_cast<float>(M_PI), static_cast<float>(-M_PI), -0x1.51d76ep+2f};
  const int32_t commands[] = {kCmdFlipHorizontal, kCmdFlipVertical, kCmdFlipPlanHorizontal};
  Objex* wall = doc.addObject(kObjWall, false, {{0, 0}, {100, 0}, {100, 80}});
  Objex* door = AddDoor(wall, 1);
  DoorWindowData* d = AttachmentData(door);
  SetObjectSelectFlags(wall, 1);
  for (const int32_t command : commands)
    for (const float angle : angles)
      for (const int16_t sense : {int16_t{0}, kDoorSwingPositive}) {
        SCOPED_TRACE(testing::Message() << "command " << command << ", angle " << angle
                                        << (std::signbit(angle) ? " (-)" : "") << ", sense " << sense);
        d->swingAngle() = angle;
        d->flipVertical = sense;
        SelectedObjectAllLayers(layers(), 1, command, CommandArg::None());
        EXPECT_EQ(std::bit_cast<uint32_t>(d->swingAngle()), std::bit_cast<uint32_t>(-angle));
        EXPECT_EQ(d->flipVertical, sense ^ kDoorSwingPositive);
        SelectedObjectAllLayers(layers(), 1, command, CommandArg::None());
        EXPECT_EQ(std::bit_cast<uint32_t>(d->swingAngle()), std::bit_cast<uint32_t>(angle));
        EXPECT_EQ(d->flipVertical, sense);
      }
  EXPECT_MODEL_SOUND();
}

TEST_F(CommandTable, LockedDoorStays) {
  Objex* wall = doc.addObject(kObjWall, false, {{0, 0}, {100, 0}});
  Objex* door = AddDoor(wall, 0);
  SetObjectSelectFlags(door, 1);
  SetObjectLockFlags(door, 1);
  SelectedObjectAllLayers(layers(), 0, kCmdCutObjects, CommandArg::None());
  EXPECT_EQ(wall->firstChild, door);
}

TEST_F(CommandTable, TurnAnglesOfCabinetsAndFixtures) {
  Objex* cabinet = doc.addObject(kObjGroup, false, {});
  cabinet->subtype = kSubCabinet;
  auto* state = static_cast<CabinetState*>(calloc(1, sizeof(CabinetState)));
  state->angle = 350;
  cabinet->typeData = state;
  AddChild(cabinet, kObjCabinet, {{0, 0}, {10, 0}, {10, 10}})->firstPoint->selected = 1;
  Objex* fixture = doc.addObject(81, false, {{0, 0}, {10, 0}});
  fixture->params[0] = 350;
  SetObjectSelectFlags(fixture, 1);
  TransformInfo t{};
  t.angle = 20.0f / 57.29578f;
  SelectedObjectAllLayers(layers(), 1, kCmdRotateObjects, CommandArg::Transform(&t));
  EXPECT_NEAR(state->angle, 10, 1e-3);
  EXPECT_NEAR(fixture->params[0], 370, 1e-3);
}

TEST_F(CommandTable, TextTurnsByItsCentre) {
  Objex* text = doc.addObject(kObjDynamicText, true, {{10, 0}, {20, 0}, {20, 10}, {10, 10}});
  SetObjectSelectFlags(text, 1);
  UpdateObjectBounds(text);
  TransformInfo t{};
  t.angle = static_cast<float>(M_PI);
  SelectedObjectAllLayers(layers(), 1, kCmdRotatePlan, CommandArg::Transform(&t));
  // The centre (15, 5) goes to (-15, -5); the shape is only moved.
  EXPECT_NEAR(text->firstPoint->position[0], -20, 1e-3);
  EXPECT_NEAR(text->firstPoint->position[2], -10, 1e-3);
  EXPECT_NEAR(t.delta[0], -30, 1e-3);
}

// A text's width and depth (params[1], params[2]) are its box's, as the design file reads them:
// a text standing where the floats round keeps them at its box's to the bit when it is turned
// with the plan (only its centre moves, by a displacement that rounds) or with the selection,
// moved by lengths of metric units, flipped, nudged and sheared; standard and turned texts alike.
TEST_F(CommandTable, ATextsSizeStaysItsBoxsWhenItMoves) {
  for (const int16_t kind : {kObjText, kObjDynamicText}) {
    doc.ds()->snapToGrid = 0;
    doc.ds()->zoomFactor = 3;
    Objex* text = doc.addObject(kind, true, {{60.3f, 17.7f}, {105.3f, 17.7f}, {105.3f, 36.7f}, {60.3f, 36.7f}});
    SetObjectSelectFlags(text, 1);
    UpdateObjectBounds(text);
    TakeTextSizeFromBox(text);
    auto expectSizeOfBox = [text, kind](const char* after) {
      EXPECT_EQ(text->params[1], std::fabs(text->bounds3D.floatRight - text->bounds3D.floatLeft))
          << "kind " << kind << " after " << after;
      EXPECT_EQ(text->params[2], std::fabs(text->bounds3D.floatFront - text->bounds3D.floatBack))
          << "kind " << kind << " after " << after;
    };
    TransformInfo turn{};
    turn.angle = static_cast<float>(15 * M_PI / 180);
    SelectedObjectAllLayers(layers(), 1, kCmdRotatePlan, CommandArg::Transform(&turn));
    expectSizeOfBox("a plan turn by 15 degrees");
    TransformInfo move{};
    move.delta[0] = 12 / 2.54f;  // 12 cm
    move.delta[2] = -30 / 2.54f;
    SelectedObjectAllLayers(layers(), 1, kCmdMovePlan, CommandArg::Transform(&move));
    expectSizeOfBox("a plan move");
    SelectedObjectAllLayers(layers(), 1, kCmdTranslateObjects, CommandArg::Transform(&move));
    expectSizeOfBox("a move");
    TransformInfo turnAbout{};
    turnAbout.angle = static_cast<float>(-30 * M_PI / 180);
    turnAbout.centre[0] = 3.3f;
    turnAbout.centre[2] = 7.1f;
    SelectedObjectAllLayers(layers(), 1, kCmdRotateObjects, CommandArg::Transform(&turnAbout));
    expectSizeOfBox("a turn of the selection");
    gFlipCenterX = 0.37f;
    SelectedObjectAllLayers(layers(), 1, kCmdFlipHorizontal, CommandArg::None());
    expectSizeOfBox("a flip");
    SelectedObjectAllLayers(layers(), 1, kCmdNudgeRight, CommandArg::Doc(doc.ds()));
    expectSizeOfBox("a nudge");
    TransformInfo shear{};
    shear.shearFrom[0] = 10;
    shear.shearTo[0] = 10.3f;
    shear.shearFrom[2] = 10;
    shear.shearTo[2] = 10;
    SelectedObjectAllLayers(layers(), 1, kCmdShearObjects, CommandArg::Transform(&shear));
    expectSizeOfBox("a shear");
    SetObjectSelectFlags(text, 0);
  }
}

// A text scaled smaller than it stood grows back to that size (its words' room); scaled larger
// it keeps the larger box. Either way its width and depth are its box's afterwards.
TEST_F(CommandTable, ATextScaledKeepsAtLeastItsSize) {
  Objex* text = doc.addObject(kObjText, true, {{60.3f, 17.7f}, {105.3f, 17.7f}, {105.3f, 36.7f}, {60.3f, 36.7f}});
  SetObjectSelectFlags(text, 1);
  UpdateObjectBounds(text);
  TakeTextSizeFromBox(text);
  const float width = text->params[1], depth = text->params[2];
  TransformInfo smaller{};
  smaller.scale[0] = smaller.scale[1] = smaller.scale[2] = 0.5f;
  SelectedObjectAllLayers(layers(), 1, kCmdScaleObjects, CommandArg::Transform(&smaller));
  EXPECT_NEAR(text->params[1], width, 1e-4);
  EXPECT_NEAR(text->params[2], depth, 1e-4);
  EXPECT_EQ(text->params[1], std::fabs(text->bounds3D.floatRight - text->bounds3D.floatLeft));
  EXPECT_EQ(text->params[2], std::fabs(text->bounds3D.floatFront - text->bounds3D.floatBack));
  TransformInfo larger{};
  larger.scale[0] = larger.scale[1] = larger.scale[2] = 1.37f;
  SelectedObjectAllLayers(layers(), 1, kCmdScaleObjects, CommandArg::Transform(&larger));
  EXPECT_GT(text->params[1], width * 1.3f);
  EXPECT_GT(text->params[2], depth * 1.3f);
  EXPECT_EQ(text->params[1], std::fabs(text->bounds3D.floatRight - text->bounds3D.floatLeft));
  EXPECT_EQ(text->params[2], std::fabs(text->bounds3D.floatFront - text->bounds3D.floatBack));
}

// A plant turned with the selection moves its centre and keeps its size (one standing at a size
// other than its age gives, as a design may hold it): four quarter turns give back its corners.
// Either way round, about a centre off the plant and on it.
TEST_F(CommandTable, APlantTurnedKeepsItsSize) {
  for (const float way : {1.0f, -1.0f})
    for (const float centre : {0.0f, 350.0f}) {
      SCOPED_TRACE(testing::Message() << "way " << way << ", centre " << centre);
      Objex* plant = doc.addObject(kObjPlant, true, {{100, 100}, {300, 100}, {300, 300}, {100, 300}});
      plant->plantInfo = static_cast<PlantInfo*>(calloc(1, sizeof(PlantInfo)));  // 12 high by its age
      plant->plantAge = 1;
      SetObjectSelectFlags(plant, 1);
      UpdateObjectBounds(plant);
      TransformInfo t{};
      t.angle = way * static_cast<float>(M_PI / 2);
      t.centre[0] = t.centre[2] = centre;
      SelectedObjectAllLayers(layers(), 1, kCmdRotateObjects, CommandArg::Transform(&t));
      const Poinz* first = plant->firstPoint;
      const Poinz* third = first->next->next;
      EXPECT_NEAR(std::fabs(third->position[0] - first->position[0]), 200, 1e-3);
      EXPECT_NEAR(std::fabs(third->position[2] - first->position[2]), 200, 1e-3);
      for (int i = 0; i < 3; ++i) SelectedObjectAllLayers(layers(), 1, kCmdRotateObjects, CommandArg::Transform(&t));
      const float corners[4][2] = {{100, 100}, {300, 100}, {300, 300}, {100, 300}};
      int k = 0;
      for (const Poinz* p = plant->firstPoint; p; p = p->next, ++k) {
        EXPECT_FLOAT_EQ(p->position[0], corners[k][0]);
        EXPECT_FLOAT_EQ(p->position[2], corners[k][1]);
      }
      DeleteLayerObjects(doc.first);
    }
}

TEST_F(CommandTable, ColoursStylesTexturesAndPlants) {
  Objex* line = doc.addObject(kObjLine, false, {{0, 0}, {10, 0}});
  Objex* other = doc.addObject(kObjLine, false, {{0, 0}, {10, 0}});
  SetObjectSelectFlags(line, 1);
  doc.ds()->newPenColor = RGBColor{1, 2, 3};
  doc.ds()->newFillColor = RGBColor{4, 5, 6};
  {
    // 3D faces link to the colours changed: the renderer is told, once per object coloured.
    ServiceCallRecorder calls;
    SelectedObjectAllLayers(layers(), 0, kCmdApplyPenColor, CommandArg::Doc(doc.ds()));
    SelectedObjectAllLayers(layers(), 1, kCmdApplyFillColor, CommandArg::Doc(doc.ds()));
    SelectedObjectAllLayers(layers(), 1, kCmdApplyFillColor, CommandArg::None());  // no DocState
    EXPECT_EQ(calls.count("ResetSceneDisplayList"), 2u);
  }
  EXPECT_EQ(line->penColor, (RGBColor{1, 2, 3}));
  EXPECT_EQ(line->fillColor, (RGBColor{4, 5, 6}));
  EXPECT_EQ(other->penColor, (RGBColor{}));  // walked but not selected

  SelectedObjectAllLayers(layers(), 1, kCmdSetSegmentTexture2, CommandArg::Value(77));
  EXPECT_EQ(line->firstPoint->next->textureID[1], 77);
  EXPECT_EQ(line->firstPoint->textureID[0], 0);

  Objex* plant = doc.addObject(kObjPlant, false, {{0, 0}});
  plant->plantAge = 3;
  SetObjectSelectFlags(plant, 1);
  SelectedObjectAllLayers(layers(), 1, kCmdPlantBounds, CommandArg::Value(-5));
  EXPECT_FLOAT_EQ(plant->plantAge, 1);
  SelectedObjectAllLayers(layers(), 1, kCmdSetPlantingAge, CommandArg::Value(4));
  EXPECT_EQ(plant->fillPattern, 4);
}

TEST_F(CommandTable, DimensionFontsAndArrows) {
  Objex* box = doc.addObject(kObjDimensionInfo, true, {{0, 0}, {10, 0}});
  auto* text = static_cast<DimensionTextData*>(calloc(1, sizeof(DimensionTextData)));
  box->typeData = text;
  Objex* dim = doc.addObject(102, false, {{0, 0}, {50, 0}});
  auto* info = static_cast<DimensionInfoData*>(calloc(1, sizeof(DimensionInfoData)));
  info->flags = 0x80000 | 0x7F;
  info->textBox = box;
  text->dimension = dim;
  dim->typeData = info;
  SetObjectSelectFlags(dim, 1);
  LOGFONT font{};
  font.lfHeight = 14;
  strcpy(font.lfFaceName, "Courier");
  SelectedObjectAllLayers(layers(), 1, kCmdSetDimensionTextFont, CommandArg::Font(&font));
  EXPECT_EQ(text->font.lfHeight, 14);
  EXPECT_STREQ(text->font.lfFaceName, "Courier");
  SelectedObjectAllLayers(layers(), 1, kArrowStyleSolid + 2, CommandArg::None());
  EXPECT_EQ(info->flags, 0x80000 | 4);
  SelectedObjectAllLayers(layers(), 0, kCmdSetDimensionFontSize, CommandArg::Value(18));
  EXPECT_EQ(text->fontSize, 18);
  EXPECT_MODEL_SOUND();
}

TEST_F(CommandTable, ElevatingAWallAndItsWindow) {
  Objex* wall = doc.addObject(kObjWall, false, {{0, 0}, {100, 0}, {100, 100}});
  Objex* window = AddDoor(wall, 0);
  window->type = kObjWindow;
  AttachmentData(window)->ownerType = kObjWindow;
  // Segment 0-1 selected, point 2 not; the window is selected whole.
  PointAt(wall, 0)->selected = 1;
  PointAt(wall, 1)->selected = 1;
  SetObjectSelectFlags(window, 1);
  PointAt(wall, 1)->segmentElevation = 30;
  gBaseElevation = 2;  // feet
  ServiceCallRecorder calls;
  TopLevelObjectAllLayers(layers(), kCmdElevateObjects, CommandArg::Doc(doc.ds()));
  EXPECT_FLOAT_EQ(PointAt(wall, 0)->segmentElevation, 24);
  EXPECT_FLOAT_EQ(PointAt(wall, 1)->segmentElevation, 30);
  EXPECT_FLOAT_EQ(wall->baseElevation, 24);
  // Both anchors selected: the window moves with its segment, not on its own.
  EXPECT_FLOAT_EQ(AttachmentData(window)->elevation, 0);
  EXPECT_FALSE(calls.called("Update3DWall"));

  PointAt(wall, 1)->selected = 0;
  SetObjectSelectFlags(window, 1);
  TopLevelObjectAllLayers(layers(), kCmdPlaceDroppedObjects, CommandArg::Doc(doc.ds()));
  EXPECT_FLOAT_EQ(AttachmentData(window)->elevation, 48);  // 24 inches in plan units
  EXPECT_TRUE(calls.called("Update3DWall", wall->objectID));
  gBaseElevation = 0;
}

// Object Elevation with only the closing segment of a closed wall selected (its last point and
// its first): that segment alone is lowered, and the wall's base and the readout follow it.
TEST_F(CommandTable, LoweringOnlyTheClosingSegmentOfAClosedWall) {
  Objex* wall = doc.addObject(kObjWall, true, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  for (Poinz* p = wall->firstPoint; p; p = p->next) p->segmentElevation = 0;
  PointAt(wall, 3)->selected = 1;
  PointAt(wall, 0)->selected = 1;
  gBaseElevation = -1.5f;  // feet
  TopLevelObjectAllLayers(layers(), kCmdElevateObjects, CommandArg::Doc(doc.ds()));
  gBaseElevation = 0;
  const float expected[] = {0, 0, 0, -18};
  int k = 0;
  for (Poinz* p = wall->firstPoint; p; p = p->next, ++k) EXPECT_FLOAT_EQ(p->segmentElevation, expected[k]) << k;
  EXPECT_FLOAT_EQ(wall->baseElevation, -18);
  ClearSelectionState40(doc.ds(), &doc.ds()->selectionState40);
  TopLevelObjectAllLayers(layers(), kCmdUpdateSelectionState40, CommandArg::Doc(doc.ds()));
  EXPECT_EQ(doc.ds()->selectionState40.ssBaseElevation, 1);
  EXPECT_FLOAT_EQ(doc.ds()->selectionState40.ssBaseElevationValue, -18);
}

TEST_F(CommandTable, MovingAWholeWallDownAFloor) {
  doc.model.itsCurLayer = doc.second;
  Objex* wall = doc.addObject(kObjWall, true, {{0, 0}, {100, 0}, {100, 100}});
  wall->baseElevation = 96;
  for (Poinz* p = wall->firstPoint; p; p = p->next) p->segmentElevation = 96;
  AddDoor(wall, 0);
  SetObjectSelectFlags(wall, 1);
  ServiceCallRecorder calls;
  TopLevelObjectAllLayers(layers(), kCmdMoveToLowerFloor, CommandArg::None());
  EXPECT_EQ(wall->layer, doc.first);
  EXPECT_EQ(doc.second->firstObject, nullptr);
  EXPECT_FLOAT_EQ(wall->baseElevation, 0);
  for (Poinz* p = wall->firstPoint; p; p = p->next) EXPECT_FLOAT_EQ(p->segmentElevation, 0);
  EXPECT_EQ(wall->planMask, 1);
  EXPECT_FALSE(IsObjectSelected(wall));
  EXPECT_TRUE(calls.called("ResetStandardTool"));
  EXPECT_TRUE(calls.called("UpdateInspectorPropertiesState"));
  EXPECT_MODEL_SOUND();
}

TEST_F(CommandTable, MovingUpFromTheTopFloorDoesNothing) {
  doc.model.itsCurLayer = doc.third;
  Objex* box = doc.addObject(kObjRect, true, {{0, 0}, {10, 0}, {10, 10}});
  box->baseElevation = 5;
  SetObjectSelectFlags(box, 1);
  TopLevelObjectAllLayers(layers(), kCmdMoveToUpperFloor, CommandArg::None());
  TopLevelObjectAllLayers(layers(), kCmdCopyToUpperFloor, CommandArg::None());
  EXPECT_EQ(box->layer, doc.third);
  EXPECT_FLOAT_EQ(box->baseElevation, 5);
  EXPECT_EQ(doc.third->firstObject, box);
  EXPECT_MODEL_SOUND();
}

TEST_F(CommandTable, CopyingUpAFloor) {
  Objex* box = doc.addObject(kObjRect, true, {{0, 0}, {10, 0}, {10, 10}});
  SetObjectSelectFlags(box, 1);
  TopLevelObjectAllLayers(layers(), kCmdCopyToUpperFloor, CommandArg::None());
  EXPECT_EQ(doc.first->firstObject, box);
  EXPECT_EQ(box->next, nullptr);
  EXPECT_FALSE(IsObjectSelected(box));
  Objex* copy = doc.second->firstObject;
  ASSERT_NE(copy, nullptr);
  EXPECT_FLOAT_EQ(copy->baseElevation, box->baseElevation + 96);
  EXPECT_FALSE(IsObjectSelected(copy));
  EXPECT_MODEL_SOUND();
}

TEST_F(CommandTable, PlanMasksFrontBackAndTopography) {
  Objex* a = doc.addObject(kObjLine, false, {{0, 0}, {10, 0}});
  Objex* b = doc.addObject(kObjLine, false, {{0, 0}, {10, 0}}, doc.second);
  AddChild(b, kObjLine, {{0, 0}, {1, 0}});
  Objex* floor = doc.addObject(kObjFloor, true, {{0, 0}, {10, 0}, {10, 10}});
  SetObjectSelectFlags(a, 1);
  SetObjectSelectFlags(b, 1);
  TopLevelObjectAllLayers(layers(), kCmdMoveToRoofingPlan, CommandArg::None());
  EXPECT_EQ(a->planMask, 16);
  EXPECT_EQ(b->planMask, 16);
  TopLevelObjectAllLayers(layers(), kCmdMoveToDetailPlan, CommandArg::None());
  EXPECT_EQ(a->planMask, 256);

  SetObjectSelectFlags(b, 1);
  TopLevelObjectAllLayers(layers(), kCmdSendToBack, CommandArg::None());
  EXPECT_EQ(doc.first->firstObject, b);  // onto the current layer, first
  EXPECT_EQ(b->firstChild->layer, doc.first);
  SetObjectSelectFlags(b, 1);
  TopLevelObjectAllLayers(layers(), kCmdBringToFront, CommandArg::None());
  EXPECT_EQ(floor->next, b);
  EXPECT_MODEL_SOUND();

  SetObjectSelectFlags(floor, 1);
  SetObjectSelectFlags(a, 1);
  gTopoFloatNA = 0;
  TopLevelObjectAllLayers(layers(), kCmdFloatAboveTopography, CommandArg::None());
  EXPECT_EQ(gTopoFloatNA, 1);
  EXPECT_EQ(floor->auxFlag, 0);
  EXPECT_EQ(a->auxFlag, 1);
  gTopoFloatNA = 0;
}

namespace {

// The bits of an object's geometry and its members', as a design write holds them: each
// point's place, handles, link vector, texture place and lengths, and the object's boxes.
// A -0 differs from 0 here as it does in the file.
void GeometryBits(const Objex* o, std::vector<uint32_t>* bits) {
  const auto put = [bits](std::initializer_list<float> values) {
    for (const float v : values) bits->push_back(std::bit_cast<uint32_t>(v));
  };
  const FloatRect& b = o->bounds;
  const Float3DRect& b3 = o->bounds3D;
  put({b.floatTop, b.floatLeft, b.floatBottom, b.floatRight});
  put({b3.floatTop, b3.floatLeft, b3.floatBack, b3.floatBottom, b3.floatRight, b3.floatFront});
  for (const Poinz* p = o->firstPoint; p; p = p->next) {
    for (const float* v : {p->position, p->inHandle, p->outHandle, p->linkVector}) put({v[0], v[1], v[2]});
    put({p->texU, p->texV, p->pathLength, p->ringLength});
  }
  for (const Objex* c = o->firstChild; c; c = c->next) GeometryBits(c, bits);
}

std::vector<uint32_t> GeometryBits(const Objex* o) {
  std::vector<uint32_t> bits;
  GeometryBits(o, &bits);
  return bits;
}

// Flip of the selection as the plan's Flip command takes it: about the middle of the
// selection's box, the centre held for the flip back.
void FlipSelection(Layer* layers, bool horizontal, HeldTransformCentre* held, const void* design) {
  const auto selectionBox = [layers] {
    Float3DRect box;
    box.floatTop = box.floatLeft = box.floatBack = 32000;
    box.floatBottom = box.floatRight = box.floatFront = -32000;
    GetAllLayers3DBounds(layers, 1, &box, 0);
    return box;
  };
  float centre[3];
  TransformCentre(design, selectionBox(), *held, centre);
  gFlipCenterX = centre[0];
  gFlipCenterY = centre[2];
  TransformInfo flip{};
  flip.angle = static_cast<float>(M_PI);
  for (int k = 0; k < 3; ++k) flip.centre[k] = centre[k];
  SelectedObjectAllLayers(layers, 1, horizontal ? kCmdFlipHorizontal : kCmdFlipVertical, CommandArg::Transform(&flip));
  HoldTransformCentre(design, selectionBox(), centre, held);
}

}  // namespace

// After Flip Entire Plan, an object with points on the axis the plan was flipped across
// (there 0, with a sign a negation gives it) flipped twice gives back its record to the bit: a
// detail line and an outline, alone and in a user's group, near the origin and far from it
// along the other axis, in both unit systems, each way. And one whose box's middle rounds to 0
// from below: the flip about that centre gives its point at 0 no sign either.
TEST(ObjectFlips, TwoFlipsAfterAFlipOfThePlanGiveBackTheObjectToTheBit) {
  for (const bool metric : {false, true})
    for (const bool grouped : {false, true})
      for (const float far : {0.0f, 4800.0f})
        for (const bool horizontal : {false, true})
          for (const int16_t kind : {kObjDetail, kObjClosedPoly}) {
            SCOPED_TRACE(testing::Message() << (metric ? "metric" : "imperial") << (grouped ? ", grouped" : "")
                                            << ", " << far << " from the origin"
                                            << (horizontal ? ", left-right" : ", top-bottom") << ", kind " << kind);
            TestDocument doc;
            doc.ds()->measureSystem = metric ? kMeasureMetric : kMeasureImperial;
            doc.ds()->viewPlane = 2;
            // Lengths of whole centimetres or inches, at places of 1/1024 as drawn on the grid.
            const auto length = [metric](float n) {
              return metric ? std::round(n / 2.54f * 1024) / 1024 : n;
            };
            // Along the axis flipped, the points stand at 0 and beyond it; along the other, at
            // `far` and beyond.
            const auto at = [&](float along, float across) {
              return horizontal ? std::pair{length(along), far + length(across)}
                                : std::pair{far + length(across), length(along)};
            };
            Objex* o = doc.addObject(kind, kind == kObjClosedPoly,
                                     {at(0, 0), at(60, 0), at(60, 30), at(0, 30)});
            if (kind == kObjDetail) o->subtype = kSubDetailLine;
            UpdateObjectBounds(o);
            Objex* top = grouped ? doc.groupAround(o) : o;
            if (grouped) UpdateObjectBounds(top);
            Layer* layers = doc.model.itsLayers;
            SelectedObjectAllLayers(layers, 0, horizontal ? kCmdFlipPlanHorizontal : kCmdFlipPlanVertical,
                                    CommandArg::None());
            const std::vector<uint32_t> flipped = GeometryBits(top);
            SetObjectSelectFlags(top, 1);
            HeldTransformCentre held;
            FlipSelection(layers, horizontal, &held, &doc.model);
            EXPECT_NE(GeometryBits(top), flipped) << "the first flip moved it";
            FlipSelection(layers, horizontal, &held, &doc.model);
            EXPECT_EQ(GeometryBits(top), flipped);
          }
  // A line from just below the axis to 0: its box's middle, -1/8192, rounds to 0 from below.
  for (const bool horizontal : {false, true}) {
    SCOPED_TRACE(horizontal ? "left-right" : "top-bottom");
    TestDocument doc;
    doc.ds()->viewPlane = 2;
    const float below = -1.0f / 4096;
    Objex* o = doc.addObject(kObjDetail, false,
                             horizontal ? std::initializer_list<std::pair<float, float>>{{below, 10}, {0, 10}}
                                        : std::initializer_list<std::pair<float, float>>{{10, below}, {10, 0}});
    o->subtype = kSubDetailLine;
    UpdateObjectBounds(o);
    SetTextureFaceUV(o);
    SetObjectPointLengths(o);
    const std::vector<uint32_t> start = GeometryBits(o);
    SetObjectSelectFlags(o, 1);
    HeldTransformCentre held;
    FlipSelection(doc.model.itsLayers, horizontal, &held, &doc.model);
    FlipSelection(doc.model.itsLayers, horizontal, &held, &doc.model);
    EXPECT_EQ(GeometryBits(o), start);
  }
}
