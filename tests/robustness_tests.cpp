// Hostile files: Scenario files, archives and map files broken by mutating
// valid ones, given to the seven real programs (the graphical ones with no
// display server, so that they stop right after their file checks). Every
// run must end by itself, without a signal or a sanitizer report, with the
// documented exit code and message, and leave a refused file as it was.
// Then the editor, on the headless backend, when its file changes under it
// between start-up and RELOAD or SAVE.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>

#include "archive.h"
#include "editor_support.h"
#include "fileio.h"
#include "headless.h"
#include "sample_data.h"
#include "scenario.h"
#include "fieldplan.h"
#include "editor_session.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr int secondsPerRun = 30;

const std::string noDisplay =
    "Couldn't recognise your graphics card to initialise it.\nMake sure its VESA compatible. Exiting.\n";
const std::string archswapBanner =
    "Map replacement program (map tools team) version 1.0a\n\n"
    "\nEnter offset of the map you wish to replace: ";
const std::string wrongMapSize = "The map file is not the correct size. Aborting the\nprocess.\n";

RunResult runTool(const std::string& program, const std::vector<std::string>& args,
                  const std::string& input = "") {
  return runProgram(program, args, input, false, secondsPerRun);
}

// The graphical programs, as started where no display server runs. Under
// Wine, a program started without DISPLAY can make no window.
RunResult runWithoutDisplay(const std::string& program, const std::vector<std::string>& args,
                             int seconds = secondsPerRun) {
#ifdef _WIN32
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display ? display : "";
  _putenv("DISPLAY=");
  RunResult run = runProgram(program, args, "", false, seconds);
  if (display) _putenv(("DISPLAY=" + saved).c_str());
  return run;
#endif
  std::vector<std::string> words = {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER", program};
  words.insert(words.end(), args.begin(), args.end());
  return runProgram("env", words, "", false, seconds);
}

// Whatever the file, the program ends by itself with an exit code of its
// own, and no sanitizer speaks (ASan's own exit code is 1, a refusal's too).
testing::AssertionResult endedCleanly(const RunResult& run) {
  if (run.timedOut) return testing::AssertionFailure() << "still running after " << secondsPerRun << " s";
  if (run.exitCode < 0) return testing::AssertionFailure() << "could not be run";
  if (run.exitCode >= 128) return testing::AssertionFailure() << "killed by signal " << run.exitCode - 128;
  for (const char* mark : {"Sanitizer", "runtime error"})
    if (run.err.find(mark) != std::string::npos)
      return testing::AssertionFailure() << "sanitizer report:\n" << run.err;
  return testing::AssertionSuccess();
}

std::string hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", value);
  return text;
}

Bytes slice(const Bytes& bytes, size_t at, size_t length) {
  return Bytes(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + length));
}

