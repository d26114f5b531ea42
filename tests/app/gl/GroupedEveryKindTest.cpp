// A group holding every kind of object built with the tools, in the 3D window as the program
// keeps it up to date (no whole rebuild between the steps): raised with Object Elevation, each
// member rises by the group's change and typing the old elevation back puts it where it stood,
// through undo and redo, on the second and third floors and nested in a group; copied or moved
// to the floor above or below, every member is built as opening the saved design builds it.
#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "LiveViewTestSupport.h"
#include "app/LiveViewController.h"
#include "app/LiveViewOGLView.h"
#include "app/PlanViewActions.h"
#include "app/ZLKWindowController.h"
#include "building3d/PlaneObjects.h"
#include "inspectors/InspectorController.h"
#include "inspectors/MoveObjectsController.h"
#include "inspectors/ObjectElevationController.h"
#include "inspectors/RotateObjectsController.h"
#include "inspectors/SheetController.h"
#include "model/CommandCodes.h"
#include "model/DocumentModel.h"
#include "model/Globals.h"
#include "model/Grouping.h"
#include "model/HitTest.h"
#include "model/PlanarTransforms.h"
#include "model/PlaneObjectRecords.h"
#include "model/Records.h"
#include "model/Selection.h"
#include "model/Services.h"
#include "model/ToolCodes.h"
#include "render3d/LightGlows.h"
#include "render3d/SceneFrame.h"
#include "render3d/ShadowRender.h"
#include "tools/Components.h"

