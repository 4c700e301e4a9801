#include "dispatch.h"

#include "cell_panel.h"
#include "confirm_press.h"
#include "layout.h"
#include "map_view.h"
#include "owner_chooser.h"
#include "scenario_file.h"
#include "state.h"
#include "type_chooser.h"

void standardRedraw() {
  drawMap();
  drawCursorBox(cursorX, cursorY);
  showCellInfo(cursorX, cursorY);
}

static void selectPlane(int plane) {
  currentPlane = static_cast<int16_t>(plane);
  standardRedraw();
}

static void moveCursor(int pixelX, int pixelY) {
  int x = cellAtPixel(pixelX);
  int y = cellAtPixel(pixelY);
  eraseCursorBox(cursorX, cursorY);
  drawCursorBox(x, y);
  cursorX = static_cast<int16_t>(x);
  cursorY = static_cast<int16_t>(y);
  showCellInfo(x, y);
}

// Shown on the panel's warning line by a CLOSE that would lose changes.
static const char* const notSavedText = "UNSAVED! CLOSE=QUIT";
static_assert(sizeof "UNSAVED! CLOSE=QUIT" - 1 <= warningLength);

// Shown by a SAVE that would overwrite what another program wrote to the
// file since it was loaded or saved; a second SAVE overwrites it, RELOAD
// loads it.
static const char* const changedOnDiskText = "CHANGED ON DISK!";
static_assert(sizeof "CHANGED ON DISK!" - 1 <= warningLength);

// CLOSE on the main screen: with changes that SAVE has not written, only a
// second press ends the editor.
static void closeEditor(const InputEvent& event) {
  if (!unsavedChanges || confirmPress(closeButton, event, notSavedText)) editorRunning = 0;
}

// The window's close button pressed while a chooser was open: the chooser
// has closed, and the press counts as CLOSE on the main screen.
static bool windowClosedInDialog = false;

// After a chooser: repaint over it, and let the click that closed it act
// only once. Input repeats while a button is held, so the main screen waits
// for every button to be up before it looks at the mouse again.
static void afterDialog() {
  if (windowClosedInDialog) {
    windowClosedInDialog = false;
    InputEvent close;
    close.kind = CloseInput;
    closeEditor(close);
  }
  standardRedraw();
  dialogRunning = 1;
  if (editorRunning) waitForRelease();
}

static void killCell() {
  setCell(currentPlane, cursorX, cursorY, currentPlane == MapPlane ? emptyMapCell : 0);
  standardRedraw();
}

static void dispatchMainScreen(InputEvent event) {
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
  if (event.kind == KeyInput && event.key == tiberiumKey && currentPlane == OverlayPlane) {
    setCell(OverlayPlane, cursorX, cursorY, 18);
    standardRedraw();
  }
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
  windowClosedInDialog = true;
  return true;
}

static void dispatchTypeChooser(InputEvent event) {
  if (windowCloses(event) || closeButton->hit(event)) dialogRunning = 0;
  std::span<SmallButton* const> boxes = paletteBoxes(currentPlane);
  for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
    int box = currentPlane == MapPlane ? templateTestOrder[i] : i;
    if (boxes[box]->hit(event)) {
      pickType(box);
      dialogRunning = 0;
    }
  }
}

static void dispatchOwnerChooser(InputEvent event) {
  if (windowCloses(event) || closeButton->hit(event)) dialogRunning = 0;
  for (int i = 0; i < 4; ++i) {
    if (ownerBoxes[i]->hit(event)) {
      currentOwner = static_cast<int16_t>(i + 1);
      dialogRunning = 0;
    }
  }
}

void dispatch(InputEvent event, DispatchMode mode) {
  // Asked to end (a signal): the editor ends at once, from a chooser too,
  // and saves nothing.
  if (event.kind == NoInput) {
    editorRunning = 0;
    dialogRunning = 0;
    return;
  }
  switch (mode) {
    case MainScreen:
      startConfirmTurn();
      dispatchMainScreen(event);
      endConfirmTurn();
      break;
    case TypeChooser: dispatchTypeChooser(event); break;
    case OwnerChooser: dispatchOwnerChooser(event); break;
  }
}
