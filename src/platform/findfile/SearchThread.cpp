// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/findfile/SearchThread.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace glyx {

struct TSearchThread::TShared {
  TFindFile Find;
  std::size_t MaxWaiting = 0;
  std::mutex Lock;
  std::condition_variable Changed; // matches came or were taken, the walk ended, abandoned
  std::vector<TFileDetails> Waiting;
  bool WalkEnded = false;
  bool Abandoned = false;

  // On the worker: queues a match, waiting while the queue is full.
  void Add(const TFileDetails &Match) {
    std::unique_lock lock(Lock);
    Changed.wait(lock, [this] { return Waiting.size() < MaxWaiting || Abandoned; });
    if (Abandoned)
      return;
    Waiting.push_back(Match);
    if (Waiting.size() == 1)
      Changed.notify_all();
  }

  void EndWalk() {
    {
      const std::lock_guard lock(Lock);
      WalkEnded = true;
    }
    Changed.notify_all();
  }
};

TSearchThread::TSearchThread(TSearchCriteria Criteria,
                             std::function<void(const std::string &Folder)> OnReadFolder,
                             std::size_t MaxWaiting)
    : FShared(std::make_shared<TShared>()) {
  FShared->MaxWaiting = MaxWaiting;
  FShared->Find.Criteria = std::move(Criteria);
  FShared->Find.OnReadFolder = std::move(OnReadFolder);
  // Detached: nobody ever joins a thread that may hang in the kernel. What it uses it holds
  // itself, so it may outlive this object.
  std::thread([Shared = FShared] {
    Shared->Find.OnFileMatch = [Shared = Shared.get()](TFindFile &, const TFileDetails &Match) {
      Shared->Add(Match);
    };
    try {
      Shared->Find.Execute();
    } catch (...) {
      // A folder that cannot be read is skipped inside; anything else (no memory) ends the walk
      // with what it found.
    }
    Shared->EndWalk();
  }).detach();
}

TSearchThread::~TSearchThread() {
  Abandon();
}

TSearchThread::TBatch TSearchThread::Take(std::chrono::milliseconds Timeout) {
  TBatch batch;
  std::unique_lock lock(FShared->Lock);
  FShared->Changed.wait_for(lock, Timeout, [this] {
    return !FShared->Waiting.empty() || FShared->WalkEnded || FShared->Abandoned;
  });
  batch.Matches = std::exchange(FShared->Waiting, {});
  batch.Finished = FShared->WalkEnded;
  lock.unlock();
  if (!batch.Matches.empty())
    FShared->Changed.notify_all(); // room for the walk
  return batch;
}

void TSearchThread::Abandon() {
  FShared->Find.Stop();
  {
    const std::lock_guard lock(FShared->Lock);
    FShared->Abandoned = true;
  }
  FShared->Changed.notify_all();
}

bool TSearchThread::Abandoned() const {
  const std::lock_guard lock(FShared->Lock);
  return FShared->Abandoned;
}

} // namespace glyx
