/*
 * Lays out a program's help as lines of text, draws them on a raised panel and waits for one fresh
 * key or click, which it hands back to the caller.
 */
#include "key_help.h"

#include <algorithm>
#include <cstring>

#include "graphics.h"
#include "widgets.h"
#include "wrapped_text.h"

namespace {

// Where the editor's choosers stand: over the map view, inside it.
constexpr int panelLeft = 5, panelTop = 5, panelSize = 440;
constexpr int textLeft = 22, textTop = 20, lineHeight = 14;
constexpr int textColour = 0, faceColour = 30;

}  // namespace

std::vector<std::string> keyHelpLines(const ProgramHelp& help) {
  size_t termWidth = 0;
  // Texts start two columns past the longest term: with "PgUp" longest, at column 6, wrapped to 45
  // columns.
  for (const HelpLine& key : help.keys) termWidth = std::max(termWidth, std::strlen(key.term));
  const size_t textColumn = termWidth + 2;
  std::vector<std::string> lines = {std::string(help.name) + ": keys and mouse", ""};
  for (const HelpLine& key : help.keys) {
    std::string term = key.term;
    for (const std::string& part : wrappedText(key.text, keyHelpColumns - textColumn)) {
      // The first part is padded after its term; later parts start under blanks, since the term is
      // cleared.
      term.resize(textColumn, ' ');
      lines.push_back(term + part);
      term.clear();
    }
  }
  lines.emplace_back("");
  lines.emplace_back("Any key or click closes this help.");
  return lines;
}

InputEvent showKeyHelp(const ProgramHelp& help) {
  Windw panel(panelLeft, panelTop, panelSize, panelSize, 1, 0);
  panel.draw();
  hideCursor();
  int y = textTop;
  for (const std::string& line : keyHelpLines(help)) {
    drawText(1, textColour, faceColour, line.c_str(), textLeft, y);
    y += lineHeight;
  }
  showCursor();
  InputEvent event;
  for (;;) {
    waitEvent(event);
    // A button held down since before, a key's auto-repeat and the wheel do
    // not close it.
    if (event.kind == MouseInput && isNewPress(event)) {
      // Waits for the button to come up so the click does not reach the screen below as a press.
      waitForRelease();
      return event;
    }
    if (event.kind == KeyInput && isNewPress(event)) return event;
    if (event.kind == CloseInput || event.kind == NoInput) return event;
  }
}
