// The session engine: each command runs through the design window as the user gives it, and
// the rules are checked after it.
#include "SessionFuzz.h"

// The model's records name a field like a Qt keyword: they come before any Qt header.
#include "model/Attachments.h"
#include "model/Records.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <utility>

#include "ModelInvariants.h"
#include "app/AppController.h"
#include "app/PlanToolPaletteController.h"
#include "app/PlanViewActions.h"
#include "app/Win32EventHandler.h"
#include "app/ZLKDocument.h"
#include "app/ZLKDocumentController.h"
#include "app/ZLKDocumentView.h"
#include "app/ZLKWindowController.h"
#include "files/ByteStream.h"
#include "files/Clipboard.h"
#include "files/DesignFile.h"
#include "files/OutputDigest.h"
#include "files/Undo.h"
#include "inspectors/KeyEntryControllers.h"
#include "inspectors/MoveObjectsController.h"
#include "inspectors/PlanScaleController.h"
#include "inspectors/RotateObjectsController.h"
#include "inspectors/SheetController.h"
#include "inspectors/ValueFields.h"
#include "model/CommandCodes.h"
#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/Globals.h"
#include "model/Grouping.h"
#include "model/PlanarTransforms.h"
#include "model/Plants.h"
#include "model/Selection.h"
#include "model/ViewCommands.h"
#include "model/ViewProjection.h"
#include "platform/Alerts.h"
#include "tools/ToolCodes.h"
#include "tools/TrackingState.h"

namespace sessionfuzz {

Digest128 CurrentDesignBytes() {
  OutputDigest digest;
  gStream.outDigest = &digest;
  BeginOutputBuffer();
  WriteDesignToOutputBuffer();
  DigestHeldOutput();
  gStream.outDigest = nullptr;
  const OutputDigestValue value = digest.value();
  ReleaseOutputBuffer();
  return value.counted;
}

namespace {

const char* const kOpNames[] = {"kSelectAll", "kClick",  "kShiftClick", "kClickNothing", "kDrag",    "kDraw",
                                "kAttach",    "kDelete", "kCopy",       "kPaste",        "kCut",     "kGroup",
                                "kUngroup",   "kRotate", "kMove",       "kFlip",         "kFlipPlan", "kRotatePlan",
                                "kNudge",     "kKeyEntry", "kGrowth",   "kUndo",         "kRedo",    "kSaveReopen",
                                "kFloor"};
static_assert(sizeof(kOpNames) / sizeof(kOpNames[0]) == static_cast<size_t>(Op::kCount));

// The every-kind designs of the test data a session may start from.
const char* const kDesigns[] = {"every-kind-grouped-before-copy.pro", "every-kind-third-floor-floated.pro"};

// Names of the checks.
const char* const kInvariants = "ModelInvariants";
const char* const kStepStored = "AStepIsStoredExactlyWhenTheDesignChanged";
const char* const kUndoBefore = "UndoGivesBackTheDesignBeforeTheCommand";
const char* const kRedoAfter = "RedoGivesBackTheDesignAfterTheCommand";
const char* const kUndoSteps = "UndoAndRedoFollowTheStoredSteps";
const char* const kSaveReopen = "SaveAndReopenGiveTheSameDesign";
const char* const kGrowthShown = "TheGrowthStepperShowsTheDesignsLevel";
const char* const kOnWalls = "EveryAttachmentStandsOnItsWall";
const char* const kBoxes = "EveryBoxIsTheBoxOfItsObject";
const char* const kSelectedOffFloor = "NothingIsSelectedOffTheWorkingFloor";
const char* const kMarkedChanged = "TheDesignIsMarkedChangedExactlyWhenSaveWouldWriteAnother";
const char* const kReversedPair = "WallsDrawnTheOtherWayEndTheSame";
const char* const kMirroredPair = "TheMirroredSessionEndsMirrored";
const char* const kGroupedPair = "AUsersGroupsChangeNothingTheMembersDo";

// Known faults, mended on other branches.
const char* const kKnownDeckBox = "SteppedDeckBoxAfterATurn";
// Found by these sessions; those off the known list are mended and fail again if they return.
// A design read back (an undo snapshot, a saved file) differs from the one in memory that was
// written: a record's box the edit left unmeasured is measured by the read.
const char* const kFoundRestoredStepDiffers = "ADesignReadBackDiffersFromTheOneWritten";
const char* const kFoundWallBox = "AWallsBoxNotRefreshedAfterAPlanTurnKeyEntryOrJoin";

bool IsOp(const Command& c, Op op) { return c.op == op; }

// What the undo ring compares a design on: every byte of its write but the selection, the ID
// counters, the changed-since-saved flag and the settings that change with no step of their own.
using DesignBytes = Digest128;


// A command with its operands resolved against the design of the run that chose them: plan
// points and amounts, which the pairs replay with their points mirrored.
struct Resolved {
  Op op = Op::kSelectAll;
  float x1 = 0, z1 = 0, x2 = 0, z2 = 0;
  int p = 0, q = 0;
  float amount = 0;
  bool none = false;  // nothing to act on: the command is left out
};

// ---- The canonical form of a design ----
// Each object outside a user's group (a group's members stand in its place, however deep) and
// each child under it: its floor, its parent's kind, its kind and subtype, and its points as a
// set (their order left out: a wall drawn the other way holds the same points). IDs, the
// selection, the order of objects and which way an outline runs are left out.
struct Item {
  std::string key;
  std::vector<std::array<float, 3>> points;
};
using Canon = std::vector<Item>;

void Collect(const Objex* o, const std::string& floor, int16_t parentType, Canon* canon) {
  for (; o; o = o->next) {
    if (o->type == kObjGroup && o->subtype == 0) {
      Collect(o->firstChild, floor, parentType, canon);
      continue;
    }
    Item item;
    item.key = floor + "/" + std::to_string(parentType) + "/" + std::to_string(o->type) + ":" +
               std::to_string(o->subtype);
    for (const Poinz* p = o->firstPoint; p; p = p->next)
      item.points.push_back({p->position[0], p->position[1], p->position[2]});
    canon->push_back(std::move(item));
    Collect(o->firstChild, floor, o->type, canon);
  }
}

Canon CanonOf(const ZLKDocumentModel* model, bool mirrored) {
  Canon canon;
  for (const Layer* l = model->itsLayers; l; l = l->next) Collect(l->firstObject, l->name, 0, &canon);
  for (Item& item : canon) {
    if (mirrored)
      for (auto& p : item.points) p[0] = -p[0];
    std::sort(item.points.begin(), item.points.end(), [](const auto& a, const auto& b) {
      for (int i : {0, 2, 1}) {
        const long ra = std::lround(a[i] * 4), rb = std::lround(b[i] * 4);
        if (ra != rb) return ra < rb;
      }
      return false;
    });
  }
  return canon;
}

bool SamePoints(const Item& a, const Item& b) {
  if (a.points.size() != b.points.size()) return false;
  for (size_t i = 0; i < a.points.size(); ++i)
    for (int k = 0; k < 3; ++k) {
      const float tolerance = 0.05f + 1e-4f * std::fabs(a.points[i][k]);
      if (!(std::fabs(a.points[i][k] - b.points[i][k]) <= tolerance)) return false;
    }
  return true;
}

// Empty when the two designs hold the same; otherwise the first item of either that the other
// lacks.
std::string CompareCanon(const Canon& expected, const Canon& actual) {
  std::vector<bool> used(actual.size(), false);
  for (const Item& e : expected) {
    bool found = false;
    for (size_t i = 0; i < actual.size() && !found; ++i)
      if (!used[i] && actual[i].key == e.key && SamePoints(e, actual[i])) used[i] = found = true;
    if (!found) {
      std::ostringstream s;
      s << "missing " << e.key << " with " << e.points.size() << " points";
      if (!e.points.empty()) s << " from (" << e.points[0][0] << ", " << e.points[0][2] << ")";
      return s.str();
    }
  }
  for (size_t i = 0; i < actual.size(); ++i)
    if (!used[i]) {
      std::ostringstream s;
      s << "extra " << actual[i].key << " with " << actual[i].points.size() << " points";
      if (!actual[i].points.empty()) s << " from (" << actual[i].points[0][0] << ", " << actual[i].points[0][2] << ")";
      return s.str();
    }
  return {};
}

// ---- One run of a session ----

enum class Variant { kBase, kReversed, kMirrored, kGrouped };

class Session {
 public:
  Session(ZLKDocument* doc, ZLKWindowController* window, std::string savePath, std::string data, Variant variant,
          int depth)
      : doc_(doc), window_(window), savePath_(std::move(savePath)), data_(std::move(data)), variant_(variant),
        depth_(depth) {}

