#include "window_title.h"

#include <filesystem>

#include "graphics.h"
#include "editor_state.h"

std::string windowTitleText() {
  // The file's own name: a long path would push the mark out of sight.
  std::string shown = std::filesystem::path(scenarioName).filename().string();
  if (shown.empty()) shown = scenarioName;
  std::string title = "fieldplan - " + shown;
  if (unsavedChanges) title += " *";
  return title;
}

void updateWindowTitle() { setWindowTitle(windowTitleText().c_str()); }

void setUnsavedChanges(bool changed) {
  if (unsavedChanges == changed) return;
  unsavedChanges = changed;
  updateWindowTitle();
}
