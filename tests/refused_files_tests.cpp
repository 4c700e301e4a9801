// A file the user may not write, and a file another program holds, meet
// every program that would write them: refused as a file it cannot open,
// exit 1, the file left as it was. On Linux the file is one whose mode
// keeps the user out; on Windows it carries the read-only mark, which binds
// an administrator too (and Wine, run as root), or another program holds it
// open without sharing it (Windows alone has such locks).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "system_files.h"
#else
#include <unistd.h>
#endif

#include "sample_data.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

struct Writer {
  const char* name;
  const char* binary;
  std::vector<std::string> args;
  const char* target;  // the file it would write, which exists already
  std::string input;   // standard input
  std::string refusal;  // what it says of a file it cannot write
};

std::vector<Writer> writers() {
  return {
      {"archswap", ARCHSWAP_BIN, {"general.mix", "new.map"}, "general.mix", "1a2b6\n",
       "One of the named file does not exist. Exiting.\n"},
      {"plotdrop", PLOTDROP_BIN, {"new.map", "scen.dat"}, "scen.dat", "",
       "Could not open one of the specified files. Exiting.\n"},
      {"plotlift", PLOTLIFT_BIN, {"scen.dat", "old.map"}, "old.map", "", "Couldn't create file old.map\n"},
      {"plotshot", PLOTSHOT_BIN, {"scen.dat", "old.png"}, "old.png", "", "Couldn't create file old.png.\n"},
      {"fieldplan", FIELDPLAN_BIN, {"scen.dat"}, "scen.dat", "", "Can't open or create speficied file scen.dat.\n"},
      {"tilescope", TILESCOPE_BIN, {"general.mix", "old.map"}, "old.map", "", "Can't open map file\n"},
  };
}

class RefusedFileTest : public InScratchDir {
 protected:
  void SetUp() override {
    InScratchDir::SetUp();
#ifdef _WIN32
    _putenv("DISPLAY=");  // a window program that got past its files would stop here
#else
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
#endif
    for (const auto& [name, bytes] : files) ASSERT_TRUE(writeFileBytes(name, bytes));
  }
  void expectUnchanged() {
    for (const auto& [name, bytes] : files) EXPECT_TRUE(sameBytes(readFileBytes(name), bytes)) << name;
    // Nothing else: no scratch file left behind.
    EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator("."), fs::directory_iterator())),
              files.size());
  }

  const std::vector<std::pair<std::string, Bytes>> files = {
      {"general.mix", sampleArchive()}, {"new.map", patternMap()},      {"scen.dat", sampleScenario()},
      {"old.map", Bytes(8192, 0x11)},   {"old.png", Bytes(100, 0x22)},
  };
};

#ifdef _WIN32

bool readOnly(const char* name) {
  const DWORD attributes = GetFileAttributesW(widened(name).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

bool setReadOnly(const char* name, bool on) {
  return SetFileAttributesW(widened(name).c_str(), on ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL) != 0;
}

TEST_F(RefusedFileTest, ReadOnlyMarkRefusesEveryWriterAndStays) {
  for (const Writer& writer : writers()) {
    SCOPED_TRACE(writer.name);
    ASSERT_TRUE(setReadOnly(writer.target, true));
    const RunResult run = runProgram(writer.binary, writer.args, writer.input);
    EXPECT_EQ(run.exitCode, 1);
    const std::string said = run.out + run.err;  // archlist and plotshot refuse on standard error
    EXPECT_EQ(said.substr(said.size() - std::min(said.size(), writer.refusal.size())), writer.refusal) << said;
    EXPECT_TRUE(readOnly(writer.target));
    ASSERT_TRUE(setReadOnly(writer.target, false));
    expectUnchanged();
  }
}

TEST_F(RefusedFileTest, FileHeldByAnotherProgramIsReportedAsInUse) {
  for (const Writer& writer : writers()) {
    SCOPED_TRACE(writer.name);
    // Held as an editor that locks its file would hold it: shared with nobody.
    const HANDLE held = CreateFileW(widened(writer.target).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const RunResult run = runProgram(writer.binary, writer.args, writer.input);
    CloseHandle(held);
    EXPECT_EQ(run.exitCode, 1);
    const std::string said = run.out + run.err;
    EXPECT_NE(said.find(std::string("File ") + writer.target + " is in use by another program.\n"), std::string::npos)
        << said;
    expectUnchanged();
  }
}

#else

// Root may write any file: the programs run as nobody, on files root owns
// and only root may write, in a folder where anyone may make a file (so that
// a replacing write gets as far as it can).
TEST_F(RefusedFileTest, FileTheUserMayNotWriteRefusesEveryWriter) {
  if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs root and setpriv";
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec | fs::perms::others_write);
  for (const Writer& writer : writers()) {
    SCOPED_TRACE(writer.name);
    ASSERT_EQ(chmod(writer.target, 0444), 0);
    const RunResult run = runProgram(writer.binary, writer.args, writer.input, true);
    EXPECT_EQ(run.exitCode, 1);
    const std::string said = run.out + run.err;  // archlist and plotshot refuse on standard error
    EXPECT_EQ(said.substr(said.size() - std::min(said.size(), writer.refusal.size())), writer.refusal) << said;
    ASSERT_EQ(chmod(writer.target, 0644), 0);
    expectUnchanged();
  }
}

#endif

}  // namespace
