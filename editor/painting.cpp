/*
 * Turns main-screen keys and Ctrl or Shift left drags into painting actions, all keeping their
 * state in session.painting: the brush picked for each plane, the selection and its anchor, the
 * stroke being held, and a notice that lasts one action. dispatchPainting first takes down the
 * last action's notice, then tries keys, then drags. Writes are built either as a list of cell
 * writes (stamp, stroke) or as whole arrays of values (fill, clear, paste). Their count goes to
 * expectCellChanges before any of them is made through setCell or setCellArea. Overlays are
 * redrawn with the selection outline first and the cursor box last, so the cursor box stays on
 * top.
 */
#include "painting.h"

#include <algorithm>
#include <string>

#include "brush.h"
#include "cell_panel.h"
#include "cell_block.h"
#include "clipboard.h"
#include "dispatch.h"
#include "editor_colours.h"
#include "editor_session.h"
#include "widget_registry.h"
#include "graphics.h"
#include "history.h"
#include "keys.h"
#include "map_screen.h"
#include "stacked_planes.h"
#include "type_choices.h"

// Each notice, without its terminating null, must fit the 19-character warning line.
static_assert(sizeof pickFirstText - 1 <= 19 && sizeof nothingToPasteText - 1 <= 19 &&
              sizeof selectFirstText - 1 <= 19);

