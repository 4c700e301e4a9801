/*
 * Opens a game archive for its maps: readArchiveIndex gets the header and index, streamLength gets
 * the size that isMapEntry needs, and the number of each record that fits is kept.
 */
#include "archive_maps.h"

#include "console.h"
#include "fileio.h"

bool readArchiveMaps(FILE* file, const char* name, ArchiveMaps& archive) {
  // Cleared first, so a refusal leaves no map records from an earlier archive.
  archive.mapRecords.clear();
  switch (readArchiveIndex(file, archive.header, archive.index)) {
    case ArchiveOk:
      break;
    case ArchiveTooShort:
      sayError("The file %s ends inside its header or index: it is not a game archive.\n", name);
      return false;
    case ArchiveReadError:
      sayError("Can't read file %s.\n", name);
      return false;
  }
  archive.fileLength = streamLength(file);
  if (archive.fileLength < 0) {
    sayError("Can't read file %s.\n", name);
    return false;
  }
  // The numbers kept are index positions, in index order.
  for (uint32_t record = 0; record < archive.index.size(); ++record)
    if (isMapEntry(archive.header, archive.index[record], archive.fileLength)) archive.mapRecords.push_back(record);
  if (archive.mapRecords.empty()) {
    sayError("The file %s holds no map.\n", name);
    return false;
  }
  return true;
}
