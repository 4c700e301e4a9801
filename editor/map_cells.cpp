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
  region.reserve(static_cast<size_t>(planeSide) * planeSide);
  bool seen[planeSide][planeSide] = {};
  seen[start.x][start.y] = true;
  region.push_back(start);
  // The region itself is the queue: cells are taken in the order found.
  for (size_t next = 0; next < region.size(); ++next) {
    const MapCell c = region[next];
    const MapCell sides[4] = {{c.x - 1, c.y}, {c.x + 1, c.y}, {c.x, c.y - 1}, {c.x, c.y + 1}};
    for (const MapCell& n : sides) {
      if (!onMap(n.x, n.y) || seen[n.x][n.y] || plane[n.x][n.y] != value) continue;
      seen[n.x][n.y] = true;
      region.push_back(n);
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
