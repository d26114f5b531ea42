// Random user sessions drawn from fixed seeds, and each session the fuzzer failed on kept
// shortened: run through the design window with every rule checked after every command (see
// SessionFuzz.h). Faults known to be mended elsewhere are named in KnownFaults() and reported,
// not failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "SessionFuzz.h"

namespace {

using sessionfuzz::Command;
using sessionfuzz::Op;

constexpr bool kMetric = true, kImperial = false;
// The plain start design in the unit system, at the plan scale.
sessionfuzz::Setup Plain(bool metric, int16_t scale) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  setup.metric = metric;
  setup.scale = scale;
  return setup;
}

class SessionFuzzTest : public DesignWindowTest {
 protected:
  // Runs the session; every fault not known fails the test with the session written out.
  // Without `undoEach`, the steps are not undone and redone after each command, as on most of the
  // fuzz target's inputs.
  void expectSound(const sessionfuzz::Setup& setup, const std::vector<Command>& commands, uint8_t pairs,
                   const std::string& name, bool undoEach = true) {
    sessionfuzz::Runner runner(doc, window, folder, std::string(CASA_SOURCE_DIR) + "/tests/app/data/regressions");
    for (const sessionfuzz::Fault& f : runner.run(setup, commands, pairs, &tally, undoEach)) {
      if (sessionfuzz::IsKnown(f)) {
        ++known[f.known];
        continue;
      }
      ADD_FAILURE() << name << ": " << f.check << " after command " << f.command << ": " << f.text << "\n  design "
                    << int(setup.design) << (setup.plain ? " plain" : "") << (setup.metric ? " metric" : " imperial") << " scale " << setup.scale
                    << "\n  " << sessionfuzz::Describe(commands);
    }
  }
  // The session in both unit systems at each plan scale given (the set-up's other choices as
  // they stand), each run named by its units and scale.
  void expectSoundAtEachScale(sessionfuzz::Setup setup, const std::vector<Command>& commands, uint8_t pairs,
                              std::initializer_list<int16_t> scales, bool undoEach = true) {
    for (const bool metric : {false, true})
      for (const int16_t scale : scales) {
        setup.metric = metric;
        setup.scale = scale;
        expectSound(setup, commands, pairs,
                    std::string(metric ? "metric" : "imperial") + " scale " + std::to_string(scale), undoEach);
      }
  }
  sessionfuzz::Tally tally;
  std::map<std::string, size_t> known;
};

}  // namespace

// Sessions drawn from fixed seeds, on the drawn design with its pairs and on the every-kind
// designs, in both unit systems at two plan scales.
TEST_F(SessionFuzzTest, FixedSeedSessionsKeepEveryRule) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    sessionfuzz::Setup setup;
    const std::vector<Command> commands = sessionfuzz::Draw(seed, 12, &setup);
    setup.design = seed % 3 == 0 ? static_cast<uint8_t>(1 + seed % 2) : 0;
    setup.metric = seed % 2 == 0;
    setup.scale = seed % 4 < 2 ? 10 : 8;
    // Every other drawn session on the plain design, where every rule holds strictly and the
    // pairs are run.
    setup.plain = setup.design == 0 && seed % 2 == 1;
    expectSound(setup, commands, sessionfuzz::kEveryPair, "seed " + std::to_string(seed));
  }
  std::cout << "[ sessions ] " << tally.sessions << " sequences, " << tally.commands << " commands, " << tally.changed
            << " of them changed the design\n";
  for (const auto& [name, count] : known) std::cout << "[ known    ] " << name << ": " << count << "\n";
}

// Kept from the sessions the fuzzer failed on, shortened: a key entry on a wall, after which
// Undo and Redo gave back designs that differed from those stored, and the wall's box stayed
// where it was; a design saved and reopened read back otherwise than it was (a drawn wall's
// texture frame, height and attachment places unmeasured until read).
TEST_F(SessionFuzzTest, KeyEntryOnAWallThenUndoAtEveryPlanScale) {
  for (int16_t scale : {8, 9, 10, 11}) {
    sessionfuzz::Setup setup = Plain(kImperial, scale);
    expectSound(setup, {{Op::kKeyEntry, 129, 204, 71}}, 0, "key entry at scale " + std::to_string(scale));
  }
}

TEST_F(SessionFuzzTest, SaveAndReopenTheDrawnDesign) {
  sessionfuzz::Setup setup = Plain(kImperial, 8);
  expectSound(setup, {{Op::kFloor, 0, 0, 0}, {Op::kSaveReopen, 0, 0, 0}}, 0, "save and reopen");
}

// A turn with nothing selected, after an Ungroup or Cut that found nothing, stored a step that
// changed nothing.
TEST_F(SessionFuzzTest, ATurnAfterAnUngroupOrCutOfNothing) {
  sessionfuzz::Setup setup = Plain(kMetric, 8);
  expectSound(setup, {{Op::kUngroup, 72, 22, 43}, {Op::kRotate, 47, 63, 31}}, 0, "ungroup, rotate");
  expectSound(setup, {{Op::kCut, 75, 104, 7}, {Op::kRotate, 47, 63, 31}}, 0, "cut, rotate");
}

// A user's group around the whole design is turned, flipped and pasted about the centre of its
// box: a wall in it was measured by its centre line where alone it is measured by its outline,
// and every member ended elsewhere than the same objects ungrouped.
TEST_F(SessionFuzzTest, AUsersGroupTurnsFlipsAndPastesAsItsMembersDo) {
  for (const bool metric : {false, true}) {
    sessionfuzz::Setup setup;
    setup.plain = true;
    setup.metric = metric;
    const std::string units = metric ? " (metric)" : " (imperial)";
    expectSound(setup, {{Op::kSelectAll, 0, 0, 0}, {Op::kFlip, 1, 0, 0}}, sessionfuzz::kGrouped, "flip vertical" + units);
    expectSound(setup, {{Op::kSelectAll, 0, 0, 0}, {Op::kFlip, 0, 0, 0}}, sessionfuzz::kGrouped,
                "flip horizontal" + units);
    expectSound(setup, {{Op::kSelectAll, 0, 0, 0}, {Op::kRotate, 0, 0, 0}}, sessionfuzz::kGrouped, "rotate" + units);
    expectSound(setup, {{Op::kSelectAll, 0, 0, 0}, {Op::kCopy, 0, 0, 0}, {Op::kPaste, 0, 0, 0}},
                sessionfuzz::kGrouped, "copy, paste" + units);
  }
}

// Found by the fuzz target: walls drawn the other way, the whole design turned, an object
// clicked, a wall drawn and the selection deleted: a door ended elsewhere on its wall.
TEST_F(SessionFuzzTest, ATurnAClickADrawnWallAndADeleteOnWallsDrawnTheOtherWay) {
  sessionfuzz::Setup plain;
  plain.plain = true;
  expectSound(plain,
              {{Op::kSelectAll, 0, 0, 0}, {Op::kRotate, 0, 0, 0}, {Op::kClick, 255, 255, 255},
               {Op::kDraw, 255, 255, 255}, {Op::kDelete, 49, 0, 0}},
              sessionfuzz::kReversed, "turn, click, draw, delete");
}

// A wall drawn onto the free end of another wall at an angle the tool rounds: the end slid along
// its segment and what the segment held kept its old measure, which the snapshot read back
// measured afresh, so Redo gave back another design (after Select All, alone or after a turn; a
// wall drawn, then Ungroup of everything and Save).
TEST_F(SessionFuzzTest, RedoOfAWallDrawnOntoAFreeEnd) {
  sessionfuzz::Setup plain;
  plain.plain = true;
  expectSound(plain, {{Op::kSelectAll, 0, 0, 0}, {Op::kRotate, 0, 0, 0}, {Op::kDraw, 191, 255, 255}},
              sessionfuzz::kReversed, "select all, turn, draw");
  expectSound(plain, {{Op::kSelectAll, 0, 0, 0}, {Op::kDraw, 0, 24, 65}}, sessionfuzz::kReversed, "select all, draw");
  expectSound(plain,
              {{Op::kDraw, 0, 0, 5}, {Op::kSelectAll, 0, 246, 255}, {Op::kUngroup, 0, 0, 0},
               {Op::kSaveReopen, 0, 0, 0}},
              0, "draw, ungroup, save");
}

// Sessions the fuzz target met on its longer runs. A Delete with only the end of a two-point wall
// selected stored a step for nothing. A flat oval drawn leftwards (the mirrored run) was a point;
// (a wall dragged from a wall's side along its centre line, a stub or a point by float noise, is
// held by the wall tool's own test); a wall drawn back over its own last segment kept a segment of no length
// when drawn one way only.
TEST_F(SessionFuzzTest, ADeleteOfNothingAndDrawsThatEndedOtherwiseMirroredOrReversed) {
  sessionfuzz::Setup plain;
  plain.plain = true;
  sessionfuzz::Setup metric = plain;
  metric.metric = true;
  expectSound(plain,
              {{Op::kSelectAll, 0, 0, 0}, {Op::kMove, 1, 2, 18}, {Op::kFlip, 0, 0, 1}, {Op::kShiftClick, 0, 0, 0},
               {Op::kCopy, 0, 0, 0}, {Op::kPaste, 0, 0, 0}, {Op::kFloor, 1, 0, 0}, {Op::kClick, 0, 0, 0},
               {Op::kDelete, 0, 0, 0}, {Op::kUndo, 0, 0, 0}},
              sessionfuzz::kGrouped, "a delete that takes nothing");
  expectSound(metric,
              {{Op::kKeyEntry, 0, 1, 0}, {Op::kSelectAll, 20, 1, 0}, {Op::kFlip, 65, 99, 116},
               {Op::kDraw, 118, 101, 87}, {Op::kDraw, 110, 100, 111}, {Op::kClick, 0, 0, 19}},
              sessionfuzz::kMirrored, "a flat oval");
  expectSound(plain,
              {{Op::kSelectAll, 0, 0, 0}, {Op::kRotate, 0, 0, 0}, {Op::kPaste, 121, 112, 101},
               {Op::kClick, 112, 101, 126}, {Op::kDraw, 255, 255, 252}, {Op::kDraw, 255, 255, 32}},
              sessionfuzz::kReversed, "a wall drawn back over its last segment");
}

// Every seed of the fuzz target (tests/fuzz/corpus/session_commands), decoded as the target
// decodes and pairs it, with every step undone and redone.
TEST_F(SessionFuzzTest, EverySeedOfTheFuzzTarget) {
  const std::filesystem::path corpus = std::filesystem::path(CASA_SOURCE_DIR) / "tests/fuzz/corpus/session_commands";
  std::vector<std::filesystem::path> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(corpus))
    if (entry.is_regular_file()) seeds.push_back(entry.path());
  std::sort(seeds.begin(), seeds.end());
  ASSERT_FALSE(seeds.empty());
  for (const auto& path : seeds) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    sessionfuzz::Setup setup;
    std::vector<Command> commands;
    sessionfuzz::Decode(bytes.data(), bytes.size(), &setup, &commands);
    const int pair = bytes.size() >= 2 && bytes[1] / 4 % 4 == 0 ? 1 + bytes[1] / 16 % 4 % 3 : 0;
    expectSound(setup, commands, pair == 0 ? 0 : static_cast<uint8_t>(1 << (pair - 1)), path.filename().string());
  }
}

// A growth step changes what Save writes (the level, every plant's size) with no step of its
// own: it marks the design all the same, on either side of the step.
TEST_F(SessionFuzzTest, AGrowthStepMarksTheDesignChanged) {
  const sessionfuzz::Setup setup;
  expectSoundAtEachScale(setup, {{Op::kGrowth, 1, 0, 0}}, 0, {10});
  expectSoundAtEachScale(setup, {{Op::kGrowth, 1, 0, 0}, {Op::kSaveReopen, 0, 0, 0}, {Op::kGrowth, 0, 0, 0}}, 0, {10});
}

// Found by the fuzz target: Copy or Move to the upper or lower floor with nothing selected on
// the working floor (the plain design's Third Floor holds nothing) stored a step that changed
// nothing.
TEST_F(SessionFuzzTest, CopyOrMoveToAnotherFloorWithNothingSelected) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  for (uint8_t way = 0; way < 4; ++way)
    expectSound(setup, {{Op::kFloor, 2, 0, 0}, {Op::kToFloor, way, 0, 0}, {Op::kFloor, 1, 0, 0}, {Op::kClickNothing, 0, 0, 0},
                        {Op::kToFloor, way, 0, 0}},
                0, "to another floor, way " + std::to_string(way));

}

// Found once the rules held on the every-kind designs: saved and reopened, a deck, a stairway, a
// fence, a text and a skylight's outline were written otherwise than they stood (texture frames
// measured before the corners were finished or took their height, a -0 edge, a text of no words),
// and Undo of a step gave back other bytes; four quarter turns of the whole floor rounded points
// far from the origin away and sized a plant afresh by its age. Both every-kind designs, in both
// unit systems, at two plan scales.
TEST_F(SessionFuzzTest, EveryKindReopenedAndTurnedFourTimes) {
  for (const uint8_t design : {1, 2})
    for (const bool metric : {false, true}) {
      sessionfuzz::Setup setup;
      setup.design = design;
      setup.metric = metric;
      setup.scale = metric ? 9 : 10;
      const std::string name = "design " + std::to_string(design) + (metric ? " metric" : " imperial");
      expectSound(setup, {{Op::kSaveReopen, 0, 0, 0}}, 0, name + ": save and reopen");
      expectSound(setup, {{Op::kFloor, 3, 0, 0}, {Op::kSelectAll, 0, 0, 0}, {Op::kRotateFour, 0, 0, 0}}, 0,
                  name + ": four quarter turns");
    }
}

// Found by the inspector rule: Plan > Ceiling Height raised or lowered the selected wall with
// the ceiling, and the inspector went on showing the wall's old height.
TEST_F(SessionFuzzTest, TheInspectorFollowsAWallTheCeilingHeightMoved) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  for (uint8_t higher : {1, 3})
    expectSoundAtEachScale(setup, {{Op::kClick, 0, 1, 0}, {Op::kCeiling, higher, 0, 0}}, 0, {9});
}

// Found by the ceiling builder's sessions: on a wall of one segment (the drawn design's first
// wall), the builder made a ceiling of two points, which no read brings back: Redo gave back
// the design without it.
TEST_F(SessionFuzzTest, TheCeilingBuilderOnAWallOfOneSegment) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup, {{Op::kCeilingBuilder, 0, 0, 0}}, 0, {10});
  expectSoundAtEachScale(setup, {{Op::kCeilingBuilder, 0, 0, 1}, {Op::kSaveReopen, 0, 0, 0}}, sessionfuzz::kReversed, {10});
}

// The plan scale sheet keeps the plan's size by its zoom, and its step holds that zoom: Undo and
// Redo of it (or of any step stored at another zoom) measured the restored walls' boxes at the
// step's zoom while the window kept its own, and a turn after it turned about a box that stood
// elsewhere. Scales smaller and larger, on the plain and the drawn design.
TEST_F(SessionFuzzTest, APlanScaleChangeThenUndoRedoAndTurns) {
  for (const bool plain : {true, false})
    for (const uint8_t choice : {0, 3}) {
      sessionfuzz::Setup setup;
      setup.plain = plain;
      expectSound(setup,
                  {{Op::kScale, choice, 0, 0}, {Op::kSelectAll, 0, 0, 0}, {Op::kRotateFour, 0, 0, 0},
                   {Op::kUndo, 0, 0, 0}, {Op::kRedo, 0, 0, 0}},
                  0, std::string(plain ? "plain" : "drawn") + ", scale cell " + std::to_string(8 + choice));
    }
}

// The ceiling builder's floors and ceilings, and its soffits, each store a step: Undo and Redo
// walk both, on the drawn and an every-kind design, floors built or not, soffits joined or not;
// with the steps undone and redone at once, and without (the step between is then first seen
// when the session's own Undo comes to it, and held to from then on).
TEST_F(SessionFuzzTest, CeilingsAndSoffitsBuiltTogetherUndoneAndRedone) {
  for (const bool undoEach : {true, false})
    for (const uint8_t design : {0, 1}) {
      sessionfuzz::Setup setup;
      setup.design = design;
      setup.metric = design == 1;
      setup.scale = 9;
      for (const uint8_t parts : {2, 7})
        expectSound(setup,
                    {{Op::kCeilingBuilder, design, 0, parts}, {Op::kUndo, 0, 0, 0}, {Op::kUndo, 0, 0, 0},
                     {Op::kRedo, 0, 0, 0}, {Op::kUndo, 0, 0, 0}, {Op::kRedo, 0, 0, 0}, {Op::kRedo, 0, 0, 0},
                     {Op::kUndo, 0, 0, 0}},
                    0,
                    "design " + std::to_string(design) + ", builder parts " + std::to_string(parts) +
                        (undoEach ? ", undone at once" : ""),
                    undoEach);
    }
}

// Found by the Close sessions: a Close that began a new design noted it as saved before the
// session's own settings (no snap, the zoom) were made, so the design read as changed and
// unmarked. Each answer to the question, on the drawn and an every-kind design.
TEST_F(SessionFuzzTest, AClosedDesignReplacedByANewOne) {
  for (const uint8_t design : {0, 2}) {
    sessionfuzz::Setup setup;
    setup.design = design;
    setup.scale = 8;
    for (uint8_t answer = 0; answer < 3; ++answer)
      expectSound(setup, {{Op::kClose, 0, answer, 0}}, 0,
                  "design " + std::to_string(design) + ", close answered " + std::to_string(answer));
  }
}

// Found by the inspector's sessions: a staircase's step depth typed in the inspector set the
// stair tool's default too, which no step puts back; Undo back to the step saved left the
// design unmarked, and Save would have written the new default. Back there the design stays
// marked while the default differs from the one saved.
TEST_F(SessionFuzzTest, UndoOfAnInspectorEditThatSetAToolDefault) {
  for (const bool metric : {false, true}) {
    sessionfuzz::Setup setup;
    setup.design = 1;
    setup.metric = metric;
    setup.scale = 9;
    expectSound(setup, {{Op::kInspect, 2, 3, 8}}, 0, metric ? "step depth (metric)" : "step depth");
  }
}

// Found by the fuzz target: the text tool's sheet taken with no words typed made a text that
// holds none, which the design file reads back as another ("(empty)" in the standard font), so
// Redo gave back another design. With words typed, Undo and Redo give it back as it was.
TEST_F(SessionFuzzTest, TheTextToolTakenWithNoWordsOrWithWords) {
  for (const bool metric : {false, true}) {
    sessionfuzz::Setup setup;
    setup.plain = true;
    setup.metric = metric;
    expectSound(setup, {{Op::kTool, 139, 0, 0}}, 0, "no words");
    expectSound(setup, {{Op::kTool, 152, 0, 0}, {Op::kUndo, 0, 0, 0}, {Op::kRedo, 0, 0, 0}, {Op::kSaveReopen, 0, 0, 0}},
                0, "words");
  }
}

// Sessions the fuzz target failed on by rules of its own held wrongly: a wall's end dragged onto
// another wall's end joins the two walls (the one dragged lives on in the other); File > New
// gives an unmarked design, the one the changed mark is measured from.
TEST_F(SessionFuzzTest, AJoinByADragAndADesignMadeNew) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  setup.metric = true;
  expectSound(setup, {{Op::kKeyEntry, 0, 247, 0}, {Op::kDrag, 0, 3, 1}}, 0, "a wall's end dragged onto another's");
  expectSound(setup, {{Op::kFile, 0, 0, 0}}, 0, "File > New");
  expectSound(setup, {{Op::kDraw, 0, 0, 0}, {Op::kFile, 0, 1, 0}}, 0, "File > New, not saved");
}

// Found by the fuzz target: a fence of the fence tool stood without its texture frame and point
// lengths, which a read measures: Redo gave back another design, and so did Undo of its move to
// the floor below.
TEST_F(SessionFuzzTest, AFenceOfTheToolThenMovedToTheFloorBelow) {
  for (const bool metric : {false, true}) {
    sessionfuzz::Setup setup;
    setup.plain = true;
    setup.metric = metric;
    expectSound(setup, {{Op::kTool, 255, 0, 0}}, 0, "fence");
    expectSound(setup,
                {{Op::kFloor, 2, 0, 0}, {Op::kToFloor, 1, 24, 131}, {Op::kUnits, 254, 0, 0}, {Op::kTool, 255, 249, 0},
                 {Op::kToFloor, 3, 0, 0}},
                0, "fence on the Third Floor moved to the Second");
  }
}

