// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The structures of Apple icon files (.icns): a header ("icns" and the file's length, big-endian)
// followed by elements, each a four-character type, its length (header included) and its data.
// Here are the element types with what they hold, the classic system palettes and the
// run-length scheme of the 24-bit and ARGB elements.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace glyx::Icns {

constexpr std::size_t HeaderSize = 8; // type and length, of the file and of every element

constexpr std::uint32_t FourCC(const char (&Text)[5]) {
  return std::uint32_t(std::uint8_t(Text[0])) << 24 | std::uint32_t(std::uint8_t(Text[1])) << 16 |
         std::uint32_t(std::uint8_t(Text[2])) << 8 | std::uint32_t(std::uint8_t(Text[3]));
}
constexpr std::uint32_t FileType = FourCC("icns");
constexpr std::uint32_t TocType = FourCC("TOC ");

enum class TKind {
  Mono,     // 1-bit image; with Masked followed by its 1-bit mask of the same size
  Indexed4, // 4 bits per pixel in the 16-colour system palette
  Indexed8, // 8 bits per pixel in the 256-colour system palette
  Rgb,      // red, green and blue, run-length coded by channel or uncompressed
  Mask8,    // the 8-bit alpha of the Rgb element of its size
  Picture,  // PNG or JPEG 2000, or ARGB run-length coded or uncompressed
};

struct TElementType {
  std::uint32_t Type;
  TKind Kind;
  int Width;
  int Height;
  bool Masked = false; // Mono: the mask follows the image
};

// What an element type holds; none for types without an image (TOC, icnV, name, info, and
// types unknown here).
std::optional<TElementType> ElementType(std::uint32_t Type);

// The system palettes as 0xRRGGBB.
const std::array<std::uint32_t, 16> &Palette4();
const std::array<std::uint32_t, 256> &Palette8();

// Fills Out from the run-length data at the start of Data, returning the bytes it took: a byte
// N below 128 is followed by N + 1 bytes to copy, one from 128 by one byte to repeat N - 125
// times. Nothing is written past Out; none when the data ends before Out is full or a run would
// overflow it.
std::optional<std::size_t> UnpackRuns(std::span<const std::uint8_t> Data,
                                      std::span<std::uint8_t> Out);
// The run-length data of Bytes (the inverse of UnpackRuns), appended to Out.
void PackRuns(std::span<const std::uint8_t> Bytes, std::vector<std::uint8_t> &Out);

} // namespace glyx::Icns
