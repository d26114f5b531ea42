// Windows: sizes in plan units shown in inches, the style table, dividers and flips.
#include "inspectors/WindowInspectorController.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "content/ContentCategoryItem.h"
#include "content/ContentPaletteController.h"
#include "inspectors/ValueFields.h"
#include "model/Attachments.h"
#include "model/DocState.h"
#include "model/HitTest.h"
#include "model/PlanarTransforms.h"
#include "model/Records.h"
#include "model/Services.h"
#include "model/ToolCodes.h"

namespace {
// The steppers' range of divider counts.
constexpr int32_t kMostDividers = 24;

QStringList WindowImageNames() {
  QStringList names;
  for (int row = 0; row < kWindowStyleRows; ++row) names << WindowStyleImageName(row);
  return names;
}

void SetStepper(QDoubleSpinBox* stepper, int32_t value) {
  const bool was = stepper->blockSignals(true);
  stepper->setValue(value);
  stepper->blockSignals(was);
}
}  // namespace

WindowInspectorController::WindowInspectorController()
    : OpeningInspectorBase("WindowInspector"), windowStyleImageArray(WindowStyleImages()) {
  windowStyleTableView = makeStyleTable("windowStyleTableView", windowStyleImageArray, WindowImageNames());
  // Selection changes made while `filling_` is set are not handled as edits; any other change runs
  // `tableViewSelectionDidChange` inside `asEdit`.
  connect(windowStyleTableView, &QListWidget::itemSelectionChanged, this, [this] {
    if (!filling_) asEdit([this] { tableViewSelectionDidChange(); });
  });
  windowWidthText = addField("Width", "windowWidthText");
  windowHeightText = addField("Height", "windowHeightText");
  windowElevationText = addField("Elevation", "windowElevationText");
  windowTrimText = addField("Trim Width", "windowTrimText");
  horDivsText = addField("Horizontal Dividers", "horDivsText");
  // The stepper runs from 0 to `kMostDividers` in steps of 1, but the text field accepts any count
  // that fits an int16. So a typed count above 24 is shown in the text while
  // `QDoubleSpinBox::setValue` clamps the stepper to 24.
  horDivsStepper = addStepper(nullptr, "horDivsStepper", 1.0, [this] { horDivsStepperChanged(); }, 0, kMostDividers, 0);
  verDivsText = addField("Vertical Dividers", "verDivsText");
  verDivsStepper = addStepper(nullptr, "verDivsStepper", 1.0, [this] { verDivsSetpperChanged(); }, 0, kMostDividers, 0);
  flipHorizButton = addButton("Flip Horizontally", "flipHorizButton", [this] { flipHorizButtonChanged(); });
  flipVertButton = addButton("Flip Vertically", "flipVertButton", [this] { flipVertButtonChanged(); });
}

// Built on first call and never deleted, so every caller shares one inspector and its shown state.
WindowInspectorController* WindowInspectorController::sharedInspectorController() {
  static auto* controller = new WindowInspectorController;
  return controller;
}

// The height field is off for styles whose height follows the width. Divider controls are on only
// for rectangular windows. The flip buttons are on for every style except rectangular and custom.
void WindowInspectorController::enableForStyle(int32_t subtype) {
  windowHeightText->setEnabled(!WindowHeightFollowsWidth(subtype));
  const bool dividers = subtype == kWindowRectangular;
  for (QWidget* w : std::initializer_list<QWidget*>{horDivsText, horDivsStepper, verDivsText, verDivsStepper})
    w->setEnabled(dividers);
  const bool flips = subtype != kWindowRectangular && subtype != kWindowCustom;
  flipHorizButton->setEnabled(flips);
  flipVertButton->setEnabled(flips);
}

