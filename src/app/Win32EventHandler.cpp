// The command bridge's commands: clipboard, floors, plans, selection edits, views, toggles
// and the trace image, each carried into the core for the current document.
#include "app/Win32EventHandler.h"

#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/AddkitDispatcher.h"
#include "app/AppController.h"
#include "app/ContextMenuFactory.h"
#include "app/FitToWindow.h"
#include "app/LiveViewController.h"
#include "app/LiveViewExport.h"
#include "app/LiveViewOGLView.h"
#include "app/PlanViewActions.h"
#include "app/ZLKDocument.h"
#include "app/ZLKDocumentView.h"
#include "app/ZLKWindowController.h"
#include "files/ByteStream.h"
#include "files/Clipboard.h"
#include "files/Undo.h"
#include "model/CommandWalkers.h"
#include "model/ConvertObject.h"
#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/ExtrudeFlip.h"
#include "model/Area.h"
#include "model/Bounds.h"
#include "model/Floors2D.h"
#include "model/Grouping.h"
#include "model/HitTest.h"
#include "model/PaletteLinks.h"
#include "render3d/Navigation.h"
#include "model/Services.h"
#include "model/Records.h"
#include "model/Selection.h"
#include "model/SelectionState.h"
#include "model/TransformInfo.h"
#include "model/ViewCommands.h"
#include "model/ViewProjection.h"
#include "model/LineGeometry.h"
#include "model/PlanarTransforms.h"
#include "building3d/PlaneObjects.h"
#include "render3d/RenderPlaneObject.h"
#include "render3d/RendererUpkeep.h"
#include "plandraw/PlanDrawSettings.h"
#include "tools/TrackingState.h"
#include "platform/Alerts.h"
#include "platform/Strings.h"

namespace {

// floorMove tells the top and the bottom floor apart by these layer names, together with the
// layer's neighbours in the list.
constexpr const char* kFirstFloor = "First Floor";
constexpr const char* kThirdFloor = "Third Floor";

// Always stores a step under the localized name, whether or not the design changed.
void Undo(const char* name) { StoreUndo(LocalizedString(name)); }
// A command that acts on whatever of the selection it finds stores a step exactly when the
// design changed: with nothing selected, or nothing selected that it moves, turns, flips or
// otherwise edits (no group to ungroup, no curve to straighten, nothing to float), the design
// is what the step it stands at holds, and the steps to redo stay. The transform sheets (Move,
// Rotate and their whole-plan forms) keep the same rule.
void UndoIfChanged(const char* name) { StoreUndoIfChanged(LocalizedString(name), UndoCompare::kDesign); }
void InspectorUpdate() { UpdateInspectorPropertiesState(true); }

// Returns null unless there is a current document and it has layers. Callers that need the layers
// can then use gCurDocument->itsLayers without checking again.
DocState* DocStateWithLayers() {
  return gCurDocument && gCurDocument->itsLayers ? gCurDocument->itsDocState : nullptr;
}

bool IsLayerNamed(const Layer* layer, const char* name) {
  return layer && std::strcmp(layer->name, name) == 0;
}

// Both ends are included: InRange(11008, 11000, 11008) is true, and InRange(10999, 11000, 11008)
// is false.
bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// The move-to-plan commands are one contiguous range plus the detail-plan command on its own.
bool IsMoveToPlanCommand(int32_t c) {
  return InRange(c, kCmdMoveToFoundationPlan, kCmdMoveToLandscapePlan) || c == kCmdMoveToDetailPlan;
}

// Any other command returns silently with no refresh and no step. After the move everything is
// deselected, and a step is stored only if something actually moved.
void MoveObjectsToPlan(int32_t command, const char* undoName) {
  if (!gCurDocument || !gCurDocument->itsLayers || !IsMoveToPlanCommand(command)) return;
  Layer* layers = gCurDocument->itsLayers;
  TopLevelObjectAllLayers(layers, command, CommandArg::None());
  SelectAllLayers(layers, kSelectOff, 1);
  Refresh();
  UndoIfChanged(undoName);
}

// The size of the selection in the status line: the extents of the selected objects' size
// boxes (GetAllLayersSize3DBounds) in world units (width, depth, height); zeros when nothing
// measurable is selected.
void ShowSelectionSize(Layer* layers, const DocState* ds) {
  // The box starts inverted at ±32000, so any object that GetAllLayersSize3DBounds takes in pulls
  // every side inward.
  Float3DRect box;
  box.floatTop = box.floatLeft = box.floatBack = 32000;
  box.floatBottom = box.floatRight = box.floatFront = -32000;
  GetAllLayersSize3DBounds(layers, 1, &box);
  // A side still beyond ±30000 was never set. For example, with nothing selected floatLeft stays
  // 32000, so nothing counts as measured and the readout shows zeros.
  const bool measured = box.floatLeft < 30000 && box.floatTop < 30000 && box.floatBack < 30000 &&
                        box.floatRight > -30000 && box.floatBottom > -30000 && box.floatFront > -30000;
  // Cleared first, so a selection that is not measured, or a missing doc state, leaves zeros
  // rather than the last size shown.
  gWidthHeightDepth = Float3DPoint{};
  if (measured && ds) {
    gWidthHeightDepth.floatH = ConvertScreenToWorld(box.floatRight - box.floatLeft, ds, 1);
    gWidthHeightDepth.floatV = ConvertScreenToWorld(box.floatBottom - box.floatTop, ds, 1);
    gWidthHeightDepth.floatD = ConvertScreenToWorld(box.floatFront - box.floatBack, ds, 1);
  }
  // DrawWH takes width, depth, height, while the fields hold width (H), height (V) and depth (D).
  DrawWH(gWidthHeightDepth.floatH, gWidthHeightDepth.floatD, gWidthHeightDepth.floatV);
}

// What the user last copied, set aside while a command copies and pastes on its own: the
// scrap, its palette, its source floor and document and the paste offset. Put back when the
// command ends, so the next Paste brings what the user copied.
class ClipboardKeeper {
 public:
  // Takes the user's clipboard state and empties the scrap pointer, length and palette. The
  // command's own copy then fills a fresh scrap while the user's is held here.
  ClipboardKeeper()
      : scrap_(gStream.privateScrap), scrapLength_(gStream.scrapLength), palette_(gClipBoardPalette),
        layer_(gClipboardLayer), doc_(gClipboardDoc), docID_(gClipboardDocID), offset_(gPasteOffset),
        unlink_(gUnlinkClipBoardFromPalette) {
    std::memcpy(layerName_, gClipboardLayerName, sizeof layerName_);
    gStream.privateScrap = nullptr;
    gStream.scrapLength = 0;
    gStream.scrapIndex = 0;
    gClipBoardPalette = nullptr;
  }
  // Frees what the command copied, then puts every saved value back. scrapIndex returns to 0 so
  // the next paste reads the restored scrap from its start.
  ~ClipboardKeeper() {
    FreeScrap();
    FreeClipBoardPaletteList();
    gStream.privateScrap = scrap_;
    gStream.scrapLength = scrapLength_;
    gStream.scrapIndex = 0;
    gClipBoardPalette = palette_;
    std::memcpy(gClipboardLayerName, layerName_, sizeof layerName_);
    gClipboardLayer = layer_;
    gClipboardDoc = doc_;
    gClipboardDocID = docID_;
    gPasteOffset = offset_;
    gUnlinkClipBoardFromPalette = unlink_;
  }
  ClipboardKeeper(const ClipboardKeeper&) = delete;
  ClipboardKeeper& operator=(const ClipboardKeeper&) = delete;

