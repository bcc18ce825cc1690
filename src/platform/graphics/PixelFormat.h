// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What a pixel format means in bits: the depth a bitmap of the format is stored at, the size of
// its colour table, and the format that a stored bit count stands for.
#include "platform/graphics/Graphic.h"

namespace glyx {

// 1, 4, 8, 16 (15- and 16-bit), 24, 32; 0 for the device and custom formats.
int BitsForPixelFormat(TPixelFormat Format);
// 2, 16, 256 for 1, 4, 8 bits; 0 otherwise.
int ColorsForPixelFormat(TPixelFormat Format);
// The format of a bit count of 1, 4, 8, 16, 24 or 32; 16 bits stand for pf15bit when Rgb555,
// else for pf16bit. pfCustom for any other count.
TPixelFormat PixelFormatForBits(int BitCount, bool Rgb555 = false);

} // namespace glyx
