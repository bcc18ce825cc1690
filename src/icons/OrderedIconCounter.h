// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Counts the icons of many files on worker threads while the caller goes on finding files, and
// hands the counts back on the caller's thread in the order the files were added: the same rows
// in the same order as counting them one by one.
#include "icons/IconCount.h"
#include "platform/rtl/OrderedWork.h"

#include <filesystem>
#include <functional>
#include <utility>

namespace glyx {

template <class Item> class TOrderedIconCounter {
public:
  // Receives each added item with its count, in the order added.
  using TDeliver = std::function<void(Item &Data, const TIconCount &Count)>;

  explicit TOrderedIconCounter(TDeliver Deliver, unsigned Workers = OrderedWorkers())
      : FWork([](TFile &File) { return CountIcons(File.Path); },
              [Deliver = std::move(Deliver)](TFile &File, TIconCount &Count) {
                Deliver(File.Data, Count);
              },
              Workers, MaxWaiting) {}

  // Queues a file and hands back the counts that are ready. When many files wait, it first waits
  // for the oldest, so that memory stays bounded however many files a search finds.
  void Add(std::filesystem::path Path, Item Data) { FWork.Add({std::move(Path), std::move(Data)}); }

  // Hands back the counts that are ready at the head of the queue, without waiting.
  void DeliverCounted() { FWork.DeliverDone(); }

  // Waits for every queued file and hands back its count.
  void Finish() { FWork.Finish(); }

  // Forgets every queued file; their counts are never handed back.
  void Cancel() { FWork.Cancel(); }

  std::size_t Waiting() const { return FWork.Waiting(); }

private:
  static constexpr std::size_t MaxWaiting = 1024;

  struct TFile {
    std::filesystem::path Path;
    Item Data;
  };

  TOrderedWork<TFile, TIconCount> FWork;
};

} // namespace glyx
