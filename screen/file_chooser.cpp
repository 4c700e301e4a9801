/*
 * A full-screen chooser for a file or folder. Chooser keeps a FolderView, which holds the listing,
 * the selection and the typed name, along with three buttons and a message line. run draws the
 * fixed parts once, then loops: it redraws the list, name line and message, waits for an event and
 * passes it to onKey or onMouse. The loop returns a path when an activation gives one, and nothing
 * on cancel or close. startFolder picks the first listable absolute folder to start in.
 */
#include "file_chooser.h"

#include <algorithm>
#include <vector>

#include "console.h"
#include "folder_view.h"
#include "graphics.h"
#include "input.h"
#include "keys.h"
#include "screen_colours.h"
#include "system_files.h"
#include "widgets.h"
#include "wrapped_text.h"

namespace {

// Entries of the standard VGA palette that neither program's palette
// changes (a test holds them to that), beside the screen's own.
constexpr int blackColour = 0;
constexpr int selectedBackColour = 1;  // dark blue
constexpr int messageColour = 12;      // light red
constexpr int rowColour = 0;           // text on the widgets' face
constexpr int faceColour = mapTemplateColour;

constexpr int textLeft = 16;
constexpr int titleTop = 8;
constexpr int folderTop = 26;
// The list: a raised panel with an inner frame, rows inside it.
constexpr int panelLeft = 5, panelTop = 46, panelWidth = 630, panelHeight = 320;
constexpr int rowLeft = 24, rowTop = 60, rowHeight = 14, rowsShown = 21;
constexpr int rowColumns = 74;  // 8-pixel cells from rowLeft to the inner frame
constexpr int sizeColumns = 12;
constexpr int highlightLeft = 18, highlightRight = 621;
constexpr int nameTop = 376;
constexpr int messageTop = 396, messageLines = 3;
constexpr int lineColumns = 76;
constexpr int buttonTop = 446;
constexpr int hintTop = 451;
constexpr int wheelRows = 3;

// The separator added after folder names and named in the "No folder" message.
constexpr char separator = systemHasDrives ? '\\' : '/';

// The font has ASCII only: each character beyond it shows as '?'.
std::string shownText(const std::string& utf8) {
  std::string shown;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 && byte < 0xC0) continue;  // inside a character already shown
    shown += byte >= 0x20 && byte < 0x7F ? c : '?';
  }
  return shown;
}

// At most `columns` cells: the end kept for a path, the start for a name.
std::string fitted(const std::string& text, size_t columns, bool keepEnd) {
  // columns must be at least 3, because the "..." takes three cells. For example, a 15-character
  // path fitted to 10 columns with keepEnd becomes "..." followed by its last 7 characters.
  if (text.size() <= columns) return text;
  if (keepEnd) return "..." + text.substr(text.size() - (columns - 3));
  return text.substr(0, columns - 3) + "...";
}

std::string padded(std::string text, size_t columns) {
  text.resize(columns, ' ');
  return text;
}

std::vector<std::string> messageRows(const std::string& message) {
  // Each '\n'-separated line is wrapped to lineColumns separately, and only the last messageLines
  // rows are kept. A trailing '\n' adds no empty row, because `start` then reaches the end.
  std::vector<std::string> rows;
  size_t start = 0;
  while (start < message.size()) {
    size_t end = message.find('\n', start);
    if (end == std::string::npos) end = message.size();
    for (const std::string& line : wrappedText(shownText(message.substr(start, end - start)), lineColumns))
      rows.push_back(line.substr(0, lineColumns));
    start = end + 1;
  }
  if (rows.size() > messageLines) rows.erase(rows.begin(), rows.end() - messageLines);
  return rows;
}

std::string rowText(const ChooserRow& row) {
  std::string name, kind;
  switch (row.kind) {
    case RowKind::Parent:
      name = "..";
      kind = "up";
      break;
    case RowKind::Drive:
      name = row.name;
      kind = "drive";
      break;
    case RowKind::Folder:
      name = shownText(row.name) + separator;
      kind = "folder";
      break;
    case RowKind::File:
      name = shownText(row.name);
      kind = std::to_string(row.size);
      break;
    case RowKind::NewFile:
      name = shownText(row.name);
      kind = "new file";
      break;
  }
  // The name gets 61 cells and one space, and the kind is right-aligned in the last 12. For
  // example, a 8192-byte file shows "8192" after 8 spaces, for 74 cells in all.
  const size_t nameColumns = rowColumns - sizeColumns - 1;
  std::string text = padded(fitted(name, nameColumns, false), nameColumns + 1);
  return text + std::string(sizeColumns - std::min<size_t>(kind.size(), sizeColumns), ' ') + kind;
}

