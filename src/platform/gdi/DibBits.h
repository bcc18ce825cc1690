// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// GetDIBits: the pixels of any bitmap as a device-independent bitmap of the depth the caller
// asks for.
#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <span>

namespace glyx {

// With Info's biBitCount 0 only describes the bitmap in Info's header (size, depth, bytes) and
// returns 1. Otherwise completes Info for a DIB of Info's width, height (its sign choosing the
// row order) and depth: biSizeImage, and for 8 bits or fewer the colour table (the bitmap's own
// when it is a DIB section of that depth, else the fixed table of PixelFormats.h). When Bits is
// not empty, DIB scan lines StartScan ... StartScan + Lines - 1 (counted in the DIB's row order)
// receive the bitmap's pixels, converted where the depths differ; the scan lines are written to
// Bits back to back. Returns the number of scan lines written (or 1 when Bits is empty); 0 when
// the bitmap or header is invalid, DC is not a context, or Bits is too short.
int GetDIBits(HDC DC, HBITMAP Bitmap, int StartScan, int Lines, std::span<std::uint8_t> Bits,
              BITMAPINFO &Info, std::uint32_t Usage);

} // namespace glyx
