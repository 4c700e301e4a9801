#include "plane.h"

#include <cstddef>

#include "fileio.h"

void encodePlane(const Plane& plane, uint8_t* bytes) {
  for (int k = 0; k < planeCells; ++k) putLe16(bytes + 2 * static_cast<std::ptrdiff_t>(k), plane[k % planeSide][k / planeSide]);
}

void decodePlane(const uint8_t* bytes, Plane& plane, int cells) {
  for (int k = 0; k < cells; ++k) plane[k % planeSide][k / planeSide] = getLe16(bytes + 2 * static_cast<std::ptrdiff_t>(k));
}

// One read and one write of the whole plane: one call is simpler to check
// than 4096.
bool readPlane(FILE* file, Plane& cells) {
  uint8_t bytes[planeBytes];
  size_t got = std::fread(bytes, 1, sizeof bytes, file);
  // Only whole cells that arrived replace what is held.
  decodePlane(bytes, cells, static_cast<int>(got / 2));
  return got == sizeof bytes;
}

bool writePlane(FILE* file, const Plane& cells) {
  uint8_t bytes[planeBytes];
  encodePlane(cells, bytes);
  return std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
}
