// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/findfile/SearchThread.h"

#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace glyx {
namespace {

using test::TempTree;
using namespace std::chrono_literals;

TSearchCriteria AllOf(const TempTree &Tree) {
  TSearchCriteria criteria;
  criteria.Location = Tree.Root().string();
  criteria.Subfolders = true;
  return criteria;
}

// Takes batches until the walk has ended: the names in the order found.
std::vector<std::string> TakeAll(TSearchThread &Search) {
  std::vector<std::string> names;
  for (;;) {
    TSearchThread::TBatch batch = Search.Take(10s);
    for (const TFileDetails &match : batch.Matches)
      names.push_back(match.Name);
    if (batch.Finished)
      return names;
  }
}

TEST(SearchThread, HandsOverEveryMatchInOrderThroughAFullQueue) {
  TempTree tree;
  std::vector<std::string> expected;
  for (int i = 0; i < 300; ++i) {
    const std::string name = "f" + std::to_string(1000 + i) + ".ico";
    tree.AddFile("sub/" + name, "x");
    expected.push_back(name);
  }
  // A queue of 7 makes the walk wait for the taker many times.
  TSearchThread search(AllOf(tree), {}, 7);
  EXPECT_EQ(TakeAll(search), expected);
}

// A folder whose listing never returns: Abandon returns at once, the taker is released, and the
// stuck thread ends by itself once its call returns.
TEST(SearchThread, AbandonNeverWaitsForAStuckWalk) {
  TempTree tree;
  tree.AddFile("stuck/a.ico", "x");
  struct TGate {
    std::mutex Lock;
    std::condition_variable Changed;
    bool Reached = false, Open = false;
  };
  const auto gate = std::make_shared<TGate>();
  TSearchThread search(AllOf(tree), [gate](const std::string &Folder) {
    if (Folder.find("/stuck/") == std::string::npos)
      return;
    std::unique_lock lock(gate->Lock);
    gate->Reached = true;
    gate->Changed.notify_all();
    gate->Changed.wait(lock, [&] { return gate->Open; });
  });
  {
    std::unique_lock lock(gate->Lock);
    ASSERT_TRUE(gate->Changed.wait_for(lock, 60s, [&] { return gate->Reached; }));
  }
  search.Abandon();
  EXPECT_TRUE(search.Abandoned());
  EXPECT_TRUE(search.Take(60s).Matches.empty()); // returns at once
  {
    const std::lock_guard lock(gate->Lock);
    gate->Open = true;
  }
  gate->Changed.notify_all();
}

} // namespace
} // namespace glyx
