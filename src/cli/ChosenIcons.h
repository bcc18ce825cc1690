// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The icons a command was asked for by --index: each once, in the order given; none asked for
// means every icon of the file (a file without icons still gets its one try, so that the
// reader's error is shown).
#include "icons/IconOfFile.h"

#include <algorithm>
#include <vector>

namespace glyx::cli {

inline std::vector<int> ChosenIcons(const std::vector<int> &Indexes, const TFileIcons &Icons) {
  std::vector<int> chosen;
  for (int index : Indexes)
    if (std::find(chosen.begin(), chosen.end(), index) == chosen.end())
      chosen.push_back(index);
  // All icons: a group that is another's list of images again is given once, at its first place.
  if (chosen.empty())
    for (int index = 0; index < Icons.Count(); ++index)
      if (Icons.SameListAs(index) == index)
        chosen.push_back(index);
  return chosen;
}

} // namespace glyx::cli
