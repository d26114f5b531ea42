// Planar transforms, unit conversion and the zoom arithmetic of the current document.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "TestDocument.h"
#include "model/LineGeometry.h"
#include "model/PlanarTransforms.h"

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}

// A whole number of quarter turns moves a point exactly: one turn lands where the axes swap,
// and four of them, or two half turns, give the point back bit for bit (far from the origin
// too, where a turn through the sine and cosine rounded the point away), either way round.
TEST(PlanarTransforms, QuarterTurnsAreExact) {
  const float points[][2] = {{1500, 120}, {0, 0}, {-240.5f, 37.25f}, {1052.5f, -1186.75f}};
  const float centres[][2] = {{0, 0}, {700.5f, 450.25f}, {-1200, 35}};
  for (const auto& c : centres)
    for (const auto& p : points) {
      for (const float way : {1.0f, -1.0f}) {
        float x = p[0], y = p[1];
        Rotate(&x, &y, c[0], c[1], way * kPi / 2);
        EXPECT_EQ(x, c[0] + way * (p[1] - c[1])) << p[0] << ", " << p[1];
        EXPECT_EQ(y, c[1] - way * (p[0] - c[0])) << p[0] << ", " << p[1];
        for (int i = 0; i < 3; ++i) Rotate(&x, &y, c[0], c[1], way * kPi / 2);
        EXPECT_EQ(x, p[0]);
        EXPECT_EQ(y, p[1]);
        for (int i = 0; i < 2; ++i) Rotate(&x, &y, c[0], c[1], way * kPi);
        EXPECT_EQ(x, p[0]);
        EXPECT_EQ(y, p[1]);
      }
      float x = p[0], y = p[1];
      Rotate(&x, &y, c[0], c[1], 3 * kPi / 2);
      Rotate(&x, &y, c[0], c[1], kPi / 2);
      EXPECT_EQ(x, p[0]);
      EXPECT_EQ(y, p[1]);
    }
}

// A handle turned by whole quarters has its components swapped and negated and nothing added: a
// component at -0 (a flip or a scale to no depth leaves one) keeps its sign, and four quarter
// turns, or two half turns, either way round, give the handle back to the bit. Other angles
// turn it as a point about the origin.
TEST(PlanarTransforms, QuarterTurnsOfAHandleKeepItsBits) {
  const float handles[][2] = {{1.68e-5f, -0.0f}, {-0.0f, 19.25f}, {-12.5f, 0.0f}, {-0.0f, -0.0f}};
  auto same = [](float a, float b) { return std::signbit(a) == std::signbit(b) && a == b; };
  for (const auto& h : handles)
    for (const float way : {1.0f, -1.0f}) {
      float x = h[0], y = h[1];
      RotateVector(&x, &y, way * kPi / 2);
      EXPECT_TRUE(same(x, way > 0 ? h[1] : -h[1])) << h[0] << ", " << h[1];
      EXPECT_TRUE(same(y, way > 0 ? -h[0] : h[0])) << h[0] << ", " << h[1];
      for (int i = 0; i < 3; ++i) RotateVector(&x, &y, static_cast<float>(way * 90 * 0.017453292519943295));
      EXPECT_TRUE(same(x, h[0]) && same(y, h[1])) << h[0] << ", " << h[1];
      for (int i = 0; i < 2; ++i) RotateVector(&x, &y, way * kPi);
      EXPECT_TRUE(same(x, h[0]) && same(y, h[1])) << h[0] << ", " << h[1];
    }
  float x = 10, y = 0, px = 10, py = 0;
  RotateVector(&x, &y, static_cast<float>(45 * 0.017453292519943295));
  Rotate(&px, &py, 0, 0, static_cast<float>(45 * 0.017453292519943295));
  EXPECT_EQ(x, px);
  EXPECT_EQ(y, py);
}

