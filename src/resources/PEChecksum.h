// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The image checksum of a PE file: the 16-bit one's-complement sum of the file's little-endian
// 16-bit words (a last odd byte counts as a word of its own), carries folded back in, plus the
// file length. The 4 bytes of the checksum field itself count as zero.
#include <cstddef>
#include <cstdint>
#include <span>

namespace glyx {

std::uint32_t ComputePEChecksum(std::span<const std::uint8_t> Image, std::size_t CheckSumOffset);

} // namespace glyx
