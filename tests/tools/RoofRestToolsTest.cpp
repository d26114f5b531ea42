// Roofs drawn over walls rest on them: every roof tool, drawn flush with the walls' lines and
// with an overhang, over walls at the floor's ceiling and lower ones, on the first and the
// second floor, in both unit systems. Measured on the 3D built: the roof's underside passes
// through the top of each eave wall at its outer face (no slot between them, the roof clear of
// the wall inside it), and the overhang falls below. After the floor's ceiling changes, the
// roof on the walls that followed rests on them still.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ScriptedModalEvents.h"
#include "ToolTestSupport.h"
#include "WallTestSupport.h"
#include "building3d/RoofPanels3D.h"
#include "building3d/Roofs3D.h"
#include "model/Delete.h"
#include "model/Floors2D.h"
#include "model/ViewProjection.h"
#include "model/WallFields.h"
#include "tools/RoofPanelTools.h"
#include "tools/RoofTools.h"

namespace {

// The house: walls around (0, 0)-(400, 240) plan units, 6 inches thick.
constexpr float kRight = 400, kFront = 240, kThickness = 6;

enum class Tool { kRectangle, kFreehand, kFourPoint, kThreePoint };

struct RoofCase {
  const char* name;
  Tool tool;
  uint16_t code;  // the rectangle tools' code
};

const RoofCase kRoofs[] = {{"gable", Tool::kRectangle, kToolGableRoof},
                           {"hip", Tool::kRectangle, kToolHipRoof},
                           {"hip and gable", Tool::kRectangle, kToolHipGableRoof},
                           {"gable connector", Tool::kRectangle, kToolGableRoofConnector},
                           {"hip connector", Tool::kRectangle, kToolHipRoofConnector},
                           {"cross connector", Tool::kRectangle, kToolCrossRoofConnector},
                           {"freehand", Tool::kFreehand, 0},
                           {"four-point", Tool::kFourPoint, 0},
                           {"three-point", Tool::kThreePoint, 0}};

// The height of the plane through three points (x, y, z) at the plan point.
float PlaneY(const Poinz* a, const Poinz* b, const Poinz* c, float x, float z) {
  const float ux = b->position[0] - a->position[0], uy = b->position[1] - a->position[1],
              uz = b->position[2] - a->position[2];
  const float vx = c->position[0] - a->position[0], vy = c->position[1] - a->position[1],
              vz = c->position[2] - a->position[2];
  const float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  return a->position[1] - (nx * (x - a->position[0]) + nz * (z - a->position[2])) / ny;
}

struct RoofRest : ToolTest {
  void SetUp() override {
    ToolTest::SetUp();
    doc.ds()->zoomFactor = 1;
    doc.ds()->snapToGrid = 0;
    gGlobalXOffset = gGlobalYOffset = gGlobalZOffset = 0;
  }

  Objex* house(Layer* floor, float height) {
    Objex* w = AddTestWall(doc, {{0, 0}, {kRight, 0}, {kRight, kFront}, {0, kFront}}, true, kThickness, floor);
    const float base = GetLayerAbsBaseHeight(floor);
    w->baseElevation = base;
    for (Poinz* p = w->firstPoint; p; p = p->next) {
      BaseElevationOf(p) = base;
      WallHeightOf(p) = height;
      WallStyleOf(p) = 0;
    }
    Update3DWall(w);
    return w;
  }

  // The roof drawn with the tool over the house, its outline `over` plan units outside the
  // walls' lines (a point roof: from the front wall's line, its soffit that far out).
  Objex* draw(const RoofCase& roof, Objex* wall, float over) {
    const int32_t o = static_cast<int32_t>(over);
    switch (roof.tool) {
      case Tool::kRectangle:
        gCurTool = roof.code;
        drag({{-o, -o}, {200, 120}, {static_cast<int32_t>(kRight) + o, static_cast<int32_t>(kFront) + o}});
        break;
      case Tool::kFreehand: {
        ScriptedModalEvents e;
        const int32_t r = static_cast<int32_t>(kRight) + o, f = static_cast<int32_t>(kFront) + o;
        for (auto [x, z] : {std::pair{r, -o}, {r, f}, {-o, f}, {-o + 1, -o + 1}}) e.move(x, z).down(x, z);
        gCurTool = kToolFreehandRoof;
        drag({{-o, -o}});
        break;
      }
      case Tool::kFourPoint: case Tool::kThreePoint: {
        DocState* ds = doc.ds();
        ds->includeSoffits = over > 0;
        ds->baseSoffit() = 1;
        ds->leftSoffit() = ds->rightSoffit() = 0;
        ds->soffitWidth() = ConvertScreenToWorld(over, ds, 0);
        // On the back wall's segment (z 0), the pointer inside the house.
        gClickInfo = ClickInfo{};
        gClickInfo.hitMode = 1;
        gClickInfo.segmentHit = 1;
        gClickInfo.hitObject = wall;
        gClickInfo.hitPoint = wall->firstPoint;
        gClickInfo.segmentEnd = wall->firstPoint->next;
        gStartMouse = POINT{200, 0};
        gEndMouse = POINT{200, 120};
        auto track = roof.tool == Tool::kFourPoint ? TrackFourPtRoof : TrackThreePtRoof;
        track(200, 0, 200, 0, 0, kTrackBegin);
        track(0, 0, 200, 0, 120, kTrackKeep);
        return track(0, 0, 200, 0, 120, kTrackEnd);
      }
    }
    Objex* last = nullptr;
    for (Objex* x = wall->layer->firstObject; x; x = x->next)
      if (x->type == kObjRoof || x->type == kObjRoofPanel) last = x;
    return last;
  }

