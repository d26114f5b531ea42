// Line and spline geometry: Hermite segments, lengths and angles, slopes,
// intersections, and the jittered projection of the anti-aliasing passes.
#include "model/LineGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/Globals.h"
#include "model/Records.h"
#include "model/RepeatBound.h"
#include "model/ViewProjection.h"

// Written only by GetPointOnLineFromLength, and only when a curved segment's sampled length never
// passes the requested length: it holds the length still left over. A straight segment never sets
// it.
float gRemainingLength = 0;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Straight only when both the leaving handle and the arriving handle are zero on all three axes.
// Any non-zero component sends callers to the sampled-spline path.
bool IsStraight3(const float* out, const float* in) {
  return out[0] == 0 && out[1] == 0 && out[2] == 0 && in[0] == 0 && in[1] == 0 && in[2] == 0;
}

// The 16-bit rounding test of the older slope routines: dx + 0.5 truncates to 0.
bool RoundsToVertical(float dx) {
  // The window is lopsided: dx of 0.4 gives 0.9 (vertical), -1.4 gives -0.9 (vertical), but 0.5
  // gives 1.0 (not vertical).
  float v = dx + 0.5f;
  return v > -1.0f && v < 1.0f;
}

// Clamps a screen coordinate and rounds it half up to a 16-bit value.
int16_t RoundScreen(float v) {
  // NaN goes first because std::clamp passes NaN through unchanged. The clamp keeps v + 0.5 inside
  // int16 before the casts, so 12.5 becomes 13 and 40000 becomes 32767.
  if (std::isnan(v)) return 0;
  v = std::clamp(v, -32767.0f, 32767.0f);
  return static_cast<int16_t>(static_cast<int32_t>(v + 0.5f));
}

void ProjectForBounds(float& x, float& y, float& z) {
  // Projects a model point in place with the current view angles and offsets, adding perspective
  // only when the view has it on.
  ConversionToIsometric(&x, &y, &z, gCosXAngle, gSinXAngle, gCosYAngle, gSinYAngle, gGlobalXOffset,
                        gGlobalYOffset, gGlobalZOffset, 1);
  if (gPerspective) AddPerspective(&x, &y, &z, gViewDistance, 0, 0, 0);
}

}  // namespace

int CurrentCurveSegments() {
  // With no document state, 10 samples per curve are used.
  const DocState* ds = CurDocState();
  return ds ? CurveSamples(ds, 1, 1) : 10;
}

// Cubic Hermite coefficients for f(t) = a t³ + b t² + c t + d: f(0) = p0, f(1) = p1, f'(0) = t0,
// f'(1) = t1. For example p0 = 0, p1 = 1 and both tangents 0 give a = -2, b = 3, so f(0.5) = 0.5.
// A null output leaves all four untouched.
void SetupSpline(float p0, float t0, float p1, float t1, float* a, float* b, float* c, float* d) {
  if (!a || !b || !c || !d) return;
  *a = 2 * p0 - 2 * p1 + t0 + t1;
  *b = -3 * p0 + 3 * p1 - 2 * t0 - t1;
  *c = t0;
  *d = p0;
}

// The same coefficients, taking the end values before the tangents.
void SetupSequencedSpline(float p0, float p1, float t0, float t1, float* a, float* b, float* c, float* d) {
  SetupSpline(p0, t0, p1, t1, a, b, c, d);
}

// The caller passes t² and t³ so that one sample's powers serve every axis.
float GetSplineCoord(float a, float b, float c, float d, float t, float t2, float t3) {
  return a * t3 + b * t2 + c * t + d;
}

// The derivative of the cubic, which is why d is not needed.
float GetTangentSplineCoord(float a, float b, float c, float t, float t2) {
  return 3 * a * t2 + 2 * b * t + c;
}

void GetUniformTensionDeriv(float previous, float next, float tension, float* out) {
  if (out) *out = tension * next - tension * previous;
}

// Each axis runs from p0's position to p1's, with p0's outHandle and p1's inHandle as the end
// tangents. The inHandle is used as given, pointing along the curve. z is optional, but x and y
// are required.
void GetSplineCoordinate(const Poinz* p0, const Poinz* p1, float t, float* x, float* y, float* z) {
  if (!p0 || !p1 || !x || !y) return;
  float t2 = t * t, t3 = t2 * t;
  float out[3];
  for (int axis = 0; axis < 3; ++axis) {
    float a, b, c, d;
    SetupSpline(p0->position[axis], p0->outHandle[axis], p1->position[axis], p1->inHandle[axis], &a, &b,
                &c, &d);
    out[axis] = GetSplineCoord(a, b, c, d, t, t2, t3);
  }
  *x = out[0];
  *y = out[1];
  if (z) *z = out[2];
}

