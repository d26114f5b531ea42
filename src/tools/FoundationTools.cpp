// Foundation perimeters made into exterior walls, piers, and the drag-a-line tools of the
// foundation and HVAC plans.
#include "tools/FoundationTools.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "building3d/WallJoining.h"
#include "building3d/Walls3D.h"
#include "model/Delete.h"
#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/Globals.h"
#include "model/LineGeometry.h"
#include "model/ParallelObjects.h"
#include "model/Services.h"
#include "model/PlanarTransforms.h"
#include "model/Records.h"
#include "model/ShapeBuilders.h"
#include "model/TextureFace.h"
#include "model/ViewProjection.h"
#include "model/WallFields.h"
#include "plandraw/DimensionLines.h"
#include "plandraw/PlanViewHooks.h"
#include "plandraw/ZLKDynamicDrawEngine.h"
#include "platform/Alerts.h"
#include "platform/Strings.h"
#include "tools/ObjectSnaps.h"
#include "tools/PolygonEntry.h"
#include "tools/ToolCodes.h"
#include "tools/ToolOverlay.h"
#include "tools/TrackingState.h"

namespace {

// Used to turn a line's angle to its perpendicular, so band corners and cross ticks sit square to
// the line.
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;
constexpr float kDegree = std::numbers::pi_v<float> / 180;
constexpr RGBColor kWhite{65535, 65535, 65535};

enum class LineKind { kBeam, kStrand, kDuct, kSlope };

// Holds the snap lock from a pier tool's begin stage until its end stage restores it; only one
// pier click can be open at a time, since there is a single slot.
uint8_t sSaveSnapLocked = 0;  // the snap lock before a pier click

// Rounds by adding a half and truncating; for non-negative values this is the nearest whole
// number, e.g. 12.5 gives 13 and 12.4 gives 12.
float Whole(float v) { return std::trunc(v + 0.5f); }

// Projects a model point through ConvertToIso with the current perspective and keeps only the
// resulting x and y as a window point.
NSPoint WindowOf(float x, float y, float z) {
  float x2 = x, y2 = y, z2 = z;
  ConvertToIso(&x, &y, &z, &x2, &y2, &z2, gPerspective);
  return NSPoint{x, y};
}

NSPoint Along(NSPoint p, float angle, float length) {
  float dx = 0, dy = 0;
  GetPointFromLengthAndAngle(angle, length, &dx, &dy);
  return NSPoint{p.x + dx, p.y + dy};
}

// Both ends are rounded to whole window units before they are added to whichever overlay path is
// active.
void Segment(ZLKDynamicDrawEngine* overlay, NSPoint a, NSPoint b) {
  overlay->appendLineToActivePathWithStartPoint(NSPoint{Whole(a.x), Whole(a.y)}, NSPoint{Whole(b.x), Whole(b.y)});
}

// The outline of a band of the given (zoomed) width along s-e in path 1, dashed, with the
// centre line in path 0.
void DrawBand(ZLKDynamicDrawEngine* overlay, NSPoint s, NSPoint e, float width, float on, float off) {
  float length = 0;
  const float a = GetLineLengthAndAngle(s.x, s.y, e.x, e.y, &length);
  const float half = width / 2;
  // The four corners lie half the width to either side of each end, perpendicular to the line; a
  // width of 10 puts them 5 units each way.
  const NSPoint s1 = Along(s, a + kQuarterTurn, half), s2 = Along(s, a - kQuarterTurn, half);
  const NSPoint e1 = Along(e, a + kQuarterTurn, half), e2 = Along(e, a - kQuarterTurn, half);
  // The dash is set only on the secondary path, so the centre line drawn after switching back to
  // the primary path is not given this dash here.
  overlay->setActivePath(kPathSecondary);
  const float dash[2] = {on, off};
  overlay->setActivePathLineDash(dash, 2, 0);
  Segment(overlay, s1, e1);
  Segment(overlay, s2, e2);
  Segment(overlay, s1, s2);
  Segment(overlay, e1, e2);
  overlay->setActivePath(kPathPrimary);
  Segment(overlay, s, e);
}

// Every call empties all overlay paths and redraws from scratch, so one call per mouse move leaves
// only the current band.
void DrawRubberBand(LineKind kind, DocState* ds, float sx, float sz, float ex, float ez) {
  ZLKDynamicDrawEngine* overlay = MainViewDynamicDrawEngine();
  if (!overlay) return;
  overlay->setActivePath(kPathPrimary);
  overlay->removePointsFromAllPaths();
  const float y = gDownY;
  // The slope arrow is drawn in model coordinates at the mouse-down height: the shaft, then two
  // 50-unit strokes at plus and minus 30 degrees from the direction pointing back toward the
  // start.
  if (kind == LineKind::kSlope) {
    gDynamicDrawing = 1;
    AppendOverlayModelLine(overlay, ex, y, ez, sx, y, sz);
    float length = 0;
    const float back = GetLineLengthAndAngle(ex, ez, sx, sz, &length);
    for (float turn : {30 * kDegree, -30 * kDegree}) {
      float dx = 0, dz = 0;
      GetPointFromLengthAndAngle(back + turn, 50.0f, &dx, &dz);
      AppendOverlayModelLine(overlay, ex, y, ez, ex + dx, y, ez + dz);
    }
    gDynamicDrawing = 0;
    return;
  }
  // The other kinds work in window coordinates, so their widths and tick sizes are converted or
  // zoomed to screen units.
  const NSPoint s = WindowOf(sx, y, sz), e = WindowOf(ex, y, ez);
  float length = 0;
  const float a = GetLineLengthAndAngle(s.x, s.y, e.x, e.y, &length);
  switch (kind) {
    case LineKind::kBeam:
      // The band width is the beam width setting converted to screen units, drawn with 18-on and
      // 6-off dashes, and the live dimension is offset by 17.
      DrawBand(overlay, s, e, ConvertWorldToScreen(ds->beamSetting1, ds, 1), 18.0f, 6.0f);
      DrawLiveDimensionLine(sx, sz, ex, ez, 17.0f);
      break;
    case LineKind::kStrand: {
      // A strand is a plain line with a zoomed 5-unit tick each side of its start and an arrowhead
      // of two 12-unit strokes at 15 degrees either side of the reversed direction at its end.
      Segment(overlay, s, e);
      Segment(overlay, Along(s, a + kQuarterTurn, ZoomF(5)), Along(s, a - kQuarterTurn, ZoomF(5)));
      const float back = a + std::numbers::pi_v<float>;
      Segment(overlay, e, Along(e, back + 15 * kDegree, ZoomF(12)));
      Segment(overlay, e, Along(e, back - 15 * kDegree, ZoomF(12)));
      DrawLiveDimensionLine(sx, sz, ex, ez, 5.0f);
      break;
    }
    case LineKind::kDuct: {
      DrawBand(overlay, s, e, ConvertWorldToScreen(ds->airDuctSetting1, ds, 1), 3.0f, 3.0f);
      gDynamicDrawing = 1;
      // Four open arrowheads are placed at a quarter, a half, three quarters and the full length,
      // each drawn with the start as its other point; on a 100-unit line the tips fall at 25, 50,
      // 75 and 100.
      for (float f : {0.25f, 0.5f, 0.75f, 1.0f}) {
        const NSPoint tip{s.x + (e.x - s.x) * f, s.y + (e.y - s.y) * f};
        DrawArrowhead(nullptr, nullptr, tip.x, tip.y, s.x, s.y, kArrowOpen);
      }
      gDynamicDrawing = 0;
      overlay->setActivePath(kPathPrimary);
      DrawLiveDimensionLine(sx, sz, ex, ez, 17.0f);
      break;
    }
    // kSlope has already returned above; this case only makes the switch cover every kind.
    case LineKind::kSlope:
      break;
  }
}

// The drag-a-line family: the snapped end, the rubber band, and at the end the object.
void TrackDragLine(LineKind kind, float x, float z, int16_t stage) {
  // Each stage redraws the rubber band, and only the end stage creates an object; the start always
  // stays at the mouse-down point.
  DocState* ds = CurDocState();
  if (!ds) return;
  const float sx = gDownX, sz = gDownZ;
  float ex = x, ez = z;
  // Unless Shift is held, the free end is snapped so the line runs at a multiple of 15 degrees
  // from the start.
  if (!(gTrackModifiers & kTrackModShift)) SnapTo15Degrees(sx, sz, &ex, &ez);
  DrawRubberBand(kind, ds, sx, sz, ex, ez);
  if (stage != kTrackEnd) return;

  ZLKDynamicDrawEngine* overlay = MainViewDynamicDrawEngine();
  if (DragBelowMouseLimit()) {
    AbandonShortDrag();
  } else {
    // The object is a two-point open polyline at the mouse-down elevation, with zeroed handles.
    const float positions[6] = {sx, gDownY, sz, ex, gDownY, ez};
    const float handles[6] = {};
    Layer* layer = gCurDocument ? gCurDocument->itsCurLayer : nullptr;
    // If the build fails, nothing is typed, but the overlay is still cleared and the view
    // refreshed.
    if (Objex* o = BuildOpenPoly(positions, nullptr, handles, handles, nullptr, nullptr, 2, layer, 1)) {
      switch (kind) {
        case LineKind::kBeam:
          o->type = kObjFoundationBeam;
          o->params[2] = ds->beamSetting2;  // depth
          o->params[3] = ds->beamSetting1;  // width
          break;
        case LineKind::kStrand:
          o->type = kObjFoundationStrand;
          break;
        case LineKind::kDuct:
          o->type = kObjAirDuct;
          o->params[2] = ds->airDuctSetting1;  // width
          o->params[3] = ds->airDuctSetting2;  // height
          break;
        case LineKind::kSlope:
          o->type = kObjFoundationSlope;
          break;
      }
      // Ducts go in plan mask 32 and the foundation lines in mask 1.
      o->planMask = kind == LineKind::kDuct ? 32 : 1;
    }
    ClearToolOverlay();
    Refresh();
  }
  // Only beam and duct set a dash, so only those reset path attributes; this runs for both a short
  // and a built drag.
  if (overlay && (kind == LineKind::kBeam || kind == LineKind::kDuct)) overlay->resetAttributesForAllPaths();
  // Mouse capture is released on every end stage, whether or not an object was made.
  gMouseCaptured = 0;
}

// Turns a closed parallel into an exterior wall filled with document defaults; its height comes
// from the current layer, or 96 when there is none.
void SetFoundationWallFields(Objex* wall, DocState* ds, int16_t direction) {
  Layer* layer = gCurDocument ? gCurDocument->itsCurLayer : nullptr;
  const float height = layer ? layer->height : 96.0f;
  wall->type = kObjWall;
  wall->subtype = kSubExteriorWall;
  wall->closed = 1;
  wall->levels = 1;
  WallAlignmentOf(wall) = 0;
  wall->planMask = 1;
  wall->width = ds->wallThickness;
  wall->penColor = WallSegmentColorOf(ds);
  wall->fillColor = ds->wallFillColor;
  wall->params[0] = height;
  StudSpacingOf(wall) = ds->studSpacing;
  FloorDepthOf(wall) = ds->measureSystem != kMeasureImperial ? 11.811f : 12.0f;
  FoundationWidthOf(wall) = DefaultFoundationWidthOf(ds);
  wall->textureID = 1700;
  NoAutoFloorOf(wall) = 0;
  wall->textureID1 = 2213;
  wall->color1 = kWhite;
  wall->textureScale1 = ShortPoint{100, 100};
  wall->capped = 0;
  for (Poinz* p = wall->firstPoint; p; p = p->next) {
    FreeWallPointSides(wall, p);
    p->textureID[0] = p->textureID[1] = 0;
    p->color[0] = p->color[1] = WallSegmentColorOf(ds);
    DisplayFlagsOf(p) = 0;
    WallStyleOf(p) = 0;
    WallOptionOf(p) = 1;
    // The parallel direction decides both the dimension flip and which side record, trim1 or
    // trim2, gets the interior bits.
    FlipDimensionOf(p) = direction == 1 ? 1 : 0;
    BaseElevationOf(p) = ds->baseElevation;
    PitchAOf(p) = PitchBOf(p) = 10.0f;
    WallHeightOf(p) = height;
    // Heights C and D scale with the wall height, so a 96 height gives 120 and 168.
    HeightCOf(p) = 1.25f * height;
    HeightDOf(p) = 1.75f * height;
    p->textureScale[0] = p->textureScale[1] = ShortPoint{100, 100};
    // A foundation wall's one side record carries the interior bits; the other side's is the
    // empty record a read gives a side written without one.
    if (direction == 1) p->trim2 = NewWallSide(true), p->trim1 = calloc(1, sizeof(WallSideData));
    else p->trim1 = NewWallSide(true), p->trim2 = calloc(1, sizeof(WallSideData));
  }
  // Texture UVs and point lengths are computed after the loop, so they see every point's final
  // fields.
  SetTextureFaceUV(wall);
  SetObjectPointLengths(wall);
}

}  // namespace

