// Decks: the deck's own values, the merged values of its selected segments and points,
// inserting steps on straight segments, and the deck tools' defaults.
#include "inspectors/DeckObjectInspectorController.h"

#include <QCheckBox>
#include <QLineEdit>
#include <cmath>

#include "inspectors/GenericObjInspectorController.h"
#include "inspectors/ValueFields.h"
#include "model/DeckFields.h"
#include "model/DocState.h"
#include "model/PlanarTransforms.h"
#include "model/Records.h"
#include "model/Selection.h"
#include "model/Services.h"
#include "model/StairFields.h"
#include "platform/Alerts.h"

namespace {
// Bit 0: the deck shows its automatic dimensions.
int32_t& DeckOptionFlagsOf(Objex* deck) { return deck->extraLong; }
// A deck has open steps only when its closed-steps value is exactly zero; openStepsButtonChanged
// writes 0 for open and 1 for closed.
bool OpenSteps(Objex* deck) { return ClosedStepsOf(deck) == 0.0f; }

// Every edit below that changes a deck's geometry calls this afterwards. It regenerates the 3D
// deck and then redraws it, so the view matches the changed record.
void RebuildDeck(Objex* deck) {
  Update3DDeck(deck);
  ReRenderObject(deck);
}

// The comparison is exact, so a handle with even one tiny nonzero component counts as a tangent.
bool IsZero3(const float* v) { return v[0] == 0 && v[1] == 0 && v[2] == 0; }
// Both ends without tangents: the segment is straight.
bool StraightSegment(const Poinz* a, const Poinz* b) {
  // Both handles of both ends must be zero. If any one of the four is nonzero,
  // insertStepsButtonChanged treats the segment as curved and refuses it.
  return IsZero3(a->inHandle) && IsZero3(a->outHandle) && IsZero3(b->inHandle) && IsZero3(b->outHandle);
}

// The selected top-level decks of the current layer.
void ForEachSelectedDeck(const std::function<void(Objex*)>& f) { ForEachSelectedOfType(kObjDeck, f); }

// Shared by both panes: refuses outside the range, else true with v.
bool DeckFieldRange(QLineEdit* field, QLineEdit* spacing, float v) {
  // Baluster spacing must lie strictly between 0.01 and 73. Deck and handrail heights must lie
  // strictly between 0.01 and 10000. For example, a spacing of 73 is refused while 72.9 is
  // accepted, and 0.01 is refused in every field.
  return field == spacing ? (v > 0.01f && v < 73.0f) : (v > 0.01f && v < 10000.0f);
}
}  // namespace

// Runs f once for each segment whose two end points are both selected, with the segment's start
// point as p. On a closed deck the last point wraps to the first. For example, a closed deck A,B,C
// with all points selected gives A-B, B-C and C-A, while an open one gives only A-B and B-C. A
// single-point closed deck gives n == p, which is skipped.
void ForEachSelectedDeckSegment(Objex* deck, const std::function<void(Poinz*, Poinz*)>& f) {
  if (!deck) return;
  for (Poinz* p = deck->firstPoint; p; p = p->next) {
    Poinz* n = p->next ? p->next : (deck->closed ? deck->firstPoint : nullptr);
    if (!n || n == p) continue;
    if (p->selected && n->selected) f(p, n);
  }
}

// Each check box and button routes to its own handler. The three text fields are all handled by
// controlTextDidEndEditing.
DeckObjectInspectorController::DeckObjectInspectorController() : InspectorPane("DeckObjectInspector") {
  deckHeightText = addField("Deck Height", "deckHeightText");
  railHeightText = addField("Handrail Height", "railHeightText");
  balusterSpacingText = addField("Baluster Spacing", "balusterSpacingText");
  skirtingButton = addCheck("Skirting", "skirtingButton", [this] { skirtingButtonChanged(); });
  includeRailsButton = addCheck("Handrails", "includeRailsButton", [this] { includeRailsButtonChanged(); });
  includePostButton = addCheck("Post at Point", "includePostButton", [this] { includePostButtonChanged(); });
  openStepsButton = addCheck("Open Steps", "openStepsButton", [this] { openStepsButtonChanged(); });
  displayDimsButton = addCheck("Display Dimensions", "displayDimsButton", [this] { displayDimsButtonChanged(); });
  addButton("Insert Steps", "insertStepsButton", [this] { insertStepsButtonChanged(); });
  addButton("Adjust Curve...", "adjustCurveButton", [this] { adjustCurveButtonChanged(); });
  addButton("Straighten Curve", "straightenCurveButton", [this] { straightenCurveButtonChanged(); });
}

// The controller is created on the first call and reused by every later call; it is never deleted.
DeckObjectInspectorController* DeckObjectInspectorController::sharedInspectorController() {
  static auto* controller = new DeckObjectInspectorController;
  return controller;
}