namespace {

constexpr int16_t keyF = 0x2166;  // f without Shift
constexpr int selectionColour = whiteColour;


MapCell current() { return {cursorX, cursorY}; }
MapCell cellAt(const InputEvent& event) { return {cellAtPixel(event.x), cellAtPixel(event.y)}; }
bool isKey(const InputEvent& event, int16_t key) { return event.kind == KeyInput && event.key == key; }
bool shifted(const InputEvent& event) { return (event.flags & ShiftedInput) != 0; }
bool ctrl(const InputEvent& event) { return (event.flags & CtrlInput) != 0; }

// The warning line for this action only; the next action puts back what it covered.
void showNotice(const char* text) {
  // What the line held is saved only while no notice is up, so a second notice in one action does
  // not save the first as the text to put back.
  if (!session.painting.notice) session.painting.covered = session.panelWarning;
  session.painting.notice = text;
  session.panelWarning = text;
}

void takeNoticeAway() {
  if (!session.painting.notice) return;
  // Pointers are compared: if another warning replaced the notice since, that warning stays.
  if (session.panelWarning == session.painting.notice) session.panelWarning = session.painting.covered;
  session.painting.notice = nullptr;
  session.painting.covered = nullptr;
}

// The number of writes goes to expectCellChanges before any write is made, then each write goes
// through setCell in list order.
void write(const CellWrites& writes) {
  expectCellChanges(writes.size());
  for (const CellWrite& w : writes) setCell(w.plane, w.x, w.y, w.value);
}

// An empty map-plane cell is emptyMapCell; an empty cell of any other plane is 0.
uint16_t emptyValue(int plane) { return plane == MapPlane ? emptyMapCell : 0; }

size_t cellCount(const CellRect& r) { return static_cast<size_t>(r.width()) * static_cast<size_t>(r.height()); }

// The brush of the current plane, or the warning that there is none yet.
bool brushReady() {
  // A plane with no pick yet still holds noBrush.
  if (session.painting.brush[session.currentPlane] != noBrush) return true;
  showNotice(pickFirstText);
  return false;
}

bool selectionReady() {
  if (session.painting.selected) return true;
  showNotice(selectFirstText);
  return false;
}

void outline(int x1, int y1, int x2, int y2, bool dashed) {
  hideCursor();
  // A grid-coloured box is drawn over where the outline was, which is how selectionOutline(false)
  // takes it away.
  if (!dashed) {
    drawBox(1, gridColour, x1, y1, x2, y2);
  } else {
    // Dashes of 3 pixels along the grid lines round the cells, unlike the
    // cursor box's solid line.
    const auto dashes = [](int a1, int a2, auto draw) {
      // Dashes start every 6 pixels, each covering 3 and cut at the end: from 14 to 28 they are
      // 14-16, 20-22 and 26-28.
      for (int a = a1; a <= a2; a += 6) draw(a, std::min(a + 2, a2));
    };
    drawBox(1, gridColour, x1, y1, x2, y2);
    dashes(x1, x2, [&](int a, int b) {
      drawLine(1, selectionColour, a, y1, b, y1);
      drawLine(1, selectionColour, a, y2, b, y2);
    });
    dashes(y1, y2, [&](int a, int b) {
      drawLine(1, selectionColour, x1, a, x1, b);
      drawLine(1, selectionColour, x2, a, x2, b);
    });
  }
  showCursor();
}

void selectionOutline(bool shown) {
  const CellRect& r = session.painting.selection;
  // Right and bottom edges sit where the next cell starts, so cells 2 to 4 span pixels
  // 2*cellPixels to 5*cellPixels.
  outline(cellPixels * r.left, cellPixels * r.top, cellPixels * (r.right + 1), cellPixels * (r.bottom + 1), shown);
}

// The selection's outline and the cursor box over it, after either moved.
void redrawOverlays() {
  if (session.painting.selected) selectionOutline(true);
  drawCursorBox(cursorX, cursorY);
}

void select(const CellRect& area) {
  // The old outline is erased while the old bounds are still known.
  if (session.painting.selected) selectionOutline(false);
  session.painting.selected = true;
  session.painting.selection = area;
  redrawOverlays();
}

void clearSelection() {
  if (!session.painting.selected) return;
  selectionOutline(false);
  session.painting.selected = false;
  // The cursor box is drawn again because the grid-coloured box may have covered it.
  drawCursorBox(cursorX, cursorY);
}

void moveCursorTo(MapCell cell) {
  moveCursorBox(cell.x, cell.y);
  redrawOverlays();
  showCellInfo(cell.x, cell.y);
}

// One stretch of a Ctrl drag: from the cell of the last event to this one.
void strokeTo(MapCell cell, bool newPress) {
  // A new press, or a drag after its stroke ended, anchors the stroke here, so the first stretch
  // runs from this cell to itself.
  if (newPress) {
    session.painting.stroking = true;
    session.painting.strokeAnchor = session.painting.strokeLast = cell;
  }
  CellWrites writes;
  addStroke(writes, session.currentPlane, session.painting.brush[session.currentPlane], session.currentOwner, session.painting.strokeAnchor,
            session.painting.strokeLast, cell);
  // strokeLast moves on only after addStroke has used it as the start of this stretch.
  session.painting.strokeLast = cell;
  write(writes);
  // Only the written cells are repainted, not the whole map.
  for (const CellWrite& w : writes) drawMapCell(w.x, w.y);
  moveCursorTo(cell);
}

void applyBrush() {
  CellWrites writes;
  addStamp(writes, session.currentPlane, session.painting.brush[session.currentPlane], session.currentOwner, current());
  write(writes);
  standardRedraw();
}

// A fill, a Delete and a paste write thousands of cells: an area at a time
// (setCellArea), with no list of them in between.
void fill() {
  // The brush's w x h values are laid edge to edge, starting at the selection's top-left or at the
  // current cell.
  const int plane = session.currentPlane, box = session.painting.brush[plane], owner = session.currentOwner;
  // What the brush writes at each place of one stamp, which the fill tiles.
  const int w = brushWidth(plane, box), h = brushHeight(plane, box);
  std::vector<uint16_t> stamp;
  for (int dy = 0; dy < h; ++dy)
    for (int dx = 0; dx < w; ++dx) stamp.push_back(brushValue(plane, box, owner, dx, dy));
  // Offsets wrap in both directions: with w = 3, dx = -1 gives floorMod(-1, 3) = 2, so the cell
  // left of the anchor takes the stamp's last column.
  const auto tiled = [&](int dx, int dy) {
    return stamp[static_cast<size_t>(floorMod(dy, h)) * static_cast<size_t>(w) + static_cast<size_t>(floorMod(dx, w))];
  };
  if (session.painting.selected) {
    const CellRect& r = session.painting.selection;
    std::vector<uint16_t> values;
    values.reserve(cellCount(r));
    for (int y = r.top; y <= r.bottom; ++y)
      for (int x = r.left; x <= r.right; ++x) values.push_back(tiled(x - r.left, y - r.top));
    expectCellChanges(values.size());
    setCellArea(plane, r.left, r.top, r.width(), r.height(), values.data(), r.width());
  } else {
    // The whole plane as it is, the region's cells given the brush: only
    // those differ, and only what changes is noted.
    const MapCell anchor = current();
    const std::vector<MapCell> region = regionCells(session.planes[plane], anchor);
    // The array is row-major (y * planeSide + x), while planes are indexed [x][y].
    std::vector<uint16_t> values(static_cast<size_t>(planeSide) * planeSide);
    for (int y = 0; y < planeSide; ++y)
      for (int x = 0; x < planeSide; ++x) values[static_cast<size_t>(y) * planeSide + x] = session.planes[plane][x][y];
    for (const MapCell& c : region)
      values[static_cast<size_t>(c.y) * planeSide + c.x] = tiled(c.x - anchor.x, c.y - anchor.y);
    // Only the region's cells differ from what the plane holds, so only their number is given.
    expectCellChanges(region.size());
    setCellArea(plane, 0, 0, planeSide, planeSide, values.data(), planeSide);
  }
  standardRedraw();
}

void clearSelected(int firstPlane, int lastPlane) {
  const CellRect& r = session.painting.selection;
  // Cells times planes: a 4 x 3 selection cleared on one plane counts 12, and cleared on six
  // planes counts 72.
  expectCellChanges(cellCount(r) * static_cast<size_t>(lastPlane - firstPlane + 1));
  for (int p = firstPlane; p <= lastPlane; ++p) {
    const std::vector<uint16_t> empty(cellCount(r), emptyValue(p));
    setCellArea(p, r.left, r.top, r.width(), r.height(), empty.data(), r.width());
  }
  standardRedraw();
}

void copy() { putClipboardText(blockText(copyBlock(session.planes, session.painting.selection))); }

void paste() {
  // Clipboard text that does not parse as a block shows a notice and writes nothing.
  const std::optional<CellBlock> block = parseBlock(clipboardText());
  if (!block) {
    showNotice(nothingToPasteText);
    return;
  }
  const MapCell at = current();
  // pastedPart gives offsets into the block of the part that lands on the map when the block's
  // top-left is at the current cell; an empty part writes nothing, but the map is still redrawn.
  const CellRect part = pastedPart(*block, at);
  if (part.width() > 0 && part.height() > 0) {
    // Each plane's source rows are block->width apart.
    expectCellChanges(blockPlaneCount * cellCount(part));
    for (int p = 0; p < blockPlaneCount; ++p)
      setCellArea(p, at.x + part.left, at.y + part.top, part.width(), part.height(),
                  block->place(p, part.left, part.top), block->width);
  }
  standardRedraw();
}

bool takeKey(const InputEvent& event) {
  if (event.kind != KeyInput) return false;
  // Without a selection, Esc is not taken here and returns false, so other handlers get it.
  if (isKey(event, keyEscape) && session.painting.selected) {
    clearSelection();
  } else if ((isKey(event, keyCtrlC) && shifted(event)) || isKey(event, keyCtrlInsert)) {
    if (selectionReady()) copy();
  } else if (isKey(event, keyCtrlX) || (isKey(event, keyDelete) && shifted(event))) {
    if (selectionReady()) {
      copy();
      clearSelected(0, session.planeCount - 1);
    }
  } else if (isKey(event, keyCtrlV) || (isKey(event, keyInsert) && shifted(event))) {
    paste();
  } else if (isKey(event, keyDelete)) {
    if (selectionReady()) clearSelected(session.currentPlane, session.currentPlane);
  } else if (isKey(event, keySpace)) {
    if (brushReady()) applyBrush();
  } else if (isKey(event, keyF)) {
    if (brushReady()) fill();
  } else {
    // Any other key, plain Insert among them, is left for other handlers.
    return false;
  }
  return true;
}

// A left press on the map with Ctrl (paint) or Shift (select), and its
// repeats while held: the current cell follows the pointer.
bool takeDrag(const InputEvent& event) {
  // Only the left button alone, with Ctrl or Shift held; when both are held, Ctrl wins.
  if (event.kind != MouseInput || event.buttons != 1 || !(ctrl(event) || shifted(event))) return false;
  if (!mapTile->hitLeft(event)) return false;
  const MapCell cell = cellAt(event);
  if (ctrl(event)) {
    if (brushReady())
      strokeTo(cell, isNewPress(event) || !session.painting.stroking);
    else
      moveCursorTo(cell);
    return true;
  }
  // The rectangle runs from the press cell to the pointer's cell: an anchor of (5,2) and a cell of
  // (3,4) give left 3, top 2, right 5, bottom 4.
  if (isNewPress(event)) session.painting.selectionAnchor = cell;
  moveCursorBox(cell.x, cell.y);
  select(rectBetween(session.painting.selectionAnchor, cell));
  showCellInfo(cell.x, cell.y);
  return true;
}

}  // namespace

bool dispatchPainting(const InputEvent& event) {
  // The last action's notice comes down first, whether or not this event is taken.
  takeNoticeAway();
  return takeKey(event) || takeDrag(event);
}

bool strokeHeld() { return session.painting.stroking; }
// Only the flag is cleared; the next Ctrl drag event then starts a new stroke from its own cell.
void endStroke() { session.painting.stroking = false; }

void rememberBrush(int plane, int box) { session.painting.brush[plane] = box; }
void selectCells(const CellRect& area) { select(area); }

void drawSelectionOutline() {
  if (session.painting.selected) selectionOutline(true);
}

void showBrushLine() {
  const int box = session.painting.brush[session.currentPlane];
  // brushName is called only when a brush has been picked.
  const std::string line = std::string("Brush: ") + (box == noBrush ? "-" : brushName(session.currentPlane, box));
  hideCursor();
  // Clears the brush line's strip, from x 478 to the screen's right edge, before the text is
  // drawn.
  fillBox(1, panelColour, 478, 418, screenWidth - 1, 433);
  drawText(1, panelTextColour, panelColour, line.c_str(), 480, 420);
  showCursor();
}

