// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Apple icon files (.icns) as icon files of the container: one icon with one image per element
// that holds one (see IcnsFormat.h), ordered by size and then depth.
//
// The reader turns the elements into the images of an icon file the container reads: a PNG
// element stays the PNG stream it is (decoded when first needed), the 1-, 4- and 8-bit classic
// images become bitmap images of their depth with the system palette and the 1-bit mask of
// their size, the 24-bit ones with their 8-bit masks, ARGB elements 32-bit bitmap images; JPEG
// 2000 elements become PNG images decoded when first needed (their size read from their
// headers), after the others. An element that cannot be decoded is left out; elements without
// images (the table of contents, version, name, info and unknown types) are skipped. Memory
// stays bounded: the file is at most MaxFileBytes, each element type is read once, and no
// picture is larger than the largest element type (1024 pixels).
#include "icons/KIcon.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace glyx {

namespace Icns {
constexpr std::uint64_t MaxFileBytes = std::uint64_t{64} << 20;
constexpr std::uint32_t MaxSide = 1024;
} // namespace Icns

// Whether Data starts with the header of an Apple icon file.
bool IsIcnsData(std::span<const std::uint8_t> Data);
bool IsIcnsFile(const std::filesystem::path &File);

// The number of elements of Data that hold an image, read from the element headers alone.
// "Invalid icon format" when the file header is damaged.
int CountIcnsImages(std::span<const std::uint8_t> Data);

// Reads the Apple icon file Data into Icon. "Invalid icon format" when the file header is
// damaged; the container's own errors.
void LoadIcns(TKIcon &Icon, std::span<const std::uint8_t> Data);

// Reads an Apple icon file into Icon. Errors: "Invalid icon format", "Icon file is too large"
// beyond MaxFileBytes, and those of reading the file.
void LoadIcnsFile(TKIcon &Icon, const std::filesystem::path &File);

} // namespace glyx
