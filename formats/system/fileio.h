// Small checked helpers over C streams.
#pragma once

#include <cstdint>
#include <cstdio>

// openFile (system_files.h), and when the file could not be opened because
// another program holds it, a line saying so on standard output, before the
// program's own message; errno is kept.
FILE* openFileOrSayInUse(const char* name, const char* mode);
// That line, when errno says another program holds the file `name`.
void sayIfInUse(const char* name);

// Length of an open stream in bytes, or -1. Leaves the position unchanged.
long long streamLength(FILE* file);
// Length of a named file in bytes, or -1 when it cannot be opened.
long long fileLength(const char* name);
// fflush, then fsync: true when the data has reached the disk.
bool flushAndSync(FILE* file);
// Little-endian fields.
uint16_t getLe16(const uint8_t* p);
uint32_t getLe32(const uint8_t* p);
void putLe16(uint8_t* p, uint16_t v);
void putLe32(uint8_t* p, uint32_t v);
// Copies everything `from` holds, from its start, to `to` at its position.
bool copyStream(FILE* from, FILE* to);
// A digest (64-bit FNV-1a) of everything a stream holds, from its start: it
// tells whether a file still holds the bytes once read or written, where a
// modification time of a second or more cannot. False on a read error.
bool streamDigest(FILE* file, uint64_t& digest);