namespace {

// A vertex of the scene with the normal of its plane.
using SceneVertex = std::array<float, 6>;
// Every vertex built for each plan object, sorted, by where the object stands in the design:
// its floor and its place among the floor's objects (groups left out, so that how members
// are nested does not count), depth first, children (doors, skylights, steps) included.
using MemberScene = std::map<std::string, std::vector<SceneVertex>>;

void NameObjects(const Objex* o, const std::string& floor, int* index, std::map<const Objex*, std::string>* names) {
  for (; o; o = o->next) {
    if (o->type != kObjGroup)
      (*names)[o] = floor + " #" + std::to_string((*index)++) + " kind " + std::to_string(o->type);
    NameObjects(o->firstChild, floor, index, names);
  }
}

// The vertices of a plane object and of its cut-outs.
void AddPlaneObject(const PlaneObject* po, const std::string& name, MemberScene* scene) {
  for (const Plane* p = po->planes; p; p = p->next)
    for (int32_t i = 0; i < p->vertexCount; ++i) {
      const PlaneVertex& v = p->vertices[i];
      (*scene)[name].push_back({v.x, v.y, v.z, p->normal[0], p->normal[1], p->normal[2]});
    }
  for (const PlaneObject* c = po->children; c; c = c->next) AddPlaneObject(c, name, scene);
}

// Vertices in order of their values rounded to a hundredth, so that heights a rounding apart
// sort alike in the scenes compared.
void SortVertices(MemberScene* scene) {
  auto key = [](const SceneVertex& v) {
    std::array<long, 6> k{};
    for (size_t i = 0; i < 6; ++i) k[i] = std::lround(v[i] * 100);
    return k;
  };
  for (auto& [name, vertices] : *scene)
    std::sort(vertices.begin(), vertices.end(),
              [&](const SceneVertex& a, const SceneVertex& b) { return key(a) < key(b); });
}

MemberScene Scene(const ZLKDocumentModel* model) {
  std::map<const Objex*, std::string> names;
  for (const Layer* l = model->itsLayers; l; l = l->next) {
    int index = 0;
    NameObjects(l->firstObject, l->name, &index, &names);
  }
  MemberScene scene;
  for (const PlaneObject* po = gGLPlaneObjects; po; po = po->next) {
    const auto found = names.find(po->base2DObject);
    AddPlaneObject(po, found == names.end() ? std::string("no plan object") : found->second, &scene);
  }
  // Edging blocks are built to heights drawn at random: of an edging only where its blocks
  // stand (their foot, the lowest height) and their plan and faces compare.
  for (auto& [object, name] : names) {
    if (object->type != kObjEdging || !scene.count(name)) continue;
    std::vector<SceneVertex>& vertices = scene[name];
    float foot = -INFINITY;
    for (const SceneVertex& v : vertices) foot = std::max(foot, v[1]);
    for (SceneVertex& v : vertices) v[1] = foot;
  }
  SortVertices(&scene);
  return scene;
}

// The same vertices, each `dy` screen units higher (vertex heights grow downwards).
MemberScene Raised(MemberScene scene, float dy) {
  for (auto& [name, vertices] : scene)
    for (SceneVertex& v : vertices) v[1] -= dy;
  SortVertices(&scene);
  return scene;
}

// The members standing on the terrain, by their names in a scene.
std::set<std::string> OnTheTerrain(const ZLKDocumentModel* model) {
  std::map<const Objex*, std::string> names;
  for (const Layer* l = model->itsLayers; l; l = l->next) {
    int index = 0;
    NameObjects(l->firstObject, l->name, &index, &names);
  }
  std::set<std::string> on;
  for (const auto& [object, name] : names)
    if (object->auxFlag) on.insert(name);
  return on;
}

// The lowest vertex (heights grow downwards).
float Foot(const std::vector<SceneVertex>& vertices) {
  float foot = -INFINITY;
  for (const SceneVertex& v : vertices) foot = std::max(foot, v[1]);
  return foot;
}

// One lamp shot a shadow render takes, as its walk hands it on: which road took it (a fixture,
// a flood light, an ambient view), for what kind, which way, from where and how wide.
using Shot = std::array<float, 8>;
std::vector<Shot> gShotsTaken;
template <int Road>
void RecordShot(DocState*, float height, float x, float y, float vertical, float horizontal, int16_t, float cone,
                int32_t, float, int16_t kind) {
  gShotsTaken.push_back({float(Road), float(kind), vertical, horizontal, height, x, y, cone});
}

// The shots the shadow render's walk takes over the design (ShootEveryLight, with each road's
// shot recorded instead of rendered), by road, kind, direction and place: how members are
// grouped does not change which come first.
std::vector<Shot> ShotsTaken(ZLKDocumentModel* model) {
  const LightViewShot saved[3] = {gFixtureShot, gFloodLightShot, gAmbientShot};
  gFixtureShot = &RecordShot<0>;
  gFloodLightShot = &RecordShot<1>;
  gAmbientShot = &RecordShot<2>;
  gShotsTaken.clear();
  gBreakOpenGLRender = 0;
  EXPECT_TRUE(ShootEveryLight(model->itsDocState, model->itsLayers));
  gFixtureShot = saved[0];
  gFloodLightShot = saved[1];
  gAmbientShot = saved[2];
  std::vector<Shot> shots = std::move(gShotsTaken);
  std::sort(shots.begin(), shots.end(), [](const Shot& a, const Shot& b) {
    for (size_t i = 0; i < a.size(); ++i)
      if (std::lround(a[i]) != std::lround(b[i])) return std::lround(a[i]) < std::lround(b[i]);
    return false;
  });
  return shots;
}

void ExpectSameShots(const std::vector<Shot>& expected, const std::vector<Shot>& actual) {
  ASSERT_EQ(actual.size(), expected.size()) << "shots taken";
  for (size_t i = 0; i < actual.size(); ++i)
    for (size_t k = 0; k < actual[i].size(); ++k)
      EXPECT_NEAR(actual[i][k], expected[i][k], 0.01f) << "shot " << i << ", value " << k;
}

void ExpectSameScene(const MemberScene& expected, const MemberScene& actual) {
  for (const auto& [name, vertices] : expected)
    if (!actual.count(name)) ADD_FAILURE() << name << ": " << vertices.size() << " vertices expected, none built";
  for (const auto& [name, vertices] : actual) {
    SCOPED_TRACE(name);
    const auto found = expected.find(name);
    if (found == expected.end()) {
      ADD_FAILURE() << vertices.size() << " vertices built, none expected";
      continue;
    }
    ASSERT_EQ(vertices.size(), found->second.size());
    for (size_t i = 0; i < vertices.size(); ++i)
      for (size_t k = 0; k < 6; ++k)
        ASSERT_NEAR(vertices[i][k], found->second[i][k], 2e-3) << "vertex " << i << ", value " << k;
  }
}

class GroupedEveryKindTest : public LiveViewTest {
 protected:
  void afterDocument() override {
    LiveViewTest::afterDocument();
    if (doc) doc->undoManager().removeAllActions();
  }
  void beforeClosing() override {
    if (SheetController* s = SheetController::attachedSheet(window)) s->dismissSheet(0);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    LiveViewTest::beforeClosing();
  }

