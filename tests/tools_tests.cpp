// The three map tools, run as real programs on the sample archive and
// Scenario file: messages, exit codes, and every file byte for byte.
#include <sys/stat.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "archive.h"
#include "archswap.h"
#include "fileio.h"
#include "sample_data.h"
#include "system_files.h"
#include "test_support.h"

namespace {

// archswap prints this banner before it reads the offset. Every run that reaches the prompt
// therefore starts its output with it, and each expected output is the banner followed by one
// message.
const std::string archswapBanner =
    "Map replacement program (map tools team) version 1.0a\n\n"
    "\nEnter offset of the map you wish to replace: ";
// These messages are compared character for character with what the tools print, so each stays
// spelled exactly as the tools print it.
const std::string notVerified = "Could not vefify this as an acceptable offset. Exiting\n";
const std::string notAMap = "This location does not point to a map. Exiting\n";
const std::string sharedOffset =
    "This address occured more than once in the header\ninformation. Exiting\n";
const std::string wrongMapSize = "The map file is not the correct size. Aborting the\nprocess.\n";
// archswap and plotdrop word their open failure differently, so each has its own string.
const std::string archswapCannotOpen = "One of the named file does not exist. Exiting.\n";
const std::string plotdropCannotOpen = "Could not open one of the specified files. Exiting.\n";

// Lowercase hex without a prefix, the form typed at archswap's prompt and printed in "Map changed
// at offset". Sixteen bytes hold the eight digits of any 32-bit value.
std::string hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", value);
  return text;
}

// The sample archive's index, read through the formats library.
struct SampleIndex {
  // Declared before header and entries and initialised from sampleArchive, so the constructor
  // parses the sample's own bytes.
  Bytes bytes = sampleArchive();
  ArchiveHeader header;
  std::vector<ArchiveEntry> entries;

  // A failed parse is recorded through EXPECT_EQ, but the object is still built from whatever
  // readArchiveIndex filled in.
  SampleIndex() {
    FILE* file = streamOver(bytes);
    EXPECT_EQ(readArchiveIndex(file, header, entries), ArchiveOk);
    std::fclose(file);
  }
  // Returns the first entry of exactly `size` data bytes. With none, it records a failure and
  // returns 0, which archswap refuses as the header.
  uint32_t offsetOfSize(uint32_t size) const {
    for (const ArchiveEntry& e : entries)
      if (e.dataSize == size) return archiveOffset(header, e);
    ADD_FAILURE() << "no entry of " << size << " bytes";
    return 0;
  }
  // The first entry of map size whose data isMapEntry rejects for this file length, meaning it
  // runs past the end.
  uint32_t offsetPastEnd() const {
    for (const ArchiveEntry& e : entries)
      if (e.dataSize == mapEntryBytes && !isMapEntry(header, e, static_cast<long long>(bytes.size())))
        return archiveOffset(header, e);
    ADD_FAILURE() << "no map entry running past the end";
    return 0;
  }
  // Compares every pair of entries and returns the first offset two of them share.
  uint32_t sharedOffset() const {
    for (size_t i = 0; i < entries.size(); ++i)
      for (size_t j = i + 1; j < entries.size(); ++j)
        if (archiveOffset(header, entries[i]) == archiveOffset(header, entries[j]))
          return archiveOffset(header, entries[i]);
    ADD_FAILURE() << "no shared data";
    return 0;
  }
};

// SetUp writes a fresh archive and map before each test. swap feeds `input` to archswap's standard
// input, and `unprivileged` runs it as a user who cannot write a read-only file. dir is declared
// before the paths built from it, since members are initialised in declaration order.
class ArchswapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(writeFileBytes(archive, original));
    ASSERT_TRUE(writeFileBytes(map, patternMap()));
  }
  RunResult swap(const std::string& input, bool unprivileged = false) {
    return runProgram(ARCHSWAP_BIN, {archive, map}, input, unprivileged);
  }

  ScratchDir dir;
  const std::string archive = dir.path("general.mix");
  const std::string map = dir.path("new.map");
  const Bytes original = sampleArchive();
};

