// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// DIB sections: bitmaps of 1, 4, 8, 16, 24 or 32 bits per pixel whose pixel memory the caller
// reads and writes directly. Rows are padded to 4 bytes; a positive height stores the rows
// bottom-up, a negative one top-down. The memory starts zeroed and belongs to the bitmap.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiBitmap.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace glyx {

// Largest pixel memory one DIB section may take; bigger requests fail like an exhausted GDI.
constexpr std::int64_t MaxDibSectionBytes = std::int64_t{1} << 30;

// Bytes in one row of a DIB, padded to 4 bytes.
std::int64_t DibRowBytes(std::int64_t Width, int BitCount);

// A header the raster can hold: no compression, 1, 4, 8, 16, 24 or 32 bits, width above 0,
// height not 0, at most MaxDibSectionBytes of pixels.
bool IsValidDib(const BITMAPINFOHEADER &Header);

class DibSection : public GdiBitmap {
public:
  // Info must already be validated (see CreateDIBSection).
  explicit DibSection(const BITMAPINFO &Info);

  const BITMAPINFOHEADER &Header() const { return FHeader; }
  // The colour table: 2^bits entries up to 8 bits (missing entries black), else empty.
  const std::vector<RGBQUAD> &Colors() const { return FColors; }
  std::int32_t Width() const { return FHeader.biWidth; }
  std::int32_t Height() const; // always positive
  bool TopDown() const { return FHeader.biHeight < 0; }
  int BitCount() const { return FHeader.biBitCount; }
  std::int64_t RowBytes() const { return DibRowBytes(FHeader.biWidth, FHeader.biBitCount); }
  std::int64_t SizeBytes() const { return RowBytes() * Height(); }
  std::uint8_t *Bits() const { return FBits.get(); }
  PixelLayout Pixels() const override;

private:
  BITMAPINFOHEADER FHeader;
  std::vector<RGBQUAD> FColors;
  std::unique_ptr<std::uint8_t[]> FBits;
};

// Creates a DIB section from a header and colour table (Usage DIB_RGB_COLORS, no compression,
// width above 0, height not 0; the plane count is taken as 1). Returns the bitmap and sets *Bits to
// its pixel memory, or returns 0 (and *Bits nullptr) when the request is invalid or cannot be
// satisfied. DC may be 0.
HBITMAP CreateDIBSection(HDC DC, const BITMAPINFO &Info, std::uint32_t Usage, std::uint8_t **Bits);

// The pixels of a DIB that the caller holds: Bits laid out as Info describes (Info must outlive
// the layout, which points at its colour table).
PixelLayout DibPixels(const BITMAPINFO &Info, std::uint8_t *Bits);

// Deletes a bitmap; false for an unknown handle, a bitmap still selected into a device context,
// a device context (DeleteDC) or an icon (DestroyIcon).
bool DeleteObject(HGDIOBJ Object);

// Describes a bitmap (DIB section or device bitmap; only a DIB section has bmBits); false when
// Object is not one.
bool GetObject(HGDIOBJ Object, BITMAP &Out);

} // namespace glyx
