// The programs' messages on standard output, and text formatted for the
// screen. A message that cannot be written is remembered, so that a program
// whose every line was lost ends with a failure, not a silent success.
#pragma once

#include <string>

// How every program of the suite ends.
constexpr int exitSuccess = 0;  // done; for a window program, ended by the user
constexpr int exitFailure = 1;  // a refused file, a failed start-up, a failed write
constexpr int exitUsage = 2;    // a wrong command line

// MinGW's C library formats as C99 says (%zu, %lld) with
// __USE_MINGW_ANSI_STDIO, which the build sets; its compiler then checks
// formats by the name gnu_printf.
#ifdef __MINGW32__
#define CONSOLE_FORMAT gnu_printf
#else
#define CONSOLE_FORMAT printf
#endif

void say(const char* format, ...) __attribute__((format(CONSOLE_FORMAT, 1, 2)));
// A refusal or failure: on standard output, as the five programs of the
// game's tools have always printed them, or on standard error once a
// program of the suite's own (archlist, plotshot) has asked for that.
void sayError(const char* format, ...) __attribute__((format(CONSOLE_FORMAT, 1, 2)));
void sendErrorsToStandardError();
// Flushes standard output (before reading an answer, say).
void flushConsole();
// Flushes standard output and returns `exitCode`; when a message was lost
// and the code was a success, says so on standard error and returns
// exitFailure.
int finishConsole(int exitCode);
// While set, every message is also appended to `copy` (nullptr stops it):
// where no console shows them, the messages can be shown another way.
// Returns the copy set before, to be set again afterwards.
std::string* copyMessagesTo(std::string* copy);
// printf's formatting into a string of whatever length it needs.
std::string formatted(const char* format, ...) __attribute__((format(CONSOLE_FORMAT, 1, 2)));