TEST_F(ArchswapTest, EverySpellingOfTheOffsetReplacesThatMapAndNothingElse) {
  const Bytes expected = patched(original, sampleArchiveMapOffset, patternMap());
  // Bare hex, an 0x or 0X prefix, leading blanks and newlines, a plus sign and trailing text must
  // all give 0x1a2b6. The archive is rewritten each round, so each spelling patches the original.
  for (const char* typed : {"1a2b6\n", "0x1A2B6\n", "   1A2B6\n", "\t\n 0X1a2b6", "+1a2b6 and more"}) {
    SCOPED_TRACE(typed);
    ASSERT_TRUE(writeFileBytes(archive, original));
    const RunResult run = swap(typed);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, archswapBanner + "Writing new map...\nMap changed at offset 1a2b6.\n");
    EXPECT_TRUE(sameBytes(readFileBytes(archive), expected));
    EXPECT_TRUE(sameBytes(readFileBytes(map), patternMap()));
  }
}

// 1a2b8 lies two bytes into the map at 1a2b6, so it starts no entry. An empty or non-hex answer
// reads as 0, the header. 10001a2b6 does not wrap to 1a2b6, because scanHexOffset saturates at
// ffffffff. The remaining offsets come from the sample's index, so they follow the sample data:
// entries of the wrong size, map data past the end, and data shared by two records.
TEST_F(ArchswapTest, OffsetsThatNameNoSingleMapAreRefused) {
  const SampleIndex index;
  const struct {
    const char* what;
    std::string typed;
    std::string message;
  } cases[] = {
      {"two bytes into a map", "1a2b8", notVerified},
      {"the header", "0", notVerified},
      {"the index", "6", notVerified},
      {"no number", "zz", notVerified},
      {"nothing typed", "", notVerified},
      {"too large, low 32 bits a map", "10001a2b6", notVerified},
      {"entry of 4096 bytes", hex(index.offsetOfSize(4096)), notAMap},
      {"entry of 8193 bytes", hex(index.offsetOfSize(8193)), notAMap},
      {"entry of 8192 + 65536 bytes", hex(index.offsetOfSize(8192 + 65536)), notAMap},
      {"map data past the end of the file", hex(index.offsetPastEnd()), notAMap},
      {"two records share the data", hex(index.sharedOffset()), sharedOffset},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult run = swap(c.typed + "\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, archswapBanner + c.message);
    EXPECT_TRUE(sameBytes(readFileBytes(archive), original));
  }
}

// The map size is checked before the prompt, so these outputs carry no banner. Lengths one short
// of 8192, one over, and empty are all refused.
TEST_F(ArchswapTest, MapFileOfAnyOtherLengthIsRefusedBeforeThePrompt) {
  for (size_t length : {8191u, 8193u, 0u}) {
    SCOPED_TRACE(length);
    ASSERT_TRUE(writeFileBytes(map, Bytes(length, 0x11)));
    const RunResult run = swap("1a2b6\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, wrongMapSize);
    EXPECT_TRUE(sameBytes(readFileBytes(archive), original));
  }
}

// A missing archive or map gives the same message, and the missing file is not created. With the
// archive missing, the short map's size error never appears, so the archive's open comes first.
TEST_F(ArchswapTest, FilesThatCannotBeOpenedAreRefused) {
  const std::string missing = dir.path("missing");
  // A missing archive is reported even when the map file has the wrong size.
  ASSERT_TRUE(writeFileBytes(dir.path("short.map"), Bytes(100)));
  for (const auto& args : std::vector<std::vector<std::string>>{
           {missing, map}, {archive, missing}, {missing, dir.path("short.map")}}) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    const RunResult run = runProgram(ARCHSWAP_BIN, args, "1a2b6\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, archswapCannotOpen);
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_TRUE(sameBytes(readFileBytes(archive), original));
}

// Mode 0444 denies the write open to the other user, so the archive stays as it was. With 0666 the
// same user's run succeeds.
TEST_F(ArchswapTest, ReadOnlyArchiveIsRefusedForAUserWhoCannotWriteIt) {
  SKIP_ON_WINDOWS("running as another user");
  ASSERT_EQ(chmod(archive.c_str(), 0444), 0);
  RunResult run = swap("1a2b6\n", true);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, archswapCannotOpen);
  EXPECT_TRUE(sameBytes(readFileBytes(archive), original));

  // The same user may replace the map once the archive is writable.
  ASSERT_EQ(chmod(archive.c_str(), 0666), 0);
  run = swap("1a2b6\n", true);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(sameBytes(readFileBytes(archive), patched(original, sampleArchiveMapOffset, patternMap())));
}

TEST_F(ArchswapTest, ArchiveThatEndsInsideItsIndexIsRefused) {
  // 3 bytes ends inside the archive header. 6 + 12 × 4 + 5 = 59 bytes ends partway into the index,
  // which starts at byte 6. The message follows the banner, so the index is read after the offset
  // is typed, and the cut file is left as it was.
  for (size_t length : {3u, 6u + 12u * 4u + 5u}) {
    SCOPED_TRACE(length);
    const Bytes cut(original.begin(), original.begin() + static_cast<long>(length));
    ASSERT_TRUE(writeFileBytes(archive, cut));
    const RunResult run = swap("1a2b6\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, archswapBanner + "The archive is too short to hold its index. Exiting.\n");
    EXPECT_TRUE(sameBytes(readFileBytes(archive), cut));
  }
}

// archswap needs exactly two arguments. None, one or three give exit code 2 and the usage line,
// and the archive is not touched.
TEST_F(ArchswapTest, AnyOtherNumberOfArgumentsIsAUsageError) {
  for (const auto& args : std::vector<std::vector<std::string>>{{}, {archive}, {archive, map, map}}) {
    SCOPED_TRACE(args.size());
    const RunResult run = runProgram(ARCHSWAP_BIN, args, "1a2b6\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "Usage: archswap general.mix new.map\n");
  }
  EXPECT_TRUE(sameBytes(readFileBytes(archive), original));
}

// Leading white space, an optional sign and an optional 0x are accepted, and reading stops at the
// first non-hex character. A minus wraps modulo 2^32 (-1 gives ffffffff). A value past 32 bits
// saturates at ffffffff. Without digits the result is 0, including "0x" alone and a sign followed
// by a space.
TEST(ScanHexOffset, ReadsLikeScanfHexIntoThirtyTwoBits) {
  const struct {
    const char* typed;
    uint32_t value;
  } cases[] = {
      {"1a2b6", 0x1a2b6},      {"0x1A2B6", 0x1a2b6},   {"0X1a2b6", 0x1a2b6},
      {" \t\n1A2B6", 0x1a2b6}, {"1a2b6zz", 0x1a2b6},   {"100", 0x100},
      {"+ff", 0xff},           {"-1", 0xffffffff},     {"-0x10", 0xfffffff0},
      {"ffffffff", 0xffffffff}, {"100000000", 0xffffffff}, {"zz", 0},
      {"", 0},                 {"0x", 0},              {"- 5", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Bytes text(c.typed, c.typed + std::strlen(c.typed) + 1);  // with its terminating zero
    FILE* in = streamOver(text);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(scanHexOffset(in), c.value);
    std::fclose(in);
  }
}

// plotlift and plotdrop on the sample Scenario file.
class PlotTest : public ::testing::Test {
 protected:
  // Each test starts from a fresh copy of the sample Scenario file.
  void SetUp() override { ASSERT_TRUE(writeFileBytes(scenario, original)); }
  // plotlift takes the Scenario file, then the map, then any extra arguments under test.
  RunResult lift(std::vector<std::string> extra = {}) {
    std::vector<std::string> args{scenario, map};
    args.insert(args.end(), extra.begin(), extra.end());
    return runProgram(PLOTLIFT_BIN, args);
  }
  // plotdrop reads the map file `from` and writes it into the Scenario file. Its standard input is
  // empty, since it prompts for nothing.
  RunResult drop(const std::string& from, bool unprivileged = false) {
    return runProgram(PLOTDROP_BIN, {from, scenario}, "", unprivileged);
  }
  // The 8192 bytes of the map plane. The default of 54 is where entry 0 points in the sample, as
  // the entry-swapping test shows.
  Bytes mapPlane(const Bytes& scenarioBytes, long at = 54) const {
    return Bytes(scenarioBytes.begin() + at, scenarioBytes.begin() + at + 8192);
  }

  ScratchDir dir;
  const std::string scenario = dir.path("scen.dat");
  const std::string map = dir.path("scen.map");
  const std::string newMap = dir.path("newmap.map");
  const Bytes original = sampleScenario();
};

// 54 + 8192 - 1 = 8245 is the last byte lifted. The 20000-byte map written first must come out cut
// to exactly 8192 bytes, and the ignored third argument must not become a file.
TEST_F(PlotTest, LiftWritesBytes54To8245AndLeavesTheScenarioAlone) {
  // A third argument changes nothing; an existing longer map file is cut to 8192 bytes.
  for (const std::vector<std::string>& extra : {std::vector<std::string>{}, {"third"}}) {
    SCOPED_TRACE(extra.size());
    ASSERT_TRUE(writeFileBytes(map, Bytes(20000, 0x55)));
    const RunResult run = lift(extra);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "Map written to file " + map + ".\n");
    EXPECT_TRUE(sameBytes(readFileBytes(map), mapPlane(original)));
    EXPECT_TRUE(sameBytes(readFileBytes(scenario), original));
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path("third")));
}

// A successful plotdrop prints nothing. Lifting the dropped plane back must give the pattern map
// unchanged.
TEST_F(PlotTest, DropThenLiftGivesBackTheMapFile) {
  ASSERT_TRUE(writeFileBytes(newMap, patternMap()));
  // The ignored third argument names a file that must not be touched.
  const RunResult dropped = runProgram(PLOTDROP_BIN, {newMap, scenario, map});
  EXPECT_EQ(dropped.exitCode, 0);
  EXPECT_EQ(dropped.out, "");
  EXPECT_FALSE(std::filesystem::exists(map));
  EXPECT_TRUE(sameBytes(readFileBytes(scenario), patched(original, 54, patternMap())));

  EXPECT_EQ(lift().exitCode, 0);
  EXPECT_TRUE(sameBytes(readFileBytes(map), patternMap()));
}

// Dropping the plane just lifted leaves every byte of the Scenario file as it was.
TEST_F(PlotTest, LiftThenDropLeavesTheScenarioAsItWas) {
  ASSERT_EQ(lift().exitCode, 0);
  const RunResult run = drop(map);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(sameBytes(readFileBytes(scenario), original));
}

// Index entry i keeps its 32-bit little-endian offset at byte 6 + 8 × i. Swapping the offsets of
// entries 0 and 5 moves the plane that both tools use to 41014, and nothing is written at 54.
TEST_F(PlotTest, DropWritesAtEntryZerosOffsetOnly) {
  // Entry 0 and entry 5 trade places: the MAP plane is the file's last.
  Bytes swapped = original;
  putLe32(swapped.data() + 6, 41014);
  putLe32(swapped.data() + 6 + 8 * 5, 54);
  ASSERT_TRUE(writeFileBytes(scenario, swapped));
  ASSERT_TRUE(writeFileBytes(newMap, patternMap()));
  const RunResult run = drop(newMap);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(sameBytes(readFileBytes(scenario), patched(swapped, 41014, patternMap())));

  EXPECT_EQ(lift().exitCode, 0);
  EXPECT_TRUE(sameBytes(readFileBytes(map), patternMap()));
}

// plotdrop checks the map size as archswap does, with the same message, and leaves the Scenario
// file alone.
TEST_F(PlotTest, DropRefusesAMapFileOfAnyOtherLength) {
  for (size_t length : {8191u, 8193u, 0u}) {
    SCOPED_TRACE(length);
    ASSERT_TRUE(writeFileBytes(newMap, Bytes(length, 0x11)));
    const RunResult run = drop(newMap);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, wrongMapSize);
    EXPECT_TRUE(sameBytes(readFileBytes(scenario), original));
  }
}

TEST_F(PlotTest, UnusableScenarioFilesAreRefusedAndNothingChanges) {
  // Writes the 16-bit little-endian entry count at byte 0. Counts of 0, 0x8000 and 0xffff must all
  // be refused.
  auto withCount = [this](uint16_t count) {
    Bytes bytes = original;
    putLe16(bytes.data(), count);
    return bytes;
  };
  Bytes farMap = original;
  // With entry 0 at 0xfffffff0, the plane's end, offset + 8192, lies beyond 2^32. A check that
  // added in 32 bits would wrap, so this case proves the end is found without wrapping.
  putLe32(farMap.data() + 6, 0xfffffff0u);
  const std::string tooShort = "File " + scenario + " is too short to be a scenario file. Exiting.\n";
  const std::string badCount = "File " + scenario + " has a bad index entry count. Exiting.\n";
  const std::string outside = "The map plane of file " + scenario + " runs past its end. Exiting.\n";
  const struct {
    const char* what;
    Bytes bytes;
    std::string message;
  } cases[] = {
      {"shorter than its header", Bytes(original.begin(), original.begin() + 3), tooShort},
      {"ends inside its index", Bytes(original.begin(), original.begin() + 30), tooShort},
      {"entry count 0", withCount(0), badCount},
      {"entry count 0x8000", withCount(0x8000), badCount},
      {"entry count 0xffff", withCount(0xffff), badCount},
      {"ends inside the map plane", Bytes(original.begin(), original.begin() + 54 + 8191), outside},
      {"map plane beyond the end", farMap, outside},
  };
  ASSERT_TRUE(writeFileBytes(newMap, patternMap()));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(writeFileBytes(scenario, c.bytes));

    // plotlift creates no map file, and empties no existing one.
    std::filesystem::remove(map);
    RunResult run = lift();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, c.message);
    EXPECT_FALSE(std::filesystem::exists(map));
    ASSERT_TRUE(writeFileBytes(map, Bytes(100, 0x22)));
    EXPECT_EQ(lift().exitCode, 1);
    EXPECT_TRUE(sameBytes(readFileBytes(map), Bytes(100, 0x22)));

    // plotdrop refuses the same files with the same message, and writes nothing into them.
    run = drop(newMap);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, c.message);
    EXPECT_TRUE(sameBytes(readFileBytes(scenario), c.bytes));
  }
}

