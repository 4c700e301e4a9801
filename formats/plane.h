// A plane: 64 x 64 cells of 16 bits. Files hold the cells row by row
// (cell y * 64 + x, little-endian words); memory holds them as 64 columns
// of 64 cells, indexed [x][y].
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int planeSide = 64;
constexpr int planeCells = planeSide * planeSide;
constexpr long planeBytes = 2L * planeCells;  // 8192
constexpr uint16_t emptyMapCell = 0x00FF;

using Plane = uint16_t[planeSide][planeSide];

// The transposition between file order and memory: `bytes` holds cells in
// file order, 2 bytes each. decodePlane takes the first `cells` of them.
void encodePlane(const Plane& plane, uint8_t* bytes);
void decodePlane(const uint8_t* bytes, Plane& plane, int cells = planeCells);

// Reads 8192 bytes at the stream's position into the plane. Returns false,
// with the cells that no read delivered left as they were, when the stream
// ends early or fails.
bool readPlane(FILE* file, Plane& cells);
// Writes the plane's 8192 bytes at the stream's position; false on failure.
bool writePlane(FILE* file, const Plane& cells);