  void open(const char* name) {
    openRegressionDesign(name);
    doc->undoManager().removeAllActions();
    second = GetLayerFromName("Second Floor");
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->firstObject, nullptr);
    ASSERT_EQ(second->firstObject->type, kObjGroup);
    ASSERT_EQ(second->firstObject->next, nullptr) << "the one group";
    for (Layer* l = model->itsLayers; l; l = l->next) l->visible = 1;
    model->itsCurLayer = second;
    RenderAllLayers();
  }
  // Only this object selected, its floor the current one.
  void selectOnly(Objex* object) {
    SelectAllLayers(model->itsLayers, kSelectOff, 0);
    SetObjectSelectFlags(object, 1);
    model->itsCurLayer = object->layer;
    gCurDocument = model;
  }
  void perform(int32_t command) {
    gCurDocument = model;
    window->planViewActions().perform(command);
  }
  // Object Elevation typed in its sheet and applied.
  void elevate(const char* typed) {
    perform(kTagSetObjectElevation);
    auto* s = qobject_cast<ObjectElevationController*>(SheetController::attachedSheet(window));
    ASSERT_NE(s, nullptr);
    s->elevationText->setText(typed);
    s->okButton()->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(doc->undoManager().undoActionName(), "Object Elevation");
  }
  void saveAndReopen() {
    const std::string path = folder + "/saved.pro";
    ASSERT_TRUE(doc->writeToFile(path, "pro"));
    ASSERT_TRUE(doc->readFromFile(path, "pro"));
    model = doc->documentModel();
    ds = model->itsDocState;
    gCurDocument = model;
    RenderAllLayers();
  }
  float screen(float inches) const { return ConvertWorldToScreen(inches, ds, 0); }

  // A design of the testers' opened as it was left, every floor shown.
  void openAsLeft(const char* name) {
    openRegressionDesign(name);
    doc->undoManager().removeAllActions();
    for (Layer* l = model->itsLayers; l; l = l->next) l->visible = 1;
    RenderAllLayers();
  }
  // Object > Rotate Objects on the selection, by the degrees typed.
  void rotate(const char* typed) {
    perform(kTagRotateObjects);
    auto* s = qobject_cast<RotateObjectsController*>(SheetController::attachedSheet(window));
    ASSERT_NE(s, nullptr);
    s->angleText->setText(typed);
    s->okButton()->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(doc->undoManager().undoActionName(), "Rotate");
  }
  // Plan > Ungroup on the floor's groups made with Plan > Group until none is left.
  void ungroupAll(Layer* floor) {
    for (int guard = 0; guard < 40; ++guard) {
      SelectAllLayers(model->itsLayers, kSelectOff, 0);
      bool any = false;
      for (Objex* o = floor->firstObject; o; o = o->next)
        if (GroupMembersStandAlone(o) && o->firstChild) SetObjectSelectFlags(o, 1), any = true;
      if (!any) return;
      model->itsCurLayer = floor;
      perform(kCmdUngroup);
    }
    ADD_FAILURE() << "groups left after 40 ungroups";
  }
  // The 3D window's frame as it is drawn now.
  static QImage Frame() {
    LiveViewOGLView* view = LiveViewController::sharedLiveViewController()->liveViewOGLView();
    gRefreshRender = 1;
    view->display();
    return view->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
  }
  // The rows of the frame the lights' glows and pools reach: those that change when every
  // fixture's glow is switched off.
  std::vector<int> GlowRows() {
    std::vector<Objex*> glowing;
    auto collect = [&](auto&& self, Objex* o) -> void {
      for (; o; o = o->next) {
        if (((o->type >= 79 && o->type <= 82) || (o->type >= 146 && o->type <= 152)) && o->plantAge == 0)
          glowing.push_back(o);
        self(self, o->firstChild);
      }
    };
    for (Layer* l = model->itsLayers; l; l = l->next) collect(collect, l->firstObject);
    const QImage lit = Frame();
    for (Objex* o : glowing) o->plantAge = 1;
    const QImage dark = Frame();
    for (Objex* o : glowing) o->plantAge = 0;
    std::vector<int> rows;
    for (int y = 0; y < std::min(lit.height(), dark.height()); ++y)
      for (int x = 0; x < std::min(lit.width(), dark.width()); ++x)
        if (lit.pixel(x, y) != dark.pixel(x, y)) {
          rows.push_back(y);
          break;
        }
    return rows;
  }
  // What the lights show and do: the scene's parts of every member, the rows of the frame their
  // glows reach, the shots a shadow render's walk takes.
  struct Lit {
    MemberScene scene;
    std::vector<int> glowRows;
    std::vector<Shot> shots;
  };
  Lit LitNow() {
    RenderAllLayers();
    Lit lit;
    lit.scene = Scene(model);
    lit.glowRows = GlowRows();
    lit.shots = ShotsTaken(model);
    return lit;
  }
  static void ExpectLitAlike(const Lit& expected, const Lit& actual) {
    ExpectSameScene(expected.scene, actual.scene);
    EXPECT_EQ(actual.glowRows, expected.glowRows);
    ExpectSameShots(expected.shots, actual.shots);
  }

