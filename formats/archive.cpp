#include "archive.h"

#include "fileio.h"
#include "system_files.h"

uint32_t dataStart(const ArchiveHeader& header) {
  return 6u + 12u * static_cast<uint32_t>(header.entryCount);
}

uint32_t archiveOffset(const ArchiveHeader& header, const ArchiveEntry& entry) {
  return dataStart(header) + entry.dataOffset;  // wraps in 32 bits, as the offset is typed
}

ArchiveCheck readArchiveIndex(FILE* file, ArchiveHeader& header, std::vector<ArchiveEntry>& index) {
  index.clear();
  if (seekFile(file, 0, SEEK_SET) != 0) return ArchiveReadError;
  uint8_t head[archiveHeaderBytes];
  if (std::fread(head, 1, sizeof head, file) != sizeof head) {
    return std::ferror(file) ? ArchiveReadError : ArchiveTooShort;
  }
  header.entryCount = getLe16(head);
  header.reserved = getLe32(head + 2);
  index.reserve(header.entryCount);
  for (unsigned i = 0; i < header.entryCount; ++i) {
    uint8_t record[archiveEntryBytes];
    if (std::fread(record, 1, sizeof record, file) != sizeof record) {
      index.clear();
      return std::ferror(file) ? ArchiveReadError : ArchiveTooShort;
    }
    index.push_back({getLe32(record), getLe32(record + 4), getLe32(record + 8)});
  }
  return ArchiveOk;
}

bool isMapEntry(const ArchiveHeader& header, const ArchiveEntry& entry, long long fileLength) {
  if (entry.dataSize != mapEntryBytes) return false;
  // Measured in 64 bits: the data must really be there, wherever 32-bit
  // arithmetic would wrap.
  const long long start = static_cast<long long>(dataStart(header)) + entry.dataOffset;
  // Below 4 GiB too: the map is found and written through its 32-bit
  // archive offset, which for data further on wraps onto the header or index.
  return start <= 0xFFFFFFFFLL && start + mapEntryBytes <= fileLength;
}
