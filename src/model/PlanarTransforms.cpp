// Elementary 2D transforms of one point, unit conversion between inches, world
// units and plan units, and the zoom arithmetic of the current document.
#include "model/PlanarTransforms.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/LineGeometry.h"
#include "model/Records.h"

namespace {

constexpr float kDefaultPlanScale = 36.0f;
constexpr float kMinUsablePlanScale = 0.001f;
constexpr float kMinUsableZoom = 0.001f;
constexpr float kMaxUsableZoom = 1000.0f;

// trunc(v + 0.5) kept within the 32-bit range.
int32_t RoundHalfUpTruncated(double v) {
  v += 0.5;
  if (std::isnan(v)) return 0;
  v = std::clamp(v, -2147483648.0, 2147483647.0);
  return static_cast<int32_t>(v);
}

}  // namespace

void Translate(float* x, float* y, float dx, float dy) {
  if (!x || !y) return;
  *x += dx;
  *y += dy;
}

float GetTranslate(float a, float b) { return b - a; }

void Scale(float* x, float* y, float cx, float cy, float sx, float sy) {
  if (!x || !y) return;
  *x = cx + (*x - cx) * sx;
  *y = cy + (*y - cy) * sy;
}

float GetScale(float a, float b, float c) {
  float denominator = a - c;
  if (denominator == 0) return 1.0f;
  return (b - c) / denominator;
}

void Shear(float ax, float ay, float bx, float by, float* x, float* y, float cx, float cy) {
  if (!x || !y) return;
  float h = (ay - cy) == 0 ? 0.0f : (*y - cy) / (ay - cy) * (bx - ax);
  if (ax - cx == 0) {
    *x += h;
    return;
  }
  float v = (*x - cx) / (ax - cx) * (by - ay);
  *x += h;
  *y += v;
}

namespace {

// The number of quarter turns (0 to 3) an angle is, or -1 when it is not a whole number of them.
int WholeQuarterTurns(float angle) {
  const double quarters = static_cast<double>(angle) / (std::numbers::pi / 2);
  const double whole = std::nearbyint(quarters);
  if (!std::isfinite(quarters) || std::fabs(quarters - whole) >= 1e-6) return -1;
  return static_cast<int>(std::fmod(whole, 4.0) + 4.0) % 4;
}

}  // namespace

void Rotate(float* x, float* y, float cx, float cy, float angle) {
  if (!x || !y) return;
  // A whole number of quarter turns moves the point exactly (the polar road rounds through a
  // sine and cosine of the angle, and four quarter turns would not give the point back).
  if (const int quarters = WholeQuarterTurns(angle); quarters >= 0) {
    const double dx = static_cast<double>(*x) - cx, dy = static_cast<double>(*y) - cy;
    double rx = dx, ry = dy;
    switch (quarters) {
      case 1: rx = dy, ry = -dx; break;
      case 2: rx = -dx, ry = -dy; break;
      case 3: rx = -dy, ry = dx; break;
      default: break;
    }
    *x = static_cast<float>(cx + rx);
    *y = static_cast<float>(cy + ry);
    return;
  }
  float length = 0;
  float a = GetLineLengthAndAngle(cx, cy, *x, *y, &length);
  float dx = 0, dy = 0;
  GetPointFromLengthAndAngle(a + angle, length, &dx, &dy);
  *x = cx + dx;
  *y = cy + dy;
}

void RotateVector(float* x, float* y, float angle) {
  if (!x || !y) return;
  // A whole number of quarter turns swaps and negates the components and adds nothing, so a
  // component at -0 keeps its sign through them (a turn about the origin would add the centre's
  // 0 and drop it) and four quarter turns give the vector back to the bit.
  const float vx = *x, vy = *y;
  switch (WholeQuarterTurns(angle)) {
    case 0: return;
    case 1: *x = vy, *y = -vx; return;
    case 2: *x = -vx, *y = -vy; return;
    case 3: *x = -vy, *y = vx; return;
    default: Rotate(x, y, 0, 0, angle); return;
  }
}

