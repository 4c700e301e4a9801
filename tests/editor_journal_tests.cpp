// The recovery journal: its bytes read back whole or as a prefix however
// they are cut or damaged; the editor keeps it while edits are unsaved,
// empties or removes it when nothing is at risk, offers it back after a
// crash, and goes on editing when it cannot be written.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <thread>

#include "cell_block.h"
#include "editor_colours.h"
#include "editor_session.h"
#include "editor_support.h"
#include "fileio.h"
#include "fieldplan.h"
#include "headless.h"
#include "history.h"
#include "journal_format.h"
#include "keys.h"
#include "kit.h"
#include "locked_file.h"
#include "recovery_journal.h"
#include "restore_question.h"
#include "system_files.h"
#include "tiny_filesystem.h"

namespace editortest {
namespace {

// Key codes for the answers to the restore question. TheAnswers shows that other codes, labelled Y
// and N there, are taken differently.
constexpr uint16_t keyY = 0x1579;
constexpr uint16_t keyN = 0x316E;

// ---- the bytes ----

struct SmallJournal {
  // The start record given to the encoder; the decoder must return it unchanged.
  JournalStart start;
  std::vector<JournalStep> steps;
  // The encoded start followed by each step's record, in order.
  std::vector<uint8_t> bytes;
};

SmallJournal smallJournal() {
  SmallJournal j;
  j.start.scenarioPath = "/maps/scen.dat";
  j.start.fileDigestKnown = true;
  j.start.fileDigest = 0x0123456789ABCDEFULL;
  clearPlanes(j.start.planes);
  j.start.planes[3][10][20] = 0x0105;
  // Four steps: New, its Undo listing the cells in reverse order with before and after swapped, a
  // Redo, and a New on the last cell of plane 5.
  j.steps = {{HistoryEvent::New, {{0, 1, 2, 0x00FF, 0x0040}, {0, 2, 2, 0x00FF, 0x0140}}},
             {HistoryEvent::Undo, {{0, 2, 2, 0x0140, 0x00FF}, {0, 1, 2, 0x0040, 0x00FF}}},
             {HistoryEvent::Redo, {{0, 1, 2, 0x00FF, 0x0040}, {0, 2, 2, 0x00FF, 0x0140}}},
             {HistoryEvent::New, {{5, 63, 63, 0, 7}}}};
  j.bytes = encodeJournalStart(j.start);
  for (JournalStep& step : j.steps) {
    const std::vector<uint8_t> record = encodeJournalStep(step.kind, step.cells);
    j.bytes.insert(j.bytes.end(), record.begin(), record.end());
    // endsAt is the journal's length through this record. A cut at length L therefore holds whole
    // just the steps whose endsAt is at most L.
    step.endsAt = j.bytes.size();
  }
  return j;
}

bool sameCells(const std::vector<CellChange>& a, const std::vector<CellChange>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].plane != b[i].plane || a[i].x != b[i].x || a[i].y != b[i].y || a[i].before != b[i].before ||
        a[i].after != b[i].after)
      return false;
  return true;
}

// The journal read is the start and the first `count` steps of `j`.
testing::AssertionResult holdsPrefix(const JournalContents& read, const SmallJournal& j, size_t count) {
  if (read.kind != JournalContents::Usable) return testing::AssertionFailure() << "not usable";
  if (read.start.scenarioPath != j.start.scenarioPath || read.start.fileDigest != j.start.fileDigest ||
      read.start.fileDigestKnown != j.start.fileDigestKnown ||
      std::memcmp(read.start.planes, j.start.planes, sizeof(Planes)) != 0)
    return testing::AssertionFailure() << "another start";
  if (read.steps.size() != count) return testing::AssertionFailure() << read.steps.size() << " steps, not " << count;
  for (size_t i = 0; i < count; ++i)
    if (read.steps[i].kind != j.steps[i].kind || !sameCells(read.steps[i].cells, j.steps[i].cells) ||
        read.steps[i].endsAt != j.steps[i].endsAt)
      return testing::AssertionFailure() << "step " << i << " differs";
  return testing::AssertionSuccess();
}

// Counts the leading steps that end within length. With ends at 100 and 150, a length of 149 gives
// 1.
size_t stepsWholeIn(const SmallJournal& j, size_t length) {
  size_t whole = 0;
  while (whole < j.steps.size() && j.steps[whole].endsAt <= length) ++whole;
  return whole;
}

