// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reads the input as a desktop entry, as the search for the entries this program wrote does, and
// cleans each value as a Name would be; neither may fail, and what is cleaned is valid UTF-8.
#include "desktop/DesktopEntry.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  const std::string_view text(reinterpret_cast<const char *>(Data), Size);
  for (const auto &[key, value] : glyx::ReadDesktopEntryGroup(text))
    if (!glyx::IsEntryUtf8(glyx::CleanEntryText(value)))
      __builtin_trap();
  return 0;
}
