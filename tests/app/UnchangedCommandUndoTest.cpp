// The commands that act on whatever of the selection they find (Rotate and Move from their
// sheets, Flip, Mirror, Nudge from the menu and the arrow keys, Bring to Front, Send to Back,
// Move to Plan, Ungroup, Move and Copy to Upper Floor, Cut and, with nothing selected, Delete)
// store an undo step exactly when the design changed: with nothing selected, or only a door
// selected that they leave where it is, the design stays as the step it stands at holds it, no
// step is stored and the step undone before stays to redo. Both unit systems, the objects alone
// and in groups one and two deep. Delete and Cut keep the rule with only what they cannot take
// selected.

// The attachment records first: their field "slots" is a word Qt's headers take for themselves.
#include "model/Attachments.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "AppTestSupport.h"
#include "SessionFuzz.h"
#include "app/PlanViewActions.h"
#include "app/Win32EventHandler.h"
#include "app/ZLKDocumentView.h"
#include "app/ZLKWindowController.h"
#include "files/ByteStream.h"
#include "files/DesignFile.h"
#include "files/OutputDigest.h"
#include "files/Undo.h"
#include "inspectors/MoveObjectsController.h"
#include "inspectors/RotateObjectsController.h"
#include "inspectors/SheetController.h"
#include "model/CommandCodes.h"
#include "model/ConvertObject.h"
#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/HitTest.h"
#include "model/PlanarTransforms.h"
#include "model/Records.h"
#include "model/Selection.h"
#include "model/Services.h"
#include "model/ViewCommands.h"
#include "model/ViewProjection.h"
#include "tools/ToolCodes.h"

namespace {

// The first door on the floor, in groups and walls as deep as it stands.
Objex* FindDoor(Objex* first) {
  for (Objex* o = first; o; o = o->next) {
    if (o->type == kObjDoor) return o;
    if (Objex* door = FindDoor(o->firstChild)) return door;
  }
  return nullptr;
}

class UnchangedCommandUndo : public TrackingWindowTest {
 protected:
  QPoint at(float x, float z) const { return WidgetPointOf(view, x, z); }

  // A press at `press`, released at `release`, then a click at `swing` for the door's swing.
  void toolClick(QPoint press, QPoint release, QPoint swing) { ToolClick(view, press, release, &swing); }

  // An exterior wall 4 m long with a door in it, made from a line as Convert to Exterior Wall
  // does, and a square beside it.
  Objex* addWallWithADoor() {
    RGBColor black{};
    Objex* wall = CreateObject(kObjLine, 0, 1, &black, &black, 1, 6, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr);
    for (auto [x, z] : {std::pair{0.0f, 0.0f}, {4 * metre, 0.0f}})
      AppendPointToObject(CreatePoint(1, 0, 0, 0, 0, 0, x, 0, z, 0, 0, 0, 0, 0, 0, wall), wall);
    AppendObjectToLayer(wall, model->itsCurLayer);
    EXPECT_TRUE(ConvertObjectType(wall, kCmdConvertToExteriorWall));
    addSelectedSquare();
    view->refreshVisibleView();
    QApplication::processEvents();
    gCurTool = kToolDoor;
    toolClick(at(1.4f * metre, 0), at(1.5f * metre, 0), at(1.5f * metre, -0.8f * metre));
    gCurTool = kToolSelection;
    for (Objex* c = wall->firstChild; c; c = c->next)
      if (c->type == kObjDoor) return c;
    return nullptr;
  }

