// The shadowed frame: the dark and lit colour images, the camera depth, every lamp's and the
// sun's depth views folded into the light map, and the blend drawn over the frame; with the
// progress of the lamp shots and the render time in the 3D window's status line.
#define GL_GLEXT_PROTOTYPES 1
#include "render3d/ShadowRender.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "building3d/PlaneObjects.h"
#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/LineGeometry.h"
#include "model/PlanarTransforms.h"
#include "model/Records.h"
#include "model/Services.h"
#include "model/StandAloneWalk.h"
#include "platform/KeyWatch.h"
#include "platform/Strings.h"
#include "render3d/Cutaway.h"
#include "render3d/LightGlows.h"
#include "render3d/Lighting.h"
#include "render3d/LotRendering.h"
#include "render3d/PlaneObjectLists.h"
#include "render3d/SceneSurfaces.h"

// The camera's viewport (x, y, width, height) and its modelview and projection matrices, read from
// GL at the start of RenderShadowMap; gVPWidth and gVPHeight are the viewport size clamped to at
// least 0, and every per-pixel buffer below is sized from them.
int32_t gCamViewPort[4] = {0, 0, 0, 0};
double gCamMVMatrix[16] = {};
double gCamProjMatrix[16] = {};
int32_t gVPWidth = 0, gVPHeight = 0;
// RGB images of the viewport at 3 bytes per pixel, and float maps at 1 or 3 floats per pixel;
// RenderShadowMap fills them, and FreeShadowBuffers or the end of RenderShadows gives them back to
// the pool.
uint8_t* gDarkColorBuffer = nullptr;
uint8_t* gLightColorBuffer = nullptr;
uint8_t* gPlantColorBuffer = nullptr;
uint8_t* gPlantMask = nullptr;
float* gCamDBuffer = nullptr;
float* gEyeUnProBuf = nullptr;
float* gLightDBuffer = nullptr;
// Light reaching each pixel: allocated zeroed, then raised by the sun fold and the lamp shots, and
// read by BlendImages as the share of the lit image to show.
float* gLightMap = nullptr;
float* gLightMapAA = nullptr;
float* gMultiMap = nullptr;
float* gSunMap = nullptr;
// Set only while RenderOffscreen draws the dark or lit image, and cleared again before it returns.
uint8_t gRenderFullyDark = 0, gRenderFullyLight = 0;
uint8_t gAdjustTrimLightIntensity = 0;
uint8_t gRenderingShadowMapAntiAlias = 0;
// Progress of the lamp and sun shots: the total is set by InitializeLightProgressBar, and the
// count goes up once per UpdateShadowGLRenderStatus call.
int32_t gTotalLightsToRender = 0, gTotalLightsRendered = 0;

// A pixel counts as a plant when the mask marks it, or when no channel of its plant-image colour
// is 255; for example (120, 200, 80) is a plant, while the white clear colour and (255, 0, 0) are
// not. i is a pixel index, so its colour starts at byte 3 * i.
bool IsPlantPixel(size_t i) {
  if (gPlantMask && gPlantMask[i]) return true;
  if (!gPlantColorBuffer) return false;
  const uint8_t* c = gPlantColorBuffer + 3 * i;
  return c[0] != 255 && c[1] != 255 && c[2] != 255;
}