// An arc of the given sweep, symmetric about the x axis, with ends at angles ±sweep/2. For a sweep
// of π/2 and radius 1: h = π/4, x0 = x1 = 0.7071, y = ∓0.7071, bulge = 1.1716 = ty. The Hermite
// midpoint is then 0.7071 + (1.1716 + 1.1716) / 8 = 1.0, exactly on the circle.
void BuildRadiusSpline(float sweep, float radius, float* x0, float* tx0, float* tx1, float* x1,
                       float* y0, float* ty0, float* ty1, float* y1) {
  if (!x0 || !tx0 || !tx1 || !x1 || !y0 || !ty0 || !ty1 || !y1) return;
  double h = sweep / 2.0;
  double r = radius;
  double bulge = 4.0 * (1.0 - std::cos(h)) * r;
  double tanH = std::tan(h);
  *x0 = *x1 = static_cast<float>(r * std::cos(h));
  *y0 = static_cast<float>(-r * std::sin(h));
  *y1 = static_cast<float>(r * std::sin(h));
  *tx0 = static_cast<float>(bulge);
  *tx1 = static_cast<float>(-bulge);
  // (1 - cos h) / tan h tends to 0 with h: a zero sweep has zero tangents.
  *ty0 = *ty1 = tanH == 0 ? 0.0f : static_cast<float>(bulge / tanH);
}

void GetSplineBounds(float x0, float tx0, float tx1, float x1, float y0, float ty0, float ty1, float y1,
                     float z0, float tz0, float tz1, float z1, RECT* rect) {
  if (!rect) return;
  // p0 + t0/3, the curve's Bézier control point, lies on the segment from p0 to p0 + t0, so these
  // four points enclose the curve before projection.
  float px[4] = {x0, x0 + tx0, x1 - tx1, x1};
  float py[4] = {y0, y0 + ty0, y1 - ty1, y1};
  float pz[4] = {z0, z0 + tz0, z1 - tz1, z1};
  // The extremes are seeded from the first projected point through the i == 0 tests.
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int i = 0; i < 4; ++i) {
    ProjectForBounds(px[i], py[i], pz[i]);
    if (i == 0 || px[i] < minX) minX = px[i];
    if (i == 0 || px[i] > maxX) maxX = px[i];
    if (i == 0 || py[i] < minY) minY = py[i];
    if (i == 0 || py[i] > maxY) maxY = py[i];
  }
  // Each extreme is rounded and clamped on its own before the rectangle is built.
  Point2Rect(RoundScreen(minX), RoundScreen(minY), RoundScreen(maxX), RoundScreen(maxY), rect);
}

// The straight test looks at all three handle axes, but the length is measured in plan (x and z)
// only, so height is ignored. Curves are summed as chords between evenly spaced samples.
float GetSegmentLength(const Objex* object, const Poinz* p0, const Poinz* p1) {
  if (!object || !p0 || !p1) return 0;
  if (IsStraight3(p0->outHandle, p1->inHandle))
    return GetLineLength(p0->position[0], p0->position[2], p1->position[0], p1->position[2]);
  float step = 1.0f / static_cast<float>(CurrentCurveSegments());
  float ax, bx, cx, dx, az, bz, cz, dz;
  SetupSpline(p0->position[0], p0->outHandle[0], p1->position[0], p1->inHandle[0], &ax, &bx, &cx, &dx);
  SetupSpline(p0->position[2], p0->outHandle[2], p1->position[2], p1->inHandle[2], &az, &bz, &cz, &dz);
  float length = 0, lastX = 0, lastZ = 0;
  bool first = true;
  // The 1.01 bound absorbs float drift. With 10 samples, ten steps of 0.1f land near 1 rather than
  // exactly on it, and the end sample must still be taken: that gives 11 samples and 10 chords.
  for (float t = 0; static_cast<double>(t) <= 1.01; t += step) {
    float t2 = t * t, t3 = t2 * t;
    float x = GetSplineCoord(ax, bx, cx, dx, t, t2, t3);
    float z = GetSplineCoord(az, bz, cz, dz, t, t2, t3);
    if (!first) length += GetLineLength(lastX, lastZ, x, z);
    first = false;
    lastX = x;
    lastZ = z;
  }
  return length;
}

