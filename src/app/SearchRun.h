// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the file list keeps while a search runs: the workers that count the files it finds and
// the progress the status bar shows.
#include "app/FileNode.h"
#include "icons/OrderedIconCounter.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>

namespace glyx {

struct TSearchRun {
  explicit TSearchRun(TOrderedIconCounter<TFileNode>::TDeliver Deliver)
      : Counter(std::move(Deliver)) {}

  TOrderedIconCounter<TFileNode> Counter;
  std::int64_t Examined = 0;        // files the search has reported so far
  std::string Folder;               // the folder of the last one
  int Unreadable = 0;               // files that could not be counted
  QStringList UnreadableFiles;      // "PATH: MESSAGE" of the first of them, up to a limit
  std::uint64_t LastShownTicks = 0; // when rows and progress were last shown
};

} // namespace glyx
