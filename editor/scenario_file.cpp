#include "scenario_file.h"

#include "cell_panel.h"
#include "state.h"
#include "window_title.h"

static const char* const saveFailedText = "SAVE FAILED";
static const char* const reloadFailedText = "RELOAD FAILED";

// Shows or clears the panel's warning line; the panel is repainted only when
// the line changes, so a SAVE that succeeds draws nothing, as before.
static void setWarning(const char* warning) {
  if (panelWarning == warning) return;
  panelWarning = warning;
  showCellInfo(cursorX, cursorY);
}

bool saveToFile() {
  bool saved = saveScenario(scenarioFile, scenarioHeader, scenarioIndex.data(), planes);
  if (saved) setUnsavedChanges(false);
  setWarning(saved ? nullptr : saveFailedText);
  return saved;
}

bool reloadFromFile() {
  bool loaded = loadPlanes(scenarioFile, scenarioIndex.data(), planes);
  // Cells a failed read did not deliver kept their values, edited or not.
  setUnsavedChanges(!loaded);
  panelWarning = loaded ? nullptr : reloadFailedText;
  return loaded;
}
