#include "journal_writer.h"

#include <utility>

JournalWriter::JournalWriter(LockedFile& file, long long length) : file_(file), length_(length) {}

JournalWriter::~JournalWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void JournalWriter::restart(std::vector<uint8_t> bytes) { queue({true, std::move(bytes)}); }

void JournalWriter::append(std::vector<uint8_t> bytes) { queue({false, std::move(bytes)}); }

void JournalWriter::empty() { queue({true, {}}); }

void JournalWriter::queue(Job job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
    // The thread starts with the first job: an editor that is never edited
    // runs none.
    if (!thread_.joinable()) thread_ = std::thread(&JournalWriter::run, this);
  }
  wake_.notify_one();
}

void JournalWriter::drain() {
  std::unique_lock<std::mutex> lock(mutex_);
  draining_ = true;
  wake_.notify_one();
  done_.wait(lock, [this] { return jobs_.empty() && !busy_; });
  draining_ = false;
}

bool JournalWriter::failed() {
  std::lock_guard<std::mutex> lock(mutex_);
  return failed_;
}

void JournalWriter::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, with nothing left to write
    // Edits come in runs (a key held down, a burst of clicks): the ones of
    // the next moment join this batch and share its sync, which costs far
    // more than the bytes. Well inside the second a step may take to reach
    // the disk.
    wake_.wait_for(lock, gatherTime, [this] { return stopping_ || draining_; });
    // Everything queued so far goes out in one batch with one sync: while
    // a sync is under way, the edits made meanwhile gather for the next.
    std::deque<Job> batch;
    batch.swap(jobs_);
    busy_ = true;
    bool failed = failed_;
    lock.unlock();
    for (const Job& job : batch) {
      if (job.truncate) {
        failed = !file_.truncate(0);
        length_ = 0;
      }
      if (failed || job.bytes.empty()) continue;
      failed = !file_.writeAt(length_, job.bytes.data(), job.bytes.size());
      length_ += static_cast<long long>(job.bytes.size());
    }
    if (!failed) failed = !file_.syncData();
    lock.lock();
    failed_ = failed;
    busy_ = false;
    if (jobs_.empty()) done_.notify_all();
  }
}
