// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A search of TFindFile on a worker thread of its own, for a caller that must never wait for a
// disk (the window). The matches wait in a bounded queue (the walk pauses while it is full) until
// the caller takes them in batches. The thread owns what it uses, so the caller may give the
// search up at any time: Abandon stops the walk before its next entry and returns at once. A
// thread stuck in the kernel (a listing on a network mount that went away) is never waited for;
// it ends by itself when the call returns, or with the process.
#include "platform/findfile/FindFile.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace glyx {

class TSearchThread {
public:
  struct TBatch {
    std::vector<TFileDetails> Matches; // in the order found
    bool Finished = false;             // the walk has ended and every match was taken
  };

  // Starts the search. OnReadFolder, when set, is called on the worker with each folder before
  // it is read (a test stands in a slow disk there).
  explicit TSearchThread(TSearchCriteria Criteria,
                         std::function<void(const std::string &Folder)> OnReadFolder = {},
                         std::size_t MaxWaiting = 4096);
  // Abandons the search.
  ~TSearchThread();
  TSearchThread(const TSearchThread &) = delete;
  TSearchThread &operator=(const TSearchThread &) = delete;

  // Waits until matches wait, the walk has ended or Timeout has passed, and hands over the
  // matches waiting. Any thread may take, one at a time.
  TBatch Take(std::chrono::milliseconds Timeout);
  // Stops the walk from now on; returns at once, also when the thread is stuck. Any thread.
  void Abandon();
  bool Abandoned() const;

private:
  struct TShared;
  std::shared_ptr<TShared> FShared; // with the worker
};

} // namespace glyx