class Chooser {
 public:
  explicit Chooser(const FileChoice& choice)
      : choice_(choice),
        view_(choice.allowNew),
        up_(450, buttonTop, "UP"),
        open_(510, buttonTop, "OPEN"),
        cancel_(570, buttonTop, "CANCEL"),
        message_(choice.message) {
    // The folder is opened first, so the name to select and the suggestion apply to that folder's
    // rows.
    view_.open(startFolder(choice.folder));
    if (!choice.selectName.empty()) view_.selectName(choice.selectName);
    if (!choice.suggestName.empty()) view_.suggest(choice.suggestName);
  }

  std::optional<std::string> run() {
    hideCursor();
    // The screen, title, hint and buttons are drawn once here. draw() repaints only the parts that
    // change.
    fillBox(1, blackColour, 0, 0, screenWidth - 1, screenHeight - 1);
    drawText(1, panelTextColour, blackColour, fitted(choice_.title, lineColumns, false).c_str(), textLeft,
             titleTop);
    drawText(1, panelTextColour, blackColour, "Enter opens, Backspace goes up, Esc cancels", textLeft, hintTop);
    showCursor();
    up_.draw();
    open_.draw();
    cancel_.draw();
    for (;;) {
      draw();
      InputEvent event;
      waitEvent(event);
      if (event.kind == NoInput || event.kind == CloseInput || cancel_.hit(event)) return finish({});
      FolderView::Activation done;
      if (event.kind == KeyInput) {
        // Any key ends a pending double click, so a click after typing counts as a first click.
        lastClicked_ = -1;
        done = onKey(event.key);
      } else if (event.kind == WheelInput) {
        view_.moveSelection(wheelRows * event.wheel);
      } else if (event.kind == MouseInput) {
        done = onMouse(event);
      }
      if (done.path) return finish(done.path);
      if (cancelRequested_) return finish({});
      // A message is about the folder it was given in.
      const bool moved = view_.folder() != shownFolder_;
      // A failed activation leaves a message naming the folder it tried. Otherwise a change of
      // folder clears the old message, and the last-click row is forgotten because row numbers now
      // refer to other entries.
      if (!done.opened)
        message_ = formatted("Can't read the folder %s.", shownText(done.folderTried).c_str());
      else if (moved)
        message_.clear();
      if (moved) lastClicked_ = -1;
    }
  }

 private:
  FolderView::Activation onKey(int16_t key) {
    switch (key) {
      case keyEnter:
        return view_.activate();
      case keyCtrlC:  // as Esc, which the CANCEL button takes
        cancelRequested_ = true;
        return {};
      case keyUp:
        view_.moveSelection(-1);
        return {};
      case keyDown:
        view_.moveSelection(1);
        return {};
      case keyPageUp:
        view_.moveSelection(-rowsShown);
        return {};
      case keyPageDown:
        view_.moveSelection(rowsShown);
        return {};
      case keyHome:
        view_.select(0);
        return {};
      case keyEnd:
        view_.select(static_cast<int>(view_.rows().size()) - 1);
        return {};
      case keyBackspace:
        // Backspace first erases a typed character, and only with nothing to erase does it go up a
        // folder.
        if (view_.eraseCharacter()) return {};
        return view_.openParent();
      default:
        break;
    }
    // Any other key is typed as its low byte. A separator that the view refuses means the typed
    // name is no folder, and a suggestion is left out of the message because the user did not type
    // it.
    const char c = static_cast<char>(key & 0xFF);
    if (!view_.typeCharacter(c) && isPathSeparator(c)) {
      const std::string typed = view_.typedIsSuggestion() ? "" : view_.typed();
      message_ = formatted("No folder %s%c.", shownText(typed).c_str(), c);
    }
    return {};
  }

  FolderView::Activation onMouse(const InputEvent& event) {
    if (up_.hit(event)) return view_.openParent();
    if (open_.hit(event)) return view_.activate();
    // Past the buttons, only a new press of the left button alone, inside the list's rows, does
    // anything.
    if (!isNewPress(event) || event.buttons != 1) return {};
    if (event.x < highlightLeft || event.x > highlightRight || event.y < rowTop ||
        event.y >= rowTop + rowsShown * rowHeight)
      return {};
    // For example, with the list scrolled to row 0, a click at y = 90 is (90 - 60) / 14 = 2, the
    // third row shown.
    const int row = view_.firstShown(rowsShown) + (event.y - rowTop) / rowHeight;
    if (row >= static_cast<int>(view_.rows().size())) return {};
    // The second click of a row opens it; a double click is two.
    if (row == view_.selected() && row == lastClicked_) {
      lastClicked_ = -1;
      return view_.activate();
    }
    view_.select(row);
    lastClicked_ = row;
    return {};
  }

