// What Save would write, compared with its view state left out: choosing how the design is
// looked at (zooms, the plan tab, the floors shown and worked on, walk or fly and the 3D camera)
// changes nothing the user calls an edit, nor do the selection and the ID counters; every other
// field written does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestDocument.h"
#include "files/Undo.h"
#include "model/DocState.h"
#include "model/HitTest.h"
#include "model/ViewState.h"

namespace {

// Both digests from one write are those two writes give.
void ExpectOneWriteGivesBoth() {
  const DesignDigests both = DesignAndSavedDigests();
  EXPECT_EQ(both.design, DesignAloneDigest());
  EXPECT_EQ(both.saved, SavedDesignDigest(true));
}

struct Change {
  const char* name;
  std::function<void(TestDocument&)> apply;
};

TEST(SavedDesignDigest, TheViewStateSelectionAndCountersAreLeftOutAndNothingElse) {
  const std::vector<Change> view = {
      {"plan zoom", [](TestDocument& d) { d.ds()->zoomFactor *= 2; }},
      {"eye point", [](TestDocument& d) { d.ds()->viewPoint.floatH += 40; }},
      {"plan tab", [](TestDocument& d) { d.ds()->currentPlanMask ^= 4; }},
      {"walk or fly", [](TestDocument& d) { d.ds()->navigationMode = d.ds()->navigationMode == 1 ? 2 : 1; }},
      {"walk camera", [](TestDocument& d) { d.ds()->walkEyePoint().floatV += 12; }},
      {"fly centre", [](TestDocument& d) { d.ds()->flyCenter().floatH -= 30; }},
      {"floor worked on", [](TestDocument& d) {
         d.model.itsLayers->selectable = 0;
         d.model.itsLayers->next->selectable = 1;
       }},
      {"floor hidden", [](TestDocument& d) { d.model.itsLayers->next->visible = 0; }},
  };
  const std::vector<Change> neither = {
      {"selection", [](TestDocument& d) { SelectObj(d.model.itsLayers->firstObject, kSelectOff, 0); }},
      {"ID counters", [](TestDocument& d) { d.ds()->nextObjectID += 5, d.ds()->nextPointID += 9; }},
      {"changed flag", [](TestDocument& d) { d.ds()->documentChanged = 1; }},
  };
  const std::vector<Change> design = {
      {"a point", [](TestDocument& d) { d.model.itsLayers->firstObject->firstPoint->position[0] += 1; }},
      {"a tool default", [](TestDocument& d) { d.ds()->wallThickness += 1; }},
      {"growth level", [](TestDocument& d) { d.ds()->plantAge += 1; }},
      {"a floor's height", [](TestDocument& d) { d.model.itsLayers->height += 12; }},
  };
  auto run = [](const Change& c, bool viewChanges, bool designChanges) {
    SCOPED_TRACE(c.name);
    TestDocument doc;
    Objex* line = doc.addObject(kObjLine, false, {{0, 0}, {120, 40}});
    SelectObj(line, kSelectOn, 0);
    const Digest128 without = SavedDesignDigest(false), with = SavedDesignDigest(true);
    ExpectOneWriteGivesBoth();
    c.apply(doc);
    ExpectOneWriteGivesBoth();
    const ViewState changed = TakeViewState(doc.model);
    EXPECT_EQ(SavedDesignDigest(false) != without, designChanges);
    EXPECT_EQ(SavedDesignDigest(true) != with, designChanges || viewChanges);
    // The design is put back as it stood.
    const ViewState after = TakeViewState(doc.model);
    EXPECT_EQ(after.fields, changed.fields);
    EXPECT_EQ(after.layers, changed.layers);
  };
  for (const Change& c : view) run(c, true, false);
  for (const Change& c : neither) run(c, false, false);
  for (const Change& c : design) run(c, false, true);
}

}  // namespace
