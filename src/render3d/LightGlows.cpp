// Halos of glowing light fixtures and the light-map shots of wall flood lights.
#include "render3d/LightGlows.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "model/Attachments.h"
#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/Grouping.h"
#include "model/LineGeometry.h"
#include "model/PlanarTransforms.h"
#include "model/Records.h"
#include "model/TextureIDs.h"
#include "plandraw/PlatformAdapters.h"
#include "platform/ContentPaths.h"
#include "render3d/RenderPlaneObject.h"
#include "render3d/ShadowRender.h"
#include "render3d/TextureLoading.h"

// Draws the halos of glowing fixtures as blended, window-facing textured quads, and sends each
// flood light's two beams to the light-map renderer. A halo's anchor point comes either from
// GetCanLightHalo, which gives per-kind offsets, rises and an alpha taken from the dimmer, or from
// GetFloodLamp, which places the lamp on its wall. DrawHalo projects that point to the window,
// sizes the quad there and unprojects its corners back into the scene. HaloTexture builds the halo
// texture once per context and files it in the renderer's texture-name map. RenderFloodLightMask
// draws nothing unless gQuadricObject is set, and CastSpotLight shoots through gFloodLightShot.
GLUquadric* gQuadricObject = nullptr;
// The function each flood-light beam is shot through. It starts as RenderLightView, and
// CastSpotLight skips its shots while it is null.
LightViewShot gFloodLightShot = &RenderLightView;

namespace {

constexpr double kRadiansToDegrees = 180.0 / M_PI;
constexpr int32_t kFloodLightSubtype = 83;
// The halo's entry in the texture-name map: outside the stock and custom id ranges, so that
// a surface showing stock image 14001 keeps its own plain texture.
constexpr int32_t kHaloTextureKey = 19000 + (kHaloTextureID % 1000);

// The dimmer is kept in extraFlags. At 0 the light is at full strength; callers subtract a share
// of it from 255 for halo alpha, or divide 255 minus it by 255 for beam intensity.
int32_t DimmerOf(const Objex* light) { return light->extraFlags; }

// Values outside 0..255 are pinned to the nearest end, so a dimmer that drives an alpha negative
// gives 0 instead of wrapping round to a large byte.
uint8_t ClampAlpha(long value) { return static_cast<uint8_t>(std::clamp<long>(value, 0, 255)); }

// Loads the halo image into the bound texture: RGBA, alpha max(0, 4L - 765) of the luminance L.
bool UploadHaloImage() {
  char name[kTexturePathSize] = {};
  GetTextureFileNameFromID(kHaloTextureID, name, sizeof name);
  const std::string folder = LocalDomainTexturePath();
  // A missing file name or texture folder fails before any file is opened; HaloTexture then
  // records the halo as missing.
  if (!name[0] || folder.empty()) return false;
  const std::string path = folder + "/" + name;
  DIBImage* image = LoadGLDIBImage(path.c_str());
  if (!image) return false;
  const int32_t w = image->width, h = image->height;
  // The converted buffer holds 4 bytes per pixel (R, G, B, A), which the loop below relies on. The
  // source image is freed whether or not the conversion succeeded.
  uint8_t* rgba = ConvertTextureToRGBACustom(image->pixels, 1.0f, w, h);
  FreeDIBImage(image);
  if (!rgba) return false;
  const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
  for (size_t i = 0; i < count; ++i) {
    uint8_t* p = rgba + i * 4;
    // Luminance is weighted 0.3, 0.59 and 0.11 and rounded to the nearest integer.
    const int L = static_cast<int>(0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2] + 0.5) & 255;
    // Worked values: L 255 gives alpha 255, L 192 gives 3, and any L of 191 or less gives 0, so
    // only the brightest part of the image shows.
    p[3] = static_cast<uint8_t>(std::max(0, 4 * L - 765));
  }
  // The upload and the parameters below act on whatever texture the caller bound. HaloTexture
  // binds its chosen name first.
  UploadTextureImage(GL_RGBA, w, h, GL_RGBA, rgba);
  free(rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  return true;
}

// The halo texture of the current context, loaded the first time; 0 when its image could not
// be loaded (not tried again until the renderer forgets its missing images).
GLuint HaloTexture() {
  // A name already filed under the key is reused, so the image loads at most once per context.
  if (const uint32_t name = GLTextureNameForID(kHaloTextureKey)) return name;
  if (IsTextureKnownMissing(kHaloTextureKey)) return 0;
  // Its own name 14001 while that is free in this context, else a fresh one.
  GLuint name = kHaloTextureID;
  // If that name already holds another texture, a generated name is used instead so the existing
  // texture is not overwritten.
  if (glIsTexture(name)) glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // On failure the name is unbound and deleted and the key is marked missing. Later calls then
  // return 0 at the check above instead of reloading the file on every frame.
  if (!UploadHaloImage()) {
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &name);
    NoteMissingTexture(kHaloTextureKey);
    return 0;
  }
  SetGLTextureNameForID(kHaloTextureKey, name);
  return name;
}