// A turn by whole quarters, as typed in degrees or radians, either way round, moves a point by its
// offsets from the centre swapped and negated, to the bit.
TEST(PlanarTransforms, QuarterTurnsTypedInDegreesOrRadians) {
  const float expected[4][2] = {{150, -120}, {-25, -295}, {-200, -120}, {-25, 55}};
  for (int k = -4; k <= 8; ++k)
    for (const float angle : {static_cast<float>(k * 90 * 0.017453292519943295), static_cast<float>(k * kPi / 2)}) {
      float x = 150, y = -120;
      Rotate(&x, &y, -25, -120, angle);
      const auto& e = expected[((k % 4) + 4) % 4];
      EXPECT_EQ(x, e[0]) << k << " quarters";
      EXPECT_EQ(y, e[1]) << k << " quarters";
    }
  // Anything else turns by the point's length and angle.
  float x = 150, y = -120;
  Rotate(&x, &y, -25, -120, static_cast<float>(45 * 0.017453292519943295));
  EXPECT_NEAR(x, -25 + 175 / std::sqrt(2.0f), 1e-3);
  EXPECT_NEAR(y, -120 - 175 / std::sqrt(2.0f), 1e-3);
}

// A turn moves each point where the exact turn puts it, wherever it stands: level with the
// centre, just off level or just off plumb, on either side, turned either way. (The angle of a
// point taken from its cosine alone lost an offset of a tenth of a unit across one of 355: the
// point nearly level with the centre landed that far along its circle from where it belonged,
// and its mirror image, nearly plumb, did not.)
TEST(PlanarTransforms, ATurnMovesEveryPointWhereTheExactTurnPutsIt) {
  const float cx = -148, cz = 122;
  const float offsets[][2] = {{355.3576f, -0.0848f}, {355.3576f, 0.0848f}, {-355.3576f, -0.0848f},
                              {-355.3576f, 0.0848f}, {-0.0848f, 355.3576f}, {0.0848f, -355.3576f},
                              {355.3576f, 0}, {0, 355.3576f}, {20, 1e-3f}};
  for (const auto& o : offsets)
    for (const float angle : {0.5235988f, -0.5235988f, 1.0f, -2.5f}) {
      SCOPED_TRACE(testing::Message() << "offset (" << o[0] << ", " << o[1] << ") angle " << angle);
      float x = cx + o[0], z = cz + o[1];
      Rotate(&x, &z, cx, cz, angle);
      const double radius = std::hypot(double(o[0]), double(o[1]));
      EXPECT_NEAR(std::hypot(double(x) - cx, double(z) - cz), radius, 1e-3);
      // Where the exact turn puts it (the plan's y runs down the screen: a positive angle turns
      // a point from +x toward -z).
      const double c = std::cos(double(angle)), s = std::sin(double(angle));
      EXPECT_NEAR(x, cx + o[0] * c + o[1] * s, 2e-3);
      EXPECT_NEAR(z, cz - o[0] * s + o[1] * c, 2e-3);
    }
  float length = 0;
  EXPECT_NEAR(GetLineLengthAndAngle(0, 0, 355.3576f, -0.0848f, &length), std::atan2(0.0848, 355.3576), 1e-7);
  EXPECT_NEAR(GetLineLengthAndAngle(0, 0, 355.3576f, 0.0848f, &length), 2 * std::numbers::pi - std::atan2(0.0848, 355.3576), 1e-6);
}