// Three separate failures: a missing Scenario file, which also leaves no map file behind; a map in
// a folder that does not exist; and /dev/full, where opening succeeds but the flush fails. The
// Scenario file is never written.
TEST_F(PlotTest, LiftReportsFilesItCannotOpenCreateOrWrite) {
  const std::string missing = dir.path("missing.dat");
  RunResult run = runProgram(PLOTLIFT_BIN, {missing, map});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "Couldn't open file " + missing + "\n");
  EXPECT_FALSE(std::filesystem::exists(map));

  const std::string noFolder = dir.path("no/such.map");
  run = runProgram(PLOTLIFT_BIN, {scenario, noFolder});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "Couldn't create file " + noFolder + "\n");

  // /dev/full accepts the open and fails the flush.
  run = runProgram(PLOTLIFT_BIN, {scenario, "/dev/full"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "Couldn't write file /dev/full. Exiting.\n");
  EXPECT_TRUE(sameBytes(readFileBytes(scenario), original));
}

// A success nobody could read about is no success: with standard output on
// a full disk the map is still written, but the exit code says what happened.
TEST_F(PlotTest, LostMessagesTurnSuccessIntoFailure) {
  SKIP_ON_WINDOWS("a shell and /dev/full");
  // The shell redirects standard output to /dev/full. exec replaces the shell, so the exit code is
  // plotlift's own; $0 is the tool and $@ its arguments.
  const RunResult run =
      runProgram("sh", {"-c", "exec \"$0\" \"$@\" >/dev/full", PLOTLIFT_BIN, scenario, map});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "Could not write the messages on standard output.\n");
  EXPECT_TRUE(sameBytes(readFileBytes(map), mapPlane(original)));
}

