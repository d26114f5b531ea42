// Where a roof rests on the walls beneath it.
#include "model/RoofRest.h"

#include <algorithm>
#include <cmath>

#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/LineGeometry.h"
#include "model/PlanarTransforms.h"
#include "model/Records.h"
#include "model/RoofStyles.h"
#include "model/WallFields.h"

namespace {

// A wall counts as running along an eave when it turns from it by no more than about two
// degrees (the sine of the angle between its line and the eave).
constexpr float kAlongEave = 0.035f;
// Plan units: a band or an extent shorter than this meets nothing.
constexpr float kTouch = 1e-3f;

struct Vec {
  float x, z;
};

float Dot(Vec a, Vec b) { return a.x * b.x + a.z * b.z; }

// One plane of a roof's underside, in the plan coordinate s along the direction it falls (u):
// it covers s from `low` up to `eave` and, across, v = (-u.z, u.x) from `left` to `right`; its
// underside stands `offset` (world) above the roof's base elevation at s = `ref` and rises
// `pitch` for each unit of run toward smaller s.
struct Slope {
  Vec u;
  float low, eave, ref;
  float left, right;
  float pitch;
  float offset;
};

bool Finite(float v) { return std::isfinite(v); }

// The slope whose eave runs from a to b, falling away from `inner`, rising `pitch` over a run
// of `run` (plan units) up to its ridge; `offset` is the eave's underside above the base.
bool EaveSlope(const float* a, const float* b, const float* inner, float run, float pitch, float offset,
               Slope* out) {
  const float ex = b[0] - a[0], ez = b[2] - a[2];
  const float len = std::hypot(ex, ez);
  if (!(len > kTouch) || !(run > kTouch) || !Finite(pitch) || !Finite(offset)) return false;
  Vec u{ez / len, -ex / len};
  if (Dot(u, Vec{inner[0] - a[0], inner[2] - a[2]}) > 0) u = Vec{-u.x, -u.z};
  const Vec v{-u.z, u.x};
  const float sa = Dot(u, Vec{a[0], a[2]}), sb = Dot(u, Vec{b[0], b[2]});
  const float va = Dot(v, Vec{a[0], a[2]}), vb = Dot(v, Vec{b[0], b[2]});
  out->u = u;
  out->eave = out->ref = std::max(sa, sb);
  out->low = out->eave - run;
  out->left = std::min(va, vb);
  out->right = std::max(va, vb);
  out->pitch = pitch;
  out->offset = offset;
  return true;
}

// The underside planes of a gable or hip roof of four corners (its two long slopes and the hip
// ends its style has), or of a roof panel; the count, 0 for anything else.
int SlopesOf(const Objex* roof, const DocState* ds, Slope out[4]) {
  if (!roof || !ds) return 0;
  if (roof->type == kObjRoofPanel) {
    const float radians = roof->params[0] * 3.14159265358979f / 180.0f;
    float dx = 0, dz = 0;
    GetPointFromLengthAndAngle(radians, 1.0f, &dx, &dz);
    const float len = std::hypot(dx, dz);
    if (!(len > 0) || !roof->firstPoint) return 0;
    Slope& s = out[0];
    s.u = Vec{dx / len, dz / len};
    const Vec v{-s.u.z, s.u.x};
    s.low = s.left = INFINITY;
    s.eave = s.right = -INFINITY;
    for (const Poinz* p = roof->firstPoint; p; p = p->next) {
      const Vec at{p->position[0], p->position[2]};
      s.low = std::min(s.low, Dot(s.u, at));
      s.eave = std::max(s.eave, Dot(s.u, at));
      s.left = std::min(s.left, Dot(v, at));
      s.right = std::max(s.right, Dot(v, at));
    }
    // The base elevation is the lowest corner's, or the highest one's for a panel hung from
    // its ridge.
    s.ref = roof->slopeAnchor() == 0 ? s.eave : s.low;
    s.pitch = roof->width / 12.0f;
    s.offset = 0;
    return Finite(s.low) && Finite(s.eave) && Finite(s.pitch) && s.eave - s.low > kTouch ? 1 : 0;
  }
  if (roof->type != kObjRoof) return 0;
  const float* c[4];
  int n = 0;
  for (const Poinz* p = roof->firstPoint; p; p = p->next) {
    if (n == 4) return 0;
    c[n++] = p->position;
  }
  if (n != 4) return 0;
  float span = 0, ridgeLength = 0;
  GetLineLengthAndAngle(c[0][0], c[0][2], c[3][0], c[3][2], &span);
  GetLineLengthAndAngle(c[0][0], c[0][2], c[1][0], c[1][2], &ridgeLength);
  const float h = span / 2, r = roof->width / 12.0f;
  // Corners' heights count from the base elevation, up negative: an eave's underside stands at
  // its lower corner.
  auto offset = [&](const float* a, const float* b) { return -ConvertScreenToWorld(std::max(a[1], b[1]), ds, 0); };
  int count = 0;
  if (EaveSlope(c[0], c[1], c[3], h, r, offset(c[0], c[1]), &out[count])) ++count;
  if (EaveSlope(c[3], c[2], c[0], h, r, offset(c[3], c[2]), &out[count])) ++count;
  const int style = roof->textureID;
  float travelA = 0, travelB = 0;
  RoofRidgeEndTravel(style, ridgeLength, h, &travelA, &travelB);
  // A hip end rises as high as the long slopes over the run its ridge end travelled.
  auto hip = [&](const float* a, const float* b, const float* inner, float travel) {
    const float run = std::fabs(travel);
    if (run > kTouch && EaveSlope(a, b, inner, run, r * h / run, offset(a, b), &out[count])) ++count;
  };
  if (style == kRoofHip || style == kRoofHipAndGable) hip(c[0], c[3], c[1], travelA);
  if (style == kRoofHip || style == kRoofHipOneEnd) hip(c[1], c[2], c[0], travelB);
  return count;
}

bool ElevationOnSlope(const Slope& s, const WallTop& w, const DocState* ds, float* elevation) {
  const float lx = w.qx - w.px, lz = w.qz - w.pz;
  const float len = std::hypot(lx, lz);
  if (!(len > kTouch)) return false;
  const Vec along{lx / len, lz / len};
  if (std::fabs(Dot(along, s.u)) > kAlongEave) return false;
  // Across the slope, the wall must overlap the eave.
  const Vec v{-s.u.z, s.u.x};
  const float vp = Dot(v, Vec{w.px, w.pz}), vq = Dot(v, Vec{w.qx, w.qz});
  if (std::min(s.right, std::max(vp, vq)) - std::max(s.left, std::min(vp, vq)) <= kTouch) return false;
  // The band of the wall's thickness along the fall of the slope.
  const Vec normal{lz / len, -lx / len};
  const float side = Dot(normal, s.u) >= 0 ? 1.0f : -1.0f;
  const float line = Dot(s.u, Vec{w.px, w.pz});
  const float a = line + side * w.lo, b = line + side * w.hi;
  const float inner = std::min(a, b), outer = std::max(a, b);
  if (outer <= s.low + kTouch || inner >= s.eave - kTouch) return false;
  // The outermost line of the wall's top that the roof covers.
  const float contact = std::min(outer, s.eave);
  const float rise = s.pitch * ConvertScreenToWorld(s.ref - contact, ds, 0);
  const float e = w.top - s.offset - rise;
  if (!Finite(e)) return false;
  *elevation = e;
  return true;
}

void CollectWallTops(Objex* o, const DocState* ds, std::vector<WallTop>* out) {
  if (o->type == kObjGroup) {
    for (Objex* c = o->firstChild; c; c = c->next) CollectWallTops(c, ds, out);
    return;
  }
  if (o->type != kObjWall) return;
  for (Poinz* p = o->firstPoint; p; p = p->next) {
    Poinz* q = p->next ? p->next : (o->closed ? o->firstPoint : nullptr);
    if (!q || q == p) continue;
    WallTop top{};
    if (FlatWallTop(o, p, q, ds, &top)) out->push_back(top);
  }
}

}  // namespace

