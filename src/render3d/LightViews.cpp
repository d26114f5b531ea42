// One light's view of the scene folded into the light map of the shadow render: the depth
// image from the light's (slightly displaced) place, the test of every camera pixel against
// it, the falloff across the cone, and the ambient cluster of a fixture.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "building3d/PlaneObjects.h"
#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/LineGeometry.h"
#include "model/Services.h"
#include "platform/Strings.h"
#include "render3d/Cutaway.h"
#include "render3d/Lighting.h"
#include "render3d/LotRendering.h"
#include "render3d/Navigation.h"
#include "render3d/PlaneObjectLists.h"
#include "render3d/ShadowRender.h"

// Folds one light's shadowed, faded contribution into the shared light map. RenderLightDepth draws
// scene depth from a slightly displaced light position while keeping the undisplaced light's
// viewport and matrices. PixelTest projects each camera pixel's world position, which
// FillEyeBuffer computes once from the camera depth, into that view and compares depths.
// RenderLightView weights lit pixels with GetPixelDistance and merges them into gLightMap in one
// of three ways: over jittered passes for soft shadows, on every pixel, or on a checkerboard whose
// other half is averaged from its neighbours. RenderAmbient sets the ambient flags, shoots four
// views per pass through gAmbientShot, and merges the per-pixel minimum kept in gMultiMap.
int32_t gLightViewPort[4] = {0, 0, 0, 0};
// The undisplaced light view's matrices, captured in RenderLightDepth and read by PixelTest.
double gLightMVMatrix[16] = {};
double gLightProjMatrix[16] = {};
uint32_t gShadowDisplayList = 0;
// Stays 1 while the camera pixels' world positions still need computing. EnsureEyePositions fills
// them and clears the flag, and RenderLightView also clears it after each jitter pass.
uint8_t gFillUnProjectBuffer = 1;
// When 1, the light-scene setup clears the buffers and the scene is drawn. When 0, only the
// viewport and matrices are set.
uint8_t gRenderForBuffer = 1;
uint8_t gFillingBucketBuffer = 0;
// RenderAmbient sets these around its shots. Any of the first three sends RenderLightView down the
// ambient path, and gFadeDown picks the fade direction.
uint8_t gAmbientLightDown = 0, gAmbientLightUp = 0, gAmbientLightUpDown = 0, gFadeDown = 0;
// While set, kind 152 takes the raised offset in GetLightOffset.
uint8_t gPointLightDownShot = 1;
uint8_t gLightViewLotOff = 0;
SunTileTarget gSunTileTarget;

// Jitter tables for 2 and 3 passes. Their entries are scaled by 3 when added to the light
// position.
const JitterPoint j2[2] = {{0.246490f, 0.249999f}, {-0.246490f, -0.249999f}};
const JitterPoint j3[3] = {{-0.373411f, -0.250550f}, {0.256263f, 0.368119f}, {0.117148f, -0.117570f}};