// Sessions the fuzz target failed on by rules of its own held wrongly. Key entry that moves the
// red or the green end on a wall drawn the other way moves the other end of it (the red end is
// the segment's first point as the plan shows it). An end point of a wall turned or flipped
// turns about the whole wall's box, which moves with it: four turns do not give it back. A
// window removed with an alert after the points of its wall were turned was wider than its
// segment, as the alert says.
TEST_F(SessionFuzzTest, OneEndTypedOnAWallDrawnTheOtherWayAndTurnsOfAPoint) {
  sessionfuzz::Setup plain;
  plain.plain = true;
  for (const uint8_t c : {99, 105})
    for (const uint8_t wall : {0, 2})
      expectSound(plain, {{Op::kKeyEntry, 0, wall, c}}, sessionfuzz::kReversed,
                  "one end typed, wall " + std::to_string(wall) + ", " + std::to_string(c));
  sessionfuzz::Setup metric = plain;
  metric.metric = true;
  metric.scale = 8;
  expectSound(metric, {{Op::kRotateFour, 0, 0, 0}}, 0, "four turns of an end point");
  expectSound({}, {{Op::kFlipPlan, 0, 0, 0}, {Op::kKeyEntry, 0, 21, 0}, {Op::kRotateFour, 0, 0, 0}}, 0,
              "a window wider than its segment after turns of the wall's points");
}

// The Move sheet's vertical distance runs against the plan's z: the mirrored run typed the base's
// move unmirrored, and every session with a Move ended otherwise mirrored (the session kept as
// "a wall along a wall" among them).
TEST_F(SessionFuzzTest, AMoveMirroredAndAWallAlongAWall) {
  sessionfuzz::Setup plain;
  plain.plain = true;
  expectSound(plain, {{Op::kSelectAll, 0, 0, 0}, {Op::kMove, 1, 2, 0}}, sessionfuzz::kMirrored, "select all, move");
  expectSound(plain, {{Op::kClick, 1, 0, 0}, {Op::kMove, 3, 3, 0}}, sessionfuzz::kMirrored, "click, move");
  sessionfuzz::Setup metric = plain;
  metric.metric = true;
  expectSound(metric,
              {{Op::kKeyEntry, 77, 101, 116}, {Op::kMove, 255, 255, 255}, {Op::kDraw, 255, 255, 255},
               {Op::kDraw, 105, 99, 82}, {Op::kClick, 97, 100, 111}, {Op::kRotatePlan, 116, 0, 0}},
              sessionfuzz::kMirrored | sessionfuzz::kReversed, "a wall along a wall");
}

// A rectangle clicked, turned four times by 90 degrees and flipped twice each way comes back to
// the byte: the turns move its points exactly, and the turn or flip after another takes its centre.
TEST_F(SessionFuzzTest, ARectangleTurnedFourTimesAndFlippedTwiceEachWay) {
  for (const bool metric : {false, true}) {
    sessionfuzz::Setup setup;
    setup.plain = true;
    setup.metric = metric;
    expectSound(setup,
                {{Op::kClick, 0, 10, 0}, {Op::kRotateFour, 0, 0, 0}, {Op::kFlipTwice, 0, 0, 0}, {Op::kFlipTwice, 1, 0, 0}},
                0, metric ? "metric" : "imperial");
  }
}

// Kept from a run that waited for ever: after a key entry left with Escape, the stairway
// tool's loop waited for corners that stood queued and were never handed to it. The session
// hands over what is queued and, with nothing left, ends a loop still waiting as the user
// would, by choosing another tool.
TEST_F(SessionFuzzTest, AStairwayDrawnAfterAKeyEntryLeftWithEscape) {
  for (const bool metric : {false, true}) {
    sessionfuzz::Setup setup;
    setup.plain = true;
    setup.metric = metric;
    expectSound(setup, {{Op::kClick, 255, 255, 255}, {Op::kEscape, 111, 111, 111}, {Op::kTool, 253, 0, 0}}, 0,
                metric ? "metric" : "imperial");
  }
}

// Kept from a run: Cut or Copy with a window alone selected lets go of the window (an
// attachment goes only with its wall), and the inspector went on showing the window's pane.
TEST_F(SessionFuzzTest, CutOrCopyOfAWindowAloneLeavesTheInspectorEmpty) {
  for (const bool metric : {false, true})
    for (const Op op : {Op::kCut, Op::kCopy}) {
      sessionfuzz::Setup setup;
      setup.metric = metric;
      setup.scale = 9;
      expectSound(setup, {{Op::kInspect, 7, 0, 0}, {op, 0, 0, 0}}, 0,
                  std::string(metric ? "metric" : "imperial") + (op == Op::kCut ? " cut" : " copy"));
    }
}

// Kept from a run: a copy made on the Second Floor and pasted into a new design, where the
// First Floor is worked on, lands on the Second Floor as the alert says; it stayed selected
// there, out of sight, for the next command on the selection to take.
TEST_F(SessionFuzzTest, APasteIntoANewDesignFromTheFloorAbove) {
  for (const bool metric : {false, true}) {
    sessionfuzz::Setup setup;
    setup.design = 1;
    setup.metric = metric;
    setup.scale = 8;
    expectSound(setup,
                {{Op::kFloor, 31, 99, 132}, {Op::kDraw, 24, 241, 116}, {Op::kCopy, 23, 231, 115},
                 {Op::kFile, 116, 90, 23}, {Op::kPaste, 1, 136, 26}, {Op::kDelete, 0, 0, 0}},
                0, metric ? "metric" : "imperial");
  }
}

// Kept from a run: with everything selected the plan draws every handle, alternately red and
// green, so a segment's first point may be drawn green. The pairs move the end the base run
// moved, whichever colour their plan drew it in.
TEST_F(SessionFuzzTest, AKeyEntryOfOneEndWithEverythingSelected) {
  for (const bool metric : {false, true})
    for (const uint8_t c : {64, 16}) {
      sessionfuzz::Setup setup = Plain(metric, 10);
      expectSound(setup, {{Op::kSelectAll, 255, 255, 255}, {Op::kKeyEntry, 17, 0, c}},
                  sessionfuzz::kReversed | sessionfuzz::kMirrored,
                  std::string(metric ? "metric" : "imperial") + " c " + std::to_string(c));
    }
}

// Found by the fuzz target: a growth step at a stored step, then Undo and Redo. Redo gave back
// the step's snapshot with its plants grown again from the level the step was stored at, whose
// corners round otherwise than those the growth step sized; likewise Undo of a step stored
// after growth steps. The start design's level is first stepped down to a level where the
// sizes round apart (which depends on the design and its units, not on the plan scale). The
// session as found (a cut, a paste and a drag before the growth step) and shortened, on both
// every-kind designs in both unit systems at two plan scales.
TEST_F(SessionFuzzTest, UndoAndRedoBackToAStepTheGrowthStepperChanged) {
  auto down = [](uint8_t levels, std::vector<Command> then) {
    then.insert(then.begin(), levels, Command{Op::kGrowth, 0, 0, 0});
    return then;
  };
  sessionfuzz::Setup found;
  found.design = 1;
  found.metric = true;
  found.scale = 11;
  expectSound(found,
              down(8, {{Op::kDraw, 0, 2, 3}, {Op::kDraw, 2, 5, 5}, {Op::kSelectAll, 0, 0, 0}, {Op::kCut, 0, 0, 0},
                       {Op::kPaste, 0, 116, 116}, {Op::kDrag, 103, 108, 121}, {Op::kGrowth, 0, 0, 0},
                       {Op::kUndo, 0, 0, 0}, {Op::kRedo, 0, 0, 0}}),
              0, "as found");
  struct Start {
    uint8_t design;
    bool metric;
    int16_t scale;
    uint8_t levels;  // the steps down to where the sizes round apart
  };
  for (const Start& start : {Start{1, false, 8, 6}, Start{1, true, 11, 8}, Start{2, false, 11, 7}}) {
    sessionfuzz::Setup setup;
    setup.design = start.design;
    setup.metric = start.metric;
    setup.scale = start.scale;
    const std::string name = "design " + std::to_string(start.design) + (start.metric ? " metric" : " imperial");
    expectSound(setup,
                down(start.levels, {{Op::kDraw, 0, 2, 3}, {Op::kGrowth, 1, 0, 0}, {Op::kUndo, 0, 0, 0},
                                    {Op::kRedo, 0, 0, 0}}),
                0, name + ": draw, a step up, undo, redo");
    expectSound(setup, down(static_cast<uint8_t>(start.levels + 1), {{Op::kDraw, 0, 2, 3}}), 0,
                name + ": steps down, draw");
  }
}

// Found by the fuzz target on an every-kind design: a flip or turn with nothing selected clicks
// an object first (there, the group that holds the whole floor). The rule held the points at
// round places to the byte, but looked at the places before the click, with nothing selected:
// points far off them, which two flips or four turns give back only to within the float's
// rounding, were held to the byte too. In both unit systems, at two plan scales.
TEST_F(SessionFuzzTest, AFlipOrTurnThatClicksAnObjectFirstGivesItBack) {
  sessionfuzz::Setup setup;
  setup.design = 1;
  expectSoundAtEachScale(setup, {{Op::kRotateFour, 87, 99, 132}}, 0, {8, 10});
  expectSoundAtEachScale(setup, {{Op::kDrawFrom, 26, 72, 6}, {Op::kFlipTwice, 4, 66, 76}}, 0, {8, 10});
}

// Found by the fuzz target: after a growth step (which stores no step) Undo of the next step gave
// back the snapshot's plants grown again from their older size, which rounds otherwise than the
// step did, not the design before it. A step down after a shorter projection, and a step up
// after a projection shortened and lengthened again (as found); a wall drawn from a point and a
// wall drawn; both every-kind designs, in both unit systems.
TEST_F(SessionFuzzTest, UndoOfAStepTakenAfterAGrowthStep) {
  for (const uint8_t design : {1, 2})
    for (const bool metric : {false, true}) {
      sessionfuzz::Setup setup;
      setup.design = design;
      setup.metric = metric;
      setup.scale = 8;
      const std::string name = "design " + std::to_string(design) + (metric ? " metric" : " imperial");
      expectSound(setup, {{Op::kProjection, 0, 0, 0}, {Op::kGrowth, 0, 0, 0}, {Op::kDrawFrom, 26, 72, 6}}, 0,
                  name + ": a step down, a wall drawn from a point");
      expectSound(setup, {{Op::kProjection, 0, 0, 0}, {Op::kGrowth, 0, 0, 0}, {Op::kDraw, 0, 0, 0}}, 0,
                  name + ": a step down, a wall drawn");
      expectSound(setup,
                  {{Op::kProjection, 0, 0, 0}, {Op::kProjection, 71, 103, 139}, {Op::kGrowth, 5, 127, 84},
                   {Op::kDrawFrom, 26, 72, 6}},
                  0, name + ": a step up");
    }
}

// Found by the fuzz target: a shift-click on a short wall within reach of both its ends takes
// the end met first along the wall, so the wall drawn the other way has its other end let go
// and the Delete after it removes another point. The hit rules decide that tie by the order
// of the points; the reversed pair stops there rather than calling it a fault, and the
// session's other rules hold.
TEST_F(SessionFuzzTest, AShiftClickWithinReachOfBothEndsOfAShortWall) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup,
                         {{Op::kDraw, 0, 0, 5}, {Op::kSelectAll, 0, 246, 255}, {Op::kShiftClick, 121, 112, 101},
                          {Op::kDelete, 89, 89, 89}},
                         sessionfuzz::kReversed, {10});
}

// Found by the fuzz target again and again: a wall drawn over itself (or after turns) ends within
// the wall tools' reach of two points of one wall, and the drop joins the point met first along
// the wall's points, which on walls drawn the other way is the other one. The reversed pair
// stops there, as for a click, and the session's other rules hold.
TEST_F(SessionFuzzTest, AWallDrawnToWithinReachOfTwoPointsOfOneWall) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup, {{Op::kDraw, 5, 5, 5}, {Op::kDraw, 5, 5, 5}, {Op::kDraw, 5, 5, 5}},
                         sessionfuzz::kReversed, {10});
  expectSoundAtEachScale(setup,
                         {{Op::kSelectAll, 0, 255, 255}, {Op::kRotate, 0, 0, 0}, {Op::kClick, 0, 255, 255},
                          {Op::kRotate, 0, 0, 0}, {Op::kDraw, 255, 255, 84}, {Op::kDraw, 255, 255, 84}},
                         sessionfuzz::kReversed, {10});
}

// Found by the fuzz target: a growth projection shorter than the level the every-kind design
// was opened at brings the level and its plants down with a step; Undo back to the design as
// opened keeps the level as it stands (the projection's years are the window's), so Save would
// write another design, and the design must stay marked changed.
TEST_F(SessionFuzzTest, UndoAfterThePlantGrowthProjection) {
  sessionfuzz::Setup setup;
  setup.design = 1;
  expectSoundAtEachScale(setup, {{Op::kProjection, 0, 0, 0}, {Op::kUndo, 0, 0, 0}}, 0, {8});
}

// Found by the fuzz target on an every-kind design: after plan flips and a plan turn, a roof far
// from the origin flipped twice lost its skylight. The skylight is as deep as its panel, from the
// ridge to the eave, and flush with it on both sides; the fit compared the truncated outlines
// cell for cell, so the first flip found the skylight one cell past its panel and removed it with
// the alert that the roof is too small for it. As found, and with no plan flip before.
TEST_F(SessionFuzzTest, ASkylightFlushWithItsPanelStaysThroughFlipsAndTurns) {
  sessionfuzz::Setup setup;
  setup.design = 1;
  setup.metric = false;
  setup.scale = 8;
  expectSound(setup,
              {{Op::kDraw, 127, 84, 156}, {Op::kProjection, 71, 103, 139}, {Op::kClick, 91, 1, 136},
               {Op::kMirror, 72, 6, 237}, {Op::kDrawFrom, 205, 103, 108}, {Op::kDrawFrom, 24, 241, 116},
               {Op::kFlipPlan, 23, 231, 115}, {Op::kDrawFrom, 26, 72, 6}, {Op::kFlip, 25, 205, 103},
               {Op::kFlipPlan, 30, 188, 22}, {Op::kRotatePlan, 21, 165, 218}, {Op::kFlipTwice, 6, 86, 93}},
              0, "plan flips, a plan turn, a roof flipped twice");
}

// Found by the fuzz target on the drawn design: a key entry on a detail line left its texture
// frame where the line stood, which a read of the design measures from the moved points. Redo
// of the key entry gave back another design, and the click after it seemed to change the
// design with no step. As found, and shortened, in both unit systems at two plan scales.
TEST_F(SessionFuzzTest, AKeyEntryOnADetailLineThenUndoRedoAndAClick) {
  sessionfuzz::Setup found;
  found.scale = 10;
  expectSound(found,
              {{Op::kEscape, 230, 80, 5}, {Op::kDrag, 198, 143, 32}, {Op::kPaste, 255, 12, 27}, {Op::kDraw, 192, 64, 64},
               {Op::kDrawFrom, 119, 9, 184}, {Op::kDrag, 53, 255, 255}, {Op::kPaste, 255, 255, 255},
               {Op::kKeyEntry, 31, 109, 44}, {Op::kClick, 34, 233, 97}},
              0, "as found");
  expectSoundAtEachScale(sessionfuzz::Setup{},
                         {{Op::kDraw, 192, 64, 64}, {Op::kDrawFrom, 119, 9, 184}, {Op::kKeyEntry, 31, 109, 44},
                          {Op::kClick, 34, 233, 97}},
                         0, {8, 11});
}

// Found by the inspector rule: Insert Steps selects the steps it makes along with the deck's
// segment, a selection no one pane shows, and the deck's pane stayed. The decks of the drawn
// design and both every-kind designs, in both unit systems.
TEST_F(SessionFuzzTest, InsertStepsShowsTheSelectionItLeaves) {
  for (const uint8_t design : {0, 1, 2})
    for (const bool metric : {false, true})
      for (const uint8_t deck : {0, 1, 2}) {
        sessionfuzz::Setup setup;
        setup.design = design;
        setup.metric = metric;
        setup.scale = design == 0 ? 9 : 8;
        expectSound(setup, {{Op::kInsertSteps, deck, 0, 0}}, 0,
                    "design " + std::to_string(design) + (metric ? " metric" : " imperial") + " deck " +
                        std::to_string(deck));
      }
}

// Found by the inspector rule: Copy and Cut let go of an attachment selected alone, and the
// inspector went on showing its pane. A door placed on a wall drawn from another on both
// every-kind designs; a window clicked on a floor after Select All and a change of floor left
// objects selected on the others. Both unit systems.
TEST_F(SessionFuzzTest, CopyOrCutOfAnAttachmentAloneShowsNoPane) {
  for (const bool metric : {false, true}) {
    const std::string units = metric ? " metric" : " imperial";
    for (const uint8_t design : {1, 2}) {
      sessionfuzz::Setup setup;
      setup.design = design;
      setup.metric = metric;
      setup.scale = 8;
      expectSound(setup,
                  {{Op::kDraw, 0, 0, 0}, {Op::kDrawFrom, 0, 0, 0}, {Op::kAttach, 0, 253, 0}, {Op::kCopy, 0, 0, 0}}, 0,
                  "design " + std::to_string(design) + units + ": a door placed, copy");
    }
    for (const uint8_t floor : {1, 2})
      for (const Op op : {Op::kCopy, Op::kCut}) {
        sessionfuzz::Setup setup;
        setup.metric = metric;
        setup.scale = 9;
        expectSound(setup,
                    {{Op::kSelectAll, 0, 0, 0}, {Op::kFloor, floor, 0, 0}, {Op::kInspect, 7, 0, 0}, {op, 7, 0, 3}}, 0,
                    "floor " + std::to_string(floor) + units + (op == Op::kCut ? ": cut" : ": copy") +
                        " with objects selected on the other floors");
      }
  }
}

// Found by the fuzz target: after Rotate Plan by 15 degrees, Redo gave back a text of another
// width and depth than the one turned (the design file reads a text's size from its box, which
// the turn moved by a displacement the floats round), and Escape then showed the design changed
// with no step. A text of the tool with words, at three places, on the drawn design and both
// every-kind designs in both unit systems: turned with the plan by several angles, moved (in
// metric units by no round number of inches) and turned with the selection, turned twice with
// Undo and Redo walked back over the turns and then saved and reopened.
TEST_F(SessionFuzzTest, ATextTurnedWithThePlanReadsBackAsTurned) {
  for (const uint8_t design : {0, 1, 2})
    for (const bool metric : {false, true}) {
      sessionfuzz::Setup setup;
      setup.design = design;
      setup.metric = metric;
      setup.scale = metric ? 9 : 10;
      const std::string name = "design " + std::to_string(design) + (metric ? " metric" : " imperial");
      const Command text = {Op::kTool, 22, static_cast<uint8_t>(5 + design), static_cast<uint8_t>(3 + 7 * design)};
      for (const uint8_t angle : {4, 1, 2})
        expectSound(setup, {text, {Op::kRotatePlan, angle, 0, 0}, {Op::kEscape, 0, 0, 0}}, 0,
                    name + ": turned by angle " + std::to_string(angle) + ", Escape");
      expectSound(setup,
                  {text, {Op::kSelectAll, 0, 0, 0}, {Op::kMove, 1, 2, 0}, {Op::kRotate, 4, 0, 0}},
                  0, name + ": moved and turned with the selection");
      expectSound(setup,
                  {text, {Op::kRotatePlan, 4, 0, 0}, {Op::kRotatePlan, 9, 0, 0}, {Op::kUndo, 0, 0, 0},
                   {Op::kUndo, 0, 0, 0}, {Op::kRedo, 0, 0, 0}, {Op::kEscape, 0, 0, 0}, {Op::kSaveReopen, 0, 0, 0}},
                  0, name + ": turned twice, undone, redone, saved and reopened");
    }
}

