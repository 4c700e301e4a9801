// The command line every program of the suite takes: its operands, a few
// options of its own, and --help, --version and "--" for all. The options
// are read before the program does anything else, so a mistyped option
// creates and changes no file.
//
// Any argument that begins with '-' before a "--" is an option; one the
// program does not know is a usage error (the usage line, exit 2). Options
// may stand before, between or after the operands; a value follows its
// option as the next argument or after '=' ("--scale 2", "--scale=2").
#pragma once

#include <span>
#include <vector>

// One line of --help: an operand, an option or a key, and what it does.
struct HelpLine {
  const char* term;  // "scen.dat", "--plane NAME", "Esc, Ctrl+C"
  const char* text;
};

// An option of one program, besides --help and --version.
struct ProgramOption {
  const char* name;       // "--plane"
  const char* valueName;  // "NAME" when it takes a value, nullptr for a flag
  const char* text;       // what it does, for --help
};

// What a program prints for --help and for a wrong command line.
struct ProgramHelp {
  const char* name;     // "fieldplan"
  const char* usage;    // the usage line, exactly as printed: "Usage: fieldplan scen.dat\n"
  const char* summary;  // one line: what the program does
  std::span<const HelpLine> operands;
  std::span<const ProgramOption> options;  // may be empty
  std::span<const HelpLine> keys;          // the window programs' keys; empty for the tools
};

struct CommandLine {
  static constexpr int goesOn = -1;
  // goesOn when the program runs; otherwise the run ended here (--help,
  // --version or a usage error, its lines printed) with this exit code.
  int exitCode = goesOn;
  // argv[0], then the operands in order, then a null pointer: the argv the
  // program's own argument checks see.
  std::vector<char*> args;
  // The program's own options as given, in order, with their values
  // (nullptr for a flag).
  struct Given {
    const ProgramOption* option;
    const char* value;
  };
  std::vector<Given> given;

  bool ended() const { return exitCode != goesOn; }
  int argc() const { return static_cast<int>(args.size()) - 1; }
  char** argv() { return args.data(); }
  bool has(const char* name) const;
  // The value of the last occurrence of the option, or nullptr.
  const char* value(const char* name) const;
};

CommandLine readCommandLine(int argc, char** argv, const ProgramHelp& help);

// Prints the program's usage line and returns exitUsage.
int refuseUsage(const ProgramHelp& help);
