#include "history.h"

#include <algorithm>

#include "editor_session.h"
#include "window_title.h"

namespace {

using Step = HistoryStep;

constexpr long long noPosition = -1;

// A step's share of historyMemoryLimit: its cells and its own record.
size_t bytesOf(const Step& step) { return sizeof(Step) + step.capacity() * sizeof(CellChange); }

EditorSession::History& history() { return session.history; }

std::deque<Step>& steps() {
  if (!history().steps) history().steps = std::make_unique<std::deque<Step>>();
  return *history().steps;
}

void tell(HistoryEvent event, const Step& changes) {
  if (history().listener) history().listener(event, changes);
}

long long position() { return history().forgotten + static_cast<long long>(history().applied); }

void updateMark() { setUnsavedChanges(!history().building.empty() || position() != history().savedPosition); }

// The plane to show after a step: the current one if the step changed it,
// else the lowest it changed; and that plane's first changed cell in reading
// order (lowest row, then lowest column).
void showStep(const Step& step) {
  bool currentChanged = false;
  int plane = session.planeCount;
  for (const CellChange& c : step) {
    currentChanged = currentChanged || c.plane == session.currentPlane;
    plane = std::min(plane, static_cast<int>(c.plane));
  }
  if (currentChanged) plane = session.currentPlane;
  int first = planeSide * planeSide;
  for (const CellChange& c : step)
    if (c.plane == plane) first = std::min(first, c.y * planeSide + c.x);
  session.currentPlane = static_cast<int16_t>(plane);
  cursorX = static_cast<int16_t>(first % planeSide);
  cursorY = static_cast<int16_t>(first / planeSide);
}

}  // namespace

void expectCellChanges(size_t count) {
  // Grown as push_back grows it, so that a drag's many small writes stay cheap.
  Step& building = history().building;
  if (building.size() + count > building.capacity())
    building.reserve(std::max(building.size() + count, 2 * building.capacity()));
}

void noteChangesSince(const Planes& before) {
  const Planes& planes = session.planes;
  for (int p = 0; p < session.planeCount; ++p)
    for (int y = 0; y < planeSide; ++y)
      for (int x = 0; x < planeSide; ++x)
        if (before[p][x][y] != planes[p][x][y]) noteCellChange(p, x, y, before[p][x][y], planes[p][x][y]);
}

void closeStep() {
  EditorSession::History& h = history();
  if (h.building.empty()) return;
  // The state the file holds may lie among the steps dropped here.
  if (h.savedPosition > position()) h.savedPosition = noPosition;
  while (steps().size() > h.applied) {
    h.storedBytes -= bytesOf(steps().back());
    steps().pop_back();
  }
  h.building.shrink_to_fit();  // what it holds is what it counts
  h.storedBytes += bytesOf(h.building);
  steps().push_back(std::move(h.building));
  h.building = Step();
  ++h.applied;
  while (steps().size() > 1 && (steps().size() > historyLimit || h.storedBytes > historyMemoryLimit)) {
    h.storedBytes -= bytesOf(steps().front());
    steps().pop_front();
    --h.applied;
    ++h.forgotten;
  }
  updateMark();
  tell(HistoryEvent::New, steps()[h.applied - 1]);
}

bool undoStep() {
  closeStep();
  if (history().applied == 0) return false;
  const Step& step = steps()[--history().applied];
  for (auto c = step.rbegin(); c != step.rend(); ++c) session.planes[c->plane][c->x][c->y] = c->before;
  showStep(step);
  updateMark();
  if (history().listener) {
    Step undone;
    undone.reserve(step.size());
    for (auto c = step.rbegin(); c != step.rend(); ++c) undone.push_back({c->plane, c->x, c->y, c->after, c->before});
    tell(HistoryEvent::Undo, undone);
  }
  return true;
}

bool redoStep() {
  closeStep();
  if (history().applied == steps().size()) return false;
  const Step& step = steps()[history().applied++];
  for (const CellChange& c : step) session.planes[c.plane][c.x][c.y] = c.after;
  showStep(step);
  updateMark();
  tell(HistoryEvent::Redo, step);
  return true;
}

void markSaved() {
  closeStep();
  history().savedPosition = position();
  updateMark();
  tell(HistoryEvent::Saved, {});
}

void markFileUnknown() {
  closeStep();
  history().savedPosition = noPosition;
  updateMark();
}

void listenToHistory(HistoryListener listener) { history().listener = listener; }

size_t undoableSteps() { return history().applied; }
size_t redoableSteps() { return steps().size() - history().applied; }
size_t historyBytes() { return history().storedBytes; }
