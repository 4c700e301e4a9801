#include "dispatch.h"

#include <algorithm>

#include "cell_panel.h"
#include "confirm_press.h"
#include "fieldplan_help.h"
#include "history.h"
#include "key_help.h"
#include "keys.h"
#include "widget_registry.h"
#include "stacked_planes.h"
#include "owner_chooser.h"
#include "painting.h"
#include "recovery_journal.h"
#include "scenario_file.h"
#include "editor_session.h"
#include "type_chooser.h"

void standardRedraw() {
  drawMap();
  drawSelectionOutline();
  drawCursorBox(cursorX, cursorY);
  showCellInfo(cursorX, cursorY);
}

static void selectPlane(int plane) {
  session.currentPlane = static_cast<int16_t>(plane);
  standardRedraw();
}

// Moves the cursor box and shows the new cell in the panel; the map itself is
// not repainted.
static void moveCursorTo(int x, int y) {
  moveCursorBox(x, y);
  drawSelectionOutline();  // where the old box was erased
  drawCursorBox(x, y);
  showCellInfo(x, y);
}

static void moveCursor(int pixelX, int pixelY) { moveCursorTo(cellAtPixel(pixelX), cellAtPixel(pixelY)); }

// An arrow key: one cell, or eight with Shift, stopping at the edges.
static void arrowKey(const InputEvent& event) {
  if (event.kind != KeyInput) return;
  int dx = 0, dy = 0;
  switch (event.key) {
    case keyLeft: dx = -1; break;
    case keyRight: dx = 1; break;
    case keyUp: dy = -1; break;
    case keyDown: dy = 1; break;
    default: return;
  }
  const int step = (event.flags & ShiftedInput) ? 8 : 1;
  moveCursorTo(std::clamp(cursorX + dx * step, 0, planeSide - 1), std::clamp(cursorY + dy * step, 0, planeSide - 1));
}

static bool isKey(const InputEvent& event, int16_t key) { return event.kind == KeyInput && event.key == key; }

// Shown on the panel's warning line by a CLOSE that would lose changes.
static constexpr char notSavedText[] = "UNSAVED! CLOSE=QUIT";
static_assert(sizeof notSavedText - 1 <= warningLength);

// Shown by a SAVE that would overwrite what another program wrote to the
// file since it was loaded or saved; a second SAVE overwrites it, RELOAD
// loads it.
static const char* const changedOnDiskText = "CHANGED ON DISK!";
static_assert(sizeof "CHANGED ON DISK!" - 1 <= warningLength);

// CLOSE on the main screen: with changes that SAVE has not written, only a
// second press ends the editor.
static void closeEditor(const InputEvent& event) {
  if (!session.unsavedChanges || confirmPress(closeButton, event, notSavedText)) {
    session.running = 0;
    dropJournalAtExit();  // nothing unsaved, or the user chose to drop it
  }
}

// After a chooser: repaint over it, and let the click that closed it act
// only once. Input repeats while a button is held, so the main screen waits
// for every button to be up before it looks at the mouse again.
static void afterDialog() {
  if (session.windowClosedInDialog) {
    session.windowClosedInDialog = false;
    InputEvent close;
    close.kind = CloseInput;
    nextConfirmTurn();
    closeEditor(close);
  }
  standardRedraw();
  session.dialogRunning = 1;
  if (session.running) waitForRelease();
}

// Undo and redo show the plane and the cell they changed.
static void undoOrRedo(bool undo) {
  if (undo ? undoStep() : redoStep()) standardRedraw();
}

static void showHelp() {
  const InputEvent closing = showKeyHelp(fieldplanHelp);
  if (closing.kind == NoInput) session.running = 0;
  if (closing.kind == CloseInput) {
    nextConfirmTurn();
    closeEditor(closing);
  }
  standardRedraw();
}

static void killCell() {
  setCell(session.currentPlane, cursorX, cursorY, session.currentPlane == MapPlane ? emptyMapCell : 0);
  standardRedraw();
}

