// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Device-dependent bitmaps: pixels in the display's own format, rows top-down and padded to
// 2 bytes, as GetBitmapBits hands them out and CreateBitmap and CreateIcon take them. A
// monochrome bitmap (1 bit: 0 black, 1 white) exists at any display depth; the colour tables
// and 16-bit layout are those of PixelFormats.h.
#include "platform/gdi/GdiBitmap.h"

#include <cstdint>
#include <memory>
#include <span>

namespace glyx {

// Bytes in one row of a device bitmap.
std::int64_t DeviceRowBytes(std::int64_t Width, int BitCount);

class DeviceBitmap : public GdiBitmap {
public:
  // Width and Height above 0, BitCount 1, 4, 8, 16, 24 or 32 (see IsValidDeviceBitmap). The
  // pixels start black.
  DeviceBitmap(int Width, int Height, int BitCount);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int BitCount() const { return FBitCount; }
  std::int64_t SizeBytes() const { return DeviceRowBytes(FWidth, FBitCount) * FHeight; }
  std::uint8_t *Bits() const { return FBits.get(); }
  PixelLayout Pixels() const override;

private:
  int FWidth;
  int FHeight;
  int FBitCount;
  std::unique_ptr<std::uint8_t[]> FBits;
};

bool IsValidDeviceBitmap(int Width, int Height, int BitCount);
// Puts a new device bitmap into the object table; 0 when it is invalid or cannot be made.
HBITMAP AddDeviceBitmap(int Width, int Height, int BitCount);

// A device bitmap of Width x Height at BitCount (Planes must be 1), initialised from Bits (rows
// in device layout) when Bits is not empty. 0 when the request is invalid or Bits too short.
HBITMAP CreateBitmap(int Width, int Height, int Planes, int BitCount,
                     std::span<const std::uint8_t> Bits = {});
// A bitmap that DC can draw: for the screen context a device bitmap at the display depth; for a
// memory context one like its selected bitmap (a DIB section of the same header and colour
// table, or a device bitmap of the same depth, monochrome for the stock bitmap). The pixels
// start black. 0 when the request cannot be satisfied.
HBITMAP CreateCompatibleBitmap(HDC DC, int Width, int Height);
// A device bitmap at the display depth of the size Header gives; with Init = CBM_INIT it gets
// the pixels of the DIB Bits, laid out as Info describes (DIB_RGB_COLORS). 0 when a header is
// invalid or Bits is too short.
HBITMAP CreateDIBitmap(HDC DC, const BITMAPINFOHEADER &Header, std::uint32_t Init,
                       std::span<const std::uint8_t> Bits, const BITMAPINFO &Info,
                       std::uint32_t Usage);
// Copies up to Out.size() bytes of the bitmap's pixels in device layout (top-down rows padded to
// 2 bytes, in the bitmap's own depth; a DIB section is converted to that layout). Returns the
// number of bytes copied, 0 for an invalid bitmap.
std::int64_t GetBitmapBits(HBITMAP Bitmap, std::span<std::uint8_t> Out);

} // namespace glyx