  Layer* second = nullptr;
};

// The tester's design, its group raised from 96" to 120" and back on the second floor, then
// sent to the third (192") and raised there to 216", then put in a group of its own and that
// outer group raised 24": each time every member's 3D rises by the group's change, and
// typing the old elevation back, or Undo, puts each where it stood; Redo raises it again.
TEST_F(GroupedEveryKindTest, ObjectElevationMovesEveryMemberByTheGroupsChange) {
  open("every-kind-grouped-second-floor.pro");
  if (HasFailure()) return;
  Objex* group = second->firstObject;
  EXPECT_FLOAT_EQ(group->baseElevation, 96);

  // Raised by 24" and back, by typing and by undo and redo; the scene as kept live each time.
  // The group elevated: the floor's one object, found again after each step that reads the
  // design back.
  auto raiseAndBack = [&](const char* floor, const char* raised, const char* back) {
    auto theGroup = [&] {
      Objex* g = GetLayerFromName(floor)->firstObject;
      EXPECT_EQ(g->type, kObjGroup);
      return g;
    };
    selectOnly(theGroup());
    RenderAllLayers();
    const MemberScene before = Scene(model);
    ASSERT_GT(before.size(), 10u);
    const std::set<std::string> ground = OnTheTerrain(model);
    // Raised: each member 24" higher. Those on the terrain leave it, standing 24" above the
    // ground (a path lies a little above the terrain, edging blocks a little in it: their
    // shape off it differs by that).
    auto expectRaised = [&] {
      const MemberScene now = Scene(model);
      MemberScene expected = Raised(before, screen(24));
      for (const std::string& name : ground) {
        SCOPED_TRACE(name);
        ASSERT_EQ(now.count(name), 1u);
        EXPECT_NEAR(Foot(now.at(name)), Foot(before.at(name)) - screen(24), 8.5f);
        expected[name] = now.at(name);
      }
      ExpectSameScene(expected, now);
    };
    elevate(raised);
    {
      SCOPED_TRACE(raised);
      expectRaised();
      EXPECT_TRUE(OnTheTerrain(model).empty());
    }
    ASSERT_TRUE(doc->undoManager().undo());
    model = doc->documentModel();
    ds = model->itsDocState;
    {
      SCOPED_TRACE("undone");
      ExpectSameScene(before, Scene(model));
    }
    ASSERT_TRUE(doc->undoManager().redo());
    model = doc->documentModel();
    ds = model->itsDocState;
    {
      SCOPED_TRACE("redone");
      expectRaised();
    }
    selectOnly(theGroup());
    elevate(back);
    {
      SCOPED_TRACE(back);
      ExpectSameScene(before, Scene(model));
      EXPECT_EQ(OnTheTerrain(model), ground);
    }
    RenderAllLayers();
    {
      SCOPED_TRACE(std::string(back) + ", built again whole");
      ExpectSameScene(before, Scene(model));
    }
  };
  {
    SCOPED_TRACE("second floor");
    raiseAndBack("Second Floor", "120", "96");
    if (HasFailure()) return;
  }
  {
    SCOPED_TRACE("third floor");
    group = GetLayerFromName("Second Floor")->firstObject;
    selectOnly(group);
    perform(kCmdMoveToUpperFloor);
    Layer* third = GetLayerFromName("Third Floor");
    ASSERT_NE(third->firstObject, nullptr);
    group = third->firstObject;
    ASSERT_EQ(group->type, kObjGroup);
    EXPECT_FLOAT_EQ(group->baseElevation, 192);
    raiseAndBack("Third Floor", "216", "192");
    if (HasFailure()) return;
  }
  {
    SCOPED_TRACE("nested in a group");
    Layer* third = GetLayerFromName("Third Floor");
    selectOnly(third->firstObject);
    ds->baseElevation = 0;
    perform(kCmdGroup);
    Objex* outer = third->firstObject;
    ASSERT_EQ(outer->type, kObjGroup);
    ASSERT_NE(outer->firstChild, nullptr);
    ASSERT_EQ(outer->firstChild->type, kObjGroup);
    const float base = outer->baseElevation;
    const std::string up = std::to_string(static_cast<int>(base + 24));
    const std::string back = std::to_string(static_cast<int>(base));
    raiseAndBack("Third Floor", up.c_str(), back.c_str());
  }
}

