// The inspector panel: which pane the dock shows for a selection or a tool, the tool table,
// the pane host, and the dock's toolbar item and menu item.
#include <QMenuBar>
#include <QToolBar>
#include <QImage>

#include "InspectorTestSupport.h"
#include "app/AppController.h"
#include "app/ZLKWindowController.h"
#include "inspectors/ValueFields.h"
#include "model/CommandCodes.h"
#include "model/Grouping.h"
#include "model/Records.h"
#include "model/Selection.h"

namespace {

// The fixture adds nothing: each test gets the design window, its inspector dock and the shared
// controller from InspectorTest, with the selection tool current and undo on.
class InspectorPanelTest : public InspectorTest {};

TEST_F(InspectorPanelTest, ToolPaneOrNoPropertiesWithNothingSelected) {
  // With nothing selected and the selection tool current, no pane applies, so the dock falls back
  // to the no-properties view.
  update();
  EXPECT_EQ(shown(), inspector->noPropertiesView());

  // Once a tool with a pane is current, the dock shows that tool's pane and gToolProperties is
  // raised to 1 to mark that the tool form was chosen.
  gCurTool = 7050;
  update();
  EXPECT_EQ(shownName(), "WallToolInspector");
  EXPECT_EQ(gToolProperties, 1);
  // The expected height text is formatted by SetFloatItem itself, so the check follows the readout
  // format set in beforeDocument rather than a hard-coded string.
  QLineEdit scratch;
  SetFloatItem(&scratch, ds->wallHeight);
  EXPECT_EQ(text("wallHeightText"), scratch.text().toStdString());

  // A key without a pane and a tool without a key.
  for (uint16_t tool : {7510, 7515, 200, 7055, 7103, 7105, 7108}) {
    // 7510 and 7515 map to key 62, which loadInspectorView turns into nullptr; the rest map to key
    // 0; either way the no-properties view must show.
    gCurTool = tool;
    update();
    EXPECT_EQ(shown(), inspector->noPropertiesView()) << tool;
  }
}

TEST_F(InspectorPanelTest, ToolTable) {
  // getToolPropertyType maps a tool to a pane key; several tools can share a key, and 7703 maps to
  // itself.
  EXPECT_EQ(inspector->getToolPropertyType(7110), 83);
  EXPECT_EQ(inspector->getToolPropertyType(208), 138);
  EXPECT_EQ(inspector->getToolPropertyType(7510), 62);
  EXPECT_EQ(inspector->getToolPropertyType(7515), 62);
  for (int16_t tool : {200, 7055, 7103, 7105, 7108}) EXPECT_EQ(inspector->getToolPropertyType(tool), 0) << tool;
  EXPECT_EQ(inspector->getToolPropertyType(7507), 12);
  EXPECT_EQ(inspector->getToolPropertyType(7606), 13);
  EXPECT_EQ(inspector->getToolPropertyType(7308), 57);
  EXPECT_EQ(inspector->getToolPropertyType(7703), 7703);
  EXPECT_EQ(inspector->loadInspectorView(62), nullptr);
  // Tools 7705, 7706 and 7704 each bring up a separate detail pane.
  gCurTool = 7705;
  update();
  EXPECT_EQ(shownName(), "DetailTool3Inspector");
  gCurTool = 7706;
  update();
  EXPECT_EQ(shownName(), "DetailTool2Inspector");
  gCurTool = 7704;
  update();
  EXPECT_EQ(shownName(), "DetailTool1Inspector");
  // Tool and object forms of one key.
  gToolProperties = 0;
  // The same key loads the object form while gToolProperties is 0 and the tool form while it is 1,
  // so callers must set the flag before loading.
  EXPECT_EQ(inspector->loadInspectorView(12)->objectName(), "WallObjectInspector");
  EXPECT_EQ(inspector->loadInspectorView(7702)->objectName(), "DetailObjectInspector");
  gToolProperties = 1;
  EXPECT_EQ(inspector->loadInspectorView(12)->objectName(), "WallToolInspector");
  // Key 29 in tool form is the pane that tool 7704 showed above.
  EXPECT_EQ(inspector->loadInspectorView(29)->objectName(), "DetailTool1Inspector");
}

TEST_F(InspectorPanelTest, WhatHasProperties) {
  // The cabinet group has no points and is not selected; only its child part is, so the owner's
  // subtype alone decides the result.
  Objex* cabinet = add(kObjGroup, {}, false, false);
  cabinet->subtype = kSubCabinet;
  Objex* part = add(kObjSymbolPart3D, {{0, 0}, {1, 0}}, false, true, cabinet);
  EXPECT_FALSE(inspector->objectHasProperties(part));
  cabinet->subtype = 0;
  EXPECT_TRUE(inspector->objectHasProperties(part));
  Objex* connector = add(kObjDetail, {{0, 0}, {5, 0}});
  connector->subtype = kSubSwitchConnector;
  // A detail's subtype decides it: kSubSwitchConnector has no pane, kSubDetailRect has one.
  EXPECT_FALSE(inspector->objectHasProperties(connector));
  connector->subtype = kSubDetailRect;
  EXPECT_TRUE(inspector->objectHasProperties(connector));
  Objex* component = add(kObjComponent, {{0, 0}});
  component->subtype = 84;
  EXPECT_FALSE(inspector->objectHasProperties(component));
  component->subtype = 83;
  EXPECT_TRUE(inspector->objectHasProperties(component));
  // A null object has no properties rather than failing.
  EXPECT_FALSE(inspector->objectHasProperties(nullptr));
  // isCommonPropertyTypes tells whether two keys can share one pane, as floor and cutout do in a
  // later test.
  EXPECT_TRUE(inspector->isCommonPropertyTypes(13, 48));
  EXPECT_TRUE(inspector->isCommonPropertyTypes(80, 150));
  EXPECT_FALSE(inspector->isCommonPropertyTypes(12, 25));
}

// A cabinet's 3D part has no pane of its own: put into a user's group with a line, one to three
// deep, it still has none, and its selection shows no Object pane; a symbol's part in the same
// groups shows it.
TEST_F(InspectorPanelTest, ACabinetsPartInUsersGroupsHasNoProperties) {
  for (const bool cabinetKind : {true, false}) {
    SCOPED_TRACE(cabinetKind ? "a cabinet" : "a symbol");
    Objex* owner = add(kObjGroup, {}, false, false);
    owner->subtype = cabinetKind ? kSubCabinet : 0;
    Objex* part = add(kObjSymbolPart3D, {{0, 0}, {10, 0}, {10, 10}}, true, true, owner);
    Objex* line = add(kObjLine, {{50, 0}, {60, 0}}, false, false);
    Objex* top = nullptr;
    // The first pass groups the owner with the line; each later pass wraps the previous top group,
    // so the part ends one to three groups deep.
    for (int depth = 1; depth <= 3; ++depth) {
      SCOPED_TRACE(depth);
      top = top ? groupAround({top}) : groupAround({owner, line});
      ASSERT_TRUE(GroupMembersStandAlone(top));
      // Grouping must not change the answer: a cabinet's part stays without properties at every
      // depth.
      EXPECT_EQ(inspector->objectHasProperties(part), !cabinetKind);
      update();
      if (cabinetKind) {
        EXPECT_NE(shownName(), "ObjectInspector");
        EXPECT_EQ(gCurPropertiesObjectCount, 0);
      } else {
        EXPECT_EQ(shownName(), "ObjectInspector");
      }
    }
    // The part's points are deselected so that this pass's part does not join the next pass's
    // selection.
    for (Poinz* p = part->firstPoint; p; p = p->next) p->selected = 0;
  }
}

TEST_F(InspectorPanelTest, FloorAndCutoutShareOnePaneBlankedWhereTheyDiffer) {
  Objex* floor = addSquare(kObjFloor);
  Objex* cutout = addSquare(kObjCutout);
  // Different params[2] values leave the shared thickness field blank, while the equal extraLong
  // values let the checkbox show the common state.
  floor->params[2] = 6;
  cutout->params[2] = 8;
  floor->extraLong = 1;
  cutout->extraLong = 1;
  update();
  EXPECT_EQ(shownName(), "FloorInspector");
  EXPECT_EQ(gCurPropertiesObjectCount, 2);
  EXPECT_EQ(text("floorThicknessText"), "");
  EXPECT_TRUE(control<QCheckBox>("displayDimsButton")->isChecked());
  // Once both values match, the field shows the common thickness.
  cutout->params[2] = 6;
  update();
  EXPECT_NE(text("floorThicknessText"), "");
}

TEST_F(InspectorPanelTest, DoorCountsAndItsWallIsPassedOver) {
  // The wall is unselected and the door is its selected child, so only the door is counted.
  Objex* wall = add(kObjWall, {{0, 0}, {200, 0}}, false, false);
  Objex* door = add(kObjDoor, {{50, 0}, {80, 0}}, false, true, wall);
  (void)door;
  update();
  EXPECT_EQ(gCurPropertiesObjectCount, 1);
  EXPECT_EQ(shownName(), "DoorInspector");
  int32_t key = 0;
  // The count is reset before calling updatePropertiesObjectState directly, which sets the key
  // only for the door (16) and leaves it at 0 for the wall.
  gCurPropertiesObjectCount = 0;
  EXPECT_TRUE(inspector->updatePropertiesObjectState(wall, &key));
  EXPECT_EQ(key, 0);
  EXPECT_TRUE(inspector->updatePropertiesObjectState(door, &key));
  EXPECT_EQ(key, 16);
}

TEST_F(InspectorPanelTest, MixedKindsShowNoProperties) {
  add(kObjWall, {{0, 0}, {200, 0}});
  add(kObjFence, {{0, 50}, {200, 50}});
  // A selection of mixed kinds shows no pane even though a tool with a pane is current, and counts
  // no object.
  gCurTool = 7050;
  update();
  EXPECT_EQ(shown(), inspector->noPropertiesView());
  EXPECT_EQ(gCurPropertiesObjectCount, 0);
}

TEST_F(InspectorPanelTest, WallWithOneSelectedCornerCountsNoSegment) {
  Objex* wall = add(kObjWall, {{0, 0}, {200, 0}, {200, 200}}, false, false);
  // Only the middle corner is selected, which selects no whole segment, so nothing counts.
  wall->firstPoint->next->selected = 1;
  update();
  EXPECT_EQ(gCurPropertiesObjectCount, 0);
  EXPECT_EQ(shown(), inspector->noPropertiesView());
  // With nothing counted, the current tool's pane is used instead.
  gCurTool = 7051;
  update();
  EXPECT_EQ(shownName(), "WallToolInspector");
}

TEST_F(InspectorPanelTest, GroupWithoutPropertiesFirstShowsTheToolPane) {
  // The group has no points; its line child is selected, but the group yields no properties, so
  // the air duct tool's pane is shown in tool form.
  Objex* group = add(kObjGroup, {}, false, false);
  add(kObjLine, {{0, 0}, {10, 0}}, false, true, group);
  add(kObjAirDuct, {{0, 50}, {100, 50}});
  gCurTool = 7400;
  update();
  EXPECT_EQ(gCurPropertiesObjectCount, 0);
  EXPECT_EQ(shownName(), "AirDuctInspector");
  EXPECT_EQ(gToolProperties, 1);
}

TEST_F(InspectorPanelTest, ChildrenAfterARoofPanelAreNotScanned) {
  // The door after the roof panel is never reached: only the panel counts and its pane shows.
  add(kObjRoofPanel, {{0, 0}, {100, 0}, {100, 100}}, true);
  Objex* wall = add(kObjWall, {{0, 200}, {200, 200}}, false, false);
  add(kObjDoor, {{50, 200}, {80, 200}}, false, true, wall);
  update();
  EXPECT_EQ(shownName(), "Roof2Inspector");
  EXPECT_EQ(gCurPropertiesObjectCount, 1);
}

TEST_F(InspectorPanelTest, SwappingInTheShownPaneOnlyRefits) {
  gCurTool = 7502;
  update();
  QWidget* pane = shown();
  ASSERT_NE(pane, nullptr);
  const int children = inspector->parentInspectorView()->findChildren<QWidget*>(
      QString(), Qt::FindDirectChildrenOnly).size();
  // Shrinking the host first makes the refit visible: swapping in the pane already shown must
  // resize the host to the pane without adding a child.
  inspector->parentInspectorView()->resize(10, 10);
  inspector->swapCurrentViewWithInspectorView(pane);
  EXPECT_EQ(shown(), pane);
  EXPECT_EQ(pane->parentWidget(), inspector->parentInspectorView());
  EXPECT_EQ(inspector->parentInspectorView()->size(), pane->size());
  EXPECT_EQ(inspector->parentInspectorView()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(),
            children);
  // Another pane takes its place; the first leaves the host.
  gCurTool = 7400;
  update();
  EXPECT_NE(shown(), pane);
  // A pane that is replaced is detached from the host.
  EXPECT_EQ(pane->parentWidget(), nullptr);
}

// The host takes the size of what it shows, also after a larger pane.
TEST_F(InspectorPanelTest, HostShrinksToASmallerPaneAndToTheNoPropertiesView) {
  gCurTool = 7050;
  update();
  const QSize large = shown()->size();
  gCurTool = 7400;
  update();
  const QSize small = shown()->size();
  // This guards the premise: the second pane must be smaller in some dimension, or the shrink
  // would not be tested.
  ASSERT_TRUE(small.width() < large.width() || small.height() < large.height());
  EXPECT_EQ(inspector->parentInspectorView()->size(), small);

  gCurTool = 7050;
  update();
  auto* scroll = dock->findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  // The viewport size is read while the large pane shows; swapping in nullptr must show the
  // no-properties view sized to the visible area, and the host with it.
  const QSize visible = scroll->viewport()->size();
  inspector->swapCurrentViewWithInspectorView(nullptr);
  EXPECT_EQ(shown(), inspector->noPropertiesView());
  EXPECT_EQ(inspector->noPropertiesView()->geometry(), QRect(QPoint(0, 0), visible));
  EXPECT_EQ(inspector->parentInspectorView()->size(), visible);
}

TEST_F(InspectorPanelTest, NothingWithoutACurrentLayer) {
  gCurTool = 7400;
  update();
  QWidget* before = shown();
  // Without a current layer update does nothing, so the earlier pane stays even though the tool
  // changed.
  Layer* layer = model->itsCurLayer;
  model->itsCurLayer = nullptr;
  gCurTool = 7050;
  update();
  EXPECT_EQ(shown(), before);
  // The layer is restored so that later steps and teardown find it.
  model->itsCurLayer = layer;
}

TEST_F(InspectorPanelTest, ToolbarItemAndWindowMenuShowAndHideTheDock) {
  // The toolbar item is found by its identifier; each trigger toggles the dock and records its
  // visibility in the defaults, and hiding also stores the dock's frame.
  QAction* item = window->findChild<QAction*>(QString::fromLatin1(ZLKWindowController::DocTBInspectorItemIdentifier));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->toolTip().toStdString(), "Toggle the object inspector");
  dock->show();
  item->trigger();
  EXPECT_TRUE(dock->isHidden());
  EXPECT_FALSE(defaults.getBool("ShowInspectorPanel"));
  EXPECT_FALSE(AppController::inspectorVisible());
  EXPECT_TRUE(defaults.hasValue("NSWindow Frame InspectorPanel"));
  item->trigger();
  EXPECT_FALSE(dock->isHidden());
  EXPECT_TRUE(defaults.getBool("ShowInspectorPanel"));
  EXPECT_TRUE(AppController::inspectorVisible());
  EXPECT_TRUE(dock->features() & QDockWidget::DockWidgetFloatable);