// The "no hang" of every case below rests on this.
TEST(RunProgram, AProgramThatHangsIsKilledAndSaidToHaveHung) {
  SKIP_ON_WINDOWS("sleep");
  const auto start = std::chrono::steady_clock::now();
  const RunResult run = runProgram("sleep", {"60"}, "", false, 1);
  EXPECT_TRUE(run.timedOut);
  EXPECT_FALSE(endedCleanly(run));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

// ---------------------------------------------------------------------------
// Scenario files, given to plotlift, plotdrop and fieldplan.

enum class Scenario { Accepted, TooShort, BadCount, Outside, Overlaps };

std::string toolMessage(Scenario verdict, const std::string& name) {
  switch (verdict) {
    case Scenario::TooShort: return "File " + name + " is too short to be a scenario file. Exiting.\n";
    case Scenario::BadCount: return "File " + name + " has a bad index entry count. Exiting.\n";
    case Scenario::Outside: return "The map plane of file " + name + " runs past its end. Exiting.\n";
    case Scenario::Overlaps:
      return "The map plane of file " + name + " overlaps its header or index. Exiting.\n";
    case Scenario::Accepted: break;
  }
  return "";
}

std::string editorMessage(Scenario verdict, const std::string& name) {
  switch (verdict) {
    case Scenario::TooShort: return "The file " + name + " is too short for a scenario's header and index.\n";
    case Scenario::BadCount: return "The file " + name + " does not have the 6 index entries of a scenario.\n";
    case Scenario::Outside: return "The file " + name + " is cut short: a plane of its index lies outside it.\n";
    case Scenario::Overlaps: return "The file " + name + " has planes over its index or over each other.\n";
    case Scenario::Accepted: break;
  }
  return noDisplay;  // accepted: start-up goes on to the display check
}

size_t entryAt(int plane) { return scenarioHeaderBytes + indexEntryBytes * plane; }

TEST(HostileScenarioFile, EveryProgramRefusesItUntouchedOrCopes) {
  const Bytes good = sampleScenario();
  const size_t length = good.size();  // 49206, planes at 54 + 8192 k
  using enum Scenario;
  const struct {
    const char* what;
    Bytes file;
    Scenario plotlift, plotdrop, fieldplan;
  } cases[] = {
      {"cut at 0", cut(good, 0), TooShort, TooShort, TooShort},
      {"cut inside the header", cut(good, 3), TooShort, TooShort, TooShort},
      {"cut inside the index", cut(good, 30), TooShort, TooShort, TooShort},
      {"cut inside the MAP plane", cut(good, 54 + 100), Outside, Outside, Outside},
      {"cut inside the STRUCTURES plane", cut(good, 54 + 3 * 8192 + 5), Accepted, Accepted, Outside},
      {"one byte short of the end", cut(good, length - 1), Accepted, Accepted, Outside},
      {"entry count 0", with16(good, 0, 0), BadCount, BadCount, BadCount},
      {"entry count 1", with16(good, 0, 1), Accepted, Accepted, BadCount},
      {"entry count 0x7FFF, index past the end", with16(good, 0, 0x7FFF), TooShort, TooShort, BadCount},
      {"entry count 0x8000", with16(good, 0, 0x8000), BadCount, BadCount, BadCount},
      {"entry count 0xFFFF", with16(good, 0, 0xFFFF), BadCount, BadCount, BadCount},
      {"MAP offset 0, on the header", with32(good, entryAt(0), 0), Overlaps, Overlaps, Overlaps},
      {"MAP offset 30, inside the index", with32(good, entryAt(0), 30), Overlaps, Overlaps, Overlaps},
      {"MAP offset 0xFFFFFFFF", with32(good, entryAt(0), 0xFFFFFFFF), Outside, Outside, Outside},
      {"MAP offset 0x7FFFFFFF", with32(good, entryAt(0), 0x7FFFFFFF), Outside, Outside, Outside},
      {"MAP offset at the end", with32(good, entryAt(0), static_cast<uint32_t>(length)), Outside, Outside,
       Outside},
      {"MAP plane one byte past the end", with32(good, entryAt(0), static_cast<uint32_t>(length - 8191)),
       Outside, Outside, Outside},
      {"SMUDGE offset 0xFFFFFFFF", with32(good, entryAt(5), 0xFFFFFFFF), Accepted, Accepted, Outside},
      {"OVERLAY at the MAP plane's offset", with32(good, entryAt(1), 54), Accepted, Accepted, Overlaps},
      {"OVERLAY half over the MAP plane", with32(good, entryAt(1), 54 + 4096), Accepted, Accepted, Overlaps},
  };

  ScratchDir dir;
  const std::string scenario = dir.path("scen.dat"), map = dir.path("scen.map"), newMap = dir.path("new.map");
  const std::string picture = dir.path("scen.png");
  ASSERT_TRUE(writeFileBytes(newMap, patternMap()));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const long mapAt = c.file.size() >= entryAt(1) ? getLe32(c.file.data() + entryAt(0)) : -1;

    // plotlift: the Scenario file is only read; a map file only once it was found sound.
    ASSERT_TRUE(writeFileBytes(scenario, c.file));
    fs::remove(map);
    RunResult run = runTool(PLOTLIFT_BIN, {scenario, map});
    EXPECT_TRUE(endedCleanly(run));
    EXPECT_TRUE(sameBytes(readFileBytes(scenario), c.file));
    if (c.plotlift == Scenario::Accepted) {
      EXPECT_EQ(run.exitCode, 0);
      EXPECT_EQ(run.out, "Map written to file " + map + ".\n");
      EXPECT_TRUE(sameBytes(readFileBytes(map), slice(c.file, mapAt, 8192)));
    } else {
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(run.out, toolMessage(c.plotlift, scenario));
      EXPECT_FALSE(fs::exists(map));
    }

    // plotdrop: the map goes at the MAP plane's offset, nowhere else.
    run = runTool(PLOTDROP_BIN, {newMap, scenario});
    EXPECT_TRUE(endedCleanly(run));
    EXPECT_TRUE(sameBytes(readFileBytes(newMap), patternMap()));
    if (c.plotdrop == Scenario::Accepted) {
      EXPECT_EQ(run.exitCode, 0);
      EXPECT_EQ(run.out, "");
      EXPECT_TRUE(sameBytes(readFileBytes(scenario), patched(c.file, mapAt, patternMap())));
    } else {
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(run.out, toolMessage(c.plotdrop, scenario));
      EXPECT_TRUE(sameBytes(readFileBytes(scenario), c.file));
    }

    // fieldplan: refused, or loaded and stopped at the display check; an
    // existing file is never written at start-up.
    ASSERT_TRUE(writeFileBytes(scenario, c.file));
    run = runWithoutDisplay(FIELDPLAN_BIN, {scenario});
    EXPECT_TRUE(endedCleanly(run));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, editorMessage(c.fieldplan, scenario));
    EXPECT_TRUE(sameBytes(readFileBytes(scenario), c.file));

    // plotshot: a picture of what the editor would open, and only that.
    fs::remove(picture);
    if (c.file.size() == 8192) continue;  // a map file, not a scenario
    run = runTool(PLOTSHOT_BIN, {scenario, picture});
    EXPECT_TRUE(endedCleanly(run));
    EXPECT_TRUE(sameBytes(readFileBytes(scenario), c.file));
    const bool accepted = c.fieldplan == Scenario::Accepted;
    EXPECT_EQ(run.exitCode, accepted ? 0 : 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, accepted ? "" : editorMessage(c.fieldplan, scenario));
    EXPECT_EQ(fs::exists(picture), accepted);
  }
}

// ---------------------------------------------------------------------------
// Archives, given to tilescope and archswap.

// Four records: map A, 100 other bytes, map B, map C, data back to back.
// The index ends at 0x36: A at 0x36, the other entry at 0x2036, B at
// 0x209a, C at 0x409a, and the file at 0x609a.
struct BaseArchive {
  Bytes bytes;
  static constexpr uint32_t start = 0x36, a = 0x36, other = 0x2036, b = 0x209a, c = 0x409a, end = 0x609a;
  BaseArchive() {
    Plane cells;
    std::vector<ArchiveItem> items(4);
    drawSampleMap(0, cells);
    items[0] = {0x11, planeBytesOf(cells)};
    items[1] = {0x12, Bytes(100, 0x5A)};
    drawSampleMap(1, cells);
    items[2] = {0x13, planeBytesOf(cells)};
    drawSampleMap(2, cells);
    items[3] = {0x14, planeBytesOf(cells)};
    bytes = buildArchive(items);
  }
  // The record fields of record i.
  static size_t offsetField(int i) { return archiveHeaderBytes + archiveEntryBytes * i + 4; }
  static size_t sizeField(int i) { return offsetField(i) + 4; }
};

enum class Viewer { Shown, TooShort, NoMap };
enum class Swap { Replaced, TooShort, NotVerified, NotAMap, Shared };

std::string viewerMessage(Viewer verdict, const std::string& name) {
  switch (verdict) {
    case Viewer::TooShort:
      return "The file " + name + " ends inside its header or index: it is not a game archive.\n";
    case Viewer::NoMap: return "The file " + name + " holds no map.\n";
    case Viewer::Shown: break;
  }
  return noDisplay;
}