  void ok() {
    SheetController* s = SheetController::attachedSheet(window);
    ASSERT_NE(s, nullptr);
    s->okButton()->click();
    if (SheetController::attachedSheet(window) == s) s->cancelButton()->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  template <class T>
  T* sheet() const {
    return qobject_cast<T*>(SheetController::attachedSheet(window));
  }

  // The command leaves the design as it was, stores no step and leaves the Edit menu's titles.
  template <class Command>
  void expectNothingStored(const Command& command, const Digest128& start, const UndoTitles& titles) {
    const int32_t slot = model->itsCurrentUndo;
    command();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(sessionfuzz::CurrentDesignBytes(), start);
    EXPECT_EQ(model->itsCurrentUndo, slot);
    EXPECT_FALSE(model->itsUnstoredEdit);
    EXPECT_EQ(EditMenuTitles(window), titles);
  }

  ZLKDocumentView* view = nullptr;
  float metre = 1;
};

TEST_F(UnchangedCommandUndo, ACommandThatChangesNothingStoresNoStepAndRedoStays) {
  Win32EventHandler& h = *Win32EventHandler::sharedEventHandler();
  const std::vector<std::pair<const char*, std::function<void()>>> commands = {
      {"Rotate",
       [&] {
         window->planViewActions().perform(kTagRotateObjects);
         auto* s = sheet<RotateObjectsController>();
         ASSERT_NE(s, nullptr);
         s->angleText->setText("90");
         ok();
       }},
      {"Move",
       [&] {
         window->planViewActions().perform(kTagMoveObjects);
         auto* s = sheet<MoveObjectsController>();
         ASSERT_NE(s, nullptr);
         s->horizDistText->setText("12");
         s->vertDistText->setText("24");
         ok();
       }},
      {"Flip Horizontal", [&] { h.flipObjectsUsingCommand(kCmdFlipHorizontal); }},
      {"Flip Vertical", [&] { h.flipObjectsUsingCommand(kCmdFlipVertical); }},
      {"Mirror Horizontal", [&] { h.mirrorObjectsUsingCommand(kCmdMirrorHorizontal); }},
      {"Mirror Vertical", [&] { h.mirrorObjectsUsingCommand(kCmdMirrorVertical); }},
      {"Nudge Up", [&] { h.nudgeObjectsUsingCommand(kCmdNudgeUp); }},
      {"Nudge Down", [&] { h.nudgeObjectsUsingCommand(kCmdNudgeDown); }},
      {"Nudge Left", [&] { h.nudgeObjectsUsingCommand(kCmdNudgeLeft); }},
      {"Nudge Right", [&] { h.nudgeObjectsUsingCommand(kCmdNudgeRight); }},
      {"the up arrow key", [&] { QTest::keyClick(view, Qt::Key_Up); }},
      {"the left arrow key", [&] { QTest::keyClick(view, Qt::Key_Left); }},
      {"Bring to Front", [&] { h.alterObjectPositionUsingCommand(kCmdBringToFront); }},
      {"Send to Back", [&] { h.alterObjectPositionUsingCommand(kCmdSendToBack); }},
      {"Move to Landscape Plan", [&] { h.moveToPlanUsingCommand(kCmdMoveToLandscapePlan); }},
      {"Ungroup", [&] { h.ungroupObjects(); }},
      {"Move To Upper Floor", [&] { h.moveObjectsToUpperFloor(); }},
      {"Copy To Upper Floor", [&] { h.copyObjectsToUpperFloor(); }},
      {"Cut", [&] { h.cutObjects(); }},
      {"Delete", [&] { h.deleteObjects(); }},
  };
  for (const bool metric : {false, true})
    for (const int depth : {0, 1, 2}) {
      SCOPED_TRACE(std::string(metric ? "metric" : "imperial") + ", grouped " + std::to_string(depth) + " deep");
      view = showNewDesign(metric);
      window->selectPlanTab(1);
      ds->snapToGrid = 0;
      metre = ConvertWorldToScreen(39.370079f, ds, 0);
      ASSERT_NE(addWallWithADoor(), nullptr);
      for (int i = 0; i < depth; ++i) {
        h.selectAllObjects();
        h.groupObjects();
      }
      SelectAllLayers(model->itsLayers, kSelectOff, 0);
      InitializeUndo();
      // A step undone, to redo.
      h.selectAllObjects();
      h.nudgeObjectsUsingCommand(kCmdNudgeRight);
      ASSERT_EQ(EditMenuTitles(window).first, "Undo Nudge");
      // The design as Redo reads it back from the step.
      window->undoAction()->trigger();
      window->updateWindowState();
      window->redoAction()->trigger();
      const Digest128 nudged = sessionfuzz::CurrentDesignBytes();
      window->updateWindowState();
      window->undoAction()->trigger();
      const UndoTitles titles = EditMenuTitles(window);
      ASSERT_EQ(titles.second, "Redo Nudge");
      const Digest128 start = sessionfuzz::CurrentDesignBytes();
      ASSERT_NE(start, nudged);

      for (const bool doorSelected : {false, true})
        for (const auto& [name, command] : commands) {
          // Delete takes a selected door out of its wall.
          if (doorSelected && std::string(name) == "Delete") continue;
          SCOPED_TRACE(std::string(name) + (doorSelected ? " with the door alone selected" : " with nothing selected"));
          SelectAllLayers(model->itsLayers, kSelectOff, 0);
          // Undo put the design read back from its step in place: the door is found afresh.
          if (doorSelected) {
            Objex* door = FindDoor(model->itsCurLayer->firstObject);
            ASSERT_NE(door, nullptr);
            SelectObj(door, kSelectOn, 1);
          }
          expectNothingStored(command, start, titles);
        }
      window->updateWindowState();
      window->redoAction()->trigger();
      EXPECT_EQ(sessionfuzz::CurrentDesignBytes(), nudged);
    }
}

// Delete (from the menu and the key) and Cut with only what they leave as it stands selected: one
// end of a wall of two points, which a wall cannot lose (Delete), or a locked square. The design stays as
// the step it stands at holds it and no step is stored (one was, for nothing).
TEST_F(UnchangedCommandUndo, ADeleteOrCutThatTakesNothingStoresNoStep) {
  Win32EventHandler& h = *Win32EventHandler::sharedEventHandler();
  const std::vector<std::pair<const char*, std::function<void()>>> commands = {
      {"Delete", [&] { h.deleteObjects(); }},
      {"the Delete key", [&] { QTest::keyClick(view, Qt::Key_Delete); }},
      {"Cut", [&] { h.cutObjects(); }},
  };
  for (const bool metric : {false, true}) {
    SCOPED_TRACE(metric ? "metric" : "imperial");
    view = showNewDesign(metric);
    window->selectPlanTab(1);
    ds->snapToGrid = 0;
    metre = ConvertWorldToScreen(39.370079f, ds, 0);
    Objex* door = addWallWithADoor();
    ASSERT_NE(door, nullptr);
    Objex* wall = door->parent;
    Objex* square = wall->next;
    ASSERT_NE(square, nullptr);
    ASSERT_EQ(wall->pointCount, 2);
    for (Poinz* p = square->firstPoint; p; p = p->next) p->locked = 1;
    InitializeUndo();
    const Digest128 start = sessionfuzz::CurrentDesignBytes();
    const UndoTitles titles = EditMenuTitles(window);
    for (const bool wallEnd : {true, false})
      for (const auto& [name, command] : commands) {
        // Cut takes the whole wall one of whose ends is selected.
        if (wallEnd && std::string(name) == "Cut") continue;
        SCOPED_TRACE(std::string(name) + (wallEnd ? " with one end of the wall selected" : " with the locked square"));
        SelectAllLayers(model->itsLayers, kSelectOff, 0);
        if (wallEnd) SelectPoint(wall->firstPoint, kSelectOn, 1);
        else SelectObj(square, kSelectOn, 1);
        expectNothingStored(command, start, titles);
      }
  }
}

}  // namespace
