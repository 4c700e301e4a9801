// The editor's state: one set of plain globals for the whole process, read
// and written directly by every part of the editor. There is only ever one
// editor running, and its start-up resets all of it. The current cell, which
// the viewer has too, is in screen_state.h.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics.h"
#include "input.h"
#include "scenario.h"
#include "screen_state.h"
#include "widgets.h"

extern int16_t editorRunning;  // the main loop runs while non-zero; CLOSE clears it
extern int16_t dialogRunning;  // an open chooser's loop runs while non-zero
extern int16_t planeCount;    // planes of a scenario, entries of its index
extern int16_t currentOwner;  // owner of new STRUCTURES and UNITS values, 1..4
extern int16_t currentPlane;  // 0 MAP, 1 OVERLAY, 2 TERRAIN, 3 STRUCTURES, 4 UNITS, 5 SMUDGE

extern FILE* scenarioFile;  // open from start-up to shutdown
extern std::string scenarioName;
extern ScenarioHeader scenarioHeader;
extern std::vector<IndexEntry> scenarioIndex;
extern Planes planes;  // [plane][x][y]
extern InputEvent editorEvent;  // filled by every waitEvent of the main and dialog loops

extern uint8_t savedPalette[paletteBytes];   // as the graphics mode left it; restored at exit
extern uint8_t editorPalette[paletteBytes];  // the saved one with the editor's colours in it

// Planes differ from the file since the last load or SAVE.
extern bool unsavedChanges;
// What the file at the path held when it was last loaded or saved, so that
// SAVE can tell when another program has written it since.
extern bool fileOnDiskKnown;
extern uint64_t fileOnDiskDigest;
// A line that the panel shows until the next SAVE or RELOAD that succeeds
// ("SAVE FAILED"), or nullptr.
extern const char* panelWarning;
// The command whose second press is awaited (confirm_press.h), or nullptr,
// and the warning its own covered on the panel.
extern const Button* armedCommand;
extern const char* coveredWarning;

// Back to the values a start-up begins with; closes a file left open.
void resetEditorState();
// Closes the open Scenario file, if any, and makes `file` the open one.
// Every write to a file was flushed and synced when it was made, so a
// failing close loses nothing.
void useScenarioFile(FILE* file);

// Stores a cell value; a change marks the scenario as unsaved.
void setCell(int plane, int x, int y, uint16_t value);