std::string swapMessage(Swap verdict, uint32_t offset) {
  switch (verdict) {
    case Swap::Replaced: return "Writing new map...\nMap changed at offset " + hex(offset) + ".\n";
    case Swap::TooShort: return "The archive is too short to hold its index. Exiting.\n";
    case Swap::NotVerified: return "Could not vefify this as an acceptable offset. Exiting\n";
    case Swap::NotAMap: return "This location does not point to a map. Exiting\n";
    case Swap::Shared: return "This address occured more than once in the header\ninformation. Exiting\n";
  }
  return "";
}

// Every record sharing map A's data: 0xFFFF records that are really there.
Bytes allRecordsShareOneMap() {
  Plane cells;
  drawSampleMap(0, cells);
  std::vector<ArchiveItem> items(0xFFFF);
  items[0] = {1, planeBytesOf(cells)};
  for (size_t i = 1; i < items.size(); ++i) items[i].sameDataAs = 0;
  return buildArchive(items);
}

TEST(HostileArchive, EveryProgramRefusesItUntouchedOrCopes) {
  const BaseArchive base;
  const Bytes& good = base.bytes;
  using B = BaseArchive;
  struct Typed {
    uint32_t offset;
    Swap verdict;
  };
  using enum Swap;
  const struct {
    const char* what;
    Bytes file;
    Viewer tilescope;
    std::vector<Typed> archswap;  // the offsets typed, one run each
  } cases[] = {
      {"cut at 0", cut(good, 0), Viewer::TooShort, {{B::b, TooShort}}},
      {"cut inside the header", cut(good, 3), Viewer::TooShort, {{B::b, TooShort}}},
      {"cut inside the index", cut(good, 6 + 12 * 2 + 5), Viewer::TooShort, {{B::b, TooShort}}},
      {"cut inside map B", cut(good, B::b + 100), Viewer::Shown, {{B::a, Replaced}, {B::b, NotAMap}}},
      {"one byte short of the end", cut(good, B::end - 1), Viewer::Shown, {{B::b, Replaced}, {B::c, NotAMap}}},
      {"entry count 0", with16(good, 0, 0), Viewer::NoMap, {{B::b, NotVerified}}},
      // One record: its data now starts right behind it, over the old index.
      {"entry count 1", with16(good, 0, 1), Viewer::Shown, {{B::b, NotVerified}, {0x12, Replaced}}},
      {"entry count 0x7FFF", with16(good, 0, 0x7FFF), Viewer::TooShort, {{B::b, TooShort}}},
      {"entry count 0x8000", with16(good, 0, 0x8000), Viewer::TooShort, {{B::b, TooShort}}},
      {"entry count 0xFFFF", with16(good, 0, 0xFFFF), Viewer::TooShort, {{B::b, TooShort}}},
      {"0xFFFF records, all at map A", allRecordsShareOneMap(), Viewer::Shown,
       {{6 + 12 * 0xFFFF, Shared}, {6 + 12 * 0xFFFF + 1, NotVerified}}},
      {"B's dataOffset 0: at map A", with32(good, B::offsetField(2), 0), Viewer::Shown,
       {{B::b, NotVerified}, {B::a, Shared}}},
      {"C's dataOffset that of B", with32(good, B::offsetField(3), B::b - B::start), Viewer::Shown,
       {{B::b, Shared}, {B::c, NotVerified}}},
      {"B's dataOffset 0xFFFFFFFF", with32(good, B::offsetField(2), 0xFFFFFFFF), Viewer::Shown,
       {{B::b, NotVerified}, {B::start - 1, NotAMap}}},
      {"B's dataOffset 0x7FFFFFFF", with32(good, B::offsetField(2), 0x7FFFFFFF), Viewer::Shown,
       {{B::b, NotVerified}, {B::start + 0x7FFFFFFF, NotAMap}}},
      // 32-bit archive offsets that wrap onto the header and into the index;
      // written there, a map would destroy the index.
      {"B's dataOffset wraps onto the header", with32(good, B::offsetField(2), 0u - B::start), Viewer::Shown,
       {{B::b, NotVerified}, {0, NotAMap}}},
      {"B's dataOffset wraps onto the index", with32(good, B::offsetField(2), 0u - 12), Viewer::Shown,
       {{B::b, NotVerified}, {B::start - 12, NotAMap}}},
      {"B's data at the end", with32(good, B::offsetField(2), B::end - B::start), Viewer::Shown,
       {{B::b, NotVerified}, {B::end, NotAMap}}},
      {"B's data one byte past the end", with32(good, B::offsetField(2), B::end - B::start - 8191), Viewer::Shown,
       {{B::b, NotVerified}, {B::end - 8191, NotAMap}}},
      {"B's dataSize 0xFFFFFFFF", with32(good, B::sizeField(2), 0xFFFFFFFF), Viewer::Shown, {{B::b, NotAMap}}},
      {"dataSize 8192 with the data past the end",
       with32(with32(good, B::sizeField(1), 8192), B::offsetField(1), B::end - B::start - 4096), Viewer::Shown,
       {{B::b, Replaced}, {B::end - 4096, NotAMap}}},
      {"only maps past the end", with32(with32(good, B::offsetField(0), B::end), B::offsetField(2), B::end),
       Viewer::Shown, {{B::c, Replaced}, {B::a, NotVerified}}},
  };

  ScratchDir dir;
  const std::string archive = dir.path("general.mix"), map = dir.path("new.map"), picture = dir.path("sheet.png");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);

    // tilescope: the archive is only read; the map file it would save to is
    // not left behind by a start-up that fails.
    ASSERT_TRUE(writeFileBytes(archive, c.file));
    fs::remove(map);
    RunResult run = runWithoutDisplay(TILESCOPE_BIN, {archive, map});
    EXPECT_TRUE(endedCleanly(run));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, viewerMessage(c.tilescope, archive));
    EXPECT_TRUE(sameBytes(readFileBytes(archive), c.file));
    EXPECT_FALSE(fs::exists(map));

    // archswap: 8192 bytes at the typed offset, or nothing at all.
    ASSERT_TRUE(writeFileBytes(map, patternMap()));
    for (const Typed& typed : c.archswap) {
      SCOPED_TRACE("typed " + hex(typed.offset));
      ASSERT_TRUE(writeFileBytes(archive, c.file));
      run = runTool(ARCHSWAP_BIN, {archive, map}, hex(typed.offset) + "\n");
      EXPECT_TRUE(endedCleanly(run));
      EXPECT_EQ(run.exitCode, typed.verdict == Replaced ? 0 : 1);
      EXPECT_EQ(run.out, archswapBanner + swapMessage(typed.verdict, typed.offset));
      EXPECT_TRUE(sameBytes(readFileBytes(archive),
                            typed.verdict == Replaced ? patched(c.file, typed.offset, patternMap()) : c.file));
      EXPECT_TRUE(sameBytes(readFileBytes(map), patternMap()));
    }

    // archlist: tilescope's refusal, or one line per record whose map and
    // shared columns say what archswap makes of the record's offset.
    ASSERT_TRUE(writeFileBytes(archive, c.file));
    run = runTool(ARCHLIST_BIN, {archive});
    EXPECT_TRUE(endedCleanly(run));
    const bool shown = c.tilescope == Viewer::Shown;
    EXPECT_EQ(run.exitCode, shown ? 0 : 1);
    if (!shown) {
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, viewerMessage(c.tilescope, archive));
    }
    std::istringstream lines(shown ? run.out : "");
    std::string line;
    std::getline(lines, line);  // the column names
    int record = 0;
    for (; std::getline(lines, line) && record < 4; ++record) {
      SCOPED_TRACE(line);
      std::istringstream words(line);
      std::string number, id, dataOffset, size, offset, isMap, sharedWith;
      words >> number >> id >> dataOffset >> size >> offset >> isMap >> sharedWith;
      ASSERT_EQ(number, std::to_string(record));
      const Swap verdict = sharedWith != "-" ? Shared : isMap == "map" ? Replaced : NotAMap;
      const uint32_t typed = static_cast<uint32_t>(std::stoul(offset, nullptr, 16));
      run = runTool(ARCHSWAP_BIN, {archive, map}, offset + "\n");
      EXPECT_EQ(run.out, archswapBanner + swapMessage(verdict, typed));
      ASSERT_TRUE(writeFileBytes(archive, c.file));
    }
    EXPECT_EQ(record > 0, shown);

    // plotshot: the contact sheet of the maps tilescope shows, or its refusal.
    if (c.file.size() > 0x10000) continue;  // a sheet of 65535 maps
    fs::remove(picture);
    run = runTool(PLOTSHOT_BIN, {"--all", archive, picture});
    EXPECT_TRUE(endedCleanly(run));
    EXPECT_EQ(run.exitCode, shown ? 0 : 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, shown ? "" : viewerMessage(c.tilescope, archive));
    EXPECT_EQ(fs::exists(picture), shown);
  }
}

