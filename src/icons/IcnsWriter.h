// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Writing an icon as an Apple icon file (.icns): a table of contents, then a PNG element for
// every square image of a size the format names (icp4 16, icp5 32, ic07 128, ic08 256, ic09 512,
// ic10 1024, and for the double-density sizes ic11 32, ic12 64, ic13 256, ic14 512), and for a
// 48-pixel image, which no PNG element holds, the run-length coded 24-bit image with its 8-bit
// mask (ih32/h8mk). Classic also writes those of the other sizes that old readers know (is32/s8mk
// 16, il32/l8mk 32, it32/t8mk 128). Of images of one size the deepest is written.
#include "icons/KIcon.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace glyx {

struct TIcnsContents {
  std::vector<std::uint8_t> Data;
  std::vector<int> LeftOut; // images of no size the format holds
};

// Raises "No image of a size an Apple icon file holds (16, 32, 64, 128, 256, 512 or 1024 pixels
// square)" when it would hold nothing, and a PNG image's decoder errors.
TIcnsContents IcnsFileContents(const TKIcon &Icon, bool Classic);

// Writes them completely or not at all (the previous file stays when writing fails); as an export
// it waits for the disk only when it replaces a file.
TIcnsContents SaveIcnsFile(const TKIcon &Icon, const std::filesystem::path &File, bool Classic);

} // namespace glyx
