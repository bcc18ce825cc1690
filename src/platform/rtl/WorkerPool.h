// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A few worker threads for small jobs that may touch a slow disk (reading a folder of the folder
// tree): at most MaxThreads run at once, started when jobs come. The pool ends with its owner:
// jobs not started are dropped, and the threads end when their job returns. A job stuck in the
// kernel (a network mount that went away) is waited for only up to a grace time, then left
// behind to end by itself; so a job must hold what it uses (shared pointers), never its caller.
#include <chrono>
#include <functional>
#include <memory>

namespace glyx {

class TWorkerPool {
public:
  explicit TWorkerPool(unsigned MaxThreads,
                       std::chrono::milliseconds Grace = std::chrono::milliseconds(300));
  ~TWorkerPool();
  TWorkerPool(const TWorkerPool &) = delete;
  TWorkerPool &operator=(const TWorkerPool &) = delete;

  void Post(std::function<void()> Job);
  // Threads running now (tests).
  unsigned Threads() const;

private:
  struct TShared;
  std::shared_ptr<TShared> FShared; // with the threads
  std::chrono::milliseconds FGrace;
};

} // namespace glyx