// A transform takes the centre the last one held while the selection's box is the one it left,
// within the float noise of a flip flipped back: left by a few of its last bits either way, the
// box keeps the centre; moved by a visible amount, or in another design, a centre is taken
// afresh. (An exact comparison took a fresh centre 20 units away when two flips gave a box back
// a hundred-thousandth off, and kept the held one when they gave it back exactly.)
TEST(PlanarTransforms, AHeldCentreOutlivesTheNoiseOfABoxGivenBack) {
  int design = 0, other = 0;
  HeldTransformCentre held;
  Float3DRect box{};
  box.floatLeft = -176.478897f;
  box.floatRight = 271.388275f;
  box.floatTop = -1.574807f;
  box.floatBottom = 0.000009f;
  box.floatBack = -120;
  box.floatFront = 200;
  const float kept[3] = {41.71f, 0, -50.53f};
  HoldTransformCentre(&design, box, kept, &held);
  for (const float noise : {0.0f, 1.5e-5f, -3e-5f}) {
    Float3DRect again = box;
    again.floatLeft += noise;
    again.floatFront -= noise;
    float centre[3] = {};
    TransformCentre(&design, again, held, centre);
    EXPECT_FLOAT_EQ(centre[0], kept[0]) << noise;
    EXPECT_FLOAT_EQ(centre[2], kept[2]) << noise;
  }
  for (const float moved : {0.5f, -0.01f}) {
    Float3DRect again = box;
    again.floatLeft += moved;
    float centre[3] = {};
    TransformCentre(&design, again, held, centre);
    EXPECT_NEAR(centre[0], (again.floatLeft + again.floatRight) / 2, 1e-3) << moved;
    EXPECT_NEAR(centre[2], 40, 1e-3) << moved;
  }
  float centre[3] = {};
  TransformCentre(&other, box, held, centre);
  EXPECT_NEAR(centre[2], 40, 1e-3);
}

TEST(PlanarTransforms, ElementaryTransforms) {
  EXPECT_FLOAT_EQ(GetScale(5, 5, 5), 1);
  EXPECT_FLOAT_EQ(GetScale(10, 20, 0), 2);
  EXPECT_FLOAT_EQ(GetTranslate(3, 10), 7);
  EXPECT_NEAR(GetRotate(0, 3 * kPi / 2), -kPi / 2, 1e-6);
  EXPECT_NEAR(GetRotate(kPi / 2, 3 * kPi / 4), kPi / 4, 1e-6);
  EXPECT_LT(GetRotate(0, kPi), 0);  // single-precision π lies above π

  float x = 10, y = 0;
  Rotate(&x, &y, 0, 0, kPi / 2);
  EXPECT_NEAR(x, 0, 1e-5);
  EXPECT_NEAR(y, -10, 1e-5);
  x = 3, y = 4;
  Rotate(&x, &y, 3, 4, 1);
  EXPECT_FLOAT_EQ(x, 3);
  EXPECT_FLOAT_EQ(y, 4);

  x = 2, y = 3;
  Scale(&x, &y, 1, 1, 2, 3);
  EXPECT_FLOAT_EQ(x, 3);
  EXPECT_FLOAT_EQ(y, 7);

  // Reference on the origin's horizontal: only y moves; on its vertical: only x.
  x = 5, y = 8;
  Shear(10, 0, 10, 6, &x, &y, 0, 0);
  EXPECT_FLOAT_EQ(x, 5);
  EXPECT_FLOAT_EQ(y, 11);
  x = 5, y = 8;
  Shear(0, 10, 4, 10, &x, &y, 0, 0);
  EXPECT_FLOAT_EQ(x, 8.2f);
  EXPECT_FLOAT_EQ(y, 8);
  x = 10, y = 10;
  Shear(10, 10, 15, 12, &x, &y, 0, 0);
  EXPECT_FLOAT_EQ(x, 15);
  EXPECT_FLOAT_EQ(y, 12);
}

