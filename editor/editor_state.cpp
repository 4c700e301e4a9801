/*
 * Defines the editor's globals with their starting values. resetEditorState puts each one back,
 * closing an open file through useScenarioFile and clearing the history, so a start-up after an
 * earlier run in the same process begins alike. setCell is the store that records a change: it
 * notes the old and new values for the history and marks the scenario unsaved.
 */
#include "editor_state.h"

#include <cstring>

#include "history.h"
#include "owner_chooser.h"
#include "window_title.h"

int16_t editorRunning = 1;
int16_t dialogRunning = 1;
int16_t planeCount = scenarioPlaneCount;
int16_t currentOwner = 1;
int16_t currentPlane = MapPlane;

FILE* scenarioFile = nullptr;
std::string scenarioName;
ScenarioHeader scenarioHeader;
std::vector<IndexEntry> scenarioIndex;
Planes planes = {};
InputEvent editorEvent;

uint8_t savedPalette[paletteBytes] = {};
uint8_t editorPalette[paletteBytes] = {};

bool unsavedChanges = false;
bool fileOnDiskKnown = false;
uint64_t fileOnDiskDigest = 0;
const char* panelWarning = nullptr;
const Button* armedCommand = nullptr;
const char* coveredWarning = nullptr;

void resetEditorState() {
  editorRunning = 1;
  dialogRunning = 1;
  cursorX = 0;
  cursorY = 0;
  planeCount = scenarioPlaneCount;
  currentOwner = 1;
  currentPlane = MapPlane;
  useScenarioFile(nullptr);
  scenarioName.clear();
  scenarioHeader = {};
  scenarioIndex.clear();
  std::memset(planes, 0, sizeof planes);
  editorEvent = {};
  std::memset(savedPalette, 0, sizeof savedPalette);
  std::memset(editorPalette, 0, sizeof editorPalette);
  unsavedChanges = false;
  fileOnDiskKnown = false;
  fileOnDiskDigest = 0;
  resetHistory();
  panelWarning = nullptr;
  armedCommand = nullptr;
  coveredWarning = nullptr;
  // An owner chooser left open by an earlier run that was cut short.
  delete ownerFrame;
  ownerFrame = nullptr;
}

// When the value is unchanged, setCell returns early, so nothing is noted and the unsaved mark is
// left as it was.
void setCell(int plane, int x, int y, uint16_t value) {
  if (planes[plane][x][y] == value) return;
  noteCellChange(plane, x, y, planes[plane][x][y], value);
  planes[plane][x][y] = value;
  setUnsavedChanges(true);
}

void useScenarioFile(FILE* file) {
  if (scenarioFile) (void)std::fclose(scenarioFile);
  scenarioFile = file;
}
