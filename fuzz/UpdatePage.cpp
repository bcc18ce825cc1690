// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reads the input as an update page, then compares the versions it names in every format.
#include "update/UpdateCheck.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  using namespace glyx;
  std::istringstream text(std::string(reinterpret_cast<const char *>(Data), Size));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);)
    lines.push_back(line);
  TUpdateCheck check;
  check.ParsePage(lines);
  for (const auto format :
       {TVersionFormat::vfStandard, TVersionFormat::vfString, TVersionFormat::vfNumber})
    IsNewerVersion(check.ProductVersion(), check.ProductName(), format);
  return 0;
}