namespace {
// Wall components of this subtype are flood lights: ShootEveryLight casts them with CastSpotLight,
// and ShotsOf counts two shots for each.
constexpr int16_t kFloodLightSubtype = 83;
constexpr double kRadians = M_PI / 180.0;

// What the render had to leave out for want of memory; said in the status line at the end.
bool sSunLeftOut = false, sLampsLeftOut = false;
// The first buffer the render could not have, as the status line names it.
std::string sFailedAllocation;
// A shadow render is under way (RenderShadows does not nest).
bool sShadowRenderRunning = false;

// A nonzero extraLong means the light is off; the reference lets callers write it. A dimmer of 0
// is full strength and 255 is none (see ShootFixture), and the ambient pass is on only when
// textureID is 1.
int32_t& LightOff(Objex* light) { return light->extraLong; }
int32_t LightDimmer(const Objex* light) { return light->extraFlags; }
bool AmbientOn(const Objex* light) { return light->textureID == 1; }

// Takes the address of a buffer pointer, hands the buffer back to the pool and nulls the pointer.
// A second call then passes null, which ReleasePixelBuffer ignores.
void FreeBuffer(void* p) {
  void** slot = static_cast<void**>(p);
  shadow::ReleasePixelBuffer(*slot);
  *slot = nullptr;
}

void DeleteShadowList() { DeleteShadowCasterLists(); }

// Keys pressed before the render began do not stop it.
void FlushBufferedKeys() {
  // Drains queued key-downs until TakeKeyDown reports none (a negative value), with 4096 as a
  // bound so the loop always ends.
  if (CurrentKeyWatch())
    for (int i = 0; i < 4096 && TakeKeyDown() >= 0; ++i) {
    }
  if (gLiveViewHost.flushKeys) gLiveViewHost.flushKeys();
}

// The camera viewport's colour, tightly packed as RGB rows (alignment 1, because 3 * width bytes
// need not be a multiple of 4), bottom row first as glReadPixels returns it.
void ReadColor(uint8_t* into) {
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadPixels(gCamViewPort[0], gCamViewPort[1], gVPWidth, gVPHeight, GL_RGB, GL_UNSIGNED_BYTE, into);
}

// The viewport's depth as one float per pixel, packed the same way as ReadColor.
void ReadDepth(float* into) {
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadPixels(gCamViewPort[0], gCamViewPort[1], gVPWidth, gVPHeight, GL_DEPTH_COMPONENT, GL_FLOAT, into);
}

// A view-sized buffer; zeroed only when asked (the others are written whole before use).
template <typename T>
T* Alloc(const char* what, size_t entriesPerPixel, bool zeroed = false) {
  // Failures are noted only for a positive view size, using the same padded size that
  // AllocPixelBuffer computes. For example, a 800 x 600 float map is (800 + 4) * 4 * (600 + 1) =
  // 1,932,816 bytes, which shows as "1.8 MB".
  T* p = static_cast<T*>(shadow::AllocPixelBuffer(gVPWidth, gVPHeight, sizeof(T) * entriesPerPixel, zeroed));
  if (!p && gVPWidth > 0 && gVPHeight > 0)
    shadow::NoteAllocationFailure(what, (static_cast<uint64_t>(gVPWidth) + 4) * sizeof(T) * entriesPerPixel *
                                            (static_cast<uint64_t>(gVPHeight) + 1));
  return p;
}

size_t PixelCount() { return static_cast<size_t>(gVPWidth) * gVPHeight; }

// The plane objects and lot drawn over the current frame (depth cleared first) with the
// cut-away, as one of the two colour images.
void RenderOffscreen(bool light) {
  DocState* ds = CurDocState();
  if (!ds) return;
  const int32_t passes = ds->antiAliasPasses();
  const float brightness = ds->lightBrightness(), intensity = ds->lightIntensity();
  const uint8_t antiAliased = gRenderOpenGLAntiAlias, noInterrupt = gDisableRenderInterrupt;
  const uint8_t adjustTrims = gAdjustTrimLightIntensity;
  (light ? gRenderFullyLight : gRenderFullyDark) = 1;
  if (!antiAliased) gDisableRenderInterrupt = 1;
  gRenderOpenGLAntiAlias = 0;
  if (light) {
    ds->lightBrightness() = 2.5f;
    if (brightness < 1.2f) gAdjustTrimLightIntensity = 1;
  }
  glClear(GL_DEPTH_BUFFER_BIT);
  // The cut-away clip plane is loaded only when a cut-away position is set. It is enabled for the
  // plane objects only, so the lot is always drawn whole.
  const bool cut = ds->cutAwayPosition() != 0;
  if (cut) {
    SetSlicePlaneBounds();
    LoadSliceClipPlane();
  }
  glClear(GL_STENCIL_BUFFER_BIT);
  // A cleared stencil with the current value reset to 2 gives each offscreen image the same start
  // as the frame passes in RenderShadows.
  gCurrentStencilValue = 2;
  if (cut) glEnable(GL_CLIP_PLANE0);
  RenderGLPlaneObjects(gGLPlaneObjects);
  glDisable(GL_CLIP_PLANE0);
  RenderGLLot();
  ds->antiAliasPasses() = passes;
  ds->lightBrightness() = brightness;
  if (!light) ds->lightIntensity() = intensity;
  gAdjustTrimLightIntensity = adjustTrims;
  gRenderOpenGLAntiAlias = antiAliased;
  gDisableRenderInterrupt = noInterrupt;
  (light ? gRenderFullyLight : gRenderFullyDark) = 0;
}

// The plant image: the frame cleared to white where only plants write colour, and the plant
// pixels marked in gPlantMask by a second drawing of the plants alone that writes nothing but
// alpha (cleared to 0) where a plant is the nearest surface.
void RenderPlantImage() {
  DocState* ds = CurDocState();
  const uint8_t antiAliased = gRenderOpenGLAntiAlias;
  // The flag holds for this RenderGLScene only, which draws the plant image that ReadColor takes.
  gRenderPlantsInColor = 1;
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  gRenderOpenGLAntiAlias = 0;
  RenderGLScene();
  ReadColor(gPlantColorBuffer);
  if (gPlantMask) {
    // The caller's depth function is saved here and restored after the plants-only drawing.
    GLint depthFunc = GL_LESS;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    // Only alpha is written, onto a cleared alpha of 0, so the colour plant image already read
    // stays as it was.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // With LEQUAL and depth writes off, a plant fragment passes only where its depth is no farther
    // than the depth the full scene left, so only pixels where the plant is the nearest surface
    // get alpha.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    const bool cut = ds && ds->cutAwayPosition() != 0;
    if (cut) glEnable(GL_CLIP_PLANE0);
    RenderGLPlaneObjectsPlantsOnly(gGLPlaneObjects);
    glDisable(GL_CLIP_PLANE0);
    glDepthFunc(depthFunc);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(gCamViewPort[0], gCamViewPort[1], gVPWidth, gVPHeight, GL_ALPHA, GL_UNSIGNED_BYTE, gPlantMask);
    // Any nonzero alpha, however faint, becomes 1, so the mask holds only 0 or 1.
    for (size_t i = 0, n = PixelCount(); i < n; ++i) gPlantMask[i] = gPlantMask[i] != 0;
    // The clear colour goes back to opaque black after the mask pass cleared with 0 alpha.
    glClearColor(0, 0, 0, 1);
  }
  gRenderPlantsInColor = 0;
  gRenderOpenGLAntiAlias = antiAliased;
}

}  // namespace

// The shot that ShootFixture takes for each lamp view. When it is null the lamp shots are skipped,
// but the ambient passes still run.
LightViewShot gFixtureShot = &RenderLightView;

