// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzz target of the cursor scheme reader: any bytes read as an INF file give a scheme whose
// files all lie in the theme's folder, in bounded time, and never crash.
#include "desktop/CursorScheme.h"

#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  if (Size > glyx::MaxSchemeInfBytes)
    return 0;
  static const std::filesystem::path folder = std::filesystem::temp_directory_path();
  const glyx::TCursorScheme scheme =
      glyx::ReadSchemeInfText(std::string(reinterpret_cast<const char *>(Data), Size), folder);
  for (const std::filesystem::path &file : scheme.Files)
    if (!file.empty() && file.parent_path() != folder)
      std::abort();
  return 0;
}
