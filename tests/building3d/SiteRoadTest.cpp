// The site and deck kinds on the road to 3D: a deck's skirting and posts, a path's surface and
// a photo's picture plane become plane objects of the object being built.
#include <gtest/gtest.h>

#include <map>

#include "SceneTestSupport.h"
#include "ShownLiveView.h"
#include "TestDocument.h"
#include "building3d/Decks3D.h"
#include "building3d/Paths3D.h"
#include "building3d/RenderRoad.h"
#include "building3d/Skirting3D.h"
#include "model/DeckFields.h"
#include "model/Services.h"
#include "model/StairFields.h"

namespace {


// Fixture whose ByPartType counts, by part type, the plane objects in the scene list that were
// built from one given object.
struct SiteRoad : SceneTest {
  ShownLiveView view;
  // Frees the scene each test has rendered into.
  ~SiteRoad() override { FreeScene(); }
  static std::map<int, int> ByPartType(const Objex* base) {
    std::map<int, int> out;
    for (PlaneObject* po = gGLPlaneObjects; po; po = po->next)
      if (po->base2DObject == base) ++out[po->partType];
    return out;
  }
};

TEST_F(SiteRoad, DeckPartsAndSurfaceBecomePlaneObjectsOfTheDeck) {
  Objex* deck = doc.addObject(kObjDeck, true, {{0, 0}, {100, 0}, {100, 80}, {0, 80}});
  deck->levels = 1;
  deck->capped = 1;
  DeckHeightOf(deck) = 24;
  // Each of the four outline points gets the same elevation, post flag and railing height, so
  // every side is built alike.
  for (Poinz* p = deck->firstPoint; p; p = p->next) {
    p->position[1] = -48;
    p->segmentFlags = kDeckSegmentPost;
    RailingHeightOf(p) = 36;
  }
  Update3DDeck(deck);
  RenderSingleObject(deck);
  auto byType = ByPartType(deck);
  // One skirting face for each of the deck's four sides.
  EXPECT_EQ(byType[kObjSkirting], 4);
  EXPECT_GE(byType[kObjRailPart], 4);
  EXPECT_GE(byType[kObjDeck], 1);
}

TEST_F(SiteRoad, PathSurfaceAndPhotoPlaneAreBuilt) {
  Objex* path = doc.addObject(kObjPath, false, {{0, 0}, {200, 0}});
  path->width = 36;
  path->extraFlags = 1;  // straight
  Update3DPath(path);
  RenderSingleObject(path);
  EXPECT_GE(ByPartType(path)[kObjPathSurface], 1);

  Objex* photo = doc.addObject(kObjPhotoView, false, {{0, 0}, {100, 0}});
  PhotoHeightOf(photo) = 50;
  Update3DPhoto(photo);
  RenderSingleObject(photo);
  // Set if any plane object from the photo is a photo surface of render kind 131.
  bool picture = false;
  for (PlaneObject* po = gGLPlaneObjects; po; po = po->next)
    picture |= po->base2DObject == photo && po->partType == kObjPhotoSurface && po->renderKind == 131;
  EXPECT_TRUE(picture);
}

}  // namespace
