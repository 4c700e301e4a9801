#include "editor_session.h"

#include <bit>
#include <cstddef>
#include <cstring>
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
  // A row's changes are gathered here and noted together: noted one at a
  // time, each would reload the step's end after its byte-wide stores. Each
  // is made as one word, since a paste of a whole map makes 24,576.
  static_assert(sizeof(CellChange) == 8 && offsetof(CellChange, x) == 1 && offsetof(CellChange, y) == 2 &&
                    offsetof(CellChange, before) == 4 && offsetof(CellChange, after) == 6,
                "CellChange is made as a little-endian word");
  static_assert(std::endian::native == std::endian::little);
  CellChange row[planeSide];
  bool changed = false;
  for (int j = 0; j < height; ++j, values += stride) {
    const uint64_t where = static_cast<uint64_t>(plane) | static_cast<uint64_t>(x) << 8 | static_cast<uint64_t>(y + j) << 16;
    int count = 0;
    for (int i = 0; i < width; ++i) {
      uint16_t& cell = session.planes[plane][x + i][y + j];
      if (cell == values[i]) continue;
      const uint64_t word = (where + (static_cast<uint64_t>(i) << 8)) | static_cast<uint64_t>(cell) << 32 |
                            static_cast<uint64_t>(values[i]) << 48;
      std::memcpy(&row[count++], &word, sizeof word);
      cell = values[i];
    }
    noteCellChanges(row, row + count);
    changed = changed || count > 0;
  }
  if (changed) setUnsavedChanges(true);
}

void useScenarioFile(FILE* file) {
  if (session.file) (void)std::fclose(session.file);
  session.file = file;
}
