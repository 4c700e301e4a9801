#include "map_cells.h"

#include <algorithm>
#include <cstdlib>

bool onMap(int x, int y) { return 0 <= x && x < planeSide && 0 <= y && y < planeSide; }

CellRect rectBetween(MapCell a, MapCell b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

int floorMod(int a, int m) {
  const int r = a % m;
  return r < 0 ? r + m : r;
}

std::vector<MapCell> lineCells(MapCell from, MapCell to) {
  // Bresenham's walk: the cells nearest the true line, one per step along
  // the longer axis.
  std::vector<MapCell> cells;
  const int dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
  const int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
  int error = dx + dy;
  MapCell at = from;
  for (;;) {
    cells.push_back(at);
    if (at == to) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      at.x += sx;
    }
    if (twice <= dx) {
      error += dx;
      at.y += sy;
    }
  }
  return cells;
}

std::vector<MapCell> regionCells(const Plane& plane, MapCell start) {
  std::vector<MapCell> region;
  if (!onMap(start.x, start.y)) return region;
  const uint16_t value = plane[start.x][start.y];
  const auto holds = [&](int x, int y) { return plane[x][y] == value; };
  region.reserve(static_cast<size_t>(planeSide) * planeSide);
  region.push_back(start);
  // A run of the value down a column (where a plane's cells lie next to
  // each other) is taken whole; each run beside it in the next columns
  // becomes a seed. A seed not yet seen starts a run nobody has taken.
  bool seen[planeSide][planeSide] = {};
  std::vector<MapCell> seeds = {start};
  while (!seeds.empty()) {
    const MapCell seed = seeds.back();
    seeds.pop_back();
    const int x = seed.x;
    if (seen[x][seed.y]) continue;
    int top = seed.y, bottom = seed.y;
    while (top > 0 && holds(x, top - 1)) --top;
    while (bottom < planeSide - 1 && holds(x, bottom + 1)) ++bottom;
    for (int y = top; y <= bottom; ++y) {
      seen[x][y] = true;
      if (x != start.x || y != start.y) region.push_back({x, y});
    }
    for (const int beside : {x - 1, x + 1}) {
      if (beside < 0 || beside >= planeSide) continue;
      for (int y = top; y <= bottom; ++y)
        if (holds(beside, y) && !seen[beside][y] && (y == top || !holds(beside, y - 1))) seeds.push_back({beside, y});
    }
  }
  return region;
}

MapCell stampOrigin(MapCell anchor, MapCell cell, int w, int h) {
  return {cell.x - floorMod(cell.x - anchor.x, w), cell.y - floorMod(cell.y - anchor.y, h)};
}

std::vector<MapCell> stampOrigins(MapCell anchor, const std::vector<MapCell>& cells, int w, int h) {
  std::vector<MapCell> origins;
  for (const MapCell& c : cells) {
    const MapCell origin = stampOrigin(anchor, c, w, h);
    if (std::find(origins.begin(), origins.end(), origin) == origins.end()) origins.push_back(origin);
  }
  return origins;
}
