/*
 * Keeps the armed command across turns in the session. startConfirmTurn records the armed state
 * and disarms the command, putting back the warning it covered. confirmPress then confirms against
 * that record or arms the command again, and endConfirmTurn repaints the panel when the warning
 * changed.
 */
#include "confirm_press.h"

#include "cell_panel.h"
#include "editor_session.h"

void startConfirmTurn() {
  session.armedBefore = session.armedCommand;
  session.shownBefore = session.panelWarning;
  if (session.armedCommand) {
    session.armedCommand = nullptr;
    session.panelWarning = session.coveredWarning;
  }
}

bool confirmPress(const Button* command, const InputEvent& event, const char* warning) {
  // Clearing armedBefore keeps a second test in the same turn from confirming again.
  if (session.armedBefore == command && isNewPress(event)) {
    session.armedBefore = nullptr;
    return true;
  }
  if (!session.armedCommand) session.coveredWarning = session.panelWarning;
  session.armedCommand = command;
  session.panelWarning = warning;
  return false;
}

void endConfirmTurn() {
  if (!session.armedCommand) session.coveredWarning = nullptr;
  if (session.running && session.panelWarning != session.shownBefore) showCellInfo(cursorX, cursorY);
}

void nextConfirmTurn() {
  endConfirmTurn();
  startConfirmTurn();
}
