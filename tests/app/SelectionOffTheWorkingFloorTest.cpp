// The commands on the selection walk every shown floor: nothing may stay selected on a floor the
// user is not working on. A growth step resizes the plants of every floor; the commands that
// follow it take only what the user selected on the working floor.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "ModelInvariants.h"
#include "app/PlanToolPaletteController.h"
#include "app/PlanViewActions.h"
#include "app/Win32EventHandler.h"
#include "building3d/Plants3D.h"
#include "inspectors/MoveObjectsController.h"
#include "inspectors/RotateObjectsController.h"
#include "inspectors/SheetController.h"
#include "inspectors/ValueFields.h"
#include "model/CommandCodes.h"
#include "model/Plants.h"

namespace {

class SelectionOffTheWorkingFloor : public DesignWindowTest {
 protected:
  Win32EventHandler& handler() { return *Win32EventHandler::sharedEventHandler(); }
  static PlanToolPaletteController& palette() {
    return PlanToolPaletteController::sharedPlanToolPaletteController();
  }

  Layer* floor(int i) {
    Layer* l = model->itsLayers;
    for (int k = 0; l && k < i; ++k) l = l->next;
    return l;
  }
  // A plant that grows a fifth a year, and a line beside it, on the floor.
  Objex* plantOn(Layer* layer, float x) {
    Objex* p = BuildLandscapePlant(layer, 1, 3001);
    EXPECT_NE(p, nullptr);
    if (!p) return nullptr;
    p->plantInfo->annualGrowthRate = 20;
    p->plantInfo->maximumGrowthHeight = 30000;
    p->planMask = ds->currentPlanMask;
    for (Poinz* pt = p->firstPoint; pt; pt = pt->next) pt->position[0] += x;
    UpdateObjectBounds(p);
    float width = 0, height = 0;
    GetPlantBounds(p, &width, &height, 1);
    return p;
  }

  // Two floors shown, each with a plant and a line; on the working floor the line selected.
  void plantTwoFloors(bool metric, int working) {
    showNewDesign(metric);
    model->itsMaximumPlantAge = 10;
    ds->plantAge = 3;
    handler().workOnFloorUsingCommand(kTagViewAllFloors);
    for (int i : {0, 1}) {
      plants[i] = plantOn(floor(i), 150.0f * float(i));
      lines[i] = AddPlanLine(floor(i), -200, 100 + 40.0f * float(i), -100, 160, 0);
      lines[i]->planMask = ds->currentPlanMask;
    }
    handler().workOnFloorUsingCommand(kTagFirstFloor + working);
    ASSERT_EQ(model->itsCurLayer, floor(working));
    ASSERT_TRUE(floor(1 - working)->visible);
    SelectAllLayers(model->itsLayers, kSelectOff, 0);
    SelectObj(lines[working], kSelectOn, 0);
    InitializeUndo();
    doc->setDocumentEdited(false);
  }

  // Every object of the floor with its kind, floor, points and their selection.
  std::string floorContents(const Layer* layer) {
    std::ostringstream s;
    std::function<void(const Objex*)> add = [&](const Objex* o) {
      for (; o; o = o->next) {
        s << o->objectID << ":" << o->type << "@" << (o->layer ? o->layer->name : "-");
        for (const Poinz* p = o->firstPoint; p; p = p->next)
          s << " (" << std::lround(p->position[0] * 100) << "," << std::lround(p->position[2] * 100) << ","
            << int(p->selected) << ")";
        s << "\n";
        add(o->firstChild);
      }
    };
    add(layer->firstObject);
    return s.str();
  }

