// Painting with the brush, selecting, filling, and copying blocks: the
// actions of the keys and drags that build a map quickly. Each action goes
// through setCell, so that what it changes is one undo step (a drag stroke
// is one step from its press to its release).
//
//   Space              the brush at the current cell, as picking it again
//   Ctrl + left drag   the brush on every cell the pointer passes
//   Shift + left drag  select the rectangle from the press cell to the release cell
//   Esc                with a selection: clear it (without one: CLOSE)
//   f                  fill the selection, or the region of the current cell's value
//   Delete             clear the selected cells of the current plane
//   Ctrl+Shift+C, Ctrl+Insert   copy the selection, all six planes
//   Ctrl+X, Shift+Delete        copy it, then clear it on all six planes
//   Ctrl+V, Shift+Insert        paste at the current cell
#pragma once

#include "input.h"
#include "map_cells.h"

// Shown on the warning line for one action.
constexpr char pickFirstText[] = "PICK A TYPE FIRST";
constexpr char nothingToPasteText[] = "NOTHING TO PASTE";
constexpr char selectFirstText[] = "SELECT CELLS FIRST";

// Tests an event of the main screen against the gestures above and acts on
// it; true when it took the event, which then reaches nothing else.
bool dispatchPainting(const InputEvent& event);

// A Ctrl drag is being held: its cells are still one step in the making.
bool strokeHeld();
// The stroke is over (its button was released, or another event came).
void endStroke();

// A pick in the type chooser: the plane's brush from now on.
void rememberBrush(int plane, int box);
// Selects the cells of `area`, as a Shift drag does.
void selectCells(const CellRect& area);

// Over the map view, round the selected cells; drawn after the map and
// before the cursor box.
void drawSelectionOutline();
// The panel's brush line.
void showBrushLine();
