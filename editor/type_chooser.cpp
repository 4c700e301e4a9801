/*
 * Runs the type chooser: chooseType paints the current plane's palette and feeds events to
 * dispatch until session.dialogRunning is cleared, and pickType writes the picked box into the
 * current cell.
 */
#include "type_chooser.h"

#include "editor_colours.h"
#include "dispatch.h"
#include "graphics.h"
#include "painting.h"
#include "widget_registry.h"
#include "type_choices.h"
#include "editor_session.h"

void chooseType() {
  chooserFrame->draw();
  std::span<SmallButton* const> boxes = chooserBoxes(session.currentPlane);
  for (SmallButton* box : boxes) box->draw();
  hideCursor();
  for (int k = 0; k < static_cast<int>(boxes.size()); ++k)
    drawText(1, labelColour, faceColour, choiceLabel(session.currentPlane, k), boxes[k]->x + 15, boxes[k]->y - 1);
  showCursor();
  while (session.dialogRunning) {
    waitEvent(session.event);
    dispatch(session.event, TypeChooser);
  }
}

static void writeStamp(const TemplateStamp& stamp, int left, int top) {
  for (int dy = 0; dy < stamp.height; ++dy) {
    for (int dx = 0; dx < stamp.width; ++dx) {
      int x = left + dx;
      int y = top + dy;
      // A stamp that hangs past the right or bottom edge is cut off there, not wrapped.
      if (x < planeSide && y < planeSide) setCell(MapPlane, x, y, stampValue(stamp, dx, dy));
    }
  }
}

void pickType(int box) {
  rememberBrush(session.currentPlane, box);
  if (session.currentPlane == MapPlane) {
    writeStamp(templateStamps[box], cursorX, cursorY);
    return;
  }
  unsigned value = objectChoices(session.currentPlane)[box].type;
  // The owner goes in the high byte: MTNK (5) for owner 2 writes 5 + 512 = 517.
  if (session.currentPlane == StructuresPlane || session.currentPlane == UnitsPlane) value += session.currentOwner * 256;
  setCell(session.currentPlane, cursorX, cursorY, static_cast<uint16_t>(value));
}