bool FlatWallTop(Objex* wall, Poinz* p, Poinz* q, const DocState* ds, WallTop* out) {
  if (!wall || wall->type != kObjWall || !p || !q || !ds || !out) return false;
  if (WallStyleOf(p) != 0) return false;
  for (int k = 0; k < 3; ++k)
    if (p->outHandle[k] != 0 || q->inHandle[k] != 0) return false;
  const float t = ConvertWorldToScreen(std::fabs(wall->width), ds, 0);
  WallTop w{p->position[0], p->position[2], q->position[0], q->position[2], -t / 2, t / 2, 0};
  switch (WallAlignmentOf(wall)) {
    case 1: w.lo = 0, w.hi = t; break;
    case 2: w.lo = -t, w.hi = 0; break;
    default: break;
  }
  w.top = BaseElevationOf(p) + WallHeightOf(p) + FloorDepthOf(wall);
  for (float f : {w.px, w.pz, w.qx, w.qz, w.lo, w.hi, w.top})
    if (!Finite(f)) return false;
  if (!(std::hypot(w.qx - w.px, w.qz - w.pz) > kTouch)) return false;
  *out = w;
  return true;
}

namespace {

bool ElevationOnSlopes(const Slope* slopes, int n, const WallTop& wall, const DocState* ds, bool found,
                       float* elevation) {
  for (int i = 0; i < n; ++i) {
    float e = 0;
    if (!ElevationOnSlope(slopes[i], wall, ds, &e)) continue;
    // Under two slopes at once (a hip corner), or over several walls, the roof rests on the
    // highest demand and clears the others.
    if (!found || e > *elevation) *elevation = e;
    found = true;
  }
  return found;
}

}  // namespace

bool RoofElevationOnWall(const Objex* roof, const WallTop& wall, const DocState* ds, float* elevation) {
  Slope slopes[4];
  const int n = SlopesOf(roof, ds, slopes);
  return ElevationOnSlopes(slopes, n, wall, ds, false, elevation);
}

std::vector<WallTop> LayerWallTops(Layer* layer, const DocState* ds) {
  std::vector<WallTop> tops;
  if (!layer || !ds) return tops;
  for (Objex* o = layer->firstObject; o; o = o->next) CollectWallTops(o, ds, &tops);
  return tops;
}

bool RoofRestingElevation(const Objex* roof, const std::vector<WallTop>& walls, const DocState* ds,
                          float* elevation) {
  Slope slopes[4];
  const int n = SlopesOf(roof, ds, slopes);
  bool found = false;
  for (const WallTop& w : walls) found = ElevationOnSlopes(slopes, n, w, ds, found, elevation);
  return found;
}