TEST(PlanarTransforms, UnitConversions) {
  EXPECT_FLOAT_EQ(ConvertMetersToInches(1), 39.37f);
  EXPECT_NEAR(ConvertInchesToMeters(ConvertMetersToInches(1)), 1, 1e-6);
  EXPECT_FLOAT_EQ(ConvertFeetToInches(2), 24);
  EXPECT_FLOAT_EQ(ConvertInchesToYards(72), 2);
  EXPECT_FLOAT_EQ(ConvertMilesToInches(1), 63360);
  EXPECT_NEAR(ConvertCMToInches(100), 39.37f, 1e-4);
  EXPECT_NEAR(ConvertInchesToMM(0.03937f), 1, 1e-6);
  EXPECT_FLOAT_EQ(ConvertInchesToPixels(2), 144);

  TestDocument doc;
  DocState* ds = doc.ds();
  ds->worldUnits = 2;  // feet
  EXPECT_FLOAT_EQ(ConvertWorldToScreen(12, ds, 0), 288);
  EXPECT_FLOAT_EQ(ConvertScreenToWorld(288, ds, 0), 12);
  EXPECT_FLOAT_EQ(ConvertWorldToScreen(12, ds, 1), 288 * 0.6f);
  EXPECT_FLOAT_EQ(ConvertWorldToScreen(12, nullptr, 1), 12);
  // Every world unit, both ways (inches per unit; index 0 and 1 are inches).
  const float inchesPer[] = {1, 1, 12, 36, 63360, 0.03937f, 0.3937f, 3.937f, 39.37f};
  for (int16_t unit = 0; unit <= 8; ++unit) {
    ds->worldUnits = unit;
    EXPECT_NEAR(GetInchesFromWorld(2, ds), 2 * inchesPer[unit], 2e-6f * inchesPer[unit]) << unit;
    EXPECT_NEAR(GetWorldFromInches(2 * inchesPer[unit], ds), 2, 1e-5f) << unit;
  }
  ds->worldUnits = 2;
  // A plan scale that is no usable number is computed with the default.
  for (float bad : {0.0f, -36.0f, NAN, INFINITY}) {
    ds->planScale = bad;
    EXPECT_FLOAT_EQ(ConvertWorldToScreen(12, ds, 0), 288);
    EXPECT_FLOAT_EQ(ConvertScreenToWorld(288, ds, 0), 12);
  }
}

TEST(PlanarTransforms, ZoomArithmetic) {
  TestDocument doc;
  DocState* ds = doc.ds();
  ds->zoomFactor = 0.6f;
  EXPECT_EQ(ZoomL(10), 6);
  EXPECT_EQ(ZoomL(-10), -5);
  EXPECT_EQ(UnzoomL(6), 10);
  EXPECT_NEAR(UnzoomF(ZoomF(123.4f)), 123.4f, 1e-4);
  FloatRect fr{10, 20, 30, 40};
  ZoomFRect(&fr);
  EXPECT_FLOAT_EQ(fr.floatRight, 24);
  UnzoomFRect(&fr);
  EXPECT_NEAR(fr.floatRight, 40, 1e-4);

  RECT r{60000, 60000, 60000, 60000};
  ZoomLRect(&r);
  EXPECT_EQ(r.left, 36000);
  r = {60000, 10, 60000, 10};
  ZoomRect(&r);
  EXPECT_EQ(r.left, -29536);
  EXPECT_EQ(r.top, 6);

  Poinz* p = CreatePoint(1, 0, 0, 0, 5, 5, 10, 10, 10, 2, 0, 2, 0, 0, 0, nullptr);
  ZoomPoinz(p);
  EXPECT_FLOAT_EQ(p->position[0], 6);
  EXPECT_FLOAT_EQ(p->position[1], 6);
  EXPECT_FLOAT_EQ(p->position[2], 10);
  EXPECT_EQ(p->inHandle[0], 0);
  EXPECT_FLOAT_EQ(p->inHandle[1], 3);
  EXPECT_FLOAT_EQ(p->outHandle[0], 1.2f);
  EXPECT_FLOAT_EQ(p->outHandle[2], 2);
  free(p);

  ds->zoomFactor = 0.75f;
  EXPECT_EQ(ZoomL(10), 8);

  ds->zoomFactor = 1.0f;
  r = {60000, 60000, 60000, 60000};
  ZoomRect(&r);
  EXPECT_EQ(r.left, 60000);
  EXPECT_EQ(ZoomF(7.25f), 7.25f);

  ZLKDocumentModel* saved = gCurDocument;
  gCurDocument = nullptr;
  EXPECT_EQ(ZoomF(7.25f), 7.25f);
  EXPECT_EQ(UnzoomL(7), 7);
  gCurDocument = saved;
}

