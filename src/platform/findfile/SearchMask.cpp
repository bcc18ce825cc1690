// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/findfile/SearchMask.h"

#include "platform/rtl/CommaText.h"

#include <algorithm>

namespace glyx {

std::vector<std::string> SearchPathsFor(const std::string &Folder, const std::string &MaskText) {
  const auto first = MaskText.find_first_not_of(" \t\r\n");
  std::string masks =
      first == std::string::npos
          ? std::string()
          : MaskText.substr(first, MaskText.find_last_not_of(" \t\r\n") - first + 1);
  std::replace(masks.begin(), masks.end(), ';', ',');
  std::string folder = Folder;
  if (folder.empty() || folder.back() != '/')
    folder += '/';
  std::vector<std::string> paths;
  for (const std::string &item : SplitCommaText(masks))
    paths.push_back(folder + item);
  return paths;
}

} // namespace glyx
