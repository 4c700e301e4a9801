// plotshot's command line and refusals: every refused run leaves no picture
// (or the old one, untouched) and says why on standard error, and a full
// disk leaves no half picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"
#include "tiny_filesystem.h"

namespace {

namespace fs = std::filesystem;

using PlotshotTest = InScratchDir;

// Every refusal of the command line prints exactly this and exits 2; refusals of files exit 1 with
// their own message.
const std::string usage = "Usage: plotshot [--scale N] [--plane NAME | --offset HEX | --all] INPUT OUTPUT.png\n";
const Bytes pngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// More than the 8 signature bytes is required, so a file holding only the signature does not pass.
bool isPng(const std::string& path) {
  const Bytes bytes = readFileBytes(path);
  return bytes.size() > 8 && Bytes(bytes.begin(), bytes.begin() + 8) == pngSignature;
}

TEST_F(PlotshotTest, WritesAPictureOfEachKindOfInput) {
  const Bytes archive = sampleArchive();
  ASSERT_TRUE(writeFileBytes("general.mix", archive));
  ASSERT_TRUE(writeFileBytes("scen.dat", sampleScenario()));
  ASSERT_TRUE(writeFileBytes("road.map", patternMap()));
  ASSERT_TRUE(writeFileBytes("old.png", Bytes(100000, 7)));  // replaced whole
  // Options may follow the files (--scale 8 after general.mix), the offset is hexadecimal with
  // leading spaces allowed, and -- ends the options; each run overwrites the same old.png.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"road.map", "old.png"},
           {"scen.dat", "--plane", "TERRAIN", "old.png"},
           {"--offset", "  7e", "general.mix", "old.png"},
           {"--all", "general.mix", "--scale", "8", "old.png"},
           {"--", "road.map", "old.png"},
       }) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    const RunResult run = runProgram(PLOTSHOT_BIN, args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(isPng("old.png"));
  }
}