// Takes the vertical count first. `shownHor_` and `shownVer_` keep the counts shown so that later
// merges in `updatePropertiesForObject` can spot a differing window, and `rememberShown` keeps
// what a refused entry puts back.
void WindowInspectorController::showDividers(int32_t vertical, int32_t horizontal) {
  SetLongItem(horDivsText, horizontal);
  SetLongItem(verDivsText, vertical);
  rememberShown(horDivsText);
  rememberShown(verDivsText);
  SetStepper(horDivsStepper, horizontal);
  SetStepper(verDivsStepper, vertical);
  shownHor_ = horizontal;
  shownVer_ = vertical;
}

// `checkObjects` stays 0 while fields are filled, so `tableViewSelectionDidChange` ignores the
// `selectRow` calls made here. A null window shows the tool defaults in `ds` and hides the flip
// buttons. In `windowDividers`, `x` is the vertical count and `y` the horizontal one.
void WindowInspectorController::updatePropertiesForObject(Objex* window, bool init) {
  DocState* ds = InspectorDocState();
  if (!ds) return;
  Fill fill(this);
  checkObjects = 0;
  if (!window) {
    SetFloatItem(windowWidthText, ds->windowWidth);
    SetFloatItem(windowHeightText, ds->windowHeight);
    SetFloatItem(windowElevationText, ds->windowElevation());
    SetFloatItem(windowTrimText, ds->windowFrameSize());
    showDividers(ds->windowDividers.x, ds->windowDividers.y);
    const int32_t row = WindowRowOf(ds->windowStyle, ds->windowDividers.x, ds->windowDividers.y);
    selectRow(windowStyleTableView, row);
    for (QWidget* w : std::initializer_list<QWidget*>{windowWidthText, windowElevationText, windowTrimText})
      w->setEnabled(true);
    enableForStyle(ds->windowStyle);
    flipHorizButton->hide();
    flipVertButton->hide();
    checkObjects = 1;
    return;
  }
  // A non-window object, or one without type data, leaves every field as it was.
  auto* r = static_cast<DoorWindowData*>(window->typeData);
  if (window->type != kObjWindow || !r) {
    checkObjects = 1;
    return;
  }
  // Width, height and elevation are converted from screen to world units, while the trim width is
  // shown as stored.
  mergeFloat(windowWidthText, ConvertScreenToWorld(r->width, ds, 0), init);
  mergeFloat(windowHeightText, ConvertScreenToWorld(r->height, ds, 0), init);
  mergeFloat(windowElevationText, ConvertScreenToWorld(r->elevation, ds, 0), init);
  mergeFloat(windowTrimText, r->trimWidth(), init);
  const int32_t row = WindowRowOf(r->subtype, r->verticalDividers(), r->horizontalDividers());
  // The first window of a walk (`init`) sets the shown values. Each later window is compared
  // against them: for example, a second window with 3 horizontal dividers where 1 is shown blanks
  // that field, disables its stepper and sets `shownHor_` to -1.
  if (init) {
    showDividers(r->verticalDividers(), r->horizontalDividers());
    gWindowPropertiesStyle = row;
    selectRow(windowStyleTableView, row);
    for (QWidget* w : std::initializer_list<QWidget*>{windowWidthText, windowElevationText, windowTrimText})
      w->setEnabled(true);
    enableForStyle(r->subtype);
  } else {
    if (shownHor_ != r->horizontalDividers()) {
      blankField(horDivsText);
      horDivsStepper->setEnabled(false);
      shownHor_ = -1;
    }
    if (shownVer_ != r->verticalDividers()) {
      blankField(verDivsText);
      verDivsStepper->setEnabled(false);
      shownVer_ = -1;
    }
    // A window of another style row clears the table selection and disables every control, the
    // length fields included, because the shown values no longer describe all the windows.
    if (row != gWindowPropertiesStyle) {
      gWindowPropertiesStyle = -1;
      selectRow(windowStyleTableView, -1);
      for (QWidget* w : std::initializer_list<QWidget*>{windowWidthText, windowHeightText, windowElevationText,
                                                        windowTrimText, horDivsText, verDivsText, horDivsStepper,
                                                        verDivsStepper, flipHorizButton, flipVertButton})
        w->setEnabled(false);
    }
  }
  flipHorizButton->show();
  flipVertButton->show();
  checkObjects = 1;
}