// One halo: a quad facing the window around the lamp point P, its half width and half height
// the window lengths of P raised by the two rises, drawn over everything with blending.
void DrawHalo(double x, double y, double z, double widthRise, double heightRise, uint8_t alpha,
              const double* modelView, const double* projection, const int32_t* viewport) {
  // A missing modelView, projection or viewport draws nothing.
  if (!modelView || !projection || !viewport) return;
  const GLint vp[4] = {viewport[0], viewport[1], viewport[2], viewport[3]};
  GLdouble wx, wy, wz, rx, ry, rz, hx, hy, hz;
  if (!gluProject(x, y, z, modelView, projection, vp, &wx, &wy, &wz)) return;
  // A lamp before the near plane or behind the viewer projects to a mirrored place.
  if (!(wz >= 0.0 && wz <= 1.0)) return;
  // Both rises move P along world y. dw and dh are the window distances those moves cover, so the
  // halo shrinks with distance as the fixture does. For example, if a rise of 95 projects to 40
  // pixels, the quad is 80 pixels wide.
  if (!gluProject(x, y + widthRise, z, modelView, projection, vp, &rx, &ry, &rz)) return;
  if (!gluProject(x, y + heightRise, z, modelView, projection, vp, &hx, &hy, &hz)) return;
  const double dw = Get3DLineLength(static_cast<float>(wx), static_cast<float>(wy), static_cast<float>(wz),
                                    static_cast<float>(rx), static_cast<float>(ry), static_cast<float>(rz));
  const double dh = Get3DLineLength(static_cast<float>(wx), static_cast<float>(wy), static_cast<float>(wz),
                                    static_cast<float>(hx), static_cast<float>(hy), static_cast<float>(hz));
  // A degenerate projection that yields infinity or NaN draws nothing, so no stray quad appears.
  if (!std::isfinite(dw) || !std::isfinite(dh)) return;
  // Window corners and texture coordinates: (-dw, +dh), (+dw, +dh), (+dw, -dh), (-dw, -dh).
  static const double kCorner[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
  static const float kTex[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  double corner[4][3];
  // Each corner is unprojected at P's own depth wz, which puts the quad in a plane parallel to the
  // window and through the lamp.
  for (int i = 0; i < 4; ++i)
    if (!gluUnProject(wx + kCorner[i][0] * dw, wy + kCorner[i][1] * dh, wz, modelView, projection, vp,
                      &corner[i][0], &corner[i][1], &corner[i][2]))
      return;
  // The texture is fetched only once the geometry has succeeded. A lamp that is off screen or
  // behind the viewer therefore never triggers the image load.
  const GLuint texture = HaloTexture();
  if (!texture) return;

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // The vertex colour is white with the halo alpha, and GL_MODULATE multiplies it by each texel.
  // Alpha 128 therefore halves every texel's opacity.
  glColor4ub(255, 255, 255, alpha);
  glBegin(GL_POLYGON);
  for (int i = 0; i < 4; ++i) {
    glTexCoord2f(kTex[i][0], kTex[i][1]);
    glVertex3d(corner[i][0], corner[i][1], corner[i][2]);
  }
  glEnd();
  // The state is restored to a fixed set regardless of what it was before the call: depth and
  // stencil tests on, texturing and blending off.
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_STENCIL_TEST);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
}

}  // namespace