// Found by the fuzz target: Flip Entire Plan and Rotate Entire Plan turned the selected door
// with the plan, and the inspector went on showing its swing as it stood before (329° where
// the door now swings -329°). After the selection was copied to the floor above and moved.
TEST_F(SessionFuzzTest, ThePaneFollowsAPlanFlipOrTurn) {
  for (const bool metric : {false, true}) {
    sessionfuzz::Setup setup = Plain(metric, 10);
    const std::string units = metric ? " (metric)" : "";
    const std::vector<Command> before = {{Op::kToFloor, 24, 0, 0}, {Op::kFloor, 1, 0, 0}, {Op::kMove, 115, 102, 110}};
    for (uint8_t way : {108, 109}) {
      std::vector<Command> flipped = before;
      flipped.push_back({Op::kFlipPlan, way, 101, 73});
      expectSound(setup, flipped, 0, "plan flipped" + units);
    }
    for (uint8_t angle : {0, 4}) {
      std::vector<Command> turned = before;
      turned.push_back({Op::kRotatePlan, angle, 0, 0});
      expectSound(setup, turned, 0, "plan turned" + units);
    }
  }
}

// Found by the fuzz target: after everything on the drawn design was turned by 15 degrees, a
// drag of a door's end along its wall (the Escape midway ends no drag: the release finishes it)
// stored a step whose Redo gave back another door (the drag left its ends off the place its
// record gives them, by float noise, and every refit and read places it by its record). The
// drag with and without the Escape, at every plan scale, in both unit systems.
TEST_F(SessionFuzzTest, ADoorEndDraggedAlongATurnedWallRedoesAsDragged) {
  for (const bool metric : {false, true})
    for (const int16_t scale : {8, 9, 10, 11}) {
      sessionfuzz::Setup setup;
      setup.design = 0;
      setup.metric = metric;
      setup.scale = scale;
      const std::string name = (metric ? "metric" : "imperial") + std::string(" scale ") + std::to_string(scale);
      for (const Op drag : {Op::kEscape, Op::kDrag})
        expectSound(setup, {{Op::kSelectAll, 0, 0, 0}, {Op::kRotate, 4, 0, 0}, {drag, 0, 0, 0}}, 0,
                    name + (drag == Op::kEscape ? ": select all, rotate, escape" : ": select all, rotate, drag"));
    }
}

// Found by the fuzz target on an every-kind design: after a Move and a Flip of everything, a turn
// by 15 degrees stored a design its step did not give back: Redo read a custom skylight's parts
// back turned the other way, and the skylight no longer fitted its roof plane. The parts are
// built turned by the skylight's angle and then mirrored by its flip flags, and the turn added
// its angle as though unmirrored. As found, and shortened: Flip of either kind then Rotate, Flip
// Plan then Rotate Plan, and a user's group around the whole design, on both every-kind designs
// in both unit systems.
TEST_F(SessionFuzzTest, ATurnAfterAFlipGivesBackTheCustomSkylightsItTurned) {
  for (const uint8_t design : {1, 2})
    for (const bool metric : {false, true}) {
      sessionfuzz::Setup setup;
      setup.design = design;
      setup.metric = metric;
      setup.scale = 10;
      const std::string name = "design " + std::to_string(design) + (metric ? " metric" : " imperial");
      expectSound(setup,
                  {{Op::kSelectAll, 0, 0, 0}, {Op::kMove, 1, 2, 0}, {Op::kFlip, 1, 0, 0}, {Op::kRotate, 4, 0, 0}}, 0,
                  name + ": as found");
      for (const uint8_t flip : {0, 1}) {
        const std::string kind = flip ? " vertical" : " horizontal";
        expectSound(setup, {{Op::kSelectAll, 0, 0, 0}, {Op::kFlip, flip, 0, 0}, {Op::kRotate, 2, 0, 0}},
                    sessionfuzz::kGrouped, name + ": flip" + kind + ", rotate by -30");
        expectSound(setup, {{Op::kFlipPlan, flip, 0, 0}, {Op::kRotatePlan, 4, 0, 0}}, 0,
                    name + ": flip plan" + kind + ", rotate plan by 15");
      }
    }
}

// Found by the fuzz target: after Flip Entire Plan, an object clicked and flipped twice did not
// give back its bytes. The plan's flip negated each place, so a point on the axis it flipped
// across stood at -0, and a flip about a centre gives back 0 without the sign. On the second
// every-kind design an object standing on the axis, each way, in both unit systems; and the
// session as found, after a plan turn and a growth step.
TEST_F(SessionFuzzTest, TwoFlipsAfterAFlipOfThePlanGiveBackTheDesign) {
  for (const bool metric : {false, true})
    for (const int16_t scale : {9, 11}) {
      sessionfuzz::Setup setup;
      setup.design = 2;
      setup.metric = metric;
      setup.scale = scale;
      const std::string name = std::string(metric ? "metric" : "imperial") + " scale " + std::to_string(scale);
      expectSound(setup, {{Op::kFlipPlan, 0, 0, 0}, {Op::kFlipTwice, 100, 32, 49}}, 0, name + ": left-right");
      expectSound(setup,
                  {{Op::kRotatePlan, 0, 0, 0}, {Op::kFlipPlan, 1, 0, 0}, {Op::kGrowth, 110, 84, 121},
                   {Op::kFlipTwice, 101, 32, 49}},
                  0, name + ": top-bottom after a plan turn and a growth step");
    }
}

// Found by the fuzz target: on a new design, an oval drawn with no depth, dragged, and turned by
// 90 degrees four times did not give back its bytes. Scaled to no depth, its handles along the
// flat axis stood at -0, and a quarter turn of a handle about the origin added the origin's 0
// and dropped the sign. The session as found, on a new design after either kind of design, in
// both unit systems.
TEST_F(SessionFuzzTest, FourQuarterTurnsOfAnOvalWithNoDepth) {
  for (const bool metric : {false, true})
    for (const uint8_t design : {uint8_t{1}, uint8_t{0}}) {
      sessionfuzz::Setup setup;
      setup.design = design;
      setup.metric = metric;
      setup.scale = metric ? 10 : 8;
      const std::string name = std::string(metric ? "metric" : "imperial") + " design " + std::to_string(design);
      expectSound(setup,
                  {{Op::kFile, 10, 16, 23}, {Op::kDraw, 28, 20, 5}, {Op::kDrag, 84, 8, 35},
                   {Op::kRotateFour, 6, 15, 25}},
                  0, name);
    }
}

// Found by the fuzz target: on the second every-kind design with everything selected, the plan
// turned by 15 degrees (and to 195) and then the selection by 90 degrees four times did not give
// back the custom skylight on the first floor's roof. The plan's turn turned its corner points
// with its parts, off the plan box of the parts that a turn of the selection builds them as.
TEST_F(SessionFuzzTest, FourQuarterTurnsOfACustomSkylightAfterAPlanTurn) {
  sessionfuzz::Setup setup;
  setup.design = 2;
  expectSoundAtEachScale(setup, {{Op::kSelectAll, 0, 0, 0}, {Op::kRotatePlan, 4, 0, 0}, {Op::kRotateFour, 223, 49, 0}},
                         0, {9, 11});
  expectSoundAtEachScale(setup,
                         {{Op::kSelectAll, 0, 0, 0}, {Op::kRotatePlan, 3, 0, 0}, {Op::kRotatePlan, 84, 126, 143},
                          {Op::kRotateFour, 223, 49, 0}, {Op::kSelectAll, 255, 255, 3}, {Op::kFile, 2, 49, 0}},
                         0, {9, 11});
}

// Found by the fuzz target: on the drawn design with its walls drawn the other way, a window
// placed near an end of a segment stored a step whose Redo gave back another window, and a
// later Undo to that step another design than the session had stored (the tool left the
// window's ends where the slide put them, off the place its record gives them by float noise,
// and every refit and read places it by its record). As found, on the plain design with the
// walls drawn either way and on the drawn one, and the placing alone, in both unit systems.
TEST_F(SessionFuzzTest, AWindowPlacedRedoesAsPlaced) {
  for (const bool metric : {true, false}) {
    const std::string units = metric ? " (metric)" : " (imperial)";
    for (const bool plain : {true, false}) {
      sessionfuzz::Setup setup;
      setup.design = 0;
      setup.plain = plain;
      setup.metric = metric;
      setup.scale = 8;
      expectSound(setup,
                  {{Op::kDrag, 0, 0, 0}, {Op::kAttach, 0, 6, 1}, {Op::kFlipTwice, 49, 101, 32},
                   {Op::kInsertSteps, 84, 0, 0}, {Op::kKeyEntry, 0, 1, 1}, {Op::kUndo, 0, 0, 41}},
                  sessionfuzz::kReversed, (plain ? "as found, plain" : "as found, drawn") + units);
    }
    sessionfuzz::Setup setup = Plain(metric, 8);
    for (const uint8_t along : {1, 7, 13})
      expectSound(setup, {{Op::kAttach, 0, 6, along}}, sessionfuzz::kReversed, "window placed" + units);
  }
}

// Found by the fuzz target on the drawn design: a window placed near the end of a wall that a
// flip, a plan turn by 45 degrees and the design saved and opened left at no round place. Its
// ends stood where the slide put them, a float step from where the start distance of its record
// puts them, as a read of the design puts them: Redo of the placement gave back another design.
// As found (no one command of it can go and leave the fault), and shortened: the window near
// either end and at the middle of the wall, in both unit systems at two plan scales, each
// session paired with the same one on the design's objects in users' groups.
TEST_F(SessionFuzzTest, AWindowPlacedOnAWallAtNoRoundPlaceReadsBackAsPlaced) {
  sessionfuzz::Setup found;
  found.plain = true;
  found.metric = true;
  found.scale = 10;
  expectSound(found,
              {{Op::kKeyEntry, 77, 101, 116}, {Op::kAttach, 6, 1, 65}, {Op::kPaste, 167, 192, 26},
               {Op::kEscape, 230, 80, 5}, {Op::kDrag, 214, 143, 32}, {Op::kPaste, 255, 12, 27},
               {Op::kFlip, 49, 28, 73}, {Op::kToFloor, 206, 6, 175}, {Op::kGrowth, 254, 23, 164},
               {Op::kRotatePlan, 131, 33, 25}, {Op::kFile, 235, 21, 36}, {Op::kAttach, 17, 35, 181}},
              0, "as found");
  for (const bool metric : {false, true})
    for (const int16_t scale : {8, 11})
      for (const uint8_t place : {1, 7, 13}) {
        sessionfuzz::Setup setup = Plain(metric, scale);
        expectSound(setup,
                    {{Op::kFlip, 49, 28, 73}, {Op::kRotatePlan, 131, 33, 25}, {Op::kSaveReopen, 0, 0, 0},
                     {Op::kAttach, 0, 0, place}},
                    sessionfuzz::kGrouped,
                    std::string(metric ? "metric" : "imperial") + " scale " + std::to_string(scale) + ", window " +
                        (place == 1 ? "near the start" : place == 7 ? "at the middle" : "near the end"));
      }
}

// Found by the fuzz target on the first every-kind design: a Mirror and a plan turn by 45
// degrees, then four quarter turns of the roof clicked, gave back another custom skylight (the
// plan turn left its corners off the box of its parts, as above).
TEST_F(SessionFuzzTest, FourQuarterTurnsOfARoofAfterAMirrorAndAPlanTurn) {
  for (const bool metric : {false, true}) {
    sessionfuzz::Setup setup;
    setup.design = 1;
    setup.metric = metric;
    setup.scale = 8;
    expectSound(setup,
                {{Op::kMirror, 72, 6, 237}, {Op::kDrawFrom, 26, 72, 6}, {Op::kRotatePlan, 21, 165, 218},
                 {Op::kRotateFour, 222, 238, 246}},
                0, metric ? "metric" : "imperial");
  }
}

// Found by the fuzz target on the first every-kind design: the first floor's ceiling set higher
// or lower, then a group of staircases that reached it moved to the upper floor, whose ceiling
// kept its height. A move between floors keeps every object's heights (walls and railings as
// well as staircases), so the staircases keep their rise; the rule that a stairway goes on
// reaching its ceiling holds for those that stay on their floor. In both units.
TEST_F(SessionFuzzTest, StairsSentToAFloorOfAnotherHeightKeepTheirRise) {
  for (const bool metric : {false, true})
    for (const uint8_t factor : {45, 47}) {  // the ceiling 1.1 and 0.75 times as high
      sessionfuzz::Setup setup;
      setup.design = 1;
      setup.metric = metric;
      setup.scale = 9;
      expectSound(setup, {{Op::kCeiling, factor, 116, 97}, {Op::kInspect, 4, 0, 31}, {Op::kToFloor, 202, 139, 19}}, 0,
                  std::string(metric ? "metric" : "imperial") + (factor == 45 ? ", higher" : ", lower"));
    }
}

// Found by the fuzz target on the drawn design: Select All and Mirror, then a wall drawn to the
// free end of the mirrored copy of a wall with a component, across the original wall beside
// it. The drawn segment's end is the copy's end, and the copy keeps it there: the component
// stays on its segment where its record places it, and Redo gives back the design the draw
// left. With its pairs (the design's walls drawn the other way join the new wall at their last
// point), in both units and at every plan scale.
TEST_F(SessionFuzzTest, AWallDrawnToAnEndAcrossAnotherWallKeepsTheComponentsOfTheWallItExtends) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup, {{Op::kSelectAll, 0, 0, 0}, {Op::kMirror, 141, 2, 0}, {Op::kDraw, 0, 24, 65}},
                         sessionfuzz::kEveryPair, {8, 9, 10, 11});
}

// Found by the fuzz target on the drawn design: a wall typed in, then its end dragged again and
// again with Escape pressed midway. Escape leaves the drag going, so the release ends it as any
// drag's does; the drag that brings the wall's end onto another wall's end joins the two, and
// the wall lives on in the other. In both units.
TEST_F(SessionFuzzTest, AWallJoinedByADragWithEscapePressedMidwayLivesOnInTheOther) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  std::vector<Command> commands{{Op::kKeyEntry, 0, 110, 110}};
  commands.insert(commands.end(), 8, {Op::kEscape, 110, 110, 110});
  expectSoundAtEachScale(setup, commands, 0, {10});
}

// Found by the fuzz target on the drawn design: the text tool used twice on the same box, the
// same words typed both times. The second release lands on the first text and edits it; an edit
// that leaves its words, font and alignment as they were stores no step. On the plain design and
// the drawn one, in both units at two plan scales.
TEST_F(SessionFuzzTest, TheSameWordsTypedIntoATextStoreNoStep) {
  for (const bool plain : {true, false}) {
    sessionfuzz::Setup setup;
    setup.plain = plain;
    expectSoundAtEachScale(setup, {{Op::kTool, 152, 152, 152}, {Op::kTool, 152, 152, 152}}, 0, {8, 10});
  }
}

// Found by the fuzz target on the drawn design: Select All, then the same drag twelve times.
// The drags move the design about, drag the wall's end in so that the window slides back until
// it stands the leeway past it, then stretch the window to its least width by an end, which
// leaves it past the leeway by a few steps of the float. The stretch left it there, and Redo
// (which reads the design back, and slides it back) gave back another window. The window slides
// back as the refit slides it. In both units, at two more plan scales.
TEST_F(SessionFuzzTest, AWindowStretchedFlushWithTheEndOfItsWallReadsBackAsPlaced) {
  std::vector<Command> commands = {{Op::kSelectAll, 3, 0, 86}};
  commands.insert(commands.end(), 12, Command{Op::kDrag, 86, 86, 86});
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup, commands, 0, {10, 8, 11});
}

// Found by the fuzz target on the second every-kind design: on the Third Floor, Select All,
// then a click on the end of a wall that meets another wall's free end there. A click with no
// drag drops nothing: the wall is not joined to the one it meets, nor closed, nor trimmed, and
// the design is as it was. The same on the First and Second Floors, at another wall's end; in
// both units, at two plan scales.
TEST_F(SessionFuzzTest, AClickOnASelectedWallEndJoinsItToNothing) {
  sessionfuzz::Setup setup;
  setup.design = 2;
  expectSoundAtEachScale(setup, {{Op::kFloor, 47, 0, 0}, {Op::kSelectAll, 0, 38, 0}, {Op::kClick, 5, 17, 0}}, 0,
                         {9, 11});
  for (const uint8_t floor : {45, 46})
    expectSoundAtEachScale(setup, {{Op::kFloor, floor, 0, 0}, {Op::kSelectAll, 0, 38, 0}, {Op::kClick, 0, 8, 0}}, 0,
                           {9, 11});
}

// Found by the fuzz target on the second every-kind design: a key entry on a wall, then two
// flips, gave back the wall's door with the other swing sense. The door, never swung, stood at
// the angle 0, and a flip took its sense again from the negated angle, where 0 of either sign
// says nothing of the side; a flip turns the sense over. In both unit systems at two plan
// scales.
TEST_F(SessionFuzzTest, TwoFlipsGiveBackTheSwingOfADoorNotYetSwung) {
  sessionfuzz::Setup setup;
  setup.design = 2;
  expectSoundAtEachScale(setup, {{Op::kKeyEntry, 32, 49, 121}, {Op::kFlipTwice, 101, 84, 121}}, 0, {8, 10});
}

// Found by the fuzz target with the mirrored pair: Select All, then a drag from the middle of a
// wall, which lands on a component hung on it, along the wall. The slide carries the
// component's middle along the wall's centre line, so it keeps the side it stands on, however
// the wall runs; in both units.
TEST_F(SessionFuzzTest, AComponentSlidAlongItsWallKeepsItsSideMirrored) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup, {{Op::kSelectAll, 1, 1, 84}, {Op::kDrag, 32, 239, 6}},
                         sessionfuzz::kMirrored | sessionfuzz::kReversed, {10});
}

// Found by the fuzz target on the drawn design: File > New, the new design saved and reopened,
// File > New again, then File > Open of the saved design. The design opened differs from the new
// one only in its settings; it is opened unmarked, and the changed mark is measured from it.
TEST_F(SessionFuzzTest, ANewDesignSavedThenOpenedOverAnotherNewOne) {
  sessionfuzz::Setup setup;
  for (const bool plain : {true, false}) {
    setup.plain = plain;
    expectSoundAtEachScale(setup,
                           {{Op::kFile, 118, 118, 17}, {Op::kSaveReopen, 18, 0, 48}, {Op::kFile, 118, 118, 118},
                            {Op::kFile, 21, 21, 21}},
                           0, {10});
  }
}

// Found by the fuzz target: the camera tool twice from the same place, the second press landing
// on the camera's marker, whose drag shows the 3D window. On the headless display the sessions
// run on, which draws no OpenGL widget, painting that window crashed inside Qt: the window now
// stays hidden there, with a word, and every rule of the session holds.
TEST_F(SessionFuzzTest, TheCameraMarkerDraggedWhereNoOpenGLViewCanBeShown) {
  for (const uint8_t design : {0, 2}) {
    sessionfuzz::Setup setup;
    setup.design = design;
    setup.plain = design == 0;
    expectSoundAtEachScale(setup, {{Op::kTool, 193, 193, 193}, {Op::kTool, 193, 193, 193}}, 0, {8, 10});
  }
}

// Found by the fuzz target on the plain design: a wall's stud spacing typed smaller by a tenth
// again and again. Below 6 the spacing was taken, and a read of the design (the Undo or Redo
// of the next step, a reopen) turned the design's spacing to 16: Redo gave back another design.
// The wall panes now take no spacing below 6, where the framing and the reader draw the line.
TEST_F(SessionFuzzTest, AStudSpacingTypedSmallerAndSmallerIsUndoneAndRedone) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  std::vector<Command> commands = {{Op::kSelectAll, 37, 37, 37}};
  commands.insert(commands.end(), 12, Command{Op::kInspect, 37, 37, 37});
  expectSoundAtEachScale(setup, commands, 0, {8, 10});
}

