// Custom skylight parts: the definition outlines scaled to the record's size, centred and
// turned, with their filler planes; a definition without width builds nothing; a skylight
// flipped and then turned reads back with its parts where the turn put them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "ModelInvariants.h"
#include "SkylightBoundsCheck.h"
#include "TestDocument.h"
#include "building3d/RoofPanels3D.h"
#include "building3d/Skylights3D.h"
#include "files/ByteStream.h"
#include "files/DesignFile.h"
#include "files/OutputDigest.h"
#include "model/Attachments.h"
#include "model/Bounds.h"
#include "model/CommandCodes.h"
#include "model/CommandWalkers.h"
#include "model/Delete.h"
#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/ExtrudeFlip.h"
#include "model/Globals.h"
#include "model/HitTest.h"
#include "model/Records.h"
#include "model/Services.h"
#include "model/TransformInfo.h"
#include "model/Types.h"
#include "model/ViewStateGuard.h"

namespace {

// A custom skylight turned 90 degrees, of the given size, hung on `holder` in `layer` (both may
// be null): its record reached through the object's type data.
Objex* NewCustomSkylight(Objex* holder, Layer* layer, float width, float height) {
  auto* r = static_cast<RoofAttachmentData*>(calloc(1, sizeof(RoofAttachmentData)));
  r->ownerType = kObjSkylight;
  r->subtype = kSkylightCustom;
  r->angle() = 90;
  r->width() = width, r->height() = height;
  const RGBColor white{65535, 65535, 65535};
  Objex* s = CreateObject(kObjSkylight, 1, 1, &white, &white, 1, 6, 0, nullptr, nullptr, nullptr, holder, layer, r);
  r->object() = s;
  return s;
}
RoofAttachmentData* RecordOf(Objex* skylight) { return static_cast<RoofAttachmentData*>(skylight->typeData); }

struct CustomSkylights : ::testing::Test {
  TestDocument doc;
  ViewStateGuard view;
  Objex* sky = nullptr;
  RoofAttachmentData* rec = nullptr;
  CustomSkylights() {
    doc.ds()->zoomFactor = 1;
    gGlobalXOffset = gGlobalYOffset = gGlobalZOffset = 0;
    sky = NewCustomSkylight(nullptr, nullptr, 0, 0);
    rec = RecordOf(sky);
  }
  ~CustomSkylights() override {
    UnlinkObject(sky);
    DeleteObj(sky);
  }
  // A definition outline (type 61) of the rectangle (x0, z0)-(x1, z1).
  void defineOutline(float x0, float z0, float x1, float z1) {
    Objex* o = SkylightOutline({{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}});
    o->next = rec->defOutlines();
    rec->defOutlines() = o;
  }
  void extent(const Objex* o, float* w, float* d, float* cx, float* cz) {
    float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
    for (const Poinz* p = o->firstPoint; p; p = p->next) {
      x0 = std::fmin(x0, p->position[0]), x1 = std::fmax(x1, p->position[0]);
      z0 = std::fmin(z0, p->position[2]), z1 = std::fmax(z1, p->position[2]);
    }
    *w = x1 - x0, *d = z1 - z0, *cx = (x0 + x1) / 2, *cz = (z0 + z1) / 2;
  }
  int partCount() {
    int n = 0;
    for (Objex* p = rec->parts; p; p = p->next) ++n;
    return n;
  }
};

TEST_F(CustomSkylights, RecordSizeEqualToTheDefinitionKeepsItsSize) {
  defineOutline(0, 0, 20, 10);
  rec->width() = 20, rec->height() = 10;
  CreateCustomSkylightSymbols(sky, 100, 50, 90);
  ASSERT_EQ(partCount(), 3);  // the outline and its two filler planes
  EXPECT_EQ(rec->parts->type, kObjSkylightOutline);
  EXPECT_EQ(rec->parts->next->type, kObjFrameFace);
  EXPECT_EQ(rec->parts->next->subtype, 1);
  EXPECT_EQ(rec->parts->next->next->subtype, 0);
  EXPECT_FLOAT_EQ(rec->parts->next->next->firstPoint->position[1], 12);  // kind 0 lowered by 12
  float w = 0, d = 0, cx = 0, cz = 0;
  extent(rec->parts, &w, &d, &cx, &cz);
  EXPECT_NEAR(w, 20, 1e-3);
  EXPECT_NEAR(d, 10, 1e-3);
  EXPECT_NEAR(cx, 100, 1e-3);
  EXPECT_NEAR(cz, 50, 1e-3);

  // Twice the width, turned a quarter.
  rec->width() = 40;
  CreateCustomSkylightSymbols(sky, 100, 50, 180);
  EXPECT_EQ(partCount(), 3);
  extent(rec->parts, &w, &d, &cx, &cz);
  EXPECT_NEAR(w, 10, 1e-2);
  EXPECT_NEAR(d, 40, 1e-2);

  FloatRect rect{};
  Float3DRect box{};
  GetCustomSkylightBounds(sky, &rect, &box);
  EXPECT_NEAR(rect.floatRight - rect.floatLeft, 10, 1e-2);
  CreateCustomSkylightBoundsPoints(sky, &box);
  EXPECT_EQ(sky->pointCount, 4);
  EXPECT_NEAR(sky->firstPoint->position[0], rect.floatLeft, 1e-4);
  EXPECT_NEAR(sky->firstPoint->next->next->position[2], rect.floatBottom, 1e-4);
}

TEST_F(CustomSkylights, BoundsPointsAreThePlanCornersOfTheBoxAtHeightZero) {
  Float3DRect box{};
  box.floatLeft = 10, box.floatRight = 30, box.floatBack = 5, box.floatFront = 25;
  box.floatTop = -40, box.floatBottom = -8;  // heights play no part
  CreateCustomSkylightBoundsPoints(sky, &box);
  ASSERT_EQ(sky->pointCount, 4);
  const float want[4][2] = {{10, 5}, {30, 5}, {30, 25}, {10, 25}};
  const Poinz* p = sky->firstPoint;
  for (const auto& w : want) {
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->position[0], w[0]);
    EXPECT_FLOAT_EQ(p->position[1], 0);
    EXPECT_FLOAT_EQ(p->position[2], w[1]);
    p = p->next;
  }
  EXPECT_EQ(p, nullptr);
}

