// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Block transfers between the bitmaps selected into memory device contexts. Stretching picks,
// for every target pixel, the source pixel under its centre (no smoothing). Parts of a rectangle
// that fall outside either bitmap are left out. The raster operations are SRCCOPY, SRCAND and
// SRCINVERT, applied to the B, G, R, X words of PixelFormats.h.
#include "platform/gdi/ColorRef.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/PixelFormats.h"

namespace glyx {

constexpr BgrxPixel ColorToBgrx(COLORREF Color) {
  return MakeBgrx(static_cast<std::uint8_t>(Color >> 16), static_cast<std::uint8_t>(Color >> 8),
                  static_cast<std::uint8_t>(Color));
}

// False when a context has no bitmap selected, an extent is not positive or Rop is unknown.
bool BitBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Source, int SourceX, int SourceY,
            std::uint32_t Rop);
bool StretchBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Source, int SourceX, int SourceY,
                int SourceWidth, int SourceHeight, std::uint32_t Rop);
// Fills a rectangle of the selected bitmap with one colour.
bool FillSolidRect(HDC DC, int X, int Y, int Width, int Height, COLORREF Color);

// The transfer itself, between two pixel layouts.
bool StretchPixels(const PixelLayout &Source, int SourceX, int SourceY, int SourceWidth,
                   int SourceHeight, const PixelLayout &Dest, int X, int Y, int Width, int Height,
                   std::uint32_t Rop);

} // namespace glyx
