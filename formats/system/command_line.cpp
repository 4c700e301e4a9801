/*
 * Reads a program's argv against its ProgramHelp: operands go into args and known options, with
 * their values, into given. --help, --version, an unknown option or a malformed one ends the run
 * at once and leaves an exit code. printHelp makes one column as wide as the widest term of all
 * four lists, so every description lines up. After parsing, CommandLine::has and value look
 * options up by name.
 */
#include "command_line.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "console.h"

#ifndef SUITE_VERSION
#error "SUITE_VERSION comes from the project's version in CMake"
#endif

namespace {

std::string optionTerm(const ProgramOption& option) {
  std::string term = option.name;
  if (option.valueName) term = term + " " + option.valueName;
  return term;
}

// Everything --help prints: the usage line, a line for what the program
// does, then one line for each operand, option and key, in aligned columns.
void printHelp(const ProgramHelp& help) {
  const HelpLine common[] = {
      {"--help", "print this help and exit"},
      {"--version", "print the program's name and the suite's version and exit"},
      {"--", "end of the options: a file name after it may begin with '-'"},
  };
  // width is the longest term of the operands, options with their value names ("--plane NAME" is
  // 12), common lines and keys; "--version" alone makes it at least 9.
  size_t width = 0;
  for (const HelpLine& line : help.operands) width = std::max(width, std::strlen(line.term));
  for (const ProgramOption& option : help.options) width = std::max(width, optionTerm(option).size());
  for (const HelpLine& line : common) width = std::max(width, std::strlen(line.term));
  for (const HelpLine& line : help.keys) width = std::max(width, std::strlen(line.term));
  const int column = static_cast<int>(width);

  say("%s", help.usage);
  say("%s\n", help.summary);
  say("\nArguments:\n");
  for (const HelpLine& line : help.operands) say("  %-*s  %s\n", column, line.term, line.text);
  say("\nOptions:\n");
  for (const ProgramOption& option : help.options)
    say("  %-*s  %s\n", column, optionTerm(option).c_str(), option.text);
  for (const HelpLine& line : common) say("  %-*s  %s\n", column, line.term, line.text);
  if (!help.keys.empty()) {
    say("\nKeys and mouse:\n");
    for (const HelpLine& line : help.keys) say("  %-*s  %s\n", column, line.term, line.text);
  }
#ifdef _WIN32
  // No manual pages on Windows: the packages carry a README beside the programs.
  say("\nThe manual: README.txt, in the folder of %s.exe\n", help.name);
#else
  say("\nThe manual: man %s\n", help.name);
#endif
}

const ProgramOption* findOption(const ProgramHelp& help, const std::string& name) {
  for (const ProgramOption& option : help.options)
    if (name == option.name) return &option;
  return nullptr;
}

}  // namespace

bool CommandLine::has(const char* name) const {
  return std::any_of(given.begin(), given.end(),
                     [name](const Given& g) { return std::strcmp(g.option->name, name) == 0; });
}

const char* CommandLine::value(const char* name) const {
  // Scanning goes on after a match, so the last occurrence wins: "--scale 2 --scale=3" gives "3".
  const char* found = nullptr;
  for (const Given& g : given)
    if (std::strcmp(g.option->name, name) == 0) found = g.value;
  return found;
}

int refuseUsage(const ProgramHelp& help) {
  sayError("%s", help.usage);
  return exitUsage;
}

CommandLine readCommandLine(int argc, char** argv, const ProgramHelp& help) {
  CommandLine line;
  // args starts with the program's path, or with the help name when argc is 0, so args[0] always
  // exists.
  line.args.push_back(argc > 0 ? argv[0] : const_cast<char*>(help.name));
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    char* arg = argv[i];
    // After "--" every argument is an operand; before it, so is any argument not beginning with
    // '-', an empty one included.
    if (optionsEnded || arg[0] != '-') {
      line.args.push_back(arg);
      continue;
    }
    if (std::strcmp(arg, "--") == 0) {
      optionsEnded = true;
      continue;
    }
    // "--name=value" carries its value; a lone '-' or "-x" is never an option here.
    const char* equals = std::strncmp(arg, "--", 2) == 0 ? std::strchr(arg, '=') : nullptr;
    // "--help=x" has its name cut at '=' but still counts as given a value, so the checks below do
    // not treat it as --help.
    const std::string name = equals ? std::string(arg, static_cast<size_t>(equals - arg)) : std::string(arg);
    if (!equals && name == "--help") {
      printHelp(help);
      line.exitCode = exitSuccess;
      return line;
    }
    if (!equals && name == "--version") {
      say("%s (fieldplan suite) %s\n", help.name, SUITE_VERSION);
      line.exitCode = exitSuccess;
      return line;
    }
    const ProgramOption* option = findOption(help, name);
    const char* value = nullptr;
    // A value comes after '=', or else from the next argument even when that begins with '-'; at
    // the end of argv there is none, and the option is refused.
    if (option && option->valueName) {
      if (equals) value = equals + 1;
      else if (i + 1 < argc) value = argv[++i];
      else option = nullptr;  // the value is missing
    } else if (equals) {
      option = nullptr;  // a flag given a value
    }
    if (!option) {
      line.exitCode = refuseUsage(help);
      return line;
    }
    line.given.push_back({option, value});
  }
  // The closing null pointer makes args a proper argv; argc() leaves it out of the count.
  line.args.push_back(nullptr);
  return line;
}
