// The input event layer of input.h on scripted input, and the mouse state
// the window backend feeds it (kit.h).
#include <gtest/gtest.h>

#include <vector>

#include "clipboard.h"
#include "graphics.h"
#include "headless.h"
#include "input.h"
#include "keys.h"
#include "kit.h"
#include "toolkit_support.h"

namespace {

// Each test starts from the KitWithMouse set-up: a fresh headless backend, the graphics mode set,
// the mouse initialised and its cursor shown.
class Input : public KitWithMouse {
 protected:
  // Every event the program gets until the script is used up.
  static std::vector<InputEvent> drain() {
    std::vector<InputEvent> events;
    InputEvent event;
    // Running out of script throws ScriptExhausted, and catching it is the normal way out; the
    // event being waited for at that moment is never pushed.
    try {
      for (;;) {
        waitEvent(event);
        events.push_back(event);
        // A NoInput event is kept as the last element and stops the loop, because every later wait
        // would report NoInput again (see ASignalEndsEveryWait).
        if (event.kind == NoInput) break;
      }
    } catch (const headless::ScriptExhausted&) {
    }
    return events;
  }
};

::testing::AssertionResult isMouse(const InputEvent& e, int x, int y, int buttons) {
  // Returning an AssertionResult lets a failing check print the event's actual kind, position and
  // buttons instead of a bare false.
  if (e.kind == MouseInput && e.x == x && e.y == y && e.buttons == buttons) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "kind " << e.kind << " at " << e.x << "," << e.y << " buttons " << e.buttons;
}

// Four events come from one press, two held steps and a move: the press and each held step report
// 100,120, and the move reports 130,140. The release adds no event but clears mouseButtons.
TEST_F(Input, AHeldButtonGivesAnEventOnEveryCallAtTheCurrentPosition) {
  headless::press(100, 120);
  headless::hold(2);
  headless::move(130, 140);
  headless::release();
  const auto events = drain();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_TRUE(isMouse(events[0], 100, 120, 1));
  EXPECT_TRUE(isMouse(events[1], 100, 120, 1));
  EXPECT_TRUE(isMouse(events[2], 100, 120, 1));
  EXPECT_TRUE(isMouse(events[3], 130, 140, 1));
  EXPECT_EQ(mouseButtons, 0) << "the last poll saw the release";
}

// A key typed while the button is down is held back. The key's step still reports the held button,
// so the key arrives third, after the release.
TEST_F(Input, AKeyWaitsWhileAButtonIsHeld) {
  headless::press(50, 60);
  headless::key(0x1265);
  headless::release();
  const auto events = drain();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_TRUE(isMouse(events[0], 50, 60, 1));
  EXPECT_TRUE(isMouse(events[1], 50, 60, 1));
  EXPECT_EQ(events[2].kind, KeyInput);
  EXPECT_EQ(events[2].key, 0x1265);
}

// Unlike the headless script, the kit:: calls queue everything before the first poll. The mouse is
// still reported before the Escape that was typed first.
TEST_F(Input, TheMouseIsPolledBeforeAKeyAlreadyWaiting) {
  kit::keyTyped(keyEscape);
  kit::buttonPressed(10, 20, 2);
  kit::buttonReleased(2);
  const auto events = drain();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_TRUE(isMouse(events[0], 10, 20, 2));
  EXPECT_EQ(events[1].kind, KeyInput);
  EXPECT_EQ(events[1].key, keyEscape);
}

// A key event sets x and y to -1 and buttons to 0, overwriting the 7, 7 and 5 placed there
// beforehand. A mouse event leaves key as it was.
TEST_F(Input, RecordFieldsOfKeyAndMouseEvents) {
  headless::key(0x1265);
  headless::click(300, 200, 3);  // left and right together
  InputEvent event;
  event.x = event.y = 7;
  event.buttons = 5;
  waitEvent(event);
  EXPECT_EQ(event.kind, KeyInput);
  EXPECT_EQ(event.key, 0x1265);
  EXPECT_EQ(event.x, -1);
  EXPECT_EQ(event.y, -1);
  EXPECT_EQ(event.buttons, 0);
  // The same record for a mouse event keeps the earlier key.
  waitEvent(event);
  EXPECT_TRUE(isMouse(event, 300, 200, 3));
  EXPECT_EQ(event.key, 0x1265);
}

// Press, move and release are all queued before the poll. The click is reported once, at the press
// position, while pointerX already follows the move to 200.
TEST_F(Input, AQuickClickIsReportedOnceWhereItWasPressed) {
  // Press, move and release all arrive before the program polls.
  kit::buttonPressed(100, 100, 1);
  kit::pointerMoved(200, 210);
  kit::buttonReleased(1);
  const auto events = drain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(isMouse(events[0], 100, 100, 1));
  EXPECT_EQ(kit::pointerX(), 200);
}

// Two complete clicks queued back to back are not merged: each keeps its own position and button.
TEST_F(Input, TwoQuickClicksStayTwo) {
  kit::buttonPressed(10, 10, 1);
  kit::buttonReleased(1);
  kit::buttonPressed(20, 20, 2);
  kit::buttonReleased(2);
  const auto events = drain();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_TRUE(isMouse(events[0], 10, 10, 1));
  EXPECT_TRUE(isMouse(events[1], 20, 20, 2));
}

// A second press before the poll is ORed into the first, so 1 | 2 gives 3, at the first press's
// position. The repeat after hold reports the pointer's current place, 42,41.
TEST_F(Input, ASecondButtonPressedBeforeThePollJoinsTheFirst) {
  kit::buttonPressed(40, 40, 1);
  kit::buttonPressed(42, 41, 2);
  InputEvent event;
  waitEvent(event);
  EXPECT_TRUE(isMouse(event, 40, 40, 3));
  headless::hold(1);
  waitEvent(event);  // still both held
  EXPECT_TRUE(isMouse(event, 42, 41, 3));
}

// pollMouse returns 0 once the release has arrived, so the press seen earlier is not repeated.
TEST_F(Input, AReleaseBeforeTheRepeatPreventsASecondReport) {
  // The press is seen; by the next poll the release has arrived.
  kit::buttonPressed(5, 5, 1);
  InputEvent event;
  waitEvent(event);
  EXPECT_TRUE(isMouse(event, 5, 5, 1));
  kit::buttonReleased(1);
  EXPECT_EQ(pollMouse(), 0);
}

// The x of -20 is clamped to 0, and the y of 700 to 479, the last row.
TEST_F(Input, PositionsAreClampedToTheScreen) {
  kit::buttonPressed(-20, 700, 1);
  InputEvent event;
  waitEvent(event);
  EXPECT_TRUE(isMouse(event, 0, 479, 1));
}

// waitForRelease consumes the held steps, the click made meanwhile and the release, so the next
// event is the Enter and the script is empty.
TEST_F(Input, WaitForReleaseWaitsOutTheHeldButtonAndItsPresses) {
  headless::press(10, 10);
  headless::hold(3);
  headless::click(20, 20);  // made while waiting: not reported later
  headless::release();
  headless::key(keyEnter);
  InputEvent event;
  waitEvent(event);
  ASSERT_TRUE(isMouse(event, 10, 10, 1));
  waitForRelease();
  EXPECT_EQ(mouseButtons, 0);
  waitEvent(event);
  EXPECT_EQ(event.kind, KeyInput);
  EXPECT_EQ(event.key, keyEnter);
  EXPECT_EQ(headless::stepsLeft(), 0);
}

// Keys typed before the release stay in the key buffer for pollKey, which returns the key once and
// then 0.
TEST_F(Input, KeysTypedDuringWaitForReleaseStayQueued) {
  headless::press(10, 10);
  headless::key(0x1F73);
  headless::release();
  InputEvent event;
  waitEvent(event);
  waitForRelease();
  EXPECT_EQ(pollKey(), 0x1F73);
  EXPECT_EQ(pollKey(), 0);
}

// After endProgram, every waitEvent gives NoInput and quitRequested is true. waitForRelease then
// returns without consuming anything.
TEST_F(Input, ASignalEndsEveryWait) {
  headless::endProgram();
  InputEvent event;
  event.key = 0x1265;
  waitEvent(event);
  EXPECT_EQ(event.kind, NoInput);
  waitEvent(event);
  EXPECT_EQ(event.kind, NoInput);
  EXPECT_TRUE(quitRequested());
  waitForRelease();  // returns at once too
}

// Each closeWindow step is its own CloseInput, the first counted as a new press. Unlike
// endProgram, it leaves quitRequested false.
TEST_F(Input, EachPressOfTheWindowsCloseButtonIsOneEvent) {
  headless::closeWindow();
  headless::closeWindow();
  headless::key(keyEscape);
  const auto events = drain();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, CloseInput);
  EXPECT_TRUE(isNewPress(events[0]));
  EXPECT_EQ(events[1].kind, CloseInput);
  EXPECT_EQ(events[2].kind, KeyInput);
  EXPECT_FALSE(quitRequested());
}