 private:
  uint8_t* scrap_;
  uint32_t scrapLength_;
  DocPaletteList* palette_;
  // This is sized from the global array, so both memcpy calls copy the whole name, terminator
  // included.
  char layerName_[sizeof gClipboardLayerName];
  Layer* layer_;
  ZLKDocumentModel* doc_;
  int32_t docID_;
  float offset_;
  uint8_t unlink_;
};

}  // namespace

// Set by the "working floor only" view and cleared by "all floors". A floor chosen while it is set
// hides the other floors.
uint8_t gWorkingFloorVisibleOnly = 0;

// Looks only at the current layer and stops at the first selected object. Without a document or
// current layer it returns false.
bool ShouldProceedWithEditEvent() {
  Layer* layer = gCurDocument ? gCurDocument->itsCurLayer : nullptr;
  if (!layer) return false;
  for (Objex* o = layer->firstObject; o; o = o->next)
    if (IsAnyObjectSelected(o)) return true;
  return false;
}

// True only when the main window's document exists and holds a trace image.
bool DocumentHasTraceImage() {
  ZLKDocument* document = AppController::mainWindowDocument();
  return document && !document->traceImage().isNull();
}

Win32EventHandler* Win32EventHandler::sharedEventHandler() {
  static Win32EventHandler* handler = new Win32EventHandler;
  return handler;
}

// ---- Clipboard and selection ----

void Win32EventHandler::cutObjects() {
  // Both the layers and the doc state are needed for the command walks below.
  DocState* ds = DocStateWithLayers();
  if (!ds) return;
  // Attachments go only with their walls: selected alone they are let go of, and with nothing
  // else selected the plan and the inspector show that no selection is left.
  DeselectAllAttachmentObjects();
  // Nothing selected is left once the attachments are dropped, so the cut ends without copying,
  // changing anything or storing a step.
  if (!ShouldProceedWithEditEvent()) {
    Refresh();
    InspectorUpdate();
    return;
  }
  Layer* layers = gCurDocument->itsLayers;
  // The copy is taken first, while the objects still exist.
  DoCopyObjects();
  TopLevelObjectAllLayers(layers, kCmdCutObjects, CommandArg::None());
  // A top-level walk is followed by a walk over the selected objects with the doc state, in both
  // cut and delete.
  SelectedObjectAllLayers(layers, 0, kCmdCutObjects, CommandArg::Doc(ds));
  Refresh();
  SetStatusBar("");
  // A selection it leaves in place (locked objects) is no step.
  UndoIfChanged("Cut");
  InspectorUpdate();
}

void Win32EventHandler::copyObjects() {
  DeselectAllAttachmentObjects();
  // Copies only when the current layer has a selection, so copying nothing leaves the clipboard as
  // it was. The refresh still shows the dropped attachments.
  if (ShouldProceedWithEditEvent()) DoCopyObjects();
  Refresh();
  InspectorUpdate();
}

void Win32EventHandler::pasteObjects() {
  // Without a document there is nothing to paste into and no ring to store the step in.
  if (!gClipboardLayer || !gStream.privateScrap || !gCurDocument) return;
  // The paste always lands in the top view, switching to it first when another view is shown.
  if (GetCurrentView() != kCmdViewTop) viewTop();
  DoPasteObjects();
  StoreUndoAfterPaste(LocalizedString("Paste"));
}

void Win32EventHandler::selectAllObjects() {
  if (!gCurDocument || !gCurDocument->itsLayers || !gCurDocument->itsCurLayer) return;
  // The key-entry tool is reset before selecting.
  if (gCurTool == kToolKeyEntry) ResetStandardTool(1);
  // The top view selects across every layer; other views select on the current layer only.
  if (GetCurrentView() == kCmdViewTop) SelectVisualAllLayers(gCurDocument->itsLayers, kSelectOn, 1);
  else SelectVisualLayer(gCurDocument->itsCurLayer, kSelectOn, 1);
  ShowSelectionSize(gCurDocument->itsLayers, gCurDocument->itsDocState);
  Refresh();
  if (DocState* ds = gCurDocument->itsDocState) {
    // The selection state is cleared and rebuilt by a walk over all layers, then the controls show
    // it.
    ClearSelectionState40(ds, &ds->selectionState40);
    TopLevelObjectAllLayers(gCurDocument->itsLayers, kCmdUpdateSelectionState40, CommandArg::Doc(ds));
    UpdateSelectionState40Controls(&ds->selectionState40);
  }
  InspectorUpdate();
}

void Win32EventHandler::deleteObjects() {
  DocState* ds = DocStateWithLayers();
  if (!ds || !ShouldProceedWithEditEvent()) return;
  Layer* layers = gCurDocument->itsLayers;
  // Same two-walk order as cut, with no copy first.
  TopLevelObjectAllLayers(layers, kCmdDelete, CommandArg::None());
  SelectedObjectAllLayers(layers, 0, kCmdDelete, CommandArg::Doc(ds));
  Refresh();
  SetStatusBar("");  // the readout described what is gone
  // A selection it leaves in place (a lone end of a wall of two points, locked objects) is no step.
  UndoIfChanged("Delete");
  InspectorUpdate();
}

// ---- Floors ----

