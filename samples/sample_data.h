// Test and demo data made by our own code: game archives and Scenario files
// built in memory, and the sample archive and scenario of the demo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plane.h"
#include "scenario.h"

using Bytes = std::vector<uint8_t>;

// One index record of an archive under construction.
struct ArchiveItem {
  uint32_t id = 0;
  Bytes data;                 // the entry's bytes
  long long dataOffset = -1;  // place in the data area; -1: after the previous item's data
  long long declaredSize = -1;  // dataSize written in the index; -1: data.size()
  int sameDataAs = -1;        // index of an earlier item whose data this record shares
};

// Header (entry count, 4 reserved bytes), index, data area; gaps are zero.
Bytes buildArchive(const std::vector<ArchiveItem>& items);

// A plane's 8192 bytes in file order (row by row, little-endian), and back.
Bytes planeBytesOf(const Plane& cells);
void planeFromBytes(const uint8_t* bytes, Plane& cells);

// A Scenario file in the standard layout holding these planes.
Bytes buildScenario(const Planes& planes);

// Maps drawn by code with template stamps of the editor's MAP palette;
// `variant` picks one of several different pictures.
void drawSampleMap(int variant, Plane& cells);

// The demo data: an archive with several maps, entries of other sizes and
// two records sharing data; a scenario with something on every plane.
// The archive's ten records, in index order: maps at the archive offsets
// 0x7e and 0x307e; entries of 4096, 8192 + 65536 and 8193 bytes; the map at
// sampleArchiveMapOffset; a record sharing the data of the map at 0x307e; a
// map; an entry of 100 bytes; last, an entry said to hold 8192 bytes whose
// data the file ends 1000 bytes into.
Bytes sampleArchive();
Bytes sampleScenario();
// A new Scenario file: every plane empty, as the editor's KILL leaves a cell.
Bytes newScenario();

// The archive offset of a map of sampleArchive() that no other record shares.
constexpr uint32_t sampleArchiveMapOffset = 0x1a2b6;

// Broken files made from sound ones: cut to `length` bytes (when longer),
// or with a little-endian number written over the bytes at `at`.
Bytes cut(Bytes bytes, size_t length);
Bytes with16(Bytes bytes, size_t at, uint16_t value);
Bytes with32(Bytes bytes, size_t at, uint32_t value);

bool writeFileBytes(const std::string& path, const Bytes& bytes);
Bytes readFileBytes(const std::string& path);  // empty when it cannot be read
