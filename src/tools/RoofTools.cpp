// Roofs dragged as a rectangle: the rubber band of the outline with its ridge, and the roof
// object with its 3D parts on release.
#include "tools/RoofTools.h"

#include <cmath>

#include "building3d/Roofs3D.h"
#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/Globals.h"
#include "model/LineGeometry.h"
#include "model/Services.h"
#include "model/Records.h"
#include "model/RoofRest.h"
#include "model/ShapeBuilders.h"
#include "model/ViewCommands.h"
#include "model/ViewProjection.h"
#include "model/PlanarTransforms.h"
#include "model/WallFields.h"
#include "plandraw/LinePrimitives.h"
#include "platform/Alerts.h"
#include "tools/RoofPanelTools.h"
#include "plandraw/DimensionLines.h"
#include "plandraw/PlanViewHooks.h"
#include "plandraw/RoofDrawing.h"
#include "plandraw/ZLKDynamicDrawEngine.h"
#include "tools/ToolCodes.h"
#include "tools/TrackingState.h"

namespace {

constexpr RGBColor kWhite{65535, 65535, 65535};
constexpr RGBColor kFasciaColor{57311, 52685, 46517};
constexpr int32_t kRoofingTexture = 1255;
constexpr int32_t kRoofingPlanMask = 16;
constexpr float kRoofDimOffset = 5.0f;

// Projects a plan segment at height y through ConvertToIso with the current perspective. It rounds
// both ends to whole points and appends them to the overlay's active path.
void AppendLine(ZLKDynamicDrawEngine* overlay, float x1, float z1, float x2, float z2, float y) {
  float ax = x1, ay = y, az = z1, bx = x2, by = y, bz = z2;
  ConvertToIso(&ax, &ay, &az, &bx, &by, &bz, gPerspective);
  overlay->appendLineToActivePathWithStartPoint(NSMakePoint(std::round(ax), std::round(ay)),
                                                NSMakePoint(std::round(bx), std::round(by)));
}

// The outline's long sides, the lines to the ridge ends and the ridge, as the roof will be.
void DrawRoofBand(ZLKDynamicDrawEngine* overlay, const float c[8], int16_t style, float y) {
  // c holds four (x, z) corners from OrderRoofCorners. Corner 0 to corner 3 is the short side (the
  // span), and corner 0 to corner 1 is the long side the ridge runs along.
  float span = 0, ridgeLength = 0;
  GetLineLengthAndAngle(c[0], c[1], c[6], c[7], &span);
  const float angle = GetLineLengthAndAngle(c[0], c[1], c[2], c[3], &ridgeLength);
  const float h = span / 2;
  // Before adjustment, the ridge ends are the midpoints of the two short sides. RoofRidgeEndTravel
  // then moves each along the long side, using the half span, by amounts that depend on the style.
  float a[2] = {(c[0] + c[6]) / 2, (c[1] + c[7]) / 2};
  float b[2] = {(c[2] + c[4]) / 2, (c[3] + c[5]) / 2};
  float travelA = 0, travelB = 0;
  RoofRidgeEndTravel(style, ridgeLength, h, &travelA, &travelB);
  float dx = 0, dz = 0;
  GetPointFromLengthAndAngle(angle, travelA, &dx, &dz);
  a[0] += dx, a[1] += dz;
  GetPointFromLengthAndAngle(angle, travelB, &dx, &dz);
  b[0] += dx, b[1] += dz;

  AppendLine(overlay, c[0], c[1], c[2], c[3], y);
  AppendLine(overlay, c[6], c[7], c[4], c[5], y);
  // Short ends are drawn only where the style hips them: both ends for a hip roof, the corner 0–3
  // end for hip-and-gable, and the corner 1–2 end for a hip on one end.
  if (style == kRoofHip) {
    AppendLine(overlay, c[0], c[1], c[6], c[7], y);
    AppendLine(overlay, c[2], c[3], c[4], c[5], y);
  } else if (style == kRoofHipAndGable) {
    AppendLine(overlay, c[0], c[1], c[6], c[7], y);
  } else if (style == kRoofHipOneEnd) {
    AppendLine(overlay, c[2], c[3], c[4], c[5], y);
  }
  // Each corner is joined to the ridge end on its own short side, and the ridge is drawn last.
  AppendLine(overlay, c[0], c[1], a[0], a[1], y);
  AppendLine(overlay, c[6], c[7], a[0], a[1], y);
  AppendLine(overlay, c[2], c[3], b[0], b[1], y);
  AppendLine(overlay, c[4], c[5], b[0], b[1], y);
  AppendLine(overlay, a[0], a[1], b[0], b[1], y);
}

// Compares the mouse travel in window pixels against gMouseModeLimit. A drag shorter than the
// limit builds no roof.
bool TooShortADrag() {
  const float travel = GetLineLength(static_cast<float>(gStartMouse.x), static_cast<float>(gStartMouse.y),
                                     static_cast<float>(gEndMouse.x), static_cast<float>(gEndMouse.y));
  return travel < gMouseModeLimit;
}

constexpr float kPi = 3.14159265358979f;
constexpr float kQuarter = kPi / 2;

// Set at the begin stage and cleared when the click does not fit a point roof. Later stages of the
// same drag then return null without alerting again.
uint8_t sRoofTrackSuccess = 0;

struct PlanXZ {
  float x, z;
};
PlanXZ Along(PlanXZ p, float angle, float length) {
  float dx = 0, dz = 0;
  GetPointFromLengthAndAngle(angle, length, &dx, &dz);
  return {p.x + dx, p.z + dz};
}

// Where the eave of a panel on a wall segment starts and ends, and its height (screen
// units), by the wall's top style. A pitch of zero or less never divides: that end stays at
// the segment's end.
void EaveEnds(Poinz* p1, const PlanXZ& a, float theta, float length, const DocState* ds, PlanXZ* e1, PlanXZ* e2,
              float* height) {
  // Wall heights are taken in screen units. Pitches are rise per 12 of run, so a pitch of 6
  // becomes a slope of 0.5.
  const float h0 = ConvertWorldToScreen(WallHeightOf(p1), ds, 0);
  const float hC = ConvertWorldToScreen(HeightCOf(p1), ds, 0);
  const float hD = ConvertWorldToScreen(HeightDOf(p1), ds, 0);
  const float pA = PitchAOf(p1) / 12.0f, pB = PitchBOf(p1) / 12.0f;
  auto t = [&](float s) { return Along(a, theta, s); };
  // Gives the horizontal run needed to climb `rise` at `pitch`. For example, a rise of 24 at a
  // slope of 0.5 gives a run of 48 along the wall.
  auto run = [](float rise, float pitch, bool* ok) {
    *ok = pitch > 0 && std::isfinite(rise / pitch);
    return *ok ? rise / pitch : 0.0f;
  };
  const PlanXZ p2 = t(length);
  *e1 = a;
  *e2 = p2;
  *height = h0;
  bool ok = false;
  const int32_t style = WallStyleOf(p1);
  switch (style) {
    // For styles 4–7, the start moves by the run from the wall height up to D at pitch A: inward
    // for 4 and 5, outward for 6 and 7. The end moves by the run from C to D at pitch B: inward
    // for 4 and 6, outward for 5 and 7.
    case 4: case 5: case 6: case 7: {
      const float s1 = run(hD - h0, pA, &ok);
      if (ok) *e1 = t(style <= 5 ? s1 : -s1);
      const float s2 = run(hD - hC, pB, &ok);
      if (ok) *e2 = t(style == 4 || style == 6 ? length - s2 : length + s2);
      *height = hD;
      break;
    }
    // For styles 8 and 9, only the end moves, inward for 8 and outward for 9, and the eave is at
    // height C.
    case 8: case 9: {
      const float s2 = run(hC - h0, pA, &ok);
      if (ok) *e2 = t(style == 8 ? length - s2 : length + s2);
      *height = hC;
      break;
    }
    // For styles 10 and 11, only the start moves, inward for 10 and outward for 11, and the eave
    // is at height C.
    case 10: case 11: {
      const float s1 = run(hC - h0, pA, &ok);
      if (ok) *e1 = t(style == 10 ? s1 : -s1);
      *height = hC;
      break;
    }
    // Any other style keeps the segment's own ends and the wall height.
    default:
      break;
  }
}

void Line0(const PlanXZ& a, const PlanXZ& b) {
  DrawLine(nullptr, a.x, 0, a.z, b.x, 0, b.z, 0, nullptr, nullptr);  // the projection zooms
}

// Shared by the three-point and four-point roof tools. It clears the overlay on every call and
// releases mouse capture. It needs a press on a wall segment whose top style is not 1–3.
Objex* TrackPointRoof(float x, float z, int16_t stage, bool fourPoint) {
  DocState* ds = CurDocState();
  ZLKDynamicDrawEngine* overlay = MainViewDynamicDrawEngine();
  if (overlay) {
    overlay->setActivePath(kPathPrimary);
    overlay->removePointsFromAllPaths();
  }
  gMouseCaptured = 0;
  if (!ds) return nullptr;
  if (stage == kTrackBegin) sRoofTrackSuccess = 1;
  if (!sRoofTrackSuccess) return nullptr;
  Objex* wall = gClickInfo.hitObject;
  Poinz* p1 = gClickInfo.hitPoint;
  Poinz* p2 = gClickInfo.segmentEnd;
  if (!gClickInfo.hitMode || !wall || wall->type != kObjWall || !gClickInfo.segmentHit || !p1 || !p2) {
    ShowAlert("Wall segment not found.",
              fourPoint ? "To create a four-point roof, click on a wall segment and draw the mouse away from the segment."
                        : "To create a three-point roof, click on a wall segment and draw the mouse away from the "
                          "segment.");
    sRoofTrackSuccess = 0;
    return nullptr;
  }
  const int32_t wallStyle = WallStyleOf(p1);
  if (wallStyle >= 1 && wallStyle <= 3) {
    if (fourPoint)
      ShowAlert("Unable to construct a four-point roof.",
                "The four-point roof tool does not support generating roofs for gable-style walls.");
    else
      ShowAlert("Unable to construct a three-point roof.",
                "The three-point roof tool does not support generating roofs for gable-style walls.");
    sRoofTrackSuccess = 0;
    return nullptr;
  }
  const PlanXZ a{p1->position[0], p1->position[2]};
  float length = 0;
  // theta runs from the hit point to the segment's end. m is the segment's midpoint, where the
  // preview arrow ends.
  const float theta = GetLineLengthAndAngle(a.x, a.z, p2->position[0], p2->position[2], &length);
  const PlanXZ m{(a.x + p2->position[0]) / 2, (a.z + p2->position[2]) / 2};
  const bool soffits = ds->includeSoffits != 0;
  const bool baseSoffit = soffits && ds->baseSoffit();
  const bool leftSoffit = soffits && ds->leftSoffit();
  const bool rightSoffit = soffits && ds->rightSoffit();
  const float w = ConvertWorldToScreen(ds->soffitWidth(), ds, 0);

  // The roof rises toward whichever side of the wall the mouse is on. This side is found by
  // comparing the mouse's distance to points 10 units either side of the midpoint.
  const PlanXZ plus = Along(m, theta + kQuarter, 10.0f), minus = Along(m, theta - kQuarter, 10.0f);
  const float phi = std::hypot(x - plus.x, z - plus.z) < std::hypot(x - minus.x, z - minus.z) ? theta + kQuarter
                                                                                              : theta - kQuarter;
  const float outward = phi + kPi;
  // A base soffit moves the measuring base w behind the wall. r is the mouse's distance from that
  // base. It becomes 1 when zero so the arrow tip stays apart from the base.
  const PlanXZ base = baseSoffit ? Along(m, outward, w) : m;
  float r = std::hypot(x - base.x, z - base.z);
  if (r == 0) r = 1.0f;
  // top keeps only the mouse's distance from the base, not its sideways offset, so the arrow
  // always stands square to the wall.
  const PlanXZ top = Along(base, phi, r);

  PlanXZ e1{}, e2{};
  float eaveHeight = 0;
  EaveEnds(p1, a, theta, length, ds, &e1, &e2, &eaveHeight);
  PlanXZ corners[4];
  int count = 0;
  // With a base soffit, the far edge is set r − w from the eave line, which puts it at the same
  // distance from the wall as the arrow tip.
  const float run = baseSoffit ? r - w : r;
  if (fourPoint) {
    // Side soffits stretch the eave ends by w along the wall. The base soffit pushes the near
    // corners w behind it. Corners run far-end, far-start, near-start, near-end.
    if (leftSoffit) e1 = Along(e1, theta + kPi, w);
    if (rightSoffit) e2 = Along(e2, theta, w);
    const PlanXZ e1b = baseSoffit ? Along(e1, outward, w) : e1;
    const PlanXZ e2b = baseSoffit ? Along(e2, outward, w) : e2;
    corners[0] = Along(e2, phi, run);
    corners[1] = Along(e1, phi, run);
    corners[2] = e1b;
    corners[3] = e2b;
    count = 4;
  } else {
    // The three-point roof's apex is the middle of what would be the four-point roof's far edge. A
    // base soffit widens each near corner by w both behind and along the wall.
    PlanXZ e1b = e1, e2b = e2;
    if (baseSoffit) {
      e1b = Along(Along(e1, outward, w), theta + kPi, w);
      e2b = Along(Along(e2, outward, w), theta, w);
    }
    const PlanXZ u1 = Along(e1, phi, run), u2 = Along(e2, phi, run);
    corners[0] = {(u1.x + u2.x) / 2, (u1.z + u2.z) / 2};
    corners[1] = e1b;
    corners[2] = e2b;
    count = 3;
  }

  // Before the end stage, only the preview is drawn: an arrow from the tip to the midpoint with
  // 75-unit barbs at ±30 degrees, the outline, and a dimension from the wall to the tip.
  if (stage != kTrackEnd) {
    const uint8_t saved = gDynamicDrawing;
    gDynamicDrawing = 1;
    Line0(top, m);
    float len = 0;
    const float back = GetLineLengthAndAngle(top.x, top.z, m.x, m.z, &len);
    Line0(top, Along(top, back + kPi / 6, 75.0f));
    Line0(top, Along(top, back - kPi / 6, 75.0f));
    if (fourPoint) {
      Line0(corners[0], corners[1]);
      Line0(corners[0], corners[3]);
      Line0(corners[1], corners[2]);
      Line0(corners[2], corners[3]);
    } else {
      Line0(corners[0], corners[2]);
      Line0(corners[0], corners[1]);
      Line0(corners[1], corners[2]);
    }
    static const char guard = 0;
    gRoundToggle = 1;
    DrawDimensionLine(nullptr, m.x, m.z, top.x, top.z, m.x, m.z, top.x, top.z, 0, kRoofDimOffset, 1, &guard, &guard,
                      0, 0, 0, 0, nullptr);
    gDynamicDrawing = saved;
    if (stage == kTrackBegin) Refresh();
    return nullptr;
  }

  Layer* layer = gCurDocument->itsCurLayer;
  if (TooShortADrag() || !layer) {
    ResetStandardTool(1);
    if (overlay) overlay->removePointsFromAllPaths();
    return nullptr;
  }
  // Corners go in at y = 0. All handles are zero, so the outline is built with straight sides.
  float positions[12] = {}, handles[12] = {};
  for (int i = 0; i < count; ++i) {
    positions[3 * i] = corners[i].x;
    positions[3 * i + 2] = corners[i].z;
  }
  Objex* panel = BuildClosedPoly(positions, nullptr, handles, handles, nullptr, nullptr, count, layer, 0);
  if (!panel) return nullptr;
  float len = 0;
  // Multiplying by 57.29578 converts radians to degrees. The direction runs from the tip back
  // toward the wall, so the panel falls toward the wall.
  const float direction = GetLineLengthAndAngle(top.x, top.z, base.x, base.z, &len) * 57.29578f;
  // The eave height goes back to world units. A base soffit lowers it by pitch/12 × soffit width
  // (for example, pitch 6 and width 12 lower it by 6). The wall's base elevation is then added.
  float elevation = ConvertScreenToWorld(eaveHeight, ds, 0);
  if (baseSoffit) elevation -= ds->newRoofPitch() / 12.0f * ds->soffitWidth();
  elevation += wall->baseElevation;
  // The slope anchor is forced to 0 here, while the freehand tool copies it from the document.
  panel->slopeAnchor() = 0;
  FinishNewRoofPanel(panel, direction, elevation);
  if (overlay) overlay->removePointsFromAllPaths();
  Refresh();
  return panel;
}

}  // namespace

