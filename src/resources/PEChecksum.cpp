// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "resources/PEChecksum.h"

namespace glyx {

// Bytes past the end and the four bytes of the checksum field read as zero, so a last odd byte
// pairs with a zero high byte, and the carry is folded back after every word.
std::uint32_t ComputePEChecksum(std::span<const std::uint8_t> Image, std::size_t CheckSumOffset) {
  const auto byteAt = [&](std::size_t i) -> std::uint32_t {
    const bool inChecksumField = i >= CheckSumOffset && i - CheckSumOffset < 4;
    return i < Image.size() && !inChecksumField ? Image[i] : 0;
  };
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < Image.size(); i += 2) {
    sum += byteAt(i) | (byteAt(i + 1) << 8);
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  return sum + static_cast<std::uint32_t>(Image.size());
}

} // namespace glyx
