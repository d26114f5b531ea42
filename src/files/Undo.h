// Snapshot undo: a ring of numbered snapshot files per document (25 unless the program sizes it
// for the user's undo levels), each a whole design written by the design-file writer, stepped by
// undo and redo.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "files/OutputDigest.h"

class ZLKDocumentModel;

extern int32_t gTotalUndos;  // slots in the ring, 25 by default
// Sizes the ring so that it holds `levels` steps (one snapshot more than steps), levels kept
// within 5..500. Every document's ring must be started afresh after a change of size.
void SetUndoLevels(int levels);
extern uint8_t gUndoActive;  // undo on

int32_t CountUndos(int32_t first, int32_t last);
int SaveState(const char* path);
// Replaces the current document's design with the snapshot at path. On failure the
// document is left as it was.
int RestoreState(const char* path);
// Stores a snapshot of the current document; " " (one blank) names no action. Older steps are
// given up when the folder has no room for it (the user is told once per history); an edit
// whose snapshot still cannot be stored is one step to undo all the same, back to the newest
// stored state, and cannot be redone.
void StoreUndo(const std::string& name);
// What a click or drop that may have changed nothing is compared on: the design alone (its
// selection, ID counters, changed-since-saved flag and the settings that change with no step
// of their own, which Undo and Redo leave as they stand, left out), or the design and which
// objects are selected.
enum class UndoCompare { kDesign, kDesignAndSelection };
// StoreUndo for a road that cannot tell whether it changed anything (a tool click refused, a
// drag back to where it began, a material dropped on a surface that has it): the design is
// written once, and stored as a new step only when it differs from the step it stands at.
// Whether a step was stored (or, with undo off, the edit noted). When there is nothing to
// compare with (no stored step, an edit no snapshot took) the step is stored.
bool StoreUndoIfChanged(const std::string& name, UndoCompare compare = UndoCompare::kDesign);
// Starts the current document's history afresh: the old snapshots go, the first is stored.
void InitializeUndo();
// Marks the document edited or not. Unedited (just saved, opened or made), the step the design
// stands at holds it as saved: Undo and Redo leave the design edited at every other step and
// unedited back at that one, unless a setting Save writes that they leave as it stands (a tool's
// default, set along with an edit or alone) differs there from the one saved. Edited outside the
// steps, no step holds the saved design.
void MarkDesignEdited(ZLKDocumentModel* doc, bool edited);
// An edit of what Undo and Redo keep as it stands (the camera's place, the growth control): the
// design is marked edited, so that closing it asks, and the step it stands at is compared as the
// design now stands, so that a click that changes nothing stores no step for it.
void NoteEditWithoutStep(ZLKDocumentModel* doc);
// NoteEditWithoutStep for an edit that changes the design within the step it stands at (a growth
// step: the level and every plant with it). The step's snapshot is written again as the design
// now stands, so that Undo or Redo back to the step gives the design back as it was left: grown
// again from the level the step was stored at, its plants' corners would stand otherwise by the
// rounding of the sizes between. With undo off, with edits no snapshot took, or when the write
// fails, the step stays as it was stored.
void NoteEditWithinStandingStep(ZLKDocumentModel* doc);
// What Save would write of the current design, as a digest: the selection, the ID counters and
// the changed-since-saved flag left out, and the view state (model/ViewState.h) too unless asked
// for. A design whose digest without the view state is that of the design last saved or opened
// is, to the user, the design saved.
Digest128 SavedDesignDigest(bool withViewState);
// The digest of the current design as a snapshot holds it, which the undo ring compares: the
// selection and everything set aside (the view, the tools' defaults, the ID counters) left out.
Digest128 DesignAloneDigest();
// From one write: the digest of the current design as a snapshot holds it (the selection and
// everything set aside left out) and SavedDesignDigest(true).
struct DesignDigests {
  Digest128 design{};
  Digest128 saved{};
};
DesignDigests DesignAndSavedDigests();
// The settings Save writes that Undo and Redo leave as they stand (the tools' defaults among
// them) of the current design, as a digest; nothing while a write is under way. Taken before an
// edit that may set them, and handed after it to MarkEditedIfSettingsChanged, which marks the
// design edited when they differ: a default set alone stores no step, and closing the design
// asks all the same.
std::optional<Digest128> CurrentSettingsDigest();
void MarkEditedIfSettingsChanged(const std::optional<Digest128>& before);
void DoUndo();
void DoRedo();

// Path of the snapshot file of a slot of the current document.
std::string UndoStatePath(int32_t slot);

// The free bytes of the temporary folder, which bound the room the snapshots of a design may
// take (half of what the folder could give them; the oldest steps go first). Tests put their
// own query in place; an empty function restores the folder's own count.
void SetUndoFreeBytesQuery(std::function<int64_t()> query);
