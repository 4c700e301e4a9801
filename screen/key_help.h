// The F1 help of both window programs: the program's keys and mouse actions
// (the table its --help prints) on a raised panel over the map view, shown
// until a key or a click.
#pragma once

#include <string>
#include <vector>

#include "command_line.h"
#include "input.h"

// The panel's lines: a title, then each key with its text wrapped beside it,
// then how to close it. At most keyHelpRows lines of keyHelpColumns.
constexpr int keyHelpRows = 29;
constexpr int keyHelpColumns = 51;
std::vector<std::string> keyHelpLines(const ProgramHelp& help);

// Draws the panel and waits for a new key or click, which only closes it (a
// click's button is up again when it returns). Returns the event that closed
// it: the caller still acts on the window's close button (kind CloseInput)
// and on a request to end (NoInput), and repaints what the panel covered.
InputEvent showKeyHelp(const ProgramHelp& help);
