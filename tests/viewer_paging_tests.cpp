// Paging through the archive's map entries, and saving the map shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include "graphics.h"
#include "handle_event.h"
#include "headless.h"
#include "input.h"
#include "keys.h"
#include "viewer_session.h"
#include "viewer_support.h"

namespace viewertest {
namespace {

// Map k: every cell 0x0100 * k + 0x20 + k, so the bytes tell the maps apart;
// maps alternate between dark (template 0x20..) and light grey cells.
Bytes numberedMap(int k) {
  uint16_t value = static_cast<uint16_t>(0x0100 * k + (k % 2 ? 0x50 : 0x20) + k);
  return mapBytes(value);
}

class ViewerPagingTest : public ViewerTest {
 protected:
  // Writes an archive of `count` numbered maps as general.mix.
  void writeMaps(int count) {
    std::vector<Bytes> maps;
    for (int k = 0; k < count; ++k) maps.push_back(numberedMap(k));
    ASSERT_TRUE(writeFileBytes("general.mix", archiveOfMaps(maps)));
  }
  // The archive offset of map k in an archive of `count` maps.
  static uint32_t offsetOf(int k, int count) { return 6 + 12 * count + 8192 * k; }

  // Map k of `count` is on screen and in the state, the cursor at (x, y).
  void expectShown(int k, int count, int x = 0, int y = 0) {
    EXPECT_EQ(viewer.mapIndex, k);
    EXPECT_EQ(viewer.mapOffset, offsetOf(k, count));
    EXPECT_EQ(planeBytesOf(viewer.mapCells), numberedMap(k));
    EXPECT_TRUE(areaIs(7 * 30 + 1, 7 * 30 + 1, 7 * 30 + 6, 7 * 30 + 6, k % 2 ? 30 : 32));
    EXPECT_TRUE(areaIs(7 * x, 7 * y, 7 * x + 7, 7 * y, 72));
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", offsetOf(k, count));
    EXPECT_TRUE(textShown(540, 170, text));
    std::snprintf(text, sizeof text, "%x", k);
    EXPECT_TRUE(textShown(590, 90, text));
    EXPECT_EQ(headless::windowTitle(), "tilescope - general.mix - map " + std::to_string(k + 1) +
                                           " of " + std::to_string(count));
  }
};

enum Step { Next, Prev, RightArrow, LeftArrow, RightClickNext, MiddleClickPrev, WheelTowards, WheelAway };

void script(Step step) {
  switch (step) {
    case Next: return headless::click(nextX, nextY);
    case Prev: return headless::click(prevX, prevY);
    case RightArrow: return headless::key(keyRight);
    case LeftArrow: return headless::key(keyLeft);
    case RightClickNext: return headless::click(nextX, nextY, 2);
    case MiddleClickPrev: return headless::click(prevX, prevY, 4);
    case WheelTowards: return headless::wheel(1);
    case WheelAway: return headless::wheel(-1);
  }
}

TEST_F(ViewerPagingTest, PagesWrapRoundAndKeepTheCursor) {
  struct Case {
    int count;
    std::vector<Step> steps;
    int shown;
  } const cases[] = {
      {3, {Next}, 1},
      {3, {Next, Next}, 2},
      {3, {Next, Next, Next}, 0},
      {3, {Prev}, 2},
      {3, {Prev, Prev, Prev}, 0},
      {3, {Next, Prev}, 0},
      {3, {RightArrow, RightArrow}, 2},
      {3, {LeftArrow}, 2},
      {3, {RightClickNext}, 1},
      {3, {MiddleClickPrev}, 2},
      {3, {WheelTowards}, 1},
      {3, {WheelAway}, 2},
      {3, {WheelTowards, WheelTowards, WheelAway}, 1},
      {1, {Next}, 0},
      {1, {Prev, Prev}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " maps, " << c.steps.size() << " steps to map "
                                    << c.shown);
    headless::reset();
    writeMaps(c.count);
    headless::click(7 * 5 + 3, 7 * 2 + 3);
    for (Step step : c.steps) script(step);
    runUntilScriptEnds({"general.mix"});
    expectShown(c.shown, c.count, 5, 2);
    EXPECT_TRUE(textShown(590, 130, "133"));
  }
}

TEST_F(ViewerPagingTest, OnlyEntriesOfExactly8192BytesInsideTheArchiveAreMaps) {
  std::vector<ArchiveItem> items{
      {.id = 1, .data = numberedMap(0)},
      {.id = 2, .data = Bytes(8193, 0x31)},
      {.id = 3, .data = Bytes(8192 + 65536, 0x32)},  // 8192 in its low 16 bits
      {.id = 4, .data = Bytes(4096, 0x33)},
      {.id = 5, .data = numberedMap(1)},
      {.id = 6, .data = Bytes(100, 0x34), .declaredSize = 8192},  // runs past the end
  };
  Bytes archive = buildArchive(items);
  ASSERT_TRUE(writeFileBytes("general.mix", archive));
  const uint32_t dataStart = 6 + 12 * 6;
  const uint32_t second = dataStart + 8192 + 8193 + 8192 + 65536 + 4096;

  headless::click(nextX, nextY);
  runUntilScriptEnds({"general.mix"});
  ASSERT_EQ(viewer.mapCount, 2);
  EXPECT_EQ(viewer.mapEntries[0].id, 1u);
  EXPECT_EQ(viewer.mapEntries[1].id, 5u);
  EXPECT_EQ(viewer.mapOffset, second);
  EXPECT_EQ(planeBytesOf(viewer.mapCells), numberedMap(1));
  EXPECT_EQ(headless::windowTitle(), "tilescope - general.mix - map 2 of 2");

  headless::reset();
  headless::click(nextX, nextY);
  headless::click(nextX, nextY);
  runUntilScriptEnds({"general.mix"});
  EXPECT_EQ(viewer.mapIndex, 0);
  EXPECT_EQ(viewer.mapOffset, dataStart);
}

TEST_F(ViewerPagingTest, HoldingNextPagesOncePerPressFeedback) {
  writeMaps(12);
  headless::press(nextX, nextY);
  headless::hold(5);
  headless::release();
  runUntilScriptEnds({"general.mix"});
  // Every page followed one 100 ms feedback of NEXT, and nothing else waited.
  const long pages = headless::delayTotalMs() / 100;
  EXPECT_GE(pages, 5);
  EXPECT_EQ(headless::delayTotalMs() % 100, 0);
  EXPECT_EQ(viewer.mapIndex, pages % 12);
  expectShown(viewer.mapIndex, 12);
}

// A press held on NEXT pages on; slid onto PREV, SAVE or CLOSE it presses
// nothing there; begun on the map it follows the pointer across the map only.
TEST_F(ViewerPagingTest, AHeldPressActsOnlyWhereItBegan) {
  writeMaps(12);
  headless::press(nextX, nextY);
  headless::move(prevX, prevY);
  headless::hold(3);
  headless::move(closeX, closeY);
  headless::release();
  headless::press(7 * 5 + 3, 7 * 6 + 3);
  headless::move(7 * 9 + 3, 7 * 8 + 3);
  headless::move(saveX, saveY);
  headless::move(closeX, closeY);
  headless::release();
  runUntilScriptEnds({"general.mix", "out.map"});
  EXPECT_EQ(viewer.running, 1);
  expectShown(1, 12, 9, 8);
  EXPECT_EQ(std::filesystem::file_size("out.map"), 0u) << "SAVE was never pressed";
}

class ViewerSaveTest : public ViewerPagingTest {};

TEST_F(ViewerSaveTest, SaveWritesTheMapShownAtOnce) {
  writeMaps(3);
  headless::click(saveX, saveY);
  runUntilScriptEnds({"general.mix", "out.map"});
  // Still running: the bytes are on disk already, not waiting for shutdown.
  EXPECT_EQ(readFileBytes("out.map"), numberedMap(0));
}

TEST_F(ViewerSaveTest, SaveTwiceWithNextBetweenLeavesTheSecondMap) {
  writeMaps(3);
  headless::click(saveX, saveY);
  headless::click(nextX, nextY);
  headless::key(0x1F73);  // s
  headless::key(keyEscape);
  ViewerRun run = runViewer({"general.mix", "out.map"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(readFileBytes("out.map"), numberedMap(1));
}

TEST_F(ViewerSaveTest, SaveOverwritesAnEmptyOrWholeMapFile) {
  for (size_t length : {size_t{0}, size_t{8192}}) {
    SCOPED_TRACE(length);
    headless::reset();
    writeMaps(2);
    ASSERT_TRUE(writeFileBytes("new.map", Bytes(length, 0xEE)));
    headless::click(prevX, prevY);
    headless::click(saveX, saveY);
    headless::key(keyEscape);
    EXPECT_EQ(runViewer({"general.mix"}).code, 0);
    EXPECT_EQ(readFileBytes("new.map"), numberedMap(1));
  }
}

TEST_F(ViewerSaveTest, SaveChangesNothingOnScreen) {
  writeMaps(2);
  headless::click(100, 100);
  runUntilScriptEnds({"general.mix"});
  std::vector<uint8_t> before(frameBuffer(), frameBuffer() + screenWidth * screenHeight);

  headless::reset();
  headless::click(100, 100);
  headless::click(saveX, saveY);
  runUntilScriptEnds({"general.mix"});
  EXPECT_TRUE(std::equal(before.begin(), before.end(), frameBuffer()));
}

TEST_F(ViewerSaveTest, FailedSaveIsShownUnderTheMap) {
  writeMaps(1);
  headless::click(saveX, saveY);
  runUntilScriptEnds({"general.mix", "/dev/full"});
  EXPECT_TRUE(textShown(4, 458, "Map file not saved: No space left on device", 15, 0));
}

TEST_F(ViewerSaveTest, NothingIsWrittenWithoutSave) {
  writeMaps(2);
  const Bytes old(8192, 0xEE);
  ASSERT_TRUE(writeFileBytes("kept.map", old));
  const Bytes archive = readFileBytes("general.mix");
  headless::click(nextX, nextY);
  headless::key(keyEscape);
  EXPECT_EQ(runViewer({"general.mix", "kept.map"}).code, 0);
  EXPECT_EQ(readFileBytes("kept.map"), old);
  EXPECT_EQ(readFileBytes("general.mix"), archive);

  // A map file that did not exist is created, empty until the first SAVE.
  headless::reset();
  headless::key(keyEscape);
  EXPECT_EQ(runViewer({"general.mix", "fresh.map"}).code, 0);
  EXPECT_TRUE(std::filesystem::exists("fresh.map"));
  EXPECT_EQ(std::filesystem::file_size("fresh.map"), 0u);
}

// One press of SAVE straight to the viewer, as its main loop hands it on;
// `held`: a repeat of the press before.
void pressSave(bool held = false) {
  InputEvent event;
  event.kind = MouseInput;
  event.x = saveX;
  event.y = saveY;
  event.buttons = 1;
  event.flags = held ? RepeatedInput : 0;
  handleEvent(event);
}

void pressNext() {
  InputEvent event;
  event.kind = KeyInput;
  event.key = keyRight;
  handleEvent(event);
}

const std::string changedText = "The map file changed on disk: SAVE again to overwrite it";

testing::AssertionResult statusLineEmpty() { return areaIs(0, 452, screenWidth - 1, screenHeight - 1, 0); }

// SAVE writes the map file now at the path, as other programs left it. A
// file removed or emptied holds nothing to lose; a map another program wrote
// there, in place or as a new file, is overwritten only by a second press
// right after the first; a file that is no map file, a FIFO or a folder is
// left as it is. The line under the map says what happened.
TEST_F(ViewerSaveTest, SaveWritesTheMapFileNowAtThePath) {
  enum Outcome { Written, Warned, Refused };
  const struct {
    const char* what;
    std::function<void()> change;
    Outcome outcome;
    std::string status;  // the start of the line under the map
  } cases[] = {
      {"emptied", [] { std::filesystem::resize_file("out.map", 0); }, Written, ""},
      {"rewritten with the same map", [] { ASSERT_TRUE(writeFileBytes("out.map", numberedMap(0))); }, Written, ""},
      {"rewritten in place with another map", [] { ASSERT_TRUE(writeFileBytes("out.map", patternMap())); }, Warned,
       changedText},
#ifndef _WIN32  // a file that a program holds open is neither removed nor replaced at once
      {"removed", [] { ASSERT_TRUE(std::filesystem::remove("out.map")); }, Written, ""},
      {"replaced by another map",
       [] {
         ASSERT_TRUE(writeFileBytes("other.map", patternMap()));
         std::filesystem::rename("other.map", "out.map");
       },
       Warned, changedText},
      {"replaced by a Scenario file",
       [] {
         ASSERT_TRUE(writeFileBytes("other.map", sampleScenario()));
         std::filesystem::rename("other.map", "out.map");
       },
       Refused, "Map file not saved: it is 49206 bytes long, no map file"},
      {"replaced by a folder",
       [] {
         std::filesystem::remove("out.map");
         std::filesystem::create_directory("out.map");
       },
       Refused, "Map file not saved: "},
      {"replaced by a FIFO",
       [] {
         std::filesystem::remove("out.map");
         ASSERT_EQ(mkfifo("out.map", 0644), 0);
       },
       Refused, "Map file not saved: "},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    headless::reset();
    writeMaps(2);
    std::filesystem::remove_all("out.map");
    headless::click(saveX, saveY);
    runUntilScriptEnds({"general.mix", "out.map"});
    ASSERT_EQ(readFileBytes("out.map"), numberedMap(0));
    c.change();
    const bool regular = std::filesystem::is_regular_file("out.map");
    const Bytes before = regular ? readFileBytes("out.map") : Bytes{};

    pressSave();
    if (c.outcome == Written) {
      EXPECT_TRUE(statusLineEmpty());
      EXPECT_EQ(readFileBytes("out.map"), numberedMap(0));
      continue;
    }
    EXPECT_TRUE(textShown(4, 458, c.status, 15, 0, c.outcome == Warned));
    if (regular) {
      EXPECT_EQ(readFileBytes("out.map"), before);
    }
    if (c.outcome == Refused) {
      EXPECT_TRUE(regular || !std::filesystem::is_regular_file("out.map"));
      continue;
    }
    // A held SAVE is one press; any other event takes the warning away, and
    // the next SAVE warns again; only a second press right after writes.
    pressSave(true);
    EXPECT_EQ(readFileBytes("out.map"), before);
    pressNext();
    EXPECT_TRUE(statusLineEmpty());
    pressSave();
    EXPECT_TRUE(textShown(4, 458, c.status, 15, 0));
    EXPECT_EQ(readFileBytes("out.map"), before);
    pressSave();
    EXPECT_TRUE(statusLineEmpty());
    EXPECT_EQ(readFileBytes("out.map"), numberedMap(1));
    // What was saved is what the next SAVE compares with.
    pressSave();
    EXPECT_TRUE(statusLineEmpty());
  }
  std::filesystem::remove_all("out.map");
}

#ifdef _WIN32
// The map file moved aside and a new one put at its path by a program that
// shares it with nobody: SAVE says the file is in use, writes nothing, and
// gets through once the other program lets go.
TEST_F(ViewerSaveTest, SaveIntoAMapFileAnotherProgramHoldsSaysItIsInUse) {
  writeMaps(2);
  headless::click(saveX, saveY);
  runUntilScriptEnds({"general.mix", "out.map"});
  std::filesystem::rename("out.map", "moved.map");
  ASSERT_TRUE(writeFileBytes("out.map", patternMap()));
  const HANDLE held = CreateFileW(L"out.map", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  pressSave();
  EXPECT_TRUE(textShown(4, 458, "Map file not saved: it is in use by another program", 15, 0));
  CloseHandle(held);
  EXPECT_EQ(readFileBytes("out.map"), patternMap());
  pressSave();
  EXPECT_TRUE(textShown(4, 458, changedText, 15, 0, true));
  pressSave();
  EXPECT_EQ(readFileBytes("out.map"), numberedMap(0));
}
#endif

}  // namespace
}  // namespace viewertest