// Found by the fuzz target on the plain design: a text placed, Select All, then a Shift-click on
// a corner handle of an object inside the selection's box. The resize took the click for the
// mouse's place, though the grabbed side stands at the box: the click stretched every selected
// object, and Redo of that step gave back another design. A click on a handle now scales nothing.
TEST_F(SessionFuzzTest, AShiftClickOnACornerHandleInsideTheSelectionsBox) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup,
                         {{Op::kTool, 152, 0, 13}, {Op::kSelectAll, 0, 0, 0}, {Op::kShiftClick, 255, 255, 255}}, 0,
                         {8, 10});
}

// Found by the fuzz target on the plain design: on the Second Floor, Mirror Horizontal aimed at a
// wall (the mirrored wall lies on the other, drawn the other way), then a drag of their shared end.
// The dragged wall joins the other and folds back onto it, the fold's point goes, and every door
// and window of both walls is removed with the alert that names them: their wall is gone into
// the other, so the removal rule now measures them against the wall they went into.
TEST_F(SessionFuzzTest, AWallJoinedIntoItsMirroredTwinTellsWhatItsFoldRemoved) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup, {{Op::kFloor, 1, 0, 0}, {Op::kMirror, 0, 0, 0}, {Op::kDrag, 255, 216, 255}}, 0,
                         {10});
}


// Found by the fuzz target on the every-kind design, metric: Insert Steps on a deck's short side,
// then a step width typed a tenth wider in millimetres. The deck's rebuild narrowed the steps back
// to the width they had, yet the pane stored a step that changed nothing.
TEST_F(SessionFuzzTest, AStepWidthTheDecksSideCannotHoldStoresNoStep) {
  sessionfuzz::Setup setup;
  setup.design = 1;
  expectSoundAtEachScale(setup, {{Op::kInsertSteps, 2, 0, 0}, {Op::kInspect, 100, 2, 3}}, 0, {9, 10});
}


// Found by the fuzz target on the every-kind design: a text placed with words, then a drag of its
// box's corner. The box shrank with the drag and grew back to the size of its words, but its
// texture frame kept the size the drag gave it, so Redo (which works the frame out from the box
// as it reads the text) gave back another design.
TEST_F(SessionFuzzTest, ATextsBoxDraggedAtACornerGrowsBackAsRedoGivesItBack) {
  sessionfuzz::Setup setup;
  setup.design = 1;
  expectSoundAtEachScale(setup, {{Op::kTool, 152, 46, 27}, {Op::kDrag, 93, 52, 33}}, 0, {8, 11});
}

// Found by the fuzz target on the every-kind design, metric: a door in a wall of a user's group
// shift-clicked with a group of shapes, then the plan scale changed. Redo of the change gave
// back the selection, but the summing up of what it reads back noted only the objects holding a
// selected point or member one level down: the user's group round the door's wall was left out,
// and the inspector showed the shapes' pane where the selection (a door and shapes) shares none.
TEST_F(SessionFuzzTest, RedoOfAScaleChangeWithADoorOfAGroupSelected) {
  sessionfuzz::Setup setup;
  setup.design = 1;
  expectSoundAtEachScale(setup,
                         {{Op::kCeilingBuilder, 37, 7, 1}, {Op::kScale, 50, 40, 1}, {Op::kClick, 0, 7, 39},
                          {Op::kShiftClick, 121, 112, 101}, {Op::kScale, 49, 0, 20}},
                         0, {9});
}

// Found by the fuzz target on the drawn design, metric: with everything selected, a wall's end
// dragged back along the wall to leave a stub. The drop put the end back, but the wall had stood
// as the stub on the way, and the flood light on it was removed as wider than its segment.
TEST_F(SessionFuzzTest, AWallEndDraggedBackToAStubKeepsWhatTheWallHolds) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup, {{Op::kSelectAll, 5, 0, 0}, {Op::kDrawFrom, 25, 27, 25}}, 0, {8, 10});
}

// Found by the fuzz target on the drawn design: a window's horizontal dividers typed as the
// window already had them. The window stayed, so no step was stored, but the window tool's
// default took the count, which Save writes: the design was left unmarked, and closing it would
// not have asked.
TEST_F(SessionFuzzTest, AWindowsDividersTypedAsTheWindowHasThemMarkTheDesign) {
  sessionfuzz::Setup setup;
  expectSoundAtEachScale(setup, {{Op::kInspect, 247, 1, 0}}, 0, {9, 11});
}

// Found by the fuzz target on the every-kind design, metric: steps inserted on a deck, the design
// saved, then a length of the deck's pane typed as the deck has it, in millimetres. The deck
// stayed as it was, the deck tool's default took the length: the same fault as the window's
// dividers above, on another pane.
TEST_F(SessionFuzzTest, ADecksLengthTypedAsTheDeckHasItAfterASaveMarksTheDesign) {
  sessionfuzz::Setup setup;
  setup.design = 1;
  expectSoundAtEachScale(setup, {{Op::kInsertSteps, 2, 0, 105}, {Op::kSaveReopen, 105, 105, 0}, {Op::kInspect, 100, 2, 3}},
                         0, {9});
}

// Found by the fuzz target on the drawn design: a text with words drawn, then the plan rotated,
// with the mirrored pair. The text's box grows along the plan's x axis to hold its words in
// either design, and the plan turns about the box of everything on it: the two runs turned
// about other centres, and every wall parted. The mirrored pair's texts now take no words.
TEST_F(SessionFuzzTest, ATextWithWordsThenThePlanRotatedWithTheMirroredPair) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup, {{Op::kTool, 48, 107, 87}, {Op::kRotatePlan, 111, 110, 100}}, sessionfuzz::kMirrored,
                         {8, 10});
}

// Found by the fuzz target: after the plan's turn, a wall drawn from the side of a wall that then
// ran fifteen degrees off the plan's x axis, along it and across its centre line, let go a little
// past its other face and still on it. The design drew a wall a seventh of a unit long, its mirror
// image none: the short run back to the wall it started on rounded to a vertical slope in one of
// the two. A wall let go on the segment it starts from draws nothing in either.
TEST_F(SessionFuzzTest, AWallDrawnAlongATurnedWallLetGoOnItsOtherSide) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup,
                         {{Op::kDrawFrom, 25, 25, 25}, {Op::kDrawFrom, 115, 97, 65}, {Op::kRotatePlan, 104, 157, 157},
                          {Op::kDrawFrom, 25, 12, 230}, {Op::kDrawFrom, 230, 17, 0}},
                         sessionfuzz::kMirrored, {8, 9, 10, 11});
}

// Found by the fuzz target: a wall drawn from a free end doubling back beside itself, then a drag
// from the point where it turns, a short segment's length from its new end. The click took the
// first end of the first segment within reach: the new end in the design, the corner under the
// pointer in the one drawn the other way, so one extended the wall and the other began a new
// one. The nearer point within reach is the one clicked.
TEST_F(SessionFuzzTest, ADragFromAWallsCornerBesideItsShortEndSegment) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup,
                         {{Op::kDraw, 0, 0, 25}, {Op::kDrawFrom, 25, 25, 25}, {Op::kDrawFrom, 25, 116, 0},
                          {Op::kDraw, 0, 0, 25}},
                         sessionfuzz::kReversed, {8, 9, 10, 11});
}

// Found by the fuzz target (a false alarm of the mirrored pair): the ceiling builder run twice on
// a wall. The ceiling the first run built along the wall's face lies half the wall's thickness
// from the point the second run clicks, and the pen's reach, which hangs to one side of the plan,
// took the ceiling's edge in the mirrored design only. The session picks the wall's segment
// itself when the click took something else.
TEST_F(SessionFuzzTest, TheCeilingBuilderTwiceOnAWallWithTheMirroredPair) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup,
                         {{Op::kDrawFrom, 25, 255, 255}, {Op::kDrawFrom, 25, 25, 25}, {Op::kDrawFrom, 25, 255, 255},
                          {Op::kCeilingBuilder, 120, 120, 120}, {Op::kCeilingBuilder, 120, 120, 255}},
                         sessionfuzz::kMirrored, {8, 10});
}

// Found by the fuzz target (a false alarm of the mirrored pair): everything selected and turned a
// quarter, in metric units. Walls came to stand at the half of a quarter unit across, where the
// pairs' comparison, which sorts each object's points by their places rounded to quarters, took
// a point and its mirrored twin, a float's noise apart, in other orders. Points are now matched
// within the comparison's tolerance, whatever order the rounding gave them.
TEST_F(SessionFuzzTest, AQuarterTurnOfEverythingWithTheMirroredPairInMetric) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup,
                         {{Op::kSelectAll, 5, 25, 25}, {Op::kDrawFrom, 25, 25, 25}, {Op::kDrawFrom, 25, 25, 25},
                          {Op::kDrawFrom, 25, 25, 25}, {Op::kDrawFrom, 25, 25, 25}, {Op::kSelectAll, 0, 0, 255},
                          {Op::kRotateFour, 71, 71, 116}},
                         sessionfuzz::kMirrored, {8, 11});
}

// Found by the fuzz target: a rectangle drawn, then the whole plan turned by 30 degrees. The
// end of the drawn detail line stood a twelfth of a unit off level with the plan's centre in the
// mirrored design (and off plumb in the other): its angle about the centre, taken from the cosine
// alone, lost that offset, and the turned line came out 100.07 long instead of 100.
TEST_F(SessionFuzzTest, ThePlanTurnedWithAPointNearlyLevelWithItsCentre) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup, {{Op::kDrawFrom, 46, 4, 222}, {Op::kRotatePlan, 222, 222, 222}}, sessionfuzz::kMirrored,
                         {8, 9, 10, 11});
}

// Found by the fuzz target: the same handrail height typed twice into a deck's pane (the
// every-kind design). The second typing stored a step that changed nothing: the pane set every
// selected segment's height and stored a step whatever the segments held.
TEST_F(SessionFuzzTest, TheSameHandrailHeightTypedTwiceIntoADecksPane) {
  sessionfuzz::Setup setup;
  setup.design = 1;
  expectSoundAtEachScale(setup, {{Op::kInspect, 160, 96, 95}, {Op::kInspect, 160, 96, 95}}, 0, {8, 9});
}

// Found by the fuzz target: everything turned by 30 degrees, flipped twice, then turned a quarter
// (metric). The quarter turn takes the centre of the turn before while the selection's box is the
// one that turn left: two flips gave that box back exactly in one of the mirrored designs and a
// hundred-thousandth off in the other, where a centre 20 units away was taken afresh.
TEST_F(SessionFuzzTest, ATurnAfterTwoFlipsKeepsTheCentreOfTheTurnBefore) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup,
                         {{Op::kDrawFrom, 25, 25, 25}, {Op::kDrawFrom, 25, 25, 25}, {Op::kSelectAll, 25, 0, 0},
                          {Op::kRotate, 82, 73, 71}, {Op::kFlipTwice, 255, 255, 255}, {Op::kRotateFour, 71, 71, 116}},
                         sessionfuzz::kMirrored, {8, 10, 11});
}

// Found by the fuzz target (a false alarm of the mirrored pair): the ceiling builder with a
// thickness typed a thousand times the one it shows. The builder keeps its thicknesses for the
// process, not the design: the mirrored run showed the thickness the base run had typed, typed a
// thousand times that, and built nothing. Each session now starts from the builder's sizes its
// start design was made with.
TEST_F(SessionFuzzTest, TheCeilingBuilderWithATypedThicknessWithTheMirroredPair) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup,
                         {{Op::kDrawFrom, 25, 255, 255}, {Op::kDrawFrom, 25, 25, 25}, {Op::kDrawFrom, 25, 255, 255},
                          {Op::kCeilingBuilder, 255, 255, 255}},
                         sessionfuzz::kMirrored, {8, 10});
}

// Found by the fuzz target (a false alarm of the reversed pair): a level wall typed sixteen times
// longer by half again, to some 400,000 units (imperial, scale 8). Drawn westward, its direction's
// float sine is not quite zero, so its ends drift 0.06 off its line, where the wall drawn eastward
// stays on it: float noise of the wall's length, which the pair's comparison measured against
// the ends' own small offset from the x axis.
TEST_F(SessionFuzzTest, ALevelWallTypedFarLongerWithTheReversedPair) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  std::vector<Command> commands = {{Op::kMirror, 5, 37, 0}, {Op::kDraw, 0, 0, 19}};
  commands.insert(commands.end(), 16, Command{Op::kKeyEntry, 101, 101, 101});
  expectSoundAtEachScale(setup, commands, sessionfuzz::kReversed, {8});
}

// Found by the fuzz target: key entry at the middle of a wall's short slanted segment where the
// next segment turns sharply back past it (the plain design, imperial, scale 9). The click on
// the slanted segment's line lay within reach of both segments, and each run took the first in
// its wall's order: the wall drawn the other way resized the other segment. (Met where the steps
// are not undone after each command: an undo and redo rebuilds the wall in its other order.)
TEST_F(SessionFuzzTest, KeyEntryOnASegmentBesideASharpTurnOfItsWallWithTheReversedPair) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  for (const uint8_t entry : {29, 11, 17})
    expectSoundAtEachScale(setup,
                           {{Op::kDraw, 0, 0, 25}, {Op::kDrawFrom, 25, 25, 25}, {Op::kDrawFrom, 25, 116, 0},
                            {Op::kDraw, 0, 84, 121}, {Op::kKeyEntry, 147, 185, entry}},
                           sessionfuzz::kReversed, {9, 11}, /*undoEach=*/false);
}

// Found by the fuzz target: a wall nudged a unit out of line, then a wall drawn from its side
// (the plain design, imperial, scale 10). The new wall starts at the foot of its end on that side;
// the foot was taken with a slope rounded to vertical for a wall lying down the plan whose x
// changes by a unit one way, so in the mirrored design the new wall stood 0.7 degrees off square.
TEST_F(SessionFuzzTest, AWallDrawnFromTheSideOfANudgedWallWithTheMirroredPair) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup,
                         {{Op::kDraw, 3, 251, 36}, {Op::kDrawFrom, 87, 119, 41}, {Op::kNudge, 29, 48, 5},
                          {Op::kTool, 127, 200, 96}, {Op::kDrawFrom, 87, 17, 111}},
                         sessionfuzz::kMirrored, {10, 8}, /*undoEach=*/false);
}

// Found by the fuzz target (a false alarm of the rule on removed objects): after the plan was
// flipped, a drag from the free end of a wall holding a sink back along that wall to the end of
// another (plain design, metric). The two walls joined there, the first folded back over itself;
// the fold's point was taken out, and the sink, now on a segment too short for it, was removed with
// an alert that told so. The check measured the segment at the sink's old place among the wall's
// points, where the joined wall now has the other wall's segment.
TEST_F(SessionFuzzTest, AWallDrawnToTheEndOfAWallHoldingASinkAfterAFlip) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup,
                         {{Op::kDraw, 255, 255, 255}, {Op::kFlipPlan, 46, 113, 116}, {Op::kDrawFrom, 230, 25, 25}},
                         sessionfuzz::kMirrored, {10, 9}, /*undoEach=*/false);
}

// Found by the fuzz target: a wall drawn from another's side across the plan at 45 degrees,
// passing a unit inside the end of a third wall (plain design, metric, scale 10). The new wall
// stops at a wall it crosses more than a unit from that wall's ends; the crossing, taken with
// slopes, fell a hair inside that bound in the mirrored design and a hair outside in the design.
TEST_F(SessionFuzzTest, AWallPassingAUnitInsideAnotherWallsEndWithTheMirroredPair) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup, {{Op::kDrawFrom, 25, 255, 255}, {Op::kDrawFrom, 35, 25, 206}}, sessionfuzz::kMirrored,
                         {10, 8}, /*undoEach=*/false);
}

// Found by the fuzz target (a false alarm of the mirrored pair): key entry on a side of a drawn
// rectangle, its green end halved with linked points (plain design, metric). The plan draws a
// detail's frame, not red and green handles at its points, so the ends are unmarked and either
// button moves the side's end point; the mirrored rectangle runs round the other way, so that is
// the other end there. A session now takes both ends where the ends are unmarked.
TEST_F(SessionFuzzTest, KeyEntryOnTheUnmarkedEndsOfARectanglesSideWithTheMirroredPair) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  const Command halve{Op::kKeyEntry, 142, 142, 142};
  expectSoundAtEachScale(setup, {{Op::kDraw, 255, 255, 255}, {Op::kDrawFrom, 230, 25, 142}, halve, halve},
                         sessionfuzz::kMirrored, {10, 11}, /*undoEach=*/false);
}

// Found by the fuzz target: a wall's green end halved nine times by key entry with linked points
// (plain design, metric, scale 10). The wall joined at its other end follows each time; on the
// ninth the halved wall, under half a unit long across the plan, was taken as running down it by
// the slope routine, so its start followed that wall's moved segment 19 units off its line and
// slid 0.16 across it, in the design and not in its mirror image.
TEST_F(SessionFuzzTest, AWallHalvedNineTimesWithLinkedPointsWithTheMirroredPair) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  std::vector<Command> commands = {{Op::kDraw, 255, 255, 255}};
  commands.insert(commands.end(), 9, Command{Op::kKeyEntry, 142, 142, 142});
  expectSoundAtEachScale(setup, commands, sessionfuzz::kMirrored, {10}, /*undoEach=*/false);
}

// Found by the fuzz target: key entry beside a corner of a drawn rectangle, after the rectangle's
// side was halved down to that corner (plain design, metric, scale 10). The click stood as near
// both sides that meet there; each run took the first in its outline's order, and the mirrored
// rectangle runs round the other way. The side whose line it stands beside is taken now.
TEST_F(SessionFuzzTest, KeyEntryBesideARectanglesCornerWithTheMirroredPair) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  const Command halve{Op::kKeyEntry, 142, 142, 142};
  expectSoundAtEachScale(setup,
                         {{Op::kDraw, 255, 255, 255}, {Op::kFlipPlan, 46, 113, 116}, {Op::kDrawFrom, 230, 25, 142},
                          halve, {Op::kKeyEntry, 110, 115, 112}, halve, halve, halve, halve, halve},
                         sessionfuzz::kMirrored, {10}, /*undoEach=*/false);
}

// Found by the fuzz target: the plan turned after a wall's far end was nudged a unit off level
// (plain design, either units, every scale). The wall's corner in 3D was taken where its offset
// faces cross, with the slope routine that takes a line whose x changes by a unit as plumb: the
// mirrored wall, a unit off plumb, had its corner a unit off, and so its box and the turn's centre.
TEST_F(SessionFuzzTest, PlanTurnedAfterAWallEndWasNudgedAUnitOffLevelWithTheMirroredPair) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup,
                         {{Op::kDrawFrom, 46, 4, 0}, {Op::kNudge, 25, 46, 12}, {Op::kRotatePlan, 17, 53, 222}},
                         sessionfuzz::kMirrored, {8, 11}, /*undoEach=*/false);
}

// Found by the fuzz target: a wall drawn from another's side, let go by the end of a wall that
// stands inside an oval, a unit off the new wall's line (plain design, imperial, every scale). The
// new wall is stopped at the face it starts from, its end a unit off its start's line within the
// float noise: taken to the line in the mirrored design and not in the design.
TEST_F(SessionFuzzTest, AWallStoppedAUnitOffItsStartsLineWithTheMirroredPair) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup,
                         {{Op::kDraw, 3, 251, 255}, {Op::kDrawFrom, 3, 18, 25}, {Op::kDrawFrom, 255, 208, 255}},
                         sessionfuzz::kMirrored, {9, 10}, /*undoEach=*/false);
}

// Found by the fuzz target: a wall drawn from a wall's end towards a wall that crosses its line
// exactly 20 past its end, the reach of the stop (plain design, both units, every scale). The
// crossed wall, drawn west, stands a float's hair off level: the crossing fell a hair beyond the
// reach in the design and on it in the mirrored design.
TEST_F(SessionFuzzTest, AWallCrossedAtTheEndOfTheReachWithTheMirroredPair) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup,
                         {{Op::kDrawFrom, 25, 25, 25}, {Op::kDrawFrom, 25, 25, 25}, {Op::kDrawFrom, 25, 25, 71}},
                         sessionfuzz::kMirrored, {8, 11}, /*undoEach=*/false);
}

