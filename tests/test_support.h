// Helpers the test suites share: a scratch folder that other users can
// reach, running a real binary with given standard input while capturing
// its standard output and exit code, a program's argv, and checks of what is
// on the (headless) screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sample_data.h"

// A fresh folder under /tmp, mode 0755 so that a program run as another
// user can reach the files in it; removed with everything in it.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& root() const { return root_; }
  std::string path(const std::string& name) const { return root_ + "/" + name; }

 private:
  std::string root_;
};

// Sets an environment variable for this process and the programs it runs.
void setEnvironment(const char* name, const std::string& value);

// A test run with a scratch folder of its own as the working directory:
// SetUp enters it, TearDown goes back to where the test began.
class InScratchDir : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  ScratchDir scratch;
  // The user's state folder of the programs run (XDG_STATE_HOME, and
  // LOCALAPPDATA on Windows), so that no test writes into a real home.
  ScratchDir stateHome;
  // Removes every journal the programs left there (a signal keeps one).
  void forgetJournals();
  std::filesystem::path dir;
  std::filesystem::path previousDir;
};

// While it lives, the user's home and config folders (HOME and
// XDG_CONFIG_HOME; USERPROFILE and APPDATA on Windows) are these, so that a
// test neither reads nor writes the real ones.
class UserFoldersAt {
 public:
  UserFoldersAt(const std::string& home, const std::string& config);
  ~UserFoldersAt();
  UserFoldersAt(const UserFoldersAt&) = delete;
  UserFoldersAt& operator=(const UserFoldersAt&) = delete;

 private:
  struct Saved {
    const char* name;
    bool was;
    std::string value;
  };
  std::vector<Saved> saved_;
};

struct RunResult {
  int exitCode = -1;  // 128 + signal number when killed by a signal
  std::string out;
  std::string err;         // standard error; also passed on to the test's own
  bool timedOut = false;   // killed after the time allowed
};

// Runs program with args, feeding `input` on standard input. With
// `unprivileged` the program runs as user and group 65534 with no
// supplementary groups, so that file modes apply to it. A program still
// running after `timeoutSeconds` is killed (SIGKILL), so a hang fails the
// test instead of stalling it.
RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& input = "", bool unprivileged = false,
                     int timeoutSeconds = 60);

// Windows has no other user to run a program as, no file size limit, no
// symbolic or hard links that a plain program may make, and no devices such
// as /dev/full: tests of those skip there.
#ifdef _WIN32
#define SKIP_ON_WINDOWS(why) GTEST_SKIP() << "not on Windows: " << why
#else
#define SKIP_ON_WINDOWS(why) static_cast<void>(0)
#endif

// A stream open for reading and writing that holds a copy of `bytes`.
FILE* streamOver(const Bytes& bytes);

// Equality of two byte strings that reports the first difference instead of
// printing both.
::testing::AssertionResult sameBytes(const Bytes& actual, const Bytes& expected);

// The argv of a program's main for `args`, ending in a null pointer; it
// points into `args`, which must outlive it.
std::vector<char*> argvOf(std::vector<std::string>& args);

// Whether `text` is drawn at (x, y) in these colours and, when `alone`, the
// cell after it is plain background (so a longer text does not pass). Leaves
// the screen as it was.
testing::AssertionResult textShown(int x, int y, const std::string& text, int foreground = 221,
                                   int background = 0, bool alone = true);
// Whether every pixel of the rectangle (inclusive corners) has this colour.
testing::AssertionResult areaIs(int x1, int y1, int x2, int y2, int colour);

// A window program's entry (fieldplanMain, tilescopeMain) run in this
// process, on the headless backend: its exit code and standard output.
struct InProcessRun {
  int code = -1;
  std::string output;
};
// Runs `entry` with argv {program, args...}; the scripted input must end the
// program, and one left waiting for more input fails the test.
InProcessRun runInProcess(int (*entry)(int, char**), const std::string& program,
                          const std::vector<std::string>& args);

// `base` with `patch` written over it at `offset`.
Bytes patched(Bytes base, long offset, const Bytes& patch);

// 8192 bytes that are no map of the samples.
Bytes patternMap();