// Called per selected deck, with init true only for the first. Later decks merge into what is
// shown: a field blanks and a check box turns off where the decks disagree. Anything that is not a
// deck is ignored.
void DeckObjectInspectorController::updatePropertiesForObject(Objex* deck, bool init) {
  DocState* ds = InspectorDocState();
  if (!ds || !deck || deck->type != kObjDeck) return;
  Fill fill(this);
  mergeFloat(deckHeightText, DeckHeightOf(deck), init);
  mergeFloat(balusterSpacingText, DeckSpindleSpacingOf(deck), init);
  // dims reads bit 0 of the option flags.
  const bool open = OpenSteps(deck), dims = (DeckOptionFlagsOf(deck) & 1) != 0;
  if (init) {
    openStepsButton->setChecked(open);
    displayDimsButton->setChecked(dims);
    // What no selected point or segment of this deck shows.
    includePostButton->setChecked(false);
    skirtingButton->setChecked(false);
    includeRailsButton->setChecked(false);
    blankField(railHeightText);
  } else {
    // Once a box is off it stays off, so mixed values show as unchecked.
    if (openStepsButton->isChecked() != open) openStepsButton->setChecked(false);
    if (displayDimsButton->isChecked() != dims) displayDimsButton->setChecked(false);
  }

  // first starts equal to init, so on the first deck the first selected point sets the box. On
  // later decks every point is compared with what is already shown. If the first deck has no
  // selected point, the box keeps the false set above.
  bool first = init;
  for (Poinz* p = deck->firstPoint; p; p = p->next) {
    if (!p->selected) continue;
    const bool post = (p->segmentFlags & kDeckSegmentPost) != 0;
    if (first) includePostButton->setChecked(post);
    else if (includePostButton->isChecked() != post) includePostButton->setChecked(false);
    first = false;
  }
  first = init;
  ForEachSelectedDeckSegment(deck, [&](Poinz* p, Poinz*) {
    const bool skirting = (p->segmentFlags & kDeckSegmentSkirtingToGround) != 0;
    const bool rails = (p->segmentFlags & kDeckSegmentRailing) != 0;
    if (first) {
      skirtingButton->setChecked(skirting);
      includeRailsButton->setChecked(rails);
    } else {
      if (skirtingButton->isChecked() != skirting) skirtingButton->setChecked(false);
      if (includeRailsButton->isChecked() != rails) includeRailsButton->setChecked(false);
    }
    // Rail height is read from each segment's start point and merged in the same way, so differing
    // heights blank the field.
    mergeFloat(railHeightText, RailingHeightOf(p), first);
    first = false;
  });
}

// A valid entry is applied to every selected deck of the current layer. It is then stored as the
// tool default whether or not any deck changed.
void DeckObjectInspectorController::controlTextDidEndEditing(QLineEdit* field) {
  DocState* ds = InspectorDocState();
  if (!ds || !InspectorCurLayer()) return;
  // Only these three fields are handled; edits to any other field are ignored.
  if (field != deckHeightText && field != railHeightText && field != balusterSpacingText) return;
  float v = 0;
  // A refused entry (an emptied mixed field too) shows the tool default again.
  if (!readNumber(field, NumberKind::kLength, &v) || !DeckFieldRange(field, balusterSpacingText, v))
    return echoFloat(field, field == deckHeightText  ? ds->deckHeight
                            : field == railHeightText ? DeckRailingHeightOf(ds)
                                                      : DeckSpindleSpacingOf(ds));
  bool changed = false;
  if (field == deckHeightText) {
    // The height is converted to plan units and negated once. Every point's position[1] is then
    // set to it, so all points of the deck sit at the new height.
    const float y = -ConvertWorldToScreen(v, ds, 0);
    ForEachSelectedDeck([&](Objex* deck) {
      // A deck already at v gets no rebuild and is not counted as changed.
      if (DeckHeightOf(deck) == v) return;
      DeckHeightOf(deck) = v;
      for (Poinz* p = deck->firstPoint; p; p = p->next) p->position[1] = y;
      RebuildDeck(deck);
      changed = true;
    });
    // An undo step is stored only if some deck changed, but the default is updated either way.
    if (changed) StoreInspectorUndo("Deck Height");
    ds->deckHeight = v;
  } else if (field == railHeightText) {
    ForEachSelectedDeck([&](Objex* deck) {
      bool any = false;
      // A segment already at the height is left as it is: typed again, the value stores no step.
      ForEachSelectedDeckSegment(deck, [&](Poinz* p, Poinz*) {
        if (RailingHeightOf(p) == v) return;
        RailingHeightOf(p) = v;
        any = true;
      });
      if (!any) return;
      RebuildDeck(deck);
      changed = true;
    });
    if (changed) StoreInspectorUndo("Deck Handrail Height");
    DeckRailingHeightOf(ds) = v;
  } else {
    ForEachSelectedDeck([&](Objex* deck) {
      if (DeckSpindleSpacingOf(deck) == v) return;
      DeckSpindleSpacingOf(deck) = v;
      RebuildDeck(deck);
      changed = true;
    });
    if (changed) StoreInspectorUndo("Handrail Baluster Spacing");
    DeckSpindleSpacingOf(ds) = v;
  }
  // Refresh runs before the echo, so the field ends showing the accepted v even when the refresh
  // would refill it with merged values.
  Refresh();
  echoFloat(field, v);
}