TEST(JournalBytesTest, CutAtEveryByteReadsTheStepsWholeBeforeTheCut) {
  const SmallJournal j = smallJournal();
  // The last step ends at bytes.size(), so this works out to the decoded startEndsAt: bytes.size()
  // - (bytes.size() - startEndsAt).
  const size_t startEnds = j.bytes.size() - (j.steps.back().endsAt - decodeJournal(j.bytes.data(), j.bytes.size()).startEndsAt);
  for (size_t length = 0; length <= j.bytes.size(); ++length) {
    SCOPED_TRACE(length);
    const JournalContents read = decodeJournal(j.bytes.data(), length);
    // Zero bytes is Empty, a cut inside the start is Unusable, and any longer cut keeps the whole
    // steps. wholeBytes is the end of the last of those steps, or of the start when there are
    // none.
    if (length == 0) {
      EXPECT_EQ(read.kind, JournalContents::Empty);
    } else if (length < startEnds) {
      EXPECT_EQ(read.kind, JournalContents::Unusable);
    } else {
      const size_t whole = stepsWholeIn(j, length);
      ASSERT_TRUE(holdsPrefix(read, j, whole));
      EXPECT_EQ(read.wholeBytes, whole ? j.steps[whole - 1].endsAt : startEnds);
    }
  }
}

TEST(JournalBytesTest, AChangedByteAnywhereShortensItToTheStepsBeforeIt) {
  const SmallJournal j = smallJournal();
  const size_t startEnds = decodeJournal(j.bytes.data(), j.bytes.size()).startEndsAt;
  // Every byte but those of the planes, of which every 509th: each damaged
  // start costs a checksum over all of it.
  for (size_t at = 0; at < j.bytes.size(); at += (at < 64 || at >= startEnds) ? 1 : 509) {
    SCOPED_TRACE(at);
    std::vector<uint8_t> damaged = j.bytes;
    // XOR with a nonzero mask always changes the byte.
    damaged[at] ^= 0x5A;
    const JournalContents read = decodeJournal(damaged.data(), damaged.size());
    // Damage anywhere in the start loses the whole journal. Damage in a step keeps the steps that
    // end at or before the damaged byte.
    if (at < startEnds)
      EXPECT_EQ(read.kind, JournalContents::Unusable);
    else
      EXPECT_TRUE(holdsPrefix(read, j, stepsWholeIn(j, at)));
  }
}

// A record with a valid checksum that still is no record of ours.
std::vector<uint8_t> recordOf(uint8_t kind, const std::vector<uint8_t>& payload) {
  // A record is a little-endian 4-byte payload length, a kind byte, the payload, and a
  // little-endian CRC-32 of everything before it. The checksum is right, so only the content can
  // make the decoder refuse it.
  std::vector<uint8_t> bytes(5 + payload.size() + 4);
  putLe32(bytes.data(), static_cast<uint32_t>(payload.size()));
  bytes[4] = kind;
  std::copy(payload.begin(), payload.end(), bytes.begin() + 5);
  putLe32(bytes.data() + 5 + payload.size(), crc32Of(bytes.data(), 5 + payload.size()));
  return bytes;
}

