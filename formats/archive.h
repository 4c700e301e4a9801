// The game archive: a 6-byte header (entry count, 4 bytes not interpreted),
// an index of 12-byte entries, then the data area. All numbers little-endian.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

struct ArchiveHeader {
  uint16_t entryCount = 0;
  uint32_t reserved = 0;  // not interpreted
};

struct ArchiveEntry {
  uint32_t id = 0;  // not interpreted
  uint32_t dataOffset = 0;  // from dataStart
  uint32_t dataSize = 0;
};

constexpr long archiveHeaderBytes = 6;
constexpr long archiveEntryBytes = 12;
constexpr uint32_t mapEntryBytes = 8192;

// 6 + 12 * entryCount, where the data area begins.
uint32_t dataStart(const ArchiveHeader& header);
// dataStart + dataOffset, in 32 bits: the number the viewer shows and the
// replacement tool asks for.
uint32_t archiveOffset(const ArchiveHeader& header, const ArchiveEntry& entry);

enum ArchiveCheck { ArchiveOk, ArchiveTooShort, ArchiveReadError };
// Reads the header and the whole index from offset 0.
ArchiveCheck readArchiveIndex(FILE* file, ArchiveHeader& header, std::vector<ArchiveEntry>& index);

// A map entry: dataSize exactly 8192 and all its bytes inside a file of
// `fileLength` bytes.
bool isMapEntry(const ArchiveHeader& header, const ArchiveEntry& entry, long long fileLength);
