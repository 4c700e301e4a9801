// The cell information panel right of the map: the plane's title, the
// current cell's value decoded for that plane, its cell number, and the owner
// that new STRUCTURES and UNITS values get. EDIT types a value into the cell.
#pragma once

#include <cstdint>

// What EDIT accepts for each plane; a number outside 0..limit becomes
// 0xFF for the MAP bytes and 0 for the other planes.
extern const unsigned valueLimits[6];

// The value EDIT stores for a typed number on the current plane (for MAP, a
// typed byte, limited).
uint16_t limitedValue(int plane, long long number);

void showCellInfo(int x, int y);
// Reads a value for the current cell from a line typed into the window, shown
// where the value goes. Esc or a text that is not a number leaves the cell as
// it was; whatever follows on the line is dropped.
void enterValue();