TEST(JournalBytesTest, DamagedJournals) {
  const SmallJournal j = smallJournal();
  const size_t startEnds = decodeJournal(j.bytes.data(), j.bytes.size()).startEndsAt;
  // The encoded journal cut just after its start record.
  const std::vector<uint8_t> startOnly(j.bytes.begin(), j.bytes.begin() + static_cast<long>(startEnds));
  auto plus = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // The start of a scenario of five planes: its plane count says 5.
  std::vector<uint8_t> fivePlanes(startOnly.begin() + 13, startOnly.end() - 4);
  // Offset of the plane count in that payload. For the 14-character path this is 2 + 14 + 1 + 8 =
  // 25.
  const size_t countAt = 2 + j.start.scenarioPath.size() + 1 + 8;
  fivePlanes[countAt] = 5;
  std::vector<uint8_t> otherVersion = j.bytes;
  // Byte 6 of the header, which is 1 in the header written out in the cases.
  otherVersion[6] = 2;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    JournalContents::Kind kind;
    size_t steps;
  } const cases[] = {
      {"text", {'h', 'e', 'l', 'l', 'o', '\n'}, JournalContents::Unusable, 0},
      {"zeros", std::vector<uint8_t>(60000, 0), JournalContents::Unusable, 0},
      {"another version", otherVersion, JournalContents::Unusable, 0},
      {"another layout of planes",
       plus({'F', 'P', 'J', 'R', 'N', 'L', 1, 0}, recordOf(1, fivePlanes)), JournalContents::Unusable, 0},
      {"a step first", plus({'F', 'P', 'J', 'R', 'N', 'L', 1, 0}, encodeJournalStep(HistoryEvent::New, {{0, 0, 0, 1, 2}})),
       JournalContents::Unusable, 0},
      {"garbage after a step", plus(plus(startOnly, encodeJournalStep(HistoryEvent::New, {{0, 1, 2, 0xFF, 0x40}, {0, 2, 2, 0xFF, 0x140}})),
                                     std::vector<uint8_t>(100, 0xEE)), JournalContents::Usable, 1},
      {"a length beyond any record", plus(startOnly, {0xFF, 0xFF, 0xFF, 0x7F, 2, 0, 0}), JournalContents::Usable, 0},
      {"a cell outside the plane", plus(startOnly, recordOf(2, {1, 0, 0, 0, 0, 64, 0, 0, 0, 1, 0})),
       JournalContents::Usable, 0},
      {"a plane beyond the sixth", plus(startOnly, recordOf(2, {1, 0, 0, 0, 6, 0, 0, 0, 0, 1, 0})),
       JournalContents::Usable, 0},
      {"a step of no cells", plus(startOnly, recordOf(2, {0, 0, 0, 0})), JournalContents::Usable, 0},
      {"an unknown kind", plus(startOnly, recordOf(9, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0})), JournalContents::Usable, 0},
      {"a second start", plus(startOnly, std::vector<uint8_t>(startOnly.begin() + 8, startOnly.end())),
       JournalContents::Usable, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const JournalContents read = decodeJournal(c.bytes.data(), c.bytes.size());
    // A damaged header, layout or first record leaves nothing usable. A bad record after a good
    // start only ends the journal there, keeping the steps before it.
    EXPECT_EQ(read.kind, c.kind);
    if (c.kind == JournalContents::Usable) {
      EXPECT_EQ(read.steps.size(), c.steps);
      EXPECT_EQ(read.wholeBytes, c.steps ? read.steps.back().endsAt : startEnds);
    }
  }
}

// ---- where it lives ----

TEST(JournalPlaceTest, OneJournalPerFileInTheUsersStateFolder) {
  // Both variables point at one scratch folder, so the same expectations hold on either platform.
  ScratchDir state;
  setEnvironment("XDG_STATE_HOME", state.root());
  setEnvironment("LOCALAPPDATA", state.root());
  const std::string a = journalPathFor("/maps/one/scen.dat");
  EXPECT_EQ(folderOf(a), folderOf(journalPathFor("/maps/two/scen.dat")));
  EXPECT_NE(a, journalPathFor("/maps/two/scen.dat")) << "two files of one name";
  EXPECT_EQ(a, journalPathFor("/maps/one/scen.dat"));
  // The journal's name begins with the scenario's own name and a dash.
  EXPECT_EQ(lastPathComponent(a).rfind("scen.dat-", 0), 0U) << a;
#ifndef _WIN32
  EXPECT_EQ(folderOf(a), state.root() + "/fieldplan");
  const char* home = std::getenv("HOME");
  const std::string realHome = home ? home : "";
  // A relative state folder is ignored, and HOME/.local/state is used instead.
  setEnvironment("XDG_STATE_HOME", "relative/state");  // not absolute: not used
  setEnvironment("HOME", state.root());
  EXPECT_EQ(folderOf(journalPathFor("/maps/one/scen.dat")), state.root() + "/.local/state/fieldplan");
  unsetenv("HOME");
  // With no absolute state folder and no HOME there is nowhere to keep a journal, and the path is
  // empty.
  EXPECT_EQ(journalPathFor("/maps/one/scen.dat"), "");
  if (home) setEnvironment("HOME", realHome);
#else
  EXPECT_EQ(folderOf(a), state.root() + "\\fieldplan");
#endif
}

// ---- the editor ----

class JournalTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // Every test starts from a file whose only content is one MAP cell.
    writeFileBytes("scen.dat", fileWithACell());
  }

  static Bytes fileWithACell() {
    Planes p;
    clearPlanes(p);
    p[0][2][3] = 0x013E;
    return buildScenario(p);
  }

  static std::string journal() { return journalPathFor(fullPath("scen.dat")); }
  // -1 when the journal file does not exist; otherwise its size in bytes, which may be 0.
  static long long journalSize() { return std::filesystem::exists(journal()) ? static_cast<long long>(std::filesystem::file_size(journal())) : -1; }

  // Three steps: KILL on the MAP cell (2, 3), then TI12 at (2, 3) and (5, 5) on OVERLAY.
  static void edits() {
    clickCell(2, 3);
    headless::key(keyK);
    // Tab moves from MAP to OVERLAY before the T key places TI12, as the steps' comment above
    // states.
    headless::key(keyTab);
    headless::key(keyT);
    clickCell(5, 5);
    headless::key(keyT);
  }
  static void expectEdited() {
    EXPECT_EQ(session.planes[0][2][3], emptyMapCell);
    EXPECT_EQ(session.planes[1][2][3], 18);
    EXPECT_EQ(session.planes[1][5][5], 18);
  }

  // Edits, then the editor dies without a word: what it queued is written
  // (a crash may lose the last second; a test waits for it).
  void editAndCrash(const std::function<void()>& more = [] {}) {
    headless::reset();
    edits();
    more();
    runUntilScriptEnds({"scen.dat"});
    // The planes are copied before the journal is closed. Closing leaves the journal as a crash
    // would, and the copy is what a restore must bring back.
    memcpy(crashed, session.planes, sizeof session.planes);
    closeJournal();
  }

  // Goes on with the editor left running by runUntilScriptEnds, through
  // the steps added to the script since.
  static void continueRun() { EXPECT_THROW(runMainLoop(), headless::ScriptExhausted); }

  static bool warningIs(const char* text) { return textShown(480, 150, text, warningColour, 0); }
  // Nineteen 8-pixel characters from x 480, on the 8 rows from y 150, are all black.
  static bool warningLineEmpty() { return areaIs(480, 150, 480 + 19 * 8 - 1, 157, 0); }

  Planes crashed;
};

TEST_F(JournalTest, EditsOfAKilledEditorAreOfferedAndRestoredWithTheirHistory) {
  editAndCrash([] {
    headless::key(keyCtrlZ);
    headless::key(keyCtrlZ);
    headless::key(keyCtrlY);  // three steps, the last undone: it can be redone
  });
  // The second Ctrl+Z undid the TI12 at (5, 5). The Ctrl+Y then redid the one at (2, 3), leaving
  // the last step redoable.
  EXPECT_EQ(session.planes[1][5][5], 0);
  EXPECT_GT(journalSize(), 0);

  headless::reset();
  // A new start with no answer shows the question, while the planes stay those of the file on
  // disk.
  runUntilScriptEnds({"scen.dat"});
  EXPECT_TRUE(warningIs(restoreQuestionText)) << "the question";
  EXPECT_EQ(headless::windowTitle(), "fieldplan - scen.dat");
  EXPECT_EQ(session.planes[0][2][3], 0x013E) << "the file as it is on disk until the answer";
  closeJournal();

  headless::reset();
  // y restores the crashed planes and their history: two undoable steps and one redoable. The mark
  // is set, and the file itself is untouched.
  headless::key(keyY);
  runUntilScriptEnds({"scen.dat"});
  EXPECT_EQ(std::memcmp(session.planes, crashed, sizeof session.planes), 0);
  EXPECT_EQ(headless::windowTitle(), "fieldplan - scen.dat *");
  EXPECT_TRUE(warningLineEmpty());
  EXPECT_EQ(readFileBytes("scen.dat"), fileWithACell()) << "nothing is written before SAVE";
  EXPECT_EQ(undoableSteps(), 2U);
  EXPECT_EQ(redoableSteps(), 1U);

  // The restored journal goes on: Ctrl+Y is recorded after it.
  headless::key(keyCtrlY);
  continueRun();
  expectEdited();
  closeJournal();
  headless::reset();
  headless::key(keyY);
  headless::key(keyS);
  headless::key(keyEscape);
  EXPECT_EQ(runEditor({"scen.dat"}).code, 0);
  Planes saved;
  memcpy(saved, session.planes, sizeof saved);
  // SAVE wrote exactly the restored planes.
  EXPECT_EQ(readFileBytes("scen.dat"), buildScenario(saved));
  expectEdited();
  EXPECT_EQ(journalSize(), -1) << "CLOSE with nothing unsaved removes it";
}