// A missing map file and a missing Scenario file give one message, and the missing Scenario file
// is not created. The skip comes after those checks, so they still run on Windows.
TEST_F(PlotTest, DropRefusesFilesItCannotOpen) {
  ASSERT_TRUE(writeFileBytes(newMap, patternMap()));
  for (const auto& args : std::vector<std::vector<std::string>>{
           {dir.path("missing.map"), scenario}, {newMap, dir.path("missing.dat")}}) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    const RunResult run = runProgram(PLOTDROP_BIN, args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, plotdropCannotOpen);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path("missing.dat")));

  // Read-only for the user who runs it; writable, the same run succeeds.
  SKIP_ON_WINDOWS("running as another user");
  ASSERT_EQ(chmod(scenario.c_str(), 0444), 0);
  RunResult run = drop(newMap, true);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, plotdropCannotOpen);
  EXPECT_TRUE(sameBytes(readFileBytes(scenario), original));
  ASSERT_EQ(chmod(scenario.c_str(), 0666), 0);
  run = drop(newMap, true);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(sameBytes(readFileBytes(scenario), patched(original, 54, patternMap())));
}

// Both tools need at least two arguments and exit with 2 and their own usage line. Unlike
// archswap, a third argument is accepted, as the earlier tests show.
TEST_F(PlotTest, FewerThanTwoArgumentsIsAUsageError) {
  for (const auto& args : std::vector<std::vector<std::string>>{{}, {scenario}}) {
    SCOPED_TRACE(args.size());
    RunResult run = runProgram(PLOTLIFT_BIN, args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "Usage: plotlift scen.dat scen.map\n");
    run = runProgram(PLOTDROP_BIN, args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "Usage: plotdrop newmap.map scen.dat\n");
  }
  EXPECT_TRUE(sameBytes(readFileBytes(scenario), original));
}