// The shots of one light fixture (a group whose first child is the light part).
void ShootFixture(DocState* ds, Objex* group) {
  Objex* part = group->firstChild;
  if (!part || LightOff(part) != 0) return;
  const int16_t kind = part->type;
  if (kind < 79 || kind > 152 || (kind >= 83 && kind <= 145)) return;
  // The three ambient flags are cleared before each fixture.
  gAmbientLightDown = gAmbientLightUp = gAmbientLightUpDown = 0;
  float x = (part->bounds3D.floatLeft + part->bounds3D.floatRight) / 2;
  float y = (part->bounds3D.floatBack + part->bounds3D.floatFront) / 2;
  const float cone = part->params[1];
  const int32_t falloff = static_cast<int32_t>(part->params[2] + 0.5f);
  const float I = (255.0f - static_cast<float>(LightDimmer(part))) / 255.0f;
  const bool ambient = AmbientOn(part);
  const float base = group->baseElevation;
  // Heights are the group's base elevation plus a per-kind offset, passed through
  // ConvertWorldToScreen.
  auto heightAt = [&](float offset) { return ConvertWorldToScreen(base + offset, ds, 0); };
  auto shot = [&](float height, float vertical, float horizontal, float shotCone) {
    if (gFixtureShot) gFixtureShot(ds, height, x, y, vertical, horizontal, 0, shotCone, falloff, I, kind);
  };
  // Shifts the lamp centre by length along the angle params[0] + 90 degrees; params[0] = 0, for
  // example, moves it along 90 degrees. The same params[0] is then given to the shot as its
  // horizontal angle.
  auto moveAlong = [&](float length) {
    float a, b;
    GetPointFromLengthAndAngle(static_cast<float>((part->params[0] + 90) * kRadians), length, &a, &b);
    x += a, y += b;
  };
  // Each kind picks a height offset, a vertical angle and a cone adjustment for its shot. Ambient
  // passes use a quarter of the lamp's intensity, apart from kind 79, which has only a
  // full-intensity ambient pass.
  switch (kind) {
    case 79:
      RenderAmbient(ds, heightAt(-10), x, y, I, 0, 1);
      break;
    case 80: case 81: case 82:
      shot(heightAt(-8), 90, 0, cone);
      if (ambient) RenderAmbient(ds, heightAt(-8), x, y, I * 0.25f, 0, 1);
      break;
    case 146:
      shot(heightAt(1.5f), -90, 0, cone - 20);
      if (ambient) RenderAmbient(ds, heightAt(1.5f), x, y, I * 0.25f, 1, 0);
      break;
    case 147:
      moveAlong(10);
      shot(heightAt(12), 315, part->params[0], cone - 20);
      break;
    case 148:
      moveAlong(16);
      shot(heightAt(-8), 45, part->params[0], cone - 20);
      break;
    case 149:
      shot(heightAt(30), 90, 0, cone + 30);
      break;
    case 150:
      shot(heightAt(2), -90, 0, cone);
      if (ambient) RenderAmbient(ds, heightAt(2), x, y, I * 0.25f, 1, 0);
      break;
    case 151:
      shot(heightAt(-0.5f), 90, 0, cone);
      if (ambient) RenderAmbient(ds, heightAt(-0.5f), x, y, I * 0.25f, 0, 1);
      break;
    case 152: {
      const float h = heightAt(0);
      // Kind 152 takes two shots 10 units apart around its height: the upper one with
      // gPointLightDownShot raised and the lower one with it cleared. The flag is then raised
      // again before the ambient pass.
      gPointLightDownShot = 1;
      shot(h + 5, 90, 0, cone);
      gPointLightDownShot = 0;
      shot(h - 5, -90, 0, cone);
      gPointLightDownShot = 1;
      if (ambient) RenderAmbient(ds, h - 5, x, y, I * 0.25f, 1, 1);
      break;
    }
    default:
      break;
  }
}

// Walks the visible layers in order, checking BreakOpenRender before each layer and after each
// object, and returns false as soon as a break is seen. The visitor is still called for the
// remaining objects of that layer, so the broken flag makes those calls return at once.
bool ShootEveryLight(DocState* ds, Layer* firstLayer) {
  for (Layer* layer = firstLayer; layer; layer = layer->next) {
    if (BreakOpenRender()) return false;
    if (!layer->visible) continue;
    bool broken = false;
    ForEachObjectAsAlone(layer->firstObject, [&](Objex* o) {
      if (broken) return;
      if (o->type == kObjWall) {
        for (Objex* child = o->firstChild; child; child = child->next)
          if (child->type == kObjComponent && child->subtype == kFloodLightSubtype && LightOff(child) == 0)
            CastSpotLight(o, child);
      } else if (o->type == kObjGroup) {
        ShootFixture(ds, o);
      }
      broken = BreakOpenRender();
    });
    if (broken) return false;
  }
  return true;
}

