// The view state a design file keeps and the program restores, which no user calls an edit:
// how the plan is looked at (its zooms, the view's eye point and working plane, the plan tab
// shown, the floors shown and the one worked on) and how the 3D window is (walk or fly, its
// camera, its elevation views). Choosing them, navigating in the 3D window included, marks no
// design changed; the walk camera placed in the plan (the view point tool, the camera marker)
// is the user's edit and marks it. Two designs are compared without them by clearing them in
// both.
#pragma once
#include <cstdint>
#include <vector>

struct DocState;
class ZLKDocumentModel;

// The view state of a design, as taken; put back whole.
struct ViewState {
  std::vector<uint8_t> fields;  // the DocState fields, in the order of the one list
  std::vector<uint8_t> layers;  // each layer's shown and pickable flags, in the order of the layers
};

ViewState TakeViewState(const ZLKDocumentModel& doc);
// Puts back what TakeViewState took from this design (its layers as they were then).
void PutViewState(const ViewState& state, ZLKDocumentModel* doc);
// Every field of the view state to zero and every layer shown and pickable: the same for any
// two designs.
void ClearViewState(ZLKDocumentModel* doc);
