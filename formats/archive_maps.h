// A game archive opened to find its maps: the index, the records that are
// maps, and the refusals every program that reads an archive prints.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "archive.h"

struct ArchiveMaps {
  ArchiveHeader header;
  std::vector<ArchiveEntry> index;   // every record, in index order
  std::vector<uint32_t> mapRecords;  // numbers of the map records, in index order
  long long fileLength = 0;
};

// Reads the index of the archive `name`, open in `file`, and finds its map
// entries (isMapEntry). When the file ends inside its header or index,
// cannot be read, or holds no map, prints why on standard output and
// returns false.
bool readArchiveMaps(FILE* file, const char* name, ArchiveMaps& archive);