TEST_F(JournalTest, TheAnswers) {
  struct Case {
    const char* name;
    std::function<void()> answer;
    // Whether the crashed edits come back, whether the script's input ends the editor, and whether
    // the journal remains afterwards.
    bool restored, ends, journalKept;
  } const cases[] = {
      {"y, CLOSE twice", [] { headless::key(keyY); headless::key(keyEscape); headless::key(keyEscape); },
       true, true, false},
      {"n, CLOSE", [] { headless::key(keyN); headless::key(keyEscape); }, false, true, false},
      {"Y", [] { headless::key(0x1559); }, true, false, true},
      {"N", [] { headless::key(0x314E); }, false, false, false},
      {"Esc", [] { headless::key(keyEscape); }, false, true, true},
      {"CLOSE clicked", [] { clickButton("CLOSE"); }, false, true, true},
      {"the window's close button", [] { headless::closeWindow(); }, false, true, true},
      {"a signal", [] { headless::endProgram(); }, false, true, true},
      {"F1, a key, y", [] { headless::key(keyF1); headless::key(keyK); headless::key(keyY); }, true, false, true},
      {"F1, the window's close button", [] { headless::key(keyF1); headless::closeWindow(); }, false, true, true},
      {"every other key and click first, then y", [] {
         headless::key(keyK);
         headless::key(keyT);
         headless::key(keyS);
         headless::key(keyR);
         headless::key(keyTab);
         headless::key(keyCtrlZ);
         headless::key(keyEnter);
         headless::key(keyE);
         clickCell(9, 9);
         clickCell(9, 9, 2);
         clickButton("KILL");
         clickButton("SAVE");
         // A repeated key is no new press, so the question stays until the plain y after it.
         headless::key(keyY, kit::KeyRepeated);  // not a new press
         headless::key(keyY);
       }, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFileBytes("scen.dat", fileWithACell());
    editAndCrash();
    headless::reset();
    c.answer();
    const bool ended = editorEnds();
    EXPECT_EQ(ended, c.ends);
    if (c.restored) {
      EXPECT_EQ(std::memcmp(session.planes, crashed, sizeof session.planes), 0);
    } else {
      EXPECT_EQ(session.planes[0][2][3], 0x013E);
      EXPECT_EQ(session.planes[1][5][5], 0);
    }
    if (!ended) {
      EXPECT_FALSE(warningIs(restoreQuestionText)) << "answered";
    }
    EXPECT_EQ(readFileBytes("scen.dat"), fileWithACell());
    closeJournal();
    // An answer that restores keeps the journal, while N drops it. An answer that ends the editor
    // unanswered leaves it for the next start.
    EXPECT_EQ(journalSize() > 0, c.journalKept) << journalSize();
    std::filesystem::remove(journal());
  }
}

TEST_F(JournalTest, ItHoldsEditsOnlyWhileThereAreUnsavedOnes) {
  struct Case {
    const char* name;
    std::function<void()> script;
    // The legend matches journalSize(), after positive sizes are folded to 1.
    long long size;  // -1 removed, 0 empty, 1 holds edits
  } const cases[] = {
      {"an edit", [] { edits(); }, 1},
      {"no edit", [] {}, 0},
      {"an edit, SAVE", [] { edits(); headless::key(keyS); }, 0},
      {"an edit, SAVE, Ctrl+Z", [] { edits(); headless::key(keyS); headless::key(keyCtrlZ); }, 1},
      {"an edit undone", [] { headless::key(keyTab); headless::key(keyT); headless::key(keyCtrlZ); }, 0},
      {"an edit, RELOAD", [] { edits(); headless::key(keyR); }, 0},
      {"an edit, RELOAD, Ctrl+Z", [] { edits(); headless::key(keyR); headless::key(keyCtrlZ); }, 1},
      {"an edit, SAVE, CLOSE", [] { edits(); headless::key(keyS); headless::key(keyEscape); }, -1},
      {"an edit, CLOSE twice", [] { edits(); headless::key(keyEscape); headless::key(keyEscape); }, -1},
      {"an edit, a signal", [] { edits(); headless::endProgram(); }, 1},
      {"an edit, CLOSE, a signal", [] { edits(); headless::key(keyEscape); headless::endProgram(); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFileBytes("scen.dat", fileWithACell());
    headless::reset();
    c.script();
    // The editor's console text is captured so that it stays out of the test output.
    testing::internal::CaptureStdout();
    std::vector<std::string> args = {"fieldplan", "scen.dat"};
    std::vector<char*> argv = argvOf(args);
    // A start that returns keepRunning runs until the script ends it. A clean end goes through
    // shutDownEditor; a script that runs out is closed as a crash leaves it.
    if (startEditor(2, argv.data()) == keepRunning) {
      try {
        runMainLoop();
        shutDownEditor();
      } catch (const headless::ScriptExhausted&) {
        closeJournal();  // as a crash leaves it
      }
    }
    testing::internal::GetCapturedStdout();
    const long long size = journalSize();
    EXPECT_EQ(size > 0 ? 1 : size, c.size) << size;
    std::filesystem::remove(journal());
  }
}

TEST_F(JournalTest, AFailedSaveKeepsIt) {
  TinyFilesystem disk(64 * 1024);
  if (!disk.available()) GTEST_SKIP() << "no tmpfs can be mounted here";
  const std::string scenario = disk.path("scen.dat");
  writeFileBytes(scenario, fileWithACell());
  // The disk is filled before the edits, so the later SAVE of the scenario fails while the journal
  // keeps all three steps.
  disk.fill();
  edits();
  headless::key(keyS);
  runUntilScriptEnds({scenario});
  EXPECT_TRUE(warningIs("SAVE FAILED"));
  closeJournal();
  const Bytes kept = readFileBytes(journalPathFor(fullPath(scenario.c_str())));
  EXPECT_EQ(decodeJournal(kept.data(), kept.size()).steps.size(), 3U);
}

TEST_F(JournalTest, AfterRestoringSaveWarnsWhenTheFileChangedOnDisk) {
  editAndCrash();
  Bytes other = fileWithACell();
  // 6 + 48 is byte 54, where the planes begin, so this changes byte 100 of the first plane's
  // bytes.
  other[6 + 48 + 100] = 0x42;  // another program wrote the file since
  writeFileBytes("scen.dat", other);
  headless::reset();
  headless::key(keyY);
  headless::key(keyS);
  runUntilScriptEnds({"scen.dat"});
  // The journal remembers the file's digest. A SAVE over a file that no longer matches it is
  // refused: the file is kept, and the mark stays.
  EXPECT_TRUE(warningIs("CHANGED ON DISK!"));
  EXPECT_EQ(readFileBytes("scen.dat"), other);
  EXPECT_EQ(headless::windowTitle(), "fieldplan - scen.dat *");

  // Unchanged on disk, the first SAVE writes.
  writeFileBytes("scen.dat", fileWithACell());
  // This time the file matches the journal's digest, and the first SAVE goes ahead.
  editAndCrash();
  headless::reset();
  headless::key(keyY);
  headless::key(keyS);
  runUntilScriptEnds({"scen.dat"});
  EXPECT_TRUE(warningLineEmpty());
  EXPECT_EQ(readFileBytes("scen.dat"), buildScenario(crashed));
}

TEST_F(JournalTest, ASecondEditorIsToldAndKeepsNone) {
  editAndCrash();
  const Bytes held = readFileBytes(journal());
  LockedFile other;  // a running editor's
  // Holding the journal's lock stands in for another running editor.
  ASSERT_EQ(other.open(journal()), LockedFile::Locked);
  headless::reset();
  edits();
  headless::key(keyEscape);
  headless::key(keyEscape);
  // This editor neither offers that journal nor writes into it.
  EXPECT_EQ(runEditor({"scen.dat"}).code, 0) << "no question: the journal is not offered";
  EXPECT_EQ(readFileBytes(journal()), held) << "the other editor's journal";

  headless::reset();
  runUntilScriptEnds({"scen.dat"});
  EXPECT_TRUE(warningIs("ALSO OPEN ELSEWHERE"));
  headless::reset();
  headless::key(keyTab);
  headless::key(keyT);
  runUntilScriptEnds({"scen.dat"});
  // The warning stays after an edit, and editing goes on without a journal.
  EXPECT_TRUE(warningIs("ALSO OPEN ELSEWHERE"));
  EXPECT_EQ(headless::windowTitle(), "fieldplan - scen.dat *") << "editing goes on";
  other.close();
}

TEST_F(JournalTest, AJournalThatCannotBeWrittenIsSaidOnceAndEditingGoesOn) {
  TinyFilesystem full(64 * 1024), readOnly(64 * 1024);
  struct Case {
    const char* name;
    // Returns the state folder to use. An empty result skips the case where it cannot be set up.
    std::function<std::string()> stateHome;  // empty: the case cannot be made here
  } const cases[] = {
      {"state folder missing, not creatable", [] {
         writeFileBytes("plain", {1});
         // plain is a file, so no folder can be made below it.
         return (std::filesystem::current_path() / "plain" / "state").string();
       }},
      {"state folder read-only", [&readOnly] {
         if (!readOnly.available()) return std::string();
         std::filesystem::create_directories(readOnly.path("fieldplan"));
         readOnly.makeReadOnly();
         return readOnly.path("");
       }},
      {"full disk", [&full] {
         if (!full.available()) return std::string();
         full.fill();
         return full.path("state");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string state = c.stateHome();
    if (state.empty()) continue;
    setEnvironment("XDG_STATE_HOME", state);
    setEnvironment("LOCALAPPDATA", state);
    writeFileBytes("scen.dat", fileWithACell());
    headless::reset();
    runUntilScriptEnds({"scen.dat"});
    // The journal is first written at an edit, so no failure can be seen before one.
    EXPECT_TRUE(warningLineEmpty()) << "nothing is said before an edit";
    edits();
    continueRun();
    // drainJournal waits for the queued writes. Their failure is shown only at the next action,
    // hence the K after it.
    drainJournal();  // a failed write is seen at the next action
    headless::key(keyK);
    continueRun();
    EXPECT_TRUE(warningIs("NO RECOVERY FILE!"));
    EXPECT_EQ(headless::windowTitle(), "fieldplan - scen.dat *");
    // After SAVE, further edits whose journal writes still fail do not bring the warning back.
    headless::key(keyS);
    clickCell(40, 40);
    headless::key(keyK);
    continueRun();
    drainJournal();
    headless::key(keyK);
    continueRun();
    // SAVE writes the full scenario even though the journal cannot be written.
    EXPECT_EQ(readFileBytes("scen.dat").size(), static_cast<size_t>(standardScenarioBytes));
    EXPECT_NE(readFileBytes("scen.dat"), fileWithACell()) << "SAVE works";
    EXPECT_TRUE(warningLineEmpty()) << "said once";
  }
}

TEST_F(JournalTest, ADamagedJournalRestoresItsWholeStepsOrIsRefused) {
  editAndCrash();
  const Bytes whole = readFileBytes(journal());
  const JournalContents read = decodeJournal(whole.data(), whole.size());
  ASSERT_EQ(read.steps.size(), 3U);

  // Cut inside the last step: the first two come back, and the journal
  // goes on from them.
  writeFileBytes(journal(), Bytes(whole.begin(), whole.begin() + static_cast<long>(read.steps[2].endsAt) - 3));
  headless::reset();
  headless::key(keyY);
  runUntilScriptEnds({"scen.dat"});
  EXPECT_EQ(session.planes[0][2][3], emptyMapCell);
  EXPECT_EQ(session.planes[1][2][3], 18);
  EXPECT_EQ(session.planes[1][5][5], 0);
  closeJournal();
  // Restoring cuts the file back to the end of the second step, so new records follow whole ones.
  EXPECT_EQ(readFileBytes(journal()).size(), read.steps[1].endsAt) << "the torn tail is cut off";

  struct Case {
    const char* name;
    Bytes bytes;
  } const cases[] = {
      {"cut inside the planes", Bytes(whole.begin(), whole.begin() + 5000)},
      {"garbage", Bytes(3000, 0xA5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFileBytes(journal(), c.bytes);
    headless::reset();
    runUntilScriptEnds({"scen.dat"});
    EXPECT_TRUE(warningIs("RECOVERY FILE BAD!"));
    EXPECT_EQ(session.planes[0][2][3], 0x013E);
    headless::key(keyTab);
    headless::key(keyT);
    continueRun();
    EXPECT_EQ(session.planes[1][0][0], 18) << "editing goes on";
    EXPECT_EQ(readFileBytes("scen.dat"), fileWithACell());
    closeJournal();
    const Bytes now = readFileBytes(journal());
    // After a refused journal, the next edit begins a new journal holding that one step.
    EXPECT_EQ(decodeJournal(now.data(), now.size()).steps.size(), 1U) << "a new journal";
  }
}

// Painting's steps, among them a paste of a block of every plane over the
// whole map (the largest step there is), come back as they were made: the
// planes, and each step undone to the file as it is.
TEST_F(JournalTest, PaintingStepsComeBackWholeToTheLargest) {
  headless::reset();
  edits();  // ends on OVERLAY
  clickCell(0, 0);
  clickCell(0, 0, 2);
  pick(OverlayPlane, 1);  // SBAG
  // A left drag through the cells, Ctrl or Shift held.
  const auto drag = [](unsigned modifiers, std::initializer_list<Point> cells) {
    for (const Point& c : cells) {
      const Point at = cellPoint(c.x, c.y);
      // The first cell presses with the modifiers held; the rest are moves, and release ends the
      // drag.
      if (&c == cells.begin())
        headless::press(at.x, at.y, 1, modifiers);
      else
        headless::move(at.x, at.y);
    }
    headless::release();
  };
  drag(kit::KeyCtrl, {{3, 10}, {12, 10}, {15, 13}});
  clickButton("MAP");
  clickCell(20, 20);
  clickCell(20, 20, 2);
  pick(MapPlane, 2);  // Bush3, 3 x 2
  drag(kit::KeyCtrl, {{10, 30}, {18, 30}, {6, 29}});
  drag(kit::KeyShifted, {{40, 40}, {45, 44}});
  headless::key(0x2166);  // f: Bush3 tiled over the selection
  headless::key(keyTab);
  headless::key(keySpace);
  headless::key(keyDelete);
  runUntilScriptEnds({"scen.dat"});
  // A 64 x 64 block of every plane, all 1, pasted at (0, 0), so each cell of the map changes.
  headless::setClipboardText(blockText(CellBlock{64, 64, std::vector<uint16_t>(blockPlaneCount * planeCells, 1)}));
  clickCell(0, 0);
  headless::key(keyCtrlV);
  clickCell(7, 7);
  headless::key(keyK);
  headless::key(keyCtrlZ);
  continueRun();
  const size_t steps = undoableSteps();
  // The three steps of edits() plus eight more from painting and the paste. The KILL, undone just
  // before, is not counted.
  ASSERT_EQ(steps, 3U + 8U);
  memcpy(crashed, session.planes, sizeof session.planes);
  closeJournal();

  headless::reset();
  headless::key(keyY);
  runUntilScriptEnds({"scen.dat"});
  EXPECT_EQ(std::memcmp(session.planes, crashed, sizeof session.planes), 0);
  EXPECT_EQ(undoableSteps(), steps);
  EXPECT_EQ(redoableSteps(), 1U) << "KILL, undone";
  // Undoing every restored step must lead back to the file as it is on disk.
  for (size_t i = 0; i < steps; ++i) headless::key(keyCtrlZ);
  continueRun();
  Planes file;
  clearPlanes(file);
  file[0][2][3] = 0x013E;
  EXPECT_EQ(std::memcmp(session.planes, file, sizeof file), 0);
}

// A power cut keeps what the disk held at that moment: the journal's bytes,
// copied over and over while the editor writes, are each a prefix of what
// it wrote in the end, never anything else.
TEST_F(JournalTest, ItsBytesAtAnyMomentAreAPrefixOfTheSteps) {
  headless::reset();
  headless::key(keyTab);
  std::atomic<bool> running{true};
  std::vector<Bytes> copies;
  const std::string path = journal();
  // Reads the journal over and over while the editor writes, keeping a copy whenever its size
  // differs from the last one kept.
  std::thread copier([&] {
    while (running) {
      Bytes copy = readFileBytes(path);
      if (copies.empty() || copy.size() != copies.back().size()) copies.push_back(std::move(copy));
      std::this_thread::yield();
    }
  });
  // In runs of edits, each written as one batch, as a user's runs are.
  for (int i = 0; i < 150; ++i) {
    clickCell(i % 64, i / 64);
    // Every seventh action is an undo instead of a T, and each of them is one journal step too.
    headless::key(i % 7 == 6 ? keyCtrlZ : keyT);
    // Every fifteenth action runs the batch queued so far, the first batch starting the editor.
    // drainJournal then waits until the batch is on disk.
    if (i % 15 != 14) continue;
    if (i == 14)
      runUntilScriptEnds({"scen.dat"});
    else
      continueRun();
    drainJournal();
  }
  running = false;
  copier.join();
  const Bytes last = readFileBytes(path);
  const JournalContents final = decodeJournal(last.data(), last.size());
  ASSERT_EQ(final.kind, JournalContents::Usable);
  EXPECT_EQ(final.steps.size(), 150U);
  EXPECT_GT(copies.size(), 2U) << "the copies should catch the journal growing";
  for (const Bytes& copy : copies) {
    const JournalContents read = decodeJournal(copy.data(), copy.size());
    // A copy taken before the start was complete offers nothing and is skipped. Every other copy
    // must match the final journal, step for step.
    if (read.kind != JournalContents::Usable) continue;  // before the start was whole: nothing to offer
    EXPECT_EQ(std::memcmp(read.start.planes, final.start.planes, sizeof(Planes)), 0);
    ASSERT_LE(read.steps.size(), final.steps.size());
    for (size_t i = 0; i < read.steps.size(); ++i)
      ASSERT_TRUE(read.steps[i].kind == final.steps[i].kind && sameCells(read.steps[i].cells, final.steps[i].cells))
          << "step " << i;
  }
}

}  // namespace
}  // namespace editortest
