#include "console.h"

#include <cstdarg>
#include <cstdio>

namespace {
bool messageLost = false;
std::string* messageCopy = nullptr;
bool errorsToStandardError = false;

void sayOn(FILE* stream, const char* format, va_list args) {
  va_list again;
  va_copy(again, args);
  if (std::vfprintf(stream, format, args) < 0) messageLost = true;
  if (messageCopy) {
    char text[1024];
    if (std::vsnprintf(text, sizeof text, format, again) > 0) *messageCopy += text;
  }
  va_end(again);
}
}  // namespace

std::string* copyMessagesTo(std::string* copy) {
  std::string* const before = messageCopy;
  messageCopy = copy;
  return before;
}

void sendErrorsToStandardError() { errorsToStandardError = true; }

// These are printf-style on purpose: the format attribute in console.h
// lets the compiler check every call's arguments against its format, which
// a parameter pack passed on to printf would lose.
void say(const char* format, ...) {  // NOLINT(cert-dcl50-cpp)
  va_list args;
  va_start(args, format);
  sayOn(stdout, format, args);
  va_end(args);
}

void sayError(const char* format, ...) {  // NOLINT(cert-dcl50-cpp)
  va_list args;
  va_start(args, format);
  // Standard output first: a message after it there keeps its order.
  if (errorsToStandardError && std::fflush(stdout) != 0) messageLost = true;
  sayOn(errorsToStandardError ? stderr : stdout, format, args);
  va_end(args);
}

void flushConsole() {
  if (std::fflush(stdout) != 0) messageLost = true;
}

int finishConsole(int exitCode) {
  errorsToStandardError = false;  // the tests run several programs in one process
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) messageLost = true;
  if (!messageLost) return exitCode;
  messageLost = false;
  std::clearerr(stdout);
  if (exitCode != exitSuccess) return exitCode;
  // Standard error is the last place left to tell; if that fails too, the
  // exit code still does.
  (void)std::fputs("Could not write the messages on standard output.\n", stderr);
  return exitFailure;
}

std::string formatted(const char* format, ...) {  // NOLINT(cert-dcl50-cpp)
  va_list args, again;
  va_start(args, format);
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text;
  if (length > 0) {
    text.resize(static_cast<size_t>(length) + 1);
    if (std::vsnprintf(text.data(), text.size(), format, again) != length) text.clear();
    else text.resize(static_cast<size_t>(length));
  }
  va_end(again);
  return text;
}
