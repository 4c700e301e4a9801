// The question a start-up asks when the file's recovery journal holds edits
// of an editor that ended without saving them: RESTORE EDITS? y/n on the
// warning line, over the file as it is on disk. Until it is answered, every
// other key and click changes nothing; F1 says what the question is about;
// CLOSE (Esc, the window's close button) and a signal end the editor and
// keep the journal for the next start.
#pragma once

#include "command_line.h"

extern const char* const restoreQuestionText;
extern const ProgramHelp restoreHelp;

// Waits for the answer and acts on it; returns with editorRunning cleared
// when the editor is to end instead.
void askToRestore();