#ifndef _WIN32  // a sparse file of 4 GiB
// The first `length` bytes of a file, for files too large to read whole.
Bytes readPrefix(const std::string& path, size_t length) {
  Bytes bytes(length);
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return {};
  bytes.resize(std::fread(bytes.data(), 1, length, file));
  std::fclose(file);
  return bytes;
}

// In a file of more than 4 GiB an entry's data can really lie past 2^32,
// where its 32-bit archive offset, wrapped, names a place in the index. The
// map is not at the offset shown and asked for, so it is no map to replace.
TEST(HostileArchive, MapPastFourGiBIsNotReachedThroughItsWrappedOffset) {
  const BaseArchive base;
  using B = BaseArchive;
  const Bytes head = with32(base.bytes, B::offsetField(2), 0u - 12);  // B's data at 2^32 + 0x2a
  const uint32_t wrapped = B::start - 12;
  const off_t length = 0x100000000LL + wrapped + 8192;
  ScratchDir dir;
  const std::string archive = dir.path("general.mix"), map = dir.path("new.map");
  auto writeArchive = [&] {
    ASSERT_TRUE(writeFileBytes(archive, head));
    ASSERT_EQ(truncate(archive.c_str(), length), 0);  // sparse: no disk space taken
  };
  ASSERT_TRUE(writeFileBytes(map, patternMap()));

  for (uint32_t typed : {wrapped, B::b}) {
    SCOPED_TRACE("typed " + hex(typed));
    writeArchive();
    const RunResult run = runTool(ARCHSWAP_BIN, {archive, map}, hex(typed) + "\n");
    EXPECT_TRUE(endedCleanly(run));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, archswapBanner + swapMessage(typed == wrapped ? Swap::NotAMap : Swap::NotVerified, typed));
    EXPECT_TRUE(sameBytes(readPrefix(archive, head.size()), head));
    EXPECT_EQ(fs::file_size(archive), static_cast<uintmax_t>(length));
  }
  // Maps A and C are still there to show.
  writeArchive();
  const RunResult run = runWithoutDisplay(TILESCOPE_BIN, {archive, dir.path("shown.map")});
  EXPECT_TRUE(endedCleanly(run));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, noDisplay);
}
#endif

// ---------------------------------------------------------------------------
// Map files of the wrong length, and folders, where a program expects a file.

