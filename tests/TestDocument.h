// A document for core tests: a model with a DocState and the three floors,
// made current for the life of the fixture and freed afterwards.
#pragma once
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "model/Attachments.h"
#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/Records.h"


struct TestDocument {
  ZLKDocumentModel model;
  ZLKDocumentModel* previous;
  Layer* first = nullptr;
  Layer* second = nullptr;
  Layer* third = nullptr;
  int32_t claimed = 0;

  TestDocument() : previous(gCurDocument) {
    // An id of its own: test programs run side by side share the temporary folder, and two
    // models of one id would restore each other's undo snapshots.
    model.claimDocumentID();
    claimed = model.itsDocID;
    gCurDocument = &model;
    model.itsDocState = CreateDocState();
    first = CreateLayer("First Floor", 1, 1, nullptr);
    second = CreateLayer("Second Floor", 1, 0, nullptr);
    third = CreateLayer("Third Floor", 1, 0, nullptr);
    AppendLayerToDocument(first);
    AppendLayerToDocument(second);
    AppendLayerToDocument(third);
  }

  ~TestDocument() {
    ReleaseModelContents(&model);
    // A test may have named the model otherwise: its files go, and the id drawn is given up.
    model.sanitizeUndoFiles();
    model.itsDocID = claimed;
    model.giveUpDocumentID();
    gCurDocument = previous;
  }

  DocState* ds() { return model.itsDocState; }

  // An object of `type` on `layer` (the current layer by default) through the given
  // plan points (x, z pairs), y = 0.
  Objex* addObject(int16_t type, bool closed, std::initializer_list<std::pair<float, float>> pts,
                   Layer* layer = nullptr) {
    RGBColor black{};
    Objex* o = CreateObject(type, closed, 1, &black, &black, 1, 6, 0, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr);
    for (auto [x, z] : pts)
      AppendPointToObject(CreatePoint(1, 0, 0, 0, 0, 0, x, 0, z, 0, 0, 0, 0, 0, 0, o), o);
    AppendObjectToLayer(o, layer ? layer : model.itsCurLayer);
    return o;
  }

  // A group as Plan > Group makes one (subtype 0, standing at elevation 0) around the floor's
  // object `member`, last among the floor's objects: a user's group around it. Called
  // on the group it gives, it nests `member` a level deeper.
  Objex* groupAround(Objex* member) {
    Layer* layer = member->layer;
    RGBColor black{};
    Objex* g = CreateObject(kObjGroup, 0, 1, &black, &black, 1, 6, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr);
    UnlinkObject(member);
    AppendObjectToLayer(g, layer);
    member->layer = layer;
    AppendChildToObject(member, g);
    return g;
  }
};

// A skylight outline (the definition of a custom skylight's shape) on no layer, through the
// given plan corners.
inline Objex* SkylightOutline(std::initializer_list<std::pair<float, float>> corners) {
  const RGBColor black{};
  Objex* o = CreateObject(kObjSkylightOutline, 1, 1, &black, &black, 1, 6, 0, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr);
  for (auto [x, z] : corners) AppendPointToObject(CreatePoint(1, 0, 0, 0, 0, 0, x, 0, z, 0, 0, 0, 0, 0, 0, o), o);
  o->pointCount = static_cast<int32_t>(corners.size());
  return o;
}

// A skylight outline on no layer, shaped as a diamond 20 across: corners (10, 0), (20, 10),
// (10, 20), (0, 10). On a slope falling diagonally its box's corners lie higher and lower on
// the plane than the diamond itself.
inline Objex* DiamondSkylightOutline() { return SkylightOutline({{10, 0}, {20, 10}, {10, 20}, {0, 10}}); }