void Win32EventHandler::floorMove(int32_t command) {
  Layer* layer = gCurDocument ? gCurDocument->itsCurLayer : nullptr;
  if (!layer) return;
  // For example, kCmdCopyToLowerFloor gives up = false and copy = true. It needs a previous layer
  // that is not named "First Floor", and otherwise shows "Unable to copy objects to lower floor."
  const bool up = command == kCmdMoveToUpperFloor || command == kCmdCopyToUpperFloor;
  const bool copy = command == kCmdCopyToUpperFloor || command == kCmdCopyToLowerFloor;
  const bool possible = up ? layer->next && !IsLayerNamed(layer, kThirdFloor)
                           : layer->prev && !IsLayerNamed(layer, kFirstFloor);
  if (!possible) {
    const char* title = up ? (copy ? "Unable to copy objects to upper floor."
                                   : "Unable to move objects to upper floor.")
                           : (copy ? "Unable to copy objects to lower floor."
                                   : "Unable to move objects to lower floor.");
    ShowAlert(title, up ? "You are currently on the top floor." : "You are currently on the bottom floor.");
    return;
  }
  // Acts on the current floor only.
  TopLevelObjectLayer(layer, command, CommandArg::None());
  Refresh();
  // A copy leaves the objects here, so the readout still describes them and is kept.
  if (!copy) SetStatusBar("");  // the readout described what left this floor
  // With nothing selected that goes, nothing went: no step.
  UndoIfChanged(up ? (copy ? "Copy To Upper Floor" : "Move To Upper Floor")
                   : (copy ? "Copy To Lower Floor" : "Move To Lower Floor"));
}

void Win32EventHandler::copyObjectsToUpperFloor() { floorMove(kCmdCopyToUpperFloor); }
void Win32EventHandler::copyObjectsToLowerFloor() { floorMove(kCmdCopyToLowerFloor); }
void Win32EventHandler::moveObjectsToUpperFloor() { floorMove(kCmdMoveToUpperFloor); }
void Win32EventHandler::moveObjectsToLowerFloor() { floorMove(kCmdMoveToLowerFloor); }

// ---- Plans ----

void Win32EventHandler::moveObjectsToPlanUsingCommand(int32_t command) {
  // Both entry points share MoveObjectsToPlan and differ only in the undo name's capitalization.
  MoveObjectsToPlan(command, "Move To Plan");
}

void Win32EventHandler::moveToPlanUsingCommand(int32_t command) {
  MoveObjectsToPlan(command, "Move to Plan");
}

void Win32EventHandler::setVisiblePlansUsingCommand(int32_t command) {
  DocState* ds = DocStateWithLayers();
  if (!ds) return;
  // A command in 11000–11008 flips one bit of the visible-plan mask. For example, 11003 XORs 1 <<
  // 3 = 8. Other commands leave the mask as it is.
  if (InRange(command, 11000, 11008)) ds->currentPlanMask ^= 1 << (command - 11000);
  // The mask is saved for the plan kind whose single bit equals newObjectPlanMask. A
  // newObjectPlanMask with no single matching bit saves nothing.
  for (int kind = 0; kind < kPlanKindCount; ++kind)
    if (ds->newObjectPlanMask == (1 << kind)) ds->planMasks[kind] = ds->currentPlanMask;
  ResetStandardTool(1);
  // Everything is deselected, so nothing stays selected on a plan that may now be hidden.
  SelectAllLayers(gCurDocument->itsLayers, kSelectOff, 0);
  Refresh();
}

void Win32EventHandler::flipPlanUsingCommand(int32_t command) {
  DocState* ds = DocStateWithLayers();
  if (!ds || (command != kCmdFlipPlanHorizontal && command != kCmdFlipPlanVertical)) return;
  // Only the two flip commands reach here, and the walk goes over the selected objects of all
  // layers.
  SelectedObjectAllLayers(gCurDocument->itsLayers, 0, command, CommandArg::None());
  Refresh();
  // The selection flipped with the plan: the pane shows it as it now stands (a door's swing).
  InspectorUpdate();
  UndoIfChanged("Flip Entire Plan");
}

// ---- Edits of the selection ----

void Win32EventHandler::flipObjectsUsingCommand(int32_t command) {
  DocState* ds = DocStateWithLayers();
  if (!ds) return;
  Layer* layers = gCurDocument->itsLayers;
  // kCmdSelectObject is run over the selected objects before their bounds are taken.
  SelectedObjectAllLayers(layers, 1, kCmdSelectObject, CommandArg::Doc(ds));
  // The box is taken twice: before the flip to find the centre, and after it to hold that centre
  // for a flip back.
  auto selectionBox = [layers] {
    Float3DRect box;
    box.floatTop = box.floatLeft = box.floatBack = 32000;
    box.floatBottom = box.floatRight = box.floatFront = -32000;
    GetAllLayers3DBounds(layers, 1, &box, 0);
    return box;
  };
  // A flip flipped back takes the centre the first one took (see TransformCentre).
  static HeldTransformCentre held;
  float centre[3];
  TransformCentre(gCurDocument, selectionBox(), held, centre);
  // The centre along the two axes the view plane shows (1: x and y, 2: x and z, 3: z and y).
  float x = 0, y = 0, z = 0;
  const auto plane = ds->viewPlane;
  if (plane >= 1 && plane <= 3) {
    if (plane != 3) x = centre[0];
    if (plane != 2) y = centre[1];
    if (plane != 1) z = centre[2];
    gFlipCenterX = plane == 3 ? z : x;
    gFlipCenterY = plane == 2 ? z : y;
  }
  // Cleared so that only the flip walk below can set it. Without it the centre is not held and no
  // step is stored.
  gCommandHappened = 0;
  if (command == kCmdFlipHorizontal || command == kCmdFlipVertical) {
    TransformInfo flip{};
    // A half turn (π) about the centre.
    flip.angle = static_cast<float>(M_PI);
    flip.centre[0] = x;
    flip.centre[1] = y;
    flip.centre[2] = z;
    SelectedObjectAllLayers(layers, 1, command, CommandArg::Transform(&flip));
  }
  if (gCommandHappened) HoldTransformCentre(gCurDocument, selectionBox(), centre, &held);
  Refresh();
  InspectorUpdate();
  if (gCommandHappened) UndoIfChanged("Flip");
}

void Win32EventHandler::mirrorObjectsUsingCommand(int32_t command) {
  if (!gCurDocument) return;
  // gUndoActive is held at 0 across the copy, paste and flip, and put back before Mirror's own
  // step is stored.
  const uint8_t undoWasActive = gUndoActive;
  gUndoActive = 0;
  gMirroring = 1;
  gCommandHappened = 0;
  // Without a selection to copy, the paste would bring back whatever the clipboard held.
  if (ShouldProceedWithEditEvent()) {
    // The user's clipboard comes back when this block closes, before the refresh, so a later Paste
    // brings what the user copied and not the mirrored copy.
    ClipboardKeeper keep;
    copyObjects();
    pasteObjects();
    // Cleared after the paste, so only the flip decides whether a Mirror step is stored.
    gCommandHappened = 0;
    if (command == kCmdMirrorHorizontal) flipObjectsUsingCommand(kCmdFlipHorizontal);
    else if (command == kCmdMirrorVertical) flipObjectsUsingCommand(kCmdFlipVertical);
  }
  gMirroring = 0;
  gUndoActive = undoWasActive;
  Refresh();
  InspectorUpdate();
  if (gCommandHappened) UndoIfChanged("Mirror");
}

