// Everything that changes while the editor runs, in one struct with one
// reset. There is only ever one editor running, reached as `session` by
// every part of the editor; start-up resets it, and so does each test.
//
// Not in here: the widgets, built once and never destroyed
// (widget_registry.h), and the map screen's current cell (cursorX, cursorY
// of screen_state.h), which the viewer has too and which the reset puts
// back to (0, 0).
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "brush.h"
#include "graphics.h"
#include "map_cells.h"
#include "input.h"
#include "scenario.h"
#include "screen_state.h"
#include "widgets.h"

struct RecoveryJournal;  // recovery_journal.h

// One change of a cell, as the undo history keeps it (history.h).
struct CellChange {
  uint8_t plane, x, y;
  uint16_t before, after;
};
using HistoryStep = std::vector<CellChange>;
// What the history just did to the planes, for whoever keeps a record of it
// (the recovery journal): a step closed (New), taken back (Undo) or made
// again (Redo), with its cells as they changed, in order: for Undo, the
// step's cells last first, each going from `before` = its value after the
// step to `after` = its value before. Saved: the planes are the file's.
enum class HistoryEvent : uint8_t { New, Undo, Redo, Saved };
using HistoryListener = void (*)(HistoryEvent event, const HistoryStep& changes);

struct EditorSession {
  // The loops: the main loop runs while `running`, an open chooser's while
  // `dialogRunning`; CLOSE clears the one, a chooser's choice the other.
  // The window's close button pressed in a chooser closes the chooser and
  // then acts on the main screen as CLOSE (`windowClosedInDialog`).
  int16_t running = 1;
  int16_t dialogRunning = 1;
  bool windowClosedInDialog = false;
  InputEvent event;  // filled by every waitEvent of the main and chooser loops

  // The Scenario file: open from start-up to shutdown, its path as given,
  // its header and index, and what it held when last loaded or saved, so
  // that SAVE can tell when another program has written it since.
  FILE* file = nullptr;
  std::string fileName;
  ScenarioHeader header;
  std::vector<IndexEntry> index;
  int16_t planeCount = scenarioPlaneCount;  // planes of a scenario, entries of its index
  bool fileOnDiskKnown = false;
  uint64_t fileOnDiskDigest = 0;

  // What is edited: the planes, [plane][x][y]; the plane shown on top and
  // edited (PlaneNumber); the owner given to new STRUCTURES and UNITS
  // values, 1..4. The current cell is the map screen's.
  Planes planes = {};
  int16_t currentPlane = MapPlane;
  int16_t currentOwner = 1;

  // The planes differ from the file since the last load or SAVE.
  bool unsavedChanges = false;

  // The undo history (history.h). Oldest step first; the first `applied`
  // are in the planes. Positions count every step ever applied, forgotten
  // ones too, so that the saved position keeps its meaning when old steps
  // go. The deque is made on first use: unlike the other members, making
  // one may allocate, and the session is built before main.
  struct History {
    std::unique_ptr<std::deque<HistoryStep>> steps;
    size_t applied = 0;
    HistoryStep building;  // the step the current action is making
    long long forgotten = 0;
    long long savedPosition = 0;  // the position the file holds; -1 none
    HistoryListener listener = nullptr;  // told of each change (history.h)
    size_t storedBytes = 0;  // what the steps take, against historyMemoryLimit
  } history;

  // The panel's warning line: a line shown until the next SAVE or RELOAD
  // that succeeds ("SAVE FAILED"), or nullptr. A command awaiting its second
  // press (confirm_press.h) shows its own warning over it: `armedCommand`,
  // and the warning it covered; `armedBefore` and `shownBefore` are the two
  // as the event being tested found them.
  const char* panelWarning = nullptr;
  const Button* armedCommand = nullptr;
  const char* coveredWarning = nullptr;
  const Button* armedBefore = nullptr;
  const char* shownBefore = nullptr;

  // The recovery journal of the file (recovery_journal.h), made by
  // start-up: its file, lock and writer, and the journal a start-up found.
  std::unique_ptr<RecoveryJournal> journal;

  // Painting (painting.h). A copied block is on the clipboard, which the
  // kit keeps (clipboard.h).
  struct Painting {
    // Each plane's brush: the box its type chooser picked last, noBrush
    // before the first pick.
    int brush[scenarioPlaneCount] = {noBrush, noBrush, noBrush, noBrush, noBrush, noBrush};
    bool selected = false;     // a selection is shown
    CellRect selection;        // the selected cells, when `selected`
    MapCell selectionAnchor;   // the press cell of the Shift drag that made it
    bool stroking = false;     // a Ctrl drag is held: its step is still open
    MapCell strokeAnchor;      // its press cell, from which its stamps lie edge to edge
    MapCell strokeLast;        // the cell of its last event
    const char* notice = nullptr;   // a warning shown for this action only
    const char* covered = nullptr;  // the warning line it covered
  } painting;

  // The owner chooser's panel, which exists only while the chooser is open.
  std::unique_ptr<Windw> ownerFrame;

  // The palette as the graphics mode left it, restored at exit; and the
  // same with the editor's colours in it.
  uint8_t savedPalette[paletteBytes] = {};
  uint8_t editorPalette[paletteBytes] = {};
};

extern EditorSession session;

// Back to the values a start-up begins with: closes a file left open,
// releases the owner chooser's panel, forgets the history, and puts the
// map screen's current cell back to (0, 0).
void resetEditorSession();
// Closes the open Scenario file, if any, and makes `file` the open one.
// Every write to a file was flushed and synced when it was made, so a
// failing close loses nothing.
void useScenarioFile(FILE* file);

// Stores a cell value; a change marks the scenario as unsaved.
void setCell(int plane, int x, int y, uint16_t value);
// setCell for every cell of the width x height area of `plane` whose top
// left is (x, y), in reading order, the values row by row from `values`,
// rows `stride` apart: a fill or a paste of thousands of cells without a
// call for each.
void setCellArea(int plane, int x, int y, int width, int height, const uint16_t* values, int stride);
