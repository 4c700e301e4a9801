// The recovery journal's bytes: the planes as they were when the first
// unsaved edit was made, then one record per change of the history after
// it. Everything is appended, so a journal cut at any byte (a crash, a
// power cut) is a whole prefix followed by a torn tail; each record carries
// its length and a CRC-32, so the tail is told from a record and dropped.
//
//   "FPJRNL" 0x01 0x00                       8 bytes: name and version
//   records: u32 payload length, u8 kind, payload, u32 CRC-32 of the
//            length, the kind and the payload (little-endian)
//     kind 1, the start (always first): u16 path length, the Scenario
//            file's full path (UTF-8), u8 1 when the digest below is known,
//            u64 the file's digest (as fileio.h's streamDigest) when the
//            journal began, u16 plane count (6), the planes in file order
//     kind 2 a new step, 3 an undo, 4 a redo: u32 cell count, then per
//            cell u8 plane, u8 x, u8 y, u16 value before, u16 value after,
//            in the order they changed
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "history.h"
#include "scenario.h"

struct JournalStart {
  std::string scenarioPath;
  bool fileDigestKnown = false;
  uint64_t fileDigest = 0;
  Planes planes = {};
};

struct JournalStep {
  HistoryEvent kind = HistoryEvent::New;  // New, Undo or Redo
  std::vector<CellChange> cells;
  size_t endsAt = 0;  // the offset after its record (decodeJournal)
};

// The file's first bytes: the name and the start record.
std::vector<uint8_t> encodeJournalStart(const JournalStart& start);
// One step's record, to be appended.
std::vector<uint8_t> encodeJournalStep(HistoryEvent kind, const std::vector<CellChange>& cells);

struct JournalContents {
  enum Kind {
    Empty,     // no bytes: nothing to offer
    Unusable,  // not even the start is whole: not a journal, another layout, or cut inside the planes
    Usable,    // the start and `steps`; `wholeBytes` of the file hold them
  } kind = Empty;
  JournalStart start;
  size_t startEndsAt = 0;
  std::vector<JournalStep> steps;
  size_t wholeBytes = 0;  // what is whole; anything after it is a torn tail
};
// Reads as much as is whole. Never fails otherwise: damage only shortens it.
JournalContents decodeJournal(const uint8_t* bytes, size_t size);

// CRC-32 (the polynomial of zlib and PNG).
uint32_t crc32Of(const uint8_t* bytes, size_t size, uint32_t crc = 0);
