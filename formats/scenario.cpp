/*
 * Reads and writes Scenario files: a header, an index of offset and size entries, and 8192-byte
 * planes wherever the index puts them. readScenarioIndex checks a file before loadPlanes reads
 * from it, saveScenario writes everything back through the same index, and clearPlanes with
 * buildNewIndex describe an empty scenario laid out back to back.
 */
#include "scenario.h"

#include "fileio.h"
#include "system_files.h"

void clearPlanes(Planes& planes) {
  for (int p = 0; p < scenarioPlaneCount; ++p)
    for (int x = 0; x < planeSide; ++x)
      for (int y = 0; y < planeSide; ++y) planes[p][x][y] = p == 0 ? emptyMapCell : 0;
}

void buildNewIndex(ScenarioHeader& header, IndexEntry* index, int planeCount) {
  const uint32_t count = static_cast<uint32_t>(planeCount);
  // For six planes, the first plane starts at 6 + 48 = 54 and the file size is 54 + 6 * 8192 =
  // 49206.
  const uint32_t first = 6 + 8 * count;
  header.entryCount = static_cast<uint16_t>(count);
  header.fileSize = first + 8192 * count;
  for (uint32_t i = 0; i < count; ++i) index[i] = {first + 8192 * i, 8192};
}

ScenarioCheck readScenarioIndex(FILE* file, ScenarioHeader& header, std::vector<IndexEntry>& index,
                                int planesNeeded, int exactCount) {
  index.clear();
  const long long length = streamLength(file);
  if (length < 0 || seekFile(file, 0, SEEK_SET) != 0) return ScenarioReadError;
  uint8_t head[scenarioHeaderBytes];
  if (std::fread(head, 1, sizeof head, file) != sizeof head) {
    return std::ferror(file) ? ScenarioReadError : ScenarioTooShort;
  }
  header.entryCount = getLe16(head);
  header.fileSize = getLe32(head + 2);
  // The count was walked as a signed 16-bit number: 0x8000 and above read nothing.
  if (header.entryCount == 0 || header.entryCount >= 0x8000) return ScenarioBadEntryCount;
  // An exactCount of 0 accepts any count; planesNeeded is the least the caller will read.
  if (exactCount != 0 && header.entryCount != exactCount) return ScenarioBadEntryCount;
  if (header.entryCount < planesNeeded) return ScenarioBadEntryCount;
  for (int i = 0; i < header.entryCount; ++i) {
    uint8_t record[indexEntryBytes];
    if (std::fread(record, 1, sizeof record, file) != sizeof record) {
      return std::ferror(file) ? ScenarioReadError : ScenarioTooShort;
    }
    index.push_back({getLe32(record), getLe32(record + 4)});
  }
  for (int i = 0; i < planesNeeded; ++i) {
    // Summed in 64 bits, so an offset near 4 GiB cannot wrap past the length check.
    if (static_cast<long long>(index[i].offset) + planeBytes > length) return ScenarioPlaneOutside;
  }
  // A plane written over the index, or over another plane, loses data on
  // the next write.
  const long long indexEnd = scenarioHeaderBytes + indexEntryBytes * static_cast<long long>(header.entryCount);
  for (int i = 0; i < planesNeeded; ++i) {
    if (index[i].offset < indexEnd) return ScenarioPlanesOverlap;
    for (int j = 0; j < i; ++j) {
      const long long a = index[i].offset, b = index[j].offset;
      // These are half-open 8192-byte ranges: planes back to back (b = a + 8192) pass, while
      // offsets 100 and 8000 overlap.
      if (a < b + planeBytes && b < a + planeBytes) return ScenarioPlanesOverlap;
    }
  }
  return ScenarioOk;
}

bool loadPlanes(FILE* file, const IndexEntry* index, Planes& planes) {
  bool ok = true;
  for (int k = 0; k < scenarioPlaneCount; ++k) {
    // Each plane starts with a clean stream state, so one failed read does not stop the rest; the
    // result is false if any plane failed.
    std::clearerr(file);
    if (seekFile(file, index[k].offset, SEEK_SET) != 0) {
      ok = false;
      continue;
    }
    // readPlane comes before && ok, so it still runs after an earlier failure.
    ok = readPlane(file, planes[k]) && ok;
  }
  return ok;
}

bool saveScenario(FILE* file, const ScenarioHeader& header, const IndexEntry* index,
                  const Planes& planes) {
  std::clearerr(file);
  if (seekFile(file, 0, SEEK_SET) != 0) return false;
  uint8_t head[scenarioHeaderBytes];
  putLe16(head, header.entryCount);
  putLe32(head + 2, header.fileSize);
  if (std::fwrite(head, 1, sizeof head, file) != sizeof head) return false;
  for (int i = 0; i < header.entryCount; ++i) {
    uint8_t record[indexEntryBytes];
    putLe32(record, index[i].offset);
    putLe32(record + 4, index[i].size);
    if (std::fwrite(record, 1, sizeof record, file) != sizeof record) return false;
  }
  // Each plane goes back where its entry says it lives; for the standard
  // layout that is back to back behind the index.
  for (int k = 0; k < scenarioPlaneCount; ++k) {
    // The index must hold at least scenarioPlaneCount entries, as for loadPlanes.
    if (seekFile(file, index[k].offset, SEEK_SET) != 0) return false;
    if (!writePlane(file, planes[k])) return false;
  }
  // Buffered writes can still fail here, so this call's result is the save's result.
  return flushAndSync(file);
}