// Fills halo with the offsets, rises and alpha for a can-light kind. It returns false, leaving
// halo untouched, for a null halo or any kind not listed.
bool GetCanLightHalo(int16_t kind, int32_t dimmer, CanLightHalo* halo) {
  if (!halo) return false;
  const double d = dimmer;
  // alpha = (255 − dimmer / divisor) / 255 × scale, rounded and clamped. For dimmer 100, divisor 2
  // and scale 200: (255 − 50) / 255 × 200 = 160.8, so 161. Kind 152's divisor of 1.25 takes 80 off
  // instead of 50 for the same dimmer. With divisor 2, a dimmer of 510 or more gives 0.
  const auto alphaOf = [d](double divisor, double scale) {
    return static_cast<int32_t>(ClampAlpha(std::lround((255.0 - d / divisor) / 255.0 * scale)));
  };
  CanLightHalo h;
  switch (kind) {
    case 79: h = {-2, 0, 220, 130, alphaOf(2, 200)}; break;
    case 81: case 82: h = {-5, 7, 190, 100, alphaOf(2, 240)}; break;
    case 146: h = {2, 0, 115, 65, alphaOf(2, 255)}; break;
    case 149: h = {19, 0, 75, 75, alphaOf(2, 255)}; break;
    case 152: h = {0, 0, 95, 75, alphaOf(1.25, 255)}; break;
    case 80: case 150: case 151: h = {0, 0, 95, 75, alphaOf(2, 255)}; break;
    default: return false;  // 147, 148 and anything that is no can light
  }
  *halo = h;
  return true;
}

bool GetFloodLamp(const Objex* wall, const Objex* light, const DocState* ds, FloodLamp* lamp) {
  // Only a wall owner can place a flood lamp; any null argument also returns false.
  if (!wall || !light || !ds || !lamp || wall->type != kObjWall) return false;
  const auto* record = static_cast<const DoorWindowData*>(light->typeData);
  // Both anchors of the light's record are needed, because they define the wall line the lamp is
  // measured along.
  if (!record || !record->anchorStart || !record->anchorEnd) return false;
  const Poinz* start = record->anchorStart;
  const Poinz* end = record->anchorEnd;
  FloodLamp out;
  // The height is the record's elevation plus the start anchor's segment elevation plus the wall's
  // params[2], the last two converted to screen units.
  out.height = record->elevation + ConvertWorldToScreen(start->segmentElevation, ds, 0) +
               ConvertWorldToScreen(wall->params[2], ds, 0);
  float length = 0;
  // The wall angle runs from the start anchor to the end anchor in the x-z plane. The length this
  // call reports is not used here.
  out.wallAngle = GetLineLengthAndAngle(start->position[0], start->position[2], end->position[0], end->position[2],
                                        &length);
  float dx = 0, dz = 0;
  // The base point lies startDistance along the wall from the start anchor.
  GetPointFromLengthAndAngle(out.wallAngle, record->startDistance, &dx, &dz);
  const float baseX = start->position[0] + dx, baseZ = start->position[2] + dz;
  // The side is a quarter turn off the wall angle, to one side or the other depending on
  // flipHorizontal.
  out.sideAngle = out.wallAngle + static_cast<float>(record->flipHorizontal ? M_PI_2 : -M_PI_2);
  // From the wall line, the base is moved out by the wall's converted width along that side.
  GetPointFromLengthAndAngle(out.sideAngle, ConvertWorldToScreen(wall->width, ds, 0), &dx, &dz);
  out.baseX = baseX + dx;
  out.baseZ = baseZ + dz;
  // Non-finite results return false with lamp untouched, so no NaN position reaches the halo or
  // beam code.
  if (!std::isfinite(out.height) || !std::isfinite(out.baseX) || !std::isfinite(out.baseZ)) return false;
  *lamp = out;
  return true;
}

void RenderCanLightMask(PlaneObject*, Objex*, const double*, const double*, const int32_t*) {
  // The halo shows whatever lies in front of the lamp: no mask is drawn, and the stencil
  // stays as RenderLights set it.
}

void RenderCanLightMap(PlaneObject* object, Objex* light, const double* modelView, const double* projection,
                       const int32_t* viewport) {
  DocState* ds = CurDocState();
  if (!object || !light || !ds) return;
  // The fixture's own group hangs the lamp: a user's group around it stands elsewhere.
  const Objex* root = GetOwnRootObject(light);
  if (!root) return;
  CanLightHalo halo;
  if (!GetCanLightHalo(light->type, DimmerOf(light), &halo)) return;
  // x and z come from the centre of the fixture's 3D bounds, with z shifted by halo.dz. y comes
  // from the root group's base elevation plus halo.dy, not from the bounds.
  const Float3DRect& box = light->bounds3D;
  const double x = (box.floatLeft + box.floatRight) / 2.0;
  const double z = (box.floatBack + box.floatFront) / 2.0 + halo.dz;
  const double y = ConvertWorldToScreen(root->baseElevation, ds, 0) + halo.dy;
  DrawHalo(x, y, z, halo.widthRise, halo.heightRise, static_cast<uint8_t>(halo.alpha), modelView, projection,
           viewport);
}