void Win32EventHandler::nudgeObjectsUsingCommand(int32_t command) {
  DocState* ds = DocStateWithLayers();
  if (!ds || !InRange(command, kCmdNudgeUp, kCmdNudgeRight)) return;
  // A walk that returns zero ends the command with no refresh and no step.
  if (!SelectedObjectAllLayers(gCurDocument->itsLayers, 1, command, CommandArg::Doc(ds))) return;
  Refresh();
  UndoIfChanged("Nudge");
}

void Win32EventHandler::alterObjectPositionUsingCommand(int32_t command) {
  DocState* ds = DocStateWithLayers();
  // Only bring-to-front and send-to-back pass. The walk runs over the top-level objects with the
  // doc state.
  if (!ds || (command != kCmdBringToFront && command != kCmdSendToBack)) return;
  TopLevelObjectAllLayers(gCurDocument->itsLayers, command, CommandArg::Doc(ds));
  Refresh();
  UndoIfChanged(command == kCmdBringToFront ? "Bring Objects to the Front" : "Send Objects to the Back");
}

namespace {
// What Plan > Group would take from the selection on the shown floors: whole objects at the
// top of a floor, and selected parts (a door, window or component, a deck's stairs, a roof's
// skylight) of a wall, deck or roof that is not itself selected, which go only with it.
// An object that holds any selected point goes whole: `partlyTaken` counts those of which the
// selection shows only part (one segment of joined walls, one member of a group).
struct SelectionToGroup {
  // Selected objects counted on visible floors.
  int whole = 0;
  // Unselected objects that still hold a selected point somewhere in their tree, such as a wall
  // with a selected door.
  int partsLeft = 0;
  // Selected objects that still hold an unselected point outside their hosted parts.
  int partlyTaken = 0;
};

// Parts that go with the wall, deck or roof they hang on, selected or not.
bool GoesWithItsHost(int16_t type) {
  // Hosted parts are left out of HoldsUnselectedPoint, so an unselected door does not make its
  // selected wall count as partly taken.
  return type == kObjDoor || type == kObjWindow || type == kObjComponent || type == kObjAccessory ||
         type == kObjDeckSteps || type == kObjRoofSlopeArrow || type == kObjSkylight || type == kObjDormerCutout;
}

// Whether a point of the object, or of an object under it (the parts that go with their host
// left out), is not selected.
bool HoldsUnselectedPoint(const Objex* obj, int depth) {
  // Deeper than any design nests: no more is looked at.
  if (depth > 64) return false;
  // The object's own points are checked first; any single unselected point decides.
  for (const Poinz* p = obj->firstPoint; p; p = p->next)
    if (!p->selected) return true;
  // Children are searched to any depth up to the limit, skipping hosted parts and their subtrees.
  for (const Objex* c = obj->firstChild; c; c = c->next)
    if (!GoesWithItsHost(c->type) && HoldsUnselectedPoint(c, depth + 1)) return true;
  return false;
}

// Hidden floors are skipped. Each top-level object is counted in at most one of whole and
// partsLeft; partlyTaken counts only among the whole ones.
SelectionToGroup SurveySelectionToGroup(Layer* layers) {
  SelectionToGroup survey;
  for (Layer* l = layers; l; l = l->next) {
    if (!l->visible) continue;
    for (const Objex* obj = l->firstObject; obj; obj = obj->next) {
      if (IsObjectSelected(obj)) {
        // A selected object is counted whole even if it also holds unselected points.
        ++survey.whole;
        if (HoldsUnselectedPoint(obj, 0)) ++survey.partlyTaken;
      } else if (HasSelectedPointInTree(obj)) {
        ++survey.partsLeft;
      }
    }
  }
  return survey;
}

constexpr const char* kUnableToGroup = "Unable to group the selected objects.";
constexpr const char* kPartsStayText =
    "Doors, windows, components and the other parts of a wall, deck or roof go only with it: select the wall, "
    "deck or roof itself to group it with its parts.";
constexpr const char* kTakenWholeText =
    "Part of an object was selected, and Group takes whole objects: all the walls joined to a selected wall, with "
    "the doors, windows and components on them, and every member of a group that holds a selected object went "
    "into the group.";
}  // namespace

void Win32EventHandler::groupNoRedraw() {
  if (!gCurDocument || !gCurDocument->itsLayers) return;
  Layer* layers = gCurDocument->itsLayers;
  // The first walk counts groups. gOverload is set by the walk when a selected tree holds more
  // than kMaxGroupsToGroup, and grouping then stops with the alert.
  gOverload = 0;
  gObjectCount = 0;
  SelectedObjectAllLayers(layers, 1, kCmdCountGroups, CommandArg::None());
  if (gOverload) {
    ShowAlert(kUnableToGroup,
              "One of the selected groups holds more than " + std::to_string(kMaxGroupsToGroup) +
                  " groups in all (itself and the groups in it, at every depth). Ungroup some of them, then "
                  "group the objects again.");
    return;
  }
  // The count and the leader are reset before the object count. Grouping runs only when at least
  // one object counted, and groupObjects reads gGroupLeader afterwards to learn whether a group
  // was made.
  gObjectCount = 0;
  gGroupLeader = nullptr;
  TopLevelObjectAllLayers(layers, kCmdCountObjects, CommandArg::None());
  if (gObjectCount > 0) TopLevelObjectAllLayers(layers, kCmdGroup, CommandArg::None());
}

void Win32EventHandler::groupObjects() {
  if (!gCurDocument || !gCurDocument->itsLayers) return;
  // Whatever keeps the selection from being grouped, or part of it, is told.
  const SelectionToGroup selection = SurveySelectionToGroup(gCurDocument->itsLayers);
  // No whole object is selected. The alert tells apart an empty selection from one holding only
  // hosted parts.
  if (selection.whole == 0) {
    ShowAlert(kUnableToGroup, selection.partsLeft == 0
                                  ? "No object is selected. Select the objects to group, then group them."
                                  : std::string("The selection holds only parts of walls, decks or roofs that are not "
                                                "selected. ") + kPartsStayText);
    return;
  }
  groupNoRedraw();  // tells when a selected tree holds too many groups
  const bool grouped = gGroupLeader != nullptr;
  gGroupLeader = nullptr;
  if (!grouped) {
    // An overload was already reported by groupNoRedraw, so it is not reported a second time.
    if (!gOverload)
      ShowAlert(kUnableToGroup, "The group could not be made. Close other designs to free memory, then group the "
                                "objects again.");
    return;
  }
  Refresh();
  InspectorUpdate();
  // A group was made, so the step is stored without a comparison.
  Undo("Group");
  // When parts were left out, the alert says so, and adds the partly-taken text if that also
  // happened. Otherwise a partly taken selection gets its own alert.
  if (selection.partsLeft > 0)
    ShowAlert("Some of the selected objects were not grouped.",
              std::string("The selected parts of walls, decks or roofs that are not selected were left out. ") +
                  kPartsStayText + (selection.partlyTaken > 0 ? std::string(" ") + kTakenWholeText : std::string()));
  else if (selection.partlyTaken > 0)
    ShowAlert("More was grouped than was selected.", kTakenWholeText);
}

