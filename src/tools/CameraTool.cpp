// The view point tool.
#include "tools/CameraTool.h"

#include <cmath>

#include "building3d/RenderRoad.h"
#include "files/Undo.h"
#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/Globals.h"
#include "model/LineGeometry.h"
#include "model/PlanarTransforms.h"
#include "model/Services.h"
#include "model/ViewProjection.h"
#include "plandraw/ZLKDynamicDrawEngine.h"
#include "plandraw/PlanViewHooks.h"
#include "tools/ToolCodes.h"
#include "tools/Tracking.h"
#include "tools/TrackingState.h"

namespace {

constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kHalfPi = 1.5707963f;
// A drag shorter than this, in world units, makes the end stage return 0 rather than 1.
constexpr float kLeastViewDistance = 5.0f;
// Each far corner of the view triangle lies this fraction of the view distance to one side of the
// current point; a distance of 100 puts them 60 either side.
constexpr float kTriangleSpread = 0.6f;

// Halves round upward: 2.5 gives 3 and -2.5 gives -2.
float Round(float v) { return std::floor(v + 0.5f); }

void DrawRealTimeView() {
  if (gEnableBackgroundRendering) return;
  if (gTrackingHooks.drawRealTimeView) gTrackingHooks.drawRealTimeView();
}

}  // namespace

// Each call redraws the view triangle and sets the camera angle from the pointer; only the begin
// stage moves the camera and records its old place and angle, and only the end stage compares
// against them and clears the overlay.
int16_t TrackCamera(int32_t, int32_t, float worldX, float worldY, float worldZ, int16_t stage) {
  DocState* ds = CurDocState();
  if (!gCurDocument || !ds) return 0;
  ZLKDynamicDrawEngine* overlay = MainViewDynamicDrawEngine();
  if (overlay) {
    overlay->removePointsFromAllPaths();
    overlay->setActivePath(kPathPrimary);
    overlay->setActivePathDeviceRed(1.0f, 1.0f, 0.0f, 0.5f);
    overlay->setActivePathDrawMethod(kDrawMethodFill);
  }
  // The plan distance from the mouse-down point to the pointer, taken on x and z only.
  const float viewDistance =
      ConvertScreenToWorld(GetLineLength(gDownX, gDownZ, worldX, worldZ), ds, 0);
  DrawViewLength(viewDistance);

  // Where the camera stood before the drag: placing it elsewhere is an edit of the design.
  static FloatPoint sPlaceBefore{};
  static float sAngleBefore = 0;
  // The statics keep the begin stage's values until the end stage, which may come many calls
  // later.
  if (stage == kTrackBegin) {
    sPlaceBefore = ds->cameraPosition();
    sAngleBefore = ds->cameraAngle();
    gRealTimeDraw = 1;
    if (!gEnableBackgroundRendering && gTrackingHooks.beginRealTimeView) gTrackingHooks.beginRealTimeView();
    ds->cameraPosition() = FloatPoint{gDownX, gDownZ};
    Refresh();
    DrawRealTimeView();
  }

  // The view triangle, in the current view: from the current point spread either side,
  // to the camera.
  float cx = gDownX, cy = gDownY, cz = gDownZ;
  float px = worldX, py = worldY, pz = worldZ;
  // Both points go into view coordinates, so the triangle matches the current projection.
  ConvertToIso(&cx, &cy, &cz, &px, &py, &pz, gPerspective);
  float length = 0;
  const float a = GetLineLengthAndAngle(px, py, cx, cy, &length);
  float dx1 = 0, dy1 = 0, dx2 = 0, dy2 = 0;
  // Turning the camera-ward angle a quarter turn each way gives the two far corners.
  GetPointFromLengthAndAngle(a + kHalfPi, kTriangleSpread * viewDistance, &dx1, &dy1);
  GetPointFromLengthAndAngle(a - kHalfPi, kTriangleSpread * viewDistance, &dx2, &dy2);
  if (overlay) {
    overlay->activePathMoveToPoint(NSMakePoint(Round(px + dx1), Round(py + dy1)));
    overlay->activePathLineToPoint(NSMakePoint(Round(px + dx2), Round(py + dy2)));
    overlay->activePathLineToPoint(NSMakePoint(Round(cx), Round(cy)));
  }
  // An angle of 0 radians stores 90 degrees.
  ds->cameraAngle() = a * kRadiansToDegrees + 90;
  DrawRealTimeView();

  if (stage != kTrackEnd) return 0;
  const FloatPoint place = ds->cameraPosition();
  // Exact comparison: any change at all notes the document as edited.
  if (place.floatH != sPlaceBefore.floatH || place.floatV != sPlaceBefore.floatV || ds->cameraAngle() != sAngleBefore)
    NoteEditWithoutStep(gCurDocument);
  DrawViewLength(0);
  gRealTimeDraw = 0;
  gMouseCaptured = 0;
  if (overlay) {
    overlay->removePointsFromAllPaths();
    overlay->resetAttributesForAllPaths();
  }
  gRefreshRender = 1;
  Refresh();
  return viewDistance >= kLeastViewDistance ? 1 : 0;
}