void RenderFloodLightMap(Objex* light, float x, float height, float z, const double* modelView,
                         const double* projection, const int32_t* viewport) {
  if (!light) return;
  // The flood halo fades at half the dimmer's rate: dimmer 100 gives alpha 205, and a dimmer of
  // 510 or more gives 0.
  const uint8_t alpha = ClampAlpha(255 - DimmerOf(light) / 2);
  // Every flood halo uses the fixed rises 95 and 75 whatever the fixture's kind.
  DrawHalo(x, height, z, 95, 75, alpha, modelView, projection, viewport);
}

void RenderFloodLightMask(PlaneObject* object, Objex* light, const double* modelView, const double* projection,
                          const int32_t* viewport) {
  DocState* ds = CurDocState();
  // The wall is taken to be the light's own root group.
  Objex* wall = light ? GetOwnRootObject(light) : nullptr;
  FloodLamp lamp;
  // Halos are drawn only for a flood light whose lamp can be placed on its wall, and only while
  // gQuadricObject exists.
  if (object && ds && wall && light->subtype == kFloodLightSubtype && GetFloodLamp(wall, light, ds, &lamp) &&
      gQuadricObject) {
    // Colour writes are turned on and depth writes off while the halos blend in.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
    glShadeModel(GL_SMOOTH);
    // There are two lamps, kFloodLampOffset out from the base at sideAngle plus and minus the
    // spread, each 5 above the lamp height.
    for (const float spread : {kFloodBeamSpread, -kFloodBeamSpread}) {
      float dx = 0, dz = 0;
      GetPointFromLengthAndAngle(lamp.sideAngle + spread, kFloodLampOffset, &dx, &dz);
      RenderFloodLightMap(light, lamp.baseX + dx, lamp.height + 5, lamp.baseZ + dz, modelView, projection,
                          viewport);
    }
  }
  // Whether or not halos were drawn, the function leaves colour writes off and blending off.
  // Drawing that follows then writes stencil 1 wherever it passes the depth test.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_ALWAYS, 1, 0xFFFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
}

void CastSpotLight(Objex* wall, Objex* floodLight) {
  DocState* ds = CurDocState();
  FloodLamp lamp;
  // GetFloodLamp has already checked the record and its anchors, so record below is non-null.
  if (!ds || !floodLight || !GetFloodLamp(wall, floodLight, ds, &lamp)) return;
  // The wall angle is converted to degrees. h turns it a quarter turn to the same side sideAngle
  // uses.
  const double a = lamp.wallAngle * kRadiansToDegrees;
  const auto* record = static_cast<const DoorWindowData*>(floodLight->typeData);
  const float h = static_cast<float>(record->flipHorizontal ? a + 90 : a - 90);
  // Intensity is 1 at dimmer 0 and 0.6 at dimmer 102.
  const float intensity = (255.0f - static_cast<float>(DimmerOf(floodLight))) / 255.0f;
  // params[2] is rounded to the nearest integer (2.4 becomes 2). GetPixelDistance squares t that
  // many times.
  const auto falloff = static_cast<int32_t>(floodLight->params[2] + 0.5f);
  // The beam's cone is 40 degrees narrower than params[1].
  const float cone = floodLight->params[1] - 40;
  const struct {
    float spread, turn;
  } shots[2] = {{kFloodBeamSpread, 48}, {-kFloodBeamSpread, 132}};
  for (const auto& shot : shots) {
    float dx = 0, dz = 0;
    GetPointFromLengthAndAngle(lamp.sideAngle + shot.spread, kFloodLampOffset, &dx, &dz);
    if (gFloodLightShot)
      gFloodLightShot(ds, lamp.height, lamp.baseX + dx, lamp.baseZ + dz, 130, h + shot.turn, 0, cone, falloff,
                      intensity, static_cast<int16_t>(kFloodLightSubtype));
  }
}
