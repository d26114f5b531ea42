// The stored boxes of the objects that carry attachments (walls with their openings and
// fixtures, decks with their steps, roofs and roof panels with their skylights and cut-outs):
// after every road that refits the attachments, each stored box is the box a fresh computation
// gives, so that what is drawn at the box (a deck's label) stands where a new drawing of the
// object would put it.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/DocumentModel.h"
#include "model/Grouping.h"
#include "model/Records.h"

// Whether the object carries attachments whose places its box takes in.
inline bool OwnsAttachments(const Objex* o) {
  if (!o || !o->firstChild) return false;
  switch (o->type) {
    case kObjWall: case kObjDeck: case kObjRoof: case kObjRoofPanel:
      return true;
    default:
      return false;
  }
}

// The object's box as computed afresh now (its stored box is left as it was).
struct FreshBoxes {
  FloatRect plan;
  Float3DRect box;
};
inline FreshBoxes FreshBoxesOf(Objex* o) {
  const FloatRect plan = o->bounds;
  const Float3DRect box = o->bounds3D;
  UpdateObjectBounds(o);
  FreshBoxes fresh{o->bounds, o->bounds3D};
  o->bounds = plan;
  o->bounds3D = box;
  return fresh;
}

// Calls f on every attachment owner of the floors, at every depth of the users' groups.
template <typename F>
void ForEachAttachmentOwner(Layer* layers, F&& f) {
  auto walk = [&](auto&& self, Objex* o) -> void {
    for (; o; o = o->next) {
      if (OwnsAttachments(o)) f(o);
      if (o->type == kObjGroup) self(self, o->firstChild);
    }
  };
  for (Layer* l = layers; l; l = l->next) walk(walk, l->firstObject);
}

// An empty string when the stored box of every attachment owner is its fresh one (within
// `tolerance` plan units), else which is not.
inline std::string StaleOwnerBoxes(Layer* layers, float tolerance = 0.01f) {
  std::string stale;
  ForEachAttachmentOwner(layers, [&](Objex* o) {
    const FreshBoxes fresh = FreshBoxesOf(o);
    const float plan[4][2] = {{o->bounds.floatLeft, fresh.plan.floatLeft},
                              {o->bounds.floatRight, fresh.plan.floatRight},
                              {o->bounds.floatTop, fresh.plan.floatTop},
                              {o->bounds.floatBottom, fresh.plan.floatBottom}};
    const float box[6][2] = {{o->bounds3D.floatLeft, fresh.box.floatLeft},
                             {o->bounds3D.floatRight, fresh.box.floatRight},
                             {o->bounds3D.floatBack, fresh.box.floatBack},
                             {o->bounds3D.floatFront, fresh.box.floatFront},
                             {o->bounds3D.floatTop, fresh.box.floatTop},
                             {o->bounds3D.floatBottom, fresh.box.floatBottom}};
    bool off = false;
    for (const auto& v : plan) off |= !(std::fabs(v[0] - v[1]) <= tolerance);
    for (const auto& v : box) off |= !(std::fabs(v[0] - v[1]) <= tolerance);
    if (off)
      stale += "type " + std::to_string(o->type) + " stored plan box x " + std::to_string(o->bounds.floatLeft) + ".." +
               std::to_string(o->bounds.floatRight) + " z " + std::to_string(o->bounds.floatTop) + ".." +
               std::to_string(o->bounds.floatBottom) + ", fresh x " + std::to_string(fresh.plan.floatLeft) + ".." +
               std::to_string(fresh.plan.floatRight) + " z " + std::to_string(fresh.plan.floatTop) + ".." +
               std::to_string(fresh.plan.floatBottom) + "; ";
  });
  return stale;
}
