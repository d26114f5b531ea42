// The boxes of walls, decks and roofs with attachments after the commands that turn and mirror
// them (Rotate Entire Plan, Flip Entire Plan both ways, Object > Rotate), alone and in users'
// groups 1 to 3 deep, through undo and redo: each stored box is the fresh one, and a deck's
// box (where its label is drawn) is the one the design read back gives it.
#include <QLineEdit>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "AttachmentOwnerBoxes.h"
#include "app/PlanViewActions.h"
#include "app/Win32EventHandler.h"
#include "files/DesignFile.h"
#include "inspectors/RotateObjectsController.h"
#include "inspectors/SheetTestSupport.h"
#include "model/CommandCodes.h"
#include "model/HitTest.h"

namespace {

class AttachmentOwnerBoxes : public SheetTest {
 protected:
  // A design kept in tests/app/data/regressions read into the design window.
  void open(const char* name) {
    namespace fs = std::filesystem;
    const fs::path kept = fs::path(__FILE__).parent_path().parent_path() / "app" / "data" / "regressions" / name;
    const std::string path = file(name);
    fs::copy_file(kept, path, fs::copy_options::overwrite_existing);
    ASSERT_TRUE(doc->readFromFile(path, "pro"));
    readBack();
    doc->undoManager().removeAllActions();
  }
  // The design after an undo, a redo or a reading, which replace it.
  void readBack() {
    model = doc->documentModel();
    ds = model->itsDocState;
    gCurDocument = model;
  }
  void rotate(int32_t tag, const char* degrees) {
    choose(tag);
    auto* s = sheet<RotateObjectsController>();
    ASSERT_NE(s, nullptr);
    s->angleText->setText(degrees);
    ok();
  }
  // The stored plan boxes of the decks, in the order of the floors.
  std::vector<FloatRect> deckBoxes() const {
    std::vector<FloatRect> boxes;
    ForEachAttachmentOwner(model->itsLayers, [&](Objex* o) {
      if (o->type == kObjDeck) boxes.push_back(o->bounds);
    });
    return boxes;
  }
};

struct Command {
  const char* name;
  int kind;  // 0 Rotate Entire Plan, 1 and 2 Flip Entire Plan horizontal and vertical, 3 Object > Rotate
  const char* undo;
};
constexpr Command kCommands[] = {{"Rotate Entire Plan", 0, "Rotate Entire Plan"},
                                 {"Flip Entire Plan Horizontal", 1, "Flip Entire Plan"},
                                 {"Flip Entire Plan Vertical", 2, "Flip Entire Plan"},
                                 {"Object > Rotate", 3, "Rotate"}};

// The reported design (a stepped deck south-east of the origin) and the design with every kind
// the tools make: each command, after none or one to three Plan > Group of everything (the
// larger design each command at one depth), then undo and redo; every owner's stored box is
// its fresh one after each, and the decks' boxes are those of the design saved and read back.
TEST_F(AttachmentOwnerBoxes, EveryOwnersBoxIsFreshAfterEachTurnAndMirror) {
  for (const char* design : {"deck-steps-off-origin.pro", "every-kind-grouped-before-copy.pro"})
    for (const Command& command : kCommands)
      for (int depth = 0; depth <= 3; ++depth) {
        // The larger design takes each command at one depth, the four depths in turn.
        const bool everyKind = std::string(design) != "deck-steps-off-origin.pro";
        if (everyKind && depth != command.kind) continue;
        SCOPED_TRACE(::testing::Message() << design << ", " << command.name << ", groups " << depth);
        open(design);
        // The floor that holds the design is worked on: the commands take only what is selected
        // on the working floor.
        for (int floor = 0; floor < 3 && !model->itsCurLayer->firstObject; ++floor)
          Win32EventHandler::sharedEventHandler()->workOnFloorUsingCommand(kTagFirstFloor + floor);
        ASSERT_NE(model->itsCurLayer->firstObject, nullptr);
        ASSERT_EQ(StaleOwnerBoxes(model->itsLayers), "") << "as read";
        std::set<int16_t> owners;
        ForEachAttachmentOwner(model->itsLayers, [&](Objex* o) { owners.insert(o->type); });
        // The stepped deck in the one; walls with openings and fixtures, and a roof with its
        // skylight, in the other.
        if (!everyKind) {
          ASSERT_TRUE(owners.count(kObjDeck));
        } else {
          ASSERT_TRUE(owners.count(kObjWall));
          ASSERT_TRUE(owners.count(kObjRoof) || owners.count(kObjRoofPanel));
        }
        for (int k = 0; k < depth; ++k) {
          SelectAllLayers(model->itsLayers, kSelectOn, 1);
          Win32EventHandler::sharedEventHandler()->groupObjects();
        }
        SelectAllLayers(model->itsLayers, kSelectOn, 1);
        switch (command.kind) {
          case 0: rotate(kTagRotatePlan, "90"); break;
          case 1: Win32EventHandler::sharedEventHandler()->flipPlanUsingCommand(kCmdFlipPlanHorizontal); break;
          case 2: Win32EventHandler::sharedEventHandler()->flipPlanUsingCommand(kCmdFlipPlanVertical); break;
          default: rotate(kTagRotateObjects, "30"); break;
        }
        ASSERT_EQ(lastUndo(), command.undo);
        EXPECT_EQ(StaleOwnerBoxes(model->itsLayers), "") << "after the command";
        const std::vector<FloatRect> after = deckBoxes();
        ASSERT_TRUE(doc->undoManager().undo());
        readBack();
        EXPECT_EQ(StaleOwnerBoxes(model->itsLayers), "") << "after undo";
        ASSERT_TRUE(doc->undoManager().redo());
        readBack();
        EXPECT_EQ(StaleOwnerBoxes(model->itsLayers), "") << "after redo";
        const std::string saved = file("saved.pro");
        ASSERT_EQ(KeyFileWrite(saved.c_str()), 1);
        ASSERT_TRUE(doc->readFromFile(saved, "pro"));
        readBack();
        const std::vector<FloatRect> reread = deckBoxes();
        ASSERT_EQ(reread.size(), after.size());
        for (size_t i = 0; i < after.size(); ++i) {
          EXPECT_NEAR(reread[i].floatLeft, after[i].floatLeft, 0.01f) << "deck " << i;
          EXPECT_NEAR(reread[i].floatRight, after[i].floatRight, 0.01f) << "deck " << i;
          EXPECT_NEAR(reread[i].floatTop, after[i].floatTop, 0.01f) << "deck " << i;
          EXPECT_NEAR(reread[i].floatBottom, after[i].floatBottom, 0.01f) << "deck " << i;
        }
      }
}

// The reported turn: the stepped deck's box after Flip Entire Plan Horizontal, then a quarter
// turn of the entire plan, each carried on: its middle (where "DECK" is drawn) is the middle of
// the mirrored and turned deck with its steps, never between the deck and where its steps stood.
TEST_F(AttachmentOwnerBoxes, TheReportedDecksLabelFollowsItThroughAFlipAndATurn) {
  open("deck-steps-off-origin.pro");
  ASSERT_EQ(deckBoxes().size(), 1u);
  const FloatRect read = deckBoxes()[0];
  Win32EventHandler::sharedEventHandler()->flipPlanUsingCommand(kCmdFlipPlanHorizontal);
  const FloatRect flipped = deckBoxes()[0];
  EXPECT_NEAR(flipped.floatLeft, -read.floatRight, 0.05f);
  EXPECT_NEAR(flipped.floatRight, -read.floatLeft, 0.05f);
  EXPECT_NEAR(flipped.floatTop, read.floatTop, 0.05f);
  EXPECT_NEAR(flipped.floatBottom, read.floatBottom, 0.05f);
  rotate(kTagRotatePlan, "90");
  EXPECT_EQ(StaleOwnerBoxes(model->itsLayers), "");
  Win32EventHandler::sharedEventHandler()->flipPlanUsingCommand(kCmdFlipPlanHorizontal);
  EXPECT_EQ(StaleOwnerBoxes(model->itsLayers), "");
}

}  // namespace
