// The widgets of widgets.h, pixel by pixel and hit by hit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "font.h"
#include "graphics.h"
#include "headless.h"
#include "input.h"
#include "keys.h"
#include "toolkit_support.h"
#include "widgets.h"

namespace {

// Fill colour for the whole screen, so any pixel a widget leaves unpainted still reads 5 and
// stands apart from the widget colours 23, 30, 31 and the label colour 0.
constexpr int background = 5;

// Every test starts in EditorStyle on a screen filled with the background colour. The style set by
// setWidgetStyle outlives a test, so TearDown puts EditorStyle back for the next one.
class Widgets : public Kit {
 protected:
  void SetUp() override {
    Kit::SetUp();
    setWidgetStyle(EditorStyle);
    fillBox(1, background, 0, 0, 639, 479);
  }
  void TearDown() override { setWidgetStyle(EditorStyle); }
};

// Builds a mouse event at (x, y), narrowing each value to int16_t. The default mask of 1 is what
// the tile test treats as the left button, and 2 as the right.
InputEvent mouseAt(int x, int y, int buttons = 1) {
  InputEvent e;
  e.kind = MouseInput;
  e.x = static_cast<int16_t>(x);
  e.y = static_cast<int16_t>(y);
  e.buttons = static_cast<int16_t>(buttons);
  return e;
}

// The position is (-1, -1), so a key event can only hit a widget through its hotkey or altKey,
// never through where it lies.
InputEvent keyOf(int code) {
  InputEvent e;
  e.kind = KeyInput;
  e.x = e.y = -1;
  e.key = static_cast<int16_t>(code);
  return e;
}

// The colours a raised w x h widget at (x, y) gives the pixel (px, py).
int raisedPanel(int x, int y, int w, int h, int px, int py) {
  // Top and left highlight lines (31) run one pixel inside the widget. The bottom and right shadow
  // lines (23) start one pixel later, so the top-right and bottom-left corners stay 31. The face
  // (30) fills the inside. For a 10-wide box at x = 20: column 21 is 31, column 29 is 23, columns
  // 22 to 28 are face, and columns 20 and 30 stay background.
  if (py == y + 1 && px >= x + 1 && px <= x + w - 1) return 31;
  if (px == x + 1 && py >= y + 1 && py <= y + h - 1) return 31;
  if (py == y + h - 1 && px >= x + 2 && px <= x + w - 1) return 23;
  if (px == x + w - 1 && py >= y + 2 && py <= y + h - 1) return 23;
  if (px >= x + 2 && px <= x + w - 2 && py >= y + 2 && py <= y + h - 2) return 30;
  return background;
}

// The scan reaches two pixels past each side of the box, so any stray paint outside it fails too.
TEST_F(Widgets, ASmallWidgetHasItsEdgesAtOneAndNineAndItsFaceBetween) {
  SmallButton box(20, 40);
  box.draw();
  for (int py = 38; py <= 52; ++py)
    for (int px = 18; px <= 32; ++px) EXPECT_EQ(pixelAt(px, py), raisedPanel(20, 40, 10, 10, px, py)) << px << "," << py;
  EXPECT_EQ(pixelAt(21, 45), 31);
  EXPECT_EQ(pixelAt(29, 45), 23);
  EXPECT_EQ(pixelAt(22, 45), 30);
  EXPECT_EQ(pixelAt(28, 45), 30);
  EXPECT_EQ(pixelAt(20, 45), background) << "the column x is not painted";
  EXPECT_EQ(pixelAt(30, 45), background) << "nor the column x + width";
}

// With the panel at 105 and 240 wide, the inner frame lies at 105 + 10 = 115 and 105 + 240 - 10 =
// 335. Its top and left are 23, except at 335 where the 31 of the right and bottom wins. Outside
// the inner frame, the outer edge runs from 106 (31) to 344 (23), and 345 is untouched.
TEST_F(Widgets, ThePanelsInnerFrameRunsTenPixelsInside) {
  Windw panel(105, 105, 240, 240, 1, 0);
  panel.draw();
  for (int i = 115; i <= 335; ++i) {
    EXPECT_EQ(pixelAt(i, 115), i == 335 ? 31 : 23) << "inner top at " << i;
    EXPECT_EQ(pixelAt(115, i), i == 335 ? 31 : 23) << "inner left at " << i;
    EXPECT_EQ(pixelAt(335, i), 31) << "inner right at " << i;
    EXPECT_EQ(pixelAt(i, 335), 31) << "inner bottom at " << i;
  }
  EXPECT_EQ(pixelAt(114, 200), 30);
  EXPECT_EQ(pixelAt(116, 200), 30);
  EXPECT_EQ(pixelAt(336, 200), 30);
  EXPECT_EQ(pixelAt(200, 114), 30);
  EXPECT_EQ(pixelAt(106, 106), 31);
  EXPECT_EQ(pixelAt(344, 344), 23);
  EXPECT_EQ(pixelAt(345, 345), background);
}

TEST_F(Widgets, CloseButtonDrawsItsLabelCentredAndAnswersCtrlCAndEsc) {
  Button close(550, 170, "^CLOSE");
  // Hotkey and altKey are filled in by draw, so before any draw even the button's own key does not
  // hit.
  EXPECT_EQ(close.hit(keyOf(keyCtrlC)), 0) << "no keys before the first draw";
  close.draw();
  EXPECT_EQ(close.hotkey, keyCtrlC);
  EXPECT_EQ(close.altKey, keyEscape);
  EXPECT_STREQ(close.label, "^CLOSE");
  const char* shown = "CLOSE";
  // The label is shown without its caret, starting 7 pixels right of and 6 below the button's
  // corner, in 8-pixel cells. Each set glyph bit, with 0x80 as the leftmost column, is colour 0,
  // and each clear bit is the face colour 30.
  for (int cell = 0; cell < 5; ++cell) {
    const uint8_t* glyph = fontGlyphs[shown[cell] - fontFirstChar];
    for (int row = 0; row < fontCellHeight; ++row)
      for (int column = 0; column < fontCellWidth; ++column)
        ASSERT_EQ(pixelAt(557 + 8 * cell + column, 176 + row), (glyph[row] & (0x80 >> column)) ? 0 : 30)
            << shown[cell] << " row " << row << " column " << column;
  }
  EXPECT_EQ(close.hit(keyOf(keyCtrlC)), 1);
  EXPECT_EQ(close.hit(keyOf(keyEscape)), 1);
  EXPECT_EQ(close.hit(keyOf(0x2E63)), 0) << "a plain c";
}

// The table gives the rule draw applies: a caret before a capital letter picks a hotkey, "^NEXT"
// and "^PREV" pick arrow keys, and "OK" and "CANCEL" take Enter or Escape as altKey with or
// without a caret. A caret before a lowercase letter, a trailing caret, or no caret gives no
// hotkey. Lowercase "close" gets no Escape, unlike "^CLOSE".
TEST_F(Widgets, LabelsGiveTheirHotkeyAndAltKey) {
  const struct {
    const char* label;
    int16_t hotkey, altKey;
  } cases[] = {
      {"^EDIT", 0x1265, 0},    {"^SAVE", 0x1F73, 0},         {"^RELOAD", 0x1372, 0}, {"^KILL", 0x256B, 0},
      {"^OWNER", 0x186F, 0},   {"^NEXT", keyRight, 0},       {"^PREV", keyLeft, 0},  {"MAP", 0, 0},
      {"OK", 0, keyEnter},     {"^OK", 0x186F, keyEnter},    {"CANCEL", 0, keyEscape}, {"close", 0, 0},
      {"A^B^C", 0x2E03, 0},    {"^x", 0, 0},                 {"END^", 0, 0},
  };
  for (const auto& c : cases) {
    Button button(100, 100, c.label);
    button.draw();
    EXPECT_EQ(button.hotkey, c.hotkey) << c.label;
    EXPECT_EQ(button.altKey, c.altKey) << c.label;
  }
}

// Only the exact 16-bit code in hotkey matches, so the codes labelled Shift+E and Ctrl+E miss. A
// hotkey of 0 means none, so a key event of code 0 does not match it.
TEST_F(Widgets, HotkeysCompareTheWholeKeyCode) {
  Button edit(490, 170, "^EDIT");
  edit.draw();
  EXPECT_EQ(edit.hit(keyOf(0x1245)), 0) << "Shift+E";
  EXPECT_EQ(edit.hit(keyOf(0x1205)), 0) << "Ctrl+E";
  EXPECT_EQ(edit.hit(keyOf(0x1265)), 1);
  Button map(490, 280, "MAP");
  map.draw();
  EXPECT_EQ(map.hit(keyOf(0)), 0) << "a button without keys answers to no key";
}

// A hit needs the point strictly inside the widget. The Button at (490, 170) answers for x
// 491..544 and y 171..193. The 10 x 10 box at (20, 20) answers for 21..29. The 448 tile at (0, 0)
// answers for 1..447. The first and one-past-last rows and columns all miss.
TEST_F(Widgets, OnlyClicksStrictlyInsideHit) {
  Button button(490, 170, "^EDIT");
  SmallButton box(20, 20);
  Tile tile(0, 0, 448, 448);
  button.draw();
  box.draw();
  const struct {
    int x, y, hits;
  } buttonCases[] = {{490, 180, 0}, {491, 180, 1}, {544, 180, 1}, {545, 180, 0}, {500, 170, 0},
                     {500, 171, 1}, {500, 193, 1}, {500, 194, 0}, {491, 171, 1}};
  for (const auto& c : buttonCases) EXPECT_EQ(button.hit(mouseAt(c.x, c.y)), c.hits) << c.x << "," << c.y;
  const struct {
    int x, y, hits;
  } boxCases[] = {{20, 25, 0}, {21, 25, 1}, {29, 25, 1}, {30, 25, 0}, {25, 20, 0}, {25, 30, 0}};
  for (const auto& c : boxCases) EXPECT_EQ(box.hit(mouseAt(c.x, c.y)), c.hits) << c.x << "," << c.y;
  const struct {
    int x, y, hits;
  } tileCases[] = {{0, 5, 0}, {5, 0, 0}, {1, 1, 1}, {447, 447, 1}, {448, 5, 0}, {5, 448, 0}};
  for (const auto& c : tileCases) EXPECT_EQ(tile.hitLeft(mouseAt(c.x, c.y)), c.hits) << c.x << "," << c.y;
}

// In EditorStyle only a mask of exactly 1 presses either widget. In ViewerStyle a Button takes any
// nonzero mask, while a SmallButton still takes only 1. draw is repeated after each style change
// because draw is where the style-dependent keys are set, as the next test shows.
TEST_F(Widgets, WhichMouseButtonsPressAButtonDependsOnTheStyle) {
  Button button(100, 100, "^SAVE");
  SmallButton box(200, 200);
  const struct {
    WidgetStyle style;
    int buttons, buttonHits, boxHits;
  } cases[] = {
      {EditorStyle, 1, 1, 1}, {EditorStyle, 2, 0, 0}, {EditorStyle, 3, 0, 0}, {EditorStyle, 4, 0, 0},
      {ViewerStyle, 1, 1, 1}, {ViewerStyle, 2, 1, 0}, {ViewerStyle, 3, 1, 0}, {ViewerStyle, 4, 1, 0},
  };
  for (const auto& c : cases) {
    setWidgetStyle(c.style);
    button.draw();
    EXPECT_EQ(button.hit(mouseAt(120, 110, c.buttons)), c.buttonHits) << c.style << " buttons " << c.buttons;
    EXPECT_EQ(box.hit(mouseAt(205, 205, c.buttons)), c.boxHits) << c.style << " buttons " << c.buttons;
  }
}

// ViewerStyle changes only the 'O' entry of the table that hotkeyOf reads, from 0x186F to 0x180F.
// A button drawn again afterwards picks up the new code.
TEST_F(Widgets, TheOHotkeyDependsOnTheStyle) {
  Button owner(490, 380, "^OWNER");
  owner.draw();
  EXPECT_EQ(owner.hotkey, 0x186F);
  setWidgetStyle(ViewerStyle);
  owner.draw();
  EXPECT_EQ(owner.hotkey, 0x180F);
  EXPECT_EQ(hotkeyOf('O'), 0x180F);
  EXPECT_EQ(hotkeyOf('E'), 0x1265) << "the other entries stay";
}

// hitLeft matches only a mask of exactly 1 and hitRight only a mask of exactly 2. Both buttons
// together (3), or any other mask, match neither, and key events never match a tile.
TEST_F(Widgets, ATileTellsLeftFromRightAndMatchesNeitherForBoth) {
  Tile tile(0, 0, 448, 448);
  const struct {
    int buttons, left, right;
  } cases[] = {{1, 1, 0}, {2, 0, 1}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(tile.hitLeft(mouseAt(100, 100, c.buttons)), c.left) << c.buttons;
    EXPECT_EQ(tile.hitRight(mouseAt(100, 100, c.buttons)), c.right) << c.buttons;
  }
  EXPECT_EQ(tile.hitLeft(keyOf(0x1265)), 0);
  tile.paint();
  EXPECT_EQ(pixelAt(100, 100), background) << "paint draws nothing";
}

// Each hit runs press feedback that waits: 100 ms for a Button, 65 for a SmallButton and 30 for a
// Tile, 195 ms in all. The hits happen as the cases array is built. The screen must afterwards
// equal the snapshot taken before them, so any pressed look has been undone.
TEST_F(Widgets, PressFeedbackTakesItsDelayAndEndsRaised) {
  Button button(100, 100, "^SAVE");
  SmallButton box(300, 300);
  Tile tile(0, 0, 448, 448);
  button.draw();
  box.draw();
  std::vector<uint8_t> before(frameBuffer(), frameBuffer() + screenWidth * screenHeight);
  const struct {
    const char* what;
    int hit;
    long delay;
  } cases[] = {
      {"Button", button.hit(mouseAt(110, 110)), 100},
      {"SmallButton", box.hit(mouseAt(305, 305)), 65},
      {"Tile", tile.hitRight(mouseAt(305, 305, 2)), 30},
  };
  long total = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(c.hit, 1) << c.what;
    total += c.delay;
  }
  EXPECT_EQ(headless::delayTotalMs(), total);
  EXPECT_EQ(std::memcmp(before.data(), frameBuffer(), before.size()), 0);
}

