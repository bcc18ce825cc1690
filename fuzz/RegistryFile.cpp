// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reads the input as a hive file; whatever reads must also write and read back the same.
#include "platform/registry/RegFileFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  using namespace glyx;
  try {
    const RegKey root = ParseRegFile({Data, Size}, u"HKEY_CURRENT_USER");
    const std::string text = FormatRegFile(root, u"HKEY_CURRENT_USER");
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(text.data());
    if (!(ParseRegFile({bytes, text.size()}, u"HKEY_CURRENT_USER") == root))
      std::abort();
  } catch (const ERegFileDamaged &) {
  }
  return 0;
}
