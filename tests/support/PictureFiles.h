// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Picture files that the program wrote, read back by tests: 24-bit BMP files by hand, PNG files
// with their alpha checked to be opaque.
#include "support/ReferenceIcon.h"

#include <filesystem>

namespace glyx::test {

Bytes ReadBytes(const std::filesystem::path &File);
// A 24-bit BMP file, read without the program's own reader.
RgbPicture ReadBmp24(const Bytes &File);
// An opaque PNG file (a pixel that is not opaque fails the test).
RgbPicture ReadOpaquePng(const std::filesystem::path &File);

} // namespace glyx::test
