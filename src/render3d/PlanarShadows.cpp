// Planar shadows through the stencil buffer.
#include "render3d/PlanarShadows.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "building3d/PlaneObjects.h"
#include "building3d/RenderRoad.h"
#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/Grouping.h"
#include "model/PlanarTransforms.h"
#include "model/PlaneObjectRecords.h"
#include "model/Records.h"
#include "model/TopoGrid.h"
#include "render3d/SceneFrame.h"
#include "render3d/TextureLoading.h"

// Column-major 4x4 matrix that RenderGLPlaneShadowObject and RenderGLPlaneShadowObjectMask
// multiply onto the modelview before drawing a caster's faces.
float shadowMat[16] = {};
// Height of the current receiving plane in screen units; ShadowReachesReceiver compares it,
// negated, against the vertex y values, because DrawFaces draws each vertex at -y.
float gShadowPlaneElevation = 0;
// The receiver being prepared; RenderGLPlaneShadowObject skips it so it never shades itself.
PlaneObject* gCurrentShadowRecipient = nullptr;
uint8_t gShadowingLot = 0;
// Bytes read back by StoreStencilBuffer, kept until LoadStencilBuffer writes them back and frees
// them.
uint8_t* gStencilBufferScrap = nullptr;
// The viewport at the last StoreStencilBuffer; LoadStencilBuffer redraws the scrap at this width
// and height.
int32_t gGLViewport[4] = {};

namespace {

bool IsFlatSurfaceType(int16_t type) { return type == 13 || type == 36 || type == 49 || type == 50; }
bool IsGroundSurfaceType(int16_t type) { return type == 23 || type == 26 || type == 27; }

// Types that cast no planar shadow: floors, ground surfaces, property lines, ceilings and the
// other flat passes.
bool CastsNoPlanarShadow(int16_t type) {
  switch (type) {
    case 13: case 21: case 23: case 26: case 27: case 34: case 36: case 41:
    case 46: case 47: case 48: case 49: case 50: case 127:
      return true;
    default:
      return false;
  }
}

// Every face of a plane object as a polygon at (x, -y, z), or at height 0 when flattened.
void DrawFaces(const PlaneObject* po, bool flatten) {
  for (const Plane* plane = po->planes; plane; plane = plane->next) {
    const int32_t count = plane->vertices ? plane->vertexCount : 0;
    // Planes with no vertex array or fewer than three vertices make no polygon and are skipped.
    if (count < 3) continue;
    glBegin(GL_POLYGON);
    for (int32_t i = 0; i < count; ++i) {
      const PlaneVertex& v = plane->vertices[i];
      glVertex3f(v.x, flatten ? 0.0f : -v.y, v.z);
    }
    glEnd();
  }
}

// Colour writes and depth test off, every stencil op REPLACE with the given reference.
void BeginReceiverMarks(GLint reference) {
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_ALWAYS, reference, 0xFFFF);
  glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
}

void EndReceiverMarks() {
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_DITHER);
}

// Clears the stencil to 1, the value meaning "no receiver", then sets the clear value back to 0 so
// later stencil clears still give 0. It also restarts the stencil counter at 2.
void ClearStencilToOne() {
  glClearStencil(1);
  glClear(GL_STENCIL_BUFFER_BIT);
  glClearStencil(0);
  gCurrentStencilValue = 2;
}

}  // namespace

void PrepareShadowingForLot() {
  DocState* ds = CurDocState();
  if (!ds) return;
  gShadowingLot = 1;
  gCurrentShadowRecipient = nullptr;
  ClearStencilToOne();
  gShadowPlaneElevation = 0;
  // The lot rectangle is written as 0, so the shadow test (not equal to 1) lets shadows fall
  // anywhere on it.
  BeginReceiverMarks(0);
  const FloatRect& b = ds->planBounds;
  glBegin(GL_POLYGON);
  glVertex3f(b.floatLeft, 0, b.floatBottom);
  glVertex3f(b.floatRight, 0, b.floatBottom);
  glVertex3f(b.floatRight, 0, b.floatTop);
  glVertex3f(b.floatLeft, 0, b.floatTop);
  glEnd();
  // With shadowQuality above 0, flat surfaces (drawn flattened) and ground surfaces are written
  // back to 1 inside the lot, so the lot's shadow skips them.
  if (ds->shadowQuality > 0) {
    // No lot shadow falls on floors and flat passes (flattened) nor on ground surfaces.
    glStencilFunc(GL_ALWAYS, 1, 0xFFFF);
    for (const PlaneObject* po = gGLPlaneObjects; po; po = po->next) {
      if (IsFlatSurfaceType(po->actual3DType)) DrawFaces(po, true);
      else if (IsGroundSurfaceType(po->actual3DType)) DrawFaces(po, false);
    }
  }
  EndReceiverMarks();
}

