// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reads the input as Steam's libraryfolders.vdf, as the search for Proton prefixes does; it may
// never fail.
#include "desktop/SteamLibraries.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  glyx::SteamLibraryFolders({reinterpret_cast<const char *>(Data), Size});
  return 0;
}