Objex* TrackFourPtRoof(int32_t, int32_t, float x, float, float z, int16_t stage) {
  return TrackPointRoof(x, z, stage, true);
}

Objex* TrackThreePtRoof(int32_t, int32_t, float x, float, float z, int16_t stage) {
  return TrackPointRoof(x, z, stage, false);
}

// Maps a roof tool to its roof style. Any other tool gives 0.
int16_t RoofStyleForTool(uint16_t tool) {
  switch (tool) {
    case kToolGableRoof: return kRoofGable;
    case kToolHipRoof: return kRoofHip;
    case kToolHipGableRoof: return kRoofHipAndGable;
    case kToolGableRoofConnector: return kRoofGableOneEnd;
    case kToolHipRoofConnector: return kRoofHipOneEnd;
    case kToolCrossRoofConnector: return kRoofRidgeOnly;
    default: return 0;
  }
}

// Orders the drag's rectangle so that corner 0 to corner 1 is the longer side. For example, a drag
// from (0,0) to (20,10) gives (0,0), (20,0), (20,10), (0,10). A drag from (0,0) to (5,30) gives
// (0,30), (0,0), (5,0), (5,30). A square takes the second order.
void OrderRoofCorners(float dx, float dz, float x, float z, float out[8]) {
  if (std::fabs(dx - x) > std::fabs(dz - z)) {
    const float c[8] = {dx, dz, x, dz, x, z, dx, z};
    for (int i = 0; i < 8; ++i) out[i] = c[i];
  } else {
    const float c[8] = {dx, z, dx, dz, x, dz, x, z};
    for (int i = 0; i < 8; ++i) out[i] = c[i];
  }
}

