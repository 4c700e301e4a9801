#include "confirm_press.h"

#include "cell_panel.h"
#include "editor_state.h"

namespace {
const Button* armedBefore = nullptr;  // armed when the event being tested came
const char* shownBefore = nullptr;    // the warning line when it came
}  // namespace

void startConfirmTurn() {
  armedBefore = armedCommand;
  shownBefore = panelWarning;
  if (armedCommand) {
    armedCommand = nullptr;
    panelWarning = coveredWarning;
  }
}

bool confirmPress(const Button* command, const InputEvent& event, const char* warning) {
  if (armedBefore == command && isNewPress(event)) {
    armedBefore = nullptr;
    return true;
  }
  if (!armedCommand) coveredWarning = panelWarning;
  armedCommand = command;
  panelWarning = warning;
  return false;
}

void endConfirmTurn() {
  if (!armedCommand) coveredWarning = nullptr;
  if (editorRunning && panelWarning != shownBefore) showCellInfo(cursorX, cursorY);
}