void Win32EventHandler::ungroupObjects() {
  if (!gCurDocument || !gCurDocument->itsLayers) return;
  TopLevelObjectAllLayers(gCurDocument->itsLayers, kCmdUngroup, CommandArg::None());
  Refresh();
  SetStatusBar("");  // the readout described the group
  InspectorUpdate();
  UndoIfChanged("Ungroup");
}

void Win32EventHandler::unsmoothSelected() {
  if (!gCurDocument || !gCurDocument->itsLayers) return;
  SelectedObjectAllLayers(gCurDocument->itsLayers, 1, kCmdUnsmoothObjects, CommandArg::None());
  Refresh();
  UndoIfChanged("Unsmooth Objects");
}

void Win32EventHandler::floatObjectAboveTopo() {
  if (!gCurDocument || !gCurDocument->itsLayers) return;
  // Cleared here so that only objects in this walk that cannot float raise the alert.
  gTopoFloatNA = 0;
  TopLevelObjectAllLayers(gCurDocument->itsLayers, kCmdFloatAboveTopography, CommandArg::None());
  if (gTopoFloatNA)
    ShowAlert("Unable to elevate some objects.",
              "Wall and cabinet objects cannot float above the topography.  The elevation of "
              "these objects will not be changed.");
  Refresh();
  UndoIfChanged("Float Above Topography");
}

void Win32EventHandler::convertObjectsUsingCommand(int32_t command) {
  // Returns at once when the command has no conversion name, or there is no current layer. Only
  // selected detail objects on the current layer are converted.
  if (!gCurDocument || !gCurDocument->itsCurLayer || !ConversionUndoName(command)) return;
  // One batch spans every conversion of the walk.
  ConversionBatch batch;
  Objex* object = gCurDocument->itsCurLayer->firstObject;
  while (object) {
    if (object->type != kObjDetail || !IsObjectSelected(object)) {
      object = object->next;
      continue;
    }
    // The conversion may retype or unlink the object: the walk goes on from the next
    // detail object found before it.
    Objex* next = object->next;
    while (next && next->type != kObjDetail) next = next->next;
    ConvertObjectType(object, command);
    object = next;
  }
}

// ---- Object context commands ----

void Win32EventHandler::convertWallTypeUsingCommand(int32_t command) {
  // Acts on the object the context menu was opened on, and only if it is a wall. Other commands
  // return without a step or an inspector update.
  Objex* wall = gContextFoundObj;
  if (!wall || wall->type != kObjWall) return;
  if (command == kCmdConvertWallToInterior) {
    ConvertWallToInterior(wall);
    Undo("Convert Wall to Interior");
  } else if (command == kCmdConvertWallToExterior) {
    ConvertWallToExterior(wall);
    Undo("Convert Wall to Exterior");
  } else {
    return;
  }
  InspectorUpdate();
}

void Win32EventHandler::reverseStairDirection() {
  Objex* stairs = gContextFoundObj;
  if (!stairs || stairs->type != kObjStaircase) return;
  // The direction is reversed, then the staircase is rebuilt and re-rendered before the plan
  // refreshes.
  ReverseAnyObjectDirection(stairs);
  UpdateStairObject(stairs);
  ReRenderObject(stairs);
  Refresh();
  Undo("Reverse Staircase Direction");
}

void Win32EventHandler::launchObjectAddkit() {
  Objex* cabinet = gContextFoundObj;
  if (!cabinet || cabinet->type != kObjCabinet || !gCurDocument || !gCurDocument->itsLayers) return;
  // Without the object Addkit, nothing is selected or launched.
  if (!AddkitDispatcher::sharedAddkitDispatcher().addkitEntryForID(kAddkitObject)) return;
  // The cabinet becomes the only selected object before the launch.
  SelectAllLayers(gCurDocument->itsLayers, kSelectOff, 1);
  SelectObj(cabinet, kSelectOn, 1);
  launchCabinetAddkit();
}

bool Win32EventHandler::launchCabinetAddkit() {
  AddkitDispatcher& dispatcher = AddkitDispatcher::sharedAddkitDispatcher();
  AddkitEntry* entry = dispatcher.addkitEntryForID(kAddkitObject);
  if (!entry) return false;
  // Replaces the first "%@" in the localized text with the plug-in's name. A text without "%@"
  // stays as it is.
  auto named = [entry](const char* format) {
    std::string text = LocalizedString(format);
    const size_t at = text.find("%@");
    if (at != std::string::npos) text.replace(at, 2, entry->plugInName().toStdString());
    return text;
  };
  // Returns false after an alert when the Addkit is in use or does not launch. True means the
  // progress sheet was started when a main window exists.
  if (!entry->plugInAvailable()) {
    ShowAlert(named("The Addkit '%@' is currently being used."), "Only one design at a time may use any given Addkit.");
    return false;
  }
  if (!dispatcher.launchAddkit(entry)) {
    ShowAlert(named("Unable to launch %@"), "Please make sure the Addkit is installed correctly.");
    return false;
  }
  if (ZLKWindowController* main = AppController::mainWindowController()) main->beginAddkitProgressSheetForEntry(entry);
  return true;
}

void Win32EventHandler::calculateAndDisplayArea() {
  DocState* ds = CurDocState();
  Layer* layer = gCurDocument ? gCurDocument->itsCurLayer : nullptr;
  if (!ds || !layer) return;
  double sum = 0;
  for (Objex* o = layer->firstObject; o; o = o->next) {
    const Objex* measured = o;
    switch (o->type) {
      // Only these types are measured, plus paths; every other type is skipped before the
      // selection check.
      case kObjFloor: case kObjPropertyLine: case kObjFill: case kObjGroundFill: case kObjDetail:
      case kObjCutout: case kObjDeck:
        break;
      case kObjPath:
        // A path counts the ribbon surface its 3D rebuild made (among its generated parts).
        measured = nullptr;
        // The path's generated parts are walked, and the last ribbon surface found is the one
        // measured. A path with none is skipped.
        for (const Objex* part = static_cast<const Objex*>(o->typeData); part; part = part->next)
          if (part->type == kObjPathSurface) measured = part;
        if (!measured) continue;
        break;
      default:
        continue;
    }
    if (!IsObjectSelected(o)) continue;
    const float area = ComputeObjectCurvedArea(measured);
    // Non-positive areas are ignored, and cutouts subtract. For example, a selected floor of 200
    // and a cutout of 30 give 170.
    if (area > 0) sum += o->type == kObjCutout ? -area : area;
  }
  // The readout is a whole number; huge or broken outlines must not overflow the conversion.
  double rounded = sum + 0.5;
  // The comparison also fails for NaN, which then becomes -2e9.
  if (!(rounded > -2e9)) rounded = -2e9;
  if (rounded > 2e9) rounded = 2e9;
  // measureSystem 3 picks the square-foot format; any other value picks square metres.
  const std::string format = LocalizedString(ds->measureSystem == 3 ? "Area: %ld sq.ft." : "Area: %ld sq.m.");
  char text[256];
  std::snprintf(text, sizeof text, format.c_str(), static_cast<long>(rounded));
  SetStatusBar(text);
}