// ---------------------------------------------------------------------------
// A tool whose output is its own input, by whatever name, refuses to run and
// leaves the file as it was.

#ifdef _WIN32
// The name of `path` on Wine's drive Z:, which shows the whole Unix tree;
// "" outside Wine.
std::string wineDriveZName(const std::string& path) {
  using UnixName = char*(CDECL*)(const WCHAR*);
  // wine_get_unix_file_name is looked up at run time. Outside Wine, kernel32 has no such export,
  // and the function returns "". The name it returns lives on the process heap, so it is freed
  // with HeapFree once copied.
  const auto unixName = reinterpret_cast<UnixName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!unixName) return "";
  char* name = unixName(widened(path.c_str()).c_str());
  if (!name) return "";
  std::string onZ = std::string("Z:") + name;
  HeapFree(GetProcessHeap(), 0, name);
  std::replace(onZ.begin(), onZ.end(), '/', '\\');
  return onZ;
}
#endif

// Other names of the file `name` in `dir`; "" where the system has none.
struct Spelling {
  const char* what;
  // Gets the scratch folder and the file's name, and returns another path to that same file, or ""
  // when the system cannot make one.
  std::function<std::string(const ScratchDir& dir, const std::string& name)> make;
};

// "through .." creates the folder sub so that the path resolves. On POSIX a symbolic link and a
// hard link are tried, each giving "" if the link call fails. On Windows an uppercased name and
// the Wine drive Z: path are tried.
const Spelling spellings[] = {
    {"the same name", [](const ScratchDir& dir, const std::string& name) { return dir.path(name); }},
    {"through ..",
     [](const ScratchDir& dir, const std::string& name) {
       std::filesystem::create_directories(dir.path("sub"));
       return dir.path("sub/../" + name);
     }},
#ifndef _WIN32
    {"a symbolic link",
     [](const ScratchDir& dir, const std::string& name) {
       const std::string link = dir.path("symlink-" + name);
       return symlink(dir.path(name).c_str(), link.c_str()) == 0 ? link : "";
     }},
    {"a hard link",
     [](const ScratchDir& dir, const std::string& name) {
       const std::string second = dir.path("hardlink-" + name);
       return link(dir.path(name).c_str(), second.c_str()) == 0 ? second : "";
     }},
#else
    {"another case",
     [](const ScratchDir& dir, const std::string& name) {
       std::string upper = name;
       for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
       return dir.path(upper);
     }},
    {"drive Z:", [](const ScratchDir& dir, const std::string& name) { return wineDriveZName(dir.path(name)); }},
#endif
};

