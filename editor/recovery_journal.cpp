#include "recovery_journal.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "editor_session.h"
#include "history.h"
#include "scenario_file.h"
#include "system_files.h"

namespace {

// The warning line is 19 characters wide.
const char* const elsewhereText = "ALSO OPEN ELSEWHERE";
const char* const noJournalText = "NO RECOVERY FILE!";
const char* const unreadableText = "RECOVERY FILE BAD!";

using Journal = RecoveryJournal;

// Made on first use, as the session's other parts that allocate.
Journal& journal() {
  if (!session.journal) session.journal = std::make_unique<Journal>();
  return *session.journal;
}

uint64_t digestOf(const std::string& text) {
  uint64_t digest = 0xCBF29CE484222325ULL;
  for (const unsigned char c : text) {
    digest ^= c;
    digest *= 0x100000001B3ULL;
  }
  return digest;
}

// Whatever went wrong, it is said once.
void tellFailure() {
  Journal& j = journal();
  if (j.failureTold) return;
  j.failureTold = true;
  j.pending = noJournalText;
}

// The planes as they were before `changes`, which have just been applied.
void planesBefore(const std::vector<CellChange>& changes, Planes& before) {
  std::memcpy(before, session.planes, sizeof before);
  for (auto c = changes.rbegin(); c != changes.rend(); ++c) before[c->plane][c->x][c->y] = c->before;
}

void onHistory(HistoryEvent event, const std::vector<CellChange>& changes) {
  Journal& j = journal();
  if (j.unavailable && event != HistoryEvent::Saved && session.unsavedChanges) tellFailure();
  if (!j.writer) return;
  // Nothing unsaved is nothing at risk: SAVE, RELOAD, or undoing back to
  // what the file holds.
  if (event == HistoryEvent::Saved || !session.unsavedChanges) {
    if (j.started) j.writer->empty();
    j.started = false;
    return;
  }
  if (!j.started) {
    static JournalStart start;
    start.scenarioPath = fullPath(session.fileName.c_str());
    start.fileDigestKnown = session.fileOnDiskKnown;
    start.fileDigest = session.fileOnDiskDigest;
    planesBefore(changes, start.planes);
    j.writer->restart(encodeJournalStart(start));
    j.started = true;
  }
  j.writer->append(encodeJournalStep(event, changes));
}

// Whether the step's cells hold what it says they held before it, one
// after the other; `after` is then the planes with the step made.
bool stepFits(const JournalStep& step, Planes& after) {
  std::memcpy(after, session.planes, sizeof after);
  for (const CellChange& c : step.cells) {
    if (after[c.plane][c.x][c.y] != c.before) return false;
    after[c.plane][c.x][c.y] = c.after;
  }
  return true;
}

// An undo or redo is taken as one of the history when it does what the
// journal says; one of a step made before the journal began (SAVE, then
// Ctrl+Z) becomes a new step, so that it can be undone all the same.
void replayStep(const JournalStep& step, const Planes& after) {
  if (step.kind == HistoryEvent::Undo && undoStep()) {
    if (std::memcmp(session.planes, after, sizeof after) == 0) return;
    redoStep();
  }
  if (step.kind == HistoryEvent::Redo && redoStep()) {
    if (std::memcmp(session.planes, after, sizeof after) == 0) return;
    undoStep();
  }
  for (const CellChange& c : step.cells) setCell(c.plane, c.x, c.y, c.after);
  closeStep();
}

}  // namespace

std::string journalPathFor(const std::string& fullPath) {
  const std::string folder = userStateFolder("fieldplan");
  if (folder.empty()) return {};
  std::string key = fullPath;
#ifdef _WIN32
  // Windows names files without regard to case.
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  const char separator = '\\';
#else
  const char separator = '/';
#endif
  char digest[17];
  (void)std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(digestOf(key)));
  return folder + separator + lastPathComponent(fullPath) + "-" + digest + ".journal";
}

