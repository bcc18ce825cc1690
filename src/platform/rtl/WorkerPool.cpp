// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/rtl/WorkerPool.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace glyx {

struct TWorkerPool::TShared {
  unsigned MaxThreads = 1;
  std::mutex Lock;
  std::condition_variable Changed; // a job came, a thread ended, the pool ends
  std::deque<std::function<void()>> Jobs;
  unsigned Threads = 0, Idle = 0;
  bool Ending = false;

  static void Work(const std::shared_ptr<TShared> &Shared) {
    std::unique_lock lock(Shared->Lock);
    for (;;) {
      ++Shared->Idle;
      Shared->Changed.wait(lock, [&] { return Shared->Ending || !Shared->Jobs.empty(); });
      --Shared->Idle;
      if (Shared->Ending)
        break;
      std::function<void()> job = std::move(Shared->Jobs.front());
      Shared->Jobs.pop_front();
      lock.unlock();
      try {
        job();
      } catch (...) {
        // A job reports its own failures; one that escapes must not end the process.
      }
      job = nullptr; // what it held goes before the thread waits again
      lock.lock();
    }
    --Shared->Threads;
    Shared->Changed.notify_all();
  }
};

TWorkerPool::TWorkerPool(unsigned MaxThreads, std::chrono::milliseconds Grace)
    : FShared(std::make_shared<TShared>()), FGrace(Grace) {
  FShared->MaxThreads = MaxThreads > 0 ? MaxThreads : 1;
}

TWorkerPool::~TWorkerPool() {
  std::unique_lock lock(FShared->Lock);
  FShared->Ending = true;
  FShared->Jobs.clear();
  FShared->Changed.notify_all();
  FShared->Changed.wait_for(lock, FGrace, [this] { return FShared->Threads == 0; });
}

void TWorkerPool::Post(std::function<void()> Job) {
  const std::lock_guard lock(FShared->Lock);
  FShared->Jobs.push_back(std::move(Job));
  if (FShared->Idle < FShared->Jobs.size() && FShared->Threads < FShared->MaxThreads) {
    ++FShared->Threads;
    // Detached: a thread stuck on a dead mount is never joined; it holds the shared state.
    std::thread([Shared = FShared] { TShared::Work(Shared); }).detach();
  }
  FShared->Changed.notify_one();
}

unsigned TWorkerPool::Threads() const {
  const std::lock_guard lock(FShared->Lock);
  return FShared->Threads;
}

} // namespace glyx