// Seven events: the press, two held repeats, the click, the Escape, the auto-repeated Escape and
// Shift+Up. The release adds none.
TEST_F(Input, ANewPressIsToldFromAHeldButtonAndAKeysAutoRepeat) {
  headless::press(100, 120);
  headless::hold(2);
  headless::release();
  headless::click(5, 5);
  headless::key(keyEscape);
  headless::key(keyEscape, kit::KeyRepeated);
  headless::key(keyUp, kit::KeyShifted);
  const auto events = drain();
  ASSERT_EQ(events.size(), 7u);
  // Only the repeats of the held button (events 1 and 2) and the key's auto-repeat (event 5) are
  // not new presses.
  const bool newPress[] = {true, false, false, true, true, false, true};
  for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(isNewPress(events[i]), newPress[i]) << "event " << i;
  EXPECT_EQ(events[6].flags & ShiftedInput, ShiftedInput);
  EXPECT_EQ(events[4].flags & ShiftedInput, 0);
}

// A press keeps the Shift and Ctrl it was made with for as long as it is
// held, whatever the keys do meanwhile; keys carry their own.
TEST_F(Input, ShiftAndCtrlAreThoseOfThePressOrTheKey) {
  // The Ctrl of the press stays on its two repeats, the key step and the move, which also get
  // RepeatedInput. The Escape delivered after the release carries its own flags, here none.
  headless::press(100, 120, 1, kit::KeyCtrl);
  headless::key(keyEscape);  // typed while held: waits for the release
  headless::move(110, 120);
  headless::release();
  headless::click(5, 5, 1, kit::KeyShifted);
  headless::click(6, 6, 2, kit::KeyShifted | kit::KeyCtrl);
  headless::click(7, 7);
  headless::key(keyCtrlC, kit::KeyShifted | kit::KeyCtrl);
  const auto events = drain();
  ASSERT_EQ(events.size(), 8u);
  // These are the expected flags in the order the eight events arrive: press, two repeats, Escape,
  // three clicks, Ctrl+C.
  const int16_t flags[] = {CtrlInput, RepeatedInput | CtrlInput, RepeatedInput | CtrlInput, 0, ShiftedInput,
                           ShiftedInput | CtrlInput, 0, ShiftedInput | CtrlInput};
  for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].flags, flags[i]) << "event " << i;
  EXPECT_EQ(events[3].kind, KeyInput);
  EXPECT_EQ(events[7].key, keyCtrlC);
}