// A zoom factor read from a file can be anything; no conversion divides by zero or overflows.
TEST(PlanarTransforms, HostileZoomFactorsStayFinite) {
  TestDocument doc;
  for (float bad : {0.0f, -0.6f, NAN, INFINITY, 1e30f, 1e-30f}) {
    doc.ds()->zoomFactor = bad;
    EXPECT_TRUE(std::isfinite(ZoomF(100)));
    EXPECT_TRUE(std::isfinite(UnzoomF(100)));
    EXPECT_GT(UnzoomF(100), 0);
    (void)UnzoomL(2000000000);
    (void)ZoomL(2000000000);
    RECT r{1, 2, 3, 4};
    ZoomRect(&r);
  }
  doc.ds()->zoomFactor = 0;
  EXPECT_EQ(ZoomF(5), 5);
}

TEST(PlanarTransforms, MinimumZoomByLotSize) {
  TestDocument doc;
  DocState* ds = doc.ds();
  EXPECT_FLOAT_EQ(GetMinZoom(), 0.06f);  // 200 x 200 ft is not above 200
  ds->lotSize = {200.5f, 10};
  EXPECT_FLOAT_EQ(GetMinZoom(), 0.055f);
  ds->lotSize = {90, 90};
  EXPECT_FLOAT_EQ(GetMinZoom(), 0.045f);
  ds->lotSize = {10, 1200};
  EXPECT_FLOAT_EQ(GetMinZoom(), 0.015f);
  ds->lotSize = {500, 500};
  ds->lotSizeUnits = 2;
  EXPECT_FLOAT_EQ(GetMinZoom(), 0.01f);
  // Metres across or down alone: 400 m is 1312 ft, above 1000.
  for (const FloatPoint size : {FloatPoint{400, 10}, FloatPoint{10, 400}}) {
    ds->lotSize = size;
    EXPECT_FLOAT_EQ(GetMinZoom(), 0.015f) << size.floatH << " x " << size.floatV;
  }
  ds->lotSize = {NAN, NAN};
  EXPECT_FLOAT_EQ(GetMinZoom(), 0.045f);
  ZLKDocumentModel* saved = gCurDocument;
  gCurDocument = nullptr;
  EXPECT_FLOAT_EQ(GetMinZoom(), 0.01f);
  gCurDocument = saved;
}

TEST(PlanarTransforms, MaximumZoomByPlanExtent) {
  TestDocument doc;
  DocState* ds = doc.ds();
  ds->zoomFactor = 0.6f;
  EXPECT_EQ(PinMaxZoom(ds), 0);
  EXPECT_FLOAT_EQ(ds->zoomFactor, 0.6f);
  ds->zoomFactor = 7;
  EXPECT_EQ(PinMaxZoom(ds), 1);
  EXPECT_FLOAT_EQ(ds->zoomFactor, 6);

  ds->planBounds = {2400, 2400, -2400, -2400};  // inverted: same extent
  ds->zoomFactor = 7;
  EXPECT_EQ(PinMaxZoom(ds), 1);
  EXPECT_FLOAT_EQ(ds->zoomFactor, 6);

  // Tall or wide: the larger extent (4800) counts, whichever side it is on.
  for (const FloatRect bounds : {FloatRect{-2400, 0, 2400, 100}, FloatRect{0, -2400, 100, 2400}}) {
    ds->planBounds = bounds;
    ds->zoomFactor = 7;
    EXPECT_EQ(PinMaxZoom(ds), 1);
    EXPECT_FLOAT_EQ(ds->zoomFactor, 6);
  }

  ds->planBounds = {-32000, -32000, 32000, 32000};  // the whole-number limit would be 0
  ds->zoomFactor = 1;
  EXPECT_EQ(PinMaxZoom(ds), 1);
  EXPECT_FLOAT_EQ(ds->zoomFactor, 0.5f);

  ds->planBounds = {0, 0, 0, 0};
  ds->zoomFactor = 3;
  EXPECT_EQ(PinMaxZoom(ds), 0);
  EXPECT_FLOAT_EQ(ds->zoomFactor, 3);
  EXPECT_EQ(PinMaxZoom(nullptr), 0);
}
