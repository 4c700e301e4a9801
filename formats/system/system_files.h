// The file calls whose form differs between POSIX systems and Windows, in one
// place. File names are UTF-8 everywhere in the programs; on Windows they are
// turned into UTF-16 here, at the system call, so names outside ASCII work.
#pragma once

#include <cstdio>
#include <string>

// fopen's modes ("rb", "rb+", "wb", "wb+x", ...); a trailing 'x' creates the
// file only when no file of that name exists. Never blocks: a folder is
// refused, and a FIFO unless it is opened only to be written and a reader
// is at its other end. On Windows a file marked read-only is not opened for
// writing (EACCES), and a file another program holds without sharing it
// fails with EBUSY.
FILE* openFile(const char* name, const char* mode);
// 0 on success, as std::remove.
int removeFile(const char* name);
// Moves `from` over `to`, replacing a file already there; true on success,
// errno set otherwise. On Windows the move is written through to the disk,
// and a `to` marked read-only is refused (EACCES).
bool renameOver(const char* from, const char* to);
// Windows refuses to replace a file that is open, whatever the sharing.
#ifdef _WIN32
constexpr bool openFilesCanBeReplaced = false;
#else
constexpr bool openFilesCanBeReplaced = true;
#endif
// fseek and ftell with 64-bit offsets: long, which they take, is 32 bits on
// Windows, where a file of 2 GB or more would be out of their reach.
int seekFile(FILE* file, long long offset, int whence);
long long tellFile(FILE* file);
// Pushes what the stream's file holds to the disk (after fflush); true at
// once for a pipe, a terminal or a device with nothing to sync.
bool syncFile(FILE* file);
// The absolute form of `path`, with symbolic links followed where the system
// has them; `path` itself when it cannot be resolved.
std::string fullPath(const char* path);
// Syncs a folder so that a rename in it survives a crash; true where the
// system or the file system has nothing to sync.
bool syncFolder(const std::string& folder);
// '/', and on Windows '\\' too.
bool isPathSeparator(char c);
// The folder part of `path` ("." when there is none), and the last part.
std::string folderOf(const std::string& path);
std::string lastPathComponent(const std::string& path);
// True when both streams are the same file on disk.
bool sameFile(FILE* a, FILE* b);
// True when the stream is the file now at `path` (false for no stream).
bool isFileAt(FILE* file, const char* path);
#ifdef _WIN32
// UTF-8 text as the UTF-16 the system's wide calls take.
std::wstring widened(const char* text);
// UTF-16 from the system's wide calls as UTF-8.
std::string narrowed(const wchar_t* text);
#endif

// Runs `program` with the command line in UTF-8. On Windows the arguments
// are read as UTF-16 from the system (the C library's argv holds them in the
// local code page, which loses most names) and the console is set to show
// UTF-8; elsewhere argv is passed on as it is.
int withUtf8Arguments(int argc, char** argv, int (*program)(int, char**));

// A scratch file beside `target` (in its folder), created exclusively and
// open for reading and writing; its name goes into `scratchName`. When
// `existing` names a file, the scratch file takes its mode and owner where
// the system has them; `keptOwner` is false when that could not be done
// (the file is then already removed again and nullptr returned).
FILE* createScratchBeside(const std::string& target, std::string& scratchName, bool existing,
                          bool& keptOwner);

enum class PathKind {
  Missing,
  Regular,       // a regular file with no other hard link
  NotReplaceable // a device, folder, a file with other hard links, or on
                 // Windows a file marked read-only
};
PathKind pathKind(const std::string& path);