// Shared by the skirting and handrail boxes. It sets or clears bit on the start point of each
// selected segment. Only decks that actually changed are rebuilt. The tool default is stored as 0
// or 1 even if no segment changed.
void DeckObjectInspectorController::segmentBitChanged(QCheckBox* button, int32_t bit, const char* label,
                                                      uint8_t& defaultValue) {
  if (!InspectorDocState() || !InspectorCurLayer()) return;
  const bool on = button->isChecked();
  bool changed = false;
  ForEachSelectedDeck([&](Objex* deck) {
    bool any = false;
    ForEachSelectedDeckSegment(deck, [&](Poinz* p, Poinz*) {
      // For example, with on true and the bit already set, flags equals segmentFlags, so the
      // segment is skipped and does not count as a change.
      const int32_t flags = on ? p->segmentFlags | bit : p->segmentFlags & ~bit;
      if (flags == p->segmentFlags) return;
      p->segmentFlags = flags;
      any = true;
    });
    if (!any) return;
    RebuildDeck(deck);
    changed = true;
  });
  if (changed) StoreInspectorUndo(label);
  Refresh();
  defaultValue = on ? 1 : 0;
}

void DeckObjectInspectorController::skirtingButtonChanged() {
  if (DocState* ds = InspectorDocState())
    segmentBitChanged(skirtingButton, kDeckSegmentSkirtingToGround, "Deck Skirting", ds->deckSkirting);
}

void DeckObjectInspectorController::includeRailsButtonChanged() {
  if (DocState* ds = InspectorDocState())
    segmentBitChanged(includeRailsButton, kDeckSegmentRailing, "Deck Handrails", ds->deckIncludeRails);
}

// The post flag belongs to a point rather than a segment, so this walks selected points, whether
// or not their neighbours are selected. Unlike the segment boxes, no tool default is stored.
void DeckObjectInspectorController::includePostButtonChanged() {
  if (!InspectorDocState() || !InspectorCurLayer()) return;
  const bool on = includePostButton->isChecked();
  bool changed = false;
  ForEachSelectedDeck([&](Objex* deck) {
    bool any = false;
    for (Poinz* p = deck->firstPoint; p; p = p->next) {
      if (!p->selected) continue;
      const int32_t flags = on ? p->segmentFlags | kDeckSegmentPost : p->segmentFlags & ~kDeckSegmentPost;
      if (flags == p->segmentFlags) continue;
      p->segmentFlags = flags;
      any = true;
    }
    if (!any) return;
    RebuildDeck(deck);
    changed = true;
  });
  if (changed) StoreInspectorUndo("Deck Post");
  Refresh();
}

// The dimension flag changes only the deck's option bits. No rebuild is called, just Refresh.
void DeckObjectInspectorController::displayDimsButtonChanged() {
  if (!InspectorDocState() || !InspectorCurLayer()) return;
  const bool on = displayDimsButton->isChecked();
  bool changed = false;
  ForEachSelectedDeck([&](Objex* deck) {
    if (((DeckOptionFlagsOf(deck) & 1) != 0) == on) return;
    if (on) DeckOptionFlagsOf(deck) |= 1;
    else DeckOptionFlagsOf(deck) &= ~1;
    changed = true;
  });
  if (changed) StoreInspectorUndo("Deck Auto-Dimensions");
  Refresh();
}

void DeckObjectInspectorController::openStepsButtonChanged() {
  DocState* ds = InspectorDocState();
  if (!ds || !InspectorCurLayer()) return;
  const bool on = openStepsButton->isChecked();
  const float style = on ? 0.0f : 1.0f;
  bool changed = false;
  ForEachSelectedDeck([&](Objex* deck) {
    // Only the whole part is compared, so a stored 1.5 already counts as style 1 and is left
    // unchanged.
    if (std::trunc(ClosedStepsOf(deck)) == style) return;
    ClosedStepsOf(deck) = style;
    RebuildDeck(deck);
    changed = true;
  });
  if (changed) StoreInspectorUndo("Deck Step Style");
  Refresh();
  // New decks read this default as "open steps".
  ds->deckOpenSteps = on ? 1 : 0;
}