  QAction* menuItem = nullptr;
  // The menu item is found by its command code; if several actions carry it, the last one found is
  // used.
  for (QAction* a : window->findChildren<QAction*>())
    if (a->data().toInt() == kCmdToggleInspector) menuItem = a;
  ASSERT_NE(menuItem, nullptr);
  // validatePlanMenus sets the item's title from the dock's visibility, so it must run before each
  // title check.
  window->validatePlanMenus();
  EXPECT_EQ(menuItem->text().toStdString(), "Hide Inspector");
  menuItem->trigger();
  EXPECT_TRUE(dock->isHidden());
  window->validatePlanMenus();
  EXPECT_EQ(menuItem->text().toStdString(), "Show Inspector");
}

// The design window holds its inspector in a scroll area inside the dock.
TEST_F(InspectorPanelTest, PaneHostLivesInAScrollArea) {
  auto* scroll = dock->findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->widget(), inspector->parentInspectorView());
  // A tool's pane is parented to the scroll area's widget, the same host that parentInspectorView
  // returns.
  gCurTool = 7001;
  update();
  EXPECT_EQ(shownName(), "StiffenerBeamInspector");
  EXPECT_EQ(shown()->parentWidget(), scroll->widget());
}

TEST_F(InspectorPanelTest, ContentViewIsAFramedWhiteBackground) {
  // At 40 by 20, the interior is white, columns 0 and 38 and row 19 are gray, and the last column,
  // 39, stays white.
  ZLKContentView view;
  view.resize(40, 20);
  const QImage image = view.grab().toImage();
  EXPECT_EQ(QColor(image.pixel(10, 10)), QColor(Qt::white));
  EXPECT_EQ(QColor(image.pixel(0, 10)), QColor(Qt::gray));
  EXPECT_EQ(QColor(image.pixel(38, 10)), QColor(Qt::gray));
  EXPECT_EQ(QColor(image.pixel(39, 10)), QColor(Qt::white));
  EXPECT_EQ(QColor(image.pixel(10, 19)), QColor(Qt::gray));
}

TEST_F(InspectorPanelTest, CurveButtonsReachTheCommandHandler) {
  Objex* floor = addSquare(kObjFloor);
  // A nonzero out handle on the second point makes the square curved, so straightening has
  // something to undo.
  floor->firstPoint->next->outHandle[0] = 10;
  update();
  // mark stores a step named Mark, and stepsSinceMark lists the names stored after it, so the
  // click must store exactly one step.
  mark();
  click("straightenCurveButton");
  EXPECT_EQ(floor->firstPoint->next->outHandle[0], 0);
  EXPECT_EQ(stepsSinceMark(), (Steps{"Unsmooth Objects"}));
}

}  // namespace
