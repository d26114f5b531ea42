// The one list of the view state's fields.
#include "model/ViewState.h"

#include <cstddef>
#include <cstring>

#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/Records.h"

namespace {

struct Field {
  size_t offset, size;
};
#define VIEW(m) Field{offsetof(DocState, m), sizeof(DocState::m)}
// The plan's view: the eye point (the grid origin), the working plane, the zooms of the plan,
// the top view and the other views, the plan tab shown and the plans new objects go on, the
// working floor's elevation and the plan bits the floor choice gives new exterior walls. The
// 3D window: walk or fly and its controlled navigation, the walk camera (place, angle, eye
// height, pitch), the fly camera (angles, distance, centre), the elevation view and its scale.
const Field kViewFields[] = {
    VIEW(viewPoint),       VIEW(viewPlane),      VIEW(zoomFactor),       VIEW(printSetting2),
    VIEW(printSetting3),   VIEW(currentPlanMask), VIEW(newObjectPlanMask), VIEW(baseElevation),
    VIEW(wallFoundation),  VIEW(navigationMode), VIEW(navigationSubMode), VIEW(walkAngle),
    VIEW(walkPosition),    VIEW(walkElevation),  VIEW(viewSetting14),     VIEW(flyPitch),
    VIEW(flyAngle),        VIEW(flyAltitude),    VIEW(lookOffset),        VIEW(viewSetting4),
    VIEW(setting159),
};
#undef VIEW

}  // namespace

ViewState TakeViewState(const ZLKDocumentModel& doc) {
  ViewState state;
  if (const DocState* ds = doc.itsDocState) {
    const auto* base = reinterpret_cast<const uint8_t*>(ds);
    for (const Field& f : kViewFields)
      state.fields.insert(state.fields.end(), base + f.offset, base + f.offset + f.size);
  }
  for (const Layer* l = doc.itsLayers; l; l = l->next) {
    state.layers.push_back(l->visible);
    state.layers.push_back(l->selectable);
  }
  return state;
}

void PutViewState(const ViewState& state, ZLKDocumentModel* doc) {
  if (!doc) return;
  if (DocState* ds = doc->itsDocState) {
    auto* base = reinterpret_cast<uint8_t*>(ds);
    size_t at = 0;
    for (const Field& f : kViewFields) {
      if (at + f.size > state.fields.size()) break;
      std::memcpy(base + f.offset, state.fields.data() + at, f.size);
      at += f.size;
    }
  }
  size_t at = 0;
  for (Layer* l = doc->itsLayers; l && at + 2 <= state.layers.size(); l = l->next, at += 2) {
    l->visible = state.layers[at];
    l->selectable = state.layers[at + 1];
  }
}

void ClearViewState(ZLKDocumentModel* doc) {
  if (!doc) return;
  if (DocState* ds = doc->itsDocState) {
    auto* base = reinterpret_cast<uint8_t*>(ds);
    for (const Field& f : kViewFields) std::memset(base + f.offset, 0, f.size);
  }
  for (Layer* l = doc->itsLayers; l; l = l->next) l->visible = l->selectable = 1;
}