// Each length field is handed to `editOpeningLength` with its record member, the matching tool
// default from `ds` and a label. Only the two divider fields go on past these dispatches.
void WindowInspectorController::controlTextDidEndEditing(QLineEdit* field) {
  DocState* ds = InspectorDocState();
  if (!ds || !InspectorCurLayer()) return;
  if (field == windowWidthText)
    return editOpeningLength(field, kObjWindow, 0.01f, false, true, &DoorWindowData::width, ds->windowWidth,
                             "Window Width");
  if (field == windowHeightText)
    return editOpeningLength(field, kObjWindow, 0.01f, false, true, &DoorWindowData::height, ds->windowHeight,
                             "Window Height");
  if (field == windowElevationText)
    return editOpeningLength(field, kObjWindow, -1201.0f, false, true, &DoorWindowData::elevation,
                             ds->windowElevation(), "Window Elevation");
  if (field == windowTrimText)
    return editOpeningLength(field, kObjWindow, 0.01f, false, false, &DoorWindowData::auxValue,
                             ds->windowFrameSize(), "Window Trim Width");
  if (field != horDivsText && field != verDivsText) return;
  int32_t v = 0;
  // Any whole count the record's short can hold is taken (the frame builders bound what
  // they draw). A refused count (an emptied mixed field too) shows the tool default again.
  if (!readWholeNumber(field, &v) || !(v >= INT16_MIN && v <= INT16_MAX)) {
    // The horizontal field falls back to `windowDividers.y` and the vertical one to
    // `windowDividers.x`.
    echoWith(field, [&] { SetLongItem(field, field == horDivsText ? ds->windowDividers.y : ds->windowDividers.x); });
    return;
  }
  const bool horizontal = field == horDivsText;
  QDoubleSpinBox* stepper = horizontal ? horDivsStepper : verDivsStepper;
  // The stepper is set with signals blocked so that `applyDividers` runs once, not again from the
  // stepper callback. It is re-enabled because a mixed merge may have disabled it.
  SetStepper(stepper, v);
  stepper->setEnabled(true);
  applyDividers(horizontal, v);
}

// Callers pass counts within int16 range: the text path checks it and the stepper is bounded to
// 0..24, so the casts below keep the value. The walk changes only rectangular windows, and it
// returns false for a window that already has the count so that window is left untouched. The tool
// default is updated even when no window changed.
void WindowInspectorController::applyDividers(bool horizontal, int32_t count) {
  DocState* ds = InspectorDocState();
  if (!ds || !InspectorCurLayer()) return;
  walkOpenings(kObjWindow, horizontal ? "Horizontal Window Dividers" : "Vertical Window Dividers",
               [&](Objex*, DoorWindowData* r) {
                 if (r->subtype != kWindowRectangular) return false;
                 int16_t& value = horizontal ? r->horizontalDividers() : r->verticalDividers();
                 if (value == count) return false;
                 value = static_cast<int16_t>(count);
                 return true;
               });
  (horizontal ? ds->windowDividers.y : ds->windowDividers.x) = static_cast<int16_t>(count);
  // What the field shows now is what a refused entry puts back.
  rememberShown(horizontal ? horDivsText : verDivsText);
  (horizontal ? shownHor_ : shownVer_) = count;
}

// The stepper holds whole numbers only, so the cast drops nothing. The text is mirrored before the
// count is applied.
void WindowInspectorController::horDivsStepperChanged() {
  const int32_t count = static_cast<int32_t>(horDivsStepper->value());
  SetLongItem(horDivsText, count);
  applyDividers(true, count);
}

