#include "window_title.h"

#include <filesystem>

#include "graphics.h"
#include "editor_session.h"

std::string windowTitleText() {
  // The file's own name: a long path would push the mark out of sight.
  std::string shown = std::filesystem::path(session.fileName).filename().string();
  if (shown.empty()) shown = session.fileName;
  std::string title = "fieldplan - " + shown;
  if (session.unsavedChanges) title += " *";
  return title;
}

void updateWindowTitle() { setWindowTitle(windowTitleText().c_str()); }

void setUnsavedChanges(bool changed) {
  if (session.unsavedChanges == changed) return;
  session.unsavedChanges = changed;
  updateWindowTitle();
}
