// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reads the input as a version resource; reading never fails other than by returning false.
#include "update/VersionInfo.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  glyx::TVersionInfo info;
  glyx::ReadVersionInfo({Data, Size}, "fuzz", info);
  return 0;
}
