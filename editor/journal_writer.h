// Writes the recovery journal on a thread of its own, so that an edit costs
// the input path only the encoding of its record: the thread writes what is
// queued, syncs it (fdatasync, FlushFileBuffers) and sleeps until more comes.
// It lets the edits of a tenth of a second gather into one batch with one
// sync, so every record reaches the disk within that and a sync's time of
// the edit that made it. Only this thread touches the file while it runs; it never touches the
// kit or the editor's state.
//
// A write or sync that fails makes the journal unusable until the next
// restart(): later appends are dropped, as they would follow a torn record.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "locked_file.h"

class JournalWriter {
 public:
  // `file` is open and locked; `length` is how much of it is kept.
  JournalWriter(LockedFile& file, long long length);
  // Writes everything queued, then stops.
  ~JournalWriter();
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;

  // The file becomes `bytes` (a new start); clears an earlier failure.
  void restart(std::vector<uint8_t> bytes);
  void append(std::vector<uint8_t> bytes);
  // The file becomes empty; clears an earlier failure.
  void empty();
  // Waits until everything queued is on the disk (or has failed).
  void drain();
  // A write, truncation or sync has failed since the last restart or empty.
  bool failed();

 private:
  struct Job {
    bool truncate;  // to 0, before the bytes
    std::vector<uint8_t> bytes;
  };
  void queue(Job job);
  void run();

  LockedFile& file_;
  long long length_;  // the file's length as written; the thread's alone
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<Job> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  bool draining_ = false;  // someone waits in drain(): no gathering
  static constexpr std::chrono::milliseconds gatherTime{100};
  bool failed_ = false;
  std::thread thread_;
};
