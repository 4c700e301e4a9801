#include "handle_event.h"

#include <cerrno>

#include "display.h"
#include "graphics.h"
#include "input.h"
#include "key_help.h"
#include "keys.h"
#include "map_file.h"
#include "paging.h"
#include "tilescope_help.h"
#include "viewer_session.h"
#include "viewer_widgets.h"

static void repaintAfterPaging() {
  drawShownMap();
  drawCursorBox(cursorX, cursorY);
  drawCellPanel(cursorX, cursorY);
  showWindowTitle();
}

void handleEvent(InputEvent event) {
  if (closeButton->hit(event)) viewer.running = 0;

  if (mapTile->hitLeft(event)) {
    // The tile only takes 1..447, so both land in 0..63.
    int x = cellAtPixel(event.x);
    int y = cellAtPixel(event.y);
    moveCursorBox(x, y);
    drawCellPanel(x, y);
  }

  // A SAVE that would overwrite what another program wrote to the map file
  // waits for a second press as the very next event; any other event takes
  // the warning away. A held SAVE is one press, never the second.
  const bool armed = viewer.overwriteArmed;
  viewer.overwriteArmed = false;
  if (saveButton->hit(event)) {
    if (armed && !isNewPress(event)) {
      viewer.overwriteArmed = true;
    } else {
      const MapSave result = saveMap(armed);
      viewer.overwriteArmed = result == MapSave::ChangedOnDisk;
      drawSaveStatus(saveStatusText(result, errno));
    }
  } else if (armed) {
    drawSaveStatus("");
  }

  if (nextButton->hit(event)) {
    nextMap();
    repaintAfterPaging();
  }

  if (prevButton->hit(event)) {
    previousMap();
    repaintAfterPaging();
  }

  // The wheel pages: a notch towards the user as NEXT, away as PREV.
  if (event.kind == WheelInput) {
    if (event.wheel > 0)
      nextMap();
    else
      previousMap();
    repaintAfterPaging();
  }

  if (event.kind == KeyInput && event.key == keyF1) {
    const InputEvent closing = showKeyHelp(tilescopeHelp);
    if (closing.kind == NoInput || closing.kind == CloseInput) viewer.running = 0;
    drawShownMap();
    drawCursorBox(cursorX, cursorY);
  }
}