// Found by the fuzz target: key entry beside a wall whose ceiling the ceiling builder made, after a
// flip (plain design, metric, every scale), and a turn given with nothing selected, which clicks
// by a wall and its ceiling first (both units). The ceiling's heavy line was reached by a click two
// units nearer to the left of it than above it: its quick box took the pen across the plan and
// not down it, so the click took the ceiling in the design and the wall in its mirror image.
TEST_F(SessionFuzzTest, ClicksBesideAWallAndItsCeilingWithTheMirroredPair) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  setup.metric = true;
  for (const int16_t scale : {8, 10}) {
    setup.scale = scale;
    expectSound(setup,
                {{Op::kDrawFrom, 25, 1, 0}, {Op::kCeilingBuilder, 96, 188, 53}, {Op::kFlip, 108, 101, 53},
                 {Op::kKeyEntry, 32, 49, 25}},
                sessionfuzz::kMirrored, "key entry, scale " + std::to_string(scale), /*undoEach=*/false);
  }
  expectSoundAtEachScale(setup,
                         {{Op::kDrawFrom, 25, 255, 255}, {Op::kDrawFrom, 255, 25, 25}, {Op::kDrawFrom, 25, 255, 255},
                          {Op::kCeilingBuilder, 120, 120, 136}, {Op::kKeyEntry, 255, 255, 255}, {Op::kRotate, 76, 69, 70}},
                         sessionfuzz::kMirrored, {9}, /*undoEach=*/false);
}

// Found by the fuzz target: a wall drawn level to the free end of a wall a unit off level, whose
// line the new wall's runs nearly along (plain design, both units, every scale). Lining that end
// up with the new wall's direction moved it to where the lines cross, 1,200 units behind the
// wall's other end, and straightening the fold removed the wall's end: in the design, and not in
// its mirror image, where the older slope routine took the two lines as side by side.
TEST_F(SessionFuzzTest, AWallDrawnToTheEndOfAWallNearlyAlongItWithTheMirroredPair) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup,
                         {{Op::kDraw, 3, 251, 36}, {Op::kDrawFrom, 87, 119, 41}, {Op::kNudge, 29, 48, 5},
                          {Op::kTool, 127, 3, 18}, {Op::kDrawFrom, 25, 25, 50}, {Op::kDrawFrom, 200, 96, 25}},
                         sessionfuzz::kMirrored, {8, 10}, /*undoEach=*/false);
}

// Left open by earlier runs of the fuzz target, mended with the two sessions above: a wall drawn to
// a pasted wall that crosses its line exactly at the reach's end (plain design, imperial, scale 10),
// and a wall end dragged onto the end of its twin stacked on it by Mirror (plain design, imperial,
// scale 8): the ends met where the two lines, side by side to a float's hair, crossed behind the
// dragged end's neighbour, and the join left a wall of no length.
TEST_F(SessionFuzzTest, TwoSessionsTheFuzzTargetLeftOpenEarlier) {
  sessionfuzz::Setup setup = Plain(kImperial, 10);
  expectSound(setup,
              {{Op::kDrawFrom, 25, 255, 25}, {Op::kPaste, 45, 25, 25}, {Op::kDrawFrom, 34, 49, 116},
               {Op::kDrawFrom, 230, 25, 255}},
              sessionfuzz::kMirrored, "reach after a paste", /*undoEach=*/false);
  setup.scale = 8;
  const Command mirror{Op::kMirror, 67, 67, 67};
  expectSound(setup,
              {{Op::kMirror, 5, 0, 0}, mirror, mirror, {Op::kDrag, 93, 56, 33}, {Op::kRotatePlan, 1, 111, 195},
               {Op::kSelectAll, 0, 0, 0}, {Op::kFlip, 179, 179, 179}},
              sessionfuzz::kReversed, "stacked twins", /*undoEach=*/false);
}

// Found by the fuzz target: a short wall drawn square from the side of a wall's segment slanted 5
// degrees, let go past the segment's end and stopped at the face of the wall's other segment (plain
// design, both units, every scale). The stop was taken with the slope routine, which took the new
// wall's run, whose x changed by less than a unit, as plumb: the wall stood plumb in the design and
// square to the slanted segment in its mirror image.
TEST_F(SessionFuzzTest, AShortWallDrawnSquareFromASlantedSegmentWithTheMirroredPair) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup,
                         {{Op::kDrawFrom, 25, 25, 223}, {Op::kDrawFrom, 25, 25, 25}, {Op::kDrawFrom, 46, 25, 25},
                          {Op::kDrawFrom, 25, 25, 25}},
                         sessionfuzz::kMirrored, {9, 10}, /*undoEach=*/false);
}

// Found by the fuzz target, a false alarm of the mirrored pair: a wall drawn from the middle of a
// wall 30 long (plain design, imperial, scale 10), 15 from both its ends, as far as the edge of a
// point's pick box. A pick box is half-open, its right and bottom edges out: the press took the
// wall's first end in the design and its second in the mirror image, and the two runs rightly
// part there, as the reversed run does where a click takes the point met first.
TEST_F(SessionFuzzTest, AWallDrawnFromTheMiddleOfAShortWallWithTheMirroredPair) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSound(setup,
              {{Op::kDrawFrom, 1, 0, 0}, {Op::kSelectAll, 0, 1, 255}, {Op::kDrawFrom, 25, 12, 230},
               {Op::kDrawFrom, 230, 17, 0}},
              sessionfuzz::kMirrored, "imperial scale 10", /*undoEach=*/false);
}

// Found by the fuzz target: a wall drawn from a place within reach of a wall's end and on the line
// of another of its segments (reversed pair, plain design, both units, every scale). The segments
// were tried in the wall's order and a click's end was taken only where the first segment that
// reached the click found it: the design's press took the end and drew from it, the reversed
// wall's took the other segment first and drew from its side. An end within reach is taken now.
TEST_F(SessionFuzzTest, AWallDrawnFromBesideAnEndOnAnotherSegmentsLineWithTheReversedPair) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup,
                         {{Op::kDraw, 0, 0, 25}, {Op::kDrawFrom, 25, 25, 25}, {Op::kDrawFrom, 25, 116, 0},
                          {Op::kDraw, 0, 25, 25}},
                         sessionfuzz::kReversed, {8, 9}, /*undoEach=*/false);
}

// Found by the fuzz target: a wall mirrored three times (each copy stacked on it, drawn the other
// way) and an end dragged to within reach of a copy's end (reversed pair, plain design, both units,
// every scale). The dragged wall's line crosses the copy's at the far end, where the dragged end's
// neighbour stands, and the free ends were met there when the float noise of the mirrored copies
// put that crossing a hair ahead of the neighbour: the wall went down to no length, and the sinks
// on it were removed as wider than their segment. A crossing must now lie ahead by more than that
// noise.
TEST_F(SessionFuzzTest, AWallEndDraggedToTheEndOfItsMirroredCopiesWithTheReversedPair) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup,
                         {{Op::kMirror, 5, 128, 0}, {Op::kMirror, 66, 67, 67}, {Op::kMirror, 67, 67, 67},
                          {Op::kDrag, 93, 55, 33}},
                         sessionfuzz::kReversed, {8, 11});
}

// Found by the fuzz target: a wall drawn from a wall's corner back over its first segment to that
// segment's free end (reversed pair, plain design, imperial, scale 9). The tidying drops the fold's
// tip and the segment of no length it leaves, and the segment's two components (a 12- and a
// 50-wide one) went to the segment that remains by distances measured from the dropped points,
// which land elsewhere when the wall runs the other way. They now keep their places in the plan.
TEST_F(SessionFuzzTest, AWallDrawnBackOverASegmentWithItsComponentsWithTheReversedPair) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup, {{Op::kDraw, 0, 0, 255}, {Op::kDrawFrom, 37, 25, 25}, {Op::kDrawFrom, 25, 25, 116}},
                         sessionfuzz::kReversed, {9, 10});
}

// Found by the fuzz target, a false alarm of the reversed pair: a sink 72 wide put on an 80-long
// segment, too wide to stand the clearance in from both its ends (plain design, imperial, scale 9).
// The placing tools put it the clearance in from the segment's start, the other end when the wall
// runs the other way: the two runs rightly part there.
TEST_F(SessionFuzzTest, ASinkTooWideForTheClearanceAtBothEndsWithTheReversedPair) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup,
                         {{Op::kDraw, 0, 0, 25}, {Op::kDrawFrom, 25, 25, 25}, {Op::kDrawFrom, 25, 116, 0},
                          {Op::kAttach, 129, 129, 129}},
                         sessionfuzz::kReversed, {9}, /*undoEach=*/false);
}

// Found by the fuzz target: a wall drawn from the middle of a wall (a T, its end on the wall's
// face), then the wall's length typed with linked points (reversed pair, plain design, both units,
// every scale). The T's end stood a hair off the wall's middle, on the near half of one end's
// segment as the wall was drawn one way and not the other: it moved with that end. A point at the
// middle, give or take the float noise, is at neither end.
TEST_F(SessionFuzzTest, ALinkedKeyEntryOnAWallWithATeeAtItsMiddleWithTheReversedPair) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup, {{Op::kDrawFrom, 3, 19, 101}, {Op::kKeyEntry, 101, 186, 101}}, sessionfuzz::kReversed,
                         {8, 11});
}

// Found by the fuzz target after the mend above: a wall drawn from a wall's corner over its second
// segment to near its free end (mirrored pair, plain design, imperial, scale 10). The segment goes
// whole with the fold, and its components end on the segment square to it; the side they face was
// turned about where the two segments ran against each other by the float noise of a corner,
// in the design and not in its mirror image. They keep their side now unless the segments clearly
// run against each other.
TEST_F(SessionFuzzTest, AWallDrawnOverASegmentWholeWithItsComponentsWithTheMirroredPair) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSoundAtEachScale(setup, {{Op::kDrawFrom, 25, 25, 25}, {Op::kDrawFrom, 85, 85, 85}}, sessionfuzz::kMirrored,
                         {10, 8});
}

// Found by the fuzz target: a wall drawn up from beside a wall's corner, then that wall's first
// segment typed twice, the second time with linked points (reversed pair, plain design, imperial,
// scale 9). The drawn wall's end stood as far short of the moved corner as a corner reaches, and
// the float noise of the corner the first entry placed put it within that reach with the wall drawn
// one way and not the other: it followed the corner in the one run only. The bound holds give or
// take the noise now.
TEST_F(SessionFuzzTest, ALinkedKeyEntryBesideAWallEndACornersReachAwayWithTheReversedPair) {
  sessionfuzz::Setup setup;
  setup.plain = true;
  expectSound(setup,
              {{Op::kDraw, 0, 0, 25}, {Op::kDrawFrom, 25, 77, 25}, {Op::kKeyEntry, 73, 84, 121},
               {Op::kKeyEntry, 147, 185, 29}},
              sessionfuzz::kReversed, "imperial scale 9");
}

// Found by the fuzz target: Mirror's copy of a wall, lying along it shifted, typed shorter and then
// one end typed with linked points (reversed pair, plain design, imperial, scale 9), and the same
// copy typed again and again with both ends linked (scale 8, the last turn's open finding). The
// first wall's free end, within the copy's segment, made a corner with both of the copy's moved
// ends and followed whichever came first in the copy's order. It follows the nearer now.
TEST_F(SessionFuzzTest, ALinkedKeyEntryOnAMirroredCopyLyingAlongItsWallWithTheReversedPair) {
  sessionfuzz::Setup setup = Plain(kImperial, 9);
  expectSound(setup,
              {{Op::kFloor, 1, 0, 96}, {Op::kSelectAll, 21, 0, 0}, {Op::kMirror, 108, 101, 255},
               {Op::kKeyEntry, 84, 121, 112}, {Op::kKeyEntry, 32, 49, 32}},
              sessionfuzz::kReversed, "imperial scale 9");
  std::vector<Command> typed = {{Op::kMirror, 5, 37, 0}, {Op::kDraw, 0, 0, 19}};
  for (int i = 0; i < 16; ++i) typed.push_back({Op::kKeyEntry, 101, 101, 19});
  setup.scale = 8;
  expectSound(setup, typed, sessionfuzz::kReversed, "imperial scale 8", /*undoEach=*/false);
}

// Every wall mirrored twice over, so that three copies lie on one another, then a short wall drawn
// from their common end along them, twice. The second joined one copy's end, the new wall and
// another copy's end into one wall that ran out and back whole; the tidying took its fold away and
// left it no length, and its door and window went with an alert of segments 0 mm long. The wall
// keeps its fold now.
TEST_F(SessionFuzzTest, AWallDrawnBetweenTheEndsOfStackedCopiesKeepsTheirAttachments) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  std::vector<Command> commands = {{Op::kSelectAll, 91, 149, 149}};
  for (int i = 0; i < 4; ++i) commands.push_back({Op::kMirror, 149, 149, 149});
  commands.push_back({Op::kDrawFrom, 0, 0, 0});
  commands.push_back({Op::kDrawFrom, 0, 0, 0});
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10");
}

// A wall's end dragged, with everything selected, near another wall's end: the end goes to where
// their lines cross and the two join. The door and window on the moved end's segment kept the
// length to the moved end from before the end moved, and the join, which turns the wall drawn the
// other way about, swapped that in as their distance: they stood 26 units apart in the two runs.
TEST_F(SessionFuzzTest, AWallEndDraggedToMeetAnotherWallsEndKeepsItsDoorWhicheverWayItRuns) {
  sessionfuzz::Setup setup = Plain(kImperial, 10);
  expectSound(setup,
              {{Op::kDraw, 0, 0, 0}, {Op::kDraw, 84, 141, 143}, {Op::kSelectAll, 0, 168, 1}, {Op::kDrag, 1, 0, 1}},
              sessionfuzz::kReversed, "imperial scale 10");
}

// Linked key entries typed again and again run a wall's segments out past the plan's edge, where
// the wall turns back sharply: its sides would meet so far out that its body stops short of the
// corner, and its box, the body's, left the corner point out.
TEST_F(SessionFuzzTest, AWallRunPastThePlansEdgeByKeyEntryKeepsItsCornerInItsBox) {
  sessionfuzz::Setup setup = Plain(kImperial, 9);
  expectSound(setup,
              {{Op::kRotatePlan, 252, 0, 25}, {Op::kDrawFrom, 25, 25, 25}, {Op::kDrawFrom, 239, 0, 0},
               {Op::kDraw, 0, 0, 19}, {Op::kKeyEntry, 116, 0, 6}, {Op::kKeyEntry, 101, 19, 101},
               {Op::kKeyEntry, 101, 19, 101}, {Op::kKeyEntry, 101, 19, 101}, {Op::kKeyEntry, 101, 19, 101},
               {Op::kKeyEntry, 19, 101, 101}, {Op::kKeyEntry, 19, 101, 101}, {Op::kKeyEntry, 19, 101, 101}},
              sessionfuzz::kReversed, "imperial scale 9");
}

// A wall drawn from a corner of another wall, whose nearly level segment at that corner a key
// entry then lengthens at both ends: the drawn wall's end met both segments of the moved corner
// and followed whichever came first along the wall's points, the steep one as drawn, the one it
// runs nearly along when drawn the other way, which left it 59 units short of the corner.
TEST_F(SessionFuzzTest, AWallDrawnFromACornerFollowsItWhenTheCornersSegmentIsKeyedWhicheverWayItRuns) {
  sessionfuzz::Setup setup = Plain(kImperial, 11);
  expectSound(setup,
              {{Op::kDraw, 0, 0, 25}, {Op::kDrawFrom, 25, 122, 25}, {Op::kKeyEntry, 73, 84, 121},
               {Op::kDrawFrom, 25, 25, 25}, {Op::kKeyEntry, 117, 147, 185}},
              sessionfuzz::kReversed, "imperial scale 11");
}

// Copies stacked on the walls; a wall end of the selected copy drawn in along its wall, then the
// same drawn from the end of the wall under it: the join runs out through the copy's moved end
// and back whole from the fold. Tidied from one end, the point it runs through went and the fold
// stayed; from the other, the fold's tip went first, and the wall drawn the other way came back
// short by the part between them.
TEST_F(SessionFuzzTest, AWallJoinedOverAStackedCopyKeepsItsFoldWhicheverWayItRuns) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  expectSound(setup,
              {{Op::kSelectAll, 91, 149, 149}, {Op::kMirror, 149, 149, 149}, {Op::kMirror, 149, 149, 149},
               {Op::kDrawFrom, 0, 0, 0}, {Op::kDrawFrom, 0, 0, 0}},
              sessionfuzz::kReversed, "metric scale 10");
}

// A wall end drawn in across the corner makes three walls of a triangle, which the ceiling
// builder fills with a ceiling; a side of the ceiling typed longer at both ends with linked
// points: its third point, beyond both ends of the side, followed the side's first end, which
// is the other one when the walls were drawn the other way.
TEST_F(SessionFuzzTest, ACeilingTrianglesThirdPointFollowsBothEndsOfATypedSideWhicheverWayItRuns) {
  sessionfuzz::Setup setup = Plain(kImperial, 9);
  expectSound(setup, {{Op::kDrawFrom, 25, 77, 25}, {Op::kCeilingBuilder, 44, 84, 121}, {Op::kKeyEntry, 147, 185, 29}},
              sessionfuzz::kReversed, "imperial scale 9");
}

// A wall segment dragged (everything selected) so that its new line crosses a short diagonal
// wall's own line at that wall's far point: the wall's end on the segment followed it there in
// the plan, where the crossing's sums left the wall a float's noise long, and stayed in the
// mirror image, where they came out at no length.
TEST_F(SessionFuzzTest, AWallEndDoesNotFollowADraggedSegmentOntoItsOtherPointInAPlanOrItsMirror) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  expectSound(setup,
              {{Op::kDrawFrom, 25, 84, 121}, {Op::kDrawFrom, 25, 25, 25}, {Op::kSelectAll, 0, 132, 128},
               {Op::kDrawFrom, 25, 84, 121}},
              sessionfuzz::kMirrored, "metric scale 10");
}

// A wall drawn down from the middle of another, which key entries shorten about its centre until
// both of its ends reach the drawn wall's end: that end followed the typed segment's first end,
// the other one when the walls were drawn the other way.
TEST_F(SessionFuzzTest, AWallAtTheMiddleOfAShortKeyedSegmentStaysWhicheverWayItRuns) {
  sessionfuzz::Setup setup = Plain(kImperial, 8);
  expectSound(setup,
              {{Op::kDrawFrom, 3, 19, 101}, {Op::kKeyEntry, 19, 142, 142}, {Op::kKeyEntry, 19, 142, 142},
               {Op::kKeyEntry, 19, 142, 142}, {Op::kKeyEntry, 19, 142, 142}, {Op::kKeyEntry, 19, 142, 142}},
              sessionfuzz::kReversed, "imperial scale 8");
}

// A wall of three points whose first end, dragged again and again, comes to rest by its other
// end: dropped there it closes the wall; drawn the other way the dragged end is the wall's last
// point, and the drop search looked for the other end only after a first point.
TEST_F(SessionFuzzTest, AWallEndDraggedToItsOtherEndClosesTheWallWhicheverWayItRuns) {
  sessionfuzz::Setup setup = Plain(kImperial, 9);
  std::vector<Command> commands = {{Op::kDraw, 84, 172, 172},
                                   {Op::kDrawFrom, 25, 133, 25},
                                   {Op::kDrawFrom, 46, 1, 43},
                                   {Op::kDrawFrom, 25, 25, 25},
                                   {Op::kDrawFrom, 25, 50, 48}};
  commands.insert(commands.end(), 15, {Op::kDrag, 45, 45, 45});
  expectSound(setup, commands, sessionfuzz::kReversed, "imperial scale 9");
}

