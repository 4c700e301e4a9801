// CLOSE with unsaved changes: a warning first, and only a second, new press
// ends the editor; the window's close button is one CLOSE; a signal ends it
// at once.
#include <gtest/gtest.h>

#include <functional>

#include "editor_colours.h"
#include "editor_support.h"
#include "headless.h"
#include "keys.h"
#include "kit.h"
#include "fieldplan.h"
#include "editor_session.h"

namespace editortest {
namespace {

using CloseGuardTest = EditorTest;

const char* const warning = "UNSAVED! CLOSE=QUIT";

testing::AssertionResult warningShown() { return textShown(480, 150, warning, warningColour, 0); }

// An edit: KILL on the MAP cell (2, 3), which the file has set.
void edit() {
  clickCell(2, 3);
  headless::key(keyK);
}

Bytes fileWithACell() {
  Planes p;
  clearPlanes(p);
  p[0][2][3] = 0x013E;
  return buildScenario(p);
}

TEST_F(CloseGuardTest, CloseEndsAtOnceOnlyWithoutUnsavedChanges) {
  struct Case {
    const char* name;
    std::function<void()> script;
    bool ends;
  } const cases[] = {
      {"no edit, CLOSE", [] { clickButton("CLOSE"); }, true},
      {"no edit, window closed", [] { headless::closeWindow(); }, true},
      {"edit, CLOSE", [] { edit(); clickButton("CLOSE"); }, false},
      {"edit, Esc", [] { edit(); headless::key(keyEscape); }, false},
      {"edit, window closed", [] { edit(); headless::closeWindow(); }, false},
      {"edit, CLOSE held down", [] {
         edit();
         Point close = buttonPoint("CLOSE");
         headless::press(close.x, close.y);
         headless::hold(6);
         headless::release();
       }, false},
      {"edit, Esc held down (auto-repeat)", [] {
         edit();
         headless::key(keyEscape);
         headless::key(keyEscape, kit::KeyRepeated);
         headless::key(keyEscape, kit::KeyRepeated);
       }, false},
      {"edit, CLOSE, CLOSE", [] { edit(); clickButton("CLOSE"); clickButton("CLOSE"); }, true},
      {"edit, Esc, Ctrl+C", [] { edit(); headless::key(keyEscape); headless::key(keyCtrlC); }, true},
      {"edit, window closed twice", [] { edit(); headless::closeWindow(); headless::closeWindow(); }, true},
      {"edit, CLOSE held, CLOSE", [] {
         edit();
         Point close = buttonPoint("CLOSE");
         headless::press(close.x, close.y);
         headless::hold(3);
         headless::release();
         clickButton("CLOSE");
       }, true},
      {"edit, CLOSE, a plane button, CLOSE", [] {
         edit();
         clickButton("CLOSE");
         clickButton("TERR.");
         clickButton("CLOSE");
       }, false},
      {"edit, window closed in a chooser, Esc", [] {
         edit();
         clickCell(9, 9, 2);
         headless::closeWindow();
         headless::key(keyEscape);
       }, true},
      {"edit, a signal", [] { edit(); headless::endProgram(); }, true},
      // An action between the two presses disarms the first, though the
      // second comes inside the panel or chooser that action opened.
      {"edit, Esc, F1, window closed in the help", [] {
         edit();
         headless::key(keyEscape);
         headless::key(keyF1);
         headless::closeWindow();
       }, false},
      {"edit, Esc, Enter, window closed in the chooser", [] {
         edit();
         headless::key(keyEscape);
         headless::key(keyEnter);
         headless::closeWindow();
       }, false},
      {"edit, Esc, a click on the map, window closed", [] {
         edit();
         headless::key(keyEscape);
         clickCell(20, 20);
         headless::closeWindow();
       }, false},
      {"edit, SAVE, CLOSE", [] { edit(); headless::key(keyS); clickButton("CLOSE"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    forgetJournals();  // a signal keeps its journal, which the next start would offer
    headless::reset();
    writeFileBytes("scen.dat", fileWithACell());
    c.script();
    EXPECT_EQ(editorEnds(), c.ends);
    if (!c.ends) {
      EXPECT_TRUE(warningShown());
      EXPECT_EQ(headless::windowTitle(), "fieldplan - scen.dat *");
    }
    if (std::string(c.name).find("SAVE") == std::string::npos) {
      EXPECT_EQ(readFileBytes("scen.dat"), fileWithACell()) << "nothing is saved";
    }
  }
}

TEST_F(CloseGuardTest, AnyOtherActionTakesTheWarningAway) {
  struct Case {
    const char* name;
    std::function<void()> action;
  } const cases[] = {
      {"a plane button", [] { clickButton("OVER."); }},
      {"a click on the map", [] { clickCell(20, 20); }},
      {"KILL", [] { headless::key(keyK); }},
      {"SAVE", [] { headless::key(keyS); }},
      {"a key that does nothing", [] { headless::key(0x2D78); }},
      {"F1, its help closed by a key", [] {
         headless::key(keyF1);
         headless::key(0x2D78);
       }},
      {"Enter, its chooser closed by Esc", [] {
         headless::key(keyEnter);
         headless::key(keyEscape);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::reset();
    writeFileBytes("scen.dat", fileWithACell());
    edit();
    headless::key(keyEscape);
    c.action();
    EXPECT_FALSE(editorEnds());
    EXPECT_TRUE(areaIs(480, 150, 630, 163, 0)) << "the warning line is empty";
    EXPECT_EQ(session.armedCommand, nullptr);
  }
}

// A signal ends the editor at once, with unsaved changes or without, and
// after the close button's warning too; it exits with 128 + the signal's
// number, and saves nothing.
TEST_F(CloseGuardTest, EverySignalEndsTheEditorWithItsNumber) {
  for (const int signal : {1, 2, 15}) {  // SIGHUP, SIGINT, SIGTERM
    for (const int before : {0, 1, 2}) {  // nothing, an edit, an edit and the close button
      SCOPED_TRACE(testing::Message() << "signal " << signal << ", " << before);
      forgetJournals();
      headless::reset();
      writeFileBytes("scen.dat", fileWithACell());
      if (before >= 1) edit();
      if (before == 2) headless::closeWindow();
      headless::endProgram(signal);
      EXPECT_EQ(runEditor({"scen.dat"}).code, 128 + signal);
      EXPECT_EQ(readFileBytes("scen.dat"), fileWithACell());
    }
  }
}

// Keys typed faster than the editor takes them wait their turn: here 30
// keys come while a button is held, twice the 15 the kit's buffer holds.
TEST_F(CloseGuardTest, NoKeyIsDroppedHoweverFastKeysCome) {
  headless::reset();
  writeFileBytes("scen.dat", emptyScenario());
  headless::key(keyTab);  // the OVERLAY plane, where t puts TI12
  const Point cell = cellPoint(0, 0);
  headless::press(cell.x, cell.y);
  for (int k = 0; k < 15; ++k) {
    headless::key(keyT);
    headless::key(keyRight);
  }
  headless::release();
  runUntilScriptEnds({"scen.dat"});
  for (int x = 0; x < 20; ++x) EXPECT_EQ(session.planes[OverlayPlane][x][0], x < 15 ? 18 : 0) << "cell " << x;
  EXPECT_EQ(cursorX, 15);
}

#ifndef _WIN32  // no file size limit on Windows
TEST_F(CloseGuardTest, TheWarningCoversSaveFailedAndGivesItBack) {
  writeFileBytes("scen.dat", fileWithACell());
  edit();
  runUntilScriptEnds({"scen.dat"});
  {
    FileSizeLimit limit(20000);
    headless::key(keyS);
    EXPECT_THROW(runMainLoop(), headless::ScriptExhausted);
  }
  EXPECT_TRUE(textShown(480, 150, "SAVE FAILED", warningColour));
  headless::key(keyEscape);
  EXPECT_THROW(runMainLoop(), headless::ScriptExhausted);
  EXPECT_TRUE(warningShown());
  headless::key(0x2D78);  // x: no action, but not CLOSE either
  EXPECT_THROW(runMainLoop(), headless::ScriptExhausted);
  EXPECT_TRUE(textShown(480, 150, "SAVE FAILED", warningColour));
}
#endif

}  // namespace
}  // namespace editortest