// The tester's design, grouped and ungrouped: copied and moved to the floor above and below,
// and moved up and back down. The scene as the program keeps it after the command is the scene
// built for the design saved and opened again, member for member, vertex for vertex; what stood
// on the terrain (a fence, edging, a path) stays on it, alone as grouped, as the tools make
// such objects on every floor, and up and back down every member stands where it stood.
TEST_F(GroupedEveryKindTest, AGroupCopiedOrMovedToAnotherFloorIsBuiltAsOpeningBuildsIt) {
  constexpr int32_t kUpAndDown = 0;  // moved up, then back down
  // Copies go through the moves' steps: one copy stands for both directions.
  const std::vector<int32_t> kEveryMove = {kCmdCopyToUpperFloor, kCmdMoveToUpperFloor, kCmdMoveToLowerFloor,
                                           kUpAndDown};
  for (const bool grouped : {true, false})
    for (const int32_t command : grouped ? kEveryMove : std::vector<int32_t>{kCmdCopyToUpperFloor, kUpAndDown}) {
      SCOPED_TRACE(testing::Message() << "command " << command << (grouped ? ", grouped" : ", alone"));
      open("every-kind-grouped-before-copy.pro");
      if (HasFailure()) return;
      if (!grouped) {
        selectOnly(second->firstObject);
        perform(kCmdUngroup);
        ASSERT_NE(second->firstObject, nullptr);
        ASSERT_NE(second->firstObject->type, kObjGroup);
      }
      auto selectTheFloor = [&](Layer* floor) {
        selectOnly(floor->firstObject);
        for (Objex* o = floor->firstObject; o; o = o->next) SetObjectSelectFlags(o, 1);
      };
      RenderAllLayers();
      const MemberScene before = Scene(model);
      const size_t onTheTerrain = OnTheTerrain(model).size();
      ASSERT_GE(onTheTerrain, 2u) << "a fence and edging";
      selectTheFloor(second);
      perform(command == kUpAndDown ? kCmdMoveToUpperFloor : command);
      const bool up = command == kCmdCopyToUpperFloor || command == kCmdMoveToUpperFloor || command == kUpAndDown;
      Layer* target = GetLayerFromName(up ? "Third Floor" : "First Floor");
      ASSERT_NE(target->firstObject, nullptr);
      EXPECT_EQ(target->firstObject->type == kObjGroup, grouped);
      if (command == kUpAndDown) {
        selectTheFloor(target);
        perform(kCmdMoveToLowerFloor);
        ASSERT_EQ(target->firstObject, nullptr);
        SCOPED_TRACE("moved up and back down");
        ExpectSameScene(before, Scene(model));
        EXPECT_EQ(OnTheTerrain(model).size(), onTheTerrain);
        continue;  // built as opened: the design as it was
      }
      const bool copied = command == kCmdCopyToUpperFloor || command == kCmdCopyToLowerFloor;
      const std::set<std::string> ground = OnTheTerrain(model);
      EXPECT_EQ(ground.size(), copied ? 2 * onTheTerrain : onTheTerrain);
      const MemberScene kept = Scene(model);
      for (const std::string& name : ground) {
        SCOPED_TRACE(name);
        ASSERT_EQ(kept.count(name), 1u);
        // On the ground (a path lies a little above it, edging blocks a little in it).
        EXPECT_NEAR(Foot(kept.at(name)), 0, 6.5f);
      }
      saveAndReopen();
      const MemberScene opened = Scene(model);
      ASSERT_GT(opened.size(), 10u);
      ExpectSameScene(opened, kept);
    }
}

// The testers' ceiling light and fan on the First Floor, grouped with Plan > Group (the group at
// 0, the light's fixture at 2.387 m), as left and after Rotate Objects 90 degrees: in 3D the
// fixture, its glow and its shadow shot are those of the light ungrouped, and put into groups
// again, one to three deep.
TEST_F(GroupedEveryKindTest, TheTestersGroupedLightGlowsAndCastsFromWhereItHangs) {
  for (const char* name : {"light-fan-grouped.pro", "light-fan-grouped-rotated.pro"}) {
    SCOPED_TRACE(name);
    openAsLeft(name);
    if (HasFailure()) return;
    Layer* first = GetLayerFromName("First Floor");
    ASSERT_NE(first->firstObject, nullptr);
    ASSERT_TRUE(GroupMembersStandAlone(first->firstObject));
    const Lit grouped = LitNow();
    ungroupAll(first);
    const Lit alone = LitNow();
    EXPECT_EQ(alone.shots.size(), 1u);
    ASSERT_FALSE(alone.glowRows.empty());
    {
      SCOPED_TRACE("as left");
      ExpectLitAlike(alone, grouped);
    }
    for (int depth = 1; depth <= 3; ++depth) {
      SCOPED_TRACE(testing::Message() << "grouped again, " << depth << " deep");
      SelectAllLayers(model->itsLayers, kSelectOff, 0);
      for (Objex* o = first->firstObject; o; o = o->next) SetObjectSelectFlags(o, 1);
      model->itsCurLayer = first;
      ds->baseElevation = 0;
      perform(kCmdGroup);
      ASSERT_EQ(first->firstObject->next, nullptr);
      ExpectLitAlike(alone, LitNow());
    }
  }
}

