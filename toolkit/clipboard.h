// The system clipboard, as text: what one program copies another pastes
// (X11's CLIPBOARD through SDL, CF_UNICODETEXT on Windows, the browser's copy
// and paste in the web page). Where the window
// system offers none (the headless backend) the program keeps its own, so
// copy and paste still work within it.
#pragma once

#include <string>

// Puts `text` (UTF-8, lines ended by '\n') on the clipboard.
void putClipboardText(const std::string& text);
// The clipboard's text, UTF-8, empty when it holds none.
std::string clipboardText();
