// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Jobs done on worker threads while the caller goes on adding more, their results handed back on
// the caller's thread in the order the jobs were added: the same results in the same order as
// doing them one by one. Counting the icons of many files and encoding many PNG files use it.
//
//   TOrderedWork<TFile, TCount> work(Count, [&](TFile &File, TCount &Count) { Show(File, Count); },
//                                    OrderedWorkers(), 1024);
//   for (...) work.Add(file);
//   work.Finish();
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace glyx {

// Workers that pay: one per core (at most 8), none on a single core (the jobs then run inline).
inline unsigned OrderedWorkers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 1 ? std::min(cores, 8u) : 0;
}

template <class Job, class Result> class TOrderedWork {
public:
  // Does one job on a worker thread; it may change the job (take what it holds, for one). An
  // error it raises is raised on the caller's thread when the job's turn comes.
  using TDo = std::function<Result(Job &Data)>;
  // Receives each job with its result on the caller's thread, in the order added.
  using TDeliver = std::function<void(Job &Data, Result &Done)>;

  // MaxWaiting bounds the weight of the jobs added and not handed back yet (see Add).
  TOrderedWork(TDo Do, TDeliver Deliver, unsigned Workers, std::size_t MaxWaiting)
      : FDo(std::move(Do)), FDeliver(std::move(Deliver)), FMaxWaiting(MaxWaiting) {
    for (unsigned i = 0; i < Workers; ++i)
      FWorkers.emplace_back([this] { Work(); });
  }

  // Jobs still queued are forgotten; the workers finish the ones they are doing.
  ~TOrderedWork() {
    {
      std::lock_guard lock(FLock);
      FStop = true;
    }
    FWorkAdded.notify_all();
    for (std::thread &worker : FWorkers)
      worker.join();
  }

  TOrderedWork(const TOrderedWork &) = delete;
  TOrderedWork &operator=(const TOrderedWork &) = delete;

  // Queues a job of the given weight (the memory it holds, or 1 each) and hands back the results
  // that are ready. While the jobs waiting weigh more than MaxWaiting, it waits for the oldest,
  // so that memory stays bounded however many jobs come. Without workers the job is done and
  // handed back at once. An error of a job handed back, or of Deliver, goes on to the caller;
  // the later jobs stay queued (Cancel forgets them).
  void Add(Job Data, std::size_t Weight = 1) {
    if (FWorkers.empty()) {
      Result done = FDo(Data);
      FDeliver(Data, done);
      return;
    }
    {
      std::lock_guard lock(FLock);
      FJobs.push_back(std::make_shared<TJob>(TJob{std::move(Data), Weight, {}, {}, false}));
      FWeight += Weight;
    }
    FWorkAdded.notify_one();
    DeliverDone(false);
    while (TooHeavy())
      DeliverDone(true);
  }

  // Hands back the finished jobs at the head of the queue, without waiting.
  void DeliverDone() { DeliverDone(false); }

  // Waits for every queued job and hands back its result.
  void Finish() {
    while (DeliverDone(true))
      ;
  }

  // Forgets every queued job; their results are never handed back.
  void Cancel() {
    std::lock_guard lock(FLock);
    FFirst += FJobs.size();
    FJobs.clear();
    FNextTaken = FFirst;
    FWeight = 0;
  }

  std::size_t Waiting() const {
    std::lock_guard lock(FLock);
    return FJobs.size();
  }

private:
  struct TJob {
    Job Data;
    std::size_t Weight;
    Result Done;
    std::exception_ptr Error;
    bool Finished;
  };

  bool TooHeavy() const {
    std::lock_guard lock(FLock);
    return !FJobs.empty() && FWeight > FMaxWaiting;
  }

  // Hands back the finished jobs at the head; with Wait, first waits until the head is done.
  // Returns whether jobs remain.
  bool DeliverDone(bool Wait) {
    std::unique_lock lock(FLock);
    if (Wait)
      FJobDone.wait(lock, [this] { return FJobs.empty() || FJobs.front()->Finished; });
    while (!FJobs.empty() && FJobs.front()->Finished) {
      const std::shared_ptr<TJob> job = std::move(FJobs.front());
      FJobs.pop_front();
      ++FFirst;
      FWeight -= job->Weight;
      lock.unlock();
      if (job->Error)
        std::rethrow_exception(job->Error);
      FDeliver(job->Data, job->Done);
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
      // Held here too: a cancel may drop it from the queue meanwhile.
      const std::shared_ptr<TJob> job = FJobs[number - FFirst];
      lock.unlock();
      Result done{};
      std::exception_ptr error;
      try {
        done = FDo(job->Data);
      } catch (...) {
        error = std::current_exception();
      }
      lock.lock();
      if (number < FFirst) // cancelled meanwhile
        continue;
      job->Done = std::move(done);
      job->Error = std::move(error);
      job->Finished = true;
      FJobDone.notify_all();
    }
  }

  TDo FDo;
  TDeliver FDeliver;
  const std::size_t FMaxWaiting;
  mutable std::mutex FLock;
  std::condition_variable FWorkAdded, FJobDone;
  std::deque<std::shared_ptr<TJob>> FJobs; // FJobs[0] is job number FFirst
  std::size_t FFirst = 0;                  // numbers count every job ever added
  std::size_t FNextTaken = 0;              // the next job a worker takes
  std::size_t FWeight = 0;                 // of the jobs in FJobs
  bool FStop = false;
  std::vector<std::thread> FWorkers;
};

} // namespace glyx