// The testers' light and fan, alone and in groups made with Plan > Group one and three deep, sent
// to each floor, moved with Object > Move Objects and turned with Object > Rotate Objects: the
// fixtures' 3D parts follow at once to where opening the saved design builds them, and their
// glows and shots are those of the light and fan moved and turned alone.
TEST_F(GroupedEveryKindTest, ALightOnEveryFloorMovedAndRotatedInGroupsHangsWhereItDoesAlone) {
  const char* floors[] = {"First Floor", "Second Floor", "Third Floor"};
  for (int level = 0; level < 3; ++level) {
    Lit alone;
    for (const int depth : {0, 1, 3}) {
      SCOPED_TRACE(testing::Message() << floors[level] << ", " << depth << " groups deep");
      openAsLeft("light-fan-grouped.pro");
      if (HasFailure()) return;
      Layer* floor = GetLayerFromName("First Floor");
      ungroupAll(floor);
      auto selectTheFloor = [&] {
        SelectAllLayers(model->itsLayers, kSelectOff, 0);
        for (Objex* o = floor->firstObject; o; o = o->next) SetObjectSelectFlags(o, 1);
        model->itsCurLayer = floor;
      };
      for (int i = 0; i < depth; ++i) {
        selectTheFloor();
        ds->baseElevation = 0;
        perform(kCmdGroup);
        ASSERT_EQ(floor->firstObject->next, nullptr);
      }
      for (int up = 0; up < level; ++up) {
        selectTheFloor();
        perform(kCmdMoveToUpperFloor);
        floor = GetLayerFromName(floors[up + 1]);
        ASSERT_NE(floor->firstObject, nullptr);
      }
      selectTheFloor();
      perform(kTagMoveObjects);
      auto* move = qobject_cast<MoveObjectsController*>(SheetController::attachedSheet(window));
      ASSERT_NE(move, nullptr);
      move->horizDistText->setText("1.5");
      move->vertDistText->setText("-0.75");
      move->okButton()->click();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      selectTheFloor();
      rotate("90");
      const Lit kept = LitNow();
      EXPECT_EQ(kept.shots.size(), 1u);
      if (level == 0) EXPECT_FALSE(kept.glowRows.empty()) << "the glow is in view";
      if (depth == 0) alone = kept;
      else ExpectLitAlike(alone, kept);
      saveAndReopen();
      SCOPED_TRACE("opened again");
      ExpectLitAlike(kept, LitNow());
    }
  }
}

