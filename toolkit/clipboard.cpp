// The clipboard of clipboard.h over the backend's, with the kit's own copy
// where the backend has none.
#include "clipboard.h"

#include "kit.h"
#include "platform.h"

void putClipboardText(const std::string& text) {
  kit::keepClipboardText(text);
  (void)platform::putClipboardText(text);
}

std::string clipboardText() {
  std::string text;
  if (platform::takeClipboardText(text)) return text;
  return kit::keptClipboardText();
}