// Records the screen when the press feedback calls draw after its delay.
class WatchedButton : public Button {
 public:
  using Button::Button;
  // The first call is the test's own draw. Any later call comes from the press feedback after its
  // delay, so the snapshot catches the sunken look before Button::draw repaints the button raised.
  void draw() override {
    if (drawn) pressed.assign(frameBuffer(), frameBuffer() + screenWidth * screenHeight);
    drawn = true;
    Button::draw();
  }
  // Set by the first draw, so that only redraws record the screen.
  bool drawn = false;
  // Stays empty unless the press feedback called draw again.
  std::vector<uint8_t> pressed;
};

// Pressed, the edge colours swap: top and left become 23, bottom and right 31, at 101 and at 154
// or 123. The face and label are shifted one pixel right and down. The comparison loop stops at x
// = 152 and y = 121, because one step further the shifted pixel would land on the right or bottom
// edge.
TEST_F(Widgets, ThePressedLookIsSunkenWithTheFaceMovedOnePixel) {
  WatchedButton button(100, 100, "^SAVE");
  button.draw();
  std::vector<uint8_t> raised(frameBuffer(), frameBuffer() + screenWidth * screenHeight);
  ASSERT_EQ(button.hit(keyOf(0x1F73)), 1);
  ASSERT_FALSE(button.pressed.empty());
  // Snapshots are row-major, screenWidth bytes per row.
  const auto at = [](const std::vector<uint8_t>& screen, int x, int y) { return screen[y * screenWidth + x]; };
  for (int i = 101; i <= 153; ++i) EXPECT_EQ(at(button.pressed, i, 101), 23) << "top " << i;
  for (int i = 101; i <= 123; ++i) EXPECT_EQ(at(button.pressed, 101, i), 23) << "left " << i;
  for (int i = 102; i <= 154; ++i) EXPECT_EQ(at(button.pressed, i, 123), 31) << "bottom " << i;
  for (int i = 101; i <= 123; ++i) EXPECT_EQ(at(button.pressed, 154, i), 31) << "right " << i;
  // The face and label, (102, 102)-(153, 122), now start at (103, 103).
  for (int y = 102; y <= 121; ++y)
    for (int x = 102; x <= 152; ++x) EXPECT_EQ(at(button.pressed, x + 1, y + 1), at(raised, x, y)) << x << "," << y;
}