// Every kind the tools make on the Second Floor, with a ceiling light and a ceiling fan placed
// with their tools. Put in groups made with Plan > Group one to three deep (all of them, then
// the two fixtures alone), the members show and do what they do alone: the 3D parts of each
// (coordinates and normals), the 3D frame with the glows and light pools, the shots a shadow
// render's walk takes, what a click at each member's centre hits, what the inspector shows for
// the selection and what its pane writes when each box and slider is changed.
TEST_F(GroupedEveryKindTest, AUsersGroupsAroundAnySelectionChangeNothingTheMembersShowOrDo) {
  open("every-kind-grouped-before-copy.pro");
  if (HasFailure()) return;
  ungroupAll(second);
  // The fixtures in the middle of what the floor holds.
  FloatRect all = EmptyFloatRect();
  for (const Objex* o = second->firstObject; o; o = o->next) {
    all.floatLeft = std::min(all.floatLeft, o->bounds.floatLeft);
    all.floatRight = std::max(all.floatRight, o->bounds.floatRight);
    all.floatTop = std::min(all.floatTop, o->bounds.floatTop);
    all.floatBottom = std::max(all.floatBottom, o->bounds.floatBottom);
  }
  const float cx = (all.floatLeft + all.floatRight) / 2, cz = (all.floatTop + all.floatBottom) / 2;
  perform(kTagFirstFloor + 1);  // the Second Floor the working floor
  for (Layer* l = model->itsLayers; l; l = l->next) l->visible = 1;
  ASSERT_EQ(model->itsCurLayer, second);
  const int32_t plans = ds->currentPlanMask;
  ds->currentPlanMask = ds->planMasks[kPlanElectrical];  // placed in the Electrical tab
  const struct {
    uint16_t tool;
    int32_t lightType;
    float dx;
  } placed[] = {{kToolFixtureLight, 150, 0}, {kToolFixtureLight, 80, 40}, {kToolCeilingFan, 150, 100}};
  for (const auto& p : placed) {
    ds->lightType = p.lightType;
    gCurTool = p.tool;
    TrackComponentFixed(cx + p.dx, 0, cz, kTrackEnd, p.tool);
  }
  gCurTool = kToolSelection;
  ds->currentPlanMask = plans;
  std::vector<Objex*> members, lights;
  for (Objex* o = second->firstObject; o; o = o->next) {
    members.push_back(o);
    if (o->type == kObjGroup && (o->textureID == 150 || o->textureID == 80)) lights.push_back(o);
  }
  ASSERT_EQ(lights.size(), 2u);
  ASSERT_GE(members.size(), 12u);
  doc->undoManager().removeAllActions();

  struct Seen {
    MemberScene scene;
    QImage frame;
    std::vector<Shot> shots;
    std::vector<const Objex*> hits;
    std::vector<std::string> pane;
    std::vector<std::string> written;
  };
  // The fields a pane writes, of every object of the floor and below it (groups left out, so
  // that how the members are nested does not count).
  struct Fields {
    Objex* object;
    int32_t extraLong, extraFlags, textureID;
    float plantAge;
    std::array<uint16_t, 3> options;
    std::array<float, 5> params;
    std::string text() const {
      std::string f = std::to_string(object->type) + ":" + std::to_string(extraLong) + "," +
                      std::to_string(extraFlags) + "," + std::to_string(plantAge) + "," + std::to_string(textureID);
      for (const uint16_t v : options) f += "," + std::to_string(v);
      for (const float v : params) f += "," + std::to_string(v);
      return f;
    }
  };
  auto fieldsNow = [&] {
    std::vector<Fields> all;
    auto walk = [&](auto&& self, Objex* o) -> void {
      for (; o; o = o->next) {
        if (o->type != kObjGroup) {
          Fields f{o, o->extraLong, o->extraFlags, o->textureID, o->plantAge, {}, {}};
          std::copy(std::begin(o->options), std::end(o->options), f.options.begin());
          std::copy(std::begin(o->params), std::end(o->params), f.params.begin());
          all.push_back(f);
        }
        self(self, o->firstChild);
      }
    };
    walk(walk, second->firstObject);
    return all;
  };
  // What changed since `before`, in order of the text (a group made puts its members after the
  // floor's other objects); the fields put back as they were.
  auto changedSince = [&](const std::vector<Fields>& before) {
    const std::vector<Fields> now = fieldsNow();
    std::vector<std::string> changed;
    for (size_t i = 0; i < now.size() && i < before.size(); ++i)
      if (now[i].text() != before[i].text()) changed.push_back(before[i].text() + " -> " + now[i].text());
    std::sort(changed.begin(), changed.end());
    for (const Fields& f : before) {
      Objex* o = f.object;
      o->extraLong = f.extraLong, o->extraFlags = f.extraFlags, o->textureID = f.textureID, o->plantAge = f.plantAge;
      std::copy(f.options.begin(), f.options.end(), std::begin(o->options));
      std::copy(f.params.begin(), f.params.end(), std::begin(o->params));
    }
    std::string all;
    for (const std::string& c : changed) all += c + "; ";
    return all;
  };
  // What shows: `selected` stands for the selection (the objects alone, or the group round them).
  auto seeNow = [&](const std::vector<Objex*>& selected) {
    Seen seen;
    RenderAllLayers();
    seen.scene = Scene(model);
    seen.frame = Frame();
    seen.shots = ShotsTaken(model);
    model->itsCurLayer = second;
    SelectAllLayers(model->itsLayers, kSelectOff, 0);
    for (const Objex* m : members) {
      ClickInfo click{};
      click.where = POINT{static_cast<int32_t>(std::lround((m->bounds.floatLeft + m->bounds.floatRight) / 2)),
                          static_cast<int32_t>(std::lround((m->bounds.floatTop + m->bounds.floatBottom) / 2))};
      // The member the object hit belongs to.
      const Objex* hit = SelectFromAllLayers(model->itsLayers, &click, 0, nullptr, 0) ? click.hitObject : nullptr;
      while (hit && std::find(members.begin(), members.end(), hit) == members.end()) hit = hit->parent;
      seen.hits.push_back(hit);
    }
    for (Objex* o : selected) SetObjectSelectFlags(o, 1);
    UpdateInspectorPropertiesState(true);
    QWidget* pane = InspectorController::sharedInspectorController()->currentPane();
    seen.pane.push_back(pane ? pane->objectName().toStdString() : "no pane");
    if (pane) {
      for (const QAbstractSlider* c : pane->findChildren<QAbstractSlider*>())
        seen.pane.push_back(c->objectName().toStdString() + " " + std::to_string(c->value()));
      for (const QCheckBox* c : pane->findChildren<QCheckBox*>())
        seen.pane.push_back(c->objectName().toStdString() + (c->isChecked() ? " on" : " off"));
      for (const QLineEdit* c : pane->findChildren<QLineEdit*>())
        seen.pane.push_back(c->objectName().toStdString() + " " + c->text().toStdString());
      // What the pane writes: each box ticked the other way, each slider moved a step; the
      // fields that changed, then put back.
      for (QCheckBox* c : pane->findChildren<QCheckBox*>()) {
        if (!c->isEnabled()) continue;
        const std::vector<Fields> before = fieldsNow();
        c->click();
        seen.written.push_back(c->objectName().toStdString() + ": " + changedSince(before));
        UpdateInspectorPropertiesState(true);
      }
      for (QAbstractSlider* c : pane->findChildren<QAbstractSlider*>()) {
        if (!c->isEnabled()) continue;
        const std::vector<Fields> before = fieldsNow();
        const int was = c->value();
        c->setValue(was > c->minimum() ? was - c->singleStep() : was + c->singleStep());
        Q_EMIT c->sliderReleased();
        seen.written.push_back(c->objectName().toStdString() + ": " + changedSince(before));
        UpdateInspectorPropertiesState(true);
      }
    }
    SelectAllLayers(model->itsLayers, kSelectOff, 0);
    return seen;
  };
  auto expectAlike = [](const Seen& alone, const Seen& grouped) {
    ExpectSameScene(alone.scene, grouped.scene);
    EXPECT_TRUE(alone.frame == grouped.frame) << "the 3D frame differs";
    ExpectSameShots(alone.shots, grouped.shots);
    EXPECT_EQ(grouped.hits, alone.hits);
    EXPECT_EQ(grouped.pane, alone.pane);
    EXPECT_EQ(grouped.written, alone.written);
  };
  // Plan > Group on the objects given; the group made.
  auto groupOf = [&](const std::vector<Objex*>& objects) {
    SelectAllLayers(model->itsLayers, kSelectOff, 0);
    for (Objex* o : objects) SetObjectSelectFlags(o, 1);
    model->itsCurLayer = second;
    ds->baseElevation = 0;
    perform(kCmdGroup);
    Objex* made = nullptr;
    for (Objex* o = second->firstObject; o; o = o->next)
      if (GroupMembersStandAlone(o) && std::find(objects.begin(), objects.end(), o) == objects.end()) made = o;
    EXPECT_NE(made, nullptr);
    return made;
  };

  for (const bool everything : {true, false}) {
    SCOPED_TRACE(everything ? "all in the groups" : "the lights in the groups");
    const std::vector<Objex*>& grouped = everything ? members : lights;
    const Seen alone = seeNow(grouped);
    EXPECT_EQ(alone.shots.size(), 2u);
    // Half the members or more are hit at their centres (an L-shaped wall, an open outline are not).
    EXPECT_GE(members.size() - std::count(alone.hits.begin(), alone.hits.end(), nullptr), members.size() / 2);
    if (!everything) EXPECT_EQ(alone.pane.front(), "LightObjectInspector");
    if (!everything)
      EXPECT_TRUE(std::any_of(alone.written.begin(), alone.written.end(),
                              [](const std::string& w) { return w.find("->") != std::string::npos; }))
          << "the light pane writes nothing";
    std::vector<Objex*> top = grouped;
    for (int depth = 1; depth <= 3; ++depth) {
      SCOPED_TRACE(testing::Message() << depth << " deep");
      Objex* group = groupOf(top);
      ASSERT_NE(group, nullptr);
      top = {group};
      expectAlike(alone, seeNow(top));
    }
    ungroupAll(second);
  }
}

}  // namespace
