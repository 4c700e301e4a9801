// The cells of the map a painting gesture covers: the line between two
// places of a drag, the rectangle between two corners, the 4-connected
// region of one value, and the grid of a stamp laid edge to edge. Plain
// values in, plain values out: no editor state is read.
#pragma once

#include <vector>

#include "plane.h"

struct MapCell {
  int x = 0, y = 0;
  bool operator==(const MapCell&) const = default;
};

// Both corners included; left <= right, top <= bottom.
struct CellRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const CellRect&) const = default;
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
  bool holds(int x, int y) const { return left <= x && x <= right && top <= y && y <= bottom; }
};

bool onMap(int x, int y);
CellRect rectBetween(MapCell a, MapCell b);

// a mod m in 0..m-1 for every a, negative ones too (m > 0).
int floorMod(int a, int m);

// The cells a straight line from `from` to `to` passes, both ends included,
// each a neighbour (sides or corners) of the one before: the pointer skips
// cells between two motion events, the stroke does not.
std::vector<MapCell> lineCells(MapCell from, MapCell to);

// The cells of `plane` holding the value of `start` that are reached from it
// through cells of that value across sides (not corners), `start` first.
std::vector<MapCell> regionCells(const Plane& plane, MapCell start);

// Stamps of w x h cells laid edge to edge from `anchor`: the top-left cell of
// the stamp that covers `cell`, (anchor.x + i*w, anchor.y + j*h). It may lie
// left of or above the map.
MapCell stampOrigin(MapCell anchor, MapCell cell, int w, int h);
// The origins of the stamps that cover `cells`, in the order the cells come,
// each once.
std::vector<MapCell> stampOrigins(MapCell anchor, const std::vector<MapCell>& cells, int w, int h);