float GetObjectLength(const Objex* object) {
  // Only single-level objects with points, of the listed kinds, have a length; everything else
  // reports 0.
  if (!object || object->levels != 1 || !object->firstPoint) return 0;
  switch (object->type) {
    case kObjWall: case kObjPropertyLine: case kObjPath: case kObjEdging: case kObjFence:
    case kObjFill: case kObjGroundFill: case kObjStaircase: case kObjRailing:
      break;
    default:
      return 0;
  }
  float length = 0;
  const Poinz* p = object->firstPoint;
  // The loop leaves p on the last point, which the closing segment back to the first point needs.
  for (; p->next; p = p->next) length += GetSegmentLength(object, p, p->next);
  if (object->closed) length += GetSegmentLength(object, p, object->firstPoint);
  return length;
}

float GetLineLength(float x1, float y1, float x2, float y2) {
  float dx = x2 - x1, dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}

float Get3DLineLength(float x1, float y1, float z1, float x2, float y2, float z2) {
  float dx = x2 - x1, dy = y2 - y1, dz = z2 - z1;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Returns the angle in [0, 2π) with y taken as growing downward, hence y1 - y2. Going from (0,0)
// to (1,0) gives 0, and to (0,-1) gives π/2. A zero length gives angle 0. A null length pointer
// returns 0 and computes nothing.
float GetLineLengthAndAngle(float x1, float y1, float x2, float y2, float* length) {
  if (!length) return 0;
  float dx = x2 - x1;
  float len = GetLineLength(x1, y1, x2, y2);
  *length = len;
  if (len == 0) return 0;
  // The angle from both offsets: one taken from the cosine alone (dx over the length) loses a
  // small offset across a long one, whose length rounds to the long offset, and a point turned
  // about a centre nearly level with it landed as far along its circle from where the turn puts it
  // as that small offset.
  double angle = std::atan2(static_cast<double>(y1) - static_cast<double>(y2), static_cast<double>(dx));
  // atan2 gives (-π, π]: going from (0,0) to (0,1) yields -π/2, which is folded to 3π/2.
  if (angle < 0) angle += kTwoPi;
  return static_cast<float>(angle);
}

// The inverse of GetLineLengthAndAngle, with the same flipped y: angle π/2 and length 2 give dx ≈
// 0, dy = -2.
void GetPointFromLengthAndAngle(float angle, float length, float* dx, float* dy) {
  if (!dx || !dy) return;
  *dx = length * std::cos(angle);
  *dy = -length * std::sin(angle);
}

// Degrees are turned into a clockwise bearing from the vertical: 0 rad gives 90, π/2 gives 0, π
// gives 270. Non-finite input gives 0.
void ConvertPiRadiansToQDAngle(float radians, int16_t* degrees) {
  if (!degrees) return;
  float deg = static_cast<float>(radians * 57.29577951308232);
  if (deg < 0) deg += 360;
  float q = 90 - deg;
  if (q < 0) q += 360;
  float rounded = q + 0.5f;
  *degrees = std::isfinite(rounded) ? static_cast<int16_t>(static_cast<int32_t>(rounded)) : 0;
}

// Finds the plan point at `length` from p0 along the segment. Straightness here checks only the x
// and z handles. A straight segment extends past p1 if needed and returns 1 only when the segment
// is long enough. A zero-length segment yields p0.
int GetPointOnLineFromLength(const Poinz* p0, const Poinz* p1, FloatPoint* out, float length) {
  if (!p0 || !p1 || !out) return 0;
  float x0 = p0->position[0], z0 = p0->position[2];
  float x1 = p1->position[0], z1 = p1->position[2];
  if (p0->outHandle[0] == 0 && p0->outHandle[2] == 0 && p1->inHandle[0] == 0 && p1->inHandle[2] == 0) {
    float segment = 0;
    float angle = GetLineLengthAndAngle(x0, z0, x1, z1, &segment);
    float dx = 0, dz = 0;
    if (segment > 0) GetPointFromLengthAndAngle(angle, length, &dx, &dz);
    out->floatH = x0 + dx;
    out->floatV = z0 + dz;
    return segment >= length ? 1 : 0;
  }
  float ax, bx, cx, dx, az, bz, cz, dz;
  SetupSpline(x0, p0->outHandle[0], x1, p1->inHandle[0], &ax, &bx, &cx, &dx);
  SetupSpline(z0, p0->outHandle[2], z1, p1->inHandle[2], &az, &bz, &cz, &dz);
  float total = 0, lastX = 0, lastZ = 0;
  float t = 0;
  // There are 102 samples at t steps of 0.01. The first sample at which the summed chords exceed
  // `length` is returned as it stands, not interpolated. If none does, out is untouched.
  for (int i = 0; i < 102; ++i) {
    float t2 = t * t, t3 = t2 * t;
    float x = GetSplineCoord(ax, bx, cx, dx, t, t2, t3);
    float z = GetSplineCoord(az, bz, cz, dz, t, t2, t3);
    if (i > 0) {
      total += GetLineLength(lastX, lastZ, x, z);
      if (total > length) {
        out->floatH = x;
        out->floatV = z;
        return 1;
      }
    }
    lastX = x;
    lastZ = z;
    t = static_cast<float>(static_cast<double>(t) + 0.01);
  }
  gRemainingLength = length - total;
  return 0;
}

float GetSlope(float x1, float y1, float x2, float y2) {
  float dx = x2 - x1;
  // kSlopeVertical marks a vertical line, using the rounding rule above. FGetSlope gives it only
  // for an exact dx of 0.
  if (RoundsToVertical(dx)) return kSlopeVertical;
  return (y2 - y1) / dx;
}

float FGetSlope(float x1, float y1, float x2, float y2) {
  float dx = x2 - x1;
  if (dx == 0) return kSlopeVertical;
  return (y2 - y1) / dx;
}

float GetYIntercept(float slope, float y, float x) { return y - slope * x; }

namespace {

// The foot of the perpendicular from (px,py) onto the line through (x1,y1) with slope m. For m = 1
// through (0,0) and p = (2,0): mp = -1, x = 2/2 = 1, y = 1.
void PerpendicularFoot(float m, bool vertical, float x1, float y1, float px, float py, float* x, float* y) {
  if (vertical || m == kSlopeVertical) {
    *x = x1;
    *y = py;
    return;
  }
  if (m == 0) {
    *x = px;
    *y = y1;
    return;
  }
  float mp = -1 / m;
  float b = y1 - x1 * m;
  *x = (py - px * mp - b) / (m - mp);
  *y = b + *x * m;
}

void Intersect(float m1, float m2, bool parallel, float x1, float y1, float x3, float y3, float* x,
               float* y) {
  // Parallel lines get 32000 in both coordinates as a far-off answer rather than a failure flag.
  if (parallel) {
    *x = *y = 32000.0f;
    return;
  }
  if (m1 == kSlopeVertical) {
    *x = x1;
    *y = y3 - x3 * m2 + m2 * x1;
    return;
  }
  float b1 = y1 - x1 * m1;
  if (m2 == kSlopeVertical) {
    *x = x3;
    *y = b1 + m1 * x3;
    return;
  }
  *x = (y3 - x3 * m2 - b1) / (m1 - m2);
  *y = b1 + m1 * *x;
}

}  // namespace

// The F variant treats only an exact dx of 0 as vertical, while GetPerpIntersection uses the
// rounding window. Either way a vertical line gives the foot (x1, py).
void FGetPerpIntersection(float x1, float y1, float x2, float y2, float px, float py, float* x, float* y) {
  if (!x || !y) return;
  float dx = x2 - x1;
  bool vertical = dx == 0;
  PerpendicularFoot(vertical ? 0 : (y2 - y1) / dx, vertical, x1, y1, px, py, x, y);
}

void GetPerpIntersection(float x1, float y1, float x2, float y2, float px, float py, float* x, float* y) {
  if (!x || !y) return;
  float dx = x2 - x1;
  bool vertical = RoundsToVertical(dx);
  PerpendicularFoot(vertical ? 0 : (y2 - y1) / dx, vertical, x1, y1, px, py, x, y);
}

void FGetIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                      float* x, float* y) {
  if (!x || !y) return;
  float m1 = FGetSlope(x1, y1, x2, y2);
  float m2 = FGetSlope(x3, y3, x4, y4);
  // Here parallel means exactly equal slopes. GetIntersection instead accepts a difference under
  // 0.001.
  Intersect(m1, m2, m1 == m2, x1, y1, x3, y3, x, y);
}

void GetIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                     float* x, float* y) {
  if (!x || !y) return;
  float m1 = GetSlope(x1, y1, x2, y2);
  float m2 = GetSlope(x3, y3, x4, y4);
  double diff = static_cast<double>(m1) - static_cast<double>(m2);
  Intersect(m1, m2, diff > -0.001 && diff < 0.001, x1, y1, x3, y3, x, y);
}

// Intersects the infinite lines, so t is not limited to the segments. On false the outputs are
// untouched. The negated test also rejects NaN and zero-length lines, whose hypot is 0. For
// (0,0)-(2,0) and (1,-1)-(1,1): across = 4, t = 0.5, giving (1,0), with x taken exactly from x3.
bool LineCrossing(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float* x, float* y) {
  if (!x || !y) return false;
  const double ux = double(x2) - x1, uy = double(y2) - y1;
  const double vx = double(x4) - x3, vy = double(y4) - y3;
  const double across = ux * vy - uy * vx;
  // Lines within a thousandth of a radian of each other run side by side, as the slope routines
  // take lines whose slopes differ by less than a thousandth: their crossing, if any, lies far off
  // and moves by whole units with a float's noise.
  if (!(std::fabs(across) > 1e-3 * std::hypot(ux, uy) * std::hypot(vx, vy))) return false;
  const double t = ((double(x3) - x1) * vy - (double(y3) - y1) * vx) / across;
  float cx = static_cast<float>(x1 + t * ux), cy = static_cast<float>(y1 + t * uy);
  // A line square to an axis gives its coordinate exactly, whichever line is the first.
  if (vx == 0) cx = x3;
  if (vy == 0) cy = y3;
  if (!std::isfinite(cx) || !std::isfinite(cy)) return false;
  *x = cx;
  *y = cy;
  return true;
}

