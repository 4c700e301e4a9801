// Reading the map shown from the archive and paging through the map
// entries. None of these paints.
#pragma once

// Reads the 8192 bytes at viewer.mapOffset into viewer.mapCells. False when
// the archive could not deliver them all; cells not delivered keep their
// values.
bool readMap();
// One map on or back, wrapping round at either end, and reads it.
void nextMap();
void previousMap();