void TransformCentre(const void* design, const Float3DRect& box, const HeldTransformCentre& held, float centre[3]) {
  // The box the last transform left, within the float noise of a transform given back (two flips
  // about one centre give a coordinate back only to its last bits): the selection is the one it
  // left, and the turn keeps its centre, whatever way that noise fell.
  const auto same = [](float a, float b) { return std::fabs(a - b) <= 1e-3f + 1e-6f * std::fabs(a); };
  if (design && held.design == design && same(box.floatLeft, held.after.floatLeft) &&
      same(box.floatRight, held.after.floatRight) && same(box.floatTop, held.after.floatTop) &&
      same(box.floatBottom, held.after.floatBottom) && same(box.floatBack, held.after.floatBack) &&
      same(box.floatFront, held.after.floatFront)) {
    for (int k = 0; k < 3; ++k) centre[k] = held.centre[k];
    return;
  }
  // A centre rounded to 0 from below is 0 without its sign: a flip about -0 gives a point on
  // the axis the sign, and the flip back keeps it.
  auto mid = [](float lo, float hi) {
    const double m = std::round((lo + (static_cast<double>(hi) - lo) * 0.5) * 1024.0) / 1024.0;
    return std::isfinite(m) ? static_cast<float>(m) + 0.0f : lo;
  };
  centre[0] = mid(box.floatLeft, box.floatRight);
  centre[1] = mid(box.floatTop, box.floatBottom);
  centre[2] = mid(box.floatBack, box.floatFront);
}

void HoldTransformCentre(const void* design, const Float3DRect& after, const float centre[3], HeldTransformCentre* held) {
  if (!held) return;
  held->design = design;
  held->after = after;
  for (int k = 0; k < 3; ++k) held->centre[k] = centre[k];
}

float GetRotate(float a, float b) {
  constexpr double pi = std::numbers::pi;
  if (static_cast<double>(a) > pi) a = static_cast<float>(a - 2 * pi);
  if (static_cast<double>(b) > pi) b = static_cast<float>(b - 2 * pi);
  return b - a;
}

float ConvertMMToInches(float v) { return static_cast<float>(v * 0.03937); }
float ConvertInchesToMM(float v) { return static_cast<float>(v / 0.03937); }
float ConvertCMToInches(float v) { return static_cast<float>(v * 0.3937); }
float ConvertInchesToCM(float v) { return static_cast<float>(v / 0.3937); }
float ConvertDMToInches(float v) { return static_cast<float>(v * 3.937); }
float ConvertInchesToDM(float v) { return static_cast<float>(v / 3.937); }
float ConvertMetersToInches(float v) { return static_cast<float>(v * 39.37); }
float ConvertInchesToMeters(float v) { return static_cast<float>(v / 39.37); }
float ConvertFeetToInches(float v) { return v * 12.0f; }
float ConvertInchesToFeet(float v) { return v / 12.0f; }
float ConvertYardsToInches(float v) { return v * 36.0f; }
float ConvertInchesToYards(float v) { return v / 36.0f; }
float ConvertMilesToInches(float v) { return v * 63360.0f; }
float ConvertInchesToMiles(float v) { return v / 63360.0f; }
float ConvertInchesToPixels(float v) { return 72.0f * v; }

float UsablePlanScale(const DocState* docState) {
  if (!docState) return kDefaultPlanScale;
  float scale = docState->planScale;
  if (!std::isfinite(scale) || scale <= 0) return kDefaultPlanScale;
  return std::max(scale, kMinUsablePlanScale);
}

float ConvertWorldToScreen(float value, const DocState* docState, int zoom) {
  if (!docState) return value;
  float v = GetInchesFromWorld(value, docState) / UsablePlanScale(docState) * 72.0f;
  return zoom ? ZoomF(v) : v;
}

float ConvertScreenToWorld(float value, const DocState* docState, int zoom) {
  if (!docState) return value;
  float v = GetWorldFromInches(value / 72.0f * UsablePlanScale(docState), docState);
  return zoom ? ZoomF(v) : v;
}

float CurrentZoomFactor() {
  const DocState* ds = CurDocState();
  if (!ds) return 1.0f;
  float f = ds->zoomFactor;
  if (!std::isfinite(f) || f <= 0) return 1.0f;
  return std::clamp(f, kMinUsableZoom, kMaxUsableZoom);
}

