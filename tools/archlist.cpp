#include "archlist.h"

#include <unordered_map>

#include "archive_maps.h"
#include "console.h"
#include "fileio.h"
#include "system_files.h"
#include "tool_help.h"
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

static int runArchlist(CommandLine& line) {
  if (line.argc() != 2) return refuseUsage(archlistHelp);
  const char* name = line.argv()[1];
  const bool mapsOnly = line.has("--maps");

  FileHandle file(openFileOrSayInUse(name, "rb"));
  if (!file) {
    sayError("Can't open file %s.\n", name);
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

int archlistMain(int argc, char** argv) {
  // A program of the suite's own: its refusals go where a shell expects them.
  sendErrorsToStandardError();
  CommandLine line = readCommandLine(argc, argv, archlistHelp);
  return finishConsole(line.ended() ? line.exitCode : runArchlist(line));
}
