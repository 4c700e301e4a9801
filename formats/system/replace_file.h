// Replacing a whole file without ever leaving it half written: the new
// content goes into a scratch file in the same folder, reaches the disk, and
// is renamed over the old one, so a full disk, a failed write or a kill at
// any moment leaves either the old file or the new one, whole.
#pragma once

#include <cstdio>
#include <functional>

enum ReplaceResult {
  FileReplaced,
  ReplaceFailed,   // nothing changed at the path; errno tells why
  CannotReplace,   // the path must be written in place: it is no regular
                   // file, has other hard links, or its folder or owner
                   // cannot be kept for a new file
};

// Calls `write` with a new stream open for reading and writing, then syncs
// it and renames it over `path` (over the file a symbolic link names, so the
// link stays). The new file keeps the old one's mode and owner. With `kept`,
// the stream of the new file is handed over open instead of being closed,
// whenever the rename happened: even when the folder then failed to sync,
// which is reported as ReplaceFailed, the new file is the one at the path.
// `openOld` is the caller's own stream on the old file, if it keeps one:
// where open files cannot be replaced it is closed for the rename (and set
// to nullptr), and opened again ("rb+") when the rename fails.
ReplaceResult replaceFile(const char* path, const std::function<bool(FILE*)>& write,
                          FILE** kept = nullptr, FILE** openOld = nullptr);
