#include "history.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "editor_state.h"
#include "window_title.h"

namespace {

struct CellChange {
  uint8_t plane, x, y;
  uint16_t before, after;
};
using Step = std::vector<CellChange>;

// Oldest first; the first `applied` are in the planes. Built on first use,
// not before main: a deque allocates.
std::deque<Step>& steps() {
  static std::deque<Step> history;
  return history;
}
size_t applied = 0;
Step building;
// Positions count every step ever applied, forgotten ones too, so that the
// saved position keeps its meaning when old steps go.
long long forgotten = 0;
constexpr long long noPosition = -1;
long long savedPosition = 0;

long long position() { return forgotten + static_cast<long long>(applied); }

void updateMark() { setUnsavedChanges(!building.empty() || position() != savedPosition); }

// The plane to show after a step: the current one if the step changed it,
// else the lowest it changed; and that plane's first changed cell in reading
// order (lowest row, then lowest column).
void showStep(const Step& step) {
  bool currentChanged = false;
  int plane = planeCount;
  for (const CellChange& c : step) {
    currentChanged = currentChanged || c.plane == currentPlane;
    plane = std::min(plane, static_cast<int>(c.plane));
  }
  if (currentChanged) plane = currentPlane;
  int first = planeSide * planeSide;
  for (const CellChange& c : step)
    if (c.plane == plane) first = std::min(first, c.y * planeSide + c.x);
  currentPlane = static_cast<int16_t>(plane);
  cursorX = static_cast<int16_t>(first % planeSide);
  cursorY = static_cast<int16_t>(first / planeSide);
}

}  // namespace

void resetHistory() {
  steps().clear();
  applied = 0;
  building.clear();
  forgotten = 0;
  savedPosition = 0;
}

void noteCellChange(int plane, int x, int y, uint16_t before, uint16_t after) {
  building.push_back({static_cast<uint8_t>(plane), static_cast<uint8_t>(x), static_cast<uint8_t>(y), before, after});
}

void noteChangesSince(const Planes& before) {
  for (int p = 0; p < planeCount; ++p)
    for (int y = 0; y < planeSide; ++y)
      for (int x = 0; x < planeSide; ++x)
        if (before[p][x][y] != planes[p][x][y]) noteCellChange(p, x, y, before[p][x][y], planes[p][x][y]);
}

void closeStep() {
  if (building.empty()) return;
  // The state the file holds may lie among the steps dropped here.
  if (savedPosition > position()) savedPosition = noPosition;
  steps().resize(applied);
  steps().push_back(std::move(building));
  building.clear();
  ++applied;
  if (steps().size() > historyLimit) {
    steps().pop_front();
    --applied;
    ++forgotten;
  }
  updateMark();
}

bool undoStep() {
  closeStep();
  if (applied == 0) return false;
  const Step& step = steps()[--applied];
  for (auto c = step.rbegin(); c != step.rend(); ++c) planes[c->plane][c->x][c->y] = c->before;
  showStep(step);
  updateMark();
  return true;
}

bool redoStep() {
  closeStep();
  if (applied == steps().size()) return false;
  const Step& step = steps()[applied++];
  for (const CellChange& c : step) planes[c.plane][c.x][c.y] = c.after;
  showStep(step);
  updateMark();
  return true;
}

void markSaved() {
  closeStep();
  savedPosition = position();
  updateMark();
}

void markFileUnknown() {
  closeStep();
  savedPosition = noPosition;
  updateMark();
}

size_t undoableSteps() { return applied; }
size_t redoableSteps() { return steps().size() - applied; }