TEST(HostileMapFile, WrongLengthOrAFolder) {
  ScratchDir dir;
  const std::string archive = dir.path("general.mix"), scenario = dir.path("scen.dat"), map = dir.path("x.map");
  const Bytes archiveBytes = BaseArchive().bytes, scenarioBytes = sampleScenario();
  const Bytes mapPlane = slice(scenarioBytes, 54, 8192);
  ASSERT_TRUE(writeFileBytes(archive, archiveBytes));
  ASSERT_TRUE(writeFileBytes(scenario, scenarioBytes));

  const struct {
    const char* what;
    std::optional<size_t> length;  // none: a folder
  } cases[] = {{"0 bytes", 0}, {"8191 bytes", 8191}, {"8193 bytes", 8193}, {"a folder", std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto makeMap = [&] {
      fs::remove_all(map);
      if (c.length)
        ASSERT_TRUE(writeFileBytes(map, Bytes(*c.length, 0x33)));
      else
        ASSERT_TRUE(fs::create_directory(map));
    };
    auto mapUnchanged = [&] {
      return c.length ? sameBytes(readFileBytes(map), Bytes(*c.length, 0x33))
                      : testing::AssertionResult(fs::is_directory(map) && fs::is_empty(map));
    };

    // Read from: refused before anything is written.
    makeMap();
    RunResult run = runTool(ARCHSWAP_BIN, {archive, map}, hex(BaseArchive::b) + "\n");
    EXPECT_TRUE(endedCleanly(run));
    EXPECT_EQ(run.exitCode, 1);
    // A folder is never opened as a file.
    EXPECT_EQ(run.out, c.length ? wrongMapSize : "One of the named file does not exist. Exiting.\n");
    EXPECT_TRUE(sameBytes(readFileBytes(archive), archiveBytes));
    EXPECT_TRUE(mapUnchanged());

    run = runTool(PLOTDROP_BIN, {map, scenario});
    EXPECT_TRUE(endedCleanly(run));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, c.length ? wrongMapSize : "Could not open one of the specified files. Exiting.\n");
    EXPECT_TRUE(sameBytes(readFileBytes(scenario), scenarioBytes));
    EXPECT_TRUE(mapUnchanged());

    // Written to: the viewer opens an empty file without emptying it (and
    // stops here at the display check), refuses one of another length;
    // plotlift replaces it.
    run = runWithoutDisplay(TILESCOPE_BIN, {archive, map});
    EXPECT_TRUE(endedCleanly(run));
    EXPECT_EQ(run.exitCode, 1);
    if (!c.length)
      EXPECT_EQ(run.out, "Can't open map file\n");
    else if (*c.length == 0)
      EXPECT_EQ(run.out, noDisplay);
    else
      EXPECT_EQ(run.out, "The map file " + map + " is " + std::to_string(*c.length) +
                             " bytes long: a map file holds 8192 bytes, or none.\n");
    EXPECT_TRUE(mapUnchanged());

    run = runTool(PLOTLIFT_BIN, {scenario, map});
    EXPECT_TRUE(endedCleanly(run));
    if (c.length) {
      EXPECT_EQ(run.exitCode, 0);
      EXPECT_EQ(run.out, "Map written to file " + map + ".\n");
      EXPECT_TRUE(sameBytes(readFileBytes(map), mapPlane));
    } else {
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(run.out, "Couldn't create file " + map + "\n");
      EXPECT_TRUE(mapUnchanged());
    }
    EXPECT_TRUE(sameBytes(readFileBytes(scenario), scenarioBytes));
  }
}

TEST(HostileMapFile, FolderInPlaceOfTheArchiveOrTheScenarioFile) {
  ScratchDir dir;
  const std::string folder = dir.path("folder"), map = dir.path("new.map"), mapOut = dir.path("out.map");
  ASSERT_TRUE(fs::create_directory(folder));
  ASSERT_TRUE(writeFileBytes(map, patternMap()));
  const struct {
    const char* what;
    bool graphical;
    std::string program;
    std::vector<std::string> args;
    std::string output;
  } cases[] = {
      {"tilescope", true, TILESCOPE_BIN, {folder, mapOut}, "Can't open file " + folder + ".\n"},
      {"archswap", false, ARCHSWAP_BIN, {folder, map}, "One of the named file does not exist. Exiting.\n"},
      {"fieldplan", true, FIELDPLAN_BIN, {folder}, "Can't open or create speficied file " + folder + ".\n"},
      {"plotlift", false, PLOTLIFT_BIN, {folder, mapOut}, "Couldn't open file " + folder + "\n"},
      {"plotdrop", false, PLOTDROP_BIN, {map, folder}, "Could not open one of the specified files. Exiting.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult run =
        c.graphical ? runWithoutDisplay(c.program, c.args) : runTool(c.program, c.args, hex(BaseArchive::b) + "\n");
    EXPECT_TRUE(endedCleanly(run));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, c.output);
    EXPECT_TRUE(fs::is_directory(folder) && fs::is_empty(folder));
    EXPECT_TRUE(sameBytes(readFileBytes(map), patternMap()));
    EXPECT_FALSE(fs::exists(mapOut));
  }
}

#ifndef _WIN32  // FIFOs
// A FIFO or a folder at any path a program reads or writes is refused at
// once: open would wait for a program at the FIFO's other end, which never
// comes, and the programs seek in what they read. It stays as it was.
TEST(HostilePath, AFifoOrAFolderIsRefusedWithoutWaiting) {
  constexpr int seconds = 10;  // each run takes a fraction of a second
  ScratchDir dir;
  const std::string archive = dir.path("general.mix"), scenario = dir.path("scen.dat"), map = dir.path("new.map");
  const std::string odd = dir.path("odd");
  const Bytes archiveBytes = BaseArchive().bytes, scenarioBytes = sampleScenario();
  ASSERT_TRUE(writeFileBytes(archive, archiveBytes));
  ASSERT_TRUE(writeFileBytes(scenario, scenarioBytes));
  ASSERT_TRUE(writeFileBytes(map, patternMap()));
  const struct {
    const char* what;
    bool graphical;
    std::string program;
    std::vector<std::string> args;
  } cases[] = {
      {"fieldplan's Scenario file", true, FIELDPLAN_BIN, {odd}},
      {"tilescope's archive", true, TILESCOPE_BIN, {odd, map}},
      {"tilescope's map file", true, TILESCOPE_BIN, {archive, odd}},
      {"archswap's archive", false, ARCHSWAP_BIN, {odd, map}},
      {"archswap's map file", false, ARCHSWAP_BIN, {archive, odd}},
      {"plotlift's Scenario file", false, PLOTLIFT_BIN, {odd, map}},
      {"plotlift's map file", false, PLOTLIFT_BIN, {scenario, odd}},
      {"plotdrop's map file", false, PLOTDROP_BIN, {odd, scenario}},
      {"plotdrop's Scenario file", false, PLOTDROP_BIN, {map, odd}},
      {"archlist's archive", false, ARCHLIST_BIN, {odd}},
      {"plotshot's input", false, PLOTSHOT_BIN, {"--all", odd, dir.path("sheet.png")}},
      {"plotshot's picture", false, PLOTSHOT_BIN, {map, odd}},
  };
  for (const bool fifo : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(fifo ? "a FIFO as " : "a folder as ") + c.what);
      fs::remove_all(odd);
      ASSERT_EQ(fifo ? mkfifo(odd.c_str(), 0644) : mkdir(odd.c_str(), 0755), 0);
      const RunResult run = c.graphical ? runWithoutDisplay(c.program, c.args, seconds)
                                        : runProgram(c.program, c.args, hex(BaseArchive::b) + "\n", false, seconds);
      EXPECT_TRUE(endedCleanly(run));
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_NE(run.out + run.err, "");
      EXPECT_TRUE(fifo ? fs::is_fifo(odd) : fs::is_directory(odd) && fs::is_empty(odd));
      EXPECT_TRUE(sameBytes(readFileBytes(archive), archiveBytes));
      EXPECT_TRUE(sameBytes(readFileBytes(scenario), scenarioBytes));
      EXPECT_TRUE(sameBytes(readFileBytes(map), patternMap()));
      EXPECT_FALSE(fs::exists(dir.path("sheet.png")));
    }
  }
}
#endif

}  // namespace

