#include "archlist.h"

#include <cstring>
#include <unordered_map>

#include "archive_maps.h"
#include "console.h"
#include "tool_support.h"

namespace {

constexpr uint32_t noRecord = 0xFFFFFFFF;

// The first two records whose data start at each archive offset, compared
// in 32 bits as archswap compares the offset it is given.
struct Sharers {
  uint32_t first = noRecord, second = noRecord;
};

// The lowest-numbered other record whose data start where record's do, or
// noRecord.
uint32_t sharedWith(const std::unordered_map<uint32_t, Sharers>& byOffset, uint32_t offset, uint32_t record) {
  const Sharers& sharers = byOffset.at(offset);
  return sharers.first != record ? sharers.first : sharers.second;
}

}  // namespace

static int runArchlist(int argc, char** argv) {
  bool mapsOnly = false;
  const char* name = nullptr;
  int names = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--maps") == 0) {
      mapsOnly = true;
    } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
      names = -1;  // no option of ours
      break;
    } else {
      name = argv[i];
      ++names;
    }
  }
  if (names != 1) {
    say("Usage: archlist [--maps] general.mix\n");
    return exitUsage;
  }

  FileHandle file(std::fopen(name, "rb"));
  if (!file) {
    say("Can't open file %s.\n", name);
    return exitFailure;
  }
  ArchiveMaps archive;
  if (!readArchiveMaps(file.get(), name, archive)) return exitFailure;

  std::unordered_map<uint32_t, Sharers> byOffset;
  for (uint32_t record = 0; record < archive.index.size(); ++record) {
    Sharers& sharers = byOffset[archiveOffset(archive.header, archive.index[record])];
    if (sharers.first == noRecord)
      sharers.first = record;
    else if (sharers.second == noRecord)
      sharers.second = record;
  }

  std::vector<bool> isMap(archive.index.size(), false);
  for (uint32_t record : archive.mapRecords) isMap[record] = true;

  say("record         id data_offset       size archive_offset map shared_with\n");
  for (uint32_t record = 0; record < archive.index.size(); ++record) {
    if (mapsOnly && !isMap[record]) continue;
    const ArchiveEntry& entry = archive.index[record];
    const uint32_t offset = archiveOffset(archive.header, entry);
    const uint32_t other = sharedWith(byOffset, offset, record);
    say("%6u 0x%08x %11u %10u %-14s %-3s %s\n", record, entry.id, entry.dataOffset, entry.dataSize,
        formatted("0x%lx", static_cast<unsigned long>(offset)).c_str(), isMap[record] ? "map" : "-",
        other == noRecord ? "-" : formatted("%u", other).c_str());
  }
  return exitSuccess;
}

int archlistMain(int argc, char** argv) { return finishConsole(runArchlist(argc, argv)); }
