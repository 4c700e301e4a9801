// Text broken into lines for the screen's panels.
#pragma once

#include <string>
#include <vector>

// `text` in lines of at most `width` characters, broken at spaces; a word
// longer than `width` stands alone on its line, whole.
std::vector<std::string> wrappedText(const std::string& text, size_t width);
