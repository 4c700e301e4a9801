// The Scenario file's header, index and planes, read as the editor reads
// them (exactly six entries, all six planes) and as plotlift and plotdrop do
// (the MAP plane only), checked against the layout read straight from the
// bytes; a file the editor accepts must save back to the same bytes, and
// edits to every plane must land in their own cells and nowhere else.
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "scenario.h"

using namespace fuzz;

namespace {

// Index entry i: offset, then size.
const uint8_t* entryAt(const uint8_t* data, int i) { return data + 6 + 8 * static_cast<size_t>(i); }

ScenarioCheck expectedCheck(const uint8_t* data, size_t size, int planesNeeded, int exactCount) {
  if (size < 6) return ScenarioTooShort;
  const uint32_t count = le16(data);
  if (count == 0 || count >= 0x8000) return ScenarioBadEntryCount;
  if ((exactCount != 0 && count != static_cast<uint32_t>(exactCount)) || count < static_cast<uint32_t>(planesNeeded))
    return ScenarioBadEntryCount;
  if (size < 6 + 8 * count) return ScenarioTooShort;
  for (int i = 0; i < planesNeeded; ++i)
    if (le32(entryAt(data, i)) + 8192ull > size) return ScenarioPlaneOutside;
  // A plane must not share a byte with the header, the index or another plane.
  for (int i = 0; i < planesNeeded; ++i) {
    const uint64_t at = le32(entryAt(data, i));
    if (at < 6 + 8 * count) return ScenarioPlanesOverlap;
    for (int j = 0; j < i; ++j) {
      const uint64_t other = le32(entryAt(data, j));
      if (at < other + 8192 && other < at + 8192) return ScenarioPlanesOverlap;
    }
  }
  return ScenarioOk;
}

void requirePlaneAt(const Plane& plane, const uint8_t* data, uint32_t offset) {
  for (int k = 0; k < planeCells; ++k)
    require(plane[k % planeSide][k / planeSide] == le16(data + offset + 2 * static_cast<size_t>(k)), "plane differs from its bytes");
}

void requireIndexOf(const std::vector<IndexEntry>& index, const uint8_t* data) {
  require(index.size() == le16(data), "index size is not the entry count");
  for (size_t i = 0; i < index.size(); ++i)
    require(index[i].offset == le32(entryAt(data, static_cast<int>(i))) &&
                index[i].size == le32(entryAt(data, static_cast<int>(i)) + 4),
            "index entry differs from its bytes");
}

// The editor: six entries, six planes; SAVE of the planes as loaded, then
// as edited.
void asTheEditor(const uint8_t* data, size_t size) {
  FILE* file = readStream(data, size);
  ScenarioHeader header;
  std::vector<IndexEntry> index;
  const ScenarioCheck check = readScenarioIndex(file, header, index, scenarioPlaneCount, scenarioPlaneCount);
  require(check == expectedCheck(data, size, scenarioPlaneCount, scenarioPlaneCount), "editor: wrong check");
  if (check != ScenarioOk) {
    closeStream(file);
    return;
  }
  requireIndexOf(index, data);
  require(header.fileSize == le32(data + 2), "file size field");
  Planes planes;
  require(loadPlanes(file, index.data(), planes), "editor: planes inside the file did not load");
  closeStream(file);
  for (int p = 0; p < scenarioPlaneCount; ++p) requirePlaneAt(planes[p], data, index[p].offset);

  // SAVE over the file: unchanged planes change no byte; then, with a cell
  // of every plane edited, the edits and only they reach the file, and the
  // editor opens it again.
  FILE* saved = memoryFile(data, size);
  require(saveScenario(saved, header, index.data(), planes), "save failed");
  Bytes bytes = contents(saved);
  require(bytes.size() == size && std::memcmp(bytes.data(), data, size) == 0, "save of unchanged planes changed the file");

  Bytes expected(data, data + size);
  for (int p = 0; p < scenarioPlaneCount; ++p) {
    const int cell = static_cast<int>((le16(data + index[p].offset) + 997u * p) % planeCells);
    const uint16_t value = static_cast<uint16_t>(~planes[p][cell % planeSide][cell / planeSide]);
    planes[p][cell % planeSide][cell / planeSide] = value;
    expected[index[p].offset + 2 * cell] = static_cast<uint8_t>(value);
    expected[index[p].offset + 2 * cell + 1] = static_cast<uint8_t>(value >> 8);
  }
  require(saveScenario(saved, header, index.data(), planes), "save of edited planes failed");
  bytes = contents(saved);
  require(bytes == expected, "edits were lost or went elsewhere");
  ScenarioHeader again;
  std::vector<IndexEntry> againIndex;
  require(readScenarioIndex(saved, again, againIndex, scenarioPlaneCount, scenarioPlaneCount) == ScenarioOk,
          "the editor refuses the file it saved");
  Planes reloaded;
  require(loadPlanes(saved, againIndex.data(), reloaded), "saved file did not load");
  require(std::memcmp(reloaded, planes, sizeof planes) == 0, "saved planes read back different");
  closeStream(saved);
}

// plotlift and plotdrop: any entry count, the MAP plane at entry 0.
void asTheMapTools(const uint8_t* data, size_t size) {
  FILE* file = readStream(data, size);
  ScenarioHeader header;
  std::vector<IndexEntry> index;
  const ScenarioCheck check = readScenarioIndex(file, header, index, 1);
  require(check == expectedCheck(data, size, 1, 0), "map tools: wrong check");
  if (check == ScenarioOk) {
    requireIndexOf(index, data);
    Plane map;
    require(std::fseek(file, static_cast<long>(index[0].offset), SEEK_SET) == 0 && readPlane(file, map),
            "map tools: the MAP plane inside the file did not read");
    requirePlaneAt(map, data, index[0].offset);
  }
  closeStream(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  asTheEditor(data, size);
  asTheMapTools(data, size);
  return 0;
}