// The four drag-line tools differ only in the kind they pass; the window point and y are ignored.
void TrackFoundationBeam(int32_t, int32_t, float x, float, float z, int16_t stage) {
  TrackDragLine(LineKind::kBeam, x, z, stage);
}
void TrackFoundationTension(int32_t, int32_t, float x, float, float z, int16_t stage) {
  TrackDragLine(LineKind::kStrand, x, z, stage);
}
void TrackFoundationSlope(int32_t, int32_t, float x, float, float z, int16_t stage) {
  TrackDragLine(LineKind::kSlope, x, z, stage);
}
void TrackHVACDuct(int32_t, int32_t, float x, float, float z, int16_t stage) {
  TrackDragLine(LineKind::kDuct, x, z, stage);
}

void TrackFoundationPier(int32_t, int32_t, float, float, float, int16_t stage) {
  DocState* ds = CurDocState();
  if (!ds) return;
  // The begin stage only saves the snap lock and forces it on for the click; nothing is drawn
  // until the end stage.
  if (stage == kTrackBegin) {
    sSaveSnapLocked = gSnapLocked;
    gSnapLocked = 1;
    return;
  }
  if (stage != kTrackEnd) return;
  gSnapLocked = sSaveSnapLocked;
  ResetSnapTool();
  // h is half the pier size in converted units, and the pier is a square of four corners around
  // the mouse-up point; for example, h of 6 puts the corners 6 units each way in x and z.
  const float h = ConvertWorldToScreen(ds->pierSetting, ds, 0) / 2;
  const float positions[12] = {gUpX - h, gUpY, gUpZ - h, gUpX + h, gUpY, gUpZ - h,
                               gUpX + h, gUpY, gUpZ + h, gUpX - h, gUpY, gUpZ + h};
  const float handles[12] = {};
  Layer* layer = gCurDocument ? gCurDocument->itsCurLayer : nullptr;
  if (Objex* pier = BuildOpenPoly(positions, nullptr, handles, handles, nullptr, nullptr, 4, layer, 1)) {
    pier->type = kObjFoundationPier;
    pier->planMask = 1;
    pier->params[0] = ds->pierSetting;
  }
  Refresh();
  gMouseCaptured = 0;
}

