// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What a PNG stream says of itself without being decoded: its signature, its header chunk and
// whether its chunks are whole.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace glyx {

constexpr std::array<std::uint8_t, 8> PngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Size and depth of a PNG stream, from its header chunk.
struct TPngHeader {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  int Bpp = 0; // 0 for an unknown colour type
};

// Bits per pixel of a PNG: the sample depth times the samples of the colour type; 0 for an
// unknown colour type.
int PngBitsPerPixel(int Depth, int ColorType);

// The header chunk that follows the eight bytes of the signature, which the caller has already
// recognised; none when the stream is too short or its first chunk is not a 13-byte IHDR.
std::optional<TPngHeader> ReadPngHeader(std::span<const std::uint8_t> Png);

// Whether a PNG stream is whole: the signature, then chunks that each lie inside the stream
// with a matching CRC, up to an IEND chunk. A stream that passes can be copied as a PNG file as
// it is.
bool PngChunksIntact(std::span<const std::uint8_t> Png);

} // namespace glyx
