/*
 * Writes a map file over one map record of a game archive, in place. runArchswap opens and checks
 * both files, prints a prompt and reads a hexadecimal offset from standard input with
 * scanHexOffset. It then reads the archive index and accepts the offset only when exactly one
 * record starts there and that record is a map. Last, it reads the map file's plane and writes it
 * into the archive at that offset. archswapMain parses the command line first and passes the
 * arguments that remain to runArchswap.
 */
#include "archswap.h"

#include <cctype>
#include <vector>

#include "archive.h"
#include "console.h"
#include "fileio.h"
#include "plane.h"
#include "system_files.h"
#include "tool_help.h"
#include "tool_support.h"

namespace {

// Gives -1 for anything that is not a hexadecimal digit, EOF included, which ends the scan loop.
int hexDigitValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Prints the message and gives the failure code, so each refusal is a single return.
int refuse(const char* message) {
  say("%s", message);
  return exitFailure;
}

}  // namespace

uint32_t scanHexOffset(FILE* in) {
  int c = std::getc(in);
  while (c != EOF && std::isspace(c)) c = std::getc(in);
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    c = std::getc(in);
  }
  // A lone 0 with no x is taken as a digit already read: with "0\n" no digit follows and the
  // result is 0, and "012" reads as 0x12.
  if (c == '0') {
    c = std::getc(in);
    if (c == 'x' || c == 'X') c = std::getc(in);
  }
  // Saturate rather than wrap, so that a long number cannot alias a real
  // offset through its low 32 bits.
  uint64_t value = 0;
  for (int digit; (digit = hexDigitValue(c)) >= 0; c = std::getc(in)) {
    value = value * 16 + static_cast<uint64_t>(digit);
    if (value > 0xFFFFFFFFu) value = 0x100000000u;
  }
  if (c != EOF) (void)std::ungetc(c, in);  // one character back always fits
  // For example, "1FFFFFFFF" goes past 32 bits at its ninth digit, is held at 0x100000000 from
  // then on, and comes out as 0xFFFFFFFF here.
  const uint32_t magnitude = value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
  // Negation wraps in 32 bits: "-1" gives 0xFFFFFFFF.
  return negative ? 0u - magnitude : magnitude;
}

// archswap's refusals are kept exactly as it has always printed them,
// misspellings included: scripts compare them.
static int runArchswap(int argc, char** argv) {
  if (argc != 3) {
    return refuseUsage(archswapHelp);
  }
  // The map's length is taken by name before opening, but it is checked only after both opens, so
  // a missing file is reported first.
  const long long mapLength = fileLength(argv[2]);
  FileHandle archive(openFileOrSayInUse(argv[1], "rb+"));
  FileHandle map(openFileOrSayInUse(argv[2], "rb"));
  if (!archive || !map) return refuse("One of the named file does not exist. Exiting.\n");
  if (sameFile(archive.get(), map.get())) return refuse("The map file is the archive itself. Exiting.\n");
  if (mapLength != mapEntryBytes) return refuseMapFileSize();

  say("Map replacement program (map tools team) version 1.0a\n");
  say("\n");
  say("\nEnter offset of the map you wish to replace: ");
  flushConsole();
  const uint32_t target = scanHexOffset(stdin);

  ArchiveHeader header;
  std::vector<ArchiveEntry> index;
  switch (readArchiveIndex(archive.get(), header, index)) {
    case ArchiveOk:
      break;
    case ArchiveTooShort:
      return refuse("The archive is too short to hold its index. Exiting.\n");
    case ArchiveReadError:
      return refuse("Could not read the archive index. Exiting.\n");
  }

  // found keeps the last match and is used only when there is exactly one.
  int matches = 0;
  const ArchiveEntry* found = nullptr;
  for (const ArchiveEntry& entry : index) {
    if (archiveOffset(header, entry) == target) {
      ++matches;
      found = &entry;
    }
  }
  if (matches == 0) return refuse("Could not vefify this as an acceptable offset. Exiting\n");
  if (matches > 1) {
    say("This address occured more than once in the header\n");
    say("information. Exiting\n");
    return exitFailure;
  }
  if (!isMapEntry(header, *found, streamLength(archive.get()))) {
    return refuse("This location does not point to a map. Exiting\n");
  }

  Plane cells{};
  // The plane is read from the start of the map file.
  if (seekFile(map.get(), 0, SEEK_SET) != 0 || !readPlane(map.get(), cells)) {
    return refuse("Could not read the map file. Exiting.\n");
  }

  say("Writing new map...\n");
  // The success line comes only once the bytes are on disk and the archive
  // is closed without error.
  if (!writePlaneAndClose(archive, target, cells)) {
    return refuse("Could not write the map into the archive. Exiting.\n");
  }
  say("Map changed at offset %lx.\n", static_cast<unsigned long>(target));
  return exitSuccess;
}

int archswapMain(int argc, char** argv) {
  CommandLine line = readCommandLine(argc, argv, archswapHelp);
  // When readCommandLine has ended the run itself, its exit code is passed on and runArchswap
  // never runs.
  return finishConsole(line.ended() ? line.exitCode : runArchswap(line.argc(), line.argv()));
}
