// The recovery journal of the open Scenario file: while there are unsaved
// edits, the planes as they were before the first of them and every step of
// the history since are kept in a file of the user's state folder (see
// journalPathFor), written off the input path (journal_writer.h), so that a
// crash, a kill or a power cut loses no edit older than a second. A SAVE
// that succeeds, or undoing back to what the file holds, empties it; a CLOSE
// that ends the editor removes it; any other end keeps it, and the next
// start on the file offers it back (restore_question.h).
//
// The journal is locked while the editor holds it; a second editor on the
// file says so (ALSO OPEN ELSEWHERE) and keeps none. A journal that cannot
// be written says so once (NO RECOVERY FILE!); editing and SAVE go on.
#pragma once

#include <memory>
#include <string>

#include "journal_format.h"
#include "journal_writer.h"
#include "locked_file.h"

// The journal's state, in the session (session.journal).
struct RecoveryJournal {
  LockedFile file;
  std::unique_ptr<JournalWriter> writer;  // while the file is held
  bool unavailable = false;  // held by nobody: no state folder, or it cannot be made or written
  bool started = false;      // the writer has been given a start since the journal was last empty
  JournalContents offered;   // a journal left with edits, until answered
  bool waiting = false;
  bool dropAtExit = false;
  bool failureTold = false;
  const char* pending = nullptr;  // a warning for the warning line
};

// Where the journal of the Scenario file at `fullPath` lives: the state
// folder (locked_file.h), and a name made of the file's own name and a
// digest of its full path, so that two files of one name in two folders
// never share a journal. Empty when the environment names no state folder.
std::string journalPathFor(const std::string& fullPath);

// Start-up, once the file is loaded: takes the file's journal. A journal
// left with edits in it waits for the question (journalWaitsForAnswer).
void openJournal();
bool journalWaitsForAnswer();
// The answers: y puts the edits back (the planes the journal began with,
// then its steps, as undoable steps of the history); n drops the journal.
void restoreFromJournal();
void dropJournal();

// After each action of the main screen: puts a pending journal warning on
// the panel's warning line when the line is free.
void journalTurn();
// CLOSE is ending the editor: the journal goes with it.
void dropJournalAtExit();
// At exit and at reset: removes the journal when CLOSE ended the editor,
// otherwise keeps it, and lets go of its lock.
void closeJournal();
// Waits until everything the journal was given is on the disk (tests).
void drainJournal();