namespace {
constexpr double kRadians = M_PI / 180.0;
constexpr int16_t kSunKind = 1;

// How much of gLightDBuffer the last depth read filled.
int32_t sLightDepthWidth = 0, sLightDepthHeight = 0;

// Both sizes are 0 when there is no view host, and neither is ever negative.
void ViewSize(int32_t* w, int32_t* h) {
  *w = *h = 0;
  if (gLiveViewHost.viewBounds) gLiveViewHost.viewBounds(w, h);
  *w = std::max(*w, 0);
  *h = std::max(*h, 0);
}

bool Ambient() { return gAmbientLightDown || gAmbientLightUp || gAmbientLightUpDown; }

// Up and down together give 4 with fade down and 5 without. A single direction gives 3 with fade
// down and 2 without.
int16_t AmbientMode() {
  if (gAmbientLightUpDown) return gFadeDown ? 4 : 5;
  return gFadeDown ? 3 : 2;
}

// The camera pixels' world positions, for every pixel the camera sees something at.
void FillEyeBuffer() {
  const shadow::Unprojector unproject(gCamMVMatrix, gCamProjMatrix, gCamViewPort);
  for (int32_t py = 0; py < gVPHeight; ++py) {
    const size_t row = static_cast<size_t>(py) * gVPWidth;
    // Each pixel takes three doubles in gEyeUnProBuf, so a row starts at its pixel offset times 3.
    unproject.Row(gCamViewPort[1] + py, gCamViewPort[0], gVPWidth, &gCamDBuffer[row], &gEyeUnProBuf[row * 3]);
  }
}

enum class Seen { kOutside, kShadow, kLit };

// The test of camera pixel i against the current light's depth image.
class PixelTest {
 public:
  PixelTest() : project_(gLightMVMatrix, gLightProjMatrix, gLightViewPort) {}
  // Writes the pixel's window position in the light view to lx and ly. The result is kOutside for
  // camera background (depth 0 or 1), a point that fails to project, one outside the light's depth
  // range or the depth image read, or a place where the light view drew nothing.
  Seen operator()(size_t i, double* lx, double* ly) const {
    const float d = gCamDBuffer[i];
    if (!(d > 0 && d < 1)) return Seen::kOutside;
    double z;
    if (!project_(&gEyeUnProBuf[i * 3], lx, ly, &z)) return Seen::kOutside;
    if (!(z > 0 && z < 1)) return Seen::kOutside;
    if (!(*lx >= 0 && *lx < sLightDepthWidth && *ly >= 0 && *ly < sLightDepthHeight))
      return Seen::kOutside;
    // lx and ly are truncated to whole texels.
    const float ld = gLightDBuffer[static_cast<size_t>(*ly) * sLightDepthWidth + static_cast<size_t>(*lx)];
    if (!(ld > 0 && ld < 1)) return Seen::kOutside;
    // The pixel is lit when the stored light depth lies beyond its own. The stored depths come
    // from the displaced light with polygon offset applied, which pushes them back from the
    // surfaces.
    return ld > z ? Seen::kLit : Seen::kShadow;
  }

