// The session engine: each command runs through the design window as the user gives it, and
// the rules are checked after it.
#include "SessionFuzz.h"

// The model's records name a field like a Qt keyword: they come before any Qt header.
#include "model/Attachments.h"
#include "model/Records.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <utility>

#include "ModelInvariants.h"
#include "app/AppController.h"
#include "app/LVPropertiesSheets.h"
#include "app/PlanToolPaletteController.h"
#include "app/PlanViewActions.h"
#include "app/Win32EventHandler.h"
#include "app/ZLKDocument.h"
#include "app/ZLKDocumentController.h"
#include "app/ZLKDocumentView.h"
#include "app/ZLKWindowController.h"
#include "building3d/Plants3D.h"
#include "files/ByteStream.h"
#include "files/Clipboard.h"
#include "files/DesignFile.h"
#include "files/OutputDigest.h"
#include "files/Undo.h"
#include "content/ContentView.h"
#include "inspectors/CeilingBuilderController.h"
#include "inspectors/GridPropertiesController.h"
#include "inspectors/InspectorController.h"
#include "inspectors/KeyEntryControllers.h"
#include "inspectors/MoveObjectsController.h"
#include "inspectors/MeasurementUnitsController.h"
#include "inspectors/PlanScaleController.h"
#include "inspectors/PlanSettingsSheets.h"
#include "inspectors/PlantSheets.h"
#include "inspectors/ReadoutFormatControls.h"
#include "inspectors/RotateObjectsController.h"
#include "inspectors/SheetController.h"
#include "inspectors/SmallControls.h"
#include "inspectors/TextEntryController.h"
#include "inspectors/ValueFields.h"
#include "model/CommandCodes.h"
#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/Globals.h"
#include "model/Grouping.h"
#include "model/HitTest.h"
#include "model/LineGeometry.h"
#include "model/PlanarTransforms.h"
#include "model/Plants.h"
#include "model/DimensionRecords.h"
#include "model/Selection.h"
#include "model/Services.h"
#include "model/ViewCommands.h"
#include "model/ViewProjection.h"
#include "platform/Alerts.h"
#include "tools/DoorWindowTools.h"
#include "tools/ModalEvents.h"
#include "tools/PointEvaluation.h"
#include "tools/ToolCodes.h"
#include "tools/TrackingState.h"