static void dispatchMainScreen(InputEvent event) {
  if (dispatchPainting(event)) return;
  if (event.kind == CloseInput || closeButton->hit(event)) closeEditor(event);
  if (ownerButton->hit(event)) {
    chooseOwner();
    afterDialog();
  }
  if (mapButton->hit(event)) selectPlane(MapPlane);
  if (overlayButton->hit(event)) selectPlane(OverlayPlane);
  if (terrainButton->hit(event)) selectPlane(TerrainPlane);
  if (structuresButton->hit(event)) selectPlane(StructuresPlane);
  if (unitsButton->hit(event)) selectPlane(UnitsPlane);
  if (smudgeButton->hit(event)) selectPlane(SmudgePlane);
  if (reloadButton->hit(event)) {
    reloadFromFile();
    standardRedraw();
  }
  if (editButton->hit(event)) {
    enterValue();
    standardRedraw();
  }
  if (mapTile->hitLeft(event)) moveCursor(event.x, event.y);
  if (mapTile->hitRight(event)) {
    chooseType();
    afterDialog();
  }
  if (saveButton->hit(event) && (!fileChangedOnDisk() || confirmPress(saveButton, event, changedOnDiskText)))
    saveToFile();
  if (killButton->hit(event)) killCell();
  if (isKey(event, ti12Key) && session.currentPlane == OverlayPlane) {
    setCell(OverlayPlane, cursorX, cursorY, 18);
    standardRedraw();
  }
  arrowKey(event);
  if (isKey(event, keyEnter)) {
    chooseType();
    afterDialog();
  }
  if (isKey(event, keyTab)) selectPlane((session.currentPlane + 1) % session.planeCount);
  if (isKey(event, keyShiftTab)) selectPlane((session.currentPlane + session.planeCount - 1) % session.planeCount);
  if (isKey(event, keyCtrlZ)) undoOrRedo(true);
  if (isKey(event, keyCtrlY)) undoOrRedo(false);
  if (isKey(event, keyF1)) showHelp();
}

// NW Bridge (17) and EW Fjord (18) come last; a click hits one box at most,
// so the order shows only in which box's feedback would play first.
static const int templateTestOrder[40] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                          14, 15, 16, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                                          30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 17, 18};

// The window's close button closes an open chooser, and then acts on the
// main screen as CLOSE does there (afterDialog).
static bool windowCloses(const InputEvent& event) {
  if (event.kind != CloseInput) return false;
  session.windowClosedInDialog = true;
  return true;
}

static void dispatchTypeChooser(InputEvent event) {
  if (windowCloses(event) || closeButton->hit(event)) session.dialogRunning = 0;
  std::span<SmallButton* const> boxes = chooserBoxes(session.currentPlane);
  for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
    int box = session.currentPlane == MapPlane ? templateTestOrder[i] : i;
    if (boxes[box]->hit(event)) {
      pickType(box);
      session.dialogRunning = 0;
    }
  }
}

static void dispatchOwnerChooser(InputEvent event) {
  if (windowCloses(event) || closeButton->hit(event)) session.dialogRunning = 0;
  for (int i = 0; i < 4; ++i) {
    if (ownerBoxes[i]->hit(event)) {
      session.currentOwner = static_cast<int16_t>(i + 1);
      session.dialogRunning = 0;
    }
  }
}

void dispatch(InputEvent event, DispatchMode mode) {
  // Asked to end (a signal): the editor ends at once, from a chooser too,
  // and saves nothing.
  if (event.kind == NoInput) {
    session.running = 0;
    session.dialogRunning = 0;
    return;
  }
  switch (mode) {
    case MainScreen:
      startConfirmTurn();
      // A Ctrl drag's stroke is one step: its repeats add to it, anything
      // else ends it.
      if (strokeHeld() && !(event.kind == MouseInput && !isNewPress(event))) {
        endStroke();
        closeStep();
      }
      dispatchMainScreen(event);
      if (!strokeHeld()) closeStep();  // whatever this action changed is one step
      journalTurn();
      endConfirmTurn();
      break;
    case TypeChooser: dispatchTypeChooser(event); break;
    case OwnerChooser: dispatchOwnerChooser(event); break;
  }
}
