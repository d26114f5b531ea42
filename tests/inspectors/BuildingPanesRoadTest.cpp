// The fence, gate, stair, railing, deck, deck steps, window and door panes are reached from
// the panel by their tools and by their selected objects, in groups the user made as alone, and
// every typed number of them refuses entries that are no usable number, leaving the design as
// it was.
// Model headers first: they name fields like the Qt keyword macros.
#include "model/Attachments.h"
#include "model/DocState.h"
#include "model/Selection.h"
#include "model/Services.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QFile>
#include <functional>
#include <string>
#include <vector>

#include "InspectorTestSupport.h"
#include "files/DesignFile.h"
#include "platform/Alerts.h"

namespace {

class BuildingPanesRoadTest : public InspectorTest {
 protected:
  // Clears the undo history left by the shared setup, so each test starts with no undo steps of
  // its own.
  void afterDocument() override {
    InspectorTest::afterDocument();
    doc->undoManager().removeAllActions();
  }
  // Each building pane with what makes an object it shows, selected.
  std::vector<std::pair<const char*, std::function<void()>>> buildingPanes() {
    // Each lambda adds one object of its kind to the current layer; the pane name is what the
    // inspector must show for it.
    return {
        {"FenceInspector", [this] { add(kObjFence, {{0, 0}, {100, 0}})->textureID = 704; }},
        {"StairInspector", [this] { addSquare(kObjStaircase); }},
        {"RailInspector", [this] { add(kObjRailing, {{0, 0}, {100, 0}}); }},
        {"DeckObjectInspector", [this] { addSquare(kObjDeck); }},
        {"DeckStepInspector",
         [this] {
           // The deck steps pane needs steps on a deck: AddDeckSteps puts them on the segment from
           // the deck's first point to its second.
           Objex* deck = add(kObjDeck, {{0, 0}, {2000, 0}, {2000, 1000}}, true, false);
           AddDeckSteps(deck, deck->firstPoint, deck->firstPoint->next);
         }},
        {"WindowInspector", [this] { addWallWith(kObjWindow); }},
        {"DoorInspector", [this] { addWallWith(kObjDoor); }},
    };
  }
  // Saves the design through KeyFileWrite and returns the file's bytes, so two snapshots are equal
  // only when nothing that is saved has changed.
  QByteArray design() {
    const std::string path = file("snapshot.pro");
    EXPECT_EQ(KeyFileWrite(path.c_str()), 1);
    QFile f(QString::fromStdString(path));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }
  // A 3000-long wall with a 72-wide opening from 100 to 172 hosted on it; startDistance 136 is 100
  // plus half of 72, the opening's middle.
  Objex* addWallWith(int16_t type) {
    Objex* wall = add(kObjWall, {{0, 0}, {3000, 0}}, false, false);
    Objex* o = add(type, {{100, 0}, {172, 0}}, false, true, wall);
    // calloc zeroes every field the lines below leave unset.
    auto* r = static_cast<DoorWindowData*>(calloc(1, sizeof(DoorWindowData)));
    r->ownerType = type;
    r->subtype = type == kObjDoor ? 501 : 600;
    r->anchorStart = wall->firstPoint;
    r->anchorEnd = wall->firstPoint->next;
    r->startDistance = 136;
    r->width = 72;
    r->height = 112;
    o->typeData = r;
    return o;
  }
};

// A pane name paired with what makes the inspector show that pane.
struct Road {
  const char* pane;
  std::function<void(BuildingPanesRoadTest*)> show;
};

// The tools of these panes, each with the pane it shows.
std::vector<Road> ToolRoads() {
  std::vector<Road> roads;
  const std::pair<uint16_t, const char*> tools[] = {
      {7505, "FenceInspector"}, {7506, "GateToolInspector"}, {7058, "StairInspector"}, {7059, "StairInspector"},
      {7604, "StairInspector"}, {7605, "StairInspector"},    {7060, "RailInspector"},  {7061, "RailInspector"},
      {7602, "RailInspector"},  {7603, "RailInspector"},     {7600, "DeckToolInspector"},
      {7601, "DeckToolInspector"}, {7056, "DoorInspector"},  {7057, "WindowInspector"}};
  for (const auto& [tool, pane] : tools) {
    // A structured binding can't be captured by a lambda before C++20, so the code is copied into
    // a plain local first.
    const uint16_t code = tool;
    roads.push_back({pane, [code](BuildingPanesRoadTest*) { gCurTool = code; }});
  }
  return roads;
}

TEST_F(BuildingPanesRoadTest, ToolsAndObjectsReachTheirPanes) {
  for (const Road& road : ToolRoads()) {
    // Each road starts from the selection tool, so the pane seen comes from the tool the road
    // sets.
    gCurTool = kToolSelection;
    road.show(this);
    update();
    EXPECT_EQ(shownName(), road.pane) << gCurTool;
    // Tool panes set gToolProperties to 1, while the object panes below leave it 0.
    EXPECT_EQ(gToolProperties, 1);
  }
  gCurTool = kToolSelection;
  const std::pair<int16_t, const char*> objects[] = {{kObjFence, "FenceInspector"},
                                                     {kObjStaircase, "StairInspector"},
                                                     {kObjRailing, "RailInspector"},
                                                     {kObjDeck, "DeckObjectInspector"}};
  for (const auto& [type, pane] : objects) {
    Objex* o = addSquare(type);
    update();
    EXPECT_EQ(shownName(), pane);
    EXPECT_EQ(gToolProperties, 0);
    // Objects pile up on the layer, so each is deselected before the next is added; otherwise the
    // next pane would see both.
    SelectObj(o, kSelectOff, 1);
  }
  Objex* window = addWallWith(kObjWindow);
  update();
  EXPECT_EQ(shownName(), "WindowInspector");
  SelectObj(window, kSelectOff, 1);
  addWallWith(kObjDoor);
  update();
  EXPECT_EQ(shownName(), "DoorInspector");
}

// Each pane's readouts (its fields' texts and its boxes) for a selected object, alone and in
// groups the user made round it, one to three deep: the same.
TEST_F(BuildingPanesRoadTest, ObjectsInUsersGroupsShowWhatTheyShowAlone) {
  const std::vector<std::pair<const char*, std::function<void()>>> rows = buildingPanes();
  // The pane name, then each line edit's name, text and whether it is disabled, then each check
  // box's state; when no pane is shown, only the name is returned.
  auto readouts = [&] {
    update();
    std::vector<std::string> out = {shownName()};
    if (!shown()) return out;
    for (const QLineEdit* f : shown()->findChildren<QLineEdit*>())
      out.push_back(f->objectName().toStdString() + " " + f->text().toStdString() + (f->isEnabled() ? "" : " off"));
    for (const QCheckBox* b : shown()->findChildren<QCheckBox*>())
      out.push_back(b->objectName().toStdString() + (b->isChecked() ? " on" : " off"));
    return out;
  };
  for (const auto& [pane, show] : rows) {
    SCOPED_TRACE(pane);
    // Deselect what earlier rows left, so only the new object is selected.
    for (Objex* o = model->itsCurLayer->firstObject; o; o = o->next) SelectObj(o, kSelectOff, 1);
    Objex* before = LastObjectOfLayer(model->itsCurLayer);
    show();
    // The object show added follows the layer's old last object, or is the first one if the layer
    // was empty; the next assert checks that exactly one was added.
    Objex* made = before ? before->next : model->itsCurLayer->firstObject;
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->next, nullptr);
    const std::vector<std::string> alone = readouts();
    ASSERT_EQ(alone.front(), pane);
    Objex* top = made;
    for (int depth = 1; depth <= 3; ++depth) {
      SCOPED_TRACE(depth);
      // Wrapping the previous top each time nests the object one group deeper per depth.
      top = groupAround({top});
      EXPECT_EQ(readouts(), alone);
    }
  }
}