// ---- Views of the plan ----

void Win32EventHandler::resetView() { ResetView(); }
void Win32EventHandler::updateViewingHeight() { UpdateViewingHeight(); }
void Win32EventHandler::viewTop() { ViewTop(); }
void Win32EventHandler::actualSize() { ActualSize(); }

void Win32EventHandler::resetPlanView() {
  DocState* ds = CurDocState();
  if (!ds) return;
  // The plan zoom goes back to 0.6 and the rotation globals to 1 before the view is fitted.
  PlanZoom(ds) = 0.6f;
  ResetView();
  gSinXAngle = 1.0f;
  gCosYAngle = 1.0f;
  // The paper at the new zoom, scrolled so that plan point (0, 0) is in the middle.
  if (ZLKDocumentView* view = AppController::mainWindowDocumentView()) {
    view->fitFrameToPlan();
    const NSRect shown = view->visibleRect();
    // The rectangle is centred on the origin. For example, an 800 × 600 visible area scrolls to
    // (-400, -300, 800, 600).
    view->scrollRectToVisible(
        NSMakeRect(-shown.size.width / 2, -shown.size.height / 2, shown.size.width, shown.size.height));
  }
  Refresh();
}

void Win32EventHandler::refreshView() {
  // The 3D view runs its full render on its next draw too.
  gRenderDirty = 1;
  gRefreshRender = 1;
  Refresh();
}

// ---- Toggles ----

void Win32EventHandler::toggleGrid() {
  if (!CurDocState()) return;
  // Grid, snap, topography and ruler toggles store no step; dimensions, callouts and the trace
  // image's removal do.
  gPlanDrawSettings.gridVisible = !gPlanDrawSettings.gridVisible;
  Refresh();
}

void Win32EventHandler::snapToGrid() {
  if (DocState* ds = CurDocState()) ds->snapToGrid = !ds->snapToGrid;
}

void Win32EventHandler::toggleDimensions() {
  DocState* ds = CurDocState();
  if (!ds) return;
  ShowAutoDimensions(ds) = !ShowAutoDimensions(ds);
  Refresh();
  Undo("Automatic Dimensioning");
}

void Win32EventHandler::toggleCallouts() {
  DocState* ds = CurDocState();
  if (!ds) return;
  ds->showCallouts = !ds->showCallouts;
  Refresh();
  Undo("Window & Door Callouts");
}

void Win32EventHandler::toggleTopographyLines() {
  // The plan refreshes even without a doc state.
  if (DocState* ds = CurDocState()) ShowTopography(ds) = !ShowTopography(ds);
  Refresh();
}

void Win32EventHandler::toggleVirtualRuler() {
  if (!gCurDocument) return;
  gCurDocument->itsVRVisible = !gCurDocument->itsVRVisible;
  Refresh();
}

void Win32EventHandler::toggleFloorplanTraceImage() {
  DocState* ds = CurDocState();
  // Without a trace image there is nothing to show, so the flag is left alone.
  if (!ds || !DocumentHasTraceImage()) return;
  ds->traceImageVisible = !ds->traceImageVisible;
  Refresh();
}

void Win32EventHandler::loadFloorplanTraceImage() {
  ZLKWindowController* controller = AppController::mainWindowController();
  if (!controller || !CurDocState()) return;
  std::string path;
  // When the hook is set, it supplies the path instead of the dialog.
  if (chooseTraceImagePath) {
    path = chooseTraceImagePath();
  } else {
    QStringList patterns;
    // The filter lists every format the image reader supports, e.g. "*.png *.jpg".
    for (const QByteArray& format : QImageReader::supportedImageFormats())
      patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    QString chosen = QFileDialog::getOpenFileName(
        controller, QString(), QString(),
        QString::fromStdString(LocalizedString("Images")) + " (" + patterns.join(' ') + ")");
    // The name is converted to the file-system encoding. A cancelled dialog gives an empty path,
    // which is passed on with a flag of 0.
    path = QFile::encodeName(chosen).toStdString();
  }
  controller->floorplanTraceOpenPanelDidEnd(path.empty() ? 0 : 1, path);
}

void Win32EventHandler::import3DObjectUsingWindow(QWidget* window) {
  ZLKWindowController* controller = AppController::mainWindowController();
  if (!controller || !CurDocState()) return;
  std::string path;
  // Same hook-or-dialog pattern as the trace image, with the dialog parented to the given window
  // when there is one.
  if (chooseObjectFilePath) {
    path = chooseObjectFilePath();
  } else {
    QString chosen = QFileDialog::getOpenFileName(
        window ? window : controller, QString(), QString(),
        QString::fromStdString(LocalizedString("3D Objects")) + " (*.QOB *.qob)");
    path = QFile::encodeName(chosen).toStdString();
  }
  controller->import3DObjectOpenPanelDidEnd(path.empty() ? 0 : 1, path);
}

void Win32EventHandler::exportVRMLUsingWindow(QWidget* window) {
  ZLKWindowController* controller = AppController::mainWindowController();
  if (!controller || !CurDocState()) return;
  std::string path;
  if (chooseVRMLSavePath) {
    path = chooseVRMLSavePath();
  } else {
    // The save dialog starts from ExportStartPath for "wrl", with a VRML filter and an all-files
    // filter.
    QString chosen = QFileDialog::getSaveFileName(
        window ? window : controller, QString(), ExportStartPath(QStringLiteral("wrl")),
        QString::fromStdString(LocalizedString("VRML Files")) + " (*.wrl);;" +
            QString::fromStdString(LocalizedString("All Files")) + " (*)");
    path = QFile::encodeName(chosen).toStdString();
  }
  controller->exportVRMLSavePanelDidEnd(path.empty() ? 0 : 1, path);
}

