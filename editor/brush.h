// The brush: the box a plane's type chooser picked last, and what applying
// it writes. On MAP a brush is a template stamp of w x h cells; on the other
// planes one value, which on STRUCTURES and UNITS gets the owner current
// when it is applied. A stamp or a stroke comes out as a list, a fill takes
// brushValue cell by cell; the editor writes either through setCell, so
// that it is undone as one step.
#pragma once

#include <cstdint>
#include <vector>

#include "map_cells.h"

constexpr int noBrush = -1;

// One cell to write: plane, place, value.
struct CellWrite {
  int plane = 0, x = 0, y = 0;
  uint16_t value = 0;
  bool operator==(const CellWrite&) const = default;
};
using CellWrites = std::vector<CellWrite>;

// The size of the brush of box `box` on `plane`: the stamp's on MAP, 1 x 1
// on the others.
int brushWidth(int plane, int box);
int brushHeight(int plane, int box);
// What the brush writes at (dx, dy) from where it is anchored, tiled in both
// directions (dx, dy of any sign): on MAP the stamp's cell
// (dx mod w, dy mod h), its replaced or emptied cells as they are; on the
// other planes what picking the box writes (the type, and on STRUCTURES and
// UNITS the owner in the high byte).
uint16_t brushValue(int plane, int box, int owner, int dx, int dy);
// The brush's name, as its chooser box shows it.
const char* brushName(int plane, int box);

// The brush applied once with its top-left cell at `origin`, as picking it in
// the chooser writes it there; cells off the map are left out.
void addStamp(CellWrites& writes, int plane, int box, int owner, MapCell origin);
// The stretch of a drag from `from` to `to`, the press made at `anchor`: the
// brush at every place of its grid whose stamp holds a cell the line passes.
void addStroke(CellWrites& writes, int plane, int box, int owner, MapCell anchor, MapCell from, MapCell to);
