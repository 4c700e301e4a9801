// The command line every program shares: --help, --version, unknown
// options, "--"; run as real programs in a folder of their own, which must
// stay empty whenever the command line is refused.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "command_line.h"
#include "console.h"
#include "sample_data.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

struct FileToMake {
  std::string name;
  Bytes bytes;
};

struct Program {
  const char* name;
  const char* binary;
  std::string usage;
  // Operands after "--" that begin with '-' and hold letters outside ASCII,
  // the files they name, and what shows that the program got past its
  // command line and opened them.
  std::vector<std::string> oddOperands;
  std::vector<FileToMake> files;
  int oddExitCode;
  std::string oddOutput;
};

void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

std::vector<Program> programs() {
  const std::string noDisplay = "Make sure its VESA compatible. Exiting.\n";
  return {
      // Without a display the window programs stop after their files: a new
      // Scenario file is on disk by then, and the archive has been read.
      {"fieldplan", FIELDPLAN_BIN, "Usage: fieldplan scen.dat\n", {"-Kärtchen.dat"}, {}, exitFailure, noDisplay},
      {"tilescope", TILESCOPE_BIN, "Usage: tilescope gener.mix <new.map>\n", {"-Kärtchen.dat", "-Kärtchen.map"},
       {{"-Kärtchen.dat", sampleArchive()}}, exitFailure, noDisplay},
      {"archswap", ARCHSWAP_BIN, "Usage: archswap general.mix new.map\n", {"-Kärtchen.dat", "-Kärtchen.map"},
       {{"-Kärtchen.dat", sampleArchive()}, {"-Kärtchen.map", patternMap()}}, exitFailure,
       "Could not vefify this as an acceptable offset. Exiting\n"},
      {"plotlift", PLOTLIFT_BIN, "Usage: plotlift scen.dat scen.map\n", {"-Kärtchen.dat", "-Kärtchen.map"},
       {{"-Kärtchen.dat", sampleScenario()}}, exitSuccess, "Map written to file -Kärtchen.map.\n"},
      {"plotdrop", PLOTDROP_BIN, "Usage: plotdrop newmap.map scen.dat\n", {"-Kärtchen.map", "-Kärtchen.dat"},
       {{"-Kärtchen.map", patternMap()}, {"-Kärtchen.dat", sampleScenario()}}, exitSuccess, ""},
      {"archlist", ARCHLIST_BIN, "Usage: archlist [--maps] general.mix\n", {"-Kärtchen.dat"},
       {{"-Kärtchen.dat", sampleArchive()}}, exitSuccess, "0x1a2b6        map -\n"},
      {"plotshot", PLOTSHOT_BIN, "Usage: plotshot [--scale N] [--plane NAME | --offset HEX | --all] INPUT OUTPUT.png\n",
       {"-Kärtchen.dat", "-Kärtchen.png"}, {{"-Kärtchen.dat", sampleScenario()}}, exitSuccess, ""},
  };
}

class CommandLineTest : public InScratchDir, public ::testing::WithParamInterface<Program> {
 protected:
  void SetUp() override {
    InScratchDir::SetUp();
    // No window may open: the window programs must stop at the display check.
#ifdef _WIN32
    _putenv("DISPLAY=");  // under Wine: no window can be made
#else
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
#endif
  }
  bool folderEmpty() const { return fs::is_empty(dir); }
};

TEST_P(CommandLineTest, HelpAndVersionExitZero) {
  const Program& p = GetParam();
  RunResult help = runProgram(p.binary, {"--help"});
  EXPECT_EQ(help.exitCode, exitSuccess);
  EXPECT_EQ(help.out.rfind(p.usage, 0), 0u) << help.out;  // the usage line comes first
  EXPECT_NE(help.out.find("--version"), std::string::npos);
#ifdef _WIN32
  EXPECT_NE(help.out.find("README.txt"), std::string::npos);
  EXPECT_EQ(help.out.find("man "), std::string::npos);
#else
  EXPECT_NE(help.out.find(std::string("man ") + p.name), std::string::npos);
#endif

  RunResult version = runProgram(p.binary, {"--version"});
  EXPECT_EQ(version.exitCode, exitSuccess);
  EXPECT_EQ(version.out, std::string(p.name) + " (fieldplan suite) " SUITE_VERSION "\n");

  // --help wins over the operands, wherever it stands, and touches no file.
  RunResult late = runProgram(p.binary, {"a.dat", "b.map", "--help"});
  EXPECT_EQ(late.exitCode, exitSuccess);
  EXPECT_TRUE(folderEmpty());
}