void Win32EventHandler::removeFloorplanTraceImage() {
  DocState* ds = CurDocState();
  if (!ds) return;
  if (ZLKDocument* document = AppController::mainWindowDocument()) document->clearTraceImage();
  // The path is emptied and the image hidden, even when no main document exists to clear.
  ds->traceImagePath[0] = 0;
  ds->traceImageVisible = 0;
  Refresh();
  Undo("Remove Floorplan Trace Image");
}

// ---- Fitting, floors and plans ----

void Win32EventHandler::fitToWindow() {
  DocState* ds = CurDocState();
  if (!ds) return;
  // The global offsets are zeroed and both the plan zoom and the top-view zoom are set to 0.6
  // before FitToWindow runs.
  gGlobalZOffset = 0;
  gGlobalXOffset = 0;
  PlanZoom(ds) = 0.6f;
  ResetView();
  TopViewZoom(ds) = 0.6f;
  FitToWindow();
}

void Win32EventHandler::workOnFloorUsingCommand(int32_t command) {
  DocState* ds = CurDocState();
  if (!ds) return;
  // Floors are found by name, and a missing floor is null. A missing first floor counts as
  // visible; missing upper floors count as hidden.
  Layer* floors[3] = {GetLayerFromName("First Floor"), GetLayerFromName("Second Floor"),
                      GetLayerFromName("Third Floor")};
  uint8_t visible[3] = {static_cast<uint8_t>(floors[0] ? floors[0]->visible : 1),
                        static_cast<uint8_t>(floors[1] ? floors[1]->visible : 0),
                        static_cast<uint8_t>(floors[2] ? floors[2]->visible : 0)};
  // The working floor is the highest selectable floor, falling back to the first. For example,
  // with the second and third floors both selectable, working is 2.
  int working = 0;
  if (floors[1] && floors[1]->selectable) working = 1;
  if (floors[2] && floors[2]->selectable) working = 2;
  bool rebuild = true;
  // A floor tag picks the floor by its offset from kTagFirstFloor. The 3D rebuild happens only
  // when working-floor-only mode hides the other floors.
  if (InRange(command, kTagFirstFloor, kTagFirstFloor + 2)) {
    working = command - kTagFirstFloor;
    // A floor the design does not have cannot become the working floor.
    if (!floors[working]) return;
    visible[working] = 1;
    // The first floor gets mask 1 and any upper floor gets 2.
    ds->wallFoundationMask() = working == 0 ? 1 : 2;
    rebuild = gWorkingFloorVisibleOnly != 0;
    if (rebuild)
      for (int i = 0; i < 3; ++i)
        if (i != working) visible[i] = 0;
  } else if (command == kTagViewAllFloors) {
    visible[0] = visible[1] = visible[2] = 1;
    gWorkingFloorVisibleOnly = 0;
  } else if (command == kTagViewWorkingFloorOnly) {
    gWorkingFloorVisibleOnly = 1;
    for (int i = 0; i < 3; ++i) visible[i] = i == working ? 1 : 0;
  }
  for (int i = 0; i < 3; ++i) {
    Layer* floor = floors[i];
    if (!floor) continue;
    floor->visible = visible[i];
    if (i == working) {
      floor->selectable = 1;
      gCurDocument->itsCurLayer = floor;
    } else {
      // Non-working floors are deselected and made unselectable, so only the working floor can be
      // edited.
      SelectLayer(floor, kSelectOff, 0);
      floor->selectable = 0;
    }
  }
  // The working floor is always shown, whatever the visibility chosen above.
  if (gCurDocument->itsCurLayer) gCurDocument->itsCurLayer->visible = 1;
  if (GetCurrentView() == kCmdViewTop) {
    // A floor's view layer is not made here: the choice of a floor adds nothing to the design.
    Layer* view = Find2DViewLayer(kCmdViewTop);
    gCurDocument->itsCur2DLayer = view;
    Set2DViewLayerVisibility(view);
    SelectedObjectAllLayers(gCurDocument->itsLayers, 0, 7001, CommandArg::None());
  }
  updateViewingHeight();
  ClearSelectionState40(ds, &ds->selectionState40);
  UpdateSelectionState40Controls(&ds->selectionState40);
  ResetStandardTool(1);
  InspectorUpdate();
  Refresh();
  // Only a floor tag updates the window's floor item.
  if (InRange(command, kTagFirstFloor, kTagFirstFloor + 2))
    if (ZLKWindowController* controller = AppController::mainWindowController())
      controller->selectActiveFloorItem(command);
  if (rebuild) {
    RenderAllLayers();
    RenderLoop();
  }
}

void Win32EventHandler::workOnPlanUsingCommand(int32_t command) {
  DocState* ds = CurDocState();
  if (!ds) return;
  int kind = -1;
  // 5343–5350 map to plan kinds 0–7 (e.g. 5345 → 2), and 5390 maps to kPlanDetail.
  if (InRange(command, 5343, 5350)) kind = command - 5343;
  else if (command == 5390) kind = kPlanDetail;
  // An unknown command, or the plan already current, changes nothing. Selecting the tab carries
  // out the switch.
  if (kind < 0 || ds->newObjectPlanMask == (1 << kind)) return;
  if (ZLKWindowController* controller = AppController::mainWindowController())
    controller->selectPlanTab(kind);
}

std::string FloorAreaStatusText(int32_t command) {
  DocState* ds = CurDocState();
  if (!ds) return {};
  static const char* const kFloors[3] = {"First Floor", "Second Floor", "Third Floor"};
  static const char* const kLabels[3] = {"First Floor Area:", "Second Floor Area:", "Third Floor Area:"};
  // 5300–5302 map to the three floors; e.g. 5301 → "Second Floor".
  if (!InRange(command, 5300, 5302)) return {};
  const int i = command - 5300;
  const Layer* floor = GetLayerFromName(kFloors[i]);
  if (!floor) return {};
  const float area = ComputeSquareFootage(floor, kObjWall);
  // A negative or NaN area gives empty text, and the caller then leaves the status bar as it is.
  if (!(area >= 0)) return {};
  // Rounded half up, e.g. 1234.6 → 1235.
  const long n = static_cast<long>(static_cast<double>(area) + 0.5);
  const char* unit = ds->measureSystem == kMeasureMetric ? "sq.m." : "sq.ft.";
  char text[256];
  std::snprintf(text, sizeof text, "%s %ld %s", LocalizedString(kLabels[i]).c_str(), n,
                LocalizedString(unit).c_str());
  return text;
}

void Win32EventHandler::calculateFloorAreaUsingCommand(int32_t command) {
  const std::string text = FloorAreaStatusText(command);
  if (text.empty()) return;
  if (ZLKWindowController* controller = AppController::mainWindowController())
    controller->setStatusBarText(text.c_str());
}