TEST_F(CustomSkylights, FrameBandIsScaledWithTheDefinition) {
  defineOutline(0, 0, 20, 10);
  const RGBColor black{};
  Objex* line = CreateObject(kObjSeparatorFace, 0, 1, &black, &black, 1, 6, 0, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr);
  AppendPointToObject(CreatePoint(1, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, line), line);
  AppendPointToObject(CreatePoint(1, 0, 0, 0, 0, 0, 20, 0, 5, 0, 0, 0, 0, 0, 0, line), line);
  line->pointCount = 2;
  line->width = 72;
  rec->defFrames() = line;
  // Twice the definition's depth: the band across the line doubles with it.
  rec->width() = 20, rec->height() = 20;
  CreateCustomSkylightSymbols(sky, 0, 0, 90);
  ASSERT_EQ(partCount(), 4);
  const Objex* band = rec->parts->next->next->next;
  float w = 0, d = 0, cx = 0, cz = 0;
  extent(band, &w, &d, &cx, &cz);
  EXPECT_NEAR(w, 20, 1e-2);
  EXPECT_NEAR(d, 2 * 72, 1e-2);  // the line weight, in plan units
  EXPECT_NEAR(cz, 0, 1e-2);
}

TEST_F(CustomSkylights, DefinitionWithoutWidthBuildsNothingAndKeepsTheOldParts) {
  defineOutline(0, 0, 20, 10);
  rec->width() = 20, rec->height() = 10;
  CreateCustomSkylightSymbols(sky, 0, 0, 90);
  Objex* before = rec->parts;
  ASSERT_NE(before, nullptr);
  // A definition of zero width.
  DeleteCustomSkylightSymbols(rec);
  EXPECT_EQ(rec->parts, nullptr);
  defineOutline(5, 0, 5, 10);
  CreateCustomSkylightSymbols(sky, 0, 0, 90);
  EXPECT_EQ(rec->parts, nullptr);
  // Without any definition the skylight keeps what it has.
  DeleteCustomSkylightSymbols(rec);
  defineOutline(0, 0, 20, 10);
  CreateCustomSkylightSymbols(sky, 0, 0, 90);
  Objex* kept = rec->parts;
  Objex* defs = rec->defOutlines();
  rec->defOutlines() = nullptr;
  CreateCustomSkylightSymbols(sky, 50, 50, 90);
  EXPECT_EQ(rec->parts, kept);
  rec->defOutlines() = defs;
}