void WindowInspectorController::verDivsSetpperChanged() {
  const int32_t count = static_cast<int32_t>(verDivsStepper->value());
  SetLongItem(verDivsText, count);
  applyDividers(false, count);
}

// Nothing happens unless the inspector has finished filling and a row maps to a subtype; a
// negative subtype means the row has none. Choosing the custom style while the window tool is
// active selects the Windows category in the content palette and locks category selection. Any
// other choice unlocks it.
void WindowInspectorController::tableViewSelectionDidChange() {
  DocState* ds = InspectorDocState();
  if (checkObjects != 1 || !ds || !InspectorCurLayer()) return;
  const QList<QListWidgetItem*> chosen = windowStyleTableView->selectedItems();
  if (chosen.isEmpty()) return;  // an emptied selection chooses nothing
  const int32_t row = windowStyleTableView->row(chosen.first());
  const int16_t subtype = WindowSubtypeOfRow(row);
  if (subtype < 0) return;
  gWindowPropertiesStyle = row;
  ds->windowStyle = subtype;

  if (ContentPaletteController* palette = ContentPaletteController::sharedContentPaletteController()) {
    if (subtype == kWindowCustom && gCurTool == kToolWindow) {
      palette->selectCategory(kCategoryWindows, true);
      palette->setCategorySelectionAbility(false);
    } else {
      palette->setCategorySelectionAbility(true);
    }
  }

  // Every walked window takes the new subtype, whatever its old style was. For styles whose height
  // follows the width, the height is set to the width. For example, choosing row 1 turns a window
  // with 0 vertical and 1 horizontal divider into one with 2 and 2, while a window with 3 and 3
  // keeps them. Row 0 always sets 0 vertical and 1 horizontal, and row 19 reads the custom window
  // file into the window.
  walkOpenings(kObjWindow, "Window Style", [&](Objex* window, DoorWindowData* r) {
    r->subtype = subtype;
    if (WindowHeightFollowsWidth(subtype)) r->height = r->width;
    if (row == 1 && r->verticalDividers() == 0 && r->horizontalDividers() == 1)
      r->verticalDividers() = r->horizontalDividers() = 2;
    else if (row == 19)
      ReadCustomWindowDoorFile(window);
    else if (row == 0) {
      r->verticalDividers() = 0;
      r->horizontalDividers() = 1;
    }
    return true;
  });

  // For rows 0 and 1, the tool default and the shown counts are set to that row's counts. With row
  // 1 this gives 2 and 2 even where some windows kept other counts.
  if (row == 0 || row == 1) {
    const int16_t vertical = row == 0 ? 0 : 2, horizontal = row == 0 ? 1 : 2;
    ds->windowDividers.x = vertical;
    ds->windowDividers.y = horizontal;
    showDividers(vertical, horizontal);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{windowWidthText, windowElevationText, windowTrimText})
    w->setEnabled(true);
  enableForStyle(ds->windowStyle);
}

// Each window is toggled on its own, so with a mixed selection the windows swap states rather than
// all ending up flipped. Any nonzero value becomes 0.
void WindowInspectorController::flipHorizButtonChanged() {
  if (!InspectorDocState() || !InspectorCurLayer()) return;
  walkOpenings(kObjWindow, "Flip Window Horizontally", [](Objex*, DoorWindowData* r) {
    r->flipHorizontal = r->flipHorizontal ? 0 : 1;
    return true;
  });
}

// `flipVertical` is an int16 and is toggled in the same way: any nonzero value becomes 0, and 0
// becomes 1.
void WindowInspectorController::flipVertButtonChanged() {
  if (!InspectorDocState() || !InspectorCurLayer()) return;
  walkOpenings(kObjWindow, "Flip Window Vertically", [](Objex*, DoorWindowData* r) {
    r->flipVertical = r->flipVertical ? 0 : 1;
    return true;
  });
}
