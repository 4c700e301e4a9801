// The game archive's header and index and its map entries, read as the
// viewer reads them at start-up and while paging, and as archswap finds the
// entry it writes over: every entry taken for a map must read whole from the
// archive offset shown for it.
#include <vector>

#include "archive.h"
#include "fileio.h"
#include "fuzz_support.h"
#include "plane.h"

using namespace fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = readStream(data, size);
  ArchiveHeader header;
  std::vector<ArchiveEntry> index(3);  // whatever a caller held before
  const ArchiveCheck check = readArchiveIndex(file, header, index);
  const uint64_t count = size >= 6 ? le16(data) : 0;
  const uint64_t dataStartAt = 6 + 12 * count;
  if (size < 6 || size < dataStartAt) {
    require(check == ArchiveTooShort && index.empty(), "a short archive was not refused");
    closeStream(file);
    return 0;
  }
  require(check == ArchiveOk && index.size() == count, "a whole index was not read");
  require(dataStart(header) == dataStartAt, "data start");
  const long long length = streamLength(file);
  require(length == static_cast<long long>(size), "streamLength");

  for (size_t i = 0; i < index.size(); ++i) {
    const ArchiveEntry& entry = index[i];
    const uint8_t* record = data + 6 + 12 * i;
    require(entry.id == le32(record) && entry.dataOffset == le32(record + 4) && entry.dataSize == le32(record + 8),
            "entry differs from its bytes");
    const uint64_t start = dataStartAt + entry.dataOffset;
    const bool map = entry.dataSize == 8192 && start + 8192 <= size;
    require(isMapEntry(header, entry, length) == map, "isMapEntry");
    if (!map) continue;
    // The viewer seeks to the 32-bit offset it shows; archswap writes there.
    const uint32_t offset = archiveOffset(header, entry);
    require(offset == start, "archive offset of a map is not where its data starts");
    Plane cells;
    require(std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 && readPlane(file, cells),
            "a map entry did not read whole");
    for (int k = 0; k < planeCells; ++k)
      require(cells[k % planeSide][k / planeSide] == le16(data + offset + 2 * static_cast<size_t>(k)), "map cell differs from its bytes");
  }
  closeStream(file);
  return 0;
}