  // Starts from the set-up: a new design (or the every-kind one) in its units at its scale,
  // drawn as the variant draws it, a fresh history.
  bool start(const Setup& setup) {
    model_ = doc_->documentModel();
    gCurDocument = model_;
    gCurTool = kToolSelection;
    ResetTrackingState();
    // Nothing copied yet: a pair's session pastes only what it copied itself.
    FreeScrap();
    if (setup.design == 0) {
      // File > New, with nothing to save first.
      doc_->setDocumentEdited(false);
      ZLKDocumentController::sharedDocumentController().newDocument();
      gCurDocument = model_;
      DocState* ds = model_->itsDocState;
      ds->measureSystem = setup.metric ? kMeasureMetric : kMeasureImperial;
      if (setup.metric) SetDocStateMetricDefaults(ds);
    } else {
      const std::string path = data_ + "/" + kDesigns[(setup.design - 1) % 2];
      if (!doc_->readFromFile(path, "design")) {
        fault(kInvariants, "the design " + path + " could not be read");
        return false;
      }
      model_->itsDocState->measureSystem = setup.metric ? kMeasureMetric : kMeasureImperial;
    }
    window_->reinitializeDocumentUI();
    DocState* ds = model_->itsDocState;
    ds->snapToGrid = 0;
    PlanZoom(ds) = TopViewZoom(ds) = 1.0f;
    window_->resize(1000, 800);
    window_->show();
    view_ = window_->documentView();
    chooseScale(setup.scale);
    // The scale sheet keeps the plan's size on screen by its zoom: the session draws at zoom 1,
    // where a box and the plan points it holds are in the same units.
    PlanZoom(ds) = TopViewZoom(ds) = 1.0f;
    ds->snapToGrid = 0;
    view_->refreshVisibleView();
    QApplication::processEvents();
    if (setup.design == 0) drawDesign();
    if (variant_ == Variant::kGrouped) wrapInGroups();
    workOnFloor(0);
    SelectAllLayers(model_->itsLayers, kSelectOff, 0);
    gCurTool = kToolSelection;
    InitializeUndo();
    doc_->setDocumentEdited(false);
    noteSaved();
    states_ = {CurrentDesignBytes()};
    at_ = 0;
    return true;
  }