// Key entries run a copied wall hundreds of thousands of units long, its door and window far out
// along it: their points, worked out from the wall's far ends, carry the float noise of the
// wall's coordinates, not of their own, and the design drawn the other way holds them there
// within that noise.
TEST_F(SessionFuzzTest, AttachmentsOnAWallKeyedFarPastThePlanMatchWithinTheirWallsNoise) {
  sessionfuzz::Setup setup = Plain(kImperial, 8);
  expectSound(setup,
              {{Op::kRotatePlan, 116, 101, 101}, {Op::kKeyEntry, 101, 101, 101}, {Op::kKeyEntry, 101, 19, 101},
               {Op::kKeyEntry, 101, 19, 101},    {Op::kKeyEntry, 101, 19, 101},   {Op::kKeyEntry, 101, 19, 101},
               {Op::kKeyEntry, 101, 19, 101},    {Op::kKeyEntry, 101, 19, 212},   {Op::kMirror, 5, 37, 0},
               {Op::kDraw, 0, 0, 19},            {Op::kKeyEntry, 101, 101, 101},  {Op::kKeyEntry, 101, 101, 101},
               {Op::kSelectAll, 128, 96, 0},     {Op::kSelectAll, 101, 101, 101}, {Op::kKeyEntry, 101, 101, 101},
               {Op::kKeyEntry, 101, 101, 101},   {Op::kKeyEntry, 101, 101, 101},  {Op::kKeyEntry, 101, 101, 101},
               {Op::kKeyEntry, 101, 106, 101},   {Op::kKeyEntry, 101, 101, 101},  {Op::kKeyEntry, 216, 216, 216},
               {Op::kGroup, 216, 216, 216},      {Op::kGroup, 216, 101, 101},     {Op::kKeyEntry, 19, 101, 101},
               {Op::kKeyEntry, 19, 101, 101}},
              sessionfuzz::kReversed, "imperial scale 8");
}

// Turned, copied mirrored, and key entries with linked points typed again and again: walls follow
// the typed segment's ends, and walls whose ends stand by those follow them in turn. A wall end
// by two of them followed whichever came first along the walls' points, another one when the
// walls were drawn the other way.
TEST_F(SessionFuzzTest, AWallByTwoLinkedFollowersFollowsTheNearerWhicheverWayTheWallsRun) {
  sessionfuzz::Setup setup = Plain(kImperial, 10);
  std::vector<Command> commands = {{Op::kSelectAll, 0, 5, 0}, {Op::kRotate, 0, 0, 0}, {Op::kMirror, 5, 37, 0},
                                   {Op::kDraw, 0, 0, 19}};
  commands.insert(commands.end(), 9, {Op::kKeyEntry, 101, 101, 101});
  commands.insert(commands.end(), {{Op::kSelectAll, 0, 0, 0}, {Op::kMirror, 5, 37, 0}, {Op::kDraw, 0, 0, 19},
                                   {Op::kKeyEntry, 101, 101, 101}});
  expectSound(setup, commands, sessionfuzz::kReversed, "imperial scale 10");
}

// Copies stacked on the walls; an end of one copy drawn in, then a wall drawn from the end of
// another to it: the join folds back and loses its tip, leaving a wall 50 mm long, and the doors
// and windows on it go with an alert that says so. The copy stacked on the joined wall holds its
// points too, and was taken for the wall it joined, whose segments are long.
TEST_F(SessionFuzzTest, AttachmentsRemovedFromAStackedCopyFoldedByAJoinAreToldOf) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  expectSound(setup,
              {{Op::kSelectAll, 0, 149, 149}, {Op::kMirror, 0, 0, 0}, {Op::kSelectAll, 0, 0, 0},
               {Op::kMirror, 149, 149, 149}, {Op::kMirror, 149, 149, 149}, {Op::kDrawFrom, 0, 0, 0},
               {Op::kDrawFrom, 0, 0, 0}},
              0, "metric scale 10");
}

// Turned, copied mirrored and key entries with linked points: a wall lying along the typed wall's
// long segment, its near end following the segment's end, and its far end then meeting the moved
// segment where the wall's own line (now leaning) crossed it: that end followed onto the wall's
// near end, a float's noise from it, drawn one way, and stayed the other; a wall of no length.
TEST_F(SessionFuzzTest, AWallAlongAKeyedSegmentIsNotPulledOntoItsOtherEndWhicheverWayItRuns) {
  sessionfuzz::Setup setup = Plain(kImperial, 10);
  expectSound(setup,
              {{Op::kSelectAll, 0, 5, 0}, {Op::kRotate, 0, 0, 0}, {Op::kMirror, 5, 37, 0}, {Op::kDraw, 0, 0, 19},
               {Op::kKeyEntry, 101, 19, 101}, {Op::kKeyEntry, 101, 72, 0}, {Op::kKeyEntry, 19, 19, 142}},
              sessionfuzz::kReversed, "imperial scale 10");
}

// A wall whose length, 11 13/32", stands at the half of the sixteenth the key entry shows: the float
// noise of the wall's sums shows it as 11 3/8" drawn one way and 11 7/16" the other, and the length
// typed from what is shown differs by as much. The reversed pair is compared no further from there.
TEST_F(SessionFuzzTest, AKeyedLengthShownAtARoundingHalfPartsTheReversedPair) {
  sessionfuzz::Setup setup = Plain(kImperial, 9);
  expectSound(setup,
              {{Op::kDraw, 0, 0, 25}, {Op::kDrawFrom, 25, 25, 25}, {Op::kDrawFrom, 25, 116, 0}, {Op::kDraw, 0, 0, 25},
               {Op::kDrawFrom, 25, 116, 0}, {Op::kDraw, 0, 84, 121}, {Op::kKeyEntry, 147, 185, 29},
               {Op::kDraw, 0, 84, 121}, {Op::kKeyEntry, 147, 185, 29}},
              sessionfuzz::kReversed, "imperial scale 9");
}

// Key entries run a wall thousands of units out; four quarter turns of it come back within the
// float noise of its coordinates, not to the byte: past 4096 from the origin a float's step is
// itself a multiple of 1/1024, and the turns' sums about the centre of the wall's box round.
TEST_F(SessionFuzzTest, FourQuarterTurnsOfAWallKeyedFarOutComeBackWithinItsNoise) {
  sessionfuzz::Setup setup = Plain(kImperial, 8);
  std::vector<Command> commands = {{Op::kRotatePlan, 116, 101, 101}};
  commands.insert(commands.end(), 5, {Op::kKeyEntry, 101, 19, 101});
  commands.insert(commands.end(), 6, {Op::kKeyEntry, 19, 101, 101});
  commands.insert(commands.end(), {{Op::kClickNothing, 19, 101, 84}, {Op::kRotateFour, 142, 19, 142}});
  expectSound(setup, commands, sessionfuzz::kReversed, "imperial scale 8");
}

// A wall drawn at 45 degrees from the corner of two walls' segments, then the level segment typed
// shorter at both ends: the corner's other segment turns with it, and the drawn wall's end meets
// the two as squarely. It followed the turned one in the mirror image (the float noise of the
// sines) and the shortened one, which leaves it in place, in the plan.
TEST_F(SessionFuzzTest, AWallEndMeetingTwoMovedSegmentsAsSquarelyStaysInAPlanAndItsMirror) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  expectSound(setup,
              {{Op::kDrawFrom, 25, 25, 25}, {Op::kDrawFrom, 25, 25, 25}, {Op::kDrawFrom, 25, 84, 0},
               {Op::kKeyEntry, 101, 101, 121}},
              sessionfuzz::kMirrored, "metric scale 10");
}

// A selected wall's corner dragged with the wall tool square across its right angle's bisector:
// the cursor is as near one neighbour as the other. The float noise of the two distances slid it
// along one neighbour in the plan and along the other in the mirror image.
TEST_F(SessionFuzzTest, ACornerDraggedAlongItsBisectorSlidesTheSameWayInThePlanAndItsMirror) {
  sessionfuzz::Setup setup = Plain(kImperial, 10);
  expectSound(setup,
              {{Op::kDrawFrom, 25, 25, 0}, {Op::kSelectAll, 0, 0, 178}, {Op::kSelectAll, 255, 255, 25},
               {Op::kDrawFrom, 85, 85, 155}},
              sessionfuzz::kMirrored, "imperial scale 10");
}

// A wall mirrored onto itself, then the copy's component dragged straight across the wall: let go
// where it stood, it changed by the float noise of its slide on the wall run right to left, an
// Undo step that undid nothing, so the next Undo took back the mirror in one run and not the other.
TEST_F(SessionFuzzTest, AComponentDraggedAcrossItsWallStoresNoStepWhicheverWayTheWallRuns) {
  sessionfuzz::Setup setup = Plain(kImperial, 8);
  expectSound(setup,
              {{Op::kMirror, 5, 128, 0}, {Op::kDrawFrom, 97, 115, 101}, {Op::kFloor, 73, 109, 97},
               {Op::kUndo, 101, 86, 0}},
              sessionfuzz::kReversed, "imperial scale 8");
}

// A turned, mirrored design whose two walls stack along one line: a wall drawn from the floor's
// top wall to the end of the lower of the two stacked walls extends it, from a start a float's hair
// either side of the upper one's line. On one side the upper wall's line counted as crossed at the
// start and nothing stopped the extension; on the other, a hundredth behind it, it did not count and
// the top wall stopped and straightened it.
TEST_F(SessionFuzzTest, AWallExtendedAlongAStackedWallsLineEndsTheSameWhicheverWayItRuns) {
  sessionfuzz::Setup setup = Plain(kImperial, 10);
  expectSound(setup,
              {{Op::kSelectAll, 0, 5, 0}, {Op::kRotate, 0, 0, 0}, {Op::kMirror, 5, 37, 0}, {Op::kDraw, 0, 93, 0},
               {Op::kKeyEntry, 19, 101, 19}, {Op::kDraw, 0, 6, 25}, {Op::kDrawFrom, 17, 25, 25},
               {Op::kDrawFrom, 25, 11, 11}},
              sessionfuzz::kReversed, "imperial scale 10");
}

// A turned design mirrored onto itself again and again, a wall typed into a fold back along a
// stack of walls, and the stack's segment typed longer about its centre with linked points: the
// folded wall's two ends follow the segment's two ends, and its middle point, beside both, followed
// whichever end came first along the keyed wall.
TEST_F(SessionFuzzTest, TheMiddleOfAWallFoldedBackAlongAKeyedSegmentStaysWhicheverWayItRuns) {
  sessionfuzz::Setup setup = Plain(kImperial, 10);
  expectSound(setup,
              {{Op::kSelectAll, 0, 5, 0}, {Op::kRotate, 0, 0, 0}, {Op::kMirror, 5, 37, 0}, {Op::kDraw, 0, 0, 19},
               {Op::kKeyEntry, 101, 101, 101}, {Op::kKeyEntry, 100, 101, 101}, {Op::kKeyEntry, 101, 101, 101},
               {Op::kMirror, 108, 108, 108}, {Op::kMirror, 108, 108, 108}, {Op::kMirror, 108, 108, 101},
               {Op::kKeyEntry, 102, 101, 101}},
              sessionfuzz::kReversed, "imperial scale 10");
}

// A wall drawn out from another and back to its start, folded back on itself, then a ceiling built
// by a click inside it: at the fold the two sides never meet, and the ceiling's outline is cut at
// the outgoing segment's end, on one side in the plan and on the other in its mirror image. The
// mirrored pair is compared no further from there, and nothing else in the session faults.
TEST_F(SessionFuzzTest, ACeilingBuiltInsideAWallFoldedBackOnItselfPartsTheMirroredPair) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  expectSound(setup,
              {{Op::kDraw, 255, 255, 16}, {Op::kDraw, 255, 255, 16}, {Op::kCeilingBuilder, 180, 241, 100}},
              sessionfuzz::kMirrored, "metric scale 10");
}

// Flips, mirrors and key entries run a slanted wall's end to within a few thousandths of the middle
// of another wall's end segment, where the float noise the two runs have gathered differs by more
// than one sum's: a linked key entry has the end follow in one run and not in the other. The
// reversed pair is compared no further from there.
TEST_F(SessionFuzzTest, ALinkedKeyEntryWithAPointAtAnEndSegmentsMiddlePartsTheReversedPair) {
  sessionfuzz::Setup setup = Plain(kImperial, 10);
  expectSound(setup,
              {{Op::kSelectAll, 0, 5, 0}, {Op::kFlip, 0, 41, 0}, {Op::kMirror, 5, 5, 0}, {Op::kDraw, 0, 0, 19},
               {Op::kKeyEntry, 101, 101, 2}, {Op::kSelectAll, 0, 5, 0}, {Op::kFlip, 0, 41, 0}, {Op::kMirror, 5, 5, 0},
               {Op::kDraw, 0, 0, 19}, {Op::kKeyEntry, 101, 237, 101}, {Op::kKeyEntry, 19, 100, 101},
               {Op::kKeyEntry, 19, 102, 101}},
              sessionfuzz::kReversed, "imperial scale 10");
}

// A door's swing typed in a session compared with its mirror image: the mirror image's leaf opens
// the other way round, so the number shown differs and a scaled one types another swing. The
// mirrored pair leaves the swing alone, as it leaves every angle.
TEST_F(SessionFuzzTest, ADoorsSwingIsNotTypedInTheMirroredPair) {
  sessionfuzz::Setup setup = Plain(kImperial, 10);
  expectSound(setup, {{Op::kDraw, 3, 4, 87}, {Op::kInspect, 29, 48, 252}, {Op::kUndo, 127, 200, 96}},
              sessionfuzz::kMirrored, "imperial scale 10");
}

// A short wall drawn along a turned wall's level segment from its corner, then the turned wall's
// slanted end dragged down onto the level line 19 short of the short wall's end and joined to it:
// the two segments lie in line, no crossing brings the ends together, and the joint stood at the
// dragged end one way and at the short wall's end the other.
TEST_F(SessionFuzzTest, AWallEndJoinedInLineToAnotherStandsAtItsEndWhicheverWayTheyRun) {
  sessionfuzz::Setup setup = Plain(kImperial, 9);
  expectSound(setup,
              {{Op::kDraw, 0, 0, 25}, {Op::kDrawFrom, 25, 25, 25}, {Op::kDrawFrom, 1, 0, 0},
               {Op::kSelectAll, 0, 25, 25}, {Op::kTool, 116, 0, 5}},
              sessionfuzz::kReversed, "imperial scale 9");
}

// A wall drawn, the floor copied whole and pasted once: the start of the sessions below, which
// paste on until walls stand on half-unit lines of a metric floor.
namespace {
std::vector<Command> PastedCopiesOnAMetricFloor() {
  return {{Op::kDrawFrom, 39, 25, 25}, {Op::kSelectAll, 255, 255, 255}, {Op::kCopy, 255, 255, 240},
          {Op::kPaste, 255, 255, 56}};
}
}  // namespace

// Pasted copies stacked on a metric floor put walls on half-unit lines; a wall drawn from halfway
// between two pixels 21 from a wall's segment and 18 from another wall's end: the press, truncated
// to the pixel, takes the segment within the tools' reach in the mirror image and not in the plan.
// The mirrored pair is compared no further from there.
TEST_F(SessionFuzzTest, APressAtAHalfUnitAtTheWallToolsReachPartsTheMirroredPair) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  std::vector<Command> commands = PastedCopiesOnAMetricFloor();
  commands.insert(commands.end(), 5, {Op::kPaste, 255, 255, 255});
  commands.push_back({Op::kCopy, 53, 90, 76});
  commands.insert(commands.end(), 2, {Op::kPaste, 255, 255, 255});
  commands.insert(commands.end(), {{Op::kDrawFrom, 46, 25, 25}, {Op::kDrawFrom, 25, 46, 25}});
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10");
}

// On a metric floor of pasted copies a wall is extended from a stacked wall's end and let go 2.5
// from another wall's end on a half-unit line: the point's place, rounded half up to the pixel,
// falls at the pick square's edge in one of the plan and its mirror image, so the walls merge in
// one and the extension runs on in the other. The mirrored pair is compared no further from there.
TEST_F(SessionFuzzTest, AReleaseByAHalfUnitPointAtThePickSquaresEdgePartsTheMirroredPair) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  std::vector<Command> commands = PastedCopiesOnAMetricFloor();
  commands.insert(commands.end(), 3, {Op::kPaste, 255, 255, 255});
  commands.insert(commands.end(), {{Op::kPaste, 255, 25, 25}, {Op::kDrawFrom, 1, 12, 117}, {Op::kPaste, 255, 255, 255},
                                   {Op::kPaste, 25, 25, 25}, {Op::kDrawFrom, 25, 254, 255}});
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10");
}

// A wall's end turned by 15 and then -30 degrees about its wall's middle comes to rest on a
// half-unit line, 107.49998 across in the plan and 107.50002 in its mirror image. A wall drawn to
// (128.5, -68.5) is let go 21 across and 19.9 down from that end: the release, truncated to the
// pixel, and the end, rounded half up, stand 21 apart in the plan and 20 in the mirror image, so
// only there is the end within the wall tools' pick square and the walls joined. The mirrored pair
// is compared no further from there.
TEST_F(SessionFuzzTest, AReleaseAtTheWallToolsReachFromATurnedEndOnAHalfUnitLinePartsTheMirroredPair) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  expectSound(setup,
              {{Op::kDrawFrom, 39, 25, 255}, {Op::kRotate, 84, 79, 80}, {Op::kRotate, 84, 72, 73},
               {Op::kDrawFrom, 25, 46, 25}},
              sessionfuzz::kMirrored, "metric scale 10");
}

// On a metric floor of pasted copies, a mirror aimed at a stacked wall's end by a click 5.5 beside
// the line of a window's wall, which lies on a half-unit line: each paste centres the copies
// with a sum whose float noise leaves that line fifteen millionths past the half in the plan and on
// it in the mirror image. Rounded half up to the pixel, the line lands a pixel apart in the two,
// the click falls within the window's pick in one only, and the mirror takes the window there,
// changing nothing, and the wall's end in the other, copying the wall. The mirrored pair is
// compared no further from there. (Met where the steps are not undone after each command, as on
// most of the fuzz target's inputs.)
TEST_F(SessionFuzzTest, AClickBesideAWindowOnAHalfUnitLineAtItsPicksReachPartsTheMirroredPair) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  std::vector<Command> commands = PastedCopiesOnAMetricFloor();
  commands.insert(commands.end(), 5, {Op::kPaste, 255, 255, 255});
  commands.insert(commands.end(), {{Op::kCopy, 53, 90, 76}, {Op::kPaste, 0, 2, 0}, {Op::kDraw, 37, 0, 5},
                                   {Op::kKeyEntry, 101, 101, 19}, {Op::kMirror, 108, 108, 108}});
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10", /*undoEach=*/false);
}

// Found by the fuzz target (a false alarm of the mirrored pair): three draws make an open Z, its
// ends (-5, -60) and (305, 110) on either side of its middle segment, and the ceiling builder is
// clicked on it. The builder offsets its outlines to the side its wall turns, the shoelace sum of
// the points closed back to the first: the Z closed so crosses itself at its middle, its two lobes
// turn opposite ways and enclose the same area, and the sum is nought but for the float noise of
// the draws (a hundred-thousandth in one point), which leaves it above nought in the plan and in
// its mirror image alike: the ceiling stands on one side of the wall in one and on the other in the
// other. An open Z has no inside for either side to be the right one: the pairs are compared no
// further from there.
TEST_F(SessionFuzzTest, ACeilingBuiltOnAnOpenZThatTurnsNeitherWayPartsTheMirroredPair) {
  sessionfuzz::Setup setup = Plain(kImperial, 11);
  expectSound(setup,
              {{Op::kDrawFrom, 25, 25, 25}, {Op::kDrawFrom, 25, 25, 25}, {Op::kDrawFrom, 25, 24, 25},
               {Op::kCeilingBuilder, 177, 177, 177}},
              sessionfuzz::kMirrored | sessionfuzz::kReversed, "imperial scale 11");
}

// A wall drawn from another wall's face to that wall's end adds a short segment folding it back on
// itself; the selected joint is then dragged on and on along the long segment's line with the wall
// tool. The cursor lies on that line and clear of the short segment's, nearly in line with it, but
// the two were told apart by how far the cursor's feet lie along them: that took it for a tie and
// the joint stayed put, until 1130 out the float noise let it follow in the plan and not in its
// mirror image.
TEST_F(SessionFuzzTest, AJointDraggedAlongAWallFoldedNearlyBackFollowsTheCursorInTheMirroredPair) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  std::vector<Command> commands = {{Op::kSelectAll, 5, 25, 25}};
  commands.insert(commands.end(), 5, {Op::kDrawFrom, 25, 25, 25});
  commands.push_back({Op::kSelectAll, 64, 0, 25});
  commands.insert(commands.end(), 7, {Op::kDrawFrom, 25, 25, 25});
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10");
}