// ---- 3D view settings ----

void Win32EventHandler::setLVInteractionMethodUsingCommand(int32_t command) {
  LiveViewController* controller = LiveViewController::sharedLiveViewController();
  // Other commands do nothing.
  switch (command) {
    case kCmdFreeWalkThrough: controller->freeWalkThrough(); break;
    case kCmdFreeFlyAround: controller->freeFlyAround(); break;
    case kCmdControlledWalkThrough: controller->controlledWalkThrough(); break;
    case kCmdControlledFlyAround: controller->controlledFlyAround(); break;
    default: break;
  }
}

void Win32EventHandler::setRenderStyleUsingCommand(int32_t command) {
  DocState* ds = CurDocState();
  if (!ds) return;
  constexpr int16_t kWireframe = 1, kSolid = 5, kClearView = 6;
  LiveViewOGLView* view = LiveViewController::sharedLiveViewController()->liveViewOGLView();
  switch (command) {
    case kCmdRenderWireframe:
    case kCmdRenderTexturedWireframe:
      // Wireframe schedules a repaint with update() and returns before the synchronous display()
      // the other styles use.
      gTexturedWire = command == kCmdRenderTexturedWireframe ? 1 : 0;
      ds->clearView() = 0;
      ds->renderMode() = kWireframe;
      gRenderDirty = 1;
      gRefreshRender = 1;
      view->update();
      return;
    case kCmdRenderClearView:
      // The command ends with nothing changed when clear view is already on in a mode other than
      // wireframe.
      if (ds->clearView() && ds->renderMode() != kWireframe) return;
      gTexturedWire = 0;
      ds->clearView() = 1;
      ds->renderMode() = kClearView;
      break;
    case kCmdRenderSolid:
      // Solid ends with nothing changed while renderMode is 0.
      if (ds->renderMode() == 0) return;
      gTexturedWire = 0;
      ds->clearView() = 0;
      ds->renderMode() = kSolid;
      break;
    default: return;
  }
  gRenderDirty = 1;
  // gRenderGL is set only for the duration of this display() call.
  gRenderGL = 1;
  gRefreshRender = 1;
  view->display();
  gRenderGL = 0;
}

void Win32EventHandler::setViewpointUsingCommand(int32_t command) {
  DocState* ds = CurDocState();
  if (!ds) return;
  const FloatRect& lot = ds->planBounds;
  float angle = 0;
  FloatPoint position{};
  bool known = true;
  switch (command) {
    // The camera stands 125 in from the chosen lot edge, on the centre line of the other axis. For
    // example, the top edge gives angle 180 at (0, top + 125).
    case kViewpointLotTopEdge: angle = 180; position = {0, lot.floatTop + 125}; break;
    case kViewpointLotBottomEdge: angle = 0; position = {0, lot.floatBottom - 125}; break;
    case kViewpointLotRightEdge: angle = 90; position = {lot.floatRight - 125, 0}; break;
    case kViewpointLotLeftEdge: angle = 270; position = {lot.floatLeft + 125, 0}; break;
    default: known = false; break;
  }
  if (known) {
    ds->cameraAngle() = angle;
    ds->cameraPosition() = position;
    ds->walkPitchAngle() = 0;
    ds->cameraMode() = 1;
    // The eye is set at the current floor's base plus half its height, both converted to screen
    // units.
    if (const Layer* layer = gCurDocument->itsCurLayer)
      ds->eyeHeight() = ConvertWorldToScreen(GetLayerAbsBaseHeight(layer), ds, 0) +
                        0.5f * ConvertWorldToScreen(layer->height, ds, 0);
    float dx = 0, dy = 0;
    // 0.017453292 converts degrees to radians. The look direction is a 1000-long vector at angle +
    // 90, and its vertical part is negated, as the position's is.
    GetPointFromLengthAndAngle((angle + 90.0f) * 0.017453292f, 1000.0f, &dx, &dy);
    SetCameraAngle(dx, 0, -dy);
    SetCameraPosition(position.floatH, ds->eyeHeight(), -position.floatV);
  }
  // Unknown commands still refresh the plan and mark the render dirty.
  gRefreshRender = 1;
  gRenderDirty = 1;
  Refresh();
  if (LiveViewController::exists())
    LiveViewController::sharedLiveViewController()->liveViewOGLView()->resetCursorRects();
}

void Win32EventHandler::setNavigationSpeedUsingCommand(int32_t command) {
  DocState* ds = CurDocState();
  if (!ds || !InRange(command, kCmdNavigationSpeed1, kCmdNavigationSpeed5)) return;
  // kCmdNavigationSpeed1 gives a step of 6, and each command after it gives one more.
  ds->navigationStep = static_cast<int16_t>(6 + command - kCmdNavigationSpeed1);
}

void Win32EventHandler::setRenderQualityUsingCommand(int32_t command) {
  DocState* ds = CurDocState();
  if (!ds || !InRange(command, kCmdRenderQualityLow, kCmdRenderQualityExcellent)) return;
  // Low gives 4 passes, and each higher quality command takes the next entry: 8, 15 or 24.
  static const int32_t kPasses[4] = {4, 8, 15, 24};
  ds->renderPasses() = kPasses[command - kCmdRenderQualityLow];
}

void Win32EventHandler::setShadowQualityUsingCommand(int32_t command) {
  DocState* ds = CurDocState();
  if (!ds) return;
  // Any other command leaves the shadow quality as it is.
  if (command == kCmdShadowQualityLow) ds->shadowQuality = 0;
  else if (command == kCmdShadowQualityHigh) ds->shadowQuality = 5;
}

namespace {
LiveViewController* BringLiveViewForward() {
  LiveViewController* controller = LiveViewController::sharedLiveViewController();
  // Layers are rendered again only when the window was hidden and gRenderOnShow is set.
  if (!controller->isVisible()) {
    controller->makeKeyAndOrderFront();
    if (gRenderOnShow) RenderAllLayers();
  }
  return controller;
}
}  // namespace

// Export and print show the 3D window as its show command does: a hidden window with a
// current scene renders it anew.
void Win32EventHandler::exportLiveViewImage() {
  AppController::showLiveViewPanel();
  LiveViewController::sharedLiveViewController()->displayExport3DSavePanel();
}
void Win32EventHandler::print3DLiveViewImage() {
  AppController::showLiveViewPanel();
  LiveViewController::sharedLiveViewController()->showPrint3DPropertiesPanel();
}
// Both final renders first bring the 3D window forward, the same way.
void Win32EventHandler::showLVAndRenderFinal() { BringLiveViewForward()->renderFinal(); }
void Win32EventHandler::showLVAndRenderShadows() { BringLiveViewForward()->renderShadows(); }
