// Whether a skylight fits its roof panel at the boundary: one flush with the panel's edges fits
// however the two stand (flipped, turned, near the origin or far from it), so a flip or turn of
// the plan never removes it; one reaching past the panel's edge is refused in every orientation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "TestDocument.h"
#include "building3d/RoofPanels3D.h"
#include "building3d/Skylights3D.h"
#include "model/Attachments.h"
#include "model/Records.h"
#include "model/Types.h"

namespace {

constexpr RGBColor kWhite{65535, 65535, 65535};

// Where the panel and its skylight stand: their outlines given in the panel's own frame (along
// the eave, u, and up the slope, v) are mirrored across the slope when flipped, turned by
// `degrees` and put at (x, z), in float as the plan's turns and flips work.
struct Placement {
  bool flipped;
  float degrees;
  float x, z;
  std::pair<float, float> at(float u, float v) const {
    const float turn = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(turn), s = std::sin(turn);
    const float m = flipped ? -u : u;
    return {x + m * c - v * s, z + m * s + v * c};
  }
  std::string name() const {
    return std::string(flipped ? "flipped, " : "") + "turned " + std::to_string(static_cast<int>(degrees)) + " at (" +
           std::to_string(static_cast<int>(x)) + ", " + std::to_string(static_cast<int>(z)) + ")";
  }
};

struct SkylightFit : ::testing::Test {
  TestDocument doc;

  // A pitched panel 240 along its eave and 60 up the slope.
  Objex* panel(const Placement& at) {
    Objex* p = doc.addObject(kObjRoofPanel, true, {at.at(0, 0), at.at(240, 0), at.at(240, 60), at.at(0, 60)});
    p->width = 6;
    building3d::Update3DRoofPanel(p);
    return p;
  }

  // A rectangular skylight on the panel over u 100..140 and v 0..depth.
  Objex* skylight(Objex* roof, const Placement& at, float depth) {
    auto* r = static_cast<RoofAttachmentData*>(calloc(1, sizeof(RoofAttachmentData)));
    r->ownerType = kObjSkylight;
    r->subtype = kSkylightRectangular;
    r->width() = 40;
    r->height() = depth;
    r->angle() = 90;
    Objex* s = CreateObject(kObjSkylight, 1, 1, &kWhite, &kWhite, 1, 6, 0, nullptr, nullptr, nullptr, roof, roof->layer,
                            r);
    r->object() = s;
    for (auto [u, v] : {std::pair{100.0f, 0.0f}, {140.0f, 0.0f}, {140.0f, depth}, {100.0f, depth}}) {
      const auto [x, z] = at.at(u, v);
      AppendPointToObject(CreatePoint(1, 0, 0, 0, 0, 0, x, 0, z, 0, 0, 0, 0, 0, 0, s), s);
    }
    AppendChildToObject(s, roof);
    return s;
  }

  static bool HasSkylight(const Objex* roof) {
    for (const Objex* c = roof->firstChild; c; c = c->next)
      if (c->type == kObjSkylight) return true;
    return false;
  }

  static std::vector<Placement> Placements() {
    std::vector<Placement> out;
    for (const bool flipped : {false, true})
      for (const float degrees : {0.0f, 45.0f, 90.0f, 180.0f, 225.0f, 270.0f})
        for (const auto& [x, z] : {std::pair{-100.0f, -30.0f}, {-1800.0f, -2000.0f}, {2317.3f, 1611.9f}})
          out.push_back({flipped, degrees, x, z});
    return out;
  }
};

// As deep as its panel, across it from edge to edge: flush on both sides, it stays.
TEST_F(SkylightFit, AFlushSkylightFitsItsPanelInEveryOrientation) {
  for (const Placement& at : Placements()) {
    Objex* roof = panel(at);
    Objex* s = skylight(roof, at, 60);
    EXPECT_EQ(UpdateRoofAttachment(s, roof), 0) << at.name();
    EXPECT_TRUE(HasSkylight(roof)) << at.name();
  }
}

// Reaching 3 past the panel's far edge, it is removed wherever it stands.
TEST_F(SkylightFit, ASkylightPastItsPanelsEdgeIsRefusedInEveryOrientation) {
  for (const Placement& at : Placements()) {
    Objex* roof = panel(at);
    Objex* s = skylight(roof, at, 63);
    EXPECT_EQ(UpdateRoofAttachment(s, roof), 1) << at.name();
    EXPECT_FALSE(HasSkylight(roof)) << at.name();
  }
}

}  // namespace