void PrepareShadowingForPlaneObject(PlaneObject* po) {
  DocState* ds = CurDocState();
  if (!ds || !po || !po->base2DObject) return;
  Objex* base = po->base2DObject;
  Objex* root = GetOwnRootObject(base);
  if (!root) return;
  gShadowingLot = 0;
  gCurrentShadowRecipient = po;
  ClearStencilToOne();
  // The receiving height depends on the receiver's kind: a flat surface lies at its base elevation
  // plus params[2], and a ground surface lies at its root's base elevation unless the root is on
  // topography. Every other kind uses 0.
  if (IsFlatSurfaceType(po->actual3DType)) {
    gShadowPlaneElevation = ConvertWorldToScreen(base->baseElevation + base->params[2], ds, 0);
  } else if (IsGroundSurfaceType(po->actual3DType)) {
    if (OnTopographyOf(root) == 0) {
      gShadowPlaneElevation = ConvertWorldToScreen(root->baseElevation, ds, 0);
    } else {
      TopoInUse();
      gShadowPlaneElevation = 0;
    }
  } else {
    gShadowPlaneElevation = 0;
  }
  BeginReceiverMarks(0);
  // Only this receiver's faces become 0; the rest of the stencil stays 1 and takes no shadow.
  DrawFaces(po, false);
  EndReceiverMarks();
}

bool ShadowReachesReceiver(const PlaneObject* po, bool testAbove) {
  // smallest is the highest drawn point and largest the lowest, because the drawn height is -y.
  float smallest = std::numeric_limits<float>::max(), largest = -std::numeric_limits<float>::max();
  bool any = false;
  for (const Plane* plane = po->planes; plane; plane = plane->next) {
    const int32_t count = plane->vertices ? plane->vertexCount : 0;
    for (int32_t i = 0; i < count; ++i) {
      smallest = std::min(smallest, plane->vertices[i].y);
      largest = std::max(largest, plane->vertices[i].y);
      any = true;
    }
  }
  if (!any) return false;
  // A caster must rise at least 5 above the plane. For example, at elevation 100 a top drawn at
  // 102 gives smallest = -102, and -97 > -100, so the caster is rejected.
  if (testAbove && smallest + 5 > -gShadowPlaneElevation) return false;
  if (gShadowingLot) {
    const Objex* root = po->base2DObject ? GetOwnRootObject(po->base2DObject) : nullptr;
    // For a wall, the lowest point is taken from the base elevation of its plan object rather than
    // from its vertices.
    if (root && root->type == kObjWall) {
      DocState* ds = CurDocState();
      largest = -ConvertWorldToScreen(po->base2DObject->baseElevation, ds, 0);
    }
    // On the lot, a caster whose lowest point is more than 5 below the plane is dropped. For
    // example, at elevation 0 a bottom at -10 gives largest 10, and 5 > 0, so it is rejected.
    if (largest - 5 > -gShadowPlaneElevation) return false;
  }
  return true;
}