// The headless backend keeps the clipboard as the kit's own string. It starts empty, both sides
// can read and set it, and reset empties it.
TEST_F(Input, WithoutAWindowSystemTheClipboardIsTheProgramsOwn) {
  EXPECT_EQ(clipboardText(), "");
  putClipboardText("one\ntwo\n");
  EXPECT_EQ(clipboardText(), "one\ntwo\n");
  EXPECT_EQ(headless::clipboardText(), "one\ntwo\n");
  headless::setClipboardText("from elsewhere");
  EXPECT_EQ(clipboardText(), "from elsewhere");
  headless::reset();
  EXPECT_EQ(clipboardText(), "");
}

// wheel(2) gives two WheelInput events of +1 each at the pointer's position 30,40. The move alone
// gives no event, and the key scripted between the wheel steps arrives between their notches.
TEST_F(Input, WheelNotchesComeOneByOneAfterTheKeys) {
  headless::move(30, 40);
  headless::wheel(2);
  headless::key(keyEscape);
  headless::wheel(-1);
  const auto events = drain();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].kind, WheelInput);
  EXPECT_EQ(events[0].wheel, 1);
  EXPECT_EQ(events[0].x, 30);
  EXPECT_EQ(events[0].y, 40);
  EXPECT_EQ(events[1].kind, WheelInput);
  EXPECT_EQ(events[1].wheel, 1);
  EXPECT_EQ(events[2].kind, KeyInput);
  EXPECT_EQ(events[3].wheel, -1);
}

// With nothing scripted, waitEvent throws at once instead of blocking. After the one press event
// the script is used up, so the next wait throws as well.
TEST_F(Input, WaitingWithTheScriptUsedUpFailsAtOnce) {
  InputEvent event;
  EXPECT_THROW(waitEvent(event), headless::ScriptExhausted);
  // A held button that is never released would repeat for ever.
  headless::press(1, 1);
  waitEvent(event);
  EXPECT_THROW(waitEvent(event), headless::ScriptExhausted);
}

// The move gives no event of its own, so one waitEvent blocks twice and presents the screen before
// each wait.
TEST_F(Input, TheScreenIsShownBeforeEveryBlockingWait) {
  headless::move(3, 3);
  headless::key(keyEscape);
  const int before = headless::presents();
  InputEvent event;
  waitEvent(event);
  EXPECT_EQ(headless::presents(), before + 2);
}

// This is a plain test, so it resets the backend itself. Without a mouse, initMouse fails and
// showCursor has no effect.
TEST(InitMouse, WithoutAMouseFailsAndLeavesTheCursorOff) {
  headless::reset();
  headless::setMouseAvailable(false);
  EXPECT_FALSE(initMouse());
  showCursor();
  EXPECT_FALSE(cursorVisible());
}

// A successful initMouse leaves the cursor hidden until showCursor is called.
TEST(InitMouse, LeavesTheCursorHidden) {
  headless::reset();
  EXPECT_TRUE(initMouse());
  EXPECT_FALSE(cursorVisible());
  showCursor();
  EXPECT_TRUE(cursorVisible());
}

}  // namespace
