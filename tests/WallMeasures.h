// A wall's measures as a design read from a file gives them: its box, its texture frame with
// each point's place in it, and its point lengths.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "model/Records.h"
#include "model/Services.h"
#include "model/TextureFace.h"
#include "model/Types.h"

// What the reader measures on a wall, taken as it stands.
struct WallMeasures {
  FloatRect box, frame, frame2;
  Float3DRect box3D;
  int16_t plane = 0;
  std::vector<float> points;  // each point's texture place and lengths
};

inline WallMeasures TakeWallMeasures(const Objex* wall) {
  WallMeasures m{wall->bounds, wall->textureRect, wall->textureRect2, wall->bounds3D, wall->auxShort, {}};
  for (const Poinz* p = wall->firstPoint; p; p = p->next)
    m.points.insert(m.points.end(), {p->texU, p->texV, p->pathLength, p->ringLength});
  return m;
}

// Measures the wall as reading it does: its texture frame and point lengths from its points,
// then its body and its attachments rebuilt, which measure its box.
inline void MeasureAsRead(Objex* wall) {
  SetTextureFaceUV(wall);
  SetObjectPointLengths(wall);
  Update3DWall(wall);
  UpdateAllWallAttachments(wall);
}

inline void ExpectSameRect(const FloatRect& a, const FloatRect& b, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_FLOAT_EQ(a.floatLeft, b.floatLeft);
  EXPECT_FLOAT_EQ(a.floatTop, b.floatTop);
  EXPECT_FLOAT_EQ(a.floatRight, b.floatRight);
  EXPECT_FLOAT_EQ(a.floatBottom, b.floatBottom);
}

inline void ExpectMeasuredAsRead(Objex* wall) {
  ASSERT_NE(wall, nullptr);
  ASSERT_EQ(wall->type, kObjWall);
  const WallMeasures held = TakeWallMeasures(wall);
  MeasureAsRead(wall);
  const WallMeasures read = TakeWallMeasures(wall);
  ExpectSameRect(held.box, read.box, "box");
  ExpectSameRect(held.frame, read.frame, "texture frame");
  ExpectSameRect(held.frame2, read.frame2, "second texture frame");
  const auto sides = [](const Float3DRect& b) {
    return std::vector<float>{b.floatTop, b.floatLeft, b.floatBack, b.floatBottom, b.floatRight, b.floatFront};
  };
  EXPECT_EQ(sides(held.box3D), sides(read.box3D)) << "3D box";
  EXPECT_EQ(held.plane, read.plane);
  ASSERT_EQ(held.points.size(), read.points.size());
  for (size_t i = 0; i < held.points.size(); ++i) EXPECT_FLOAT_EQ(held.points[i], read.points[i]) << "point value " << i;
}

