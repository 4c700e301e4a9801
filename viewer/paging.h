// Reading the map shown from the archive, paging through the map entries,
// and saving the map shown to the map file. None of these paints.
#pragma once

// Reads the 8192 bytes at viewer.mapOffset into viewer.mapCells. False when
// the archive could not deliver them all; cells not delivered keep their
// values.
bool readMap();
// Writes viewer.mapCells to the map file from offset 0, cuts a longer file
// to 8192 bytes, flushes and syncs. False on any failure, with errno set.
bool saveMap();
// One map on or back, wrapping round at either end, and reads it.
void nextMap();
void previousMap();
