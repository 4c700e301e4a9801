/*
 * Puts the restore question on the warning line and reads events until restoreFromJournal or
 * dropJournal ends the journal's wait, with F1 showing restoreHelp. No input, a close event or a
 * hit on the close button stops the editor by clearing session.running and returns, leaving the
 * journal as it is. When the wait ends, the warning line is cleared and the screen redrawn.
 */
#include "restore_question.h"

#include "cell_panel.h"
#include "dispatch.h"
#include "editor_session.h"
#include "key_help.h"
#include "keys.h"
#include "recovery_journal.h"

const char* const restoreQuestionText = "RESTORE EDITS? y/n";

namespace {

constexpr HelpLine restoreKeys[] = {
    {"y", "restore: an editor on this file ended (a crash, a kill, a power cut) with edits it had not saved; "
          "its recovery journal kept them. y puts them back over the file: the title shows *, Ctrl+Z undoes "
          "them, SAVE writes them"},
    {"n", "drop those edits: the journal is removed, the file stays as it is on disk"},
    {"Esc, Ctrl+C", "CLOSE: end the editor and keep the journal; the next start asks again"},
    {"F1", "this help"},
};

bool isLetter(const InputEvent& event, char letter) {
  // Only the key's low byte is compared, in either case, so 'y' and 'Y' both match.
  const int typed = event.key & 0xFF;
  return event.kind == KeyInput && isNewPress(event) && (typed == letter || typed == letter - 'a' + 'A');
}

void ask() {
  session.panelWarning = restoreQuestionText;
  showCellInfo(cursorX, cursorY);
}

}  // namespace

const ProgramHelp restoreHelp = {
    "fieldplan recovery journal", "", "", {}, {}, restoreKeys,
};

void askToRestore() {
  ask();
  while (journalWaitsForAnswer()) {
    waitEvent(session.event);
    InputEvent event = session.event;
    if (event.kind == KeyInput && event.key == keyF1 && isNewPress(event)) {
      event = showKeyHelp(restoreHelp);
      // The help covers the screen, so the map is redrawn and the question shown again.
      standardRedraw();
      ask();
      // The event that closed the help is dropped unless it asks to end, which the next check then
      // honours.
      if (event.kind != NoInput && event.kind != CloseInput) continue;
    }
    if (event.kind == NoInput || event.kind == CloseInput || closeButton->hit(event)) {
      session.running = 0;
      return;
    }
    if (isLetter(event, 'y')) restoreFromJournal();
    if (isLetter(event, 'n')) dropJournal();
  }
  session.panelWarning = nullptr;
  standardRedraw();
}
