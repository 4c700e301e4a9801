// A game archive of more than 4 GB (a sparse file), with maps past 2 GiB
// and just below the 4 GiB its 32-bit offsets reach: every tool that reads
// or writes an archive's maps finds them there. A 32-bit seek (long on
// Windows) fails on each.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fileio.h"
#include "sample_data.h"
#include "system_files.h"
#include "test_support.h"
#include "tool_support.h"

namespace {

constexpr uint32_t pastTwoGiB = 0x80000010;
constexpr uint32_t belowFourGiB = 0xFFFFC000;  // its 8192 bytes end 8 KiB below 4 GiB
constexpr long long archiveLength = 0x110000000LL;  // 4.25 GiB

bool writeAt(FILE* file, long long offset, const Bytes& bytes) {
  return seekFile(file, offset, SEEK_SET) == 0 && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

Bytes readAt(const std::string& path, long long offset, size_t length) {
  Bytes bytes(length);
  FileHandle file(openFile(path.c_str(), "rb"));
  if (!file || seekFile(file.get(), offset, SEEK_SET) != 0 ||
      std::fread(bytes.data(), 1, length, file.get()) != length)
    return {};
  return bytes;
}

// Two map records; the file is written only where it holds something.
bool writeLargeArchive(const std::string& path, const Bytes& firstMap, const Bytes& secondMap) {
  const uint32_t dataStart = 6 + 2 * 12;
  Bytes head(dataStart, 0);
  head[0] = 2;
  const uint32_t offsets[] = {pastTwoGiB, belowFourGiB};
  for (int record = 0; record < 2; ++record) {
    uint8_t* entry = head.data() + 6 + 12 * record;
    putLe32(entry, 0x1001u + static_cast<uint32_t>(record));
    putLe32(entry + 4, offsets[record] - dataStart);
    putLe32(entry + 8, 8192);
  }
  FileHandle file(openFile(path.c_str(), "wb"));
  return file && writeAt(file.get(), 0, head) && writeAt(file.get(), pastTwoGiB, firstMap) &&
         writeAt(file.get(), belowFourGiB, secondMap) && writeAt(file.get(), archiveLength - 1, Bytes{0}) &&
         std::fclose(file.release()) == 0;
}

Bytes mapBytes(int variant) {
  Plane cells;
  drawSampleMap(variant, cells);
  return planeBytesOf(cells);
}

TEST(LargeArchive, ToolsReachMapsUpTo4GiBInAFileOver4GB) {
  ScratchDir dir;
  const std::string archive = dir.path("large.mix");
  const Bytes first = mapBytes(0), second = mapBytes(1);
  if (!writeLargeArchive(archive, first, second)) GTEST_SKIP() << "no room for a sparse file of 4.25 GiB here";
  ASSERT_EQ(fileLength(archive.c_str()), archiveLength);

  const RunResult list = runProgram(ARCHLIST_BIN, {"--maps", archive});
  EXPECT_EQ(list.exitCode, 0);
  EXPECT_NE(list.out.find(" 0x80000010     map -\n"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find(" 0xffffc000     map -\n"), std::string::npos) << list.out;

  // The picture of the map below 4 GiB is the picture of its bytes.
  ASSERT_TRUE(writeFileBytes(dir.path("second.map"), second));
  EXPECT_EQ(runProgram(PLOTSHOT_BIN, {"--offset", "ffffc000", archive, dir.path("archive.png")}).exitCode, 0);
  EXPECT_EQ(runProgram(PLOTSHOT_BIN, {dir.path("second.map"), dir.path("map.png")}).exitCode, 0);
  EXPECT_FALSE(readFileBytes(dir.path("map.png")).empty());
  EXPECT_TRUE(sameBytes(readFileBytes(dir.path("archive.png")), readFileBytes(dir.path("map.png"))));

  // archswap writes past 2 GiB, and there only.
  ASSERT_TRUE(writeFileBytes(dir.path("new.map"), patternMap()));
  const RunResult swap = runProgram(ARCHSWAP_BIN, {archive, dir.path("new.map")}, "80000010\n");
  EXPECT_EQ(swap.exitCode, 0) << swap.out;
  EXPECT_TRUE(sameBytes(readAt(archive, pastTwoGiB, 8192), patternMap()));
  EXPECT_TRUE(sameBytes(readAt(archive, belowFourGiB, 8192), second));
  EXPECT_EQ(fileLength(archive.c_str()), archiveLength);
}

}  // namespace
