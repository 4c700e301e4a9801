// The Scenario file: a 6-byte header, an index of 8-byte entries, and the
// planes (MAP, OVERLAY, TERRAIN, STRUCTURES, UNITS, SMUDGE) at the offsets
// the index gives. All numbers little-endian.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "plane.h"

struct ScenarioHeader {
  uint16_t entryCount = 0;
  uint32_t fileSize = 0;  // written, never read back
};

struct IndexEntry {
  uint32_t offset = 0;  // absolute file offset of the plane's first byte
  uint32_t size = 0;    // written, never read back
};

constexpr int scenarioPlaneCount = 6;
constexpr long scenarioHeaderBytes = 6;
constexpr long indexEntryBytes = 8;
constexpr long standardScenarioBytes = 6 + 8 * 6 + planeBytes * 6;  // 49206

using Planes = Plane[scenarioPlaneCount];

// The planes in the order of the index.
enum PlaneNumber : int16_t {
  MapPlane = 0,
  OverlayPlane = 1,
  TerrainPlane = 2,
  StructuresPlane = 3,
  UnitsPlane = 4,
  SmudgePlane = 5,
};

// MAP all 0x00FF, every other plane 0.
void clearPlanes(Planes& planes);
// The standard layout for planeCount planes, back to back behind the index.
void buildNewIndex(ScenarioHeader& header, IndexEntry* index, int planeCount);

// What reading a Scenario file's header and index found.
enum ScenarioCheck {
  ScenarioOk,
  ScenarioTooShort,       // ends inside its header or its index
  ScenarioBadEntryCount,  // 0, 0x8000 or more, or (for the editor) not 6
  ScenarioPlaneOutside,   // a plane needed does not lie wholly inside the file
  ScenarioPlanesOverlap,  // a plane needed shares bytes with the index or another
  ScenarioReadError,
};

// Reads the header and the whole index from offset 0 and checks that the
// first `planesNeeded` planes lie wholly inside the file. `exactCount`, when
// non-zero, is the only entryCount accepted.
ScenarioCheck readScenarioIndex(FILE* file, ScenarioHeader& header, std::vector<IndexEntry>& index,
                                int planesNeeded, int exactCount = 0);

// Reads each plane from its own entry's offset. False if any read fails
// (cells not delivered keep their values).
bool loadPlanes(FILE* file, const IndexEntry* index, Planes& planes);
// Writes the header, the index as held, and each plane at its entry's
// offset; for a file laid out as the editor writes it that is back to back
// behind the index, from offset 0. Flushes and syncs. False on any failure.
bool saveScenario(FILE* file, const ScenarioHeader& header, const IndexEntry* index,
                  const Planes& planes);
