/*
 * Shared helpers for the test suites: scratch folders that delete themselves, running a program
 * with files standing in for its standard streams, in-process runs of a program's entry point with
 * standard output captured, environment overrides undone on destruction, and pixel checks on the
 * headless screen. runProgram creates its own ScratchDir to hold the three stream files and copies
 * their contents into the RunResult before that folder is removed. InScratchDir makes a second
 * folder the state home and a first the working directory. textShown and areaIs read the screen
 * through graphics.h, and textShown leaves the screen as it found it.
 */
#include "test_support.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "graphics.h"

#ifdef _WIN32
#include <windows.h>

#include <random>

#include "system_files.h"

// Tries up to 100 random names under the system temporary folder; create_directory fails when a
// name already exists, so a clash only costs another attempt, and the process aborts if none of
// the 100 can be made.
ScratchDir::ScratchDir() {
  std::random_device random;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100 && root_.empty(); ++attempt) {
    const std::filesystem::path candidate = base / ("maptools." + std::to_string(random() % 1000000000));
    std::error_code error;
    if (std::filesystem::create_directory(candidate, error)) root_ = candidate.generic_string();
  }
  if (root_.empty()) std::abort();
}

namespace {

// One argument as CommandLineToArgvW reads it back.
std::wstring quoted(const std::wstring& argument) {
  // A non-empty argument with no space, tab or quote is passed as it is; an empty one still gets
  // quotes, so it stays an argument of its own.
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
  std::wstring out = L"\"";
  // Backslashes are counted rather than copied, because their meaning depends on what follows:
  // before a quote each is doubled and the quote escaped; before another character they stay as
  // they are.
  size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(2 * backslashes, L'\\');
  return out + L"\"";
}

// The handle is marked inheritable so that CreateProcessW, called with inheritance on, gives it to
// the child; the share flags let the test open the same files again. Output files are created or
// truncated, and input must already exist.
HANDLE inheritable(const std::string& path, bool forWriting) {
  SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, TRUE};
  return CreateFileW(widened(path.c_str()).c_str(), forWriting ? GENERIC_WRITE : GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, &attributes, forWriting ? CREATE_ALWAYS : OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

// No other user to run as here: the tests that need one skip on Windows.
RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& input, bool, int timeoutSeconds) {
  RunResult result;
  ScratchDir io;
  const std::string inPath = io.path("stdin"), outPath = io.path("stdout"), errPath = io.path("stderr");
  // The input is written to a file first and opened as the child's standard input, so the child
  // sees an ordinary file that ends.
  if (!writeFileBytes(inPath, Bytes(input.begin(), input.end()))) {
    std::fprintf(stderr, "could not write %s\n", inPath.c_str());
    return result;
  }

  std::wstring commandLine = quoted(widened(program.c_str()));
  for (const std::string& arg : args) commandLine += L" " + quoted(widened(arg.c_str()));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inheritable(inPath, false);
  startup.hStdOutput = inheritable(outPath, true);
  startup.hStdError = inheritable(errPath, true);
  PROCESS_INFORMATION process{};
  const bool started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                      &startup, &process);
  // The error is read before the handles are closed, because CloseHandle can change the last
  // error.
  const DWORD startError = started ? 0 : GetLastError();
  // The child holds its own copies of these handles, so the parent closes its copies whether or
  // not the start succeeded.
  for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) CloseHandle(handle);
  if (!started) {
    std::fprintf(stderr, "could not start %s: error %lu\n", program.c_str(), static_cast<unsigned long>(startError));
    return result;
  }
  // The timeout is in milliseconds here. On expiry the process is ended with 137, the code the
  // POSIX branch reports for SIGKILL (128 + 9), and then waited for, so its exit code and files
  // are final before they are read.
  if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(timeoutSeconds) * 1000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 137);
    WaitForSingleObject(process.hProcess, INFINITE);
    result.timedOut = true;
  }
  DWORD code = 0;
  if (GetExitCodeProcess(process.hProcess, &code)) result.exitCode = static_cast<int>(code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // Text written in text mode ends its lines with CR LF there: compared as LF.
  for (const auto& [path, text] : {std::pair{outPath, &result.out}, std::pair{errPath, &result.err}}) {
    // Only a CR directly before an LF is dropped, so a lone CR is kept: a\r\nb\r reads as a\nb\r.
    const Bytes bytes = readFileBytes(path);
    for (size_t i = 0; i < bytes.size(); ++i)
      if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) *text += static_cast<char>(bytes[i]);
  }
  if (!result.err.empty()) std::fputs(result.err.c_str(), stderr);
  return result;
}

