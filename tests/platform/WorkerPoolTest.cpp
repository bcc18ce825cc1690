// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/rtl/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace glyx {
namespace {

using namespace std::chrono_literals;

struct TLatch {
  std::mutex Lock;
  std::condition_variable Changed;
  int Count = 0;
  bool Open = false;
};

TEST(WorkerPool, RunsEveryJobOnAtMostItsThreads) {
  const auto done = std::make_shared<TLatch>();
  {
    TWorkerPool pool(2);
    for (int i = 0; i < 50; ++i)
      pool.Post([done] {
        const std::lock_guard lock(done->Lock);
        ++done->Count;
        done->Changed.notify_all();
      });
    EXPECT_LE(pool.Threads(), 2u);
    std::unique_lock lock(done->Lock);
    EXPECT_TRUE(done->Changed.wait_for(lock, 60s, [&] { return done->Count == 50; }));
  }
}

// A job stuck on a dead disk does not hold its owner up: the pool ends after its grace time and
// the job ends by itself later; jobs not started are dropped.
TEST(WorkerPool, EndsWithoutWaitingForAStuckJob) {
  const auto gate = std::make_shared<TLatch>();
  const auto dropped = std::make_shared<std::atomic<bool>>(false);
  {
    TWorkerPool pool(1, 1ms);
    pool.Post([gate] {
      std::unique_lock lock(gate->Lock);
      ++gate->Count;
      gate->Changed.notify_all();
      gate->Changed.wait(lock, [&] { return gate->Open; });
    });
    pool.Post([dropped] { *dropped = true; });
    std::unique_lock lock(gate->Lock);
    ASSERT_TRUE(gate->Changed.wait_for(lock, 60s, [&] { return gate->Count == 1; }));
  }
  {
    const std::lock_guard lock(gate->Lock);
    gate->Open = true;
  }
  gate->Changed.notify_all();
  EXPECT_FALSE(*dropped);
}

} // namespace
} // namespace glyx
