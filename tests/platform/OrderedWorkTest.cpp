// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Jobs on worker threads handed back in order: an error of a job comes in its turn, after the
// results before it, and the queue never holds more than its bound.
#include "platform/rtl/OrderedWork.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace glyx {
namespace {

TEST(OrderedWork, AnErrorComesInItsTurnAndCancelForgetsTheJobsAfterIt) {
  constexpr std::size_t MaxWaiting = 8;
  for (const unsigned workers : {0u, 4u}) {
    SCOPED_TRACE(workers);
    std::vector<int> delivered;
    TOrderedWork<int, int> work(
        [](int &Number) {
          if (Number == 50)
            throw std::runtime_error("fifty");
          return 2 * Number;
        },
        [&](int &, int &Twice) { delivered.push_back(Twice); }, workers, MaxWaiting);
    try {
      for (int i = 0; i < 200; ++i) {
        work.Add(i);
        EXPECT_LE(work.Waiting(), MaxWaiting);
      }
      work.Finish();
      FAIL() << "no error";
    } catch (const std::runtime_error &e) {
      EXPECT_STREQ(e.what(), "fifty");
    }
    work.Cancel();
    work.Finish();
    std::vector<int> before;
    for (int i = 0; i < 50; ++i)
      before.push_back(2 * i);
    EXPECT_EQ(delivered, before);
    EXPECT_EQ(work.Waiting(), 0u);
  }
}

} // namespace
} // namespace glyx