// A wall is drawn square to a wall's level segment, from the line of its face just past the corner
// where it turns into a sloping segment, which is keyed shorter at both ends with linked points:
// the corner and the level segment come down half a thickness, and the drawn wall's end stands a
// thickness from the level segment's centre line. Keyed shorter again, the corner moves on and the
// level segment turns with it: the end, met by it only at the bound, followed it 7.7 units down in
// the plan, the float noise putting it a step nearer than a thickness, and stayed with the walls
// drawn the other way, a step farther.
TEST_F(SessionFuzzTest, AWallEndAThicknessFromAKeyedSegmentStaysWhicheverWayTheWallsRun) {
  sessionfuzz::Setup setup = Plain(kImperial, 9);
  expectSound(setup,
              {{Op::kDraw, 0, 0, 25}, {Op::kDrawFrom, 25, 77, 25}, {Op::kKeyEntry, 73, 84, 19},
               {Op::kKeyEntry, 101, 101, 82}},
              sessionfuzz::kReversed, "imperial scale 9");
}

// Found by the fuzz target (a false alarm): a wall drawn from another wall's face to that wall's
// end adds a short segment there; the wall's far end is dragged in and its joint dragged out along
// its line past it, so that the wall runs from the short segment's free end out to the joint and
// back nearly over itself. A wall drawn from another wall's end to that free end joins the two, and
// the joined wall runs on in line out to the joint and back: the tidying takes out the point it
// runs straight through and the fold's tip, and the segment back from the tip, drawn over whole,
// goes with the fold, as in a wall that keeps its own. The joined wall held one of the folded
// wall's three points, and the fold's tip was taken for a point lost with the wall. With the joint
// dragged out farther and the other wall keyed aside, the folded wall's first segment lies so
// nearly along the wall drawn to it that the end, aligned with the drawn wall, goes along that
// segment's line far past the drawn wall's start, folding the joined wall there too; the tidying
// takes that fold's tip out as well.
TEST_F(SessionFuzzTest, AFoldedWallJoinedAtItsEndLivesOnThoughTheTidyingTakesItsFoldsTip) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  std::vector<Command> folded = {{Op::kSelectAll, 5, 25, 25}};
  folded.insert(folded.end(), 5, {Op::kDrawFrom, 25, 25, 25});
  folded.push_back({Op::kSelectAll, 64, 25, 0});
  std::vector<Command> commands = folded;
  commands.insert(commands.end(), {{Op::kDrawFrom, 126, 25, 25},
                                   {Op::kDrawFrom, 25, 25, 25},
                                   {Op::kDrawFrom, 84, 121, 112},
                                   {Op::kDrawFrom, 25, 25, 25}});
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10");
  commands = folded;
  commands.insert(commands.end(), {{Op::kDrawFrom, 25, 25, 25},
                                   {Op::kDrawFrom, 126, 25, 25},
                                   {Op::kDrawFrom, 25, 25, 25},
                                   {Op::kDrawFrom, 25, 25, 25},
                                   {Op::kDrawFrom, 84, 121, 112},
                                   {Op::kKeyEntry, 32, 49, 25},
                                   {Op::kDrawFrom, 25, 25, 25}});
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10, dragged farther",
              /*undoEach=*/false);
}

// Found by the fuzz target: drags from selected corners fold a wall back on itself, its middle
// point between a segment 320 long running a third of a unit off level and a short one a degree
// off that, and a drag of the whole selection stretches the design. The middle point is dragged
// on 155 along the long segment's line: it slides along that line to where the short segment's
// nearest angle step, flat, crosses it, 2700 on. In the mirror image the long segment runs as far
// off plumb, and the slope routines took it for plumb and never meeting the plumb step: the point
// followed the cursor there. The feet and the crossing are taken without slopes now.
TEST_F(SessionFuzzTest, AFoldedWallsPointDraggedAlongASegmentNearlyLevelSlidesAsInTheMirrorImage) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  std::vector<Command> commands = {{Op::kSelectAll, 5, 25, 25}};
  commands.insert(commands.end(), 5, {Op::kDrawFrom, 25, 25, 25});
  commands.insert(commands.end(), {{Op::kSelectAll, 5, 25, 25}, {Op::kDrawFrom, 122, 0, 0}});
  commands.insert(commands.end(), 2, {Op::kDrawFrom, 25, 25, 25});
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10");
}

// A wall is drawn from another wall's middle and on round two corners; its first segment's free
// end is dragged step by step round the segment's far end and back along the segment, to just
// short of the middle of the next one and within a thickness of it. That next segment is keyed
// shorter at both ends with linked points: the free end, beyond one end of the segment and on the
// other end's end segment near enough to make a corner with it, follows the end its own wall joins
// it to. It followed whichever end of the segment came first, the other one with the walls drawn
// the other way.
TEST_F(SessionFuzzTest, AFreeEndFoldedBackAlongAKeyedSegmentFollowsItsOwnCornerWhicheverWayTheWallRuns) {
  sessionfuzz::Setup setup = Plain(kImperial, 9);
  std::vector<Command> commands = {{Op::kDraw, 84, 172, 172},   {Op::kDrawFrom, 25, 133, 25},
                                   {Op::kDrawFrom, 46, 1, 43},  {Op::kDrawFrom, 25, 25, 25},
                                   {Op::kDrawFrom, 25, 50, 48}, {Op::kDrag, 45, 45, 45},
                                   {Op::kDrag, 45, 45, 45},     {Op::kDrag, 45, 45, 161}};
  commands.insert(commands.end(), 5, {Op::kDrag, 45, 45, 45});
  commands.push_back({Op::kDrag, 45, 45, 109});
  commands.insert(commands.end(), 2, {Op::kDrag, 45, 45, 45});
  commands.push_back({Op::kKeyEntry, 77, 105, 99});
  expectSound(setup, commands, sessionfuzz::kReversed, "imperial scale 9");
}

// Found by the fuzz target: a mirror, a flip and draws leave a wall folded back on itself along one
// line, and a key entry is aimed 2 units off the middle of one of its segments, where the segment
// folded over it lies just as near. The key entry's pick keeps the first of the two it meets along
// the wall: the 314.9-long one as drawn, the 350-long one with the wall drawn the other way, and
// each is keyed to its own length. The reversed pair is compared no further from there.
TEST_F(SessionFuzzTest, AKeyEntryAimedAtAWallFoldedOnItselfPartsTheReversedPair) {
  sessionfuzz::Setup setup = Plain(kImperial, 10);
  expectSound(setup,
              {{Op::kSelectAll, 0, 5, 0}, {Op::kMirror, 5, 5, 0}, {Op::kDraw, 0, 0, 19}, {Op::kSelectAll, 0, 5, 0},
               {Op::kFlip, 45, 41, 0}, {Op::kMirror, 5, 5, 0}, {Op::kDraw, 0, 0, 19}, {Op::kKeyEntry, 0, 2, 0}},
              sessionfuzz::kReversed, "imperial scale 10", /*undoEach=*/false);
}

// Found by the fuzz target: on a metric floor a wall is drawn down to the face of a level one, and
// the level wall is keyed shorter at both ends with linked points twice, the upright wall's end
// following it to x = -95.5; a key entry aimed at the same place takes the upright wall and keys it
// shorter, its end pulling the level wall along. A last key entry is aimed 2 units off the level
// wall's middle, 5.5 across the upright wall's line: the edge of the key entry's pick, counted 6
// from the line's pixel. The moves left the upright wall's end a float's step past the half in the
// plan (-95.5000076) and short of it in the mirror image (-95.4999924); rounded half up, the line
// lands a pixel apart in the two, and the key entry keys the level wall in the plan and the upright
// one in the mirror image. The mirrored pair is compared no further from there. (Met where the
// steps are not undone after each command, as on most of the fuzz target's inputs.)
TEST_F(SessionFuzzTest, AKeyEntryAtItsPicksReachFromAWallOnAHalfUnitLinePartsTheMirroredPair) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  std::vector<Command> commands = {{Op::kDrawFrom, 25, 84, 110}, {Op::kUnits, 112, 101, 99}, {Op::kDraw, 0, 0, 0}};
  commands.insert(commands.end(), 4, {Op::kKeyEntry, 101, 101, 19});
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10", /*undoEach=*/false);
}

// Found by the fuzz target: a wall is drawn and the floor copied and pasted four times; each paste
// is centred in the view, which leaves float noise on one axis and not the other. The last paste's
// light switch stands with its middle 44.5 down the plan (44.4999847 as pasted, 44.5 in the mirror
// image) and is dragged 20 along its wall, Escape pressed halfway. The drag carries the switch's
// middle to 64.5 and rounds it to whole units: to 64 in the plan and to 65 in its mirror image. The
// mirrored pair is compared no further from there.
TEST_F(SessionFuzzTest, ASwitchSlidAlongItsWallFromAHalfUnitPartsTheMirroredPair) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  expectSound(setup,
              {{Op::kDrawFrom, 39, 25, 25},
               {Op::kSelectAll, 255, 255, 255},
               {Op::kCopy, 255, 255, 0},
               {Op::kPaste, 255, 255, 255},
               {Op::kPaste, 255, 255, 255},
               {Op::kPaste, 255, 12, 255},
               {Op::kPaste, 255, 1, 44},
               {Op::kEscape, 28, 28, 28}},
              sessionfuzz::kMirrored, "metric scale 10");
}

// Found by the fuzz target: a box is drawn from (0, -160) to (60, -125) on a metric floor, and a
// key entry is aimed 2 units off a wall's middle, at (-3.37, -121.91): pressed at the pixel 3
// across and 3 down from the box's corner at (0, -125), past the ends of both sides that meet there.
// Both sides stand as near the click (the corner), and so do their lines, by which the pick tells
// a click beside a corner: it keeps the first of the two along the box's outline. The box's
// outline is laid out the same way round in the plan and in its mirror image, so the plan keys the
// 35-long side to 56 and the mirror image the 60-long side to 96. The mirrored pair is compared no
// further from there.
TEST_F(SessionFuzzTest, AKeyEntryPressedDiagonallyOffABoxsCornerPartsTheMirroredPair) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  const std::vector<Command> commands = {{Op::kSelectAll, 0, 0, 0},        {Op::kDrag, 255, 255, 255},
                                         {Op::kMirror, 168, 40, 199},     {Op::kCeilingBuilder, 92, 58, 101},
                                         {Op::kMirror, 122, 113, 6},      {Op::kDraw, 2, 18, 81},
                                         {Op::kDrawFrom, 25, 25, 25},     {Op::kKeyEntry, 101, 19, 101}};
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10");
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10, no undo after each", /*undoEach=*/false);
}

// Found by the fuzz target: a line is drawn from a corner of the metric floor, everything is
// copied and pasted again and again, the plan is turned, and a drag is pressed at the middle of a
// pasted line, 5.56 units beside a pasted wall on the half-unit line z = 160.5. The paste's
// centring leaves the wall a float's step short of the half in the plan (160.4999847) and on it
// in the mirror image (160.5): it rounds half up to the pixel 160 in one and 161 in the other, and
// the pick reaches 6 pixels across it, the far one out. The press at the pixel 166 misses the
// wall in the plan and takes it in the mirror image: in the first sequence the door in it, which
// the mirror image's drag widens, in the second the wall itself, which stays selected for the
// mirror that follows while the plan's press selects the line. The mirrored pair is compared no
// further from the drag.
TEST_F(SessionFuzzTest, ADragPressedAtThePicksReachBesideAWallOnAHalfUnitLinePartsTheMirroredPair) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  const std::vector<Command> pastes = {
      {Op::kDrawFrom, 39, 25, 25},       {Op::kSelectAll, 255, 145, 145}, {Op::kCopy, 255, 255, 240},
      {Op::kPaste, 255, 255, 56},        {Op::kPaste, 255, 255, 255},     {Op::kPaste, 255, 255, 255},
      {Op::kPaste, 255, 255, 255},       {Op::kPaste, 83, 116, 53},       {Op::kRotatePlan, 116, 121, 112},
      {Op::kPaste, 255, 255, 255},       {Op::kPaste, 255, 255, 49},      {Op::kPaste, 255, 255, 255},
      {Op::kPaste, 255, 0, 0},           {Op::kPaste, 255, 255, 25}};
  std::vector<Command> door = pastes;
  door.push_back({Op::kDrag, 255, 255, 255});
  std::vector<Command> wall = pastes;
  wall.insert(wall.end(), {{Op::kDraw, 25, 3, 18}, {Op::kDrag, 255, 255, 255}, {Op::kMirror, 168, 40, 199}});
  for (const auto& [commands, name] : {std::pair{door, "the door"}, std::pair{wall, "the wall"}}) {
    expectSound(setup, commands, sessionfuzz::kMirrored, std::string(name) + ", metric scale 10");
    expectSound(setup, commands, sessionfuzz::kMirrored, std::string(name) + ", metric scale 10, no undo after each",
                /*undoEach=*/false);
  }
}

// Found by the fuzz target: a line is drawn from a corner of the metric floor, everything is
// copied and pasted, the plan is turned and the copies pasted again, and with nothing selected
// two flips are aimed by a click at the middle of a turned box's side, 4.06 units below a
// later pasted box's side on the half-unit line z = 240.5. The paste's centring leaves that side
// a float's step short of the half in the plan (240.4999847) and on it in the mirror image
// (240.5): it rounds half up to the pixel 240 in one and 241 in the other, and the pick reaches
// 4 pixels across it, so the press at the pixel 236 takes the later box in the plan and misses
// it in the mirror image, which takes the turned box drawn before it. The flips turn over one box
// in one run and the other in the other. A plain click or Shift-click there parts the two alike,
// which the Delete that follows shows. The mirrored pair is compared no further from the click.
TEST_F(SessionFuzzTest, AClickAtThePicksReachBesideABoxOnAHalfUnitLinePartsTheMirroredPair) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  const std::vector<Command> pastes = {
      {Op::kDrawFrom, 39, 25, 25},    {Op::kSelectAll, 255, 145, 145}, {Op::kCopy, 255, 255, 240},
      {Op::kPaste, 235, 235, 235},    {Op::kPaste, 83, 116, 53},       {Op::kRotatePlan, 116, 121, 112},
      {Op::kPaste, 255, 255, 49},     {Op::kPaste, 255, 255, 255},     {Op::kPaste, 255, 0, 0},
      {Op::kPaste, 255, 240, 255},    {Op::kClickNothing, 18, 235, 235}};
  std::vector<Command> flips = pastes, click = pastes, shiftClick = pastes;
  flips.push_back({Op::kFlipTwice, 235, 235, 0});
  click.insert(click.end(), {{Op::kClick, 235, 0, 0}, {Op::kDelete, 0, 0, 0}});
  shiftClick.insert(shiftClick.end(), {{Op::kShiftClick, 235, 0, 0}, {Op::kDelete, 0, 0, 0}});
  for (const auto& [commands, name] :
       {std::pair{flips, "two flips"}, std::pair{click, "a click"}, std::pair{shiftClick, "a Shift-click"}}) {
    expectSound(setup, commands, sessionfuzz::kMirrored, std::string(name) + ", metric scale 10");
    expectSound(setup, commands, sessionfuzz::kMirrored, std::string(name) + ", metric scale 10, no undo after each",
                /*undoEach=*/false);
  }
}

// Found by the fuzz target: a wall is drawn and the floor copied and pasted five times; each paste
// is centred in the view, which leaves float noise on one axis and not the other. After a key
// entry and two mirrors, everything is selected and the exterior wall tool is pressed on a pasted
// wall, 4 units beside a sink that stands out from the next pasted wall over. A wall tool pressed
// on a selected wall hands its drag to the selection tool, which takes the sink and slides it along
// its wall: the drag runs straight across that wall, and carries the sink's middle, at z = -27.5
// (-27.500013 in the plan, -27.499998 in its mirror image), rounded to whole units: to -28 in the
// plan and to -27 in its mirror image. The mirrored pair is compared no further from there. (The
// steps are not undone after each command, as on most of the fuzz target's inputs.)
TEST_F(SessionFuzzTest, AWallToolPressedOnASelectedWallSlidesASinkFromAHalfUnitAndPartsTheMirroredPair) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  const std::vector<Command> commands = {
      {Op::kDrawFrom, 39, 25, 25},     {Op::kSelectAll, 255, 255, 255}, {Op::kCopy, 255, 255, 240},
      {Op::kPaste, 255, 255, 56},      {Op::kPaste, 255, 255, 255},     {Op::kPaste, 255, 255, 255},
      {Op::kPaste, 255, 255, 255},     {Op::kPaste, 164, 164, 164},     {Op::kKeyEntry, 99, 107, 45},
      {Op::kMirror, 97, 98, 101},      {Op::kMirror, 164, 164, 164},    {Op::kSelectAll, 164, 164, 255},
      {Op::kDrawFrom, 25, 25, 1}};
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10", /*undoEach=*/false);
}

// Found by the fuzz target: on the metric floor a wall is drawn on from the level wall's end at
// (-200, 40), which gives it a short stub 1.4 degrees off level there; everything is selected,
// and with the interior wall tool the old end, now a middle point between a level neighbour and a
// slanted one, is dragged 155 along the level line to (-355, 40); then, with the exterior wall
// tool, it is dragged 104 down and left, nearer the slanted neighbour's line. The point slides
// along that line while the level segment turns in steps, and its nearest step is level: the point stays put, and in the plan the drag leaves no
// step for Undo. The mirror image leaves the level neighbour a float's step off plumb (40.000004
// for 40), the crossing of its step with the slanted line carried that 0.00015 along the line,
// and the drag left a step: the Undo that follows took the first drag back in the plan and the
// unseen one in the mirror image. The point now stays put to the bit in both.
TEST_F(SessionFuzzTest, APointHeldByItsNeighboursStepStaysPutInTheMirroredPairAndLeavesNoUndoStep) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  const std::vector<Command> commands = {
      {Op::kSelectAll, 5, 25, 25},  {Op::kDrawFrom, 25, 25, 25}, {Op::kDrawFrom, 25, 25, 25},
      {Op::kDrawFrom, 25, 25, 25},  {Op::kDrawFrom, 25, 25, 25}, {Op::kDrawFrom, 25, 25, 25},
      {Op::kSelectAll, 64, 0, 25},  {Op::kDrawFrom, 25, 25, 25}, {Op::kDrawFrom, 25, 25, 226},
      {Op::kUndo, 226, 226, 226}};
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10");
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10, no undo after each", /*undoEach=*/false);
}

// Found by the fuzz target: a wall is drawn from the design's first wall and its end segment
// dragged about, till it runs level from (-200, -60) to (150, -60); the mirror image of the
// design it started from holds a point a float's step off (-119.999992 for -120), so there the
// segment runs a float's step off plumb. It is then dragged 30 along its own line. The cursor's
// foot on the line lay exactly on the cursor in the plan and a few millionths off it in the
// mirror image, so the segment moved there by that, its points a float's step each, and the drag
// that moved nothing in sight stored a step: the Undo after it took back the drag before in the
// plan and the unseen one in the mirror image. The segment now stays put to the bit in both.
TEST_F(SessionFuzzTest, ASegmentDraggedAlongItsOwnLineStaysPutInTheMirroredPairAndLeavesNoUndoStep) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  const std::vector<Command> commands = {
      {Op::kDrawFrom, 0, 30, 110}, {Op::kDrag, 45, 45, 45}, {Op::kDrag, 45, 45, 45},  {Op::kDrag, 45, 45, 45},
      {Op::kDrag, 45, 45, 45},     {Op::kDrag, 45, 45, 45}, {Op::kDrag, 45, 45, 144}, {Op::kUndo, 144, 144, 144}};
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10");
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10, no undo after each", /*undoEach=*/false);
}

