#include "editor_session.h"

#include <memory>

#include "history.h"
#include "recovery_journal.h"
#include "window_title.h"

EditorSession session;

void resetEditorSession() {
  // A run cut short (only tests do that) is thrown away whole, journal and
  // all; a test of a crash closes the journal first, which keeps it.
  dropJournalAtExit();
  closeJournal();
  useScenarioFile(nullptr);
  // Built again in place: a member added with its starting value is reset
  // with the rest, and the planes need no copy on the stack.
  std::destroy_at(&session);
  std::construct_at(&session);
  resetMapCursor();
}

void setCell(int plane, int x, int y, uint16_t value) {
  uint16_t& cell = session.planes[plane][x][y];
  if (cell == value) return;
  noteCellChange(plane, x, y, cell, value);
  cell = value;
  setUnsavedChanges(true);
}

void setCellArea(int plane, int x, int y, int width, int height, const uint16_t* values, int stride) {
  bool changed = false;
  for (int j = 0; j < height; ++j, values += stride)
    for (int i = 0; i < width; ++i) {
      uint16_t& cell = session.planes[plane][x + i][y + j];
      if (cell == values[i]) continue;
      noteCellChange(plane, x + i, y + j, cell, values[i]);
      cell = values[i];
      changed = true;
    }
  if (changed) setUnsavedChanges(true);
}

void useScenarioFile(FILE* file) {
  if (session.file) (void)std::fclose(session.file);
  session.file = file;
}