TEST_F(BuildingPanesRoadTest, EveryFieldRefusesWhatIsNoNumber) {
  const QString longEntry(10000, QLatin1Char('7'));
  // Not-a-number, both infinities, a huge value, letters, and a run of 10000 sevens.
  const std::vector<QString> hostile = {"nan", "inf", "-inf", "1e30", "abc", longEntry};
  std::vector<std::pair<const char*, std::function<void()>>> rows = buildingPanes();
  // The gate and deck tool panes have no object of their own, so they are reached through their
  // tools.
  for (const Road& road : ToolRoads())
    if (std::string(road.pane) == "GateToolInspector" || std::string(road.pane) == "DeckToolInspector")
      rows.push_back({road.pane, [this, road] { road.show(this); }});
  int driven = 0;
  for (const auto& [pane, show] : rows) {
    for (Objex* o = model->itsCurLayer->firstObject; o; o = o->next) SelectObj(o, kSelectOff, 1);
    gCurTool = kToolSelection;
    show();
    update();
    ASSERT_EQ(shownName(), pane);
    for (QLineEdit* field : shown()->findChildren<QLineEdit*>()) {
      // Skips the line edit a spin box keeps as its editor; only the pane's plain fields are
      // driven.
      if (qobject_cast<QAbstractSpinBox*>(field->parentWidget())) continue;
      ++driven;
      for (const QString& entry : hostile) {
        // A fresh snapshot is taken for every entry, so a refused entry must leave the saved bytes
        // exactly as they were.
        const QByteArray before = design();
        const QString shownBefore = field->text();
        ScopedAlertRecorder alerts;
        type(field->objectName().toLatin1().constData(), entry);
        EXPECT_EQ(design(), before) << pane << " " << field->objectName().toStdString() << " took "
                                    << entry.left(20).toStdString();
        EXPECT_TRUE(alerts.sawMessage("Invalid number entered."))
            << pane << " " << field->objectName().toStdString();
        // The entry is not left in place: the field shows what it showed or the default.
        EXPECT_NE(field->text(), entry) << pane << " " << field->objectName().toStdString();
        // Either the earlier text is restored or the field shows something non-empty, such as the
        // default.
        EXPECT_TRUE(field->text() == shownBefore || !field->text().isEmpty())
            << pane << " " << field->objectName().toStdString();
      }
    }
  }
  // Guards against the loop passing while finding almost no fields to drive.
  EXPECT_GE(driven, 30);
}

}  // namespace
