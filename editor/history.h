// Undo and redo of the changes to the planes.
//
// Every change of a cell is noted in the step being built (setCell does it);
// the dispatcher closes the step after each user action, so one action is
// one step, and an action that changed no cell makes none. A step holds only
// the cells it changed. The last historyLimit steps are kept, and no more
// than historyMemoryLimit bytes of them: a new step beyond either forgets the
// oldest steps, which can then no longer be undone (the newest step always
// stays). A RELOAD's step counts like any other. A new step after an undo
// drops the steps that could have been redone.
//
// The history also knows which of its states the file holds (the last load,
// RELOAD or SAVE), and keeps the unsaved mark of the title in step with it.
// It is kept in the session (session.history); resetting the session
// forgets every step and makes the planes as they are the file's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "editor_session.h"
#include "scenario.h"

constexpr size_t historyLimit = 10000;
// 64 MB: about 2,000 steps that each change a whole plane (8 bytes a cell),
// or 340 RELOADs of all six planes.
constexpr size_t historyMemoryLimit = size_t{64} << 20;

// Who keeps a record of what the history does (the recovery journal): one
// listener at a time, nullptr for none; it is told after the unsaved mark
// has been updated (HistoryEvent, editor_session.h).
void listenToHistory(HistoryListener listener);

// Inline: a fill or a paste notes thousands of changes.
inline void noteCellChange(int plane, int x, int y, uint16_t before, uint16_t after) {
  session.history.building.push_back(
      {static_cast<uint8_t>(plane), static_cast<uint8_t>(x), static_cast<uint8_t>(y), before, after});
}
// Changes made together, noted at once.
inline void noteCellChanges(const CellChange* first, const CellChange* last) {
  session.history.building.insert(session.history.building.end(), first, last);
}
// Room for `count` more changes in the step being built, made at once: a
// fill or a paste notes thousands.
void expectCellChanges(size_t count);
// Notes every cell that differs from `before` (a RELOAD).
void noteChangesSince(const Planes& before);
// Closes the step being built; one that changed nothing is dropped.
void closeStep();

// Puts back the cells of the last step (takes its changes again), makes its
// plane current and its first changed cell the current cell. False, and
// nothing changed, when there is no step to undo (redo).
bool undoStep();
bool redoStep();

// The planes are now what the file holds (a SAVE or RELOAD that succeeded).
void markSaved();
// The file holds none of the history's states (a RELOAD that failed midway).
void markFileUnknown();

size_t undoableSteps();
size_t redoableSteps();
// The memory the kept steps take, as counted against historyMemoryLimit.
size_t historyBytes();