// The scan stops at the first curved segment it meets. Steps already added before that point are
// kept, and their decks are rebuilt and undoable. Any later decks are skipped.
void DeckObjectInspectorController::insertStepsButtonChanged() {
  if (!InspectorDocState() || !InspectorCurLayer()) return;
  bool added = false, curved = false;
  ForEachSelectedDeck([&](Objex* deck) {
    if (curved) return;
    bool received = false;
    ForEachSelectedDeckSegment(deck, [&](Poinz* p, Poinz* n) {
      if (curved) return;
      if (!StraightSegment(p, n)) {
        curved = true;
        return;
      }
      // AddDeckSteps reports whether it added steps; only then is the deck rebuilt.
      if (AddDeckSteps(deck, p, n)) received = true;
    });
    if (!received) return;
    RebuildDeck(deck);
    added = true;
  });
  // The alert can appear together with an undo step for steps that were added before the curved
  // segment was found.
  if (curved)
    ShowAlert("Unable to insert deck steps.", "Deck steps cannot be inserted into curved deck segments.");
  if (added) StoreInspectorUndo("Insert Deck Steps");
  Refresh();
  // The steps made are selected with their segment: the inspector shows that selection (which
  // no one pane shows), not the deck alone.
  if (added) UpdateInspectorPropertiesState(true);
}

// Smoothing is refused for the whole selection if any deck steps child of a selected deck has a
// selected start or end point. Otherwise the shared smoothing runs on the selection.
void DeckObjectInspectorController::adjustCurveButtonChanged() {
  if (!InspectorDocState() || !InspectorCurLayer()) return;
  bool steps = false;
  ForEachSelectedDeck([&](Objex* deck) {
    for (Objex* c = deck->firstChild; c && !steps; c = c->next) {
      auto* r = static_cast<DeckStepsData*>(c->typeData);
      // Children of other types, or without a steps record, are skipped.
      if (c->type != kObjDeckSteps || !r) continue;
      if ((SegmentStartOf(r) && SegmentStartOf(r)->selected) || (SegmentEndOf(r) && SegmentEndOf(r)->selected))
        steps = true;
    }
  });
  if (steps) {
    ShowAlert("Unable to adjust deck segment curvature.",
              "Curvature cannot be adjusted on deck segments that either contain steps or have neighboring "
              "segments that contain steps.");
    return;
  }
  InspectorSmoothSelected();
}

// Straightening needs no steps check and goes directly to the shared unsmoothing.
void DeckObjectInspectorController::straightenCurveButtonChanged() { InspectorUnsmoothSelected(); }

// ---- The deck tools ----

DeckToolInspectorController::DeckToolInspectorController() : InspectorPane("DeckToolInspector") {
  // The tool pane has three fields and the skirting box. Its edits change only the defaults in the
  // document state, never any object.
  deckHeightText = addField("Deck Height", "deckHeightText");
  railHeightText = addField("Handrail Height", "railHeightText");
  balusterSpacingText = addField("Baluster Spacing", "balusterSpacingText");
  skirtingButton = addCheck("Skirting", "skirtingButton", [this] { skirtingButtonChanged(); });
}

DeckToolInspectorController* DeckToolInspectorController::sharedInspectorController() {
  static auto* controller = new DeckToolInspectorController;
  return controller;
}

// Every control is filled straight from the defaults, with no merging.
void DeckToolInspectorController::updateToolProperties() {
  DocState* ds = InspectorDocState();
  if (!ds) return;
  Fill fill(this);
  SetFloatItem(deckHeightText, ds->deckHeight);
  SetFloatItem(railHeightText, DeckRailingHeightOf(ds));
  SetFloatItem(balusterSpacingText, DeckSpindleSpacingOf(ds));
  skirtingButton->setChecked(ds->deckSkirting != 0);
}

void DeckToolInspectorController::controlTextDidEndEditing(QLineEdit* field) {
  DocState* ds = InspectorDocState();
  if (!ds || !InspectorCurLayer()) return;
  // target points at the default that the edited field owns. Any other field gives null and is
  // ignored.
  float* target = field == deckHeightText         ? &ds->deckHeight
                  : field == railHeightText       ? &DeckRailingHeightOf(ds)
                  : field == balusterSpacingText ? &DeckSpindleSpacingOf(ds)
                                                  : nullptr;
  if (!target) return;
  float v = 0;
  // A refused entry shows the unchanged default again.
  if (!readNumber(field, NumberKind::kLength, &v) || !DeckFieldRange(field, balusterSpacingText, v))
    return echoFloat(field, *target);
  *target = v;
  echoFloat(field, v);
}

void DeckToolInspectorController::skirtingButtonChanged() {
  // Only the skirting default is stored here; no deck is touched.
  if (DocState* ds = InspectorDocState()) ds->deckSkirting = skirtingButton->isChecked() ? 1 : 0;
}