// Found by the fuzz target: the level interior wall from (-200, 40) to (20, 40) is mirrored onto
// itself, the wall tool pressed on the selected copy's end at (20, 40) drags that end down and
// left, and a wall drawn from the old wall's end at (20, 40) to the copy's moved end joins the two:
// one open wall whose two ends both stand at (-200, 40) (0.00004 apart with the walls drawn the
// other way), its first segment level and its last one slanted, or the other way round with the
// walls drawn the other way. The wall tool is then pressed on the level segment at (-90, 40) and
// dragged to (-181, -51): drawn from the wall's side, the new wall starts on its near face at
// (-181, 36), 19.4 from both ends, and is joined to the end the pick meets first along the wall's
// points. As drawn that is the level segment's end, moved along it to (-181, 40); with the walls
// drawn the other way it is the slanted segment's, moved along that to (-181, 26.7). The reversed
// pair is compared no further from there.
TEST_F(SessionFuzzTest, AWallDrawnFromASideNearTwoEndsOfOneWallPartsTheReversedPair) {
  sessionfuzz::Setup setup = Plain(kImperial, 8);
  std::vector<Command> commands = {{Op::kMirror, 39, 5, 0}};
  commands.insert(commands.end(), 4, {Op::kDrawFrom, 230, 230, 230});
  expectSound(setup, commands, sessionfuzz::kReversed, "imperial scale 8");
  expectSound(setup, commands, sessionfuzz::kReversed, "imperial scale 8, no undo after each", /*undoEach=*/false);
}

// Found by the fuzz target: a wall is drawn and the floor copied and pasted three times; each
// paste is centred in the view, which leaves float noise on one axis and not the other. With the
// last paste still selected, a click on a pasted wall 5 units above the top corner of a pasted
// diamond outline (the click pressed at the pixel 164, the corner at z = 168.5: 168.499985 in the
// plan, 168.5 in its mirror image), and two flips. The diamond's box, grown by the pick's reach
// of 4 pixels, is looked at before its corner: its top edge rounds half up to the pixel 168 in
// the plan and 169 in the mirror image, so the click falls in it, takes the selected corner,
// keeps the selection and flips the whole paste in the plan, and misses it and takes the wall,
// flipping that alone, in the mirror image. The mirrored pair is compared no further from the
// click.
TEST_F(SessionFuzzTest, AClickAtThePicksReachOffABoxsCornerOnAHalfUnitLinePartsTheMirroredPair) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  const std::vector<Command> commands = {
      {Op::kDrawFrom, 39, 25, 25}, {Op::kSelectAll, 255, 145, 145}, {Op::kCopy, 255, 47, 240},
      {Op::kPaste, 255, 255, 238}, {Op::kPaste, 255, 255, 255},     {Op::kPaste, 255, 116, 255},
      {Op::kClick, 99, 116, 121},  {Op::kFlipTwice, 255, 255, 255}};
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10");
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10, no undo after each", /*undoEach=*/false);
}

// Found by the fuzz target: a wall is drawn, the floor copied, the wall dragged and the copy
// pasted, centred in the view, which leaves float noise on one axis and not the other. A pasted
// line is selected by a drag ended with Escape and dragged twice by 15 right and 15 down, so its
// first corner stands at (93.03, 136.5): 136.499985 in the plan, 136.5 in its mirror image. A
// third such drag is pressed at (89.33, 131.96), on a wall and 4.5 units above the corner, at the
// pixel 132. The line's box, grown by the pick's reach of 4 pixels, is looked at before its
// corner: its top edge rounds half up to the pixel 136 in the plan and 137 in the mirror image,
// so the press falls in it, takes the selected corner and drags the line to (108.03, 151.5) in
// the plan, and misses it and takes the wall under it in the mirror image. So too a plain drag
// pressed there. The mirrored pair is compared no further from the press.
TEST_F(SessionFuzzTest, ADragAtThePicksReachOffABoxsCornerOnAHalfUnitLinePartsTheMirroredPair) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  const std::vector<Command> commands = {
      {Op::kDrawFrom, 39, 25, 25},  {Op::kSelectAll, 255, 255, 255}, {Op::kCopy, 67, 111, 110},
      {Op::kDrag, 105, 101, 119},   {Op::kPaste, 255, 110, 110},     {Op::kEscape, 110, 49, 49},
      {Op::kMirror, 111, 110, 116}, {Op::kEscape, 110, 110, 110},    {Op::kEscape, 110, 110, 110},
      {Op::kEscape, 110, 110, 110}, {Op::kEscape, 110, 110, 110}};
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10");
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10, no undo after each", /*undoEach=*/false);
  std::vector<Command> plainDrag = commands;
  plainDrag.back() = {Op::kDrag, 110, 110, 9};
  expectSound(setup, plainDrag, sessionfuzz::kMirrored, "metric scale 10, a plain drag");
}

// Found by the fuzz target: walls are drawn and dragged, and typed entries leave an open wall's
// first segment running from (-200, -78) to (150, -79.2), 1.2 off level over 350, its second
// segment plumb from there. The segment is dragged twice by 15 right and 15 down, pressed on its
// line: an end segment moves square across itself, 14.65 in the plan. In the mirror image it runs
// as far off plumb, and the slope routines took it for plumb: it moved 14 along x alone, its end
// off the line it moved across.
TEST_F(SessionFuzzTest, AnEndSegmentAUnitOffLevelDraggedAcrossItselfMovesAlikeInTheMirrorImage) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  std::vector<Command> commands = {{Op::kDrawFrom, 0, 30, 110}};
  commands.insert(commands.end(), 6, {Op::kDrag, 45, 45, 45});
  commands.insert(commands.end(),
                  {{Op::kDrag, 45, 45, 142}, {Op::kKeyEntry, 101, 101, 19}, {Op::kKeyEntry, 45, 45, 45}});
  commands.insert(commands.end(), 2, {Op::kDrag, 45, 45, 45});
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10");
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10, no undo after each", /*undoEach=*/false);
}

// Found by the fuzz target: a wall with a window is drawn and the floor copied, pasted five times,
// the plan turned and the copy pasted five times more; each paste is centred in the view, which
// leaves float noise on one axis and not the other. The last paste's wall runs level at z = 160.5
// (160.499985 in the plan, 160.5 in its mirror image), both its points selected, and its window
// runs along it from x = 194.35 to 259.71. The interior wall tool is pressed at (262.21, 166.05),
// at the pixel 166, 5.55 below the wall, and dragged 30 down: the tool's pick, reaching 20, takes
// the segment of two selected points, so the tool hands the press to the selection tool. The
// window's line rounds half up to the pixel 160 in the plan and 161 in the mirror image, 6 and 5
// pixels from the press, the window's pick reaching 6 with its box half-open: the press misses
// the window and takes a line under it in the plan, and takes the window's end and drags it to
// x = 260 in the mirror image. So too with the copy pasted twice before the turn and the press at
// (205.12, 58.05), 5.55 below the last paste's wall at z = 52.5 and clear of its doors: the wall's
// own line rounds to the pixel 52 in the plan and 53 in the mirror image, so the press misses the
// wall and selects a line under it in the plan, and takes the wall's segment and drags it 30 down,
// the ends of two walls joined to it following, in the mirror image. The mirrored pair is
// compared no further from the press.
TEST_F(SessionFuzzTest, AWallToolPressHandedOnAtThePicksReachBesideAWindowOrWallOnAHalfUnitLinePartsTheMirroredPair) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  const std::vector<Command> window = {
      {Op::kDrawFrom, 39, 25, 25},  {Op::kSelectAll, 255, 145, 145}, {Op::kCopy, 255, 255, 240},
      {Op::kPaste, 255, 255, 56},   {Op::kPaste, 255, 255, 255},     {Op::kPaste, 255, 255, 255},
      {Op::kPaste, 255, 255, 255},  {Op::kPaste, 83, 116, 53},       {Op::kRotatePlan, 116, 0, 0},
      {Op::kPaste, 255, 255, 255},  {Op::kPaste, 255, 48, 255},      {Op::kPaste, 255, 255, 255},
      {Op::kPaste, 0, 0, 255},      {Op::kPaste, 255, 25, 46},       {Op::kDrawFrom, 3, 10, 0}};
  expectSound(setup, window, sessionfuzz::kMirrored, "metric scale 10, beside a window");
  expectSound(setup, window, sessionfuzz::kMirrored, "metric scale 10, beside a window, no undo after each",
              /*undoEach=*/false);
  const std::vector<Command> wall = {
      {Op::kDrawFrom, 39, 25, 25}, {Op::kSelectAll, 255, 145, 145}, {Op::kCopy, 255, 255, 255},
      {Op::kPaste, 255, 255, 255}, {Op::kPaste, 83, 116, 53},       {Op::kRotatePlan, 116, 0, 0},
      {Op::kPaste, 255, 255, 255}, {Op::kPaste, 255, 48, 255},      {Op::kPaste, 255, 255, 255},
      {Op::kPaste, 0, 0, 255},     {Op::kPaste, 255, 25, 46},       {Op::kDrawFrom, 3, 10, 0}};
  expectSound(setup, wall, sessionfuzz::kMirrored, "metric scale 10, beside a wall");
  expectSound(setup, wall, sessionfuzz::kMirrored, "metric scale 10, beside a wall, no undo after each",
              /*undoEach=*/false);
}

// Found by the fuzz target: a line is drawn, the floor copied, a detail placed and the copy pasted
// four times, each centred in the view, which leaves float noise on one axis and not the other.
// The last paste stays selected, a box among it with its top side at z = 204.5: 204.499985 in the
// plan, 204.5 in its mirror image. A drag ended with Escape is pressed at (-30, 200), 4.5 units
// above that side and on a corner of a diamond drawn before it. The side rounds half up to the
// pixel 204 in the plan and 205 in the mirror image, and the pick reaches 4 pixels across it, so
// the press at the pixel 200 takes the selected box and drags the paste by 15 right and 15 down in
// the plan, and misses it and selects the diamond in the mirror image. The mirrored pair is
// compared no further from the press.
TEST_F(SessionFuzzTest, ADragEndedWithEscapeAtThePicksReachBesideAHalfUnitLinePartsTheMirroredPair) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  const std::vector<Command> commands = {
      {Op::kDrawFrom, 39, 25, 25}, {Op::kSelectAll, 255, 255, 255}, {Op::kCopy, 67, 169, 0},
      {Op::kTool, 110, 255, 255},  {Op::kPaste, 255, 255, 255},     {Op::kPaste, 49, 67, 169},
      {Op::kPaste, 255, 255, 255}, {Op::kPaste, 82, 116, 110},      {Op::kEscape, 110, 126, 110}};
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10");
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10, no undo after each", /*undoEach=*/false);
}

// Found by the fuzz target: a short wall is drawn and the floor selected, copied and pasted four
// times, each paste centred in the view. A wall is then drawn from a corner of a pasted outline at
// (65.03, 168.5) towards (138.53, 95), across the last paste's level wall at z = 104.5, and is
// joined to it at a corner at (129.5, 104.5). A single sink is pressed at (121.56, 106.5), 2 below that
// wall and 7.94 left of the corner. A wall's point is picked by a square of the tolerance and half
// the wall's pen, 7 pixels across and down: the press, at the pixel 122, stands at its edge, and
// the corner's half unit rounds to the pixel 130 in the plan and 129 in the mirror image. So the
// press takes the wall's segment and places the sink on it in the plan, and takes the corner in
// the mirror image, where the tool, wanting a segment, places nothing. The mirrored pair is
// compared no further from the press.
TEST_F(SessionFuzzTest, AnAttachmentPressedAtAWallPointsPickSquareOnAHalfUnitPartsTheMirroredPair) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  const std::vector<Command> commands = {
      {Op::kDrawFrom, 39, 25, 0},   {Op::kSelectAll, 0, 25, 0},     {Op::kCopy, 255, 47, 240},
      {Op::kPaste, 255, 255, 238},  {Op::kPaste, 255, 255, 255},    {Op::kPaste, 255, 116, 255},
      {Op::kPaste, 0, 0, 0},        {Op::kDrawFrom, 0, 254, 255},   {Op::kAttach, 240, 255, 255}};
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10");
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10, no undo after each", /*undoEach=*/false);
}

// Found by the fuzz target: a line is drawn, the floor copied, a selection dragged and the copy
// pasted, centred in the view, which leaves float noise on one axis and not the other. The pasted
// wall at x = 173.03 carries a switch whose end along the wall lies at z = -69.5: -69.5000153 in
// the plan, -69.5 in its mirror image. A flip is then aimed, with nothing selected, by a click at
// the end of another wall at (151.61, -74.50), 5 units above the switch's end and within its box
// across (a component is taken by any click in its box, grown by 4 pixels). The end rounds half
// up to the pixel -70 in the plan and -69 in the mirror image, so the click at the pixel -74 takes
// the switch in the plan, which the flip leaves as it was, and the wall in the mirror image, which
// the flip turns about. The mirrored pair is compared no further from the click.
TEST_F(SessionFuzzTest, ATransformAimedAtThePicksReachBesideAWallComponentsHalfUnitEndPartsTheMirroredPair) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  const std::vector<Command> commands = {
      {Op::kDrawFrom, 39, 25, 25}, {Op::kSelectAll, 255, 255, 255}, {Op::kCopy, 67, 111, 110},
      {Op::kDrag, 105, 101, 119},  {Op::kPaste, 255, 110, 110},     {Op::kEscape, 110, 49, 49},
      {Op::kMirror, 111, 110, 116}, {Op::kClickNothing, 110, 110, 110}, {Op::kFlip, 65, 17, 104}};
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10");
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10, no undo after each", /*undoEach=*/false);
}

// Found by the fuzz target: a wall is drawn, copied and pasted four times, centred in the view,
// which leaves float noise on one axis and not the other, the walls clicked turned, and
// pasted twice more. A window is then pressed at (84.93, 145.61), the pixel (85, 146), within the
// reach (6) of two walls: a slanting one 5.8 away, drawn first, and a level one at z = 140.5,
// 5.5 away: 140.499985 in the plan and 140.5 in its mirror image. The level wall's line rounds
// half up to the pixel 140 in the plan, 6 from the press and out of the half-open pick box, and
// to 141 in the mirror image, 5 from it: the window goes on the slanting wall in the plan and on
// the level one in the mirror image. The mirrored pair is compared no further from the press.
TEST_F(SessionFuzzTest, AnAttachmentPressedAtThePicksReachBesideAWallOnAHalfUnitLinePartsTheMirroredPair) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  const std::vector<Command> commands = {
      {Op::kDrawFrom, 39, 25, 25},   {Op::kSelectAll, 255, 145, 145}, {Op::kCopy, 255, 255, 240},
      {Op::kPaste, 255, 255, 56},    {Op::kPaste, 255, 255, 255},     {Op::kPaste, 255, 255, 255},
      {Op::kPaste, 255, 255, 148},   {Op::kClick, 83, 116, 53},       {Op::kRotatePlan, 116, 0, 0},
      {Op::kPaste, 0, 0, 255},       {Op::kPaste, 255, 25, 47},       {Op::kAttach, 46, 99, 97}};
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10");
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10, no undo after each", /*undoEach=*/false);
}

// Found by the fuzz target: a wall is drawn, everything copied and pasted six times, centred in
// the view, which leaves float noise on one axis and not the other, and everything selected. The
// interior wall tool is pressed at (103.53, 199.5), on a pasted wall's level segment at z = 199.5:
// the segment's points are selected, so the tool hands its press to the selection tool. A pasted
// diamond's corner, which bounds its box, stands 2.5 left and 5 below the press, at z = 204.499985
// in the plan and 204.5 in its mirror image. The corner rounds half up to the pixel 204 in the plan,
// at the edge of the point pick's square about the press, and to 205 in the mirror image, beyond
// it: the plan takes the corner and drags the whole selection, the mirror image takes the wall's
// segment and moves it alone. The mirrored pair is compared no further from the press.
TEST_F(SessionFuzzTest, AWallToolPressHandedOnBesideABoxsCornerOnAHalfUnitPartsTheMirroredPair) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  const std::vector<Command> commands = {
      {Op::kDrawFrom, 39, 25, 25},  {Op::kSelectAll, 255, 145, 145}, {Op::kCopy, 255, 255, 240},
      {Op::kPaste, 255, 255, 74},   {Op::kPaste, 255, 255, 255},     {Op::kPaste, 255, 255, 255},
      {Op::kPaste, 239, 83, 116},   {Op::kPaste, 255, 255, 255},     {Op::kCopy, 255, 255, 255},
      {Op::kPaste, 255, 255, 0},    {Op::kSelectAll, 255, 255, 255}, {Op::kDrawFrom, 250, 30, 255}};
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10");
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10, no undo after each", /*undoEach=*/false);
}

// Found by the fuzz target: a rectangle is drawn from (-120, 40) to (-50, 75), and the key entry
// tool, clicked at (-90, 42) inside it, 2 from its lower side, types a new length four times with
// the points linked: the lower side shrinks, centred or from one end, to 14 long, its left end at
// x = -92. The click then stands 2 from the lower side and 2 from the left one, inside the corner
// they share. The pick takes the nearer segment and, of two as near, the first along the outline,
// which a box lays out the same way round in the plan and in its mirror image: the fifth entry
// lengthens the lower side in the plan and the left one in the mirror image. The mirrored pair is
// compared no further from the click.
TEST_F(SessionFuzzTest, AKeyEntryClickedInsideACornerAsNearBothSidesPartsTheMirroredPair) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  const std::vector<Command> commands = {{Op::kDraw, 127, 255, 116},
                                         {Op::kKeyEntry, 142, 142, 19},
                                         {Op::kKeyEntry, 142, 142, 142},
                                         {Op::kKeyEntry, 142, 142, 142},
                                         {Op::kKeyEntry, 142, 142, 206}};
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10");
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10, no undo after each", /*undoEach=*/false);
}

// Found by the fuzz target: a wall's end at (150, -120) is drawn on to (150, -105), and its first
// segment dragged about, last onto z = -105, so that the segment's end stands where the wall's
// last point does: at (150, -105) in the plan, a float's step off it (-104.999992) in its mirror
// image. A drag pressed there takes the nearer of the two points and, of two as near, the first
// along the wall: the middle point in the plan and the last one in the mirror image, which the
// next drag moves. The mirrored pair is compared no further from the press.
TEST_F(SessionFuzzTest, ADragPressedOnTwoPointsOfOneWallThatStandTogetherPartsTheMirroredPair) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  const std::vector<Command> commands = {
      {Op::kDrawFrom, 0, 30, 110}, {Op::kDrag, 45, 45, 45},  {Op::kDrag, 45, 45, 45},
      {Op::kDrag, 45, 45, 45},     {Op::kDrag, 45, 45, 45},  {Op::kDrag, 45, 45, 70},
      {Op::kTool, 114, 45, 45},    {Op::kDrag, 45, 45, 45},  {Op::kDrag, 45, 45, 45}};
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10");
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10, no undo after each", /*undoEach=*/false);
}

// Found by the fuzz target: a wall's end at (150, -120) is drawn on to (150, -105), and its first
// segment, from (-200, -120), is dragged 15 across itself onto that point: the three points stand
// on one line at z = -105, the wall's last segment nought long. The ceiling builder offsets its floor to
// the side its wall turns to, and a wall on one line encloses nothing: its shoelace sum is nought,
// which counts as clockwise in the plan and in its mirror image alike. So the floor's first point
// stands half the wall's 7.874 beside it at z = -101.063 in the plan and on the other side in the
// mirror image. The mirrored pair is compared no further from the builder.
TEST_F(SessionFuzzTest, ACeilingBuiltOnAWallWhosePointsStandOnOneLinePartsTheMirroredPair) {
  sessionfuzz::Setup setup = Plain(kMetric, 10);
  const std::vector<Command> commands = {
      {Op::kDrawFrom, 0, 30, 110}, {Op::kDrag, 45, 45, 45}, {Op::kDrag, 45, 45, 45}, {Op::kCeilingBuilder, 120, 95, 108}};
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10");
  expectSound(setup, commands, sessionfuzz::kMirrored, "metric scale 10, no undo after each", /*undoEach=*/false);
}
