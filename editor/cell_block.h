// A block: the cells of a rectangle on all six planes, as copy and cut take
// them and paste writes them, and its text, which the system clipboard
// carries between editors and a text file can keep:
//
//   fieldplan-block 1 W H
//   then 6 x H lines, the planes in order MAP, OVERLAY, TERRAIN, STRUCTURES,
//   UNITS, SMUDGE, each plane's rows from the top: W cell values as four
//   lower-case hexadecimal digits separated by one space.
//
// Lines end in LF (CR LF is read too). A text with another first line, a
// wrong count of lines or values, a bad digit, W or H outside 1..64 or a
// value a plane cannot hold (acceptedValue) is no block at all: nothing of
// it is taken.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "map_cells.h"
#include "scenario.h"

constexpr int blockPlaneCount = 6;
constexpr int maxBlockSide = planeSide;

struct CellBlock {
  int width = 0, height = 0;
  std::vector<uint16_t> cells;  // plane by plane, row by row
  uint16_t at(int plane, int x, int y) const { return *place(plane, x, y); }
  const uint16_t* place(int plane, int x, int y) const {
    return &cells[(static_cast<size_t>(plane) * height + y) * width + x];
  }
};

// The values a plane's cell can be given by EDIT and KILL: on MAP any; on
// OVERLAY, TERRAIN and SMUDGE a type 0..its limit; on STRUCTURES and UNITS a
// type 0..its limit in the low byte and an owner of the catalogue (0..4) in
// the high one.
bool acceptedValue(int plane, uint16_t value);

// The cells of `area` (inside the map) on all six planes.
CellBlock copyBlock(const Planes& planes, const CellRect& area);
std::string blockText(const CellBlock& block);
// The block a text holds, or nothing when it is not a whole, valid block.
std::optional<CellBlock> parseBlock(std::string_view text);

// The part of the block that lands on the map with its top-left cell at
// `at`, in the block's own cells; empty (no width or no height) when none
// does. A paste writes it on all six planes.
CellRect pastedPart(const CellBlock& block, MapCell at);