TEST_F(CustomSkylights, RebuildingOneThatNoLongerFitsRemovesItAndCountsIt) {
  Objex* panel = doc.addObject(kObjRoofPanel, true, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  panel->width = 6;
  panel->params[0] = 270;
  Update3DRoofPanel(panel);
  // A second custom skylight, a child of the panel.
  Objex* s = NewCustomSkylight(panel, doc.first, 20, 10);
  RoofAttachmentData* r = RecordOf(s);
  std::swap(rec->defOutlines(), r->defOutlines());
  defineOutline(0, 0, 20, 10);
  std::swap(rec->defOutlines(), r->defOutlines());
  CreateCustomSkylightSymbols(s, 50, 50, 90);
  Float3DRect box{};
  GetCustomSkylightBounds(s, nullptr, &box);
  CreateCustomSkylightBoundsPoints(s, &box);
  AppendChildToObject(s, panel);
  EXPECT_EQ(UpdateSkylightSymbolsLayer(doc.first), 0);  // still fits: kept, on the slab
  ASSERT_EQ(panel->firstChild->next, s);
  const float* plane = static_cast<Objex*>(panel->typeData)->params;
  const Poinz* p = r->parts->firstPoint;
  EXPECT_NEAR(p->position[1], RoofPlaneHeightAt(plane, p->position[0], p->position[2]) - plane[4], 1e-3);
  r->width() = 300;  // wider than the panel
  EXPECT_EQ(UpdateSkylightSymbolsAllLayers(), 1);
  EXPECT_EQ(panel->firstChild->next, nullptr);  // only the slope arrow is left
}

// On a slope falling diagonally, the corners of a diamond outline's box lie higher and lower
// on the plane than the diamond itself: the re-fit keeps the parts' extent as the bounds.
TEST_F(CustomSkylights, RefitBoundsAreThoseOfTheOutlinePartsNotOfTheCorners) {
  Objex* panel = doc.addObject(kObjRoofPanel, true, {{0, 0}, {200, 0}, {200, 200}, {0, 200}});
  panel->width = 6;
  panel->params[0] = 45;
  Update3DRoofPanel(panel);
  rec->defOutlines() = DiamondSkylightOutline();
  rec->width() = 20, rec->height() = 20;
  CreateCustomSkylightSymbols(sky, 100, 100, 90);
  Float3DRect box{};
  GetCustomSkylightBounds(sky, nullptr, &box);
  CreateCustomSkylightBoundsPoints(sky, &box);
  sky->parent = panel;
  AppendChildToObject(sky, panel);
  EXPECT_EQ(UpdateRoofAttachment(sky, panel), 0);
  ExpectBoundsAreTheOutlinePartsExtent(sky);
  UnlinkObject(sky);
  sky->parent = nullptr;
}

}  // namespace