Objex* TrackGableRoof(int32_t, int32_t, float x, float, float z, int16_t stage) {
  DocState* ds = CurDocState();
  Layer* layer = ds ? gCurDocument->itsCurLayer : nullptr;
  if (!layer) return nullptr;
  ZLKDynamicDrawEngine* overlay = MainViewDynamicDrawEngine();
  if (overlay) {
    overlay->setActivePath(kPathPrimary);
    overlay->removePointsFromAllPaths();
  }
  gRoundToggle = 1;
  // The roof style comes from the document's roofStyle, not from the active tool.
  const int16_t style = ds->roofStyle;
  if (stage != kTrackEnd) {
    // The preview dimensions measure the drag along x at the mouse's z and along z at the mouse's
    // x.
    if (ShowAutoDimensions(ds)) {
      static const char guard = 0;
      DrawDimensionLine(nullptr, gDownX, z, x, z, gDownX, z, x, z, 0, kRoofDimOffset, 1, &guard, &guard, 0, 0, 0, 0,
                        nullptr);
      DrawDimensionLine(nullptr, x, gDownZ, x, z, x, gDownZ, x, z, 0, kRoofDimOffset, 1, &guard, &guard, 0, 0, 0, 0,
                        nullptr);
    }
    if (overlay) {
      float c[8];
      OrderRoofCorners(gDownX, gDownZ, x, z, c);
      DrawRoofBand(overlay, c, style, gDownY);
    }
    return nullptr;
  }

  Objex* roof = nullptr;
  if (TooShortADrag()) {
    ResetStandardTool(1);
    if (overlay) overlay->removePointsFromAllPaths();
  } else {
    float c[8];
    // The built roof uses the mouse-up position gUpX/gUpZ, and every corner sits at the mouse-down
    // height.
    OrderRoofCorners(gDownX, gDownZ, gUpX, gUpZ, c);
    float positions[12], handles[12] = {};
    for (int i = 0; i < 4; ++i) {
      positions[3 * i] = c[2 * i];
      positions[3 * i + 1] = gDownY;
      positions[3 * i + 2] = c[2 * i + 1];
    }
    roof = BuildClosedPoly(positions, nullptr, handles, handles, nullptr, nullptr, 4, layer, 0);
    if (roof) {
      roof->type = kObjRoof;
      roof->closed = 1;
      roof->planMask = kRoofingPlanMask;
      roof->width = ds->newRoofPitch();
      // A roof keeps its style in textureID.
      roof->textureID = style;
      roof->fillPattern = gPattern;
      roof->textureID1 = 0;
      roof->color1 = kWhite;
      roof->textureScale1 = ShortPoint{100, 100};
      // Over walls, the roof rests on them and its overhang falls below their tops; elsewhere
      // its eaves stand at the floor's ceiling.
      roof->baseElevation = GetLayerAbsBaseHeight(layer) + layer->height;
      float resting = 0;
      if (RoofRestingElevation(roof, LayerWallTops(layer, ds), ds, &resting)) roof->baseElevation = resting;
      // Only the first point carries the roofing texture on side 0 and the fascia colour on side
      // 1.
      if (Poinz* f = roof->firstPoint) {
        f->textureID[0] = kRoofingTexture;
        f->textureID[1] = 0;
        f->color[0] = kWhite;
        f->color[1] = kFasciaColor;
        f->textureScale[0] = f->textureScale[1] = ShortPoint{100, 100};
      }
      if (overlay) overlay->removePointsFromAllPaths();
      Update3DRoof(roof);
      RenderSingleObject(roof);
      Refresh();
    }
  }
  // Mouse capture is released on every end-stage path, whether or not a roof was built.
  gMouseCaptured = 0;
  return roof;
}