void openJournal() {
  closeJournal();
  session.journal = std::make_unique<Journal>();
#ifdef __EMSCRIPTEN__
  // In the web page the files live in the tab's memory, which a journal
  // could not outlast, and the page has no threads for its writer.
  return;
#endif
  Journal& j = journal();
  listenToHistory(onHistory);
  const std::string path = journalPathFor(fullPath(session.fileName.c_str()));
  if (path.empty() || !makeFolders(folderOf(path))) {
    j.unavailable = true;
    return;
  }
  switch (j.file.open(path)) {
    case LockedFile::HeldElsewhere:
      session.panelWarning = elsewhereText;
      return;
    case LockedFile::Failed:
      j.unavailable = true;
      return;
    case LockedFile::Locked:
      break;
  }
  std::vector<uint8_t> bytes;
  if (!j.file.readAll(bytes)) {
    // A journal that cannot be read is kept for whoever can; this editor
    // keeps none.
    j.file.close();
    j.unavailable = true;
    return;
  }
  j.offered = decodeJournal(bytes.data(), bytes.size());
  if (j.offered.kind == JournalContents::Usable && j.offered.start.scenarioPath != fullPath(session.fileName.c_str()))
    j.offered.kind = JournalContents::Unusable;  // another file's, whose name had the same digest
  if (j.offered.kind == JournalContents::Unusable) session.panelWarning = unreadableText;
  j.waiting = j.offered.kind == JournalContents::Usable;
  // Until the answer, the journal's bytes stay as they are.
  j.writer = std::make_unique<JournalWriter>(j.file, static_cast<long long>(bytes.size()));
}

bool journalWaitsForAnswer() { return journal().waiting; }

void restoreFromJournal() {
  Journal& j = journal();
  if (!j.waiting) return;
  j.waiting = false;
  const JournalContents& offered = j.offered;
  const int16_t plane = session.currentPlane, x = cursorX, y = cursorY;
  listenToHistory(nullptr);  // what is replayed is in the journal already
  std::memcpy(session.planes, offered.start.planes, sizeof session.planes);
  session.history = {};
  size_t end = offered.startEndsAt;
  static Planes after;
  for (const JournalStep& step : offered.steps) {
    if (!stepFits(step, after)) break;  // damage a checksum let through
    replayStep(step, after);
    end = step.endsAt;
  }
  // SAVE then asks twice if the file is no longer what the journal began with.
  session.fileOnDiskKnown = offered.start.fileDigestKnown;
  session.fileOnDiskDigest = offered.start.fileDigest;
  if (fileChangedOnDisk()) markFileUnknown();
  listenToHistory(onHistory);
  session.currentPlane = plane;
  cursorX = x;
  cursorY = y;
  j.offered = {};
  // The journal goes on from its last whole step; a torn tail is cut off
  // before anything is appended after it.
  j.writer.reset();
  if (session.unsavedChanges && j.file.truncate(static_cast<long long>(end))) {
    j.writer = std::make_unique<JournalWriter>(j.file, static_cast<long long>(end));
    j.started = true;
  } else {
    j.writer = std::make_unique<JournalWriter>(j.file, 0);
    j.writer->empty();
  }
}

void dropJournal() {
  Journal& j = journal();
  if (!j.waiting) return;
  j.waiting = false;
  j.offered = {};
  j.writer->empty();
}

void journalTurn() {
  Journal& j = journal();
  if (j.writer && j.writer->failed()) tellFailure();
  if (j.pending && !session.panelWarning) {
    session.panelWarning = j.pending;
    j.pending = nullptr;
  }
}

void dropJournalAtExit() {
  if (session.journal) session.journal->dropAtExit = true;
}

void closeJournal() {
  if (!session.journal) return;
  Journal& j = journal();
  listenToHistory(nullptr);
  j.writer.reset();  // writes what is queued first
  if (j.file.isOpen()) {
    if (j.dropAtExit)
      (void)j.file.removeAndClose();  // one left behind is empty or offered once more; nothing is lost
    else
      j.file.close();
  }
  j.dropAtExit = false;
}

void drainJournal() {
  if (session.journal && session.journal->writer) session.journal->writer->drain();
}
