#include "scenario_file.h"

#include "cell_panel.h"
#include "fileio.h"
#include "replace_file.h"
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

// The new file is the old one's bytes (anything beyond or between the planes
// stays) with the header, the index and the planes written over them. It
// replaces the old file only once it is whole on disk, so a full disk or a
// crash during SAVE leaves the last saved scenario readable.
static ReplaceResult saveByReplacing() {
  FILE* newFile = nullptr;
  const ReplaceResult result = replaceFile(
      scenarioName.c_str(),
      [](FILE* out) {
        return copyStream(scenarioFile, out) &&
               saveScenario(out, scenarioHeader, scenarioIndex.data(), planes);
      },
      &newFile);
  // From the rename on, the file at the path is the new one: RELOAD and the
  // next SAVE use it.
  if (newFile) useScenarioFile(newFile);
  return result;
}

bool saveToFile() {
  const ReplaceResult result = saveByReplacing();
  // A file that cannot be replaced (a device, a file with other hard links,
  // a folder that takes no new file) is written in place, as it always was.
  const bool saved = result == CannotReplace
                         ? saveScenario(scenarioFile, scenarioHeader, scenarioIndex.data(), planes)
                         : result == FileReplaced;
  if (saved) setUnsavedChanges(false);
  setWarning(saved ? nullptr : saveFailedText);
  return saved;
}

bool reloadFromFile() {
  // The file now at the path, which may have been removed or replaced since
  // it was opened; its index is checked as at start-up before any plane is
  // read, and a file that fails the check leaves every plane as it was.
  bool loaded = false;
  if (FILE* file = std::fopen(scenarioName.c_str(), "rb+")) {
    ScenarioHeader header;
    std::vector<IndexEntry> index;
    if (readScenarioIndex(file, header, index, planeCount, planeCount) == ScenarioOk) {
      useScenarioFile(file);
      scenarioHeader = header;
      scenarioIndex = index;
      loaded = loadPlanes(scenarioFile, scenarioIndex.data(), planes);
    } else {
      (void)std::fclose(file);  // only read
    }
  }
  // Cells a failed read did not deliver kept their values, edited or not.
  setUnsavedChanges(!loaded);
  panelWarning = loaded ? nullptr : reloadFailedText;
  return loaded;
}