namespace {

// Light shots of one wall or fixture, for the progress count.
int32_t ShotsOf(Objex* object, bool antiAliased, int32_t N) {
  int32_t c = 0;
  if (object->type == kObjWall) {
    for (Objex* child = object->firstChild; child; child = child->next)
      if (child->type == kObjComponent && child->subtype == kFloodLightSubtype && LightOff(child) == 0) c += 2;
    return c;
  }
  if (object->type != kObjGroup) return 0;
  Objex* part = object->firstChild;
  if (!part || LightOff(part) != 0) return 0;
  const bool ambient = AmbientOn(part);
  switch (part->type) {
    case 79: return antiAliased ? 4 * N : 4;
    case 80: case 81: case 82: case 146: case 150: case 151:
      return ambient ? (antiAliased ? 1 + 4 * N : 5) : 1;
    case 147: case 148: case 149: return 1;
    case 152: return ambient ? (antiAliased ? 2 + 8 * N : 10) : 2;
    default: return 0;
  }
}

// Blends the dark and lit images by the light map into the dark image.
void BlendImages() {
  uint8_t* dark = gDarkColorBuffer;
  const uint8_t* light = gLightColorBuffer;
  for (size_t i = 0, n = PixelCount(); i < n; ++i) {
    const float L = gLightMap[i];
    if (!(L > 0)) continue;  // no light: the dark image stays
    for (size_t c = i * 3; c < i * 3 + 3; ++c) {
      const int d = dark[c], l = light[c];
      if (l <= d) continue;
      const int v = static_cast<int>(d + (l - d) * L);
      dark[c] = static_cast<uint8_t>(v > 255 ? 255 : v);
    }
  }
}

// Draws the blended dark image pixel for pixel over the viewport, with a unit orthographic
// projection and raster position (0, 0). Texturing, blending, lighting, fog, clipping and the
// alpha and stencil tests are turned off so the pixels land unchanged.
void DrawBlendedImage() {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  gluOrtho2D(0, gVPWidth, 0, gVPHeight);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // Depth test and depth writes are turned off before the attribute push, so popping does not
  // restore them; EndShadowMap turns both back on. The depth already in the buffer is therefore
  // left as it was under the drawn colour.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_PIXEL_MODE_BIT);
  glDisable(GL_TEXTURE_2D), glDisable(GL_BLEND), glDisable(GL_ALPHA_TEST), glDisable(GL_STENCIL_TEST);
  glDisable(GL_LIGHTING), glDisable(GL_FOG), glDisable(GL_CLIP_PLANE0);
  glPixelZoom(1, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glRasterPos2i(0, 0);
  glDrawPixels(gVPWidth, gVPHeight, GL_RGB, GL_UNSIGNED_BYTE, gDarkColorBuffer);
  glPopAttrib();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

// Gives back the per-render buffers and turns the depth test and writes back on, which
// DrawBlendedImage had turned off.
void EndShadowMap() {
  FreeShadowBuffers();
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}
}  // namespace

namespace shadow {
namespace {
// Buffers given back, kept for the next render of the same size: a render allocates the same
// dozen view-sized buffers every time, and fresh memory costs a page fault per page.
struct Block {
  // The address and the exact byte count, which is the only thing AllocPixelBuffer matches a spare
  // block on.
  void* p;
  size_t bytes;
};
// Never destroyed: the spare blocks stay reachable to the end of the process.
std::vector<Block>& sSpare = *new std::vector<Block>;
// Every block this pool has malloc'd and not yet freed, whether in use or spare, keyed by address
// with its size. ReleasePixelBuffer uses it to tell the pool's blocks from other memory.
std::unordered_map<void*, size_t>& sPooled = *new std::unordered_map<void*, size_t>;  // by address
// The most spare blocks kept at once; ReleasePixelBuffer frees the oldest past this.
constexpr size_t kMaxSpare = 16;
}  // namespace

// Colour writes are turned off and the document is switched into light-view mode for draw, so the
// call fills depth only. The colour mask is left off on return, and the caller turns it back on.
void DrawDepthInLightViewMode(DocState* ds, void (*draw)()) {
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  const uint8_t antiAliased = gRenderOpenGLAntiAlias;
  gRenderOpenGLAntiAlias = 0;
  int16_t& mode = ds->renderMode();
  const int16_t savedMode = mode;
  mode = kRenderLightView;
  draw();
  mode = savedMode;
  gRenderOpenGLAntiAlias = antiAliased;
}

// Any request whose padded size is above this fails; by default only the size_t bound applies.
size_t gPixelBufferLimit = std::numeric_limits<size_t>::max();

// Only the first failure is kept for the status line, and a null name is ignored. The text reads
// like "the camera depth, 1.8 MB".
void NoteAllocationFailure(const char* what, uint64_t bytes) {
  if (!sFailedAllocation.empty() || !what) return;
  char text[160];
  std::snprintf(text, sizeof text, "%s, %.1f MB", what, static_cast<double>(bytes) / (1024.0 * 1024.0));
  sFailedAllocation = text;
}

// Each row gets 4 spare entries and the buffer gets one spare row. For example, 800 x 600 RGB
// bytes gives rows of 2400 + 12 = 2412 bytes and 2412 * 601 = 1,449,612 in total. The first spare
// of exactly that byte count is reused, and zeroed only when asked. Otherwise a new block is taken
// and recorded in sPooled.
void* AllocPixelBuffer(int32_t width, int32_t height, size_t entrySize, bool zeroed) {
  if (width <= 0 || height <= 0 || entrySize == 0) return nullptr;
  const uint64_t row = static_cast<uint64_t>(width) * entrySize + 4 * entrySize;
  const uint64_t total = row * (static_cast<uint64_t>(height) + 1);
  // Zero sizes, requests past half the size_t range, and requests over gPixelBufferLimit all
  // return null without touching the pool.
  if (total > std::numeric_limits<size_t>::max() / 2 || total > gPixelBufferLimit) return nullptr;
  const size_t bytes = static_cast<size_t>(total);
  for (size_t i = 0; i < sSpare.size(); ++i) {
    if (sSpare[i].bytes != bytes) continue;
    void* p = sSpare[i].p;
    sSpare.erase(sSpare.begin() + static_cast<std::ptrdiff_t>(i));
    if (zeroed) std::memset(p, 0, bytes);
    return p;
  }
  void* p = zeroed ? std::calloc(1, bytes) : std::malloc(bytes);
  if (p) sPooled[p] = bytes;
  return p;
}

void ReleasePixelBuffer(void* p) {
  if (!p) return;
  const auto found = sPooled.find(p);
  // Pointers this pool did not hand out are freed at once rather than kept as spares.
  if (found == sPooled.end()) {
    std::free(p);  // not one of ours (the sun grid)
    return;
  }
  // The oldest spare goes when there are too many (blocks of an older view size are never
  // taken again and leave this way).
  sSpare.push_back({p, found->second});
  if (sSpare.size() > kMaxSpare) {
    sPooled.erase(sSpare.front().p);
    std::free(sSpare.front().p);
    sSpare.erase(sSpare.begin());
  }
}

// Frees only the spare blocks; blocks still in use stay recorded in sPooled. The swap with an
// empty vector gives back the vector's capacity as well.
void ReleaseSpareBuffers() {
  for (const Block& b : sSpare) {
    sPooled.erase(b.p);
    std::free(b.p);
  }
  std::vector<Block>().swap(sSpare);
}

size_t SpareBufferBytes() {
  size_t bytes = 0;
  for (const Block& b : sSpare) bytes += b.bytes;
  return bytes;
}

namespace {
// Both inputs and the output are column-major, with element (row r, column c) at c * 4 + r.
// Callers pass projection first, so out is projection x modelview, the matrix that takes object
// points to clip space.
void Multiply(const double* a, const double* b, double* out) {  // out = a x b, column-major
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += a[k * 4 + r] * b[c * 4 + k];
      out[c * 4 + r] = s;
    }
}

// Inverts by cofactors: inv holds the adjugate, and the determinant is expanded along m's first
// column. A zero or non-finite determinant returns false and leaves out untouched.
bool Invert(const double* m, double* out) {
  double inv[16];
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  const double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  if (det == 0 || !std::isfinite(det)) return false;
  for (int i = 0; i < 16; ++i) out[i] = inv[i] / det;
  return true;
}
}  // namespace

// ok is false when projection x modelview cannot be inverted or the viewport has no width or
// height; both calls then produce no points.
Unprojector::Unprojector(const double* modelView, const double* projection, const int32_t* viewport) {
  double m[16];
  Multiply(projection, modelView, m);
  ok = Invert(m, inv);
  std::copy_n(viewport, 4, vp);
  ok = ok && vp[2] > 0 && vp[3] > 0;
}

bool Unprojector::operator()(double x, double y, double z, float out[3]) const {
  if (!ok) return false;
  // Window x and y map to -1..1 across the viewport, and depth maps from 0..1 to -1..1; the
  // inverse matrix and a divide by w give the object-space point. For example, x = 400 in a
  // viewport at 0 of width 800 gives 0.
  const double in[4] = {(x - vp[0]) / vp[2] * 2 - 1, (y - vp[1]) / vp[3] * 2 - 1, z * 2 - 1, 1};
  double o[4];
  for (int r = 0; r < 4; ++r) o[r] = inv[r] * in[0] + inv[4 + r] * in[1] + inv[8 + r] * in[2] + inv[12 + r] * in[3];
  if (o[3] == 0) return false;
  out[0] = static_cast<float>(o[0] / o[3]);
  out[1] = static_cast<float>(o[1] / o[3]);
  out[2] = static_cast<float>(o[2] / o[3]);
  return true;
}

void Unprojector::Row(int32_t y, int32_t x0, int32_t count, const float* depth, float* out) const {
  // The y term and the constant w = 1 term are the same for every pixel of the row, so only the x
  // and z terms are added per pixel.
  const double ny = (y - vp[1]) / static_cast<double>(vp[3] > 0 ? vp[3] : 1) * 2 - 1;
  const double sx = vp[2] > 0 ? 2.0 / vp[2] : 0;
  // The part of each output that does not change along the row.
  double base[4];
  for (int r = 0; r < 4; ++r) base[r] = inv[4 + r] * ny + inv[12 + r];
  for (int32_t i = 0; i < count; ++i) {
    float* o = &out[static_cast<size_t>(i) * 3];
    const float d = depth[i];
    // Depth of exactly 0 or 1 (the near or far plane, where the cleared background lies) and NaN
    // depth give a zero point, as does an unusable unprojector; out holds 3 floats per pixel.
    if (!ok || !(d > 0 && d < 1)) {
      o[0] = o[1] = o[2] = 0;
      continue;
    }
    const double nx = (x0 + i - vp[0]) * sx - 1, nz = d * 2.0 - 1;
    const double w = base[3] + inv[3] * nx + inv[11] * nz;
    if (w == 0) {
      o[0] = o[1] = o[2] = 0;
      continue;
    }
    const double k = 1 / w;
    o[0] = static_cast<float>((base[0] + inv[0] * nx + inv[8] * nz) * k);
    o[1] = static_cast<float>((base[1] + inv[1] * nx + inv[9] * nz) * k);
    o[2] = static_cast<float>((base[2] + inv[2] * nx + inv[10] * nz) * k);
  }
}

// Keeps projection x modelview and the viewport. There is no ok flag; a point that lands on w = 0
// is refused at projection time.
Projector::Projector(const double* modelView, const double* projection, const int32_t* viewport) {
  Multiply(projection, modelView, m);
  std::copy_n(viewport, 4, vp);
}

// Maps an object-space point to window coordinates and a 0..1 depth, returning false when w is 0.
// For example, cx = 0 in a viewport at 0 of width 800 lands at wx = 400.
bool Projector::operator()(const float in[3], double* wx, double* wy, double* wz) const {
  const double x = in[0], y = in[1], z = in[2];
  const double w = m[3] * x + m[7] * y + m[11] * z + m[15];
  if (w == 0) return false;
  const double k = 1 / w;
  const double cx = (m[0] * x + m[4] * y + m[8] * z + m[12]) * k;
  const double cy = (m[1] * x + m[5] * y + m[9] * z + m[13]) * k;
  const double cz = (m[2] * x + m[6] * y + m[10] * z + m[14]) * k;
  *wx = vp[0] + (1 + cx) * vp[2] / 2;
  *wy = vp[1] + (1 + cy) * vp[3] / 2;
  *wz = (1 + cz) / 2;
  return true;
}
}  // namespace shadow

// Gives back the buffers of one shadow-map pass. The camera positions and the sun depth are not
// given back here; RenderShadows frees them after the last pass, so the camera positions can be
// reused across anti-aliasing passes of one size.
void FreeShadowBuffers() {
  FreeBuffer(&gSunMap);
  FreeBuffer(&gDarkColorBuffer);
  FreeBuffer(&gLightColorBuffer);
  FreeBuffer(&gLightMap);
  FreeBuffer(&gMultiMap);
  FreeBuffer(&gLightMapAA);
  FreeBuffer(&gLightDBuffer);
  FreeBuffer(&gCamDBuffer);
  FreeBuffer(&gPlantColorBuffer);
  FreeBuffer(&gPlantMask);
}

void RenderOffscreenFullyDark() { RenderOffscreen(false); }
void RenderOffscreenFullyLight() { RenderOffscreen(true); }

// Counts the shots of every visible lamp, unless electrical items are excluded, and adds the sun's
// when sunlight is on: sunGrid squared twice when there are plane objects (sunGrid otherwise),
// plus N, or 1 without anti-aliasing. For example, without anti-aliasing, 3 lamp shots and no sun
// give 2 * 3 + 1 = 7. It returns the lamp shot count.
int32_t InitializeLightProgressBar(int32_t sunGrid) {
  DocState* ds = CurDocState();
  if (!ds) return 0;
  const bool antiAliased = gRenderOpenGLAntiAlias != 0;
  const int32_t N = antiAliased ? LightJitterPlan(&ds->antiAliasPasses()).passes : 1;
  int32_t c = 0;
  if (gCurDocument && !(ds->renderExclusions() & kLVOffElectrical)) {
    for (Layer* layer = gCurDocument->itsLayers; layer; layer = layer->next) {
      if (!layer->visible) continue;
      // The walls and fixtures in the user's groups as alone.
      ForEachObjectAsAlone(layer->firstObject, [&](Objex* o) { c += ShotsOf(o, antiAliased, N); });
    }
  }
  int32_t sun = 0;
  if (ds->sunlightOn()) {
    sun = gGLPlaneObjects ? sunGrid * sunGrid * 2 : sunGrid;
    sun += antiAliased ? N : 1;
  }
  gTotalLightsToRender = antiAliased ? sun + 2 * c * N + (gGLPlaneObjects ? 2 * N : 0) : sun + 2 * c + 1;
  InitializeLVLightProgress(gTotalLightsToRender);
  gTotalLightsRendered = 0;
  return c;
}

void UpdateShadowGLRenderStatus() {
  // Showing the status and progress can paint the 3D view, which binds its own framebuffer and
  // viewport: the frame being rendered (an export's, of another size) goes on where it was.
  GLint framebuffer = 0, viewport[4] = {0, 0, 0, 0};
  // The binding and viewport read here are put back by the Restore destructor when the function
  // returns, after the status and progress calls.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
  glGetIntegerv(GL_VIEWPORT, viewport);
  struct Restore {
    const GLint& framebuffer;
    const GLint* viewport;
    ~Restore() {
      glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
      glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }
  } restore{framebuffer, viewport};
  SetLVStatusString(LocalizedString(gRenderOpenGLAntiAlias ? "Rendering final (press Escape to cancel)"
                                                            : "Rendering shadows (press Escape to cancel)")
                        .c_str());
  ++gTotalLightsRendered;
  // The total is kept at 1 or more, and the progress is updated with the count after this
  // increment.
  gTotalLightsToRender = std::max(gTotalLightsToRender, 1);
  UpdateLVLightProgress(gTotalLightsRendered);
}

std::string ShadowRenderTimeText(double elapsedSeconds) {
  // Time is cut to whole seconds, and anything not positive shows as 0. Ninety-nine seconds shows
  // as "1.65 minutes"; 59.9 seconds shows as "59 seconds".
  const long seconds = elapsedSeconds > 0 ? static_cast<long>(elapsedSeconds) : 0;
  char text[64];
  if (seconds >= 60)
    std::snprintf(text, sizeof text, LocalizedString("%0.2f minutes to render").c_str(), seconds / 60.0);
  else
    std::snprintf(text, sizeof text, LocalizedString("%ld seconds to render").c_str(), seconds);
  return text;
}

// lightCount is the lamp shot count from InitializeLightProgressBar. With no lamp shots and no
// sun, the plain lit scene is drawn instead. Otherwise the camera state is captured, then the dark
// image, the camera depth, the lit image and the plant image are each drawn and read. After that
// the sun and then the lamps fill the light map, and the blend of dark and lit is drawn as the
// frame.
void RenderShadowMap(int32_t lightCount) {
  DocState* ds = CurDocState();
  if (!gCurDocument || !ds || !gCurDocument->itsLayers) return;
  if (lightCount < 1 && !ds->sunlightOn()) {
    RenderGLScene();
    RenderLights(gGLPlaneObjects);
    return;
  }
  glGetIntegerv(GL_VIEWPORT, gCamViewPort);
  glGetDoublev(GL_MODELVIEW_MATRIX, gCamMVMatrix);
  glGetDoublev(GL_PROJECTION_MATRIX, gCamProjMatrix);
  gVPWidth = std::max(gCamViewPort[2], 0);
  gVPHeight = std::max(gCamViewPort[3], 0);
  // Buffers from an earlier pass go back to the pool before new ones are taken; only the camera
  // positions may be kept across passes.
  FreeShadowBuffers();
  // A camera pass of another size cannot reuse the world positions of the last one.
  static int32_t eyeWidth = 0, eyeHeight = 0;
  if (gEyeUnProBuf && (eyeWidth != gVPWidth || eyeHeight != gVPHeight)) FreeBuffer(&gEyeUnProBuf);

  gPlantColorBuffer = Alloc<uint8_t>("the plant image", 3);
  // The mask is requested only when the plant image exists, since RenderPlantImage runs only then.
  gPlantMask = gPlantColorBuffer ? Alloc<uint8_t>("the plant mask", 1) : nullptr;

  RenderOffscreenFullyDark();
  gDarkColorBuffer = Alloc<uint8_t>("the dark image", 3);
  if (gDarkColorBuffer) ReadColor(gDarkColorBuffer);

  // The second dark pass leaves transparent surfaces out, so the camera depth holds only the
  // surfaces behind them.
  gSkipTransparent = 1;
  RenderOffscreenFullyDark();
  gSkipTransparent = 0;
  gCamDBuffer = Alloc<float>("the camera depth", 1);
  if (gCamDBuffer) ReadDepth(gCamDBuffer);

  if (!gEyeUnProBuf) {
    gEyeUnProBuf = Alloc<float>("the camera positions", 3);
    eyeWidth = gVPWidth, eyeHeight = gVPHeight;
    gFillUnProjectBuffer = 1;
  }
  gLightDBuffer = Alloc<float>("the light depth", 1);
  // The three light maps start at zero, and the sun and lamp shots add onto that.
  gLightMap = Alloc<float>("the light map", 1, true);
  gLightMapAA = Alloc<float>("the light map", 1, true);
  gMultiMap = Alloc<float>("the light map", 1, true);

  RenderOffscreenFullyLight();
  gLightColorBuffer = Alloc<uint8_t>("the lit image", 3);
  if (gLightColorBuffer) ReadColor(gLightColorBuffer);

  // The plant image is drawn last, so it is what the frame holds when this function returns
  // without blending.
  if (gPlantColorBuffer) RenderPlantImage();

  // True only when every per-pixel buffer the shots need exists. Without them the sun grid is not
  // filled, and lamps that are present are reported as left out.
  const bool pixelTests = gCamDBuffer && gEyeUnProBuf && gLightDBuffer && gLightMap && gLightMapAA &&
                          gMultiMap && gDarkColorBuffer && gLightColorBuffer;
  if (ds->sunlightOn()) {
    gSunMap = Alloc<float>("the sun map", 1);
    // Every pixel starts at the sun brightness as a fraction, so 60 gives 0.6.
    if (gSunMap) std::fill_n(gSunMap, PixelCount(), ds->sunBrightness() / 100.0f);
  }
  if (BreakOpenRender()) {
    EndShadowMap();
    return;
  }

  if (ds->sunlightOn()) {
    if (!gSunDBuffer && gSunMap && pixelTests) FillSunMapWithGrid();
    // A sun depth grid, whether kept from before or just filled, is applied; otherwise the sun is
    // reported as left out, unless the render was interrupted.
    if (gSunDBuffer) FillSunMapWithPreRenderedGrid();
    else if (!gBreakOpenGLRender) sSunLeftOut = true;
    if (gSunMap && gLightMap) {
      for (size_t i = 0, n = PixelCount(); i < n; ++i) {
        const float s = gSunMap[i];
        // The sun adds to the light left over, so L = 0.5 and s = 0.6 give 0.5 + 0.5 * 0.6 = 0.8,
        // and the result never passes 1 while both stay in 0..1.
        if (s > 0) gLightMap[i] += (1 - gLightMap[i]) * s;
      }
    } else {
      sSunLeftOut = true;
    }
  }

  if (!(ds->renderExclusions() & kLVOffElectrical)) {
    // The lamps are still shot when buffers are missing; the flag only names the loss in the
    // status line.
    if (lightCount > 0 && !pixelTests) sLampsLeftOut = true;
    if (!ShootEveryLight(ds, gCurDocument->itsLayers)) {
      EndShadowMap();
      return;
    }
  }

  if (gLightMap && gDarkColorBuffer && gLightColorBuffer) {
    BlendImages();
    // After the blend, the scene's depth is drawn with colour writes off, and then the blended
    // colour is drawn with depth untouched. The frame ends with the scene's depth under the
    // blended image, so anything drawn later is depth-tested against the scene.
    shadow::DrawDepthInLightViewMode(ds, RenderGLScene);
    UpdateShadowGLRenderStatus();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    DrawBlendedImage();
    // Anti-aliased passes are finished by RenderShadows after each accumulation instead.
    if (!gRenderOpenGLAntiAlias) FinalizeGLScene();
  } else {
    // Nothing to blend: the frame holds the last pass (the plant image, white but for the
    // plants); the scene as it is lit takes its place.
    RenderGLScene();
    RenderLights(gGLPlaneObjects);
    if (!gRenderOpenGLAntiAlias) FinalizeGLScene();
  }
  EndShadowMap();
}

void RenderShadows() {
  DocState* ds = CurDocState();
  NoteServiceCall("RenderShadows", nullptr);
  // A document, its state and a live view controller are all required; otherwise nothing is drawn.
  if (!gCurDocument || !ds || !LiveViewControllerExists()) return;
  // The buffers above belong to one render: a frame asked for while one runs (a paint of the
  // view from the events the Escape poll delivers) would free them under it.
  if (sShadowRenderRunning) return;
  // The destructor clears the running flag on every way out, including the early returns.
  struct Running {
    Running() { sShadowRenderRunning = true; }
    ~Running() { sShadowRenderRunning = false; }
  } running;
  FlushBufferedKeys();
  const auto start = std::chrono::steady_clock::now();
  gBreakOpenGLRender = 0;
  gTotalLightsToRender = 0;
  sSunLeftOut = sLampsLeftOut = false;
  sFailedAllocation.clear();
  // Zero is passed as the sun grid, so the sun adds only N, or 1, to the total. The returned lamp
  // shot count becomes RenderShadowMap's lightCount.
  const int32_t n = InitializeLightProgressBar(0);
  if (n == 0 && !ds->sunlightOn()) {
    RenderGLScene();
    return;
  }
  gRenderingShadowMap = 1;
  DeleteShadowList();

  // The scene is first drawn once without anti-aliasing. Each jittered pass then draws the
  // background, sets a jittered projection, builds the shadow map and adds 1/passes of the frame
  // to the accumulation. AccumReturn then shows the running sum between passes.
  if (gRenderOpenGLAntiAlias) {
    gRenderOpenGLAntiAlias = 0;
    RenderGLScene();
    gRenderOpenGLAntiAlias = 1;
    gRenderingShadowMapAntiAlias = 1;
    const PassPlan plan = AntiAliasPassPlan(&ds->antiAliasPasses());
    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
    // A viewport of zero height is taken as 1, so the aspect is then the width.
    const double aspect = static_cast<double>(vp[2]) / (vp[3] == 0 ? 1 : vp[3]);
    // The status and the Escape poll between passes deliver events: whatever a paint there
    // leaves bound, each pass draws, sums and keeps the frame in the renderer's framebuffer at
    // the frame's size (an export's, not the view's on the screen).
    auto frameTarget = [&vp] {
      BindRenderTarget(vp[0] + vp[2], vp[1] + vp[3]);
      glViewport(vp[0], vp[1], vp[2], vp[3]);
    };
    AccumClear();
    for (int32_t i = 0; i < plan.passes; ++i) {
      frameTarget();
      gFillUnProjectBuffer = 1;
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      gCurrentStencilValue = 2;
      RenderGLBackground(1, i);
      const JitterPoint& j = plan.table[i];
      if (ds->orthoView() != 0) InitializeAntiAliasGLScene(gFOV, aspect, j.x, j.y, 1.0);
      else accPerspective(gFOV, aspect, 1.0, 40000.0, j.x, j.y, 0, 0, 1.0);
      if (gGLPlaneObjects) RenderShadowMap(n);
      UpdateShadowGLRenderStatus();
      // On a break, the current pass is left out of the sum before the loop ends.
      if (BreakOpenRender()) break;
      frameTarget();
      AccumAccumulate(1.0f / plan.passes);
      AccumReturn(1.0f);
      FinalizeGLScene();
    }
    gRenderingShadowMapAntiAlias = 0;
    frameTarget();
    AccumReturn(1.0f);
    FinalizeGLScene();
  } else {
    gFillUnProjectBuffer = 1;
    RenderGLScene();
    // The shadow map is built only when there are plane objects; otherwise the plain scene drawn
    // just before stays.
    if (gGLPlaneObjects) RenderShadowMap(n);
  }

  gRenderingShadowMap = 0;
  gRenderOpenGLAntiAlias = 0;
  FreeShadowBuffers();
  DeleteShadowList();
  // The sun depth grid and the camera positions outlive single passes and are freed only here,
  // with the recorded sun grid size reset to 0.
  FreeBuffer(&gSunDBuffer);
  gSunDBufferWidth = gSunDBufferHeight = 0;
  FreeBuffer(&gEyeUnProBuf);

  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::string status = ShadowRenderTimeText(elapsed);
  // The reason names the first failed buffer when one was noted, for example "; the sun was left
  // out (could not allocate the sun map, 1.8 MB)".
  const std::string why = sFailedAllocation.empty() ? std::string("not enough memory")
                                                    : "could not allocate " + sFailedAllocation;
  if (sSunLeftOut) status += "; the sun was left out (" + why + ")";
  if (sLampsLeftOut) status += "; the lamps were left out (" + why + ")";
  SetLVStatusString(status.c_str());

  if (gBreakOpenGLRender) {
    // The plain scene again, kept for the view; the render still counts as interrupted.
    gBreakOpenGLRender = 0;
    RenderGLScene();
    gBreakOpenGLRender = 1;
    SetLVStatusString(LocalizedString("Rendering interrupted").c_str());
  }
}