namespace {

// A new skylight takes the document's default size, in inches, at the plan scale: a
// rectangle that wide and that long about its point, an octagon that wide.
TEST(SkylightOutlines, DefaultSizeTakesThePlanScale) {
  TestDocument doc;
  doc.ds()->skylightWidth = 24;
  doc.ds()->skylightHeight() = 36;
  for (const float scale : {24.0f, 48.0f, 96.0f}) {
    SCOPED_TRACE(testing::Message() << "plan scale " << scale);
    doc.ds()->planScale = scale;
    const float w = 24 * 72 / scale, h = 36 * 72 / scale;
    const std::vector<float> r = SkylightOutline(kSkylightRectangular, 100, 200, 0, nullptr);
    ASSERT_EQ(r.size(), 12u);
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(r[3 * i], 100 + corners[i][0] * w / 2, 1e-3) << i;
      EXPECT_NEAR(r[3 * i + 2], 200 + corners[i][1] * h / 2, 1e-3) << i;
    }
    const std::vector<float> o = SkylightOutline(kSkylightOctagonal, 100, 200, 0, nullptr);
    ASSERT_EQ(o.size(), 24u);
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(std::hypot(o[3 * i] - 100, o[3 * i + 2] - 200), w / 2, 1e-3) << i;
  }
}

}  // namespace