// Every tool is run against every spelling in a fresh folder holding all three sample files, with
// its input named a second time as its output. Each run must exit with 1, print its message on the
// expected stream, and leave all three files byte for byte as written. "1a2b6" on standard input
// answers archswap's prompt in case it gets that far.
TEST(OwnInput, EveryToolRefusesToWriteOverItsOwnInput) {
  const struct {
    const char* tool;
    std::string program;
    std::string file;  // the input, named again as the output
    std::function<std::vector<std::string>(const std::string& file, const std::string& other)> args;
    std::function<std::string(const std::string& file, const std::string& other)> message;
    // plotshot reports on standard error, while the map tools report on standard output.
    bool onStandardError;
  } cases[] = {
      {"plotlift", PLOTLIFT_BIN, "scen.dat",
       [](const std::string& file, const std::string& other) { return std::vector<std::string>{file, other}; },
       [](const std::string& file, const std::string& other) {
         return "The map file " + other + " is the Scenario file " + file + " itself. Exiting.\n";
       },
       false},
      {"plotdrop", PLOTDROP_BIN, "scen.dat",
       [](const std::string& file, const std::string& other) { return std::vector<std::string>{other, file}; },
       [](const std::string& file, const std::string& other) {
         return "The map file " + other + " is the Scenario file " + file + " itself. Exiting.\n";
       },
       false},
      {"archswap", ARCHSWAP_BIN, "general.mix",
       [](const std::string& file, const std::string& other) { return std::vector<std::string>{file, other}; },
       [](const std::string&, const std::string&) { return std::string("The map file is the archive itself. Exiting.\n"); },
       false},
      {"plotshot", PLOTSHOT_BIN, "road.map",
       [](const std::string& file, const std::string& other) { return std::vector<std::string>{file, other}; },
       [](const std::string& file, const std::string&) {
         return "The picture would be written over its input " + file + ".\n";
       },
       true},
      {"plotshot --all", PLOTSHOT_BIN, "general.mix",
       [](const std::string& file, const std::string& other) {
         return std::vector<std::string>{"--all", file, other};
       },
       [](const std::string& file, const std::string&) {
         return "The picture would be written over its input " + file + ".\n";
       },
       true},
  };
  for (const auto& c : cases) {
    for (const Spelling& spelling : spellings) {
      SCOPED_TRACE(std::string(c.tool) + ", " + spelling.what);
      ScratchDir dir;
      const std::map<std::string, Bytes> files = {
          {"scen.dat", sampleScenario()}, {"general.mix", sampleArchive()}, {"road.map", patternMap()}};
      for (const auto& [name, bytes] : files) ASSERT_TRUE(writeFileBytes(dir.path(name), bytes));
      const std::string other = spelling.make(dir, c.file);
      // An empty name means this system could not make that spelling. It counts as a failure, not
      // a skip, and the run is left out.
      if (other.empty()) {
        ADD_FAILURE() << "no such name here";
        continue;
      }
      const std::string file = dir.path(c.file);
      const RunResult run = runProgram(c.program, c.args(file, other), "1a2b6\n");
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(c.onStandardError ? run.err : run.out, c.message(file, other));
      for (const auto& [name, bytes] : files) EXPECT_TRUE(sameBytes(readFileBytes(dir.path(name)), bytes)) << name;
    }
  }
}

}  // namespace