  // Resolves the command against the design (the base run) and runs it, then checks.
  void run(const Command& c, Resolved* r, bool resolve) {
    if (resolve) *r = resolveCommand(c);
    if (r->none) return;
    ++commands_;
    command_ = c;
    if (c.op == Op::kGrowth) grown_ = true;
    const DesignBytes before = CurrentDesignBytes();
    const int32_t slot = model_->itsCurrentUndo;
    const bool unstored = model_->itsUnstoredEdit;
    perform(*r);
    settle();
    check();
    const DesignBytes after = CurrentDesignBytes();
    const bool stored = model_->itsCurrentUndo != slot || (model_->itsUnstoredEdit && !unstored);
    switch (c.op) {
      case Op::kUndo:
      case Op::kRedo: {
        const bool back = c.op == Op::kUndo;
        const size_t target = back ? (at_ > 0 ? at_ - 1 : 0) : std::min(at_ + 1, states_.size() - 1);
        if (after != states_[target])
          fault(kUndoSteps, std::string(back ? "Undo" : "Redo") + " did not give back the design of step " +
                                std::to_string(target) + " of " + std::to_string(states_.size()));
        at_ = target;
        break;
      }
      case Op::kGrowth:
        // A growth step stores no step: the level and every plant change within the step standing.
        if (stored) fault(kStepStored, "a growth step stored a step");
        if (after != before) states_[at_] = after;
        break;
      case Op::kSaveReopen:
        if (after != before) fault(kSaveReopen, "the design reopened differs from the one saved");
        // A history begun afresh: what the growth steps kept out of the old one is gone.
        grown_ = false;
        states_ = {after};
        at_ = 0;
        break;
      default:
        if (stored != (after != before))
          fault(kStepStored,
                stored ? "a step was stored for a command that changed nothing"
                       : "the design changed and no step was stored");
        if (stored) {
          states_.resize(at_ + 1);
          states_.push_back(after);
          at_ = states_.size() - 1;
          // Undo gives back the design before, Redo the one after.
          trigger(window_->undoAction());
          if (CurrentDesignBytes() != before) fault(kUndoBefore, "Undo of it gave back another design");
          check();
          trigger(window_->redoAction());
          if (CurrentDesignBytes() != after) fault(kRedoAfter, "Redo of it gave back another design");
          check();
        } else if (after != before) {
          states_[at_] = after;
        }
        break;
    }
  }

  Canon end() const { return CanonOf(model_, variant_ == Variant::kMirrored); }
  std::vector<Fault> faults;
  size_t commands() const { return commands_; }

 private:
  // ---- Plan points of the variant ----
  float vx(float x) const { return variant_ == Variant::kMirrored ? -x : x; }
  // The widget position in the plan view of the plan point (x, z).
  QPoint at(float x, float z) const {
    float x1 = x, y1 = 0, z1 = z, x2 = x, y2 = 0, z2 = z;
    ConvertToIso(&x1, &y1, &z1, &x2, &y2, &z2, 0);
    // Rounded about the plan's origin, which the mirrored run mirrors about, and not about the
    // widget's corner (the view's origin lies on a whole pixel): a point halfway between two
    // pixels and its mirror image land on mirrored pixels.
    const NSPoint origin = view_->boundsOrigin();
    return QPoint(static_cast<int>(std::lround(x1) - std::lround(origin.x)),
                  static_cast<int>(std::lround(y1) - std::lround(origin.y)));
  }

  QMouseEvent* mouseEvent(QEvent::Type type, QPoint where, Qt::KeyboardModifiers modifiers) const {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    return new QMouseEvent(type, QPointF(where), view_->mapToGlobal(QPointF(where)), button, held, modifiers);
  }
  // A press, moves in steps and a release, at plan points given as the base run sees them.
  // The moves and the release are queued first: a tool that tracks the mouse in a loop of
  // its own takes them there, as it takes the user's.
  void drag(float x1, float z1, float x2, float z2, Qt::KeyboardModifiers modifiers = {},
            const QPoint* second = nullptr) {
    const QPoint from = at(vx(x1), z1), to = at(vx(x2), z2);
    if (from != to)
      for (int i = 1; i <= 4; ++i)
        QApplication::postEvent(view_, mouseEvent(QEvent::MouseMove, from + (to - from) * i / 4, modifiers));
    QApplication::postEvent(view_, mouseEvent(QEvent::MouseButtonRelease, to, modifiers));
    // A door's swing is chosen by a second click beside its wall.
    if (second) {
      QApplication::postEvent(view_, mouseEvent(QEvent::MouseMove, *second, modifiers));
      QApplication::postEvent(view_, mouseEvent(QEvent::MouseButtonPress, *second, modifiers));
      QApplication::postEvent(view_, mouseEvent(QEvent::MouseButtonRelease, *second, modifiers));
    }
    QMouseEvent* press = mouseEvent(QEvent::MouseButtonPress, from, modifiers);
    QApplication::sendEvent(view_, press);
    delete press;
    QApplication::processEvents();
  }
  void click(float x, float z, Qt::KeyboardModifiers modifiers = {}) { drag(x, z, x, z, modifiers); }
  void draw(uint16_t tool, float x1, float z1, float x2, float z2) {
    gCurTool = tool;
    drag(x1, z1, x2, z2);
    gCurTool = kToolSelection;
    closeSheet();
  }
  // A wall tool's click at (x, z); a door's swing chosen at (sx, sz).
  void attach(uint16_t tool, float x, float z, float sx, float sz) {
    gCurTool = tool;
    const QPoint swing = at(vx(sx), sz);
    drag(x, z, x, z, {}, tool == kToolDoor ? &swing : nullptr);
    gCurTool = kToolSelection;
    closeSheet();
  }