  void sheetOK() {
    if (SheetController* s = SheetController::attachedSheet(window)) {
      s->okButton()->click();
      if (SheetController::attachedSheet(window) == s) s->cancelButton()->click();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  Objex* plants[2] = {};
  Objex* lines[2] = {};
};

// A growth step with plants on two floors, on either floor and in both unit systems, then each
// command on the selection: the step leaves the user's selection as it was, and the command
// changes nothing on the floor the user is not working on.
TEST_F(SelectionOffTheWorkingFloor, AGrowthStepThenEachCommandLeavesTheOtherFloorAlone) {
  struct Command {
    const char* name;
    std::function<void()> run;
  };
  const std::vector<Command> commands = {
      {"Delete", [&] { handler().deleteObjects(); }},
      {"Cut", [&] { handler().cutObjects(); }},
      {"Copy and Paste",
       [&] {
         handler().copyObjects();
         handler().pasteObjects();
       }},
      {"Nudge", [&] { handler().nudgeObjectsUsingCommand(kCmdNudgeLeft); }},
      {"Flip Horizontal", [&] { handler().flipObjectsUsingCommand(kCmdFlipHorizontal); }},
      {"Flip Vertical", [&] { handler().flipObjectsUsingCommand(kCmdFlipVertical); }},
      {"Mirror", [&] { handler().mirrorObjectsUsingCommand(kCmdMirrorHorizontal); }},
      {"Group", [&] { handler().groupObjects(); }},
      {"Unsmooth", [&] { handler().unsmoothSelected(); }},
      {"Rotate",
       [&] {
         window->planViewActions().perform(kTagRotateObjects);
         if (auto* s = qobject_cast<RotateObjectsController*>(SheetController::attachedSheet(window)))
           s->angleText->setText("90");
         sheetOK();
       }},
      {"Move",
       [&] {
         window->planViewActions().perform(kTagMoveObjects);
         if (auto* s = qobject_cast<MoveObjectsController*>(SheetController::attachedSheet(window)))
           SetFloatItem(s->horizDistText, 24);
         sheetOK();
       }},
  };
  for (const bool metric : {false, true})
    for (const int working : {1, 0})
      for (const bool up : {true, false})
        for (const Command& command : commands) {
          SCOPED_TRACE(std::string(command.name) + (metric ? ", metric" : ", imperial") + ", working on floor " +
                       std::to_string(working + 1) + (up ? ", step up" : ", step down"));
          ASSERT_NO_FATAL_FAILURE(plantTwoFloors(metric, working));
          if (up) palette().plantGrowthRightButtonChanged();
          else palette().plantGrowthLeftButtonChanged();
          ASSERT_EQ(ds->plantAge, up ? 4.0f : 2.0f);
          EXPECT_EQ(modelcheck::SelectedOffTheWorkingFloor(), "");
          EXPECT_TRUE(IsObjectSelected(lines[working]));
          EXPECT_FALSE(IsAnyObjectSelected(plants[working]));
          const Layer* other = floor(1 - working);
          const std::string before = floorContents(other);
          command.run();
          QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
          EXPECT_EQ(floorContents(other), before);
          EXPECT_EQ(modelcheck::SelectedOffTheWorkingFloor(), "");
          EXPECT_MODEL_SOUND();
        }
}

// Object > Copy to Upper Floor after a growth step: each copy stands on the floor above, its
// parts with it, and is not left selected there.
TEST_F(SelectionOffTheWorkingFloor, CopiesToTheUpperFloorStandOnItAndAreNotSelectedThere) {
  for (const bool metric : {false, true}) {
    SCOPED_TRACE(metric ? "metric" : "imperial");
    ASSERT_NO_FATAL_FAILURE(plantTwoFloors(metric, 0));
    SelectObj(plants[0], kSelectOn, 0);
    palette().plantGrowthRightButtonChanged();
    auto count = [](const Layer* l) {
      int n = 0;
      for (const Objex* o = l->firstObject; o; o = o->next) ++n;
      return n;
    };
    const int before = count(floor(1));
    handler().copyObjectsToUpperFloor();
    ASSERT_EQ(count(floor(1)), before + 2);
    for (Objex* o = floor(1)->firstObject; o; o = o->next) {
      EXPECT_EQ(o->layer, floor(1));
      EXPECT_FALSE(IsAnyObjectSelected(o));
    }
    EXPECT_EQ(modelcheck::SelectedOffTheWorkingFloor(), "");
    EXPECT_MODEL_SOUND();
  }
}

}  // namespace