// Projects (x,y) onto the infinite line, with t unclamped. For (0,0)-(2,0) and the point (5,3): t
// = 2.5, giving (5,0). A zero-length or NaN line returns false.
bool LineFoot(float x1, float y1, float x2, float y2, float x, float y, float* fx, float* fy) {
  if (!fx || !fy) return false;
  const double ux = double(x2) - x1, uy = double(y2) - y1;
  const double run = ux * ux + uy * uy;
  if (!(run > 0)) return false;
  const double t = ((double(x) - x1) * ux + (double(y) - y1) * uy) / run;
  *fx = static_cast<float>(x1 + t * ux);
  *fy = static_cast<float>(y1 + t * uy);
  return true;
}

// The first line is given by its slope through (x1,y1), and only the second is measured.
void GetIntersectionWithSlope(float slope1, float x1, float y1, float x3, float y3, float x4, float y4, float* x,
                              float* y) {
  if (!x || !y) return;
  float m2 = GetSlope(x3, y3, x4, y4);
  double diff = static_cast<double>(slope1) - static_cast<double>(m2);
  Intersect(slope1, m2, diff > -0.001 && diff < 0.001, x1, y1, x3, y3, x, y);
}

// Shifts the frustum by pixdx, pixdy pixels, converted to near-plane units, plus an eye offset
// scaled by zNear / focus. A viewport size of zero or less counts as 1, and a focus of 0 means no
// eye shift. With left = -1, right = 1, width 200 and pixdx 0.5: dx = -0.005.
FrustumValues ComputeAccFrustum(double left, double right, double bottom, double top, double zNear,
                                double zFar, double pixdx, double pixdy, double eyedx, double eyedy,
                                double focus, int32_t viewportWidth, int32_t viewportHeight) {
  double width = viewportWidth > 0 ? viewportWidth : 1;
  double height = viewportHeight > 0 ? viewportHeight : 1;
  double eyeX = focus != 0 ? eyedx * zNear / focus : 0;
  double eyeY = focus != 0 ? eyedy * zNear / focus : 0;
  double dx = -(pixdx * (right - left) / width + eyeX);
  double dy = -(pixdy * (top - bottom) / height + eyeY);
  return {left + dx, right + dx, bottom + dy, top + dy, zNear, zFar};
}

FrustumValues ComputeAccPerspective(double fovy, double aspect, double zNear, double zFar, double pixdx,
                                    double pixdy, double eyedx, double eyedy, double focus,
                                    int32_t viewportWidth, int32_t viewportHeight) {
  double h = fovy * std::numbers::pi / 180.0 * 0.5;
  // This is zNear · tan(h): a fovy of 90 gives top = zNear, and aspect 1.5 then gives right = 1.5
  // · zNear.
  double top = zNear / (std::cos(h) / std::sin(h));
  double bottom = -top;
  double right = top * aspect;
  double left = -right;
  return ComputeAccFrustum(left, right, bottom, top, zNear, zFar, pixdx, pixdy, eyedx, eyedy, focus,
                           viewportWidth, viewportHeight);
}

float PlanSumNoise(const float* position, float extent) {
  // Reads only x and z. For x = 1000, z = 2000 and extent 500, the tolerance is 1e-4 + 0.0035 =
  // 0.0036.
  return 1e-4f + 1e-6f * (std::fabs(position[0]) + std::fabs(position[2]) + extent);
}
