#include "test_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

extern char** environ;

ScratchDir::ScratchDir() {
  char pattern[] = "/tmp/maptools.XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made || chmod(made, 0755) != 0) std::abort();
  root_ = made;
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& input, bool unprivileged) {
  RunResult result;
  ScratchDir io;
  const std::string inPath = io.path("stdin"), outPath = io.path("stdout");
  if (!writeFileBytes(inPath, Bytes(input.begin(), input.end()))) return result;

  std::vector<std::string> words;
  if (unprivileged) words = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
  words.push_back(program);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return result;

  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return result;
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.exitCode = 128 + WTERMSIG(status);
  const Bytes out = readFileBytes(outPath);
  result.out.assign(out.begin(), out.end());
  return result;
}

::testing::AssertionResult sameBytes(const Bytes& actual, const Bytes& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  return ::testing::AssertionFailure() << "lengths " << actual.size() << " and " << expected.size()
                                       << ", first difference at byte " << at;
}

Bytes patched(Bytes base, long offset, const Bytes& patch) {
  std::copy(patch.begin(), patch.end(), base.begin() + offset);
  return base;
}

Bytes patternMap() {
  Bytes bytes(8192);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
  return bytes;
}