#else

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// mkdtemp makes the folder with owner-only access; chmod opens it to 0755 so that a program run as
// user 65534 can reach the files inside.
ScratchDir::ScratchDir() {
  char pattern[] = "/tmp/maptools.XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made || chmod(made, 0755) != 0) std::abort();
  root_ = made;
}


RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& input, bool unprivileged, int timeoutSeconds) {
  RunResult result;
  ScratchDir io;
  const std::string inPath = io.path("stdin"), outPath = io.path("stdout"), errPath = io.path("stderr");
  // Writes the child's input to a file first, as on Windows. Unlike that branch, failures here
  // return the default result silently, with exit code -1 and timedOut false.
  if (!writeFileBytes(inPath, Bytes(input.begin(), input.end()))) return result;

  std::vector<std::string> words;
  // posix_spawnp searches PATH for argv[0], which is setpriv when unprivileged. The file actions
  // run in the child before exec, so the stream files are opened as the caller's user, before
  // setpriv drops to 65534.
  if (unprivileged) words = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
  words.push_back(program);
  words.insert(words.end(), args.begin(), args.end());
  // argv points into the buffers of words, which stays alive and unchanged until the spawn has
  // copied it.
  std::vector<char*> argv = argvOf(words);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return result;

  // Polled rather than waited for, so that a program that hangs can be
  // killed; the pause grows so that a quick program costs little.
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  // The pause doubles from 200 microseconds, giving 200, 400, …, 12800, and then stays at the 20
  // ms cap.
  auto pause = std::chrono::microseconds(200);
  pid_t done = 0;
  while ((done = waitpid(pid, &status, WNOHANG)) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      result.timedOut = true;
      // After SIGKILL a blocking wait collects the child, so no zombie is left and status holds
      // the signal.
      done = waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(20000));
  }
  // Any waitpid failure returns -1, and the outputs are left unread.
  if (done != pid) return result;
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  // A killed child reports 128 + signal, so a timeout gives 137.
  if (WIFSIGNALED(status)) result.exitCode = 128 + WTERMSIG(status);
  const Bytes out = readFileBytes(outPath), err = readFileBytes(errPath);
  result.out.assign(out.begin(), out.end());
  result.err.assign(err.begin(), err.end());
  // What the program said on standard error (a sanitizer's report above all)
  // still shows in the test's log, as when it was not captured.
  if (!result.err.empty()) std::fputs(result.err.c_str(), stderr);
  return result;
}

#endif

// Removal errors are swallowed, so a destructor never throws; a folder still in use may remain.
ScratchDir::~ScratchDir() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void setEnvironment(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  // The final 1 makes setenv replace a value that is already set.
  setenv(name, value.c_str(), 1);
#endif
}

void InScratchDir::SetUp() {
  // Both names are set on every platform, so the programs find the scratch state folder whichever
  // one they read.
  setEnvironment("XDG_STATE_HOME", stateHome.root());
  setEnvironment("LOCALAPPDATA", stateHome.root());
  // The previous directory is saved for TearDown. gtest calls TearDown before the fixture's
  // members are destroyed, so the process leaves scratch before that folder is deleted.
  previousDir = std::filesystem::current_path();
  dir = scratch.root();
  std::filesystem::current_path(dir);
}

void InScratchDir::forgetJournals() {
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(stateHome.root()) / "fieldplan", ignored);
}

// Restores the working directory saved by SetUp.
void InScratchDir::TearDown() { std::filesystem::current_path(previousDir); }

FILE* streamOver(const Bytes& bytes) {
  // The caller owns the stream and must close it; null means either creating the file or writing
  // to it failed.
  FILE* file = std::tmpfile();
  if (!file) return nullptr;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    std::fclose(file);
    return nullptr;
  }
  // Rewound so that reading starts at the first byte just written.
  std::rewind(file);
  return file;
}

::testing::AssertionResult sameBytes(const Bytes& actual, const Bytes& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  // at ends at the first differing byte, or at the shorter length when one is a prefix of the
  // other: {1,2,3} against {1,2} reports lengths 3 and 2 and a difference at byte 2.
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  return ::testing::AssertionFailure() << "lengths " << actual.size() << " and " << expected.size()
                                       << ", first difference at byte " << at;
}

Bytes patched(Bytes base, long offset, const Bytes& patch) {
  // base is taken by value and returned changed; offset + patch.size() must not exceed
  // base.size().
  std::copy(patch.begin(), patch.end(), base.begin() + offset);
  return base;
}

