#include "window_title.h"

#include "graphics.h"
#include "editor_session.h"
#include "system_files.h"

std::string windowTitleText() {
  // The file's own name: a long path would push the mark out of sight.
  // Taken from the UTF-8 text itself: a path object would pass it through
  // the local code page on Windows.
  std::string shown = lastPathComponent(session.fileName);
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
