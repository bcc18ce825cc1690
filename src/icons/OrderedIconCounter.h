// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Counts the icons of many files on worker threads while the caller goes on finding files, and
// hands the counts back on the caller's thread in the order the files were added: the same rows
// in the same order as counting them one by one.
#include "icons/IconCount.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace glyx {

// Workers that pay: one per core, none on a single core (counting there runs inline).
inline unsigned CountingWorkers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 1 ? std::min(cores, 8u) : 0;
}

template <class Item> class TOrderedIconCounter {
public:
  // Receives each added item with its count, in the order added.
  using TDeliver = std::function<void(Item &Data, const TIconCount &Count)>;

  explicit TOrderedIconCounter(TDeliver Deliver, unsigned Workers = CountingWorkers())
      : FDeliver(std::move(Deliver)) {
    for (unsigned i = 0; i < Workers; ++i)
      FWorkers.emplace_back([this] { Work(); });
  }

  ~TOrderedIconCounter() {
    {
      std::lock_guard lock(FLock);
      FStop = true;
    }
    FWorkAdded.notify_all();
    for (std::thread &worker : FWorkers)
      worker.join();
  }

  TOrderedIconCounter(const TOrderedIconCounter &) = delete;
  TOrderedIconCounter &operator=(const TOrderedIconCounter &) = delete;

  // Queues a file and hands back the counts that are ready. When many files wait, it first waits
  // for the oldest, so that memory stays bounded however many files a search finds.
  void Add(std::filesystem::path Path, Item Data) {
    if (FWorkers.empty()) {
      FDeliver(Data, CountIcons(Path));
      return;
    }
    bool full;
    {
      std::lock_guard lock(FLock);
      FJobs.push_back({std::move(Path), std::move(Data), {}, false});
      full = FJobs.size() > MaxWaiting;
    }
    FWorkAdded.notify_one();
    DeliverCounted(full);
  }

  // Hands back the counts that are ready at the head of the queue, without waiting.
  void DeliverCounted() { DeliverCounted(false); }

  // Waits for every queued file and hands back its count.
  void Finish() {
    while (DeliverCounted(true))
      ;
  }

  // Forgets every queued file; their counts are never handed back.
  void Cancel() {
    std::lock_guard lock(FLock);
    FFirst += FJobs.size();
    FJobs.clear();
    FNextTaken = FFirst;
  }

  std::size_t Waiting() const {
    std::lock_guard lock(FLock);
    return FJobs.size();
  }

private:
  static constexpr std::size_t MaxWaiting = 1024;

  struct TJob {
    std::filesystem::path Path;
    Item Data;
    TIconCount Count;
    bool Done;
  };

  // Hands back the finished jobs at the head; with Wait, first waits until the head is done.
  // Returns whether jobs remain.
  bool DeliverCounted(bool Wait) {
    std::unique_lock lock(FLock);
    if (Wait)
      FJobDone.wait(lock, [this] { return FJobs.empty() || FJobs.front().Done; });
    while (!FJobs.empty() && FJobs.front().Done) {
      TJob job = std::move(FJobs.front());
      FJobs.pop_front();
      ++FFirst;
      lock.unlock();
      FDeliver(job.Data, job.Count);
      lock.lock();
    }
    return !FJobs.empty();
  }

  void Work() {
    std::unique_lock lock(FLock);
    for (;;) {
      FWorkAdded.wait(lock, [this] { return FStop || FNextTaken < FFirst + FJobs.size(); });
      if (FStop)
        return;
      const std::size_t number = FNextTaken++;
      const std::filesystem::path path = FJobs[number - FFirst].Path;
      lock.unlock();
      TIconCount count = CountIcons(path);
      lock.lock();
      if (number < FFirst) // cancelled meanwhile
        continue;
      TJob &job = FJobs[number - FFirst];
      job.Count = std::move(count);
      job.Done = true;
      FJobDone.notify_all();
    }
  }

  TDeliver FDeliver;
  mutable std::mutex FLock;
  std::condition_variable FWorkAdded, FJobDone;
  std::deque<TJob> FJobs;     // FJobs[0] is job number FFirst
  std::size_t FFirst = 0;     // numbers count every job ever added
  std::size_t FNextTaken = 0; // the next job a worker counts
  bool FStop = false;
  std::vector<std::thread> FWorkers;
};

} // namespace glyx