Bytes patternMap() {
  Bytes bytes(8192);
  // Each byte is i*7 plus the 256-byte block number, truncated to 8 bits, so the pattern shifts
  // from block to block: byte 1 is 7, and byte 256 is 1793 mod 256 = 1.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
  return bytes;
}

std::vector<char*> argvOf(std::vector<std::string>& args) {
  std::vector<char*> argv;
  // The pointers are to the strings' own buffers, so argv stays valid only while args is neither
  // destroyed nor resized.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return argv;
}

InProcessRun runInProcess(int (*entry)(int, char**), const std::string& program,
                          const std::vector<std::string>& args) {
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv = argvOf(all);
  InProcessRun run;
  // Output goes to gtest's stdout capture. Both paths flush stdio buffers and end the capture, so
  // text still buffered is not lost.
  testing::internal::CaptureStdout();
  try {
    run.code = entry(static_cast<int>(all.size()), argv.data());
  } catch (...) {
    std::fflush(stdout);
    run.output = testing::internal::GetCapturedStdout();
    ADD_FAILURE() << program << " did not end; it printed:\n" << run.output;
    return run;
  }
  std::fflush(stdout);
  run.output = testing::internal::GetCapturedStdout();
  return run;
}

testing::AssertionResult textShown(int x, int y, const std::string& text, int foreground, int background,
                                   bool alone) {
  // Each character is an 8 by 14 cell: "OK" covers 16 × 14 = 224 pixels.
  const int width = 8 * static_cast<int>(text.size());
  std::vector<uint8_t> before(static_cast<size_t>(width) * 14);
  for (int row = 0; row < 14; ++row)
    for (int col = 0; col < width; ++col) before[row * width + col] = pixelAt(x + col, y + row);
  // Four bytes more than the pixels, for the width and height saveBlock writes in front of them.
  std::vector<uint8_t> block(static_cast<size_t>(width) * 14 + 4);
  saveBlock(x, y, x + width - 1, y + 13, block.data());
  // Draws the same text in the same colours over the area. If it was already there, no pixel
  // changes, so changed counts the pixels that were different.
  drawText(1, foreground, background, text.c_str(), x, y);
  int changed = 0;
  for (int row = 0; row < 14; ++row)
    for (int col = 0; col < width; ++col) changed += pixelAt(x + col, y + row) != before[row * width + col];
  // The saved block is put back, so the screen is unchanged whatever the outcome.
  putBlock(1, x, y, block.data());
  if (changed)
    return testing::AssertionFailure() << '"' << text << "\" is not at (" << x << ", " << y << "): " << changed
                                       << " pixels differ";
  if (!alone) return testing::AssertionSuccess();
  // With alone, the following 8-pixel cell, cut at the screen's right edge, must be all
  // background, so "AB" on screen does not pass as "A".
  for (int row = 0; row < 14; ++row)
    for (int col = width; col < width + 8 && x + col < screenWidth; ++col)
      if (pixelAt(x + col, y + row) != background)
        return testing::AssertionFailure() << '"' << text << "\" at (" << x << ", " << y
                                           << ") is followed by more text";
  return testing::AssertionSuccess();
}

testing::AssertionResult areaIs(int x1, int y1, int x2, int y2, int colour) {
  // Scans row by row and reports the first pixel that differs.
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (pixelAt(x, y) != colour)
        return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(pixelAt(x, y))
                                           << ", not " << colour;
  return testing::AssertionSuccess();
}

namespace {

void setVariable(const char* name, const std::string* value) {
#ifdef _WIN32
  (void)_putenv_s(name, value ? value->c_str() : "");  // "" removes it
#else
  // A null value unsets the variable instead of setting it empty.
  if (value)
    setenv(name, value->c_str(), 1);
  else
    unsetenv(name);
#endif
}

}  // namespace

UserFoldersAt::UserFoldersAt(const std::string& home, const std::string& config) {
#ifdef _WIN32
  const char* const names[2] = {"USERPROFILE", "APPDATA"};
#else
  const char* const names[2] = {"HOME", "XDG_CONFIG_HOME"};
#endif
  const std::string values[2] = {home, config};
  for (int i = 0; i < 2; ++i) {
    // Whether each variable existed, and its value, is recorded before it is overwritten; the
    // names are string literals, so the saved pointers stay valid.
    const char* old = std::getenv(names[i]);
    saved_.push_back({names[i], old != nullptr, old ? old : ""});
    setVariable(names[i], &values[i]);
  }
}

UserFoldersAt::~UserFoldersAt() {
  // Each variable gets back its saved value, or is removed if it had none.
  for (const Saved& variable : saved_) setVariable(variable.name, variable.was ? &variable.value : nullptr);
}