  // The underside of the roof's 3D over the plan point (world inches): the lowest of its
  // underside planes there, which meet under the ridge and the hips.
  float underside(const Objex* roof, float x, float z) {
    const DocState* ds = doc.ds();
    float y = -INFINITY;  // up negative: the lowest plane has the greatest y
    for (const Objex* part = static_cast<const Objex*>(roof->typeData); part; part = part->next) {
      if (roof->type == kObjRoofPanel && part->type == kObjRoofPanelFace) {
        y = std::max(y, ComputePointOnPlane(x, z, part->params[0], part->params[1], part->params[2], part->params[3]) -
                            part->params[4]);
        continue;
      }
      if (part->type != kObjRoofHipPart) continue;
      const Poinz* a = part->firstPoint;
      y = std::max(y, PlaneY(a, a->next, a->next->next, x, z));
    }
    return roof->baseElevation - ConvertScreenToWorld(y, ds, 0);
  }
};

TEST_F(RoofRest, EveryRoofToolRestsOnTheWallsBeneathAndKeepsRestingWhenTheCeilingMoves) {
  struct Units {
    bool metric;
    float scale;
    float heights[2];  // the floor's ceiling height and a lower wall's, inches
    float change;      // the ceiling change afterwards, inches
  };
  const Units units[] = {{false, 36, {96, 80}, 12}, {true, 100, {240 / 2.54f, 200 / 2.54f}, -20 / 2.54f}};
  for (const Units& u : units)
    for (const RoofCase& roof : kRoofs)
      for (const bool second : {false, true})
        for (const float wallHeight : u.heights)
          for (const float over : {0.0f, 36.0f}) {
            SCOPED_TRACE(std::string(roof.name) + (u.metric ? ", metric" : ", imperial") +
                         (second ? ", second floor" : ", first floor") + ", walls " + std::to_string(wallHeight) +
                         ", overhang " + std::to_string(over));
            for (Layer* l = doc.model.itsLayers; l; l = l->next)
              while (Objex* o = l->firstObject) {
                UnlinkObject(o);
                DeleteObj(o);
              }
            gClickInfo = ClickInfo{};  // a point roof's click named the wall just laid aside
            DocState* ds = doc.ds();
            ds->measureSystem = u.metric ? kMeasureMetric : kMeasureImperial;
            ds->planScale = u.scale;
            ds->newRoofPitch() = 8;
            for (Layer* l : {doc.first, doc.second, doc.third}) l->height = u.heights[0];
            Layer* floor = second ? doc.second : doc.first;
            doc.model.itsCurLayer = floor;
            Objex* wall = house(floor, wallHeight);
            Objex* r = draw(roof, wall, over);
            ASSERT_NE(r, nullptr);
            ASSERT_NE(r->typeData, nullptr);

            // The eave walls: the back and the front for the rectangle roofs and the freehand
            // panel (which falls toward the front), the back for the point roofs; the hip
            // ends over the side walls too.
            const float half = ConvertWorldToScreen(kThickness / 2, ds, 0);
            const float pitch = 8.0f / 12;
            struct Face {
              float x, z;      // the outer face, at the middle of the wall
              float inX, inZ;  // the inner face there
            };
            std::vector<Face> faces;
            if (roof.tool != Tool::kFreehand) faces.push_back({kRight / 2, -half, kRight / 2, half});
            if (roof.tool == Tool::kRectangle || roof.tool == Tool::kFreehand)
              faces.push_back({kRight / 2, kFront + half, kRight / 2, kFront - half});
            if (roof.code == kToolHipRoof || roof.code == kToolHipGableRoof)
              faces.push_back({-half, kFront / 2, half, kFront / 2});
            if (roof.code == kToolHipRoof || roof.code == kToolHipRoofConnector)
              faces.push_back({kRight + half, kFront / 2, kRight - half, kFront / 2});
            auto expectResting = [&](float top, const char* when) {
              SCOPED_TRACE(when);
              for (const Face& f : faces) {
                if (over > 0) {
                  EXPECT_NEAR(underside(r, f.x, f.z), top, 0.02f) << "at the outer face " << f.x << ", " << f.z;
                } else {
                  // Drawn on the walls' lines, the eave rests on the wall's top there.
                  const float lineX = (f.x + f.inX) / 2, lineZ = (f.z + f.inZ) / 2;
                  EXPECT_NEAR(underside(r, lineX, lineZ), top, 0.02f) << "at the eave " << lineX << ", " << lineZ;
                }
                EXPECT_GT(underside(r, f.inX, f.inZ), top) << "clear of the wall inside";
              }
            };
            const float base = GetLayerAbsBaseHeight(floor);
            const float top = base + wallHeight + FloorDepthOf(wall);
            expectResting(top, "drawn");
            if (over > 0) {
              // The eave falls below the top by the pitch over the overhang beyond the face.
              const float eave = underside(r, kRight / 2, roof.tool == Tool::kFreehand ? kFront + over : -over);
              EXPECT_NEAR(top - eave, pitch * ConvertScreenToWorld(over - half, ds, 0), 0.02f) << "the overhang";
            }

            // The floor's ceiling changes: walls at it follow, and the roof on them.
            const float before = r->baseElevation;
            floor->height += u.change;
            RaiseWallsToCeiling(floor, u.change);
            const bool followed = wallHeight == u.heights[0];
            EXPECT_NEAR(r->baseElevation, before + (followed ? u.change : 0), 1e-3);
            expectResting(top + (followed ? u.change : 0), "after the ceiling change");
            if (HasFailure()) return;
          }
}

}  // namespace
