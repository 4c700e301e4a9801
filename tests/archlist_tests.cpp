// archlist on the sample archive, and its command line and refusals.
#include <gtest/gtest.h>

#include "test_support.h"

namespace {

using ArchlistTest = InScratchDir;

// Every listing, the map-only one too, starts with this column line; archive_offset is data_offset
// plus the header and index ahead of the data, 0x7e = 126 bytes for the sample's ten records.
const std::string header = "record         id data_offset       size archive_offset map shared_with\n";
// The ten records of the sample archive (sample_data.h), one line each.
const std::vector<std::string> sampleLines = {
    "     0 0x00001001           0       8192 0x7e           map -\n",
    "     1 0x00001002        8192       4096 0x207e         -   -\n",
    "     2 0x00001003       12288       8192 0x307e         map 6\n",
    "     3 0x00001004       20480      73728 0x507e         -   -\n",
    "     4 0x00001005       94208       8193 0x1707e        -   -\n",
    "     5 0x00001006      107064       8192 0x1a2b6        map -\n",
    "     6 0x00001007       12288       8192 0x307e         map 2\n",
    "     7 0x00001008      115256       8192 0x1c2b6        map -\n",
    "     8 0x00001009      123448        100 0x1e2b6        -   -\n",
    "     9 0x0000100a      123548       8192 0x1e31a        -   -\n",
};

// Expected output for the records named, in the order given; each number indexes sampleLines, so
// it must lie in 0 to 9.
std::string linesOf(std::initializer_list<int> records) {
  std::string text = header;
  for (int record : records) text += sampleLines[static_cast<size_t>(record)];
  return text;
}

// --maps keeps only the lines whose map column says "map", records 0, 2, 5, 6 and 7, and may stand
// before or after the archive's name.
TEST_F(ArchlistTest, ListsEveryRecordOrOnlyTheMaps) {
  ASSERT_TRUE(writeFileBytes("general.mix", sampleArchive()));
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"general.mix"}, linesOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9})},
      {{"--maps", "general.mix"}, linesOf({0, 2, 5, 6, 7})},
      {{"general.mix", "--maps"}, linesOf({0, 2, 5, 6, 7})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const RunResult run = runProgram(ARCHLIST_BIN, c.args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, c.out);
  }
}

// Items 2 and 3 bring no bytes of their own, and the listing shows them at record 0's data offset
// and size; the first other record at offset 0 is 2 for record 0, and 0 for records 2 and 3.
TEST_F(ArchlistTest, ASharedOffsetNamesTheFirstOtherRecordThere) {
  Plane cells;
  // A drawn plane makes record 0 a map of 8192 bytes.
  drawSampleMap(1, cells);
  std::vector<ArchiveItem> items(4);
  items[0] = {1, planeBytesOf(cells)};
  // Ten bytes of 1 are listed with "-" in the map column, since no map has that size.
  items[1] = {2, Bytes(10, 1)};
  items[2] = {3, {}, -1, -1, 0};
  items[3] = {4, {}, -1, -1, 0};
  ASSERT_TRUE(writeFileBytes("general.mix", buildArchive(items)));
  const RunResult run = runProgram(ARCHLIST_BIN, {"general.mix"});
  EXPECT_EQ(run.exitCode, 0);
  // With four records the header and index take 0x36 = 54 bytes, 72 fewer than the sample's ten,
  // so each record's index entry takes 12: record 1 sits at 8192 + 54 = 0x2036.
  EXPECT_EQ(run.out, header +
                         "     0 0x00000001           0       8192 0x36           map 2\n"
                         "     1 0x00000002        8192         10 0x2036         -   -\n"
                         "     2 0x00000003           0       8192 0x36           map 0\n"
                         "     3 0x00000004           0       8192 0x36           map 0\n");
}

// Refusals go to standard error, so that a listing piped on holds none.
TEST_F(ArchlistTest, RefusesAsTilescopeDoesAndKnowsItsCommandLine) {
  ASSERT_TRUE(writeFileBytes("general.mix", sampleArchive()));
  ASSERT_TRUE(writeFileBytes("short.mix", cut(sampleArchive(), 20)));
  // One record of 100 zero bytes holds no map, so --maps has nothing to list and refuses.
  ASSERT_TRUE(writeFileBytes("mapless.mix", buildArchive({{1, Bytes(100, 0)}})));
  const struct {
    std::vector<std::string> args;
    int exitCode;
    std::string err;
  } cases[] = {
      {{}, 2, "Usage: archlist [--maps] general.mix\n"},
      {{"general.mix", "general.mix"}, 2, "Usage: archlist [--maps] general.mix\n"},
      {{"--map", "general.mix"}, 2, "Usage: archlist [--maps] general.mix\n"},
      {{"missing.mix"}, 1, "Can't open file missing.mix.\n"},
      {{"short.mix"}, 1, "The file short.mix ends inside its header or index: it is not a game archive.\n"},
      {{"--maps", "mapless.mix"}, 1, "The file mapless.mix holds no map.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const RunResult run = runProgram(ARCHLIST_BIN, c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
}

}  // namespace
