#include "plane.h"

#include "fileio.h"

// One buffered read and write of the whole plane; the stream's buffering made
// the original cell-by-cell transfer cheap, and one call is simpler to check.
bool readPlane(FILE* file, Plane& cells) {
  uint8_t bytes[planeBytes];
  size_t got = std::fread(bytes, 1, sizeof bytes, file);
  // Only whole cells that arrived replace what is held.
  for (size_t k = 0; k < got / 2; ++k) cells[k % planeSide][k / planeSide] = getLe16(bytes + 2 * k);
  return got == sizeof bytes;
}

bool writePlane(FILE* file, const Plane& cells) {
  uint8_t bytes[planeBytes];
  for (int k = 0; k < planeCells; ++k) putLe16(bytes + 2 * k, cells[k % planeSide][k / planeSide]);
  return std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
}
