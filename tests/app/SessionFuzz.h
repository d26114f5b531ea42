// Random user sessions run through the design window's own roads (tools dragged and clicked
// in the plan view, menu commands, sheets, the growth stepper, Undo and Redo, Save and
// reopen), the rules checked after every command. Shared by the suite's fixed-seed test and
// the fuzz target over command sequences.
//
// After every command: the model's invariants; a step is stored exactly when the design
// changed, and Undo gives back the design before the command, Redo the one after (after growth
// steps too: a step given back holds its plants at the control's level); Save and reopen give
// back the same design; the design is marked changed when it differs from the one last saved
// or opened; no object leaves the design but by a command that says so; nothing is selected
// off the working floor but by the user; Flip twice and four quarter turns give back the
// design; the growth stepper shows the design's level; every attachment stands on its wall;
// every object's box is the box its shape gives (labels and dimensions stand at it); every
// dimension's text stands at its dimension; the inspector shows the selection's own values (a
// size readout among them); every stairway that reached its floor's ceiling goes on reaching
// it; a wall segment's dimension keeps its side of the outline through a move or a turn and
// goes to the mirrored side with a flip. The pairs,
// compared after each command: the same sequence on the design with every wall and outline
// drawn the other way ends the same; on the design mirrored about the line x = z, the mirrored
// sequence ends mirrored; on the design wrapped in a user's group one to three deep, the
// members end the same (at the end).
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "files/OutputDigest.h"

class ZLKDocument;
class ZLKWindowController;

namespace sessionfuzz {

// The user's commands. Their operands (a, b, c) choose among the objects, points, amounts
// and tools, each taken modulo its count.
enum class Op : uint8_t {
  kSelectAll, kClick, kShiftClick, kClickNothing, kDrag, kDraw, kAttach, kDelete, kCopy, kPaste, kCut, kGroup,
  kUngroup, kRotate, kMove, kFlip, kFlipPlan, kRotatePlan, kNudge, kKeyEntry, kGrowth, kUndo, kRedo, kSaveReopen,
  kFloor,
  // A wall or outline drawn from a point of the design (an end, a corner) in one of eight ways.
  kDrawFrom,
  // Mirror Horizontal or Vertical; Copy or Move to the upper or lower floor.
  kMirror, kToFloor,
  // A drag or a key entry left with Escape midway.
  kEscape,
  // The deck, roof, stair, fence, skylight, text and dimension tools and the camera tool.
  kTool,
  // Flip twice, or Rotate by 90 degrees four times, each as its own command.
  kFlipTwice, kRotateFour,
  // The plan scale or the measuring units changed; the working floor's ceiling height; the
  // plant growth projection's years.
  kScale, kUnits, kCeiling, kProjection,
  // File > New, Close or Open of the saved design, the question of unsaved changes answered
  // Save, Don't Save or Cancel.
  kFile,
  // A field of the selected object's inspector pane typed (a width, a position, a height, a
  // plant's age, an angle), in the design's units or another of its system, within and across
  // the field's bounds; the ceiling builder on a selected wall; Insert Steps on a selected
  // deck's segment; File > Close, the question answered Save, Don't Save or Cancel, and the
  // saved design opened again or a new one begun.
  kInspect, kCeilingBuilder, kInsertSteps, kClose,
  kCount
};

struct Command {
  Op op;
  uint8_t a, b, c;
};

// The design a session starts from: drawn by the tools (0) or one of the every-kind designs
// of the test data (1, 2) spread over the three floors and drawn over; its units and the plan
// scale sheet's cell (8..11). `plain` draws only the walls, attachments and shapes of the
// First and Second Floors (the design the earliest kept sessions were shortened on).
struct Setup {
  uint8_t design = 0;
  bool plain = false;
  bool metric = false;
  int16_t scale = 10;
};

// The pairs a session is compared with.
enum Pair : uint8_t { kReversed = 1, kMirrored = 2, kGrouped = 4, kEveryPair = 7 };

struct Fault {
  std::string check;  // the rule's name
  std::string known;  // the name of the known fault it stands under, empty when new
  size_t command;     // the command after which it was seen (the count run)
  std::string text;
};

struct Tally {
  size_t sessions = 0;  // sequences run, each pair's run counted
  size_t commands = 0;
  size_t changed = 0;   // commands after which the design differed from the one before
};

// At most this many commands are decoded from fuzz input.
inline constexpr size_t kMaxCommands = 40;

// The set-up (two bytes) and up to kMaxCommands commands (four bytes each) of fuzz input.
void Decode(const uint8_t* data, size_t size, Setup* setup, std::vector<Command>* commands);
// A session of n commands drawn from a seed.
std::vector<Command> Draw(uint32_t seed, size_t n, Setup* setup);
// "kRotate(3,1,0)": the commands written as a test would hold them.
std::string Describe(const std::vector<Command>& commands);

// The sessions of one design window: its document, the window and a folder for the saves;
// `data` is the folder holding the every-kind designs.
class Runner {
 public:
  Runner(ZLKDocument* doc, ZLKWindowController* window, std::string folder, std::string data);
  // Runs the session from its set-up and the pairs asked for (only on a drawn design); every
  // fault seen, known ones named.
  // With `undoEach`, every step a command stores is undone and redone at once and checked.
  std::vector<Fault> run(const Setup& setup, const std::vector<Command>& commands, uint8_t pairs, Tally* tally,
                         bool undoEach = true);

  // How often the costly checks run (the fuzz target samples them by its input; by default
  // every one runs): with undoEach, the steps of one command in `undoEachOneIn`, counted from
  // `undoEachPhase`, are undone and redone at once; the plan is drawn at a session's end when
  // `paint` is set.
  struct Sampling {
    size_t undoEachOneIn = 1, undoEachPhase = 0;
    bool paint = true;
    // Told true before and false after each of those checks: the fuzz target hides what they
    // reach from the coverage that steers it, so that an input is kept for what its commands
    // reach, not for the checks its bytes chose (which reach more, and would make nearly every
    // kept input pay for them).
    void (*hideChecks)(bool) = nullptr;
  };
  Sampling sampling;

 private:
  ZLKDocument* doc_;
  ZLKWindowController* window_;
  std::string folder_, data_;
  // The designs sessions start from, saved once each (by set-up and variant) in the folder.
  std::map<std::string, std::string> starts_;
};

// The names of the known faults, mended on other branches, that the checks meet: a fault
// they explain is named, not failed. Empty this list as they are mended.
// What the undo ring compares a design on: every byte of its write but the selection, the ID
// counters, the changed-since-saved flag and the settings that change with no step of their own.
Digest128 CurrentDesignBytes();

const std::vector<std::string>& KnownFaults();
// Whether a fault stands under a name still in KnownFaults(): one whose fault was mended counts
// as new again.
bool IsKnown(const Fault& fault);

}  // namespace sessionfuzz
