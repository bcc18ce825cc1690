// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// TKIconImage: one image as the icon container keeps it. The record owns its bitmaps, and holds
// a PNG image as the stream it was stored in (shared by the records that point at the same
// bytes). TKIcon::GetIconData hands out a TKIconData view of it: both share TKIconImageFields.
#include "icons/StoredPng.h"
#include "platform/gdi/OwnedBitmap.h"
#include "platform/graphics/Graphic.h"

#include <cstdint>
#include <memory>

namespace glyx {

// What an image record and the view of it have alike: size, depth, where it was read, and the
// parts of a bitmap image.
struct TKIconImageFields {
  std::int32_t Width = 0;
  std::int32_t Height = 0; // of the image (half the height a stored bitmap header gives)
  std::int32_t Bpp = 0;
  std::int32_t BytesInRes = 0; // as read; for a PNG image also the size written
  std::int32_t Offset = 0;     // as read from the directory
  TPoint HotSpot;
  std::shared_ptr<BITMAPINFO> iXOR; // header (biHeight = image height) and colour table
  std::int32_t iXORSize = 0;        // 40 + 4 x PaletteSize(Bpp)
  std::uint8_t *pXOR = nullptr;     // pixels of hXOR
  std::int32_t pXORSize = 0;
  std::uint8_t *pAND = nullptr; // pixels of hAND
  std::int32_t pANDSize = 0;
};

struct TKIconImage : TKIconImageFields {
  OwnedBitmap hXOR;
  OwnedBitmap hAND;
  std::shared_ptr<TStoredPng> PNG; // set for a PNG image
};

} // namespace glyx