void RenderGLPlaneShadowObject(PlaneObject* po) {
  if (!po || po == gCurrentShadowRecipient || CastsNoPlanarShadow(po->actual3DType)) return;
  if (!ShadowReachesReceiver(po, true)) return;
  const bool masked = po->children != nullptr;
  glPushMatrix();
  glMultMatrixf(shadowMat);
  glEnable(GL_STENCIL_TEST);
  // Unmasked casters shade wherever the stencil is not 1. Masked casters shade only where 1 is
  // greater than the stencil, that is where it is 0. Pixels inverted by the mask are not 0 and are
  // left out.
  glStencilFunc(masked ? GL_GREATER : GL_NOTEQUAL, 1, 0xFFFF);
  // Each shaded pixel becomes 1, so overlapping faces blend the shadow onto it only once.
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_TEXTURE_2D);
  glColor4ub(0, 0, 0, kShadowAlpha);
  DrawFaces(po, false);
  glPopMatrix();
  if (masked) {
    // The readback turns the inverted marks back into 0 and 1, so the next caster sees the
    // receiver as if it had not been masked.
    StoreStencilBuffer();
    LoadStencilBuffer();
  }
  glDisable(GL_BLEND);
  glDisable(GL_STENCIL_TEST);
}

// Inverts the stencil under the projected footprint of every cut-out child. This takes those
// pixels out of the 0 that a masked caster needs.
void RenderGLPlaneShadowObjectMask(PlaneObject* po) {
  if (!po || !po->children) return;
  glPushMatrix();
  glMultMatrixf(shadowMat);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthMask(GL_FALSE);
  glEnable(GL_STENCIL_TEST);  // the inversion is written only with the test on
  glStencilFunc(GL_ALWAYS, 0xFFFF, 0xFFFF);
  glStencilOp(GL_INVERT, GL_INVERT, GL_INVERT);
  for (const PlaneObject* mask = po->children; mask; mask = mask->next) DrawFaces(mask, false);
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glPopMatrix();
}

void StoreStencilBuffer() {
  free(gStencilBufferScrap);
  gStencilBufferScrap = nullptr;
  GLint vp[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, vp);
  std::copy(vp, vp + 4, gGLViewport);
  const int32_t w = vp[2], h = vp[3];
  if (w < 1 || h < 1) return;
  // The allocation is larger than the w*h bytes the tightly packed read fills.
  const size_t size = (static_cast<size_t>(w) + 4) * (static_cast<size_t>(h) + 1);
  gStencilBufferScrap = static_cast<uint8_t*>(calloc(size, 1));
  if (!gStencilBufferScrap) return;
  GLint alignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  // With alignment 1, each row is exactly w bytes, which the remapping loop relies on; the
  // previous alignment is restored afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(vp[0], vp[1], w, h, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, gStencilBufferScrap);
  glPixelStorei(GL_PACK_ALIGNMENT, alignment);
  const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
  for (size_t i = 0; i < count; ++i) {
    uint8_t& s = gStencilBufferScrap[i];
    // Read as bytes, an inverted 0 comes back as 255 and an inverted 1 as 254. Both are restored
    // to the values they had before inversion.
    if (s >= 255) s = 0;
    else if (s == 254) s = 1;
  }
}

void LoadStencilBuffer() {
  if (!gStencilBufferScrap) return;
  const int32_t w = gGLViewport[2], h = gGLViewport[3];
  if (w > 0 && h > 0) {
    // A pixel-sized orthographic projection puts raster position (0,0) at the viewport's
    // lower-left corner. Both matrices are pushed here and popped below, leaving the modelview
    // matrix current.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0, w, 0, h);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glRasterPos2i(0, 0);
    glDrawPixels(w, h, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, gStencilBufferScrap);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
  }
  // The scrap is freed even when the viewport was empty, so every Store is matched by one release.
  free(gStencilBufferScrap);
  gStencilBufferScrap = nullptr;
}

void calcNormal(const float v[9], float out[3]) {
  if (!v || !out) return;
  // The result is the cross product of v0-v1 and v1-v2, then passed to ReduceToUnit. For example,
  // (0,0,0), (1,0,0), (1,1,0) gives a=(-1,0,0), b=(0,-1,0) and a product of (0,0,1).
  const float a[3] = {v[0] - v[3], v[1] - v[4], v[2] - v[5]};
  const float b[3] = {v[3] - v[6], v[4] - v[7], v[5] - v[8]};
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
  ReduceToUnit(out);
}

void MakeShadowMatrix() {}