TEST_F(PlotshotTest, RefusesWithoutLeavingAPicture) {
  ASSERT_TRUE(writeFileBytes("general.mix", sampleArchive()));
  ASSERT_TRUE(writeFileBytes("road.map", patternMap()));
  ASSERT_TRUE(writeFileBytes("short.mix", cut(sampleArchive(), 3)));
  ASSERT_TRUE(writeFileBytes("mapless.mix", buildArchive({{1, Bytes(100, 0)}})));
  ASSERT_TRUE(writeFileBytes("short.dat", cut(sampleScenario(), 30)));
  ASSERT_TRUE(writeFileBytes("five.dat", with16(sampleScenario(), 0, 5)));
  ASSERT_TRUE(writeFileBytes("cut.dat", cut(sampleScenario(), 49000)));
  // Offsets must be hexadecimal, whole and below 2^32 (100000000 is one over). --offset and
  // --plane each conflict with --all, and an unknown plane name such as roads is a usage error. A
  // plane a map file lacks exits 2 with its own message, not the usage text.
  const struct {
    std::vector<std::string> args;
    int exitCode;
    std::string err;
  } cases[] = {
      {{}, 2, usage},
      {{"road.map"}, 2, usage},
      {{"road.map", "out.png", "third"}, 2, usage},
      {{"--scale", "0", "road.map", "out.png"}, 2, usage},
      {{"--scale", "9", "road.map", "out.png"}, 2, usage},
      {{"road.map", "out.png", "--scale"}, 2, usage},
      {{"--plane", "roads", "road.map", "out.png"}, 2, usage},
      {{"--offset", "zz", "general.mix", "out.png"}, 2, usage},
      {{"--offset", "7eg", "general.mix", "out.png"}, 2, usage},
      {{"--offset", "100000000", "general.mix", "out.png"}, 2, usage},
      {{"--offset", "7e", "--all", "general.mix", "out.png"}, 2, usage},
      {{"--plane", "units", "--all", "general.mix", "out.png"}, 2, usage},
      {{"--colour", "road.map", "out.png"}, 2, usage},
      {{"--plane", "units", "road.map", "out.png"}, 2, "File road.map is a map file: it has no units plane.\n"},
      {{"missing.map", "out.png"}, 1, "Can't open file missing.map.\n"},
      {{"road.map", "road.map"}, 1, "The picture would be written over its input road.map.\n"},
      {{"road.map", "no/such/folder.png"}, 1, "Couldn't create file no/such/folder.png.\n"},
      // Scenario files the editor refuses.
      {{"short.dat", "out.png"}, 1, "The file short.dat is too short for a scenario's header and index.\n"},
      {{"five.dat", "out.png"}, 1, "The file five.dat does not have the 6 index entries of a scenario.\n"},
      {{"cut.dat", "out.png"}, 1, "The file cut.dat is cut short: a plane of its index lies outside it.\n"},
      // Archives tilescope refuses, and offsets that are no map of it.
      {{"--all", "short.mix", "out.png"}, 1,
       "The file short.mix ends inside its header or index: it is not a game archive.\n"},
      {{"--all", "mapless.mix", "out.png"}, 1, "The file mapless.mix holds no map.\n"},
      {{"--offset", "1a2b8", "general.mix", "out.png"}, 1, "No map of general.mix starts at offset 0x1a2b8.\n"},
      {{"--offset", "207e", "general.mix", "out.png"}, 1, "No map of general.mix starts at offset 0x207e.\n"},
      {{"--offset", "1e31a", "general.mix", "out.png"}, 1, "No map of general.mix starts at offset 0x1e31a.\n"},
      {{"general.mix", "out.png"}, 1, "The file general.mix does not have the 6 index entries of a scenario.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const RunResult run = runProgram(PLOTSHOT_BIN, c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
    // Checked after each case, so the run that created out.png is the one reported.
    EXPECT_FALSE(fs::exists("out.png"));
  }
  // road.map survived the run that named it as its own output, and the missing folder was not
  // created.
  EXPECT_TRUE(sameBytes(readFileBytes("road.map"), patternMap()));
  EXPECT_FALSE(fs::exists("no"));
}

// A picture written to standard output, a file or a pipe, is the picture
// and nothing else; a refusal writes nothing there.
TEST_F(PlotshotTest, WritesToStandardOutputAndDownAPipe) {
  SKIP_ON_WINDOWS("/dev/stdout and a shell");
  ASSERT_TRUE(writeFileBytes("road.map", patternMap()));
  ASSERT_EQ(runProgram(PLOTSHOT_BIN, {"road.map", "file.png"}).exitCode, 0);
  const Bytes picture = readFileBytes("file.png");

  // /dev/stdout is taken as an ordinary output path; what arrives must match the picture written
  // to a file byte for byte, with nothing else mixed in.
  RunResult run = runProgram(PLOTSHOT_BIN, {"road.map", "/dev/stdout"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(sameBytes(Bytes(run.out.begin(), run.out.end()), picture));

  // sh runs plotshot as $0 with the remaining words as $@, writes its exit code to the file code,
  // and sends its output through cat, so the picture goes down a pipe, which cannot seek.
  run = runProgram("sh", {"-c", "{ \"$0\" \"$@\"; echo $? >code; } | cat >piped.png", PLOTSHOT_BIN, "road.map",
                          "/dev/stdout"});
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(sameBytes(readFileBytes("code"), Bytes{'0', '\n'}));
  EXPECT_TRUE(sameBytes(readFileBytes("piped.png"), picture));

  // A refusal aimed at /dev/stdout still prints nothing there.
  run = runProgram(PLOTSHOT_BIN, {"missing.map", "/dev/stdout"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "Can't open file missing.map.\n");
}

TEST(PlotshotFullDisk, AFailedWriteLeavesTheOldPictureWhole) {
  // A 512 KiB file system, filled after the old picture is placed, so plotshot runs out of room
  // while writing a scale-4 sheet.
  TinyFilesystem disk{512 * 1024};
  if (!disk.available()) GTEST_SKIP() << "no right to mount a file system here";
  ScratchDir elsewhere;
  const std::string archive = elsewhere.path("general.mix"), picture = disk.path("sheet.png");
  ASSERT_TRUE(writeFileBytes(archive, sampleArchive()));
  ASSERT_TRUE(writeFileBytes(picture, Bytes(1000, 7)));
  disk.fill();

  const RunResult run = runProgram(PLOTSHOT_BIN, {"--all", "--scale", "4", archive, picture});
  EXPECT_EQ(run.exitCode, 1);
  // rfind at position 0 checks only that the message starts with this text; the reason after the
  // name is left open.
  EXPECT_EQ(run.err.rfind("Couldn't write file " + picture, 0), 0u) << run.err;
  EXPECT_TRUE(sameBytes(readFileBytes(picture), Bytes(1000, 7)));
  // No temporary file remains beside the picture.
  EXPECT_EQ(disk.names(), std::vector<std::string>{"sheet.png"});
}

}  // namespace