namespace sessionfuzz {

Digest128 CurrentDesignBytes() { return DesignAloneDigest(); }

namespace {

const char* const kOpNames[] = {"kSelectAll", "kClick",  "kShiftClick", "kClickNothing", "kDrag",    "kDraw",
                                "kAttach",    "kDelete", "kCopy",       "kPaste",        "kCut",     "kGroup",
                                "kUngroup",   "kRotate", "kMove",       "kFlip",         "kFlipPlan", "kRotatePlan",
                                "kNudge",     "kKeyEntry", "kGrowth",   "kUndo",         "kRedo",    "kSaveReopen",
                                "kFloor",     "kDrawFrom", "kMirror",     "kToFloor",      "kEscape",  "kTool",
                                "kFlipTwice", "kRotateFour", "kScale",    "kUnits",        "kCeiling", "kProjection",
                                "kFile",      "kInspect",  "kCeilingBuilder", "kInsertSteps", "kClose"};
static_assert(sizeof(kOpNames) / sizeof(kOpNames[0]) == static_cast<size_t>(Op::kCount));

// Told before (true) and after (false) a check the sampling chose, where one is told.
struct HiddenChecks {
  void (*tell)(bool);
  explicit HiddenChecks(void (*t)(bool)) : tell(t) {
    if (tell) tell(true);
  }
  ~HiddenChecks() {
    if (tell) tell(false);
  }
  HiddenChecks(const HiddenChecks&) = delete;
  HiddenChecks& operator=(const HiddenChecks&) = delete;
};

// The every-kind designs of the test data a session may start from.
const char* const kDesigns[] = {"every-kind-grouped-before-copy.pro", "every-kind-third-floor-floated.pro"};

// The objects a session's design may grow to before the session ends: thirty times those of the
// largest start design.
constexpr size_t kMostObjects = 5000;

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
const char* const kRoundTrip = "FlipTwiceAndFourQuarterTurnsGiveBackTheDesign";
const char* const kNothingRemoved = "NoObjectIsRemovedUnsaid";
const char* const kStairsReach = "EveryStairReachesTheFloorItServes";
const char* const kDimensionText = "EveryDimensionsTextStandsAtIt";
const char* const kReadoutOwn = "TheInspectorShowsTheSelectionsOwnValues";
const char* const kDimensionSide = "EveryWallDimensionStaysOnTheSideItsOutlineGivesIt";
const char* const kToolGivenBack = "AWallToolThatHandsItsPressOnIsGivenBack";

// Known faults, mended on other branches.
const char* const kKnownDeckBox = "SteppedDeckBoxAfterATurn";
// An attachment a refit removes as "not long enough" though its segment holds it.
const char* const kKnownAttachmentRemoved = "AttachmentRemovedThoughItsSegmentHoldsIt";
// A command other than a selection leaves objects selected on a floor not worked on.
const char* const kKnownSelectedOffFloor = "ObjectsSelectedOnAnotherFloor";
// Redo of a drawn wall gives back another design.
const char* const kKnownRedoOfADrawnWall = "RedoOfADrawnWallDiffers";
// Found by these sessions; those off the known list are mended and fail again if they return.
// A design read back (an undo snapshot, a saved file) differs from the one in memory that was
// written: a record's box the edit left unmeasured is measured by the read.
const char* const kFoundRestoredStepDiffers = "ADesignReadBackDiffersFromTheOneWritten";
const char* const kFoundWallBox = "AWallsBoxNotRefreshedAfterAPlanTurnKeyEntryOrJoin";


// The tools of kDraw and kDrawFrom: the interior and exterior walls, the box, the oval and the line.
const uint16_t kDrawTools[] = {kToolInteriorWall, kToolExteriorWall, kToolRectangle, kToolCircleOval, kToolLine};

// The tools of kTool: decks, roofs, the skylight, stairways, the fence, text, the dimension,
// the camera and the curved wall.
const uint16_t kTools[] = {kToolDeckWithRailing, kToolDeckWithoutRailing, kToolGableRoof, kToolHipRoof, kToolHipGableRoof,
                           kToolSkylight, kToolStraightStairway, kToolDeckStraightStairway, kToolFence, kToolText,
                           kToolDimension, kToolViewPoint, kToolCurvedWall};
constexpr uint8_t kToolCount = sizeof(kTools) / sizeof(kTools[0]);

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
  // A transform given with nothing selected on the working floor clicks an object first.
  bool select = false;
  float sx = 0, sz = 0;
  // Where the end a key entry moved stood in the base run (noted as the base run answers).
  mutable std::array<float, 2> movedEnd{};
  mutable bool movedEndKnown = false;
  // The base run found the segment's ends unmarked and took both ends.
  mutable bool bothEnds = false;
};

// ---- The canonical form of a design ----
// Each object outside a user's group (a group's members stand in its place, however deep) and
// each child under it: its floor, its parent's kind, its kind and subtype, and its points as a
// set (their order left out: a wall drawn the other way holds the same points). IDs, the
// selection, the order of objects and which way an outline runs are left out.
struct Item {
  std::string key;
  std::vector<std::array<float, 3>> points;
  std::vector<std::array<float, 3>> selected;  // the points selected, as a set (kept apart from the shape)
  // The farthest any coordinate of the objects it stands under reaches from the origin: an
  // attachment's points are worked out along its wall, with the float noise of the wall's
  // coordinates.
  float under = 0;
};
using Canon = std::vector<Item>;

void Collect(const Objex* o, const std::string& floor, int16_t parentType, Canon* canon, bool plants, float under = 0) {
  for (; o; o = o->next) {
    if (!plants && o->type == kObjPlant) continue;
    if (o->type == kObjGroup && o->subtype == 0) {
      Collect(o->firstChild, floor, parentType, canon, plants, under);
      continue;
    }
    Item item;
    item.key = floor + "/" + std::to_string(parentType) + "/" + std::to_string(o->type) + ":" +
               std::to_string(o->subtype);
    item.under = under;
    float far = under;
    for (const Poinz* p = o->firstPoint; p; p = p->next)
      far = std::max({far, std::fabs(p->position[0]), std::fabs(p->position[1]), std::fabs(p->position[2])});
    // A text's box runs along the plan's x axis however the design is mirrored: it is
    // compared by its words' kind alone.
    for (const Poinz* p = o->type == kObjText ? nullptr : o->firstPoint; p; p = p->next) {
      item.points.push_back({p->position[0], p->position[1], p->position[2]});
      if (p->selected) item.selected.push_back(item.points.back());
    }
    canon->push_back(std::move(item));
    Collect(o->firstChild, floor, o->type, canon, plants, far);
  }
}

Canon CanonOf(const ZLKDocumentModel* model, bool mirrored, bool withoutPlants = false) {
  Canon canon;
  for (const Layer* l = model->itsLayers; l; l = l->next) Collect(l->firstObject, l->name, 0, &canon, !withoutPlants);
  const auto byPlace = [](const auto& a, const auto& b) {
    for (int i : {0, 2, 1}) {
      const long ra = std::lround(a[i] * 4), rb = std::lround(b[i] * 4);
      if (ra != rb) return ra < rb;
    }
    return false;
  };
  for (Item& item : canon) {
    if (mirrored) {
      for (auto& p : item.points) std::swap(p[0], p[2]);
      for (auto& p : item.selected) std::swap(p[0], p[2]);
    }
    std::sort(item.points.begin(), item.points.end(), byPlace);
    std::sort(item.selected.begin(), item.selected.end(), byPlace);
  }
  return canon;
}

bool SamePoints(const Item& a, const Item& b) {
  const size_t n = a.points.size();
  if (b.points.size() != n) return false;
  // The noise of float work grows with the point's distance from the origin in every coordinate
  // alike: a level wall typed ever longer drifts off its line by the float error of its length.
  const float under = std::max(a.under, b.under);
  const auto near = [under](const std::array<float, 3>& p, const std::array<float, 3>& q) {
    const float far = std::max({under, std::fabs(p[0]), std::fabs(p[1]), std::fabs(p[2])});
    const float tolerance = 0.05f + 1e-4f * far;
    for (int k = 0; k < 3; ++k) {
      if (!(std::fabs(p[k] - q[k]) <= tolerance)) return false;
    }
    return true;
  };
  // Sorted alike, the points pair up in order, but for one whose twin's coordinate stands at the
  // half of a quarter unit, where float noise rounds it the other way for the sort: that point is
  // looked for among the others.
  std::vector<bool> used(n, false);
  for (size_t i = 0; i < n; ++i) {
    if (!used[i] && near(a.points[i], b.points[i])) {
      used[i] = true;
      continue;
    }
    bool found = false;
    for (size_t j = 0; j < n && !found; ++j)
      if (!used[j] && near(a.points[i], b.points[j])) used[j] = found = true;
    if (!found) return false;
  }
  return true;
}

// Whether the two designs have the same points selected: each selected point by its object's
// kind and its place, whatever the order of objects.
bool SameSelection(const Canon& a, const Canon& b) {
  using Selected = std::pair<std::string, std::array<long, 3>>;
  const auto list = [](const Canon& canon) {
    std::vector<Selected> out;
    for (const Item& item : canon)
      for (const auto& p : item.selected)
        out.push_back({item.key, {std::lround(p[0] * 4), std::lround(p[2] * 4), std::lround(p[1] * 4)}});
    std::sort(out.begin(), out.end());
    return out;
  };
  const std::vector<Selected> x = list(a), y = list(b);
  if (x.size() != y.size()) return false;
  const auto near = [](const Selected& p, const Selected& q) {
    if (p.first != q.first) return false;
    for (int k = 0; k < 3; ++k)
      if (std::abs(p.second[k] - q.second[k]) > 1) return false;
    return true;
  };
  // In order, but for a point whose rounding put it elsewhere in the sort than its twin's.
  std::vector<bool> used(y.size(), false);
  for (size_t i = 0; i < x.size(); ++i) {
    if (!used[i] && near(x[i], y[i])) {
      used[i] = true;
      continue;
    }
    bool found = false;
    for (size_t j = 0; j < y.size() && !found; ++j)
      if (!used[j] && near(x[i], y[j])) used[j] = found = true;
    if (!found) return false;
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

// Whether the widget draws what the program holds itself (its own painting, or a list view of
// one of its models).
bool DrawnByTheProgram(const QWidget* w) {
  return dynamic_cast<const ZLKDocumentView*>(w) || dynamic_cast<const ContentView*>(w) ||
         dynamic_cast<const GridStyleView*>(w) || dynamic_cast<const LVDirectionAngleView*>(w) ||
         dynamic_cast<const LVOverheadAngleView*>(w) || dynamic_cast<const ElevationSlider*>(w) ||
         dynamic_cast<const BaseImageView*>(w) || dynamic_cast<const QAbstractItemView*>(w);
}

enum class Variant { kBase, kReversed, kMirrored, kGrouped };

// `visit` on each object of the list from `first` on, a group's members at any depth in the
// group's place (groups themselves are not visited).
void ForEachOutsideGroups(const Objex* first, const std::function<void(const Objex*)>& visit) {
  for (const Objex* o = first; o; o = o->next) {
    if (o->type == kObjGroup) ForEachOutsideGroups(o->firstChild, visit);
    else visit(o);
  }
}
// Whether a plan coordinate lies halfway between two pixels of the session's zoom of 1, to within
// the plan's float noise.
bool OnHalfUnit(float v) { return std::fabs(std::fabs(v - std::trunc(v)) - 0.5f) < 1e-3f; }
// The plan distance from (x, z) to the nearest point of the segment from a to b; infinite for a
// segment of no length.
float DistanceToSegment(float x, float z, const Poinz* a, const Poinz* b) {
  const float ax = a->position[0], az = a->position[2], bx = b->position[0], bz = b->position[2];
  const float length = std::hypot(bx - ax, bz - az);
  if (!(length > 0)) return std::numeric_limits<float>::infinity();
  const float t = std::clamp(((x - ax) * (bx - ax) + (z - az) * (bz - az)) / (length * length), 0.0f, 1.0f);
  return std::hypot(x - (ax + t * (bx - ax)), z - (az + t * (bz - az)));
}

// The settings a start design was made with (the growth level and the projection's years, the
// tools' defaults, the view), which reading its snapshot back leaves as they stand: a session
// that reads it back puts them in place first, so that it starts as the session that made it
// did, whatever the sessions before it left.
// The ceiling builder's sizes, which the program keeps for the process rather than the design
// (the last thicknesses built with): a session starts from the ones the process started with,
// or the ones its start design was made with, not the ones a session before it typed (a pair's
// base run, whose typed thickness the mirrored run would have typed over again).
struct BuilderSizes {
  float values[9] = {};
  int16_t join = 0;
  static BuilderSizes Now() {
    return {{gFlooringThickness, gFlooringElevation, gFlooringExtension, gCeilingThickness, gCeilingElevation,
             gCeilingExtension, gSoffitThickness, gSoffitElevation, gSoffitExtension},
            gSoffitConfig};
  }
  void put() const {
    float* const to[9] = {&gFlooringThickness, &gFlooringElevation, &gFlooringExtension,
                          &gCeilingThickness,  &gCeilingElevation,  &gCeilingExtension,
                          &gSoffitThickness,   &gSoffitElevation,   &gSoffitExtension};
    for (int i = 0; i < 9; ++i) *to[i] = values[i];
    gSoffitConfig = join;
  }
};
const BuilderSizes kProcessBuilderSizes = BuilderSizes::Now();

struct StartSettings {
  bool known = false;
  DocState docState{};
  int16_t maximumPlantAge = 0;
  BuilderSizes builder;
};

class Session {
 public:
  Session(ZLKDocument* doc, ZLKWindowController* window, std::string savePath, std::string data, Variant variant,
          int depth)
      : doc_(doc), window_(window), savePath_(std::move(savePath)), data_(std::move(data)), variant_(variant),
        depth_(depth) {}

  // Starts from the set-up: a new design (or the every-kind one) in its units at its scale,
  // drawn as the variant draws it, a fresh history. A design made once is kept in `cache`
  // (a file of the session folder), with its settings in `settings`, and read back from them
  // by the next session of its kind.
  bool start(const Setup& setup, std::string* cache, StartSettings* settings) {
    plain_ = setup.plain;
    model_ = doc_->documentModel();
    gCurDocument = model_;
    gCurTool = kToolSelection;
    ResetTrackingState();
    // Nothing copied yet: a pair's session pastes only what it copied itself.
    FreeScrap();
    view_ = window_->documentView();
    // The plan and the panes around it are drawn once at the session's end, not after every
    // event.
    view_->setAttribute(Qt::WA_UpdatesDisabled, true);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->updatesEnabled()) w->setUpdatesEnabled(false);
    if (cache && !cache->empty()) {
      doc_->setDocumentEdited(false);
      if (settings && settings->known) {
        *model_->itsDocState = settings->docState;
        model_->itsMaximumPlantAge = settings->maximumPlantAge;
        settings->builder.put();
      }
      // A restored design is measured at the zoom the window shows: the one the start design
      // was kept at (zoom 1), whatever the session before left.
      PlanZoom(model_->itsDocState) = TopViewZoom(model_->itsDocState) = 1.0f;
      if (!RestoreState(cache->c_str())) {
        fault(kInvariants, "the start design " + *cache + " could not be read back");
        return false;
      }
      gCurDocument = model_;
      window_->reinitializeDocumentUI();
      // A window new to the start design (another runner made it) is shown as make() shows it.
      if (!window_->isVisible()) {
        window_->resize(1000, 800);
        window_->show();
      }
      // One design serves every plan scale: drawn at zoom 1, its points are the same at each.
      chooseScale(setup.scale);
    } else {
      kProcessBuilderSizes.put();
      if (!make(setup)) return false;
    }
    DocState* ds = model_->itsDocState;
    PlanZoom(ds) = TopViewZoom(ds) = 1.0f;
    ds->snapToGrid = 0;
    workOnFloor(0);
    SelectAllLayers(model_->itsLayers, kSelectOff, 0);
    gCurTool = kToolSelection;
    if (cache && cache->empty()) {
      const std::string path = savePath_ + ".start-" + std::to_string(reinterpret_cast<uintptr_t>(cache));
      if (SaveState(path.c_str())) {
        *cache = path;
        if (settings) *settings = {true, *ds, model_->itsMaximumPlantAge, BuilderSizes::Now()};
      }
    }
    InitializeUndo();
    doc_->setDocumentEdited(false);
    states_.clear();
    current_ = noteSaved();
    keepState(0, current_);
    saved_ = current_;
    at_ = 0;
    noteSelection();
    servingStairs_ = stairsReachingTheirCeiling();
    return true;
  }

  // The start design made afresh: opened or drawn by the tools.
  bool make(const Setup& setup) {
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
    chooseScale(setup.scale);
    // The scale sheet keeps the plan's size on screen by its zoom: the session draws at zoom 1,
    // where a box and the plan points it holds are in the same units.
    PlanZoom(ds) = TopViewZoom(ds) = 1.0f;
    ds->snapToGrid = 0;
    view_->refreshVisibleView();
    QApplication::processEvents();
    // Drawn with undo off, as a user may set it: no step of the making is kept (the session's
    // history begins at its start), and none is written.
    const uint8_t undoWasActive = gUndoActive;
    gUndoActive = 0;
    if (setup.design != 0) spreadOverFloors();
    if (setup.plain) drawPlainDesign();
    else drawDesign();
    if (!setup.plain) growTo(setup);
    if (variant_ == Variant::kGrouped) wrapInGroups();
    gUndoActive = undoWasActive;

    return true;
  }

  // Resolves the command against the design (the base run) and runs it, then checks.
  void run(const Command& c, Resolved* r, bool resolve) {
    if (resolve) *r = resolveCommand(c);
    if (r->none) return;
    switch (r->op) {
      case Op::kFlipTwice:
      case Op::kRotateFour: {
        // Each flip or turn is a command of its own, checked as any other; together they give
        // back the design's bytes.
        // The design's bytes after the last command are held (current_), and after each turn.
        const DesignBytes start = current_;
        const Canon startShape = CanonOf(model_, false);
        Resolved one = *r;
        // Where the click aiming them stands at the reach of the pick beside a segment on a
        // half-unit line, the first of them parts the mirrored pair (measured before the click).
        aimedBesideALineAtAHalfUnit_ =
            halfwayTies && one.select && aimTransforms && besideALineAtAHalfUnitAtThePicksReach(one.sx, one.sz);
        // The object a flip or turn clicks first, with nothing selected, is clicked once, before
        // the places are looked at (its points are the ones that move), and stays selected for
        // the rest: a click at the point it stood at before the turn would select another or none.
        if (one.select && aimTransforms) {
          click(one.sx, one.sz);
          settle();
        }
        one.select = false;
        const bool round = atRoundPlaces();
        one.op = r->op == Op::kFlipTwice ? Op::kFlip : Op::kRotate;
        one.amount = 90;
        const int times = r->op == Op::kFlipTwice ? 2 : 4;
        bool partly = false;
        for (int i = 0; i < times; ++i) {
          runOne(c, one);
          if (i == 0) partly = partlySelected();
        }
        // Some points of an object turn or flip about the centre of the whole object's box, which
        // moves with them: only whole objects come back. They come back to the byte where they
        // stood at round places; a point off them (a curve's, an every-kind design's far from the
        // origin) comes back to within the float's rounding, the tolerance the pairs are compared to.
        if (!partly && current_ != start) {
          const std::string difference = CompareCanon(startShape, CanonOf(model_, false));
          if (round || !difference.empty())
            fault(kRoundTrip, std::string(r->op == Op::kFlipTwice ? "two flips" : "four turns by 90 degrees") +
                                  " did not give back the design" + (difference.empty() ? "" : ": " + difference));
        }
        return;
      }
      default:
        runOne(c, *r);
    }
  }

  void runOne(const Command& c, const Resolved& r) {
    ++commands_;
    command_ = c;
    const DesignBytes before = current_;
    const int32_t slot = model_->itsCurrentUndo;
    const bool unstored = model_->itsUnstoredEdit;
    const uint64_t storesBefore = model_->itsStepsStored;
    const std::vector<uint32_t> leaves = leafObjects();
    if (JoinsWalls(r.op)) wallsBefore_ = wallPoints();
    else wallsBefore_.clear();
    attachmentsBefore_ = wallAttachments();
    const size_t alertsBefore = alerts_ ? alerts_->shown.size() : 0;
    noteSelection();
    noteDimensionSides();
    if (r.op == Op::kGrowth) grown_ = true;
    if (ties) {
      ties->resize(commands_, false);
      (*ties)[commands_ - 1] = DrawsFromOrTo(r.op) && (nearTwoPointsOfOne(r.x1, r.z1) || nearTwoPointsOfOne(r.x2, r.z2));
      // So too a wall drawn from a wall's side, at the place it starts: there the tool joins it to
      // the wall end its pick meets first along the wall's points, and where two ends of one wall
      // stand there (a wall whose ends meet, not closed), the other with the wall drawn the other way.
      if (DrawsAWall(r) && startedOnAFaceNearTwoPointsOfOne(r.x1, r.z1, r.x2, r.z2)) (*ties)[commands_ - 1] = true;
    }
    if (halfwayTies) {
      halfwayTies->resize(commands_, false);
      (*halfwayTies)[commands_ - 1] =
          DrawsFromOrTo(r.op) && (halfwayBetweenTwoPointsOfOne(r.x1, r.z1) || halfwayBetweenTwoPointsOfOne(r.x2, r.z2) ||
                                  halfUnitAtTheReach(r.x1, r.z1) || halfUnitAtTheReach(r.x2, r.z2));
      // A transform aimed at an object by a click beside a door or window, or beside any object's
      // segment, on a half-unit line at the reach of the pick; so too a plain click or Shift-click
      // there, and the click that aimed two flips or four turns (made before the first of them).
      // The click takes the object in one run and one drawn before it, or none, in the other.
      const bool clicks = r.op == Op::kClick || r.op == Op::kShiftClick;
      if ((r.select && aimTransforms && besideALineAtAHalfUnitAtThePicksReach(r.sx, r.sz)) ||
          (clicks && besideALineAtAHalfUnitAtThePicksReach(r.x1, r.z1)) || aimedBesideALineAtAHalfUnit_)
        (*halfwayTies)[commands_ - 1] = true;
      aimedBesideALineAtAHalfUnit_ = false;
      // Likewise a drag pressed there, or beside a wall on a half-unit line at the reach of the
      // wall's pick: the drag takes the door or window (tried first) or the wall in one run, and
      // whatever else lies under the press in the other, which it drags or selects. So too a wall
      // tool's press there that the tool hands to the selection tool, which picks as a drag's
      // press does.
      if ((r.op == Op::kDrag || (PressesAWallTool(r) && mayHandItsPressOn(r.x1, r.z1))) &&
          (openingLineAtAHalfUnitAtThePicksReach(r.x1, r.z1) || wallLineAtAHalfUnitAtThePicksReach(r.x1, r.z1)))
        (*halfwayTies)[commands_ - 1] = true;
      // So too a drag pressed as far from two points of one object (two that stand together): the
      // point pick takes the nearer and, of two as near, the first along the object, and where the
      // two stand a float's step apart in one run and together in the other, the runs take
      // different points and drag different ends.
      if (r.op == Op::kDrag && halfwayBetweenTwoPointsOfOne(r.x1, r.z1)) (*halfwayTies)[commands_ - 1] = true;
      // So too a drag, or one ended with Escape, pressed off a corner that bounds its object's box
      // on a half-unit line: the press takes the corner (and drags the selection) in one run and
      // whatever lies under it in the other, which it selects or drags alone. So too a wall
      // tool's press there that the tool hands to the selection tool.
      if ((r.op == Op::kDrag || (r.op == Op::kEscape && r.p == 0) ||
           (PressesAWallTool(r) && mayHandItsPressOn(r.x1, r.z1))) &&
          offABoxsCornerAtAHalfUnitAtThePicksReach(r.x1, r.z1))
        (*halfwayTies)[commands_ - 1] = true;
      // So too a drag ended with Escape pressed beside any object's segment on a half-unit line at
      // the reach of the pick: the press takes that object (and drags the selection) in one run
      // and whatever lies under it in the other, which it selects.
      if (r.op == Op::kEscape && r.p == 0 && lineAtAHalfUnitAtThePicksReach(r.x1, r.z1, false))
        (*halfwayTies)[commands_ - 1] = true;
      // So too a door, window or other wall attachment pressed beside a wall's point on a half-unit
      // place at the point pick's square: the press takes the point in one run, and the tool,
      // wanting a segment, places nothing; in the other it takes the segment and places it there.
      // So too one pressed beside a wall's segment running level or upright on a half-unit line at
      // the reach of the pick: the press takes that wall in one run and one drawn before it in the
      // other (or none), and the attachment goes on the wall it took.
      if (r.op == Op::kAttach &&
          (halfUnitAtTheReach(r.x1, r.z1, false) || wallLineAtAHalfUnitAtThePicksReach(r.x1, r.z1)))
        (*halfwayTies)[commands_ - 1] = true;
    }
    // Whether a linked key entry starts with a point at a bound of the corners it may follow.
    const bool cornerAtABound = r.op == Op::kKeyEntry && r.q && (ties || halfwayTies) && wallPointAtACornersBound();
    // Whether the key entry's click stands as near two segments of one wall (a wall folded back
    // along itself): the pick keeps the first it meets along the wall, the other one with the
    // wall drawn the other way.
    const bool twoSegmentsAlike = r.op == Op::kKeyEntry && ties && equallyNearTwoSegmentsOfOneWall(r.x1, r.z1);
    // Whether the key entry's click is pressed as far across from a corner as down from it, past
    // both sides that meet there: the pick keeps the first side along the outline, and a box's
    // outline runs the same way round in the plan and in its mirror image.
    const bool diagonallyOffACorner = r.op == Op::kKeyEntry && halfwayTies && pressedDiagonallyOffACorner(r.x1, r.z1);
    // Whether the key entry's click stands at the reach of its pick across a wall's segment on a
    // half-unit line, which the float noise rounds to one pixel or the next.
    const bool wallLineAtTheReach =
        r.op == Op::kKeyEntry && (ties || halfwayTies) && wallLineAtAHalfUnitAtThePicksReach(r.x1, r.z1);
    // A drag that slides a wall attachment along its wall carries the attachment's middle with the
    // press and rounds the carried point to whole plan units. The press and the release fall on
    // whole pixels, a unit each at the session's zoom: a middle at a half unit is carried to a half
    // unit, rounded up or down by the float noise of its sums, which the paste's centring leaves on
    // one axis and not the other. The mirrored pair parts where such an attachment slid.
    // A wall tool pressed on a wall's selected point, or on a segment whose two points are selected,
    // hands its drag to the selection tool, which may take an attachment under the press and slide
    // it alike: so too where a wall tool's drag slid one and left every wall's points as they were.
    std::map<uint32_t, float> attachmentsAtAHalf;
    const bool wallToolPress = PressesAWallTool(r);
    if (halfwayTies && (r.op == Op::kDrag || (r.op == Op::kEscape && r.p == 0) || wallToolPress))
      attachmentsAtAHalf = attachmentsAlong(true);
    perform(r);
    settle();
    // A wall tool hands a press on a selected wall point or segment to the selection tool, and is
    // given back when the press ends, whatever the selection tool then did with it.
    if (gResetToWallTool) {
      fault(kToolGivenBack, "a wall tool's press handed to the selection tool left it in the wall tool's place");
      gResetToWallTool = 0;
    }
    if (twoSegmentsAlike) (*ties)[commands_ - 1] = true;
    if (diagonallyOffACorner) (*halfwayTies)[commands_ - 1] = true;
    if (wallLineAtTheReach) {
      if (ties) (*ties)[commands_ - 1] = true;
      if (halfwayTies) (*halfwayTies)[commands_ - 1] = true;
    }
    if (!attachmentsAtAHalf.empty() && !(wallToolPress && wallPoints() != wallsBefore_)) {
      const auto now = attachmentsAlong(false);
      for (const auto& [id, along] : attachmentsAtAHalf) {
        const auto slid = now.find(id);
        if (slid != now.end() && std::fabs(slid->second - along) > 1e-3f) (*halfwayTies)[commands_ - 1] = true;
      }
    }
    // Whether a point makes a corner with a free end is decided at bounds (within reach of it, or
    // of its end segment from reach short of it to the segment's middle). A point standing at one
    // to within the float noise the runs' earlier commands have gathered (a hundredth, where a
    // single sum's is a thousandth) may follow in one run and not in the other.
    if (cornerAtABound) {
      if (ties) (*ties)[commands_ - 1] = true;
      if (halfwayTies) (*halfwayTies)[commands_ - 1] = true;
    }
    // An attachment too wide to stand the clearance in from both ends of its segment is put the
    // clearance in from the segment's start, the other end of the wall drawn the other way: the
    // reversed run rightly parts there.
    if (ties && r.op == Op::kAttach && placedTooWideForBothEnds()) (*ties)[commands_ - 1] = true;
    // The ceiling builder takes its outlines from the walls' sides. Where a corner's two sides
    // would meet far past the plan's edge, or never (a wall folded back on itself), the side is
    // cut at the outgoing segment's end: on one side of the wall in the plan, the other in its
    // mirror image or with the wall drawn the other way. The pairs rightly part there.
    // Likewise where the builder's wall crosses itself, closed back to its first point, and turns
    // neither way: the side is the float noise's.
    if (r.op == Op::kCeilingBuilder && (ties || halfwayTies) &&
        (wallSidesCutShort() || builderWallCrossesItselfTurningNeitherWay())) {
      if (ties) (*ties)[commands_ - 1] = true;
      if (halfwayTies) (*halfwayTies)[commands_ - 1] = true;
    }
    // A length shown at a rounding step's half (within the float noise of its sums) may show
    // rounded either way in the other run, and the length typed from it differ: the pairs part.
    if (r.op == Op::kKeyEntry && shownAtRoundingTie_) {
      if (ties) (*ties)[commands_ - 1] = true;
      if (halfwayTies) (*halfwayTies)[commands_ - 1] = true;
    }
    check(r.op == Op::kTool);
    const DesignBytes after = current_ = designChecked();
    if (after != before) ++changed_;
    const bool stored = model_->itsCurrentUndo != slot || (model_->itsUnstoredEdit && !unstored);
    checkRemovals(r.op, leaves, alertsBefore);
    checkSelectionOffFloor(r.op);
    switch (r.op) {
      case Op::kUndo:
      case Op::kRedo: {
        const bool back = r.op == Op::kUndo;
        const size_t target = back ? (at_ > 0 ? at_ - 1 : 0) : std::min(at_ + 1, states_.size() - 1);
        expectState(target, std::string(back ? "Undo" : "Redo") + " did not give back the design of step " +
                                std::to_string(target) + " of " + std::to_string(states_.size()));
        at_ = target;
        break;
      }
      case Op::kGrowth:
        // A growth step stores no step: the level and every plant change within the step standing.
        if (stored) fault(kStepStored, "a growth step stored a step");
        if (after != before) keepState(at_, after);
        break;
      case Op::kProjection:
        // The projection's years are a setting of the window the design file does not hold; the
        // sheet stores a step only when the level and the plants came down with them.
        if (stored) {
          states_.resize(at_ + 1);
          keepState(at_ + 1, after);
          at_ = states_.size() - 1;
        } else if (after != before) {
          fault(kStepStored, "the design changed and no step was stored");
        }
        break;
      case Op::kSaveReopen:
      case Op::kFile:
      case Op::kClose:
        if (r.op == Op::kSaveReopen && after != before)
          fault(kSaveReopen, "the design reopened differs from the one saved");
        if (reopened_) {
          // A history begun afresh.
          states_.clear();
          keepState(0, after);
          at_ = 0;
          saved_ = after;
          noteSaved();
          reopened_ = false;
        }
        break;
      case Op::kCeilingBuilder: {
        // The floors and ceilings, and the soffits, each store a step of their own: one OK may
        // store two. Undone back to the design before the command, then redone to the one after;
        // the step between is kept in the history the session's own Undo and Redo walk.
        if (stored != (after != before))
          fault(kStepStored, stored ? "a step was stored for a command that changed nothing"
                                    : "the design changed and no step was stored");
        if (!stored) {
          if (after != before) keepState(at_, after);
          break;
        }
        states_.resize(at_ + 1);
        // Its steps are undone and redone at once where any command's are; elsewhere the step
        // between (the floors and ceilings before the soffits) is taken as the session's own
        // Undo or Redo first comes to it, and checked from then on.
        const uint64_t stores = model_->itsStepsStored - storesBefore;
        if (!undoEachNow() && (stores == 1 || stores == 2) && !model_->itsUnstoredEdit) {
          if (stores == 2) states_.emplace_back();
          keepState(states_.size(), after);
          at_ = states_.size() - 1;
          break;
        }
        const HiddenChecks hidden(undoEachNow() ? hideChecks : nullptr);
        trigger(window_->undoAction());
        int undone = 1;
        if (CurrentDesignBytes() != before) {
          trigger(window_->undoAction());
          undone = 2;
          if (CurrentDesignBytes() != before) fault(kUndoBefore, "Undo of its steps gave back another design");
        }
        check();
        for (int i = 0; i < undone; ++i) {
          trigger(window_->redoAction());
          keepState(states_.size(), CurrentDesignBytes());
        }
        if (CurrentDesignBytes() != after) fault(kRedoAfter, "Redo of its steps gave back another design");
        at_ = states_.size() - 1;
        check();
        break;
      }
      default:
        if (stored != (after != before))
          fault(kStepStored,
                stored ? "a step was stored for a command that changed nothing"
                       : "the design changed and no step was stored");
        if (stored) {
          states_.resize(at_ + 1);
          keepState(at_ + 1, after);
          at_ = states_.size() - 1;
          // Undo gives back the design before, Redo the one after.
          if (!undoEachNow()) break;
          const HiddenChecks hidden(hideChecks);
          trigger(window_->undoAction());
          if (CurrentDesignBytes() != before)
            fault(kUndoBefore, "Undo of it gave back another design");
          check();
          trigger(window_->redoAction());
          if (CurrentDesignBytes() != after) {
            // What differs, where the shapes tell it (the plants aside).
            const std::string difference = CompareCanon(states_[at_].shape, CanonOf(model_, false, true));
            fault(kRedoAfter, "Redo of it gave back another design" + (difference.empty() ? "" : ": " + difference));
          }
          check();
        } else if (after != before) {
          keepState(at_, after);
        }
        break;
    }
    if (onCommand) onCommand(commands_, end());
  }

  // ---- The steps of the history, as the session saw them ----
  struct State {
    DesignBytes bytes{};
    Canon shape;       // without the plants, which every step shows at the control's level
    float level = 0;   // the growth control's level it was seen at
    bool seen = false;  // a step stored by a command that stored more than one, not yet come to
  };
  void keepState(size_t at, const DesignBytes& bytes) {
    if (states_.size() <= at) states_.resize(at + 1);
    states_[at] = {bytes, CanonOf(model_, false, true), model_->itsDocState->plantAge, true};
  }
  // Whether this command's stored steps are undone and redone at once.
  bool undoEachNow() const { return checkUndoOfEach && (commands_ + undoEachPhase) % undoEachOneIn == 0; }
  // The design stands at the step: its bytes, or, when the growth control moved since the
  // step was seen, everything but the plants' sizes (which are checked against the control).
  // A step not seen yet is taken as it stands.
  void expectState(size_t at, const std::string& text) {
    if (!states_[at].seen) {
      keepState(at, CurrentDesignBytes());
      return;
    }
    const State& s = states_[at];
    if (s.level == model_->itsDocState->plantAge) {
      if (CurrentDesignBytes() != s.bytes) fault(kUndoSteps, text);
      return;
    }
    const std::string difference = CompareCanon(s.shape, CanonOf(model_, false, true));
    if (!difference.empty()) fault(kUndoSteps, text + ": " + difference);
  }

  // `visit` on each object of the working floor, or of every floor, outside groups and in them.
  void forEachOnWorkingFloor(const std::function<void(const Objex*)>& visit) const {
    if (model_->itsCurLayer) ForEachOutsideGroups(model_->itsCurLayer->firstObject, visit);
  }
  void forEachOnEveryFloor(const std::function<void(const Objex*)>& visit) const {
    for (const Layer* l = model_->itsLayers; l; l = l->next) ForEachOutsideGroups(l->firstObject, visit);
  }
  // Whether two points of one object of the working floor (or of a group's member) lie within
  // the wall tools' pick box of the plan point.
  bool nearTwoPointsOfOne(float x, float z) const {
    return anyObjectsPointsNear(x, z, [](const std::vector<float>& distances) { return distances.size() >= 2; });
  }
  // Whether a wall tool's drag from (x1, z1) to (x2, z2), pressed beside a wall's segment of the
  // working floor (in or out of groups) within the wall tools' reach, starts its wall near two
  // points of one object. A wall drawn from a wall's side starts on the segment's near face, at the
  // foot of the release moved toward it by half the wall's thickness, not at the press; the tool
  // joins it to the wall end its pick takes there, the first met along the wall's points.
  bool startedOnAFaceNearTwoPointsOfOne(float x1, float z1, float x2, float z2) const {
    const DocState* ds = CurDocState();
    if (!ds) return false;
    constexpr float kReach = 21;
    bool found = false;
    auto tryFace = [&](const Objex* o, const Poinz* a, const Poinz* b) {
      if (!(DistanceToSegment(x1, z1, a, b) <= kReach)) return;
      const float ax = a->position[0], az = a->position[2], bx = b->position[0], bz = b->position[2];
      float fx = x2, fz = z2;
      if (!LineFoot(ax, az, bx, bz, x2, z2, &fx, &fz)) return;
      const float off = std::hypot(x2 - fx, z2 - fz);
      if (off > 0) {
        const float half = ConvertWorldToScreen(o->width, ds, 0) / 2;
        fx += (x2 - fx) / off * half;
        fz += (z2 - fz) / off * half;
      }
      found = nearTwoPointsOfOne(fx, fz);
    };
    forEachOnWorkingFloor([&](const Objex* o) {
      if (o->type != kObjWall || !o->firstPoint) return;
      const Poinz* p = o->firstPoint;
      for (; p->next && !found; p = p->next) tryFace(o, p, p->next);
      if (o->closed && p != o->firstPoint && !found) tryFace(o, p, o->firstPoint);
    });
    return found;
  }
  // Whether the plan point stands as far from two points of one object of the working floor, both
  // within the wall tools' reach: the middle of a short segment. Which of them a press or a drop
  // there takes is decided where the click lies on the edge of one's pick box, and a pick box is
  // half-open (its right and bottom edges out), which a mirror turns about: the mirrored run may
  // take the other.
  bool halfwayBetweenTwoPointsOfOne(float x, float z) const {
    return anyObjectsPointsNear(x, z, [](const std::vector<float>& distances) {
      for (size_t i = 1; i < distances.size(); ++i)
        if (distances[i] - distances[i - 1] < 1e-3f) return true;
      return false;
    });
  }
  // Whether the plan point, or a wall point near it on the working floor (in or out of groups),
  // lies halfway between two pixels across or down, and a wall's point or segment stands at a
  // bound of the picks from the plan point, give or take the pixel: the wall tools' reach (20, a
  // segment's distance or a point's across and down) or the point pick's square (its tolerance
  // across and down). The press is truncated to the pixel
  // and a point's place rounded half up, which across and down fall on other sides in a plan and
  // its mirror image: the point or segment is picked in one only. Without `wallToolsReach`, the
  // square of a click's pick of a wall's point alone, as a door's, window's or other attachment's
  // tool picks the wall it goes on: the tolerance and half the wall's pen, across and down.
  bool halfUnitAtTheReach(float x, float z, bool wallToolsReach = true) const {
    if (!CurDocState()) return false;
    const bool clickHalf = OnHalfUnit(x) || OnHalfUnit(z);
    bool found = false;
    forEachOnWorkingFloor([&](const Objex* o) {
      if (o->type != kObjWall) return;
      const float square = wallToolsReach ? static_cast<float>(PickTolerance()) : picksReach(GetLineWeight(o, 1)) + 1;
      for (const Poinz* p = o->firstPoint; p && !found; p = p->next) {
        const float ax = p->position[0], az = p->position[2];
        const bool aHalf = clickHalf || OnHalfUnit(ax) || OnHalfUnit(az);
        const float across = std::fabs(x - ax), down = std::fabs(z - az);
        if (aHalf && std::fabs(std::max(across, down) - square) <= 1.5f) found = true;
        if (!wallToolsReach) continue;
        // The wall tools pick a wall's end with a square as wide as their reach.
        if (aHalf && std::fabs(std::max(across, down) - 20) <= 1.5f) found = true;
        const Poinz* q = p->next;
        if (!q || found) continue;
        if (!aHalf && !OnHalfUnit(q->position[0]) && !OnHalfUnit(q->position[2])) continue;
        const float d = DistanceToSegment(x, z, p, q);
        found = d >= 19 && d <= 22;
      }
    });
    return found;
  }
  // Whether the plan point's nearest wall segment on the working floor (in or out of groups), within
  // the wall tools' reach, is as near as another segment of the same wall, to within a thousandth.
  bool equallyNearTwoSegmentsOfOneWall(float x, float z) const {
    auto distance = [&](const Poinz* a, const Poinz* b) {
      const double ax = a->position[0], az = a->position[2], bx = b->position[0], bz = b->position[2];
      const double dx = bx - ax, dz = bz - az, length2 = dx * dx + dz * dz;
      double t = length2 > 0 ? ((x - ax) * dx + (z - az) * dz) / length2 : 0;
      t = std::clamp(t, 0.0, 1.0);
      return std::hypot(x - (ax + t * dx), z - (az + t * dz));
    };
    double nearest = 21, second = 1e30;
    const Objex* nearestWall = nullptr;
    forEachOnWorkingFloor([&](const Objex* o) {
      if (o->type != kObjWall || !o->firstPoint) return;
      std::vector<double> here;
      for (const Poinz* p = o->firstPoint; p->next; p = p->next) here.push_back(distance(p, p->next));
      if (o->closed && o->firstPoint->next) {
        const Poinz* last = o->firstPoint;
        while (last->next) last = last->next;
        here.push_back(distance(last, o->firstPoint));
      }
      std::sort(here.begin(), here.end());
      if (here.empty() || here.front() >= nearest) return;
      nearest = here.front();
      nearestWall = o;
      second = here.size() > 1 ? here[1] : 1e30;
    });
    return nearestWall && second - nearest <= 1e-3;
  }
  // Whether a key entry's click at the plan point, pressed at the pixel it rounds to, stands as near
  // two straight segments that meet at a corner of an outline on the working floor (in or out of
  // groups), within the pick's reach of the corner, and as near their lines: past both segments
  // (as near the corner) and as far from the one's line as from the other's, or inside the corner
  // as far from the one as from the other. To within the thousandth of a pixel the pick compares
  // them to and as much again for the float noise of the projection. The pick keeps the first of
  // the two along the outline, and a box's outline is laid out the same way round whichever way
  // it was drawn, in the plan and in its mirror image: the mirror image meets the other first.
  bool pressedDiagonallyOffACorner(float x, float z) const {
    const double px = std::lround(x), pz = std::lround(z);
    auto straight = [](const Poinz* a, const Poinz* b) {
      for (int k = 0; k < 3; ++k)
        if (a->outHandle[k] != 0 || b->inHandle[k] != 0) return false;
      return true;
    };
    // How far the press stands from the segment from the corner, and from the line it runs along.
    struct Reach {
      double segment = 0, line = 0;
    };
    auto reachOf = [&](const Poinz* corner, const Poinz* other) {
      const double cx = corner->position[0], cz = corner->position[2];
      const double dx = other->position[0] - cx, dz = other->position[2] - cz, length = std::hypot(dx, dz);
      if (!(length > 0)) return Reach{1e30, 1e30};
      const double along = ((px - cx) * dx + (pz - cz) * dz) / length;
      const double line = std::fabs((px - cx) * dz - (pz - cz) * dx) / length;
      if (along <= 0) return Reach{std::hypot(px - cx, pz - cz), line};
      if (along >= length) return Reach{std::hypot(px - other->position[0], pz - other->position[2]), line};
      return Reach{line, line};
    };
    bool found = false;
    forEachOnWorkingFloor([&](const Objex* o) {
      if (found || !o->firstPoint || !o->firstPoint->next) return;
      const double reach = picksReach(GetLineWeight(o, 1)) + 1;
      std::vector<const Poinz*> points;
      for (const Poinz* p = o->firstPoint; p; p = p->next) points.push_back(p);
      const size_t n = points.size();
      for (size_t i = 0; i < n && !found; ++i) {
        if (!o->closed && (i == 0 || i + 1 == n)) continue;
        const Poinz* before = points[(i + n - 1) % n];
        const Poinz* corner = points[i];
        const Poinz* after = points[(i + 1) % n];
        if (!straight(before, corner) || !straight(corner, after)) continue;
        if (std::fabs(px - corner->position[0]) > reach || std::fabs(pz - corner->position[2]) > reach) continue;
        const Reach a = reachOf(corner, before), b = reachOf(corner, after);
        found = std::fabs(a.segment - b.segment) <= 2e-3 && std::fabs(a.line - b.line) <= 2e-3;
      }
    });
    return found;
  }
  // Whether a click at the plan point stands at the reach of the pick beside a door or window, or
  // a segment of any object, on a half-unit line, or off a corner that bounds its object's box
  // there.
  bool besideALineAtAHalfUnitAtThePicksReach(float x, float z) const {
    return openingLineAtAHalfUnitAtThePicksReach(x, z) || lineAtAHalfUnitAtThePicksReach(x, z, false) ||
           offABoxsCornerAtAHalfUnitAtThePicksReach(x, z);
  }
  // Whether a click at the plan point stands across an object's box edge that runs on a half-unit
  // line through a corner of the object (its least or greatest place across or down), at the
  // reach the box is grown by for the pick, and along within the corner's own pick square, give
  // or take the pixel. The click must fall in the object's box before its corner (picked by a
  // square a pixel wider than that reach) is looked at: the box's edge is rounded half up to the
  // pixel, which the paste's centring leaves a float's step short of the half in one of a plan
  // and its mirror image and on it in the other, so the corner is taken in one run and the
  // object under it in the other.
  // A component on a wall (a switch, a light, a receptacle) is taken by any click in its grown
  // box, not by its corners or segments: there the click may stand anywhere along the edge, within
  // the box grown by the reach. Its point at the wall's face is carried along the wall with a
  // float's step of noise, a step past the half in the plan and on it in the mirror image.
  bool offABoxsCornerAtAHalfUnitAtThePicksReach(float x, float z) const {
    if (!CurDocState()) return false;
    const float square = static_cast<float>(PickTolerance());
    bool found = false;
    auto offACorner = [&](const Objex* o, bool wholeBox) {
      if (found || !o->firstPoint) return;
      float least[2] = {o->firstPoint->position[0], o->firstPoint->position[2]};
      float most[2] = {least[0], least[1]};
      for (const Poinz* p = o->firstPoint; p; p = p->next)
        for (int k = 0; k < 2; ++k) {
          least[k] = std::min(least[k], p->position[2 * k]);
          most[k] = std::max(most[k], p->position[2 * k]);
        }
      const float reach = picksReach(GetLineWeight(o, 1));
      const float click[2] = {x, z};
      for (const Poinz* p = o->firstPoint; p && !found; p = p->next)
        for (int k = 0; k < 2 && !found; ++k) {
          const float line = p->position[2 * k], along = p->position[2 - 2 * k];
          if (line != least[k] && line != most[k]) continue;
          const float other = click[1 - k];
          const bool alongIt = wholeBox ? other >= least[1 - k] - reach - 1 && other <= most[1 - k] + reach + 1
                                        : std::fabs(other - along) <= square + 1;
          found = OnHalfUnit(line) && std::fabs(std::fabs(click[k] - line) - reach) <= 1.5f && alongIt;
        }
    };
    forEachOnWorkingFloor([&](const Objex* o) {
      offACorner(o, false);
      if (o->type != kObjWall) return;
      for (const Objex* c = o->firstChild; c && !found; c = c->next)
        if (c->type == kObjComponent && AttachmentData(c)) offACorner(c, true);
    });
    return found;
  }
  // Whether a click at the plan point may take a door or window in one of a plan and its mirror
  // image and not in the other: the opening's line (its points, along its wall's) runs level or
  // upright halfway between two pixels (to within the float noise, which the paste's centring
  // leaves on one axis and not the other), and the point stands beside it, across the line, at
  // the reach of the opening's pick, give or take the pixel. The line's place is rounded half up
  // to the pixel, which a few millionths below the half is the pixel below, and the pick box is
  // half-open: the noise decides which pixel the reach is counted from.
  bool openingLineAtAHalfUnitAtThePicksReach(float x, float z) const {
    bool found = false;
    forEachOnWorkingFloor([&](const Objex* o) {
      if (o->type != kObjWall) return;
      for (const Objex* c = o->firstChild; c && !found; c = c->next) {
        if (!AttachmentData(c)) continue;
        // Hit by the pen of its wall's band, where that is the wider.
        const float reach = picksReach(std::max(GetLineWeight(o, 1), GetLineWeight(c, 1)));
        for (const Poinz* p = c->firstPoint; p && p->next && !found; p = p->next)
          found = besideAHalfUnitLineAtTheReach(x, z, p, p->next, reach);
      }
    });
    return found;
  }
  // Whether a key entry's click at the plan point may take a wall's segment in one of a plan and
  // its mirror image (or the wall drawn the other way) and not in the other: the segment runs
  // level or upright halfway between two pixels, to within the float noise that moving its ends
  // by typed lengths leaves on it (a float's step past the half in one, short of it in the other),
  // and the point stands across it at the reach of the key entry's pick, give or take the pixel.
  // As with an opening's line, the noise decides the pixel the segment rounds to, and so whether
  // the click is within reach of it or of another wall it stands on.
  bool wallLineAtAHalfUnitAtThePicksReach(float x, float z) const { return lineAtAHalfUnitAtThePicksReach(x, z, true); }
  // Likewise for a segment of any object (a detail's outline, a line, a wall), or of the walls
  // alone: a click takes whatever its pick reaches, the last drawn first, so the pixel the noise
  // rounds one object's line to decides whether the click takes it or one drawn before it.
  bool lineAtAHalfUnitAtThePicksReach(float x, float z, bool wallsOnly) const {
    bool found = false;
    forEachOnWorkingFloor([&](const Objex* o) {
      if ((wallsOnly && o->type != kObjWall) || !o->firstPoint || found) return;
      const float reach = picksReach(GetLineWeight(o, 1));
      const Poinz* p = o->firstPoint;
      for (; p->next && !found; p = p->next) found = besideAHalfUnitLineAtTheReach(x, z, p, p->next, reach);
      if (o->closed && p != o->firstPoint && !found)
        found = besideAHalfUnitLineAtTheReach(x, z, p, o->firstPoint, reach);
    });
    return found;
  }
  // The reach across its line of a pick of an object's segment hit by a pen this wide: the
  // tolerance less one, and half the pen.
  static float picksReach(int16_t pen) {
    return static_cast<float>(std::max(PickTolerance() - 1, 1) + (pen > 1 ? pen / 2 : 0));
  }
  // Whether the segment from a to b runs level or upright halfway between two pixels (to within
  // the float noise) and the plan point stands across it at the reach, give or take the pixel,
  // and along it within the reach of its ends. The line's place is rounded half up to the pixel,
  // which a few millionths below the half is the pixel below, and the pick box is half-open: the
  // noise decides which pixel the reach is counted from.
  static bool besideAHalfUnitLineAtTheReach(float x, float z, const Poinz* a, const Poinz* b, float reach) {
    auto beside = [&](float line, float across, float from, float to, float along) {
      return OnHalfUnit(line) && std::fabs(std::fabs(across - line) - reach) <= 1.5f &&
             along >= std::min(from, to) - reach && along <= std::max(from, to) + reach;
    };
    const float ax = a->position[0], az = a->position[2];
    const float bx = b->position[0], bz = b->position[2];
    return (std::fabs(az - bz) < 1e-3f && beside(az, z, ax, bx, x)) ||
           (std::fabs(ax - bx) < 1e-3f && beside(ax, x, az, bz, z));
  }
  // Whether a wall tool pressed at the plan point may hand its press to the selection tool: it does
  // where its pick (reaching 20, and a unit more for the press's truncation to the pixel) takes a
  // selected wall point or a segment whose two points are selected. Any such point or segment of
  // a wall on the working floor (in or out of groups) within that reach may be the one it takes.
  bool mayHandItsPressOn(float x, float z) const {
    constexpr float kReach = 21;
    bool found = false;
    forEachOnWorkingFloor([&](const Objex* o) {
      if (found || o->type != kObjWall || !o->firstPoint) return;
      for (const Poinz* p = o->firstPoint; p && !found; p = p->next) {
        const Poinz* q = p->next ? p->next : o->closed && p != o->firstPoint ? o->firstPoint : nullptr;
        found = (p->selected && std::fabs(p->position[0] - x) <= kReach && std::fabs(p->position[2] - z) <= kReach) ||
                (q && p->selected && q->selected && DistanceToSegment(x, z, p, q) <= kReach);
      }
    });
    return found;
  }
  // Whether `test` holds for some object of the working floor (in or out of groups), given the
  // distances of its points within the wall tools' reach of the plan point, nearest first: 20
  // window units at the session's zoom of 1, and a unit more for the press's truncation to the
  // pixel.
  bool anyObjectsPointsNear(float x, float z, const std::function<bool(const std::vector<float>&)>& test) const {
    constexpr float kReach = 21;
    bool found = false;
    std::vector<float> distances;
    forEachOnWorkingFloor([&](const Objex* o) {
      if (found) return;
      distances.clear();
      for (const Poinz* p = o->firstPoint; p; p = p->next)
        if (std::fabs(p->position[0] - x) <= kReach && std::fabs(p->position[2] - z) <= kReach)
          distances.push_back(std::hypot(p->position[0] - x, p->position[2] - z));
      std::sort(distances.begin(), distances.end());
      found = test(distances);
    });
    return found;
  }

  // ---- The rules of what a command may remove, select and mark ----
  // The objects outside groups and the attachments, by ID, in order: an ID as often as it is met.
  std::vector<uint32_t> leafObjects() const {
    std::vector<uint32_t> ids;
    std::function<void(const Objex*)> add = [&](const Objex* o) {
      for (; o; o = o->next) {
        if (o->type != kObjGroup) ids.push_back(o->objectID);
        if (o->type == kObjGroup || o->type == kObjWall) add(o->firstChild);
      }
    };
    for (const Layer* l = model_->itsLayers; l; l = l->next) add(l->firstObject);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  // No object leaves the design but by a command that says it removes (Delete, Cut, Undo,
  // Redo, New, a reopen) or one that replaces it (Move to another floor, Group, Ungroup, a
  // floor's copy): an attachment a refit removes is told of, and is wider than its segment.
  void checkRemovals(Op op, const std::vector<uint32_t>& before, size_t alertsBefore) {
    switch (op) {
      case Op::kDelete: case Op::kCut: case Op::kUndo: case Op::kRedo: case Op::kFile: case Op::kSaveReopen:
      case Op::kClose:
      case Op::kToFloor: case Op::kGroup: case Op::kUngroup:
        return;
      default:
        break;
    }
    const std::vector<uint32_t> now = leafObjects();
    for (auto at = before.begin(); at != before.end();) {
      const uint32_t id = *at;
      const auto next = std::upper_bound(at, before.end(), id);
      const auto count = next - at;
      at = next;
      const auto found = std::equal_range(now.begin(), now.end(), id);
      if (found.second - found.first >= count) continue;
      if (joinedToAnotherWall(op, id)) continue;
      const bool told = alerts_ && alerts_->shown.size() > alertsBefore;
      // The alert says the attachment was wider than its segment: so it is, where its wall stands now.
      if (told && widerThanItsSegment(op, id)) continue;
      std::string what = "object " + std::to_string(id) + " was removed" + (told ? " with an alert" : " unseen");
      if (told) what += " (\"" + alerts_->shown.back().message + " " + alerts_->shown.back().informative + "\")" + segmentOf(id);
      fault(kNothingRemoved, what, told ? kKnownAttachmentRemoved : "");
      return;
    }
  }
  // The key entry's button for the end the command moves. The red and the green end are the
  // colours the plan drew the segment's handles in, which alternate over every handle drawn: a
  // segment's first point may be either. The base run moves the end its button names and notes
  // where that end stands; a pair moves the end standing there (mirrored, for the mirrored run),
  // whichever colour it was drawn in.
  int endButton(const Resolved& r, const KeyEntryController& sheet) const {
    if (r.bothEnds) return 1;
    if (r.p == 1 || !sheet.segmentStart() || !sheet.segmentEnd()) return r.p;
    const int16_t mark = sheet.segmentStart()->keyEntryMark;
    // Ends the plan drew no red and green handles for (an outline whose frame it draws instead):
    // either button moves the segment's end point, which in a design drawn or mirrored the other
    // way is the other end. The user, shown no colours, takes both ends.
    if (mark == 0 && variant_ == Variant::kBase) {
      r.bothEnds = true;
      return 1;
    }
    auto movesStart = [mark](int button) { return (mark > 0 && button == 2) || (mark < 0 && button == 3); };
    auto basePlace = [this](const Poinz* p) {
      return mirrored() ? std::array<float, 2>{p->position[2], p->position[0]}
                        : std::array<float, 2>{p->position[0], p->position[2]};
    };
    if (variant_ == Variant::kBase) {
      r.movedEnd = basePlace(movesStart(r.p) ? sheet.segmentStart() : sheet.segmentEnd());
      r.movedEndKnown = true;
      return r.p;
    }
    if (!r.movedEndKnown) return r.p;
    const auto start = basePlace(sheet.segmentStart()), end = basePlace(sheet.segmentEnd());
    const bool startMoves = std::hypot(start[0] - r.movedEnd[0], start[1] - r.movedEnd[1]) <
                            std::hypot(end[0] - r.movedEnd[0], end[1] - r.movedEnd[1]);
    return startMoves == (mark > 0) ? 2 : 3;
  }
  // Each wall attachment by ID: its wall's ID, the place of its segment's first point among the
  // wall's points, that point, and its width.
  struct HeldAttachment {
    uint32_t wall;
    int segment;
    float width;
    const Poinz* start;
  };
  std::map<uint32_t, HeldAttachment> wallAttachments() const {
    std::map<uint32_t, HeldAttachment> held;
    forEachOnEveryFloor([&](const Objex* o) {
      if (o->type != kObjWall) return;
      for (const Objex* c = o->firstChild; c; c = c->next) {
        const DoorWindowData* d = AttachmentData(c);
        if (!d || !d->anchorStart) continue;
        int segment = 0;
        const Poinz* p = o->firstPoint;
        for (; p && p != d->anchorStart; p = p->next) ++segment;
        if (p) held[c->objectID] = {o->objectID, segment, d->width, p};
      }
    });
    return held;
  }
  // Whether an attachment placed by the command (one not held before it) is too wide to stand the
  // placing tools' clearance in from both ends of its segment.
  bool placedTooWideForBothEnds() const {
    for (const auto& [id, held] : wallAttachments()) {
      if (attachmentsBefore_.count(id)) continue;
      const Objex* wall = wallWithID(held.wall);
      for (const Objex* c = wall ? wall->firstChild : nullptr; c; c = c->next) {
        const DoorWindowData* d = c->objectID == id ? AttachmentData(c) : nullptr;
        if (!d || !d->anchorStart || !d->anchorEnd) continue;
        const float length = std::hypot(d->anchorEnd->position[0] - d->anchorStart->position[0],
                                        d->anchorEnd->position[2] - d->anchorStart->position[2]);
        if (d->width >= length - 2 * kOpeningEndClearance - 1e-3f) return true;
      }
    }
    return false;
  }
  // The wall attachments of the working floor (in or out of groups) by ID, each with its distance
  // along its segment; with `middleAtAHalf`, only those whose middle (of its first two points, the
  // point a slide along the wall carries) stands at a half unit, to within a thousandth, across or
  // down where their segment runs that way.
  std::map<uint32_t, float> attachmentsAlong(bool middleAtAHalf) const {
    std::map<uint32_t, float> along;
    forEachOnWorkingFloor([&](const Objex* o) {
      if (o->type != kObjWall) return;
      for (const Objex* c = o->firstChild; c; c = c->next) {
        const DoorWindowData* d = AttachmentData(c);
        const Poinz* a = c->firstPoint;
        if (!d || !d->anchorStart || !d->anchorEnd || !a || !a->next) continue;
        const float x = (a->position[0] + a->next->position[0]) / 2, z = (a->position[2] + a->next->position[2]) / 2;
        const float runX = d->anchorEnd->position[0] - d->anchorStart->position[0];
        const float runZ = d->anchorEnd->position[2] - d->anchorStart->position[2];
        if (middleAtAHalf && !(OnHalfUnit(x) && std::fabs(runX) > 1e-3f) && !(OnHalfUnit(z) && std::fabs(runZ) > 1e-3f))
          continue;
        along[c->objectID] = d->startDistance;
      }
    });
    return along;
  }
  // Whether a wall point of the working floor stands within a hundredth of a bound of the corners
  // a free end of a wall beside it makes: its reach, or the sides, start and middle of its end
  // segment. On a floor of more walls than a session's start designs hold, every key entry counts.
  bool wallPointAtACornersBound() const {
    const DocState* ds = CurDocState();
    if (!ds || !model_->itsCurLayer) return false;
    constexpr float kTolerance = 0.01f;
    std::vector<std::vector<const Objex*>> sets;
    std::function<void(const Objex*)> collect = [&](const Objex* first) {
      sets.emplace_back();
      const size_t index = sets.size() - 1;
      for (const Objex* o = first; o; o = o->next) {
        if (o->type == kObjWall) sets[index].push_back(o);
        else if (o->type == kObjGroup) collect(o->firstChild);
      }
    };
    collect(model_->itsCurLayer->firstObject);
    for (const auto& walls : sets) {
      if (walls.size() > 400) return true;
      for (const Objex* e : walls) {
        if (e->closed || !e->firstPoint || !e->firstPoint->next) continue;
        const Poinz* last = e->firstPoint;
        while (last->next) last = last->next;
        for (const auto& [end, beside] : {std::pair<const Poinz*, const Poinz*>{e->firstPoint, e->firstPoint->next},
                                                std::pair<const Poinz*, const Poinz*>{last, last->prev}}) {
          const float ex = beside->position[0] - end->position[0], ez = beside->position[2] - end->position[2];
          const float length = std::hypot(ex, ez);
          for (const Objex* o : walls) {
            const float reach = std::max(0.5f, ConvertWorldToScreen((o->width + e->width) / 2, ds, 0));
            for (const Poinz* p = o->firstPoint; p; p = p->next) {
              if (p == end) continue;
              const float px = p->position[0] - end->position[0], pz = p->position[2] - end->position[2];
              if (std::fabs(std::hypot(px, pz) - reach) <= kTolerance) return true;
              if (!(length > 0)) continue;
              const float along = (px * ex + pz * ez) / length, across = std::fabs(px * ez - pz * ex) / length;
              const bool alongIn = along >= -reach - kTolerance && along <= length / 2 + kTolerance;
              const bool acrossIn = across <= reach + kTolerance;
              if ((alongIn && std::fabs(across - reach) <= kTolerance) ||
                  (acrossIn && (std::fabs(along + reach) <= kTolerance || std::fabs(along - length / 2) <= kTolerance)))
                return true;
            }
          }
        }
      }
    }
    return false;
  }
  // Whether the ceiling builder's wall (the one selected wall of the working floor it last took)
  // crosses itself when closed back to its first point and turns neither way: its shoelace sum, the
  // side the builder offsets its outlines to, is nought to within what points a hundredth astray
  // (the float noise a run's commands gather) and the float sum itself may make of it. An open Z,
  // whose closing segment crosses its middle, is such a wall: its two lobes, turning opposite ways,
  // enclose the same area, and the sign the noise leaves puts the ceiling on one side of the wall
  // in the plan and on the other in its mirror image or with the wall drawn the other way. So too
  // a wall whose points all stand on one line, whose sum is nought.
  bool builderWallCrossesItselfTurningNeitherWay() const {
    const Objex* wall = nullptr;
    for (const Objex* o = model_->itsCurLayer ? model_->itsCurLayer->firstObject : nullptr; o && !wall; o = o->next)
      if (o == gTheWallObject && o->type == kObjWall) wall = o;
    if (!wall) return false;
    // The points as the builder's sum takes them: at most the wall's count of them.
    std::vector<std::array<double, 2>> ring;
    int32_t taken = 0;
    for (const Poinz* p = wall->firstPoint; p && taken < wall->pointCount; p = p->next, ++taken)
      ring.push_back({p->position[0], p->position[2]});
    const size_t n = ring.size();
    // The builder makes nothing of fewer than three points.
    if (n < 3) return false;
    double sum = 0, terms = 0, moved = 0;
    for (size_t i = 0; i < n; ++i) {
      const auto& before = ring[(i + n - 1) % n];
      const auto& p = ring[i];
      const auto& after = ring[(i + 1) % n];
      sum += p[0] * after[1] - p[1] * after[0];
      terms += std::fabs(p[0] * after[1]) + std::fabs(p[1] * after[0]);
      // A point moved by (dx, dz) moves the sum by dx (z after - z before) - dz (x after - x before).
      moved += std::fabs(after[1] - before[1]) + std::fabs(after[0] - before[0]);
    }
    if (std::fabs(sum) > 0.01 * moved + 4.0 * static_cast<double>(n) * FLT_EPSILON * terms) return false;
    // A wall whose points all stand on one line (to within a hundredth) encloses nothing and turns
    // neither way: a nought sum counts as clockwise in the plan and in its mirror image alike.
    size_t far = 0;
    for (size_t i = 1; i < n; ++i)
      if (std::hypot(ring[i][0] - ring[0][0], ring[i][1] - ring[0][1]) >
          std::hypot(ring[far][0] - ring[0][0], ring[far][1] - ring[0][1]))
        far = i;
    const double lx = ring[far][0] - ring[0][0], lz = ring[far][1] - ring[0][1], span = std::hypot(lx, lz);
    bool inLine = span > 0;
    for (size_t i = 1; i < n && inLine; ++i)
      inLine = std::fabs((ring[i][0] - ring[0][0]) * lz - (ring[i][1] - ring[0][1]) * lx) / span <= 0.01;
    if (inLine) return true;
    // Otherwise fewer than four segments cross nowhere.
    if (n < 4) return false;
    // Two segments not end to end cross where each one's ends lie strictly on both sides of the other.
    auto side = [&](const std::array<double, 2>& a, const std::array<double, 2>& b, const std::array<double, 2>& c) {
      const double cross = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
      return (cross > 0) - (cross < 0);
    };
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 2; j < n; ++j) {
        if (i == 0 && j + 1 == n) continue;
        const auto &a = ring[i], &b = ring[i + 1], &c = ring[j], &d = ring[(j + 1) % n];
        if (side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0) return true;
      }
    return false;
  }
  // Whether a wall of the working floor (in or out of groups) has a corner whose sides, offset by
  // up to twice its thickness, meet more than 100 units past the plan's edge or not at all, the
  // wall turning back on itself.
  bool wallSidesCutShort() const {
    const DocState* ds = CurDocState();
    if (!ds || !model_->itsCurLayer) return false;
    const FloatRect& plan = ds->planBounds;
    bool cut = false;
    forEachOnWorkingFloor([&](const Objex* o) {
      if (o->type != kObjWall || cut) return;
      std::vector<const float*> at;
      for (const Poinz* p = o->firstPoint; p; p = p->next) at.push_back(p->position);
      const size_t n = at.size();
      const float reach = 2 * ConvertWorldToScreen(o->width, ds, 0);
      for (size_t i = 0; i < n && !cut; ++i) {
        if (!o->closed && (i == 0 || i + 1 == n)) continue;
        const float* a = at[(i + n - 1) % n];
        const float* p = at[i];
        const float* b = at[(i + 1) % n];
        const double ux = p[0] - a[0], uz = p[2] - a[2], vx = b[0] - p[0], vz = b[2] - p[2];
        const double lu = std::hypot(ux, uz), lv = std::hypot(vx, vz);
        if (!(lu > 0 && lv > 0)) continue;
        const double sine = (ux * vz - uz * vx) / (lu * lv), cosine = (ux * vx + uz * vz) / (lu * lv);
        // Sides of segments running on in line meet at the point itself.
        if (std::fabs(sine) <= 2e-3 && cosine > 0) continue;
        // The sides of a corner turning by an angle meet reach / cos(half the turn) from it.
        const double halfCos = std::sqrt(std::max(0.0, (1 + cosine) / 2));
        const double miter = halfCos > 1e-6 ? reach / halfCos : 1e30;
        cut = p[0] - miter < plan.floatLeft - 100 || p[0] + miter > plan.floatRight + 100 ||
              p[2] - miter < plan.floatTop - 100 || p[2] + miter > plan.floatBottom + 100;
      }
    });
    return cut;
  }
  // The wall of the ID on any floor, in or out of groups; null when there is none.
  const Objex* wallWithID(uint32_t id) const {
    const Objex* wall = nullptr;
    std::function<void(const Objex*)> find = [&](const Objex* o) {
      for (; o && !wall; o = o->next) {
        if (o->type == kObjWall && o->objectID == id) wall = o;
        else if (o->type == kObjGroup) find(o->firstChild);
      }
    };
    for (const Layer* l = model_->itsLayers; l && !wall; l = l->next) find(l->firstObject);
    return wall;
  }
  // The attachment's width and its segment's length as its wall now stands, told with a fault.
  std::string segmentOf(uint32_t id) const {
    const auto held = attachmentsBefore_.find(id);
    if (held == attachmentsBefore_.end()) return "";
    std::string text = ", " + std::to_string(held->second.width) + " wide on segment " +
                       std::to_string(held->second.segment) + " of wall " + std::to_string(held->second.wall);
    const Objex* wall = wallWithID(held->second.wall);
    if (!wall) return text + ", which is gone";
    text += ", which now has " + std::to_string(wall->pointCount) + " points:";
    for (const Poinz* p = wall->firstPoint; p; p = p->next)
      text += " (" + std::to_string(p->position[0]) + ", " + std::to_string(p->position[2]) + ")";
    return text;
  }
  // Whether the attachment, removed, was wider than the segment it stood on as its wall now stands.
  // Its wall joined into another by the command, which segment of that wall held it is unknown:
  // one of them is narrower than it.
  bool widerThanItsSegment(Op op, uint32_t id) const {
    const auto held = attachmentsBefore_.find(id);
    if (held == attachmentsBefore_.end()) return false;
    const Objex* wall = wallWithID(held->second.wall);
    if (!wall) {
      // Copies stacked on it may hold its points as well: any of them may be the one it joined.
      for (const std::vector<std::array<float, 2>>& joined : wallsItMayLiveOnIn(op, held->second.wall))
        for (size_t i = 1; i < joined.size(); ++i)
          if (held->second.width >
              std::hypot(joined[i][0] - joined[i - 1][0], joined[i][1] - joined[i - 1][1]) - 0.01f)
            return true;
      return false;
    }
    // The segment its first point still starts (a wall extended from its first end has a point
    // before it now). That point gone (a wall joined to one end of it folded back over it, and the
    // fold's point was taken out), which segment held it is unknown: one of them is narrower.
    const Poinz* a = wall->firstPoint;
    while (a && a != held->second.start) a = a->next;
    if (!a) {
      for (const Poinz* p = wall->firstPoint; p; p = p->next) {
        const Poinz* q = p->next ? p->next : wall->closed ? wall->firstPoint : nullptr;
        if (q && held->second.width > std::hypot(q->position[0] - p->position[0], q->position[2] - p->position[2]) - 0.01f)
          return true;
      }
      return false;
    }
    const Poinz* b = a->next ? a->next : wall->closed ? wall->firstPoint : nullptr;
    if (!b) return false;
    const float length = std::hypot(b->position[0] - a->position[0], b->position[2] - a->position[2]);
    return held->second.width > length - 0.01f;
  }
  // Whether every point of the selected objects and of what they hold stands in the plan at a
  // multiple of 1/1024, within 4096 of the origin: there a turn's sums about the centre of their
  // box are exact in a float (past it, a float's step is itself a multiple of 1/1024 and the sums
  // round).
  bool atRoundPlaces() const {
    std::function<bool(const Objex*, bool)> round = [&](const Objex* o, bool siblings) {
      for (; o; o = siblings ? o->next : nullptr) {
        for (const Poinz* p = o->firstPoint; p; p = p->next)
          for (const int k : {0, 2})
            if (p->position[k] * 1024 != std::round(p->position[k] * 1024) || !(std::fabs(p->position[k]) < 4096))
              return false;
        if (!round(o->firstChild, true)) return false;
      }
      return true;
    };
    for (const Layer* l = model_->itsLayers; l; l = l->next)
      for (Objex* o = l->firstObject; o; o = o->next)
        if (IsAnyObjectSelected(o) && !round(o, false)) return false;
    return true;
  }
  // Whether an object on any floor has some of its points selected and not all.
  bool partlySelected() const {
    std::function<bool(const Objex*)> partly = [&](const Objex* o) {
      for (; o; o = o->next) {
        size_t on = 0, all = 0;
        for (const Poinz* p = o->firstPoint; p; p = p->next, ++all) on += p->selected ? 1 : 0;
        if ((on > 0 && on < all) || partly(o->firstChild)) return true;
      }
      return false;
    };
    for (const Layer* l = model_->itsLayers; l; l = l->next)
      if (partly(l->firstObject)) return true;
    return false;
  }
  // The plan points of each wall, in and out of groups, by ID.
  std::map<uint32_t, std::vector<std::array<float, 2>>> wallPoints() const {
    std::map<uint32_t, std::vector<std::array<float, 2>>> walls;
    forEachOnEveryFloor([&](const Objex* o) {
      if (o->type != kObjWall) return;
      auto& points = walls[o->objectID];
      for (const Poinz* p = o->firstPoint; p; p = p->next) points.push_back({p->position[0], p->position[2]});
    });
    return walls;
  }
  // A wall whose end a drag or a drawn wall brings onto another wall's end is joined to it: it
  // lives on in that wall, which holds the points it kept.
  static bool JoinsWalls(Op op) {
    return op == Op::kDrag || op == Op::kDraw || op == Op::kDrawFrom || op == Op::kKeyEntry || op == Op::kTool ||
           op == Op::kEscape;
  }
  // The commands that draw a wall or an outline from a press to a release.
  static bool DrawsFromOrTo(Op op) { return op == Op::kDraw || op == Op::kDrawFrom || op == Op::kTool; }
  // The commands that draw with the interior or exterior wall tool.
  static bool DrawsAWall(const Resolved& r) {
    return (r.op == Op::kDraw || r.op == Op::kDrawFrom) &&
           (kDrawTools[r.p] == kToolInteriorWall || kDrawTools[r.p] == kToolExteriorWall);
  }
  // The commands that press a wall tool: the interior or exterior wall of kDraw and kDrawFrom, and
  // the curved wall of kTool.
  static bool PressesAWallTool(const Resolved& r) {
    const uint16_t tool = r.op == Op::kDraw || r.op == Op::kDrawFrom ? kDrawTools[r.p]
                          : r.op == Op::kTool                       ? kTools[r.p]
                                                                    : kToolSelection;
    return tool == kToolInteriorWall || tool == kToolExteriorWall || tool == kToolCurvedWall;
  }
  bool joinedToAnotherWall(Op op, uint32_t id) const { return !wallItLivesOnIn(op, id).empty(); }
  // The points of the wall that a wall gone with the command lives on in (none when there is no
  // such wall): the one that holds at least half the points it had.
  std::vector<std::array<float, 2>> wallItLivesOnIn(Op op, uint32_t id) const {
    std::vector<std::vector<std::array<float, 2>>> walls = wallsItMayLiveOnIn(op, id);
    return walls.empty() ? std::vector<std::array<float, 2>>{} : std::move(walls.front());
  }
  // The points of each wall that holds at least half the points the gone wall had. A point of its
  // own that it ran straight through or folded back at counts though the wall no longer holds it:
  // tidying the joined wall takes such points out, and the tip of a fold with them (a segment drawn
  // over whole from its far end goes with the fold), as it does in a wall that keeps its own.
  std::vector<std::vector<std::array<float, 2>>> wallsItMayLiveOnIn(Op op, uint32_t id) const {
    if (!JoinsWalls(op)) return {};
    const auto gone = wallsBefore_.find(id);
    if (gone == wallsBefore_.end()) return {};
    const std::vector<std::array<float, 2>>& had = gone->second;
    // Whether the wall turns at its point i by less than the degree and a half the tidying takes
    // for in line, straight on or folded back.
    auto inLine = [&had](size_t i) {
      if (i == 0 || i + 1 >= had.size()) return false;
      const double ax = double(had[i - 1][0]) - had[i][0], az = double(had[i - 1][1]) - had[i][1];
      const double bx = double(had[i + 1][0]) - had[i][0], bz = double(had[i + 1][1]) - had[i][1];
      if (std::hypot(ax, az) < 0.05 || std::hypot(bx, bz) < 0.05) return false;
      return std::atan2(std::fabs(ax * bz - az * bx), std::fabs(ax * bx + az * bz)) < 1.5 * std::numbers::pi / 180;
    };
    std::vector<std::vector<std::array<float, 2>>> walls;
    for (const auto& [other, points] : wallPoints()) {
      if (other == id) continue;
      size_t held = 0, kept = 0;
      for (size_t i = 0; i < had.size(); ++i) {
        const bool holds = std::any_of(points.begin(), points.end(), [&](const std::array<float, 2>& q) {
          return std::fabs(had[i][0] - q[0]) <= 0.05f && std::fabs(had[i][1] - q[1]) <= 0.05f;
        });
        held += holds;
        kept += holds || inLine(i);
      }
      if (held > 0 && kept * 2 >= had.size()) walls.push_back(points);
    }
    return walls;
  }
  // The objects selected on floors other than the working one.
  std::vector<uint32_t> selectedOffFloor() const {
    std::vector<uint32_t> ids;
    std::function<void(const Objex*)> add = [&](const Objex* o) {
      for (; o; o = o->next) {
        if (IsObjectSelected(o)) ids.push_back(o->objectID);
        add(o->firstChild);
      }
    };
    for (const Layer* l = model_->itsLayers; l; l = l->next)
      if (l != model_->itsCurLayer) add(l->firstObject);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  void noteSelection() { offFloor_ = selectedOffFloor(); }
  // Nothing is selected off the working floor unless the user selected it there: a command
  // other than Select All (which takes every floor shown) and a change of floor selects
  // nothing on another floor.
  void checkSelectionOffFloor(Op op) {
    const std::vector<uint32_t> now = selectedOffFloor();
    if (op == Op::kSelectAll || op == Op::kFloor) return;
    for (uint32_t id : now)
      if (!std::binary_search(offFloor_.begin(), offFloor_.end(), id)) {
        fault(kSelectedOffFloor, "object " + std::to_string(id) + " was selected on a floor not worked on",
              kKnownSelectedOffFloor);
        return;
      }
  }


  Canon end() const { return CanonOf(model_, variant_ == Variant::kMirrored); }
  // The plan drawn as the session left it.
  // What the program draws itself, and the lists it fills, in every window shown, each drawn
  // alone (the panes Qt draws show only what they were given).
  void paint() {
    if (!view_) return;
    view_->setAttribute(Qt::WA_UpdatesDisabled, false);
    QImage image;
    // The part of it the window shows (the plan is far larger than its view).
    auto draw = [&image](QWidget* w) {
      const QRect shown = w->visibleRegion().boundingRect();
      if (shown.isEmpty()) return;
      if (image.size() != shown.size()) image = QImage(shown.size(), QImage::Format_ARGB32_Premultiplied);
      w->render(&image, QPoint(), QRegion(shown), QWidget::DrawWindowBackground);
    };
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!top->isVisible()) continue;
      top->setUpdatesEnabled(true);
      QList<QWidget*> widgets = top->findChildren<QWidget*>();
      widgets.prepend(top);
      for (QWidget* w : widgets) {
        if (!w->isVisible() || !DrawnByTheProgram(w)) continue;
        // A scrolled pane draws in its viewport.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) draw(area->viewport());
        else draw(w);
      }
    }
  }
  // Told the design's form after each command (the pairs compare them command by command).
  std::function<void(size_t, const Canon&)> onCommand;
  // Set for each command run: whether it pressed or let go within the wall tools' reach of two
  // points of one object of the working floor, where the drop takes the point met first along
  // the object's points.
  std::vector<bool>* ties = nullptr;
  // Set for each command run: whether it pressed or let go halfway between two points of one
  // object within the wall tools' reach.
  std::vector<bool>* halfwayTies = nullptr;
  // Whether the click that aimed two flips or four turns stood at the reach of the pick beside a
  // segment on a half-unit line: the first of them parts the mirrored pair.
  bool aimedBesideALineAtAHalfUnit_ = false;
  RecordingAlertPresenter* alerts_ = nullptr;
  // Whether a transform given with nothing selected clicks an object first (not where a
  // user's group around the whole design is compared with its members).
  bool aimTransforms = true;
  // Whether every stored step is undone and redone at once (the session's own Undo and Redo
  // are checked whether or not).
  bool checkUndoOfEach = true;
  // With it, the steps of one command in `undoEachOneIn` (counted from `undoEachPhase`).
  size_t undoEachOneIn = 1, undoEachPhase = 0;
  void (*hideChecks)(bool) = nullptr;
  size_t changed() const { return changed_; }
  std::vector<Fault> faults;
  size_t commands() const { return commands_; }
  // The design's objects, those in groups and the attachments included.
  size_t objectCount() const {
    size_t n = 0;
    std::function<void(const Objex*)> add = [&](const Objex* o) {
      for (; o; o = o->next) {
        ++n;
        if (o->type == kObjGroup || o->type == kObjWall) add(o->firstChild);
      }
    };
    for (const Layer* l = model_->itsLayers; l; l = l->next) add(l->firstObject);
    return n;
  }

 private:
  // ---- Plan points of the variant ----
  // The mirrored variant mirrors the plan about the line x = z: a pasted copy's offset, the same
  // along both axes, is its own mirror image.
  bool mirrored() const { return variant_ == Variant::kMirrored; }
  // The widget position in the plan view of the plan point (x, z).
  QPoint at(float x, float z) const {
    if (mirrored()) std::swap(x, z);
    float x1 = x, y1 = 0, z1 = z, x2 = x, y2 = 0, z2 = z;
    ConvertToIso(&x1, &y1, &z1, &x2, &y2, &z2, 0);
    // Rounded about the plan's origin, which the mirrored run mirrors about, and not about the
    // widget's corner (the view's origin lies on a whole pixel): a point halfway between two
    // pixels and its mirror image land on mirrored pixels.
    const NSPoint origin = view_->boundsOrigin();
    return QPoint(static_cast<int>(std::lround(x1) - std::lround(origin.x)),
                  static_cast<int>(std::lround(y1) - std::lround(origin.y)));
  }

  // The press that begins a gesture whose other events are queued, and the queue run. A tool's
  // loop still waiting once every queued event has been handed over (an outline of one corner,
  // which Escape does not end) is ended as the user ends it, by choosing another tool: a
  // session never waits on a click that will not come. The watch looks each time the event
  // loop has nothing else to do (never by the clock, so a session runs the same however busy
  // its machine), hands over what is queued, and ends a loop it finds waiting twice in a row.
  void press(QPoint where, Qt::KeyboardModifiers modifiers) {
    QTimer watch;
    int waiting = 0;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      QCoreApplication::sendPostedEvents();
      ModalEventSource* source = CurrentModalEventSource();
      if (!source || !source->loopWaiting()) {
        waiting = 0;
        return;
      }
      if (++waiting < 2 || gCurTool == kToolSelection) return;
      const uint16_t previous = gCurTool;
      gCurTool = kToolSelection;
      ZLKDocumentView::toolChosen(previous);
      waiting = 0;
    });
    watch.start(0);
    QMouseEvent* event = mouseEvent(QEvent::MouseButtonPress, where, modifiers);
    QApplication::sendEvent(view_, event);
    delete event;
    QApplication::processEvents();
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
    const QPoint from = at(x1, z1), to = at(x2, z2);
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
    press(from, modifiers);
  }
  void click(float x, float z, Qt::KeyboardModifiers modifiers = {}) { drag(x, z, x, z, modifiers); }
  // A drag that Escape ends halfway, the button still held; then the release.
  void escapeDrag(float x1, float z1, float x2, float z2) {
    const QPoint from = at(x1, z1), to = at(x2, z2);
    QApplication::postEvent(view_, mouseEvent(QEvent::MouseMove, from + (to - from) / 2, {}));
    QApplication::postEvent(view_, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QApplication::postEvent(view_, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
    QApplication::postEvent(view_, mouseEvent(QEvent::MouseMove, to, {}));
    QApplication::postEvent(view_, mouseEvent(QEvent::MouseButtonRelease, to, {}));
    press(from, {});
  }
  // Tools that take an outline corner by corner, ended by Escape.
  static bool EntersCorners(uint16_t tool) {
    return tool == kToolDeckWithRailing || tool == kToolDeckWithoutRailing || tool == kToolFence ||
           tool == kToolStraightRailing || tool == kToolStraightStairway || tool == kToolDeckStraightStairway;
  }
  // An outline entered by clicks at its corners (the first a press and release), ended by
  // Escape.
  void outline(uint16_t tool, const std::vector<std::pair<float, float>>& corners) {
    gCurTool = tool;
    const QPoint first = at(corners[0].first, corners[0].second);
    QApplication::postEvent(view_, mouseEvent(QEvent::MouseButtonRelease, first, {}));
    for (size_t i = 1; i < corners.size(); ++i) {
      const QPoint p = at(corners[i].first, corners[i].second);
      QApplication::postEvent(view_, mouseEvent(QEvent::MouseMove, p, {}));
      QApplication::postEvent(view_, mouseEvent(QEvent::MouseButtonPress, p, {}));
      QApplication::postEvent(view_, mouseEvent(QEvent::MouseButtonRelease, p, {}));
    }
    QApplication::postEvent(view_, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QApplication::postEvent(view_, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
    press(first, {});
    gCurTool = kToolSelection;
    closeSheet();
  }
  void draw(uint16_t tool, float x1, float z1, float x2, float z2, const char* words = nullptr) {
    if (EntersCorners(tool)) {
      // A closed outline round the box the two points span; an open one along three of its sides.
      // A stairway runs from the first point to the second.
      if (tool == kToolStraightStairway || tool == kToolDeckStraightStairway) outline(tool, {{x1, z1}, {x2, z2}});
      else if (tool == kToolFence || tool == kToolStraightRailing) outline(tool, {{x1, z1}, {x2, z1}, {x2, z2}});
      else outline(tool, {{x1, z1}, {x2, z1}, {x2, z2}, {x1, z2}});
      return;
    }
    gCurTool = tool;
    // A curved wall's bulge is chosen by a click after the drag, off its chord's middle.
    const float chord = std::hypot(x2 - x1, z2 - z1) / 4;
    const bool across = std::fabs(x2 - x1) >= std::fabs(z2 - z1);
    const QPoint bulge = at((x1 + x2) / 2 + (across ? 0 : chord), (z1 + z2) / 2 + (across ? chord : 0));
    drag(x1, z1, x2, z2, {}, tool == kToolCurvedWall ? &bulge : nullptr);
    gCurTool = kToolSelection;
    // The text tool asks for the words: the ones given are typed, or the ones it offers taken.
    if (tool == kToolText) {
      if (auto* s = sheet<TextEntryController>(); s && words) s->textView->setPlainText(words);
      ok();
    }
    closeSheet();
  }
  // A wall tool's click at (x, z); a door's swing chosen at (sx, sz).
  void attach(uint16_t tool, float x, float z, float sx, float sz) {
    gCurTool = tool;
    const QPoint swing = at(sx, sz);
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
  // On each of the three floors, shifted a little from floor to floor: exterior walls drawn
  // west to east and south to north, joined at a corner, an interior wall drawn east to west,
  // a short wall drawn north to south and a curved wall; a door, a window, a switch, a flood
  // light, a sink and a receptacle near both ends and the middle of segments of several
  // lengths (the short one narrower than the door placed on it); a rectangle, an oval and a
  // line, two of them in a user's group and that in another (three deep on the Third Floor);
  // a roof of a kind for the floor with a skylight, a deck with its steps, a stairway (up
  // through the floor above), a fence, a text and a dimension. The reversed variant draws
  // each wall from its other end.
  void wall(uint16_t tool, float x1, float z1, float x2, float z2) {
    if (variant_ == Variant::kReversed) std::swap(x1, x2), std::swap(z1, z2);
    draw(tool, x1, z1, x2, z2);
  }
  void drawPlainDesign() {
    workOnFloor(0);
    wall(kToolExteriorWall, -200, -120, 150, -120);
    wall(kToolExteriorWall, 150, -60, 150, 110);
    wall(kToolInteriorWall, -200, 40, 20, 40);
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
  void drawDesign() {
    for (int floor = 0; floor < 3; ++floor) {
      workOnFloor(floor);
      SelectAllLayers(model_->itsLayers, kSelectOff, 0);
      const float d = 10.0f * floor;
      wall(kToolExteriorWall, -200 + d, -120, 150, -120);
      wall(kToolExteriorWall, 150, 110, 150, -120);
      wall(kToolInteriorWall, 20 + d, 40, -200, 40);
      wall(kToolInteriorWall, -240, -40 + d, -240, -10 + d);
      wall(kToolCurvedWall, -120, 240, 40 + d, 260);
      // Each click a little off the wall's centre line, inside: the side clicked is the side a
      // fixture takes, whichever way the wall was drawn.
      attach(kToolDoor, -180 + d, -118, -160, -90);
      attach(kToolWindow, -25, -118, 0, 0);
      attach(kToolSwitch, 140, -118, 0, 0);
      attach(kToolFloodLight, 148, 100, 0, 0);
      attach(kToolSingleSink, 5 + d, 42, 0, 0);
      attach(kToolReceptacle110, -190, 38, 0, 0);
      attach(kToolDoor, -238, -25 + d, -220, -20);
      // Drawn shapes, two of them grouped, and that group grouped again (three deep on the third).
      draw(kToolRectangle, -180, 140, -100 + d, 200);
      draw(kToolCircleOval, -60, 140, 0, 200 - d);
      draw(kToolLine, 40 + d, 150, 120, 210);
      SelectAllLayers(model_->itsLayers, kSelectOff, 0);
      click(-180, 140);
      click(-60, 170, Qt::ShiftModifier);
      handler().groupObjects();
      for (int level = 1; level < 1 + floor / 2 + 1; ++level) {
        click(40 + d, 150, Qt::ShiftModifier);
        handler().groupObjects();
      }
      SelectAllLayers(model_->itsLayers, kSelectOff, 0);
      static const uint16_t kRoofs[] = {kToolGableRoof, kToolHipRoof, kToolHipGableRoof};
      draw(kRoofs[floor], -190, -100, -60 + d, 20);
      draw(kToolSkylight, -125, -40, -125, -40);
      draw(kToolDeckWithRailing, 180, 120, 260, 200 + d);
      draw(kToolDeckStraightStairway, 200, 200 + d, 230, 240 + d);
      if (floor < 2) draw(kToolStraightStairway, 40, -100, 110, -60);
      draw(kToolFence, -260, 280, -100 + d, 300);
      draw(kToolText, 60, 100, 60, 100);
      draw(kToolDimension, -200 + d, -150, 150, -150);
      SelectAllLayers(model_->itsLayers, kSelectOff, 0);
      drawGrounds(floor);
    }
  }
  // Plants of several kinds planted at several ages, a terrain outline of each kind, and a
  // ceiling (with a floor and soffits on the upper floors) built on the exterior wall.
  void drawGrounds(int floor) {
    const float d = 10.0f * floor;
    static const int32_t kPlantKinds[] = {3001, 3102, 3203, 3304};
    static const int16_t kAges[] = {0, 2, 5, 12};
    for (int i = 0; i < 4; ++i) {
      Objex* plant = BuildLandscapePlant(model_->itsCurLayer, 1, kPlantKinds[(i + floor) % 4]);
      if (!plant) continue;
      const float x = 60.0f + 45.0f * i + d, z = -220.0f - 15.0f * (i % 2);
      float cx = 0, cz = 0;
      int n = 0;
      for (const Poinz* p = plant->firstPoint; p; p = p->next, ++n) cx += p->position[0], cz += p->position[2];
      if (n) cx /= n, cz /= n;
      for (Poinz* p = plant->firstPoint; p; p = p->next) p->position[0] += x - cx, p->position[2] += z - cz;
      plant->fillPattern = kAges[(i + floor) % 4];
      float width = 0, height = 0;
      GetPlantBounds(plant, &width, &height, 1);
      UpdateObjectBounds(plant);
    }
    draw(kToolDeckWithoutRailing, -300, 120 + d, -260, 180);  // a deck with no rail
    outline(kToolStraightEdgeTopography, {{260, -240}, {300 + d, -240}, {300, -180}});
    outline(kToolCurvedTopography, {{260, -120}, {310, -110 + d}, {290, -60}, {250, -80}});
    SelectAllLayers(model_->itsLayers, kSelectOff, 0);
    click(-25 + d / 2, -120);
    handler().showCeilingBuilderUsingWindow(window_);
    if (auto* s = sheet<CeilingBuilderController>()) {
      s->buildCeilingsButton->setChecked(true);
      s->buildFloorsButton->setChecked(floor > 0);
      s->buildSoffitsButton->setChecked(floor == 2);
      ok();
    }
    closeSheet();
    SelectAllLayers(model_->itsLayers, kSelectOff, 0);
  }
  // The growth control stepped to a level of the set-up's own (the plants with it).
  void growTo(const Setup& setup) {
    PlanToolPaletteController& palette = PlanToolPaletteController::sharedPlanToolPaletteController();
    const int steps = (setup.metric ? 2 : 0) + setup.design;  // the key a start design is kept by
    for (int i = 0; i < steps; ++i)
      if (palette.plantGrowthRightButton()->isEnabled()) palette.plantGrowthRightButton()->click();
  }
  // The every-kind design's floor copied to the floors that hold nothing, with Copy to Upper
  // and Lower Floor.
  void spreadOverFloors() {
    int held = -1;
    const char* const kFloors[] = {"First Floor", "Second Floor", "Third Floor"};
    for (int floor = 0; floor < 3 && held < 0; ++floor)
      if (const Layer* l = GetLayerFromName(kFloors[floor]); l && l->firstObject) held = floor;
    if (held < 0) return;
    for (int f = held; f > 0; --f) {
      workOnFloor(f);
      handler().selectAllObjects();
      handler().copyObjectsToLowerFloor();
      SelectAllLayers(model_->itsLayers, kSelectOff, 0);
    }
    for (int f = held; f < 2; ++f) {
      workOnFloor(f);
      handler().selectAllObjects();
      handler().copyObjectsToUpperFloor();
      SelectAllLayers(model_->itsLayers, kSelectOff, 0);
    }
  }
  // Each floor's objects put in a user's group, and that in another, `depth` deep.
  void wrapInGroups() {
    for (int floor : {0, 1, 2}) {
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
    forEachOnWorkingFloor([&](const Objex* o) {
      for (const Poinz* p = o->firstPoint; p; p = p->next) {
        list.push_back({p->position[0], p->position[2]});
        if (p->next)
          list.push_back({(p->position[0] + p->next->position[0]) / 2, (p->position[2] + p->next->position[2]) / 2});
      }
    });
    return list;
  }
  // The wall segments of the current floor, in and out of groups: their ends.
  std::vector<std::array<float, 4>> wallSegments() const {
    std::vector<std::array<float, 4>> list;
    forEachOnWorkingFloor([&](const Objex* o) {
      if (o->type != kObjWall) return;
      for (const Poinz* p = o->firstPoint; p && p->next; p = p->next)
        list.push_back({p->position[0], p->position[2], p->next->position[0], p->next->position[2]});
    });
    return list;
  }

  // The middles of the boxes of the working floor's objects of a kind, in and out of groups.
  std::vector<std::pair<float, float>> middlesOf(int16_t type) const {
    std::vector<std::pair<float, float>> list;
    forEachOnWorkingFloor([&](const Objex* o) {
      if (o->type == type)
        list.push_back({(o->bounds.floatLeft + o->bounds.floatRight) / 2, (o->bounds.floatTop + o->bounds.floatBottom) / 2});
    });
    return list;
  }
  bool anySelectedOnFloor() const {
    for (Objex* o = model_->itsCurLayer ? model_->itsCurLayer->firstObject : nullptr; o; o = o->next)
      if (IsAnyObjectSelected(o)) return true;
    return false;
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
      case Op::kAttach: {
        // Near either end of its segment or at its middle.
        static const float kAlong[] = {0.04f, 0.5f, 0.96f, 0.25f, 0.75f};
        r.p = c.c % 6;
        r.none = !onWall(&r, kAlong[c.c / 6 % 5]);
        break;
      }
      case Op::kKeyEntry: {
        static const float kFactors[] = {1.25f, 0.8f, 1.1f, 0.9f, 0.5f, 1.6f};
        r.amount = kFactors[c.c % 6];
        // Both ends, or the red or the green one; the neighbouring points linked or not.
        r.p = 1 + c.c / 6 % 3;
        r.q = c.c / 18 % 2;
        r.none = !onWall(&r, 0.5f);
        break;
      }
      case Op::kDrawFrom: {
        // From an end, a corner or a middle of the design, in one of eight ways.
        static const float kWays[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
        r.p = c.c % 5;
        r.none = !target(&r);
        const float length = 30.0f + 25.0f * (c.c / 5 % 6);
        r.x2 = r.x1 + length * kWays[c.c / 30 % 8 == 0 ? c.b % 8 : c.c / 30 % 8][0];
        r.z2 = r.z1 + length * kWays[c.c / 30 % 8 == 0 ? c.b % 8 : c.c / 30 % 8][1];
        break;
      }
      case Op::kEscape: {
        static const float kOffsets[][2] = {{30, 0}, {0, -25}, {-40, 20}, {15, 15}};
        r.p = c.c % 2;
        if (r.p == 0) {
          r.none = !target(&r);
          r.x2 = r.x1 + kOffsets[c.c / 2 % 4][0];
          r.z2 = r.z1 + kOffsets[c.c / 2 % 4][1];
        } else {
          r.none = !onWall(&r, 0.5f);
        }
        break;
      }
      case Op::kTool: {
        r.p = c.a % kToolCount;
        // Words typed into the text tool's sheet, or none. A text's box grows along the plan's
        // x axis to hold its words however the design is mirrored, and a transform of the whole
        // floor turns about the box that holds it too: the mirrored pair's texts take none.
        r.q = noWords ? 0 : c.a / kToolCount % 2;
        r.x1 = -240.0f + 40.0f * (c.b % 12);
        r.z1 = -200.0f + 40.0f * (c.c % 10);
        r.x2 = r.x1 + 50.0f + 20.0f * (c.c / 10 % 4);
        r.z2 = r.z1 + 40.0f + 20.0f * (c.b / 12 % 3);
        // The skylight goes on a roof, the deck's steps on a deck: aimed at one's middle.
        if (kTools[r.p] == kToolSkylight || kTools[r.p] == kToolDeckStraightStairway) {
          const auto list = middlesOf(kTools[r.p] == kToolSkylight ? kObjRoof : kObjDeck);
          if (list.empty()) {
            r.none = true;
          } else {
            const auto& m = list[(c.b * 256u + c.c) % list.size()];
            r.x1 = m.first;
            r.z1 = m.second;
            r.x2 = r.x1 + (kTools[r.p] == kToolSkylight ? 0 : 30);
            r.z2 = r.z1 + (kTools[r.p] == kToolSkylight ? 0 : 40);
          }
        }
        break;
      }
      case Op::kToFloor:
        r.p = c.a % 4;
        break;
      case Op::kScale:
        r.p = 8 + c.a % 4;
        break;
      case Op::kCeiling: {
        static const float kFactors[] = {0.9f, 1.1f, 1.25f, 0.75f};
        r.amount = kFactors[c.a % 4];
        break;
      }
      case Op::kProjection: {
        static const float kYears[] = {1, 5, 10, 20, 3};
        r.amount = kYears[c.a % 5];
        break;
      }
      case Op::kFile:
        r.p = c.a % 2;
        r.q = c.b % 3;
        break;
      case Op::kInspect: case Op::kCeilingBuilder: case Op::kInsertSteps: case Op::kClose:
        resolveObjectCommand(c, &r);
        break;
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
      case Op::kMirror:
      case Op::kFlipTwice:
        r.p = c.a % 2;
        break;
      case Op::kFloor:
        r.p = c.a % 3;
        break;
      case Op::kNudge:
        r.p = c.a % 4;
        break;
      default:
        break;
    }
    // A transform or a floor's copy aimed at an object when nothing is selected to take it.
    switch (c.op) {
      case Op::kRotate: case Op::kMove: case Op::kFlip: case Op::kNudge: case Op::kMirror: case Op::kToFloor:
      case Op::kFlipTwice: case Op::kRotateFour:
        if (!anySelectedOnFloor()) {
          const auto list = targets();
          if (!list.empty()) {
            const auto& t = list[(c.b * 256u + c.c) % list.size()];
            r.select = true;
            r.sx = t.first;
            r.sz = t.second;
          }
        }
        break;
      default:
        break;
    }
    return r;
  }

  // ---- Running a command ----
  void perform(const Resolved& r) {
    static const uint16_t kAttachTools[] = {kToolDoor,       kToolWindow,    kToolSwitch,
                                            kToolSingleSink, kToolFloodLight, kToolReceptacle110};
    const bool mirrored = variant_ == Variant::kMirrored;
    if (r.select && aimTransforms) click(r.sx, r.sz);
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
          // The sheet's Y axis runs up the plan (towards -z): mirrored about x = z, the X and
          // Y distances trade places with their signs turned.
          SetFloatItem(s->horizDistText, mirrored ? -r.z1 : r.x1);
          SetFloatItem(s->vertDistText, mirrored ? -r.x1 : r.z1);
          ok();
        }
        break;
      case Op::kFlip: handler().flipObjectsUsingCommand(r.p != mirrored ? kCmdFlipVertical : kCmdFlipHorizontal); break;
      case Op::kFlipPlan:
        handler().flipPlanUsingCommand(r.p != mirrored ? kCmdFlipPlanVertical : kCmdFlipPlanHorizontal);
        break;
      case Op::kMirror:
        handler().mirrorObjectsUsingCommand(r.p != mirrored ? kCmdMirrorVertical : kCmdMirrorHorizontal);
        break;
      case Op::kNudge: {
        static const Qt::Key kKeys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right};
        int key = r.p;
        if (mirrored) key = (key + 2) % 4;
        QTest::keyClick(view_, kKeys[key]);
        break;
      }
      case Op::kKeyEntry: {
        gCurTool = kToolKeyEntry;
        click(r.x1, r.z1);
        // The plan is drawn before the user answers: the segment's ends are marked red and green
        // as they show.
        if (r.p != 1) {
          view_->setAttribute(Qt::WA_UpdatesDisabled, false);
          view_->repaint();
          view_->setAttribute(Qt::WA_UpdatesDisabled, true);
        }
        gCurTool = kToolSelection;
        shownAtRoundingTie_ = false;
        if (auto* s = sheet<KeyEntryController>()) {
          const float shown = ParseLengthText(s->lengthText->text().toStdString());
          QLineEdit below, above;
          const float length = KeyEntryController::sLength;
          SetFloatItem(&below, ConvertScreenToWorld(length * (1 - 1e-5f), model_->itsDocState, 0));
          SetFloatItem(&above, ConvertScreenToWorld(length * (1 + 1e-5f), model_->itsDocState, 0));
          shownAtRoundingTie_ = below.text() != above.text();
          if (std::isfinite(shown) && shown > 0) SetFloatItem(s->lengthText, shown * r.amount);
          if (QAbstractButton* end = s->locationButtons->button(endButton(r, *s))) end->setChecked(true);
          s->linkButton->setChecked(r.q != 0);
          ok();
        }
        break;
      }
      case Op::kDrawFrom: draw(kDrawTools[r.p], r.x1, r.z1, r.x2, r.z2); break;
      case Op::kToFloor:
        switch (r.p) {
          case 0: handler().copyObjectsToUpperFloor(); break;
          case 1: handler().copyObjectsToLowerFloor(); break;
          case 2: handler().moveObjectsToUpperFloor(); break;
          default: handler().moveObjectsToLowerFloor(); break;
        }
        break;
      case Op::kEscape:
        if (r.p == 0) {
          escapeDrag(r.x1, r.z1, r.x2, r.z2);
        } else {
          gCurTool = kToolKeyEntry;
          click(r.x1, r.z1);
          gCurTool = kToolSelection;
          if (auto* s = sheet<KeyEntryController>()) {
            SetFloatItem(s->lengthText, 1.5f * ParseLengthText(s->lengthText->text().toStdString()));
            QTest::keyClick(s, Qt::Key_Escape);
          }
        }
        break;
      case Op::kTool: {
        const uint16_t tool = kTools[r.p];
        draw(tool, r.x1, r.z1, r.x2, r.z2, r.q ? "Porch" : nullptr);
        break;
      }
      case Op::kScale:
        chooseScale(static_cast<int16_t>(r.p));
        PlanZoom(model_->itsDocState) = TopViewZoom(model_->itsDocState) = 1.0f;
        break;
      case Op::kUnits:
        window_->planViewActions().perform(kTagSetMeasurementUnits);
        if (auto* s = sheet<MeasurementUnitsController>()) {
          QComboBox* units = s->controls->unitsPopUpButton;
          units->setCurrentIndex((units->currentIndex() + 1) % std::max(1, units->count()));
          ok();
        }
        break;
      case Op::kCeiling: {
        int floor = 0;
        for (const char* name : {"First Floor", "Second Floor", "Third Floor"}) {
          if (model_->itsCurLayer == GetLayerFromName(name)) break;
          ++floor;
        }
        if (floor > 2) break;
        window_->planViewActions().perform(kTagCeilingHeightFirstFloor + floor);
        if (auto* s = sheet<CeilingHeightController>()) {
          const float shown = ParseLengthText(s->heightText->text().toStdString());
          if (std::isfinite(shown) && shown > 0) SetFloatItem(s->heightText, shown * r.amount);
          ok();
        }
        break;
      }
      case Op::kProjection:
        window_->planViewActions().perform(kTagSetPlantGrowthProjection);
        if (auto* s = sheet<PlantGrowthProjController>()) {
          s->maxAgeText->setText(QString::number(r.amount));
          ok();
        }
        break;
      case Op::kFile: {
        // The question of unsaved changes answered as the command says.
        if (alerts_) alerts_->answer = r.q;
        auto& controller = ZLKDocumentController::sharedDocumentController();
        const DesignBytes before = CurrentDesignBytes();
        const Digest128 wholeBefore = SavedDesignDigest(true);
        const bool edited = doc_->isDocumentEdited();
        if (r.p == 0) controller.newDocument();
        else controller.openDocument();
        QApplication::processEvents();
        if (alerts_) alerts_->answer = 0;
        gCurDocument = model_;
        // Replaced, the design is unmarked and its history begins afresh; kept (the question
        // cancelled, or no file to open), it stands as it was. A design opened may differ from
        // the one it replaced in its settings alone, which the steps' bytes leave out.
        if (!doc_->isDocumentEdited() &&
            (edited || CurrentDesignBytes() != before || SavedDesignDigest(true) != wholeBefore || r.p == 0))
          reopened_ = true;
        if (!reopened_ && CurrentDesignBytes() != before) fault(kSaveReopen, "a New or Open not taken changed the design");
        model_->itsDocState->snapToGrid = 0;
        PlanZoom(model_->itsDocState) = TopViewZoom(model_->itsDocState) = 1.0f;
        // The new or opened design (as the session draws it) is what the changed mark is
        // measured from.
        if (reopened_) noteSaved();
        break;
      }
      case Op::kFlipTwice:
      case Op::kRotateFour:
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
          reopened_ = true;

          window_->reinitializeDocumentUI();
          model_->itsDocState->snapToGrid = 0;
          view_->refreshVisibleView();
        } else {
          fault(kSaveReopen, "the design could not be saved");
        }
        break;
      case Op::kFloor: workOnFloor(r.p); break;
      case Op::kInspect: case Op::kCeilingBuilder: case Op::kInsertSteps: case Op::kClose:
        performObjectCommand(r);
        break;
      case Op::kCount: break;
    }
  }

  // ---- The sides of the walls' segment dimensions ----
  // Each wall segment (by its points' IDs, the lower first): which side of the segment, run from
  // the lower ID's point to the other, its dimension is drawn on (+1 left, -1 right), and where
  // its points stood.
  struct DimensionSide {
    int side;
    float ax, az, bx, bz;
  };
  std::map<std::pair<uint32_t, uint32_t>, DimensionSide> dimensionSides() const {
    std::map<std::pair<uint32_t, uint32_t>, DimensionSide> sides;
    forEachOnEveryFloor([&](const Objex* o) {
      if (o->type != kObjWall) return;
      for (const Poinz* p = o->firstPoint; p; p = p->next) {
        const Poinz* q = p->next ? p->next : (o->closed && p != o->firstPoint ? o->firstPoint : nullptr);
        if (!q) continue;
        // The dimension lies on the one side of the run p to q, the other when flipped.
        int side = p->segmentShort2 == 0 ? 1 : -1;
        const Poinz* a = p;
        const Poinz* b = q;
        if (q->pointID < p->pointID) std::swap(a, b), side = -side;
        sides[{a->pointID, b->pointID}] = {side, a->position[0], a->position[2], b->position[0], b->position[2]};
      }
    });
    return sides;
  }
  void noteDimensionSides() { sidesBefore_ = dimensionSides(); }
  // A segment's dimension keeps its side of the outline through a move or a turn, and goes to
  // the mirrored side with a flip: turned over, the outline's sides change places along the
  // segment, and the dimension with them (an exterior wall's stays outside).
  void checkDimensionSides() {
    const Op op = command_.op;
    const bool flips = op == Op::kFlip || op == Op::kFlipPlan || op == Op::kFlipTwice;
    if (!flips && op != Op::kRotate && op != Op::kRotatePlan && op != Op::kRotateFour && op != Op::kMove &&
        op != Op::kNudge && op != Op::kMirror)
      return;
    for (const auto& [key, after] : dimensionSides()) {
      const auto found = sidesBefore_.find(key);
      if (found == sidesBefore_.end()) continue;
      const DimensionSide& before = found->second;
      const float moved = std::max({std::fabs(after.ax - before.ax), std::fabs(after.az - before.az),
                                    std::fabs(after.bx - before.bx), std::fabs(after.bz - before.bz)});
      if (flips && !(moved > 0.01f)) continue;  // on the flip's axis, or not flipped: either may hold
      const int expected = flips ? -before.side : before.side;
      if (after.side != expected) {
        std::ostringstream t;
        t << "the dimension of the wall segment from (" << after.ax << ", " << after.az << ") to (" << after.bx << ", "
          << after.bz << ") went to the other side of it";
        fault(kDimensionSide, t.str());
        return;
      }
    }
  }

  // ---- Readouts, dimension texts and stairways ----
  // The staircases standing on their floor whose top is at its ceiling, by ID (a deck's
  // stairway serves its deck and is left out).
  // The floor the object `id` stands on (alone or in groups), null when none holds it.
  const Layer* FloorOf(uint32_t id) const {
    std::function<bool(const Objex*)> holds = [&](const Objex* o) {
      for (; o; o = o->next)
        if (o->objectID == id || holds(o->firstChild)) return true;
      return false;
    };
    for (const Layer* l = model_->itsLayers; l; l = l->next)
      if (holds(l->firstObject)) return l;
    return nullptr;
  }
  // By ID, with the floor each stands on.
  std::map<uint32_t, const Layer*> stairsReachingTheirCeiling() const {
    std::map<uint32_t, const Layer*> ids;
    for (const Layer* l = model_->itsLayers; l; l = l->next) {
      const float ceiling = GetLayerAbsBaseHeight(l) + l->height;
      ForEachOutsideGroups(l->firstObject, [&](const Objex* o) {
        if (o->type != kObjStaircase || !o->firstPoint || o->firstPoint->segmentFlags != 0) return;
        const float top = o->baseElevation + o->params[4];  // its total rise
        if (std::fabs(top - ceiling) <= 0.01f + 1e-4f * std::fabs(ceiling)) ids[o->objectID] = l;
      });
    }
    return ids;
  }
  void checkReadoutsAndStairs() {
    // Every stairway that reached its floor's ceiling reaches it after any command but one that
    // brings back another design or types the stairway's own height.
    const std::map<uint32_t, const Layer*> reaching = stairsReachingTheirCeiling();
    const Op op = command_.op;
    if (op != Op::kInspect && op != Op::kUndo && op != Op::kRedo && op != Op::kFile && op != Op::kClose &&
        op < Op::kCount) {
      std::optional<std::vector<uint32_t>> present;
      for (const auto& [id, floor] : servingStairs_) {
        if (reaching.count(id)) continue;
        if (!present) present = leafObjects();
        // A stairway sent to another floor keeps its rise, as every object sent there keeps its
        // heights: on a floor of another height it no longer reaches that floor's ceiling.
        if (std::binary_search(present->begin(), present->end(), id) && !(op == Op::kToFloor && FloorOf(id) != floor)) {
          fault(kStairsReach, "staircase " + std::to_string(id) + " no longer reaches its floor's ceiling");
          break;
        }
      }
    }
    servingStairs_ = reaching;

    // Every dimension's text stands at its dimension.
    std::function<void(const Objex*)> texts = [&](const Objex* o) {
      for (; o; o = o->next) {
        texts(o->firstChild);
        if (o->type != kObjDimensionInfo || !o->typeData) continue;
        const Objex* dim = static_cast<const DimensionTextData*>(o->typeData)->dimension;
        if (!dim || !dim->firstPoint) continue;
        float left = 1e30f, right = -1e30f, top = 1e30f, bottom = -1e30f;
        for (const Poinz* p = dim->firstPoint; p; p = p->next) {
          left = std::min(left, p->position[0]);
          right = std::max(right, p->position[0]);
          top = std::min(top, p->position[2]);
          bottom = std::max(bottom, p->position[2]);
        }
        const float x = (o->bounds.floatLeft + o->bounds.floatRight) / 2, z = (o->bounds.floatTop + o->bounds.floatBottom) / 2;
        const float reach = 60 + std::max(o->bounds.floatRight - o->bounds.floatLeft, o->bounds.floatBottom - o->bounds.floatTop);
        if (x < left - reach || x > right + reach || z < top - reach || z > bottom + reach) {
          std::ostringstream t;
          t << "the text of dimension " << dim->objectID << " stands at (" << x << ", " << z << "), away from its points ("
            << left << ", " << top << ") - (" << right << ", " << bottom << ")";
          fault(kDimensionText, t.str());
          return;
        }
      }
    };
    for (const Layer* l = model_->itsLayers; l; l = l->next) texts(l->firstObject);

    // The inspector shows the selection's own values: built again for the selection as it
    // stands, it shows what it showed. (Not while it shows a tool's defaults: the session
    // takes a tool up and puts it down by setting it, where the user's palette tells the
    // inspector.)
    if (gToolProperties) {
      inspectors::UpdateInspectorPropertiesState(true);
      return;
    }
    InspectorController* inspector = InspectorController::sharedInspectorController();
    auto shown = [&] {
      std::vector<std::pair<std::string, std::string>> list;
      QWidget* pane = inspector->currentPane();
      list.push_back({pane ? pane->objectName().toStdString() : std::string("none"), ""});
      // A field just typed into shows, on a refused entry, the tool's default again rather
      // than the selection's value (as the panes are meant to): it is left out.
      if (pane)
        for (const QLineEdit* f : pane->findChildren<QLineEdit*>())
          if (f->isEnabled() && (command_.op != Op::kInspect || f->objectName().toStdString() != typedField_))
            list.push_back({f->objectName().toStdString(), f->text().toStdString()});
      std::sort(list.begin(), list.end());
      return list;
    };
    const auto before = shown();
    inspectors::UpdateInspectorPropertiesState(true);
    const auto after = shown();
    if (before != after) {
      std::string what = "the inspector showed";
      for (size_t i = 0; i < before.size(); ++i)
        if (i >= after.size() || before[i] != after[i]) {
          what += " " + before[i].first + " '" + before[i].second + "' where the selection gives " +
                  (i < after.size() ? after[i].first + " '" + after[i].second + "'" : std::string("nothing"));
          break;
        }
      if (before.size() < after.size() && what.size() < 25) what += " fewer fields than the selection gives";
      fault(kReadoutOwn, what);
    }
  }

  // ---- The inspector, the ceiling builder, Insert Steps and Close ----
  // Where a click selects each object of the working floor (attachments and members of groups
  // among them): a wall's, a fence's or a deck's first segment's middle (a deck's segment is
  // selected by its edge), another object's box middle. `kind` 0 takes every kind.
  std::vector<std::pair<float, float>> clickPointsOf(int16_t kind) const {
    std::vector<std::pair<float, float>> list;
    std::function<void(const Objex*)> add = [&](const Objex* o) {
      for (; o; o = o->next) {
        if (o->type == kObjGroup) {
          add(o->firstChild);
          continue;
        }
        if (kind == 0 || o->type == kind) {
          const Poinz* p = o->firstPoint;
          const bool edge = o->type == kObjWall || o->type == kObjFence || o->type == kObjDeck;
          if (edge && p && p->next)
            list.push_back({(p->position[0] + p->next->position[0]) / 2, (p->position[2] + p->next->position[2]) / 2});
          else
            list.push_back({(o->bounds.floatLeft + o->bounds.floatRight) / 2, (o->bounds.floatTop + o->bounds.floatBottom) / 2});
        }
        if (o->type == kObjWall) add(o->firstChild);
      }
    };
    add(model_->itsCurLayer ? model_->itsCurLayer->firstObject : nullptr);
    return list;
  }
  void resolveObjectCommand(const Command& c, Resolved* r) const {
    // The inspector's object: of a kind the operand names (plants, stairways, decks, roofs,
    // walls and what stands on them), any object when the floor holds none of it.
    static const int16_t kKinds[] = {0, kObjPlant, kObjStaircase, kObjWall, kObjDeck, kObjRoof, kObjDoor, kObjWindow,
                                     kObjSymbolPart3D, kObjFence, kObjTopography, kObjSkylight};
    int16_t kind = 0;
    switch (c.op) {
      case Op::kInspect: kind = kKinds[c.a % (sizeof(kKinds) / sizeof(kKinds[0]))]; break;
      case Op::kCeilingBuilder: kind = kObjWall; break;
      case Op::kInsertSteps: kind = kObjDeck; break;
      default:
        // Close: reopen the saved design (or begin a new one), the question answered as the
        // operand says.
        r->p = c.a % 2;
        r->q = c.b % 3;
        return;
    }
    auto list = clickPointsOf(kind);
    if (c.op == Op::kCeilingBuilder) {
      // A wall of two segments or more (one of one segment encloses nothing to build), clicked
      // on a segment a third of the way along, clear of what stands at its ends and middle (a
      // click on a window selects the window, not its wall).
      list.clear();
      forEachOnWorkingFloor([&](const Objex* o) {
        if (o->type != kObjWall || !o->firstPoint || !o->firstPoint->next || !o->firstPoint->next->next) return;
        for (const Poinz* p = o->firstPoint; p && p->next; p = p->next)
          list.push_back({p->position[0] + (p->next->position[0] - p->position[0]) * 0.37f,
                          p->position[2] + (p->next->position[2] - p->position[2]) * 0.37f});
      });
      // None: any wall, where the builder is to build nothing.
      if (list.empty())
        for (const auto& w : wallSegments())
          list.push_back({w[0] + (w[2] - w[0]) * 0.37f, w[1] + (w[3] - w[1]) * 0.37f});
    }
    if (list.empty() && c.op == Op::kInspect) list = clickPointsOf(0);
    if (list.empty()) {
      r->none = true;
      return;
    }
    // An inspector's command takes the kind from its first operand: the object from the rest.
    const auto& t = list[(c.op == Op::kInspect ? c.b * 16u + c.a / 16 : c.a * 256u + c.b) % list.size()];
    r->x1 = t.first;
    r->z1 = t.second;
    r->p = c.c;           // the field and the ceiling builder's parts
    r->q = c.a / 16 + c.b;  // the value typed
  }

  // The text typed into an inspector field showing `shown`: the number scaled (its unit and
  // the rest kept), written in another unit of the design's system, or a value at or across
  // the field's bounds.
  std::string typedText(const std::string& shown, int way) const {
    const bool metric = model_->itsDocState->measureSystem == kMeasureMetric;
    size_t used = 0;
    double number = 0;
    try {
      number = std::stod(shown, &used);
    } catch (...) {
      used = 0;
    }
    const std::string rest = used ? shown.substr(used) : std::string();
    // A field showing nothing or 0 (a plant planted at age 0) is scaled from 3.
    if (!(number != 0) || !std::isfinite(number)) number = 3;
    auto scaled = [&](double factor) {
      char text[64];
      std::snprintf(text, sizeof text, "%.4g", number * factor);
      return std::string(text) + rest;
    };
    switch (way % 12) {
      case 0: return scaled(0.5);
      case 1: return scaled(1.25);
      case 2: return scaled(2);
      case 3: return scaled(0.9);
      case 4: return "0";
      case 5: return "-1";
      case 6: return scaled(1000);       // across the upper bound of most fields
      case 7: return scaled(0.01);       // near the lower bound
      case 8: {
        // The same length in another unit of the system: millimetres or inches alone.
        const float inches = ParseLengthText(shown);
        char text[64];
        if (metric) std::snprintf(text, sizeof text, "%.1f mm", inches * 25.4f * 1.1f);
        else std::snprintf(text, sizeof text, "%.2f", inches * 1.1f);
        return text;
      }
      case 9: return metric ? "1.5 m" : "4' 6\"";
      case 10: return metric ? "45 cm" : "18\"";
      default: return "1e9";
    }
  }
  // The inspector pane's fields a user can type into.
  std::vector<QLineEdit*> inspectorFields() const {
    std::vector<QLineEdit*> fields;
    QWidget* pane = InspectorController::sharedInspectorController()->currentPane();
    if (!pane) return fields;
    for (QLineEdit* f : pane->findChildren<QLineEdit*>()) {
      if (!f->isEnabled() || f->isReadOnly() || f->objectName().isEmpty()) continue;
      // A door's swing is an angle too: the mirror image's leaf opens the other way round.
      if (noAngles && (f->objectName().contains("angle", Qt::CaseInsensitive) ||
                       f->objectName().contains("swing", Qt::CaseInsensitive)))
        continue;
      fields.push_back(f);
    }
    std::sort(fields.begin(), fields.end(),
              [](const QLineEdit* a, const QLineEdit* b) { return a->objectName() < b->objectName(); });
    return fields;
  }
  // The segment of a wall of the current floor (a group's member too) through (x, z), mirrored as
  // the run's clicks are: its first point, null when there is none.
  Poinz* wallSegmentThrough(float x, float z) const {
    if (mirrored()) std::swap(x, z);
    Poinz* found = nullptr;
    std::function<void(Objex*)> search = [&](Objex* o) {
      for (; o && !found; o = o->next) {
        if (o->type == kObjGroup) search(o->firstChild);
        if (o->type != kObjWall) continue;
        for (Poinz* p = o->firstPoint; p && p->next && !found; p = p->next) {
          const float ax = p->position[0], az = p->position[2], bx = p->next->position[0], bz = p->next->position[2];
          const float length = std::hypot(bx - ax, bz - az);
          if (length > 0 && std::fabs((bx - ax) * (z - az) - (bz - az) * (x - ax)) / length < 0.05f &&
              std::min(ax, bx) - 0.05f <= x && x <= std::max(ax, bx) + 0.05f && std::min(az, bz) - 0.05f <= z &&
              z <= std::max(az, bz) + 0.05f)
            found = p;
        }
      }
    };
    search(model_->itsCurLayer ? model_->itsCurLayer->firstObject : nullptr);
    return found;
  }
  void performObjectCommand(const Resolved& r) {
    if (r.op == Op::kClose) {
      close(r.p, r.q);
      return;
    }
    // The object selected alone, as the user clicks it.
    SelectAllLayers(model_->itsLayers, kSelectOff, 0);
    click(r.x1, r.z1);
    // The ceiling builder's wall: a ceiling built along the wall's face lies half the wall's
    // thickness from the point clicked, where the pen's reach, which hangs to one side of the
    // plan, takes its edge before the wall in one of two mirrored designs and not in the other.
    // The user then picks the wall's segment itself, as a click on it picks it.
    if (r.op == Op::kCeilingBuilder)
      if (Poinz* p = wallSegmentThrough(r.x1, r.z1); p && !IsObjectSelected(p->owner)) {
        SelectAllLayers(model_->itsLayers, kSelectOff, 0);
        SelectObjectSpline(p, p->next, p->owner, kSelectOn, 1);
      }
    inspectors::UpdateInspectorPropertiesState(true);
    switch (r.op) {
      case Op::kInspect: {
        const std::vector<QLineEdit*> fields = inspectorFields();
        if (fields.empty()) break;
        QLineEdit* field = fields[r.p % fields.size()];
        field->setText(QString::fromStdString(typedText(field->text().toStdString(), r.q)));
        typedField_ = field->objectName().toStdString();
        Q_EMIT field->editingFinished();
        break;
      }
      case Op::kCeilingBuilder:
        handler().showCeilingBuilderUsingWindow(window_);
        if (auto* s = sheet<CeilingBuilderController>()) {
          // Ceilings always; floors and soffits as the operand says; a thickness of its own.
          s->buildCeilingsButton->setChecked(true);
          s->buildFloorsButton->setChecked(r.p & 1);
          s->buildSoffitsButton->setChecked(r.p & 2);
          s->joinSoffitsButton->setChecked(r.p & 4);
          if (r.p & 8) s->ceilingThicknessText->setText(QString::fromStdString(typedText(s->ceilingThicknessText->text().toStdString(), r.q)));
          ok();
        }
        break;
      case Op::kInsertSteps: {
        QWidget* pane = InspectorController::sharedInspectorController()->currentPane();
        if (QPushButton* b = pane ? pane->findChild<QPushButton*>("insertStepsButton") : nullptr)
          if (b->isEnabled()) b->click();
        break;
      }
      default:
        break;
    }
  }
  // File > Close with the question answered `answer` (Save, Don't Save, Cancel). The window
  // closed, the user opens the saved design again (way 1, when there is one) or begins a new
  // one; the session goes on in the window it holds.
  void close(int way, int answer) {
    if (alerts_) alerts_->answer = answer;
    const DesignBytes before = CurrentDesignBytes();
    bool mayClose = false, told = false;
    doc_->canCloseDocumentWithDelegate([&](bool may) {
      mayClose = may;
      told = true;
    });
    QApplication::processEvents();
    if (alerts_) alerts_->answer = 0;
    gCurDocument = model_;
    if (!told || !mayClose) {
      if (CurrentDesignBytes() != before) fault(kSaveReopen, "a Close not taken changed the design");
      return;
    }
    // The design closed goes with its changes: what comes next asks nothing.
    doc_->setDocumentEdited(false);
    std::FILE* saved = way == 1 ? std::fopen(savePath_.c_str(), "rb") : nullptr;
    if (saved) {
      std::fclose(saved);
      if (!doc_->readFromFile(savePath_, "design")) fault(kSaveReopen, "the saved design could not be read");
      window_->reinitializeDocumentUI();
    } else {
      ZLKDocumentController::sharedDocumentController().newDocument();
    }
    gCurDocument = model_;
    reopened_ = true;
    model_->itsDocState->snapToGrid = 0;
    PlanZoom(model_->itsDocState) = TopViewZoom(model_->itsDocState) = 1.0f;
    view_->refreshVisibleView();
    // The session's own settings (no snap, the zoom) are the design's as it stands from here:
    // noted once they are made.
    noteSaved();
  }

 public:
  // Whether angle fields are left alone (a session compared with its mirror image, where an
  // angle typed is not the mirror of the one typed in the other).
  bool noAngles = false;
  // Whether the text tool types no words (the same session).
  bool noWords = false;

 private:
  // ---- The checks after a command ----
  // `placed`: the command was one of the placing tools, whose every change to what Save writes
  // is an edit, the view state included (the camera tool places the walk camera).
  void check(bool placed = false) {
    gCurDocument = model_;
    const std::string invariants = modelcheck::Check();
    if (!invariants.empty()) fault(kInvariants, invariants);
    checkGrowthShown();
    for (const Layer* l = model_->itsLayers; l; l = l->next) {
      checkAttachments(l->firstObject);
      for (Objex* o = l->firstObject; o; o = o->next) checkBox(o);
    }
    checkReadoutsAndStairs();
    checkDimensionSides();
    noteDimensionSides();
    // Last: the design's digest it takes serves the command's own checks after it.
    checkChangeMark(placed);
  }

  // The design is marked changed when what Save would write, the view state left out, is not
  // what was last saved or opened; and no command marks it that changes nothing Save writes. (A
  // design edited and brought back by other edits stays marked, as a user expects.) The view
  // state is left out where the user moved it as a view, not where a tool placed it.
  void checkChangeMark(bool placed) {
    const bool marked = doc_->isDocumentEdited();
    designAtCheck_.reset();
    // What Save would write is needed only where the mark may have just come on (to compare)
    // or may come on next (to keep): not while it stays on.
    if (marked && lastMarked_) return;
    // One write gives the design's digest, which the command's own checks take next, and what
    // Save would write with the view state.
    const DesignDigests digests = DesignAndSavedDigests();
    designAtCheck_ = digests.design;
    if (!marked) {
      // What Save writes without the view is written again only when what it writes with it
      // is neither the saved design's nor (where that was without the view) the last check's.
      const bool asSaved = digests.saved == savedWrites_[1] ||
                           (!lastMarked_ && lastAsSaved_ && digests.saved == lastWhole_) ||
                           SavedDesignDigest(false) == savedWrites_[0];
      if (!asSaved) fault(kMarkedChanged, "the design changed and is not marked");
      else if (placed && !lastMarked_ && digests.saved != lastWhole_)
        fault(kMarkedChanged, "a tool placed what Save writes and the design is not marked");
      lastAsSaved_ = asSaved;
    } else if (!lastMarked_ && digests.saved == lastWhole_) {
      fault(kMarkedChanged, "the design was marked changed, and Save would write what it wrote before");
    }
    lastMarked_ = marked;
    lastWhole_ = digests.saved;
  }
  // The design's digest (CurrentDesignBytes) as the last check took it, or taken now.
  DesignBytes designChecked() {
    if (!designAtCheck_) return CurrentDesignBytes();
    const DesignBytes design = *designAtCheck_;
    designAtCheck_.reset();
    return design;
  }
  // Takes the design as it stands for the one last saved or opened; gives its digest
  // (CurrentDesignBytes), from the same write as what Save would write with the view.
  DesignBytes noteSaved() {
    const DesignDigests digests = DesignAndSavedDigests();
    savedWrites_ = {SavedDesignDigest(false), digests.saved};
    lastMarked_ = false;
    lastAsSaved_ = true;
    lastWhole_ = savedWrites_[1];
    return digests.design;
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
    if (known.empty() &&
        (check == kUndoBefore || check == kRedoAfter || check == kUndoSteps || check == kSaveReopen))
      known = kFoundRestoredStepDiffers;
    // Redo of a wall just drawn, and Group taking objects selected on another floor.
    if (known.empty() && check == kRedoAfter && (command_.op == Op::kDraw || command_.op == Op::kDrawFrom)) {
      known = kKnownRedoOfADrawnWall;
      afterKnownRedo_ = true;
    }
    // After it, the design in memory is not the one its step holds: what the history rules see
    // next follows from it.
    if (afterKnownRedo_ && known.empty() &&
        (check == kStepStored || check == kUndoBefore || check == kRedoAfter || check == kUndoSteps))
      known = kKnownRedoOfADrawnWall;
    if (check == kInvariants && command_.op == Op::kGroup && text.find("wrong layer") != std::string::npos)
      known = kKnownSelectedOffFloor;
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
  std::vector<State> states_;  // the design at each stored step since the history began
  size_t at_ = 0;             // the step the design stands at
  DesignBytes saved_{};       // the design last saved or opened
  DesignBytes current_{};     // the design after the last command
  bool reopened_ = false;     // the command replaced the design and began its history afresh
  bool shownAtRoundingTie_ = false;  // the key entry's length was shown at a rounding step's half
  std::vector<uint32_t> offFloor_;
  std::map<uint32_t, const Layer*> servingStairs_;  // the staircases that reached their ceiling, and their floors
  std::string typedField_;            // the inspector field the last kInspect typed into
  std::map<std::pair<uint32_t, uint32_t>, DimensionSide> sidesBefore_;  // at the last check
  size_t changed_ = 0;
  size_t commands_ = 0;
  Command command_{Op::kCount, 0, 0, 0};
  bool grown_ = false;
  bool plain_ = false;
  bool afterKnownRedo_ = false;
  std::map<std::string, size_t> seen_;
  std::array<Digest128, 2> savedWrites_{};  // the design last saved or opened, without and with its view
  // The walls and their attachments before the command, by ID.
  std::map<uint32_t, std::vector<std::array<float, 2>>> wallsBefore_;
  std::map<uint32_t, HeldAttachment> attachmentsBefore_;
  bool lastMarked_ = false;           // the mark and the design at the last check
  Digest128 lastWhole_{};
  bool lastAsSaved_ = true;  // whether the last check found what Save writes, the view left out, saved
  std::optional<DesignBytes> designAtCheck_;  // the design's digest the last check took
};

// The commands a user's group around the whole design takes as the design takes them: those
// on the whole selection, the plan, the floor, the history and the file.
bool ActsOnTheWhole(Op op) {
  switch (op) {
    case Op::kSelectAll: case Op::kClickNothing: case Op::kDelete: case Op::kCopy: case Op::kPaste: case Op::kCut:
    case Op::kRotate: case Op::kMove: case Op::kFlip: case Op::kFlipPlan: case Op::kRotatePlan: case Op::kNudge:
    case Op::kGrowth: case Op::kUndo: case Op::kRedo: case Op::kSaveReopen: case Op::kFloor: case Op::kMirror:
    case Op::kFlipTwice: case Op::kRotateFour: case Op::kToFloor: case Op::kScale: case Op::kUnits:
    case Op::kProjection:
      return true;
    default:
      return false;
  }
}

}  // namespace

const std::vector<std::string>& KnownFaults() {
  // Found and not mended yet: each name leaves this list with the fix of its fault.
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
    setup->plain = setup->design == 0 && data[0] / 6 % 2 == 0;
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

namespace {
// The start designs any runner of the process made, by data folder and key: the bytes of each,
// as its snapshot holds them.
std::map<std::string, std::string>& StartDesigns() {
  static std::map<std::string, std::string> designs;
  return designs;
}
// The settings each of them was made with, by the same key.
std::map<std::string, StartSettings>& StartDesignSettings() {
  static std::map<std::string, StartSettings> settings;
  return settings;
}
}  // namespace

Runner::Runner(ZLKDocument* doc, ZLKWindowController* window, std::string folder, std::string data)
    : doc_(doc), window_(window), folder_(std::move(folder)), data_(std::move(data)) {
  // The program's registered defaults (plan colours among them), as at start-up.
  AppController::initialize();
  InstallSheetHooks();
}

std::vector<Fault> Runner::run(const Setup& setup, const std::vector<Command>& commands, uint8_t pairs,
                               Tally* tally, bool undoEach) {
  ScopedAlertRecorder alerts;
  // File > Save As and File > Open answer the session's own file.
  auto& controller = ZLKDocumentController::sharedDocumentController();
  const auto savedChooser = controller.chooseSavePath;
  const auto openChooser = controller.chooseOpenPath;
  const std::string savePath = folder_ + "/session.pro";
  controller.chooseSavePath = [savePath](const std::string&) { return savePath; };
  controller.chooseOpenPath = [savePath] { return savePath; };
  struct PutBack {
    std::function<void()> f;
    ~PutBack() { f(); }
  } putBack{[&] {
    controller.chooseSavePath = savedChooser;
    controller.chooseOpenPath = openChooser;
  }};
  std::vector<Fault> faults;
  // The base run's design after each command, which each pair's is compared with as it goes.
  std::vector<Canon> baseSteps;
  // Whether each base command drew from or to a tie of the wall tools' reach, looked for only
  // when the reversed pair runs after it.
  std::vector<bool> baseTies;
  const bool reversedRuns = setup.design == 0 && setup.plain && (pairs & kReversed);
  std::vector<bool> baseHalfwayTies;
  const bool mirroredRuns = setup.design == 0 && setup.plain && (pairs & kMirrored);
  bool wholeOnly = false;
  auto session = [&](Variant variant, int depth, const std::vector<Command>& list, std::vector<Resolved>* resolved,
                     bool resolve, Canon* end, std::function<void(size_t, const Canon&)> onCommand) {
    Session s(doc_, window_, savePath, data_, variant, depth);
    s.alerts_ = &alerts;
    s.aimTransforms = variant != Variant::kGrouped && !wholeOnly;
    s.checkUndoOfEach = undoEach;
    s.noAngles = (pairs & kMirrored) != 0;
    s.noWords = (pairs & kMirrored) != 0;
    s.undoEachOneIn = std::max<size_t>(1, sampling.undoEachOneIn);
    s.undoEachPhase = sampling.undoEachPhase;
    s.hideChecks = sampling.hideChecks;
    s.onCommand = std::move(onCommand);
    if (variant == Variant::kBase && !wholeOnly && reversedRuns) s.ties = &baseTies;
    if (variant == Variant::kBase && !wholeOnly && mirroredRuns) s.halfwayTies = &baseHalfwayTies;
    if (tally) ++tally->sessions;
    // Each session opens only what it saved itself.
    std::remove(savePath.c_str());
    const std::string key = std::to_string(setup.design) + (setup.metric ? "m" : "i") + (setup.plain ? "p" : "") + "/" +
                            std::to_string(static_cast<int>(variant)) + "/" + std::to_string(depth);
    // A start design another runner of the process made is written into this one's folder.
    std::string& cache = starts_[key];
    std::string& kept = StartDesigns()[data_ + "|" + key];
    if (cache.empty() && !kept.empty()) {
      const std::string path = savePath + ".start-" + std::to_string(std::hash<std::string>{}(key));
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      if (out.write(kept.data(), static_cast<std::streamsize>(kept.size())) && out.flush()) cache = path;
    }
    if (s.start(setup, &cache, &StartDesignSettings()[data_ + "|" + key])) {
      if (kept.empty() && !cache.empty()) {
        std::ifstream in(cache, std::ios::binary);
        kept.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
      if (resolve) resolved->assign(list.size(), {});
      for (size_t i = 0; i < list.size() && i < resolved->size(); ++i) {
        // A design copied onto itself again and again (Select All and Mirror, twenty times over)
        // doubles with each copy: past many times the start design's objects the session ends,
        // its pairs at the same command, rather than spend minutes a command on a design no
        // larger in kind.
        if (resolve && s.objectCount() > kMostObjects) {
          resolved->resize(i);
          break;
        }
        s.run(list[i], &(*resolved)[i], resolve);
      }
      if (end) *end = s.end();
      if (sampling.paint) {
        const HiddenChecks hidden(sampling.hideChecks);
        s.paint();
      }
    }
    if (tally) {
      tally->commands += s.commands();
      tally->changed += s.changed();
    }
    faults.insert(faults.end(), s.faults.begin(), s.faults.end());
  };
  std::vector<Resolved> resolved;
  // The pairs are drawn on the plain design: a roof's ridge, a stairway's run and a text's
  // box follow the plan's axes rather than a mirror's.
  const bool paired = setup.plain && (pairs & (kReversed | kMirrored));
  std::function<void(size_t, const Canon&)> keepSteps;
  if (paired) keepSteps = [&](size_t, const Canon& c) { baseSteps.push_back(c); };
  session(Variant::kBase, 0, commands, &resolved, true, nullptr, keepSteps);
  if (setup.design != 0 || !setup.plain) return faults;

  auto compare = [&](const Canon& expected, const Canon& actual, const char* check, size_t command) {
    const std::string difference = CompareCanon(expected, actual);
    if (difference.empty()) return false;
    faults.push_back({check, "", command, difference});
    return true;
  };
  // A pair's design after each command against the base's after the same one; the first
  // difference tells.
  // A click within reach of two points of one object takes the one met first along the
  // object's points, so a wall drawn the other way may have its other end taken: once the
  // reversed run's selection parts from the base run's, or a wall is drawn from or to such a
  // place, the two runs may rightly part and the reversed pair is compared no further.
  // The mirrored run may part likewise where a wall is drawn from or to the middle of a short
  // segment, halfway between its two ends.
  auto stepwise = [&](const char* check, bool tiesPart = false, bool halfwayPart = false) {
    return [&, check, tiesPart, halfwayPart, failed = false](size_t command, const Canon& c) mutable {
      if (failed || command < 1 || command > baseSteps.size()) return;
      if (tiesPart && (!SameSelection(baseSteps[command - 1], c) || (command <= baseTies.size() && baseTies[command - 1]))) {
        failed = true;
        return;
      }
      if (halfwayPart && command <= baseHalfwayTies.size() && baseHalfwayTies[command - 1]) {
        failed = true;
        return;
      }
      failed = compare(baseSteps[command - 1], c, check, command);
    };
  };
  if (pairs & kReversed) {
    session(Variant::kReversed, 0, commands, &resolved, false, nullptr, stepwise(kReversedPair, true));
  }
  if (pairs & kMirrored) {
    session(Variant::kMirrored, 0, commands, &resolved, false, nullptr, stepwise(kMirroredPair, false, true));
  }
  if (pairs & kGrouped) {
    std::vector<Command> whole;
    for (const Command& c : commands)
      if (ActsOnTheWhole(c.op)) whole.push_back(c);
    std::vector<Resolved> wholeResolved;
    Canon plain, grouped;
    wholeOnly = true;
    session(Variant::kBase, 0, whole, &wholeResolved, true, &plain, {});
    const int depth = 1 + static_cast<int>(commands.size() % 3);
    session(Variant::kGrouped, depth, whole, &wholeResolved, false, &grouped, {});
    compare(plain, grouped, kGroupedPair, whole.size());
  }
  return faults;
}

}  // namespace sessionfuzz