  std::optional<std::string> finish(std::optional<std::string> path) {
    // Waits for the buttons to be released, so the press that ended the chooser is not taken again
    // by whatever runs next.
    waitForRelease();
    return path;
  }

  void draw() {
    hideCursor();
    const std::string folder = view_.folder().empty() ? "the drives" : shownText(view_.folder());
    // The line is padded to lineColumns so that no tail of a longer earlier folder name remains.
    drawText(1, panelTextColour, blackColour, padded("Folder: " + fitted(folder, lineColumns - 8, true), lineColumns).c_str(),
             textLeft, folderTop);
    shownFolder_ = view_.folder();

    // The panel is redrawn on every pass, which wipes the previous rows and highlight before the
    // rows are drawn again.
    Windw panel(panelLeft, panelTop, panelWidth, panelHeight, 1, 0);
    panel.draw();
    hideCursor();
    const std::vector<ChooserRow>& rows = view_.rows();
    const int first = view_.firstShown(rowsShown);
    // An empty list means either an empty folder or a typed prefix that no name begins with, and
    // the text tells which.
    if (rows.empty())
      drawText(1, rowColour, faceColour, view_.typed().empty() ? "(this folder is empty)" : "(no name begins so)",
               rowLeft, rowTop);
    for (int i = 0; i < rowsShown && first + i < static_cast<int>(rows.size()); ++i) {
      const int row = first + i;
      const int y = rowTop + i * rowHeight;
      const bool selected = row == view_.selected();
      const int back = selected ? selectedBackColour : faceColour;
      if (selected) fillBox(1, back, highlightLeft, y, highlightRight, y + rowHeight - 1);
      drawText(1, selected ? whiteColour : rowColour, back, rowText(rows[static_cast<size_t>(row)]).c_str(), rowLeft,
               y);
    }

    // The name line: what is typed, with a caret; a suggestion stands out.
    const std::string typed = shownText(view_.typed());
    const size_t typedColumns = lineColumns - 7;
    // At 69 or more characters only the last 68 are shown. "Name: " (6 cells), 68 characters and
    // the caret then end at cell 74, inside the 76-cell line.
    const std::string tail = typed.size() >= typedColumns ? typed.substr(typed.size() - typedColumns + 1) : typed;
    drawText(1, panelTextColour, blackColour, "Name:", textLeft, nameTop);
    // Clears the whole name field before drawing, so shorter text leaves nothing behind.
    fillBox(1, blackColour, textLeft + 6 * 8, nameTop, textLeft + lineColumns * 8 - 1, nameTop + 13);
    // A suggestion is drawn in reverse colours, telling it apart from typed text.
    if (view_.typedIsSuggestion())
      drawText(1, blackColour, panelTextColour, tail.c_str(), textLeft + 6 * 8, nameTop);
    else
      drawText(1, whiteColour, blackColour, tail.c_str(), textLeft + 6 * 8, nameTop);
    drawText(1, whiteColour, blackColour, "_", textLeft + static_cast<int>(6 + tail.size()) * 8, nameTop);

    const std::vector<std::string> lines = messageRows(message_);
    for (int i = 0; i < messageLines; ++i) {
      // Missing rows are drawn blank, so a shorter message erases the lines of a longer one.
      const std::string line = i < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(i)] : "";
      drawText(1, messageColour, blackColour, padded(line, lineColumns).c_str(), textLeft, messageTop + i * 14);
    }
    showCursor();
  }

  // A reference: the FileChoice must outlive the Chooser, as it does in chooseFile, where run ends
  // within the same expression.
  const FileChoice& choice_;
  FolderView view_;
  Button up_, open_, cancel_;
  std::string message_;
  std::string shownFolder_;
  // The row of the last plain click, or -1. A click on the selected row that equals it opens that
  // row.
  int lastClicked_ = -1;
  bool cancelRequested_ = false;
};

}  // namespace

// Tries the wanted folder, then the home folder, then the current one. Each must be non-empty,
// absolute and listable, and the listing itself is discarded. Without one, "" on systems with
// drives starts at the list of drives, and "/" elsewhere.
std::string startFolder(const std::string& wanted) {
  std::vector<FolderEntry> entries;
  for (const std::string& folder : {wanted, homeFolder(), fullPath(".")})
    if (!folder.empty() && isAbsolutePath(folder) && listFolder(folder, entries)) return folder;
  return systemHasDrives ? "" : "/";
}

std::optional<std::string> chooseFile(const FileChoice& choice) { return Chooser(choice).run(); }