 private:
  shadow::Projector project_;
};

bool CanTestPixels() {
  // Every buffer must be allocated, no bucket fill may be running, and the camera viewport must
  // not be empty.
  return gLightDBuffer && gCamDBuffer && gLightMap && gEyeUnProBuf && gLightMapAA && gMultiMap &&
         !gFillingBucketBuffer && gVPWidth > 0 && gVPHeight > 0;
}

// The ambient rule: the gMultiMap entry keeps the smaller positive value.
void AmbientPixel(size_t i, float t, float intensity) {
  // t of −1 marks a pixel outside the falloff area, and such pixels leave the entry unchanged.
  if (!(t > -1)) return;
  const float v = (1 - t) * intensity;
  float& m = gMultiMap[i];
  // An entry of 0 means no shot has lit the pixel yet. Shots giving 0.6 and then 0.4 leave 0.4.
  if (m == 0 || m > v) m = v;
}

// The depth image of one light: drawn from the displaced light, with the matrices of the
// true one kept for the pixel test.
void RenderLightDepth(float height, float x, float y, float vertical, float horizontal,
                      int16_t ortho, float cone, int16_t kind) {
  // Polygon offset is enabled only for the depth pass.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  float o[3];
  // o[1] raises the height, and o[0] and o[2] shift x and y.
  GetLightOffset(o, x, y, vertical, horizontal, kind);
  RenderGLLightScene(ortho, x + o[0], y + o[2], horizontal, vertical, height + o[1], cone);
  glDisable(GL_POLYGON_OFFSET_FILL);
  if (gLightDBuffer) {
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    // The read size is clamped so it is never larger than the camera viewport; PixelTest bounds
    // its lookups by these two values.
    sLightDepthWidth = std::clamp<int32_t>(vp[2], 0, gVPWidth);
    sLightDepthHeight = std::clamp<int32_t>(vp[3], 0, gVPHeight);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    SunTileTarget& tile = gSunTileTarget;
    // A sun tile is used only when its size matches the read area exactly.
    if (tile.at && sLightDepthWidth == tile.width && sLightDepthHeight == tile.height && tile.width > 0 &&
        tile.height > 0) {
      // A sun tile goes straight to its place in the grid.
      glPixelStorei(GL_PACK_ROW_LENGTH, tile.rowLength);
      glReadPixels(vp[0], vp[1], tile.width, tile.height, GL_DEPTH_COMPONENT, GL_FLOAT, tile.at);
      // The row length is reset so later reads pack rows tightly.
      glPixelStorei(GL_PACK_ROW_LENGTH, 0);
      tile.filled = true;
    } else {
      glPixelStorei(GL_PACK_ROW_LENGTH, 0);
      if (sLightDepthWidth > 0 && sLightDepthHeight > 0)
        glReadPixels(vp[0], vp[1], sLightDepthWidth, sLightDepthHeight, GL_DEPTH_COMPONENT, GL_FLOAT,
                     gLightDBuffer);
    }
  }
  // The second call runs with drawing off. It only sets up the true light's projection and view,
  // whose viewport and matrices are read next.
  gRenderForBuffer = 0;
  RenderGLLightScene(ortho, x, y, horizontal, vertical, height, cone);
  glGetIntegerv(GL_VIEWPORT, gLightViewPort);
  glGetDoublev(GL_MODELVIEW_MATRIX, gLightMVMatrix);
  glGetDoublev(GL_PROJECTION_MATRIX, gLightProjMatrix);
  // The flag is set back to 1 so the next light's scene is drawn again.
  gRenderForBuffer = 1;
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void EnsureEyeBuffer() { shadow::EnsureEyePositions(); }
}  // namespace

// Computes the eye positions once. Later calls do nothing until gFillUnProjectBuffer is set again,
// so every light reuses the same camera positions.
void shadow::EnsureEyePositions() {
  if (!gFillUnProjectBuffer || !gEyeUnProBuf || !gCamDBuffer) return;
  FillEyeBuffer();
  gFillUnProjectBuffer = 0;
}

// Chooses the jitter table for the anti-aliasing pass count, for example 8 passes give j8. Counts
// of 1 and 4, and any count not listed, take j4 with their own pass count.
PassPlan LightJitterPlan(int32_t* storedPasses) {
  const PassPlan plan = AntiAliasPassPlan(storedPasses);
  switch (plan.passes) {
    case 2: return {2, j2};
    case 3: return {3, j3};
    case 8: return {8, j8};
    case 15: return {15, j15};
    case 24: return {24, j24};
    default: return {plan.passes, j4};  // 1 or 4 passes
  }
}

// Returns the falloff position t in 0..1 for pixel (px, py) in a box right − left wide and bottom
// − top high, or −1 when the pixel lies outside.
float GetPixelDistance(float px, float py, float left, float top, float right, float bottom,
                       int32_t falloff, int16_t mode) {
  const float w = right - left, h = bottom - top;
  float t;
  float squareScale = 1;
  switch (mode) {
    case 1: {
      const float r = std::min(w, h) / 2;
      // The distance is measured from (w/2, h/2), so px and py are taken relative to the box's
      // left and top.
      const float d = std::hypot(px - w / 2, py - h / 2);
      if (!(d < r)) return -1;
      // In a 200 by 200 box, the pixel (150, 100) gives d 50 and r 100, so t is 0.5. Falloff 1
      // turns that into 0.25 and falloff 2 into 0.0625.
      t = d / r;
      break;
    }
    case 2: case 3: case 4: case 5:
      // Modes 2 to 5 fade vertically, and any py of h or more lies outside.
      if (!(h > py)) return -1;
      // With h 100 and py 25, modes 2 and 4 give t 0.75 and modes 3 and 5 give 0.25.
      t = (mode == 2 || mode == 4) ? 1 - py / h : py / h;
      // Modes 4 and 5 halve each squaring: t 0.5 with falloff 1 gives 0.125.
      if (mode >= 4) squareScale = 0.5f;
      break;
    default:
      return -1;
  }
  // Falloff 0 leaves t linear. Callers weight their contribution by 1 − t.
  for (int32_t i = 0; i < falloff; ++i) t = t * t * squareScale;
  return t;
}

// Writes the light's displacement for the depth pass into out: x, height and y, in that order. All
// three stay 0 when there is no document.
void GetLightOffset(float out[3], float x, float y, float vertical, float horizontal, int16_t kind) {
  out[0] = out[1] = out[2] = 0;
  DocState* ds = CurDocState();
  if (!ds) return;
  // For the sun, the distance is measured to the negated sun offsets.
  if (kind == kSunKind) x = -gXSunOffset, y = -gZSunOffset;
  // The camera is the walk eye point, or in fly mode the fly centre minus the orbit's ground
  // vector.
  float camX = ds->walkEyePoint().floatH, camY = ds->walkEyePoint().floatV;
  if (ds->navigationMode == kNavFlyAround) {
    float p, q;
    GetPointFromLengthAndAngle(static_cast<float>(ds->flyAngleY() * kRadians), ds->flyDistance(), &p, &q);
    camX = ds->flyCenter().floatH - p;
    camY = ds->flyCenter().floatV + q;
  }
  float dist = 0;
  const float angle = GetLineLengthAndAngle(camX, camY, x, y, &dist);
  // k is 1 up to a distance of 600 and then grows with distance: at 1200 it is about 2.
  const float k = dist >= 600 ? dist * 0.00167f : 1.0f;
  float a, b;
  switch (kind) {
    case kSunKind: {
      const float width = gOrthoSizeRight - gOrthoSizeLeft;
      // The sun's lift is the camera distance over the orthographic width, plus 1.
      out[1] = (width > 0 ? dist / width : 0) + 1.0f;
      break;
    }
    case 79: {
      const float k2 = dist >= 1000 ? dist * 0.001f : 1.0f;
      // Kind 79 steps back along its own aim by k2, which is 1 within a distance of 1000, then
      // moves 1.5 more toward the camera.
      Get3DPointFromLengthAndAngles(k2, horizontal, vertical, &out[0], &out[1], &out[2]);
      out[0] = -out[0], out[2] = -out[2];
      GetPointFromLengthAndAngle(angle, 1.5f, &a, &b);
      out[0] -= a, out[2] -= b;
      break;
    }
    case 80: case 81: case 82: case 149: case 151:
      GetPointFromLengthAndAngle(angle, 1.5f, &a, &b);
      // This group moves 1.5 toward the camera and rises by 2.5 × k.
      out[0] = -a, out[1] = 2.5f * k, out[2] = -b;
      break;
    case 83: case 147: case 148:
      // This group only steps back along its aim, by k.
      Get3DPointFromLengthAndAngles(k, horizontal, vertical, &out[0], &out[1], &out[2]);
      out[0] = -out[0], out[2] = -out[2];
      break;
    default:
      if (kind == 152 && gPointLightDownShot) {
        GetPointFromLengthAndAngle(angle, 1.5f, &a, &b);
        out[0] = -a, out[1] = 2.5f * k, out[2] = -b;
      } else {
        GetPointFromLengthAndAngle(angle, 1.0f, &a, &b);
        out[0] = -a, out[2] = -b;
      }
      break;
  }
}

void InitializeGLLightScene(int16_t ortho, float x, float y, float horizontal, float vertical,
                            float height, float cone) {
  DocState* ds = CurDocState();
  if (!ds) return;
  int32_t w, h;
  ViewSize(&w, &h);
  if (h == 0) h = 1;
  glViewport(0, 0, w, h);
  if (gRenderForBuffer) {
    glClearColor(0, 0, 0, 1);
    glShadeModel(GL_SMOOTH);
    // Depth and stencil in one clear (below): nothing is drawn in between, and clearing one of
    // the two alone must keep the other, a masked pass over the buffer that costs far more.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DITHER);
  }
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (ortho == 0) {
    // The perspective projection spans cone degrees vertically, with depth from 1 to 40000. The
    // modelview then pitches, turns, and moves the light to the origin.
    gluPerspective(cone, static_cast<double>(w) / h, 1.0, 40000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glRotatef(vertical, 1, 0, 0);
    glRotatef(horizontal, 0, -1, 0);
    glTranslatef(-x, -height, -y);
  } else {
    // The orthographic sun view keeps depth within ±30000 and applies gVerticalSunOffset inside
    // the projection.
    glOrtho(gOrthoSizeLeft, gOrthoSizeRight, gOrthoSizeBottom, gOrthoSizeTop, -30000, 30000);
    glTranslatef(0, gVerticalSunOffset, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    float a, b, c, e;
    // a and b are the horizontal and vertical parts of height at the vertical angle. c and e then
    // split a by the horizontal angle.
    GetPointFromLengthAndAngle(static_cast<float>(vertical * kRadians), height, &a, &b);
    GetPointFromLengthAndAngle(static_cast<float>(-horizontal * kRadians), a, &c, &e);
    // For example, height 1200 at vertical 20 gives s −200. Height 1000, or any vertical of 25 or
    // more, gives 0.
    const float s = (height != 1000 && vertical < 25) ? -(height - 1000) : 0.0f;
    glRotatef(vertical, 1, 0, 0);
    glRotatef(horizontal + 90, 0, 1, 0);
    glTranslatef(c, b, e);
    glTranslatef(gXSunOffset, s, gZSunOffset);
  }
  if (ds->cutAwayPosition() != 0) {
    SetSlicePlaneBounds();
    LoadSliceClipPlane();
  }
  if (gRenderForBuffer) {
    // Depth and stencil are cleared only on drawing passes, and only those passes reset the
    // stencil counter.
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    gCurrentStencilValue = 2;
  }
}

void RenderGLLightScene(int16_t ortho, float x, float y, float horizontal, float vertical,
                        float height, float cone) {
  DocState* ds = CurDocState();
  if (!ds) return;
  gRenderingOpenGL = 1;
  InitializeGLLightScene(ortho, x, y, horizontal, vertical, height, cone);
  int16_t& mode = ds->renderMode();
  const int16_t savedMode = mode;
  // The render mode is switched to the light view for this draw and the saved mode is put back at
  // the end.
  mode = kRenderLightView;
  if (ds->cutAwayPosition() != 0) glEnable(GL_CLIP_PLANE0);
  if (gRenderForBuffer) {
    DrawShadowPlants();
    DrawShadowCasters();
    // The lot is drawn every time, outside the list: a trimmed lot patch (GLU NURBS) recorded
    // into the list makes Mesa replay the list without part of what came before it.
    glDisable(GL_CLIP_PLANE0);
    // Setting gLightViewLotOff leaves the lot out of the light's depth.
    if (!gLightViewLotOff) RenderGLLot();
  }
  glDisable(GL_CLIP_PLANE0);
  gRenderingOpenGL = 0;
  // After an interrupt, pending GL work is flushed and the status line reports it.
  if (gBreakOpenGLRender) {
    glFlush();
    ResetAnimatedLVStatus();
    SetLVStatusString(LocalizedString("Rendering interrupted").c_str());
  }
  mode = savedMode;
}

void RenderLightView(DocState* ds, float height, float x, float y, float vertical, float horizontal,
                     int16_t ortho, float cone, int32_t falloff, float intensity, int16_t kind) {
  NoteServiceCall("RenderLightView", nullptr);
  if (!ds) return;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // Pops the pushed modelview on every return path, including interrupted ones.
  struct PopOnExit {
    ~PopOnExit() {
      glMatrixMode(GL_MODELVIEW);
      glPopMatrix();
    }
  } pop;
  UpdateShadowGLRenderStatus();
  if (BreakOpenRender()) return;
  int32_t viewW, viewH;
  ViewSize(&viewW, &viewH);
  const float bottom = static_cast<float>(viewH), right = static_cast<float>(viewW);
  const size_t n = static_cast<size_t>(std::max(gVPWidth, 0)) * std::max(gVPHeight, 0);
  const bool ambient = Ambient();

  // Soft shadows apply only to a perspective, non-ambient light with anti-aliasing on. Ambient
  // shots are jittered by RenderAmbient instead.
  if (ortho == 0 && gRenderOpenGLAntiAlias && !ambient) {
    // Soft shadows: the light moves by the jitter table from pass to pass.
    const PassPlan plan = LightJitterPlan(&ds->antiAliasPasses());
    const float N = static_cast<float>(plan.passes);
    if (gLightMapAA) std::fill_n(gLightMapAA, n, 0.0f);
    for (int32_t pass = 0; pass < plan.passes; ++pass) {
      if (BreakOpenRender()) return;  // nothing of this light reaches the light map
      if (gBreakOpenGLRender) continue;
      // The offsets accumulate: after pass k the light has moved by 3 times the sum of the first k
      // + 1 table entries.
      x += 3 * plan.table[pass].x;
      y += 3 * plan.table[pass].y;
      RenderLightDepth(height, x, y, vertical, horizontal, ortho, cone, kind);
      if (CanTestPixels()) {
        EnsureEyeBuffer();
        const PixelTest test;
        for (size_t i = 0; i < n; ++i) {
          double lx, ly;
          if (test(i, &lx, &ly) != Seen::kLit) continue;
          const float t = GetPixelDistance(static_cast<float>(lx), static_cast<float>(bottom - ly), 0, 0,
                                           right, bottom, falloff, 1);
          // With N 4, intensity 1 and t 0.5, each lit pass adds 0.125, so a pixel lit in three
          // passes collects 0.375.
          if (t > -1) gLightMapAA[i] += (1 - t) * intensity / N;
        }
      }
      gFillUnProjectBuffer = 0;
    }
    if (gLightMap && gLightMapAA) {
      for (size_t i = 0; i < n; ++i) {
        const float a = gLightMapAA[i];
        // L becomes L + (1 − L) × a, so L 0.2 with a 0.5 gives 0.6. The result stays within 0..1
        // while both inputs do.
        if (a > 0) gLightMap[i] += (1 - gLightMap[i]) * a;
        gLightMapAA[i] = 0;
      }
    }
    return;
  }

  RenderLightDepth(height, x, y, vertical, horizontal, ortho, cone, kind);
  if (!CanTestPixels()) return;
  EnsureEyeBuffer();
  const PixelTest test;
  // Ordinary lights use the disc falloff (mode 1); ambient shots use the vertical modes.
  const int16_t mode = ambient ? AmbientMode() : 1;
  // Shadow quality 5 tests every pixel. Otherwise a checkerboard is tested: even columns on even
  // rows and odd columns on odd rows.
  const bool everyPixel = ds->shadowQuality == 5;
  const int32_t W = gVPWidth, H = gVPHeight;
  for (int32_t py = 0; py < H; ++py) {
    for (int32_t px = everyPixel ? 0 : (py & 1); px < W; px += everyPixel ? 1 : 2) {
      const size_t i = static_cast<size_t>(py) * W + px;
      double lx = 0, ly = 0;
      const Seen seen = test(i, &lx, &ly);
      if (seen == Seen::kOutside) continue;
      bool lit = seen == Seen::kLit;
      // In full mode, plant pixels count as lit even when the depth test puts them in shadow.
      if (!lit && everyPixel && IsPlantPixel(i)) lit = true;
      if (!lit) continue;
      const float t = GetPixelDistance(static_cast<float>(lx), static_cast<float>(bottom - ly), 0, 0, right,
                                       bottom, falloff, mode);
      if (ambient) {
        AmbientPixel(i, t, intensity);
      } else if (t > -1) {
        const float add = (1 - gLightMap[i]) * intensity * (1 - t);
        gLightMap[i] += add;
        // Each tested pixel's addition is kept in gLightMapAA for its untested neighbours to
        // average.
        if (!everyPixel) gLightMapAA[i] = add;
      }
    }
  }
  // Full mode never writes gLightMapAA, so there is nothing to spread or clear.
  if (everyPixel) return;
  // Ambient checkerboard shots give their untested pixels nothing; only the tested half reaches
  // gMultiMap.
  if (!ambient) {
    // The untested half takes the mean of its tested neighbours.
    for (int32_t py = 0; py < H; ++py) {
      // Each untested pixel's neighbours are all tested ones. Additions of 0.4, 0.4, 0 and 0 give
      // a mean of 0.2, and edge pixels average fewer neighbours.
      for (int32_t px = (py & 1) ^ 1; px < W; px += 2) {
        const size_t i = static_cast<size_t>(py) * W + px;
        float sum = 0;
        int count = 0;
        if (px > 0) sum += gLightMapAA[i - 1], ++count;
        if (px + 1 < W) sum += gLightMapAA[i + 1], ++count;
        if (py > 0) sum += gLightMapAA[i - W], ++count;
        if (py + 1 < H) sum += gLightMapAA[i + W], ++count;
        const float mean = count ? sum / count : 0;
        if (mean > 0) gLightMap[i] += (1 - gLightMap[i]) * mean;
      }
    }
  }
  // gLightMapAA is cleared so the next light starts from zero.
  std::fill_n(gLightMapAA, n, 0.0f);
}

// The function each ambient shot goes through. While it is null, the shots are skipped but the
// gMultiMap merge still runs.
LightViewShot gAmbientShot = &RenderLightView;

// Shoots four perspective views around (x, y) at headings 0, 90, 180 and 270, each with cone 105,
// falloff 3 and kind 79. One view is tilted 52, one −52, or both, by up and down.
void RenderAmbient(DocState* ds, float height, float x, float y, float intensity, int16_t up,
                   int16_t down) {
  NoteServiceCall("RenderAmbient", nullptr);
  if (!ds || (!up && !down)) return;
  const bool antiAliased = gRenderOpenGLAntiAlias != 0;
  // Without anti-aliasing there is one pass and the table is never read.
  const PassPlan plan = antiAliased ? LightJitterPlan(&ds->antiAliasPasses()) : PassPlan{1, j4};
  const float N = static_cast<float>(plan.passes);
  const size_t n = static_cast<size_t>(std::max(gVPWidth, 0)) * std::max(gVPHeight, 0);
  auto shootFour = [&](float vertical) {
    for (float horizontal : {0.0f, 90.0f, 180.0f, 270.0f})
      if (gAmbientShot) gAmbientShot(ds, height, x, y, vertical, horizontal, 0, 105, 3, intensity, 79);
  };
  for (int32_t pass = 0; pass < plan.passes; ++pass) {
    if (antiAliased) {
      if (BreakOpenRender()) break;
      if (gBreakOpenGLRender) continue;
      x += 3 * plan.table[pass].x;
      y += 3 * plan.table[pass].y;
    }
    // With both directions, the 52 shots run in mode 5 and then the −52 shots in mode 4. All eight
    // write into the same gMultiMap minimum.
    if (up && down) {
      gAmbientLightUpDown = 1;
      shootFour(52);
      gFadeDown = 1;
      shootFour(-52);
    } else if (up) {
      gAmbientLightUp = 1;
      gFadeDown = 1;
      shootFour(-52);
    } else {
      gAmbientLightDown = 1;
      shootFour(52);
    }
    // The flags are cleared after every pass so a later ordinary RenderLightView is not taken as
    // ambient.
    gAmbientLightDown = gAmbientLightUp = gAmbientLightUpDown = gFadeDown = 0;
    if (gMultiMap && gLightMap) {
      for (size_t i = 0; i < n; ++i) {
        float& m = gMultiMap[i];
        if (m > 0) {
          // Anti-aliased passes are averaged: with N 4, an entry of 0.8 adds as 0.2 on each pass.
          const float v = antiAliased ? m / N : m;
          gLightMap[i] += (1 - gLightMap[i]) * v;
        }
        // Every entry is reset so the minimum rule starts fresh on the next pass.
        m = 0;
      }
    }
  }
}
