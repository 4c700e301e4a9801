/*
 * Greedy word wrap: each word split off at a single space joins the current line if that line, a
 * space and the word fit in `width`, else the line is pushed first; "ab cd ef" at width 5 gives
 * "ab cd", "ef".
 */
#include "wrapped_text.h"

std::vector<std::string> wrappedText(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  std::string line;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}