void TrackFoundation(int32_t winX, int32_t winY, float x, float y, float z, int16_t stage) {
  DocState* ds = CurDocState();
  if (!ds) return;
  // Polygon entry is handed to the general polygon tracker at every stage; this function acts only
  // once it returns an outline at the end stage.
  Objex* outline = TrackGnrlPoly(winX, winY, x, y, z, stage, 0, 1, 1, kPolyEntryKindFoundation);
  if (stage != kTrackEnd || !outline) return;
  // An outline of fewer than three points encloses no area, so it is deleted and an alert is
  // shown.
  if (outline->pointCount < 3) {
    DeleteObj(outline);
    Refresh();
    ShowAlert(LocalizedString("Foundation perimeter is undefined."),
              LocalizedString("A foundation perimeter must contain at least three points to define an area."), true);
    return;
  }
  const int16_t direction = GetParallelDirection(outline);
  // The wall is offset by half the wall thickness toward side 7 or 8 depending on direction, e.g.
  // a thickness of 6 gives an offset of 3; the outline is deleted whether or not a wall results.
  Objex* wall = MakeClosedParallel(outline, ds->wallThickness / 2, direction == 1 ? kParallelSide7 : kParallelSide8);
  DeleteObj(outline);
  if (!wall) {
    Refresh();
    return;
  }
  SetFoundationWallFields(wall, ds, direction);
  Update3DWall(wall);
  RenderSingleObject(wall);
  Refresh();
}
