// The names of the planes, object types and owners, as the panel shows them.
// Each type catalogue is indexed by type number; entry 0 is "None".
#pragma once

#include <span>
#include <string>

extern const char* const planeNames[6];
extern const char* const overlayNames[29];
extern const char* const terrainNames[33];
extern const char* const structureNames[62];  // slot 61 has no name
extern const char* const unitNames[23];
extern const char* const smudgeNames[16];
extern const char* const ownerNames[5];

// The catalogue's name for a number, or the number in decimal when the
// catalogue has none (a value from a file, or a type entered by number).
std::string nameFor(std::span<const char* const> names, unsigned number);