  void settle() {
    closeSheet();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gCurDocument = model_;
  }
  void closeSheet() {
    if (SheetController* s = SheetController::attachedSheet(window_)) s->cancelButton()->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  void ok() {
    SheetController* s = SheetController::attachedSheet(window_);
    if (!s) return;
    s->okButton()->click();
    if (SheetController::attachedSheet(window_) == s) s->cancelButton()->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  template <class T>
  T* sheet() const {
    return qobject_cast<T*>(SheetController::attachedSheet(window_));
  }
  void trigger(QAction* action) {
    window_->updateWindowState();
    if (action->isEnabled()) action->trigger();
    settle();
  }
  Win32EventHandler& handler() { return *Win32EventHandler::sharedEventHandler(); }

  void chooseScale(int16_t scale) {
    window_->planViewActions().perform(kTagSetPlanScale);
    if (auto* s = sheet<PlanScaleController>()) {
      if (QAbstractButton* b = s->scaleMatrix->button(scale)) b->click();
      ok();
    }
    closeSheet();
  }
  void workOnFloor(int floor) { handler().workOnFloorUsingCommand(kTagFirstFloor + floor); }

  // ---- The drawn design ----
  // Two floors: on the first an exterior wall of two segments drawn in one go, a second
  // exterior wall, an interior wall, a door, a window, a switch, a flood light and a sink on
  // them, a rectangle, an oval and a line; on the second an interior wall with a door and a
  // window and a rectangle. The reversed variant draws each wall from its other end.
  void wall(uint16_t tool, float x1, float z1, float x2, float z2) {
    if (variant_ == Variant::kReversed) std::swap(x1, x2), std::swap(z1, z2);
    draw(tool, x1, z1, x2, z2);
  }
  void drawDesign() {
    workOnFloor(0);
    wall(kToolExteriorWall, -200, -120, 150, -120);
    wall(kToolExteriorWall, 150, -60, 150, 110);
    wall(kToolInteriorWall, -200, 40, 20, 40);
    // Each click a little off the wall's centre line, inside: the side clicked is the side a
    // fixture takes, whichever way the wall was drawn.
    attach(kToolDoor, -120, -118, -100, -90);
    attach(kToolWindow, 60, -118, 0, 0);
    attach(kToolSwitch, 148, -20, 0, 0);
    attach(kToolFloodLight, 148, 70, 0, 0);
    attach(kToolSingleSink, -60, 42, 0, 0);
    draw(kToolRectangle, -180, 140, -100, 200);
    draw(kToolCircleOval, -60, 140, 0, 200);
    draw(kToolLine, 40, 150, 120, 210);
    workOnFloor(1);
    wall(kToolInteriorWall, -150, -60, 100, -60);
    attach(kToolDoor, -40, -58, -20, -30);
    attach(kToolWindow, 50, -58, 0, 0);
    draw(kToolRectangle, 120, 120, 200, 180);
    SelectAllLayers(model_->itsLayers, kSelectOff, 0);
  }
  // Each floor's objects put in a user's group, and that in another, `depth` deep.
  void wrapInGroups() {
    for (int floor : {0, 1}) {
      workOnFloor(floor);
      for (int i = 0; i < depth_; ++i) {
        handler().selectAllObjects();
        handler().groupObjects();
      }
      SelectAllLayers(model_->itsLayers, kSelectOff, 0);
    }
  }

  // ---- Resolving a command against the design ----
  // Points a click may aim at on the current floor: every point and every segment's middle of
  // each object outside groups and of the walls in them.
  std::vector<std::pair<float, float>> targets() const {
    std::vector<std::pair<float, float>> list;
    std::function<void(const Objex*)> add = [&](const Objex* o) {
      for (; o; o = o->next) {
        if (o->type == kObjGroup) {
          add(o->firstChild);
          continue;
        }
        for (const Poinz* p = o->firstPoint; p; p = p->next) {
          list.push_back({p->position[0], p->position[2]});
          if (p->next)
            list.push_back({(p->position[0] + p->next->position[0]) / 2, (p->position[2] + p->next->position[2]) / 2});
        }
      }
    };
    add(model_->itsCurLayer ? model_->itsCurLayer->firstObject : nullptr);
    return list;
  }
  // The wall segments of the current floor, in and out of groups: their ends.
  std::vector<std::array<float, 4>> wallSegments() const {
    std::vector<std::array<float, 4>> list;
    std::function<void(const Objex*)> add = [&](const Objex* o) {
      for (; o; o = o->next) {
        if (o->type == kObjGroup) add(o->firstChild);
        if (o->type != kObjWall) continue;
        for (const Poinz* p = o->firstPoint; p && p->next; p = p->next)
          list.push_back({p->position[0], p->position[2], p->next->position[0], p->next->position[2]});
      }
    };
    add(model_->itsCurLayer ? model_->itsCurLayer->firstObject : nullptr);
    return list;
  }

  Resolved resolveCommand(const Command& c) const {
    Resolved r;
    r.op = c.op;
    auto target = [&](Resolved* out) {
      const auto list = targets();
      if (list.empty()) return false;
      const auto& t = list[(c.a * 256u + c.b) % list.size()];
      out->x1 = t.first;
      out->z1 = t.second;
      return true;
    };
    auto onWall = [&](Resolved* out, float fraction) {
      const auto list = wallSegments();
      if (list.empty()) return false;
      const auto& s = list[(c.a * 256u + c.b) % list.size()];
      out->x1 = s[0] + (s[2] - s[0]) * fraction;
      out->z1 = s[1] + (s[3] - s[1]) * fraction;
      // Beside the wall, 30 units off it towards its right and on along it.
      const float length = std::hypot(s[2] - s[0], s[3] - s[1]);
      if (!(length > 1e-3f)) return false;
      const float ux = (s[2] - s[0]) / length, uz = (s[3] - s[1]) / length;
      out->x2 = out->x1 + 20 * ux - 30 * uz;
      out->z2 = out->z1 + 20 * uz + 30 * ux;
      // The click itself a little off the wall's centre line on that side: the side a
      // fixture stands on is the side clicked.
      out->x1 -= 2 * uz;
      out->z1 += 2 * ux;
      return true;
    };
    switch (c.op) {
      case Op::kClick:
      case Op::kShiftClick:
        r.none = !target(&r);
        break;
      case Op::kDrag: {
        static const float kOffsets[][2] = {{30, 0}, {0, -25}, {-40, 20}, {15, 15}, {-10, -30}, {45, -5}};
        r.none = !target(&r);
        r.x2 = r.x1 + kOffsets[c.c % 6][0];
        r.z2 = r.z1 + kOffsets[c.c % 6][1];
        break;
      }
      case Op::kDraw:
        r.p = c.a % 5;
        r.x1 = -240.0f + 40.0f * (c.b % 12);
        r.z1 = -200.0f + 40.0f * (c.c % 10);
        r.x2 = r.x1 + 60.0f + 10.0f * (c.a / 5 % 4);
        r.z2 = r.z1 + ((c.a / 20) % 2 ? 0.0f : 35.0f);
        break;
      case Op::kAttach:
        r.p = c.c % 6;
        r.none = !onWall(&r, 0.25f + 0.25f * (c.c / 6 % 3));
        break;
      case Op::kKeyEntry: {
        static const float kFactors[] = {1.25f, 0.8f, 1.1f, 0.9f};
        r.amount = kFactors[c.c % 4];
        r.none = !onWall(&r, 0.5f);
        break;
      }
      case Op::kRotate:
      case Op::kRotatePlan: {
        static const float kAngles[] = {90, 45, -30, 180, 15};
        r.amount = kAngles[c.a % 5];
        break;
      }
      case Op::kMove: {
        static const float kAcross[] = {12, -30, 0, 48}, kDown[] = {0, 18, -24, 6};
        r.x1 = kAcross[c.a % 4];
        r.z1 = kDown[c.b % 4];
        break;
      }
      case Op::kFlip:
      case Op::kFlipPlan:
      case Op::kGrowth:
      case Op::kFloor:
        r.p = c.a % 2;
        break;
      case Op::kNudge:
        r.p = c.a % 4;
        break;
      default:
        break;
    }
    return r;
  }

  // ---- Running a command ----
  void perform(const Resolved& r) {
    static const uint16_t kDrawTools[] = {kToolInteriorWall, kToolExteriorWall, kToolRectangle, kToolCircleOval,
                                          kToolLine};
    static const uint16_t kAttachTools[] = {kToolDoor,       kToolWindow,    kToolSwitch,
                                            kToolSingleSink, kToolFloodLight, kToolReceptacle110};
    const bool mirrored = variant_ == Variant::kMirrored;
    switch (r.op) {
      case Op::kSelectAll: handler().selectAllObjects(); break;
      case Op::kClick: click(r.x1, r.z1); break;
      case Op::kShiftClick: click(r.x1, r.z1, Qt::ShiftModifier); break;
      case Op::kClickNothing: click(280, -260); break;
      case Op::kDrag: drag(r.x1, r.z1, r.x2, r.z2); break;
      case Op::kDraw: draw(kDrawTools[r.p], r.x1, r.z1, r.x2, r.z2); break;
      case Op::kAttach: attach(kAttachTools[r.p], r.x1, r.z1, r.x2, r.z2); break;
      case Op::kDelete: handler().deleteObjects(); break;
      case Op::kCopy: handler().copyObjects(); break;
      case Op::kPaste: handler().pasteObjects(); break;
      case Op::kCut: handler().cutObjects(); break;
      case Op::kGroup: handler().groupObjects(); break;
      case Op::kUngroup: handler().ungroupObjects(); break;
      case Op::kRotate:
      case Op::kRotatePlan: {
        window_->planViewActions().perform(r.op == Op::kRotate ? kTagRotateObjects : kTagRotatePlan);
        if (auto* s = sheet<RotateObjectsController>()) {
          s->angleText->setText(QString::number(mirrored ? -r.amount : r.amount));
          ok();
        }
        break;
      }
      case Op::kMove:
        window_->planViewActions().perform(kTagMoveObjects);
        if (auto* s = sheet<MoveObjectsController>()) {
          SetFloatItem(s->horizDistText, mirrored ? -r.x1 : r.x1);
          SetFloatItem(s->vertDistText, r.z1);
          ok();
        }
        break;
      case Op::kFlip: handler().flipObjectsUsingCommand(r.p ? kCmdFlipVertical : kCmdFlipHorizontal); break;
      case Op::kFlipPlan: handler().flipPlanUsingCommand(r.p ? kCmdFlipPlanVertical : kCmdFlipPlanHorizontal); break;
      case Op::kNudge: {
        static const Qt::Key kKeys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right};
        int key = r.p;
        if (mirrored && key >= 2) key = 5 - key;
        QTest::keyClick(view_, kKeys[key]);
        break;
      }
      case Op::kKeyEntry: {
        gCurTool = kToolKeyEntry;
        click(r.x1, r.z1);
        gCurTool = kToolSelection;
        if (auto* s = sheet<KeyEntryController>()) {
          const float shown = ParseLengthText(s->lengthText->text().toStdString());
          if (std::isfinite(shown) && shown > 0) SetFloatItem(s->lengthText, shown * r.amount);
          if (QAbstractButton* both = s->locationButtons->button(1)) both->setChecked(true);
          s->linkButton->setChecked(false);
          ok();
        }
        break;
      }
      case Op::kGrowth: {
        // The stepper's buttons on the drawing-tools palette; a button at its end is off.
        PlanToolPaletteController& palette = PlanToolPaletteController::sharedPlanToolPaletteController();
        QToolButton* button = r.p ? palette.plantGrowthRightButton() : palette.plantGrowthLeftButton();
        if (button->isEnabled()) button->click();
        break;
      }
      case Op::kUndo: trigger(window_->undoAction()); break;
      case Op::kRedo: trigger(window_->redoAction()); break;
      case Op::kSaveReopen:
        if (doc_->saveDocumentAs()) {
          if (!doc_->readFromFile(savePath_, "design")) fault(kSaveReopen, "the saved design could not be read");
          noteSaved();
          window_->reinitializeDocumentUI();
          model_->itsDocState->snapToGrid = 0;
          view_->refreshVisibleView();
        } else {
          fault(kSaveReopen, "the design could not be saved");
        }
        break;
      case Op::kFloor: workOnFloor(r.p); break;
      case Op::kCount: break;
    }
  }

  // ---- The checks after a command ----
  void check() {
    gCurDocument = model_;
    const std::string invariants = modelcheck::Check();
    if (!invariants.empty()) fault(kInvariants, invariants);
    checkGrowthShown();
    checkSelectionOnTheWorkingFloor();
    checkChangeMark();
    for (const Layer* l = model_->itsLayers; l; l = l->next) {
      checkAttachments(l->firstObject);
      for (Objex* o = l->firstObject; o; o = o->next) checkBox(o);
    }
  }

  // The commands on the selection walk every shown floor: what is selected where the user does
  // not work would be taken with what the user selected.
  void checkSelectionOnTheWorkingFloor() {
    const std::string selected = modelcheck::SelectedOffTheWorkingFloor();
    if (!selected.empty()) fault(kSelectedOffFloor, selected);
  }

  // The design is marked changed when what Save would write, the view state left out, is not
  // what was last saved or opened; and no command marks it that changes nothing Save writes. (A
  // design edited and brought back by other edits stays marked, as a user expects.)
  void checkChangeMark() {
    const bool marked = doc_->isDocumentEdited();
    const Digest128 whole = SavedDesignDigest(true);
    if (!marked && SavedDesignDigest(false) != saved_[0])
      fault(kMarkedChanged, "the design changed and is not marked");
    else if (marked && !lastMarked_ && whole == lastWhole_)
      fault(kMarkedChanged, "the design was marked changed, and Save would write what it wrote before");
    lastMarked_ = marked;
    lastWhole_ = whole;
  }
  void noteSaved() {
    saved_ = {SavedDesignDigest(false), SavedDesignDigest(true)};
    lastMarked_ = false;
    lastWhole_ = saved_[1];
  }

  void checkGrowthShown() {
    const DocState* ds = model_->itsDocState;
    const int most = std::max<int>(1, model_->itsMaximumPlantAge);
    const float raw = ds->plantAge + 0.5f;
    int level = std::isfinite(raw) && raw < most ? static_cast<int>(raw) : most;
    if (level <= 0) level = 1;
    for (const QProgressBar* shown : {window_->plantGrowthLevelIndicator(),
                                      PlanToolPaletteController::sharedPlanToolPaletteController().plantGrowthLevelIndicator()})
      if (shown->value() != level)
        fault(kGrowthShown, "a stepper shows " + std::to_string(shown->value()) + ", the design's level is " +
                                std::to_string(level));
    if (!PlantsAgreeWithGrowthControl(model_)) fault(kGrowthShown, "a plant stands at another level than the control");
  }

  void checkAttachments(const Objex* o) {
    for (; o; o = o->next) {
      checkAttachments(o->firstChild);
      if (o->type != kObjWall) continue;
      for (const Objex* c = o->firstChild; c; c = c->next) {
        const DoorWindowData* d = AttachmentData(c);
        if (!d || !d->anchorStart || !d->anchorEnd || !c->firstPoint || !c->firstPoint->next) continue;
        const float ax = d->anchorStart->position[0], az = d->anchorStart->position[2];
        const float dx = d->anchorEnd->position[0] - ax, dz = d->anchorEnd->position[2] - az;
        const float length = std::hypot(dx, dz);
        if (!(length > 1e-3f)) continue;
        for (const Poinz* p : {c->firstPoint, c->firstPoint->next}) {
          const float px = p->position[0] - ax, pz = p->position[2] - az;
          const float along = (px * dx + pz * dz) / length, off = (pz * dx - px * dz) / length;
          const float tolerance = 0.5f + 1e-4f * length;
          // A refit keeps an attachment that sticks out up to 5 past either end.
          const float beyond = tolerance + 5;
          if (!(std::fabs(off) <= tolerance) || !(along >= -beyond) || !(along <= length + beyond)) {
            std::ostringstream s;
            s << "attachment " << c->objectID << " (kind " << c->type << ") stands " << off << " off wall "
              << o->objectID << " and " << along << " along its segment of " << length;
            fault(kOnWalls, s.str());
            break;
          }
        }
      }
    }
  }

  // The object's box is refreshed with every edit: it holds every point of the object (a
  // label stands at the box, the automatic dimensions measure it).
  void checkBox(Objex* o) {
    const FloatRect box = o->bounds;
    if (o->type == kObjGroup) {
      for (Objex* c = o->firstChild; c; c = c->next) checkBox(c);
      return;
    }
    for (const Poinz* p = o->firstPoint; p; p = p->next) {
      const float x = p->position[0], z = p->position[2];
      auto within = [](float v, float lo, float hi) {
        const float tolerance = 0.05f + 1e-4f * std::fabs(v);
        return v >= std::min(lo, hi) - tolerance && v <= std::max(lo, hi) + tolerance;
      };
      if (!within(x, box.floatLeft, box.floatRight) || !within(z, box.floatTop, box.floatBottom)) {
        std::ostringstream s;
        s << "object " << o->objectID << " (kind " << o->type << ") has the box (" << box.floatLeft << ", "
          << box.floatTop << ", " << box.floatRight << ", " << box.floatBottom << ") without its point (" << x << ", "
          << z << ")";
        fault(kBoxes, s.str(), hasDeck(o) ? kKnownDeckBox : o->type == kObjWall ? kFoundWallBox : "");
        return;
      }
    }
  }
  static bool hasDeck(const Objex* o) {
    if (o->type == kObjDeck) return true;
    for (const Objex* c = o->firstChild; c; c = c->next)
      if (hasDeck(c)) return true;
    return false;
  }

 public:
  void fault(const std::string& check, const std::string& text, std::string known = "") {
    // The growth steps keep the level out of the stored steps, and Undo and Redo bring every
    // plant to the level shown: after one, a step given back holds the plants at that level, not
    // as it was stored. Their agreement with the control is checked after every command instead.
    if (grown_ && (check == kUndoBefore || check == kRedoAfter || check == kUndoSteps)) return;
    if (known.empty() &&
        (check == kUndoBefore || check == kRedoAfter || check == kUndoSteps || check == kSaveReopen))
      known = kFoundRestoredStepDiffers;
    size_t& seen = seen_[check];
    if (++seen > 3) return;  // the first few of a rule tell it
    const std::string during = command_.op < Op::kCount ? kOpNames[static_cast<int>(command_.op)] : "set-up";
    faults.push_back({check, known, commands_, during + ": " + text});
  }

 private:
  ZLKDocument* doc_;
  ZLKWindowController* window_;
  std::string savePath_, data_;
  Variant variant_;
  int depth_;
  ZLKDocumentModel* model_ = nullptr;
  ZLKDocumentView* view_ = nullptr;
  std::vector<DesignBytes> states_;  // the design at each stored step since the history began
  size_t at_ = 0;                    // the step the design stands at
  size_t commands_ = 0;
  Command command_{Op::kCount, 0, 0, 0};
  bool grown_ = false;
  std::map<std::string, size_t> seen_;
  std::array<Digest128, 2> saved_{};  // the design last saved or opened, without and with its view
  bool lastMarked_ = false;           // the mark and the design at the last check
  Digest128 lastWhole_{};
};

// The commands a user's group around the whole design takes as the design takes them: those
// on the whole selection, the plan, the floor, the history and the file.
bool ActsOnTheWhole(Op op) {
  switch (op) {
    case Op::kSelectAll: case Op::kClickNothing: case Op::kDelete: case Op::kCopy: case Op::kPaste: case Op::kCut:
    case Op::kRotate: case Op::kMove: case Op::kFlip: case Op::kFlipPlan: case Op::kRotatePlan: case Op::kNudge:
    case Op::kGrowth: case Op::kUndo: case Op::kRedo: case Op::kSaveReopen: case Op::kFloor:
      return true;
    default:
      return false;
  }
}

}  // namespace

const std::vector<std::string>& KnownFaults() {
  static const std::vector<std::string> known = {};
  return known;
}

bool IsKnown(const Fault& fault) {
  const std::vector<std::string>& known = KnownFaults();
  return !fault.known.empty() && std::find(known.begin(), known.end(), fault.known) != known.end();
}

void Decode(const uint8_t* data, size_t size, Setup* setup, std::vector<Command>* commands) {
  commands->clear();
  *setup = {};
  if (size >= 1) {
    setup->design = data[0] % 3;
    setup->metric = (data[0] / 3) % 2;
  }
  if (size >= 2) setup->scale = static_cast<int16_t>(8 + data[1] % 4);
  for (size_t at = 2; at + 4 <= size && commands->size() < kMaxCommands; at += 4)
    commands->push_back({static_cast<Op>(data[at] % static_cast<uint8_t>(Op::kCount)), data[at + 1], data[at + 2],
                         data[at + 3]});
}

std::vector<Command> Draw(uint32_t seed, size_t n, Setup* setup) {
  std::mt19937 random(seed);
  auto byte = [&] { return static_cast<uint8_t>(random() & 0xFF); };
  std::vector<uint8_t> bytes(2 + 4 * n);
  for (uint8_t& b : bytes) b = byte();
  std::vector<Command> commands;
  Decode(bytes.data(), bytes.size(), setup, &commands);
  // Drawn sessions may run longer than fuzz input.
  for (size_t at = 2 + 4 * commands.size(); commands.size() < n; at += 4)
    commands.push_back({static_cast<Op>(bytes[at] % static_cast<uint8_t>(Op::kCount)), bytes[at + 1], bytes[at + 2],
                        bytes[at + 3]});
  return commands;
}

std::string Describe(const std::vector<Command>& commands) {
  std::ostringstream s;
  for (size_t i = 0; i < commands.size(); ++i)
    s << (i ? ", " : "") << "{Op::" << kOpNames[static_cast<int>(commands[i].op)] << ", " << int(commands[i].a) << ", "
      << int(commands[i].b) << ", " << int(commands[i].c) << "}";
  return s.str();
}

Runner::Runner(ZLKDocument* doc, ZLKWindowController* window, std::string folder, std::string data)
    : doc_(doc), window_(window), folder_(std::move(folder)), data_(std::move(data)) {
  // The program's registered defaults (plan colours among them), as at start-up.
  AppController::initialize();
  InstallSheetHooks();
}

std::vector<Fault> Runner::run(const Setup& setup, const std::vector<Command>& commands, uint8_t pairs,
                               Tally* tally) {
  ScopedAlertRecorder alerts;
  // File > Save As answers the session's own file.
  auto& controller = ZLKDocumentController::sharedDocumentController();
  const auto savedChooser = controller.chooseSavePath;
  const std::string savePath = folder_ + "/session.pro";
  controller.chooseSavePath = [savePath](const std::string&) { return savePath; };
  struct PutBack {
    std::function<void()> f;
    ~PutBack() { f(); }
  } putBack{[&] { controller.chooseSavePath = savedChooser; }};
  std::vector<Fault> faults;
  auto session = [&](Variant variant, int depth, const std::vector<Command>& list, std::vector<Resolved>* resolved,
                     bool resolve, Canon* end) {
    Session s(doc_, window_, savePath, data_, variant, depth);
    if (tally) ++tally->sessions;
    if (s.start(setup)) {
      if (resolve) resolved->assign(list.size(), {});
      for (size_t i = 0; i < list.size() && i < resolved->size(); ++i) s.run(list[i], &(*resolved)[i], resolve);
      *end = s.end();
    }
    if (tally) tally->commands += s.commands();
    faults.insert(faults.end(), s.faults.begin(), s.faults.end());
  };
  std::vector<Resolved> resolved;
  Canon base;
  session(Variant::kBase, 0, commands, &resolved, true, &base);
  if (setup.design != 0) return faults;

  auto compare = [&](const Canon& expected, const Canon& actual, const char* check, std::string known) {
    const std::string difference = CompareCanon(expected, actual);
    if (!difference.empty()) faults.push_back({check, std::move(known), commands.size(), difference});
  };
  if (pairs & kReversed) {
    Canon end;
    session(Variant::kReversed, 0, commands, &resolved, false, &end);
    compare(base, end, kReversedPair, "");
  }
  if (pairs & kMirrored) {
    // A pasted copy stands off its original by the same offset on either side: a session that
    // pastes is not mirrored by its mirror.
    if (std::none_of(commands.begin(), commands.end(), [](const Command& c) { return IsOp(c, Op::kPaste); })) {
      Canon end;
      session(Variant::kMirrored, 0, commands, &resolved, false, &end);
      compare(base, end, kMirroredPair, "");
    }
  }
  if (pairs & kGrouped) {
    std::vector<Command> whole;
    for (const Command& c : commands)
      if (ActsOnTheWhole(c.op)) whole.push_back(c);
    std::vector<Resolved> wholeResolved;
    Canon plain, grouped;
    session(Variant::kBase, 0, whole, &wholeResolved, true, &plain);
    const int depth = 1 + static_cast<int>(commands.size() % 3);
    session(Variant::kGrouped, depth, whole, &wholeResolved, false, &grouped);
    compare(plain, grouped, kGroupedPair, "");
  }
  return faults;
}

}  // namespace sessionfuzz