// ---------------------------------------------------------------------------
// The editor's Scenario file changed by someone else between start-up and
// RELOAD or SAVE.

namespace editortest {
namespace {

using FileChangedUnderTheEditor = EditorTest;

const std::string fileName = "scen.dat";

// Another scenario than the sample, to tell apart what RELOAD read.
Bytes otherScenario() {
  Planes planes;
  clearPlanes(planes);
  drawSampleMap(3, planes[MapPlane]);
  for (int p = 1; p < scenarioPlaneCount; ++p)
    for (int x = 0; x < planeSide; x += 3) planes[p][x][x] = static_cast<uint16_t>(p);
  return buildScenario(planes);
}

// Edits, in every plane, the first cell, one in the middle and the last,
// each plane's to a value of its own: a file cut anywhere has edits on both
// sides of its end, and planes that share bytes disagree.
void editEveryPlane() {
  for (int p = 0; p < scenarioPlaneCount; ++p) {
    const uint16_t value = p == MapPlane ? 0x0203 : static_cast<uint16_t>(p + 1);
    setCell(p, 0, 0, value);
    setCell(p, 0, 32, value);
    setCell(p, 63, 63, value);
  }
}

// Starts the editor on the sample scenario, and edits it unless told not to.
void startAndEdit(bool edit = true) {
  headless::reset();
  ASSERT_TRUE(writeFileBytes(fileName, sampleScenario()));
  runUntilScriptEnds({fileName});
  ASSERT_NE(session.file, nullptr);
  if (!edit) return;
  editEveryPlane();
  ASSERT_TRUE(session.unsavedChanges);
}

// What another editor's SAVE does: a new file renamed over the old one.
std::function<void()> renamedOver(const Bytes& bytes) {
  return [bytes] {
    ASSERT_TRUE(writeFileBytes("replacement", bytes));
    ASSERT_EQ(std::rename("replacement", fileName.c_str()), 0);
  };
}

const char* const changedText = "CHANGED ON DISK!";

// The first SAVE after the file changed on disk wrote nothing and says so.
testing::AssertionResult saveWarned(const Bytes& onDisk, bool edited) {
  if (!session.panelWarning || std::strcmp(session.panelWarning, changedText) != 0)
    return testing::AssertionFailure() << "the panel warns " << (session.panelWarning ? session.panelWarning : "nothing");
  if (!textShown(480, 150, changedText, 16)) return testing::AssertionFailure() << "the warning is not shown";
  if (headless::windowTitle() != "fieldplan - " + fileName + (edited ? " *" : ""))
    return testing::AssertionFailure() << "the title is " << headless::windowTitle();
  return sameBytes(readFileBytes(fileName), onDisk);
}

void pressButton(const char* button) {
  clickButton(button);
  EXPECT_THROW(runMainLoop(), headless::ScriptExhausted);
}

// After a RELOAD of the file at the path, which holds `now` (none: no file
// there): every cell shows its value from before the RELOAD or the one `now`
// holds for it at the index's offset, so a cell whose bytes `now` lacks keeps
// its value. With `allRead` every cell shows the value `now` holds.
testing::AssertionResult keptOrRead(const Planes& before, const std::optional<Bytes>& now, bool allRead) {
  for (int p = 0; p < scenarioPlaneCount; ++p) {
    for (int k = 0; k < planeCells; ++k) {
      const int x = k % planeSide, y = k / planeSide;
      const size_t at = static_cast<size_t>(session.index[p].offset) + 2 * static_cast<size_t>(k);
      const int inFile = now && at + 2 <= now->size() ? getLe16(now->data() + at) : -1;  // -1: not there
      const int shown = session.planes[p][x][y];
      const bool ok = allRead ? inFile == shown : shown == before[p][x][y] || inFile == shown;
      if (!ok)
        return testing::AssertionFailure() << "plane " << p << " cell (" << x << ", " << y << ") shows " << shown
                                           << ", held " << before[p][x][y] << " before, the file " << inFile;
    }
  }
  return testing::AssertionSuccess();
}

// SAVE worked as a user sees it: no warning, no unsaved mark, and the file
// at the path is a scenario holding the planes the editor shows.
testing::AssertionResult saveWorked() {
  if (session.panelWarning) return testing::AssertionFailure() << "the panel warns " << session.panelWarning;
  if (headless::windowTitle() != "fieldplan - " + fileName)
    return testing::AssertionFailure() << "the title is " << headless::windowTitle();
  FILE* file = std::fopen(fileName.c_str(), "rb");
  if (!file) return testing::AssertionFailure() << "no file at " << fileName;
  ScenarioHeader header;
  std::vector<IndexEntry> index;
  Planes onDisk;
  const bool read = readScenarioIndex(file, header, index, scenarioPlaneCount, scenarioPlaneCount) == ScenarioOk &&
                    loadPlanes(file, index.data(), onDisk);
  std::fclose(file);
  if (!read) return testing::AssertionFailure() << "the file is no scenario the editor can read";
  for (int p = 0; p < scenarioPlaneCount; ++p)
    if (!std::equal(&onDisk[p][0][0], &onDisk[p][0][0] + planeCells, &session.planes[p][0][0]))
      return testing::AssertionFailure() << "plane " << p << " on disk differs from the one shown";
  return testing::AssertionSuccess();
}

struct Change {
  const char* what;
  std::function<void()> change;
  std::optional<Bytes> now;  // the file at the path afterwards
  bool readable;             // a RELOAD of it succeeds
};

void reloadThenSave(const Change& c) {
  SCOPED_TRACE(c.what);
  startAndEdit();
  Planes before;
  std::memcpy(before, session.planes, sizeof before);
  c.change();

  pressButton("RELOAD");
  if (c.readable) {
    EXPECT_EQ(session.panelWarning, nullptr);
    EXPECT_TRUE(keptOrRead(before, c.now, true));
  } else {
    EXPECT_STREQ(session.panelWarning, "RELOAD FAILED");
    EXPECT_TRUE(textShown(480, 150, "RELOAD FAILED", 16));
    EXPECT_TRUE(keptOrRead(before, c.now, false));
    EXPECT_EQ(headless::windowTitle(), "fieldplan - " + fileName + " *");
  }

  pressButton("SAVE");
  if (!c.readable && c.now) {
    // Not the file loaded, and not read: SAVE asks first.
    EXPECT_TRUE(saveWarned(*c.now, true));
    pressButton("SAVE");
  }
  EXPECT_TRUE(saveWorked());
}

TEST_F(FileChangedUnderTheEditor, ReloadOfAFileCutOrRewrittenInPlace) {
  const Bytes sample = sampleScenario(), other = otherScenario();
  Bytes longer = other;
  longer.insert(longer.end(), 1000, 0x77);
  auto truncateTo = [](off_t length) { return [length] { ASSERT_EQ(truncate(fileName.c_str(), length), 0); }; };
  const Change changes[] = {
      {"cut to 0 bytes", truncateTo(0), Bytes{}, false},
      {"cut inside the index", truncateTo(30), cut(sample, 30), false},
      {"cut inside the STRUCTURES plane", truncateTo(54 + 3 * 8192 + 100), cut(sample, 54 + 3 * 8192 + 100),
       false},
      {"cut one byte short", truncateTo(static_cast<off_t>(sample.size() - 1)), cut(sample, sample.size() - 1),
       false},
      {"rewritten shorter", [&] { ASSERT_TRUE(writeFileBytes(fileName, cut(other, 20000))); }, cut(other, 20000),
       false},
      {"rewritten longer", [&] { ASSERT_TRUE(writeFileBytes(fileName, longer)); }, longer, true},
  };
  for (const Change& c : changes) reloadThenSave(c);
}

// The file at the path is another one than start-up opened.
TEST_F(FileChangedUnderTheEditor, ReloadOfAFileRemovedOrReplacedByAnother) {
  SKIP_ON_WINDOWS("a file that a program holds open is neither removed nor replaced at once");
  const Bytes other = otherScenario();
  Bytes longer = other;
  longer.insert(longer.end(), 1000, 0x77);
  const Change changes[] = {
      {"removed", [] { ASSERT_TRUE(fs::remove(fileName)); }, std::nullopt, false},
      {"replaced by a shorter file", renamedOver(cut(other, 20000)), cut(other, 20000), false},
      {"replaced by a longer scenario", renamedOver(longer), longer, true},
  };
  for (const Change& c : changes) reloadThenSave(c);
}

// SAVE writes the file at the path, whatever file that is now; the stream
// opened at start-up names one nobody sees any more.
#ifndef _WIN32  // hard links, and a file open in the editor replaced by another
TEST_F(FileChangedUnderTheEditor, SaveWritesTheFileNowAtThePath) {
  // A file with a second name cannot be replaced: it is written in place.
  startAndEdit();
  ASSERT_TRUE(writeFileBytes("replacement", otherScenario()));
  ASSERT_EQ(link("replacement", "second-name"), 0);
  ASSERT_EQ(std::rename("replacement", fileName.c_str()), 0);
  pressButton("SAVE");
  EXPECT_TRUE(saveWarned(otherScenario(), true));
  pressButton("SAVE");
  EXPECT_TRUE(saveWorked());
  EXPECT_TRUE(sameBytes(readFileBytes("second-name"), readFileBytes(fileName)));

  // Neither replaced nor written in place: the failure shows, and the
  // edits stay unsaved.
  startAndEdit();
  ASSERT_TRUE(fs::remove(fileName));
  ASSERT_TRUE(fs::create_directory(fileName));
  pressButton("SAVE");
  EXPECT_STREQ(session.panelWarning, changedText);
  pressButton("SAVE");
  EXPECT_STREQ(session.panelWarning, "SAVE FAILED");
  EXPECT_EQ(headless::windowTitle(), "fieldplan - " + fileName + " *");
  EXPECT_TRUE(fs::is_directory(fileName) && fs::is_empty(fileName));
}
#endif

// Another program wrote the file since it was loaded or saved: the first
// SAVE writes nothing and warns, with edits of its own or without; a second
// press writes. plotdrop writes in place; a rewrite within the same second
// keeps the length and the modification time.
#ifndef _WIN32  // a file open in the editor replaced by another; file times
TEST_F(FileChangedUnderTheEditor, SaveWarnsBeforeItOverwritesAnOutsideChange) {
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"plotdrop",
       [] {
         ASSERT_TRUE(writeFileBytes("new.map", patternMap()));
         const RunResult run = runTool(PLOTDROP_BIN, {"new.map", fileName});
         ASSERT_EQ(run.exitCode, 0) << run.out;
       }},
      {"another editor's SAVE", renamedOver(otherScenario())},
      {"rewritten with the same length and time",
       [] {
         struct stat before {};
         ASSERT_EQ(stat(fileName.c_str(), &before), 0);
         ASSERT_TRUE(writeFileBytes(fileName, otherScenario()));
         const timespec times[2] = {before.st_atim, before.st_mtim};
         ASSERT_EQ(utimensat(AT_FDCWD, fileName.c_str(), times, 0), 0);
       }},
  };
  for (const auto& c : changes) {
    for (const bool edited : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.what << (edited ? ", with edits" : ", without edits"));
      startAndEdit(edited);
      c.change();
      const Bytes outside = readFileBytes(fileName);
      pressButton("SAVE");
      EXPECT_TRUE(saveWarned(outside, edited));
      pressButton("SAVE");
      EXPECT_TRUE(saveWorked());
      // What was saved is what the next SAVE compares with.
      pressButton("SAVE");
      EXPECT_EQ(session.panelWarning, nullptr);
    }
  }
}
#endif