float ZoomF(float v) {
  float f = CurrentZoomFactor();
  return f == 1.0f ? v : v * f;
}

float UnzoomF(float v) {
  float f = CurrentZoomFactor();
  return f == 1.0f ? v : v / f;
}

int32_t ZoomL(int32_t v) {
  float f = CurrentZoomFactor();
  return f == 1.0f ? v : RoundHalfUpTruncated(static_cast<double>(f * static_cast<float>(v)));
}

int32_t UnzoomL(int32_t v) {
  float f = CurrentZoomFactor();
  return f == 1.0f ? v : RoundHalfUpTruncated(static_cast<double>(static_cast<float>(v) / f));
}

void ZoomFRect(FloatRect* rect) {
  if (!rect) return;
  rect->floatTop = ZoomF(rect->floatTop);
  rect->floatLeft = ZoomF(rect->floatLeft);
  rect->floatBottom = ZoomF(rect->floatBottom);
  rect->floatRight = ZoomF(rect->floatRight);
}

void UnzoomFRect(FloatRect* rect) {
  if (!rect) return;
  rect->floatTop = UnzoomF(rect->floatTop);
  rect->floatLeft = UnzoomF(rect->floatLeft);
  rect->floatBottom = UnzoomF(rect->floatBottom);
  rect->floatRight = UnzoomF(rect->floatRight);
}

void ZoomLRect(RECT* rect) {
  if (!rect) return;
  rect->left = ZoomL(rect->left);
  rect->top = ZoomL(rect->top);
  rect->right = ZoomL(rect->right);
  rect->bottom = ZoomL(rect->bottom);
}

void ZoomRect(RECT* rect) {
  if (!rect || CurrentZoomFactor() == 1.0f) return;
  rect->left = static_cast<int16_t>(ZoomL(rect->left));
  rect->top = static_cast<int16_t>(ZoomL(rect->top));
  rect->right = static_cast<int16_t>(ZoomL(rect->right));
  rect->bottom = static_cast<int16_t>(ZoomL(rect->bottom));
}

void ZoomPoinz(Poinz* point) {
  if (!point) return;
  float f = CurrentZoomFactor();
  if (f == 1.0f) return;
  point->position[0] *= f;
  point->position[1] *= f;
  point->inHandle[0] *= f;
  point->inHandle[1] *= f;
  point->outHandle[0] *= f;
  point->outHandle[1] *= f;
}

float GetMinZoom() {
  const DocState* ds = CurDocState();
  if (!ds) return 0.01f;
  float w = ds->lotSize.floatH, d = ds->lotSize.floatV;
  if (ds->lotSizeUnits == 2) {
    w = ConvertInchesToFeet(ConvertMetersToInches(w));
    d = ConvertInchesToFeet(ConvertMetersToInches(d));
  }
  struct Row {
    float feet, zoom;
  };
  static constexpr Row kRows[] = {{1500, 0.01f}, {1000, 0.015f}, {500, 0.025f}, {450, 0.035f},
                                  {400, 0.04f},  {350, 0.045f},  {300, 0.05f},  {200, 0.055f},
                                  {100, 0.06f}};
  for (const Row& row : kRows)
    if (w > row.feet || d > row.feet) return row.zoom;
  return 0.045f;
}

int PinMaxZoom(DocState* docState) {
  if (!docState) return 0;
  const FloatRect& b = docState->planBounds;
  // Inverted bounds span the same extent.
  double extent = std::max(std::fabs(static_cast<double>(b.floatRight) - b.floatLeft),
                           std::fabs(static_cast<double>(b.floatBottom) - b.floatTop));
  if (!(extent > 0) || !std::isfinite(extent)) return 0;
  double limit = std::floor(32000.0 / extent);
  // Beyond 32000 units the whole-number limit would be 0: keep the exact ratio instead.
  if (limit < 1) limit = 32000.0 / extent;
  if (docState->zoomFactor > limit) {
    docState->zoomFactor = static_cast<float>(limit);
    return 1;
  }
  return 0;
}

int32_t TruncToInt32(double v) {
  if (!std::isfinite(v)) return v > 0 ? INT32_MAX : (v < 0 ? INT32_MIN : 0);
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}
