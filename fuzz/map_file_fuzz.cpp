// The map file: readPlane of whatever the file holds, the cells that a short
// file does not deliver left alone, and the round trip through encodePlane
// and writePlane back to the same bytes.
#include <cstring>

#include "fuzz_support.h"
#include "plane.h"

using namespace fuzz;

namespace {

uint16_t untouched(int k) { return static_cast<uint16_t>(0xA5A5 ^ k); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Plane cells;
  for (int k = 0; k < planeCells; ++k) cells[k % planeSide][k / planeSide] = untouched(k);
  FILE* file = readStream(data, size);
  const bool whole = readPlane(file, cells);
  closeStream(file);
  require(whole == (size >= planeBytes), "readPlane's answer");
  for (int k = 0; k < planeCells; ++k) {
    const uint16_t expected = 2u * k + 1 < size ? le16(data + 2 * static_cast<size_t>(k)) : untouched(k);
    require(cells[k % planeSide][k / planeSide] == expected, "cell after readPlane");
  }
  if (!whole) return 0;

  uint8_t encoded[planeBytes];
  encodePlane(cells, encoded);
  require(std::memcmp(encoded, data, planeBytes) == 0, "encodePlane is not the bytes read");
  Plane decoded;
  decodePlane(encoded, decoded);
  require(std::memcmp(decoded, cells, sizeof cells) == 0, "decodePlane of encodePlane");
  FILE* out = memoryFile(nullptr, 0);
  require(writePlane(out, cells), "writePlane");
  const Bytes written = contents(out);
  closeStream(out);
  require(written.size() == planeBytes && std::memcmp(written.data(), data, planeBytes) == 0,
          "writePlane is not the bytes read");
  return 0;
}