// One press is one press, however long SAVE is held; RELOAD after the
// warning loads the file as it now is, and SAVE then has nothing to ask.
#ifndef _WIN32  // a file open in the editor replaced by another
TEST_F(FileChangedUnderTheEditor, AHeldSaveWarnsOnceAndReloadTakesTheFileAsItIs) {
  startAndEdit();
  renamedOver(otherScenario())();
  const Point save = buttonPoint("SAVE");
  headless::press(save.x, save.y);
  headless::hold(5);
  headless::release();
  EXPECT_THROW(runMainLoop(), headless::ScriptExhausted);
  EXPECT_TRUE(saveWarned(otherScenario(), true));

  pressButton("RELOAD");
  EXPECT_EQ(session.panelWarning, nullptr);
  EXPECT_EQ(headless::windowTitle(), "fieldplan - " + fileName);
  EXPECT_TRUE(keptOrRead(Planes{}, otherScenario(), true));
  pressButton("SAVE");
  EXPECT_TRUE(saveWorked());
  EXPECT_TRUE(sameBytes(readFileBytes(fileName), otherScenario()));
}
#endif

// A RELOAD that read nothing changed nothing: no unsaved mark appears.
TEST_F(FileChangedUnderTheEditor, AFailedReloadLeavesTheUnsavedMarkAsItWas) {
  headless::reset();
  ASSERT_TRUE(writeFileBytes(fileName, sampleScenario()));
  runUntilScriptEnds({fileName});
  ASSERT_TRUE(writeFileBytes(fileName, cut(sampleScenario(), 30)));
  pressButton("RELOAD");
  EXPECT_STREQ(session.panelWarning, "RELOAD FAILED");
  EXPECT_EQ(headless::windowTitle(), "fieldplan - " + fileName);
}

