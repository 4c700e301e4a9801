// The map tools on a full disk. plotlift writes a whole new map file, so it
// must fail cleanly and keep the old one; archswap and plotdrop overwrite
// bytes the file already has, which takes no room, so they must succeed.
#include <gtest/gtest.h>

#include "test_support.h"
#include "tiny_filesystem.h"

namespace {

class FullDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!disk.available()) GTEST_SKIP() << "no right to mount a file system here";
  }
  TinyFilesystem disk{512 * 1024};
  ScratchDir elsewhere;
};

TEST_F(FullDiskTest, PlotliftFailsAndKeepsTheOldMapFile) {
  const std::string scenario = elsewhere.path("scen.dat"), map = disk.path("scen.map");
  ASSERT_TRUE(writeFileBytes(scenario, sampleScenario()));
  ASSERT_TRUE(writeFileBytes(map, patternMap()));
  disk.fill();

  RunResult run = runProgram(PLOTLIFT_BIN, {scenario, map});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "Couldn't write file " + map + ". Exiting.\n");
  EXPECT_TRUE(sameBytes(readFileBytes(map), patternMap()));
  EXPECT_EQ(disk.names(), std::vector<std::string>{"scen.map"});

  disk.makeRoom();
  run = runProgram(PLOTLIFT_BIN, {scenario, map});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  const Bytes scenarioBytes = sampleScenario();
  EXPECT_TRUE(sameBytes(readFileBytes(map), Bytes(scenarioBytes.begin() + 54, scenarioBytes.begin() + 54 + 8192)));
}

TEST_F(FullDiskTest, ArchswapAndPlotdropWriteInPlace) {
  const std::string archive = disk.path("general.mix"), scenario = disk.path("scen.dat");
  const std::string map = elsewhere.path("new.map");
  ASSERT_TRUE(writeFileBytes(archive, sampleArchive()));
  ASSERT_TRUE(writeFileBytes(scenario, sampleScenario()));
  ASSERT_TRUE(writeFileBytes(map, patternMap()));
  disk.fill();

  RunResult run = runProgram(ARCHSWAP_BIN, {archive, map}, "1a2b6\n");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_TRUE(sameBytes(readFileBytes(archive), patched(sampleArchive(), sampleArchiveMapOffset, patternMap())));

  run = runProgram(PLOTDROP_BIN, {map, scenario});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_TRUE(sameBytes(readFileBytes(scenario), patched(sampleScenario(), 54, patternMap())));
}

}  // namespace
