#include "scenario_file.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "cell_panel.h"
#include "fileio.h"
#include "history.h"
#include "replace_file.h"
#include "editor_session.h"
#include "system_files.h"
#include "window_title.h"

static const char* const saveFailedText = "SAVE FAILED";
static const char* const fileInUseText = "FILE IN USE";  // another program holds it (Windows)
static const char* const reloadFailedText = "RELOAD FAILED";

// Shows or clears the panel's warning line; the panel is repainted only when
// the line changes, so a SAVE that succeeds draws nothing, as before.
static void setWarning(const char* warning) {
  if (session.panelWarning == warning) return;
  session.panelWarning = warning;
  showCellInfo(cursorX, cursorY);
}

// The new file is the old one's bytes (anything beyond or between the planes
// stays) with the header, the index and the planes written over them. It
// replaces the old file only once it is whole on disk, so a full disk or a
// crash during SAVE leaves the last saved scenario readable.
static ReplaceResult saveByReplacing() {
  FILE* newFile = nullptr;
  const ReplaceResult result = replaceFile(
      session.fileName.c_str(),
      [](FILE* out) {
        return copyStream(session.file, out) &&
               saveScenario(out, session.header, session.index.data(), session.planes);
      },
      &newFile, &session.file);
  // From the rename on, the file at the path is the new one: RELOAD and the
  // next SAVE use it, and it holds what this SAVE wrote.
  if (newFile) {
    useScenarioFile(newFile);
    rememberFileOnDisk();
  }
  return result;
}

// Whether the open stream is the file at the path now. Another program may
// have put a new file there since it was opened (its own SAVE, mv, a sync
// tool); the stream then names a file nobody sees any more.
static bool streamIsAtPath() { return isFileAt(session.file, session.fileName.c_str()); }

// SAVE writes the file the user sees at the path, over a copy of what that
// file holds: a stream left behind by a new file there is swapped for it. A
// path with no file keeps the stream, and replacing creates the file again.
static void followPath() {
  if (streamIsAtPath()) return;
  if (FILE* now = openFile(session.fileName.c_str(), "rb")) useScenarioFile(now);
}

// A file that cannot be replaced (a device, a file with other hard links,
// a folder that takes no new file, an owner that cannot be kept) is written
// in place: the file at the path, opened again, since the stream may name
// another one or have been opened only for reading.
static bool saveInPlace() {
  FILE* file = openFile(session.fileName.c_str(), "rb+");
  if (!file) return false;
  useScenarioFile(file);
  return saveScenario(session.file, session.header, session.index.data(), session.planes);
}

bool saveToFile() {
  followPath();
  const ReplaceResult result = saveByReplacing();
  const bool saved = result == CannotReplace ? saveInPlace() : result == FileReplaced;
  const bool inUse = !saved && errno == EBUSY;
  if (saved) {
    markSaved();
    rememberFileOnDisk();
  }
  setWarning(saved ? nullptr : inUse ? fileInUseText : saveFailedText);
  return saved;
}

bool reloadFromFile() {
  // The file now at the path, which may have been removed or replaced since
  // it was opened; its index is checked as at start-up before any plane is
  // read, and a file that fails the check leaves every plane as it was.
  // What RELOAD changes is one step of the history. 48 KB: not on the stack.
  const auto copy = std::make_unique<Planes[]>(1);
  Planes& before = copy[0];
  std::memcpy(before, session.planes, sizeof session.planes);
  bool loaded = false;
  bool readPlanes = false;
  // A file the user may only read is loaded all the same: SAVE opens the
  // path again to write in place.
  FILE* file = openFile(session.fileName.c_str(), "rb+");
  if (!file) file = openFile(session.fileName.c_str(), "rb");
  if (file) {
    ScenarioHeader header;
    std::vector<IndexEntry> index;
    if (readScenarioIndex(file, header, index, session.planeCount, session.planeCount) == ScenarioOk) {
      useScenarioFile(file);
      session.header = header;
      session.index = index;
      readPlanes = true;
      loaded = loadPlanes(session.file, session.index.data(), session.planes);
      if (loaded) rememberFileOnDisk();
    } else {
      (void)std::fclose(file);  // only read
    }
  }
  // A RELOAD that read no plane changed nothing, so the mark stays as it
  // was; cells a failed read did not deliver kept their values, edited or
  // not, so the planes may then differ from any file.
  noteChangesSince(before);
  if (loaded)
    markSaved();
  else if (readPlanes)
    markFileUnknown();
  session.panelWarning = loaded ? nullptr : reloadFailedText;
  return loaded;
}

void rememberFileOnDisk() {
  session.fileOnDiskKnown = session.file != nullptr && streamDigest(session.file, session.fileOnDiskDigest);
}

bool fileChangedOnDisk() {
  FILE* file = openFile(session.fileName.c_str(), "rb");
  // A file there that cannot be read is not the one loaded or saved.
  if (!file) return errno != ENOENT;
  uint64_t digest = 0;
  const bool read = streamDigest(file, digest);
  (void)std::fclose(file);  // only read
  return !read || !session.fileOnDiskKnown || digest != session.fileOnDiskDigest;
}