TEST_P(CommandLineTest, UnknownOptionsAreUsageErrors) {
  const Program& p = GetParam();
  const std::vector<std::vector<std::string>> refused = {
      {"-x"},
      {"--bogus", "a.dat", "b.map"},
      {"a.dat", "b.map", "-x"},
      {"a.dat", "-"},
      {"--help=all"},
      {"--"},  // "--" alone leaves no operand
  };
  // The suite's own tools print their refusals on standard error, the five
  // others on standard output.
  const bool ownTool = std::string(p.name) == "archlist" || std::string(p.name) == "plotshot";
  for (const auto& args : refused) {
    RunResult run = runProgram(p.binary, args);
    EXPECT_EQ(run.exitCode, exitUsage) << args[0];
    EXPECT_EQ(ownTool ? run.err : run.out, p.usage) << args[0];
    EXPECT_EQ(ownTool ? run.out : run.err, "") << args[0];
    EXPECT_TRUE(folderEmpty()) << args[0];
  }
}

TEST_P(CommandLineTest, DoubleDashLetsNamesBeginWithADashInAnyLetters) {
  const Program& p = GetParam();
  for (const FileToMake& file : p.files) ASSERT_TRUE(writeFileBytes(file.name, file.bytes));
  std::vector<std::string> args = {"--"};
  args.insert(args.end(), p.oddOperands.begin(), p.oddOperands.end());
  RunResult run = runProgram(p.binary, args);
  EXPECT_EQ(run.exitCode, p.oddExitCode) << run.out;
  EXPECT_NE(run.out.find(p.oddOutput), std::string::npos) << run.out;
  if (std::string(p.name) == "fieldplan") {
    EXPECT_EQ(readFileBytes("-Kärtchen.dat").size(), 49206u) << "a new Scenario file";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, CommandLineTest, ::testing::ValuesIn(programs()),
                         [](const ::testing::TestParamInfo<Program>& param) { return param.param.name; });

// The options a program adds of its own, read in-process.
constexpr ProgramOption ownOptions[] = {
    {"--scale", "N", "enlarge"},
    {"--all", nullptr, "every map"},
};
const ProgramHelp withOptions = {"tool", "Usage: tool in out\n", "A tool.", {}, ownOptions, {}};

struct OptionCase {
  std::vector<std::string> args;
  int exitCode;
  std::vector<std::string> operands;
  const char* scale;
  bool all;
};

TEST(ProgramOptions, ValuesFlagsAndOperandsInAnyOrder) {
  const std::vector<OptionCase> cases = {
      {{"in", "out"}, CommandLine::goesOn, {"in", "out"}, nullptr, false},
      {{"--scale", "2", "in", "out"}, CommandLine::goesOn, {"in", "out"}, "2", false},
      {{"in", "--scale=3", "out", "--all"}, CommandLine::goesOn, {"in", "out"}, "3", true},
      {{"--scale", "2", "--scale", "4", "in"}, CommandLine::goesOn, {"in"}, "4", false},
      {{"--scale", "-1", "in"}, CommandLine::goesOn, {"in"}, "-1", false},  // a value may begin with '-'
      {{"--", "--all", "-in"}, CommandLine::goesOn, {"--all", "-in"}, nullptr, false},
      {{"in", "--scale"}, exitUsage, {}, nullptr, false},  // value missing
      {{"--all=yes", "in"}, exitUsage, {}, nullptr, false},  // a flag takes no value
      {{"--scal", "2", "in"}, exitUsage, {}, nullptr, false},  // no abbreviations
      {{"in", "--version"}, exitSuccess, {}, nullptr, false},
  };
  for (const OptionCase& c : cases) {
    std::vector<std::string> storage = {"tool"};
    storage.insert(storage.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (std::string& s : storage) argv.push_back(s.data());
    const std::string label = ::testing::PrintToString(c.args);
    CommandLine line = readCommandLine(static_cast<int>(argv.size()), argv.data(), withOptions);
    ASSERT_EQ(line.exitCode, c.exitCode) << label;
    if (line.ended()) continue;
    ASSERT_EQ(line.argc(), static_cast<int>(c.operands.size()) + 1) << label;
    EXPECT_EQ(line.argv()[line.argc()], nullptr) << label;
    for (size_t i = 0; i < c.operands.size(); ++i) EXPECT_EQ(line.argv()[i + 1], c.operands[i]) << label;
    EXPECT_EQ(line.value("--scale") ? std::string(line.value("--scale")) : "", c.scale ? c.scale : "") << label;
    EXPECT_EQ(line.has("--all"), c.all) << label;
  }
}

}  // namespace
