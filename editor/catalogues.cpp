/*
 * Fixed name tables for planes, object types and owners, each indexed by number. The lookup falls
 * back to the decimal number when a table has no name for it.
 */
#include "catalogues.h"

// The index is the plane number: 0 is MAP, whose brushes are stamps, and 3 and 4 are the planes
// whose values carry an owner byte.
const char* const planeNames[6] = {"MAP", "OVERLAY", "TERRAIN", "STRUCTURES", "UNITS", "SMUDGE"};

// Each table's length sets which numbers nameFor can name; a higher type read from a file shows as
// its number.
const char* const overlayNames[29] = {
    "None", "CONC", "SBAG", "CYCL", "BRIK", "BARB", "WOOD", "TI1",  "TI2",    "TI3",
    "TI4",  "TI5",  "TI6",  "TI7",  "TI8",  "TI9",  "TI10", "TI11", "TI12",   "V12",
    "V13",  "V14",  "V15",  "V16",  "V17",  "V18",  "FPLS", "WCRATE", "SCRATE",
};

const char* const terrainNames[33] = {
    "None",   "T01",    "T02",  "T03",  "T04",  "T05",  "T06",   "T07",   "T08",
    "T09",    "T10",    "T11",  "T12",  "T13",  "T14",  "T15",   "T16",   "T17",
    "T18",    "SPLIT2", "SPLIT3", "TC01", "TC02", "TC03", "TC04", "TC05", "ROCK1",
    "ROCK2",  "ROCK3",  "ROCK4", "ROCK5", "ROCK6", "ROCK7",
};

// 23..59 are "V01".."V37"; "HSOP" is the game's own spelling.
const char* const structureNames[62] = {
    "None", "TMPL", "EYE",  "WEAP", "GTWR", "ATWR", "OBLI", "GUN",  "FACT", "PROC", "SILO",
    "HPAD", "HQ",   "SAM",  "AFLD", "NUKE", "NUK2", "HSOP", "BIO",  "PYLE", "HAND", "ARCO",
    "FIX",  "V01",  "V02",  "V03",  "V04",  "V05",  "V06",  "V07",  "V08",  "V09",  "V10",
    "V11",  "V12",  "V13",  "V14",  "V15",  "V16",  "V17",  "V18",  "V19",  "V20",  "V21",
    "V22",  "V23",  "V24",  "V25",  "V26",  "V27",  "V28",  "V29",  "V30",  "V31",  "V32",
    "V33",  "V34",  "V35",  "V36",  "V37",  "MISS", nullptr,
};

const char* const unitNames[23] = {
    "None", "VICE", "FTNK", "STNK", "LTNK", "MTNK", "HTNK", "MHQ",  "LST",  "MLRS", "ARTY", "HARV",
    "MCV",  "JEEP", "BGGY", "BIKE", "MSAM", "APC",  "BOAT", "TRIC", "TREX", "RAPT", "STEG",
};

const char* const smudgeNames[16] = {
    "None", "SC1", "SC2", "SC3", "SC4", "SC5", "SC6", "CR1",
    "CR2",  "CR3", "CR4", "CR5", "CR6", "BIB1", "BIB2", "BIB3",
};

// Indexed by the high byte of a STRUCTURES or UNITS value; the block reader accepts high bytes 0
// to 4 there, one for each name.
const char* const ownerNames[5] = {"None", "GDI", "NOD", "Neutral", "Special"};

// The span's size comes from the array passed in. A number past the end and a null slot both fall
// back: structureNames with 61 gives "61", and unitNames with 30 gives "30".
std::string nameFor(std::span<const char* const> names, unsigned number) {
  if (number < names.size() && names[number]) return names[number];
  return std::to_string(number);
}