TEST_F(Widgets, ASavedBackgroundComesBackWhenTheWidgetIsDeleted) {
  // A line in colour 9 under the panel, so that restoring the background is checked on painted
  // pixels, not only on the fill colour.
  drawLine(1, 9, 50, 50, 70, 70);
  std::vector<uint8_t> before(frameBuffer(), frameBuffer() + screenWidth * screenHeight);
  auto* panel = new Windw(40, 40, 40, 40, 1, 1);
  panel->draw();
  // Had the second draw saved the screen again, it would save the panel itself, and deleting it
  // would leave the panel on screen.
  panel->draw();  // the second draw keeps the first saved background
  EXPECT_EQ(pixelAt(60, 60), 30);
  delete panel;
  EXPECT_EQ(std::memcmp(before.data(), frameBuffer(), before.size()), 0);
}

// Even though draw ends with showCursor, no cursor appears until initMouse has run. After it, the
// same draw leaves the cursor visible.
TEST_F(Widgets, DrawingBeforeTheMouseIsStartedShowsNoCursor) {
  Button button(10, 10, "OK");
  button.draw();
  EXPECT_FALSE(cursorVisible());
  initMouse();
  button.draw();
  EXPECT_TRUE(cursorVisible()) << "draw ends with showCursor";
}

// A held button repeats its event; each repeat may press only the widget the
// press began in. Each case is a script; the result counts the hits of each
// widget over every event it gives.
TEST_F(Widgets, AHeldPressActsOnlyWhereItBegan) {
  // The two buttons sit 100 pixels apart on one row, and the tile covers (0, 200)-(100, 300). A
  // press plus three held repeats gives 4 hits. Sliding away and back over the starting button
  // adds one hit. A new press after a release may hit a different widget.
  Button first(100, 100, "^NEXT");
  Button second(200, 100, "^PREV");
  Tile tile(0, 200, 100, 100);
  const struct {
    const char* name;
    void (*script)();
    int firstHits, secondHits, tileHits;
  } cases[] = {
      {"held on a button", [] { headless::press(120, 110); headless::hold(3); headless::release(); }, 4, 0, 0},
      {"slid onto another button",
       [] { headless::press(120, 110); headless::move(220, 110); headless::hold(2); headless::release(); }, 1, 0, 0},
      {"slid off and back",
       [] { headless::press(120, 110); headless::move(220, 110); headless::move(121, 111); headless::release(); }, 2, 0, 0},
      {"begun outside every widget",
       [] { headless::press(300, 300); headless::move(120, 110); headless::move(50, 250); headless::release(); }, 0, 0, 0},
      {"slid from the tile onto a button",
       [] { headless::press(50, 250); headless::move(60, 260); headless::move(120, 110); headless::release(); }, 0, 0, 2},
      {"quick clicks, each a new press", [] { headless::click(120, 110); headless::click(220, 110); }, 1, 1, 0},
      {"a second press where the first slid to",
       [] { headless::press(120, 110); headless::move(220, 110); headless::release(); headless::click(220, 110); }, 1, 1, 0},
  };
  initMouse();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.script();
    int hits[3] = {};
    InputEvent event;
    // waitEvent throws ScriptExhausted when the scripted events run out, which ends the loop.
    // Every event is offered to all three widgets, so a hit on the wrong one shows in its count.
    try {
      for (;;) {
        waitEvent(event);
        hits[0] += first.hit(event);
        hits[1] += second.hit(event);
        hits[2] += tile.hitLeft(event);
      }
    } catch (const headless::ScriptExhausted&) {
    }
    EXPECT_EQ(hits[0], c.firstHits);
    EXPECT_EQ(hits[1], c.secondHits);
    EXPECT_EQ(hits[2], c.tileHits);
  }
}

// getEvent stores the next event in the widget's own event field rather than returning it.
TEST_F(Widgets, GetEventFillsTheWidgetsOwnRecord) {
  Windw panel(0, 0, 100, 100, 0, 0);
  initMouse();
  headless::click(50, 60);
  panel.getEvent();
  EXPECT_EQ(panel.event.kind, MouseInput);
  EXPECT_EQ(panel.event.x, 50);
  EXPECT_EQ(panel.event.y, 60);
}

}  // namespace
