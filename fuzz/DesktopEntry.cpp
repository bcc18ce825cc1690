// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reads the input as a desktop entry, as the search for the entries this program wrote does,
// and the icon sizes an entry names; neither may fail.
#include "desktop/DesktopEntry.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  const std::string_view text(reinterpret_cast<const char *>(Data), Size);
  for (const auto &[key, value] : glyx::ReadDesktopEntryGroup(text))
    if (key == glyx::IconSizesKey)
      glyx::InstalledIconSizes(value);
  return 0;
}