namespace {

// The design as the file holds it (an undo step holds these bytes), and the digest the undo
// ring compares: every byte but the ID counters, the view, the selection and the like.
struct Written {
  std::vector<uint8_t> bytes;
  Digest128 design{};
};
Written WriteDesign() {
  OutputDigest digest;
  gStream.outDigest = &digest;
  BeginOutputBuffer();
  WriteDesignToOutputBuffer();
  DigestHeldOutput();
  gStream.outDigest = nullptr;
  Written written{gOutDataBuffer, digest.value().counted};
  ReleaseOutputBuffer();
  return written;
}

// The design `bytes` hold, read into `read` as an undo step reads it back.
bool ReadBack(const std::vector<uint8_t>& bytes, ZLKDocumentModel* read) {
  SetInputBuffer(bytes.data(), bytes.size());
  read->itsDocID = gCurDocument->itsDocID;
  const bool ok = ReadDesignIntoModel(read, DesignReadMode::kRestore);
  ReleaseInputBuffer();
  return ok;
}

// The plan corners of the skylight's outline parts, in order.
std::vector<std::pair<float, float>> OutlineCorners(const Objex* sky) {
  std::vector<std::pair<float, float>> corners;
  for (const Objex* part = static_cast<const RoofAttachmentData*>(sky->typeData)->parts; part; part = part->next)
    if (part->type == kObjSkylightOutline)
      for (const Poinz* p = part->firstPoint; p; p = p->next) corners.emplace_back(p->position[0], p->position[2]);
  return corners;
}

const Objex* FirstSkylight(const Objex* o) {
  if (o->type == kObjSkylight) return o;
  for (const Objex* c = o->firstChild; c; c = c->next)
    if (const Objex* s = FirstSkylight(c)) return s;
  return nullptr;
}

const Objex* FirstSkylight(const ZLKDocumentModel& model) {
  for (const Layer* l = model.itsLayers; l; l = l->next)
    for (const Objex* o = l->firstObject; o; o = o->next)
      if (const Objex* s = FirstSkylight(o)) return s;
  return nullptr;
}

// A gable roof of pitch 6 over (ox, oz)-(ox + 240, oz + 120) carrying a custom skylight 100 by
// 40 on its plane over the first 60 of its depth, its definition a rectangle of that shape:
// turned any other way on the plane than the roof, by more than a few degrees, it would reach
// past it. The document shows the plan in `units`.
std::pair<Objex*, Objex*> AddRoofWithCustomSkylight(TestDocument& doc, int16_t units, float ox, float oz) {
  doc.ds()->zoomFactor = 1;
  doc.ds()->viewPlane = 2;
  doc.ds()->measureSystem = units;
  gGlobalXOffset = gGlobalYOffset = gGlobalZOffset = 0;
  Objex* roof = doc.addObject(kObjRoof, true, {{ox, oz}, {ox + 240, oz}, {ox + 240, oz + 120}, {ox, oz + 120}});
  roof->width = 6;
  Update3DRoof(roof);
  Objex* sky = NewCustomSkylight(roof, doc.first, 100, 40);
  RoofAttachmentData* r = RecordOf(sky);
  r->defOutlines() = SkylightOutline({{0, 0}, {100, 0}, {100, 40}, {0, 40}});
  CreateCustomSkylightSymbols(sky, ox + 120, oz + 30, 90);
  Float3DRect box{};
  GetCustomSkylightBounds(sky, nullptr, &box);
  CreateCustomSkylightBoundsPoints(sky, &box);
  AppendChildToObject(sky, roof);
  UpdateAllRoofAttachments(roof);
  return {roof, sky};
}

// A custom skylight's parts are built turned by its angle and then mirrored by its flip flags.
// A roof with one, flipped either way and then turned with the selection, reads back as it
// stands: its parts where the turn put them, and the design's bytes the same. Turned by several
// angles, alone and in a user's group, in inches and in centimetres.
TEST(CustomSkylightsTurned, AfterAFlipReadBackAsTheyStand) {
  for (const int16_t units : {kMeasureImperial, kMeasureMetric})
    for (const bool grouped : {false, true})
      for (const int32_t flip : {kCmdFlipHorizontal, kCmdFlipVertical})
        for (const float degrees : {15.0f, -30.0f, 60.0f, 100.0f}) {
          SCOPED_TRACE(testing::Message() << (units == kMeasureMetric ? "metric" : "imperial")
                                          << (grouped ? ", grouped" : ", alone")
                                          << (flip == kCmdFlipHorizontal ? ", flip horizontal" : ", flip vertical")
                                          << ", turned by " << degrees);
          TestDocument doc;
          ViewStateGuard view;
          auto [roof, sky] = AddRoofWithCustomSkylight(doc, units, 0, 0);
          ASSERT_EQ(roof->firstChild, sky);
          if (grouped) doc.groupAround(roof);
          // The design as a read gives it, the start of the turn.
          {
            ZLKDocumentModel start;
            ASSERT_TRUE(ReadBack(WriteDesign().bytes, &start));
            ReplaceDesign(&doc.model, &start);
          }
          sky = const_cast<Objex*>(FirstSkylight(doc.model));
          ASSERT_TRUE(sky);

          for (Layer* l = doc.model.itsLayers; l; l = l->next)
            for (Objex* o = l->firstObject; o; o = o->next) SelectObj(o, kSelectOn, 1);
          gFlipCenterX = 120, gFlipCenterY = 60;
          TransformInfo mirror{};
          mirror.angle = 3.14159265f;
          mirror.centre[0] = 120, mirror.centre[2] = 60;
          ASSERT_TRUE(SelectedObjectAllLayers(doc.model.itsLayers, 1, flip, CommandArg::Transform(&mirror)));
          const auto* record = static_cast<const RoofAttachmentData*>(sky->typeData);
          ASSERT_TRUE(record->flags[flip == kCmdFlipHorizontal ? 0 : 1]) << "the flip mirrored the skylight";
          TransformInfo turn{};
          turn.angle = degrees * 3.14159265f / 180;
          turn.centre[0] = 120, turn.centre[2] = 60;
          ASSERT_TRUE(SelectedObjectAllLayers(doc.model.itsLayers, 1, kCmdRotateObjects, CommandArg::Transform(&turn)));
          ASSERT_EQ(FirstSkylight(doc.model), sky) << "the skylight stays on its roof";
          const std::vector<std::pair<float, float>> turned = OutlineCorners(sky);
          ASSERT_EQ(turned.size(), 4u);

          const Written written = WriteDesign();
          ZLKDocumentModel read;
          const bool ok = ReadBack(written.bytes, &read);
          if (ok) {
            CurrentDocumentScope scope(&read);
            const Objex* back = FirstSkylight(read);
            EXPECT_TRUE(back) << "the skylight read back";
            if (back) {
              const std::vector<std::pair<float, float>> parts = OutlineCorners(back);
              EXPECT_EQ(parts.size(), turned.size());
              for (size_t i = 0; i < parts.size() && i < turned.size(); ++i) {
                EXPECT_NEAR(parts[i].first, turned[i].first, 0.01f) << "corner " << i;
                EXPECT_NEAR(parts[i].second, turned[i].second, 0.01f) << "corner " << i;
              }
            }
            EXPECT_TRUE(WriteDesign().design == written.design) << "the design read back differs";
          }
          ReleaseModelContents(&read);
          ASSERT_TRUE(ok);
          if (HasFailure()) return;
        }
}

// A custom skylight's corner points are the plan box of its outline parts. A plan turned by
// other than a quarter turns the parts off the axes: the corners are the box of the turned parts
// again, as a turn of the selection makes them, so that the skylight turned by a quarter four
// times afterwards stands where it stood, on its roof. Several angles, near the origin and far
// from it, in inches and in centimetres.
TEST(CustomSkylightsTurned, WithThePlanKeepTheirCornersOnThePartsBox) {
  for (const int16_t units : {kMeasureImperial, kMeasureMetric})
    for (const auto& [ox, oz] : {std::pair{0.0f, 0.0f}, {-4200.5f, 2900.25f}})
      for (const float degrees : {15.0f, -30.0f, 45.0f, 90.0f, 195.0f}) {
        SCOPED_TRACE(testing::Message() << (units == kMeasureMetric ? "metric" : "imperial") << ", roof at (" << ox
                                        << ", " << oz << "), plan turned by " << degrees);
        TestDocument doc;
        ViewStateGuard view;
        auto [roof, sky] = AddRoofWithCustomSkylight(doc, units, ox, oz);
        ASSERT_EQ(roof->firstChild, sky);

        for (Layer* l = doc.model.itsLayers; l; l = l->next)
          for (Objex* o = l->firstObject; o; o = o->next) SelectObj(o, kSelectOn, 1);
        TransformInfo plan{};
        plan.angle = degrees * 3.14159265f / 180;
        plan.centre[0] = ox + 100, plan.centre[2] = oz + 80;
        ASSERT_TRUE(SelectedObjectAllLayers(doc.model.itsLayers, 1, kCmdRotatePlan, CommandArg::Transform(&plan)));
        ASSERT_EQ(roof->firstChild, sky) << "the plan's turn keeps the skylight on its roof";
        ASSERT_GT(std::fabs(roof->firstPoint->position[0] - ox) + std::fabs(roof->firstPoint->position[2] - oz), 1)
            << "the plan turned";
        FloatRect parts{};
        GetCustomSkylightBounds(sky, &parts, nullptr);
        const float tolerance = 1e-3f + 1e-6f * (std::fabs(ox) + std::fabs(oz));
        const float corners[4][2] = {{parts.floatLeft, parts.floatTop},
                                     {parts.floatRight, parts.floatTop},
                                     {parts.floatRight, parts.floatBottom},
                                     {parts.floatLeft, parts.floatBottom}};
        std::vector<std::pair<float, float>> before;
        const Poinz* p = sky->firstPoint;
        for (const auto& c : corners) {
          ASSERT_NE(p, nullptr);
          EXPECT_NEAR(p->position[0], c[0], tolerance);
          EXPECT_NEAR(p->position[2], c[1], tolerance);
          before.emplace_back(p->position[0], p->position[2]);
          p = p->next;
        }
        EXPECT_EQ(p, nullptr) << "four corners";

        Float3DRect whole = EmptyFloat3DRect();
        GetObject3DBounds(roof, 0, &whole, 0);
        TransformInfo quarter{};
        quarter.angle = 3.14159265f / 2;
        quarter.centre[0] = (whole.floatLeft + whole.floatRight) / 2;
        quarter.centre[2] = (whole.floatBack + whole.floatFront) / 2;
        for (int i = 0; i < 4; ++i) {
          ASSERT_TRUE(
              SelectedObjectAllLayers(doc.model.itsLayers, 1, kCmdRotateObjects, CommandArg::Transform(&quarter)));
          ASSERT_EQ(roof->firstChild, sky) << "turn " << i + 1 << " keeps the skylight on its roof";
        }
        p = sky->firstPoint;
        for (const auto& [x, z] : before) {
          ASSERT_NE(p, nullptr);
          EXPECT_NEAR(p->position[0], x, 0.01f) << "four quarter turns give back the corners";
          EXPECT_NEAR(p->position[2], z, 0.01f) << "four quarter turns give back the corners";
          p = p->next;
        }
        if (HasFailure()) return;
      }
}

}  // namespace