// A FIFO or a folder put at the path: SAVE and RELOAD fail at once and say
// so (open would wait on the FIFO for a writer that never comes); once it is
// gone, SAVE creates the file as after a plain delete, and RELOAD reads it.
#ifndef _WIN32  // FIFOs, and a file open in the editor renamed
TEST_F(FileChangedUnderTheEditor, AFifoOrAFolderAtThePathFailsSaveUntilItIsGone) {
  alarm(60);  // a hang ends the test run instead of stalling it
  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "a FIFO" : "a folder");
    startAndEdit();
    ASSERT_EQ(std::rename(fileName.c_str(), "scen.bak"), 0);
    ASSERT_EQ(fifo ? mkfifo(fileName.c_str(), 0644) : mkdir(fileName.c_str(), 0755), 0);
    pressButton("SAVE");
    EXPECT_STREQ(session.panelWarning, changedText);
    pressButton("SAVE");
    EXPECT_STREQ(session.panelWarning, "SAVE FAILED");
    pressButton("RELOAD");
    EXPECT_STREQ(session.panelWarning, "RELOAD FAILED");
    EXPECT_EQ(headless::windowTitle(), "fieldplan - " + fileName + " *");
    EXPECT_TRUE(fifo ? fs::is_fifo(fileName) : fs::is_directory(fileName));

    ASSERT_TRUE(fs::remove(fileName));
    pressButton("SAVE");
    EXPECT_TRUE(saveWorked());
    pressButton("RELOAD");
    EXPECT_EQ(session.panelWarning, nullptr);
    fs::remove("scen.bak");
  }
  alarm(0);
}
#endif

TEST_F(FileChangedUnderTheEditor, SaveAfterTheFileVanished) {
  startAndEdit();
  ASSERT_TRUE(fs::remove(fileName));
  pressButton("SAVE");
  EXPECT_TRUE(saveWorked());
}

// A file whose planes share bytes with each other or with the index passes
// start-up's checks. Either start-up refuses it untouched, or a SAVE that
// reports success leaves a file that holds what the editor shows.
TEST_F(FileChangedUnderTheEditor, SaveOfAFileWhosePlanesOverlap) {
  const Bytes good = sampleScenario();
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"MAP plane on the header", with32(good, entryAt(0), 0)},
      {"MAP plane inside the index", with32(good, entryAt(0), 30)},
      {"OVERLAY at the MAP plane's offset", with32(good, entryAt(1), 54)},
      {"OVERLAY half over the MAP plane", with32(good, entryAt(1), 54 + 4096)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    headless::reset();
    ASSERT_TRUE(writeFileBytes(fileName, c.file));
    std::vector<std::string> args = {"fieldplan", fileName};
    char* argv[] = {args[0].data(), args[1].data(), nullptr};
    testing::internal::CaptureStdout();
    const int started = startEditor(2, argv);
    const std::string output = testing::internal::GetCapturedStdout();
    if (started != keepRunning) {
      EXPECT_EQ(started, 1) << output;
      EXPECT_TRUE(sameBytes(readFileBytes(fileName), c.file));
      continue;
    }
    editEveryPlane();
    pressButton("SAVE");
    EXPECT_TRUE(saveWorked());
  }
}

}  // namespace
}  // namespace editortest
