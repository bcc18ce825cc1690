// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The icons a command was asked for by --index: each once, in the order given; none asked for
// means every icon of the file (a file without icons still gets its one try, so that the
// reader's error is shown).
#include "icons/IconOfFile.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace glyx::cli {

inline std::vector<int> ChosenIcons(const std::vector<int> &Indexes, const TFileIcons &Icons) {
  std::vector<int> chosen;
  for (int index : Indexes)
    if (std::find(chosen.begin(), chosen.end(), index) == chosen.end())
      chosen.push_back(index);
  if (chosen.empty()) {
    chosen.resize(static_cast<std::size_t>(Icons.Count()));
    std::iota(chosen.begin(), chosen.end(), 0);
  }
  return chosen;
}

} // namespace glyx::cli
