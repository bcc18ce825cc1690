// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/gdi/DibSection.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/PixelFormats.h"

#include <cstdlib>
#include <new>

namespace glyx {

// Fails on INT32_MIN as well as 0 because the absolute value of INT32_MIN does not fit in an
// int32, and Height() and DibPixels negate biHeight; the row count is taken in 64 bits for the
// same reason.
bool IsValidDib(const BITMAPINFOHEADER &Header) {
  const BITMAPINFOHEADER &h = Header;
  // The plane count is not checked: a DIB has one plane whatever a careless writer stored.
  if (h.biSize < BitmapInfoHeaderSize || h.biCompression != BI_RGB ||
      !IsRasterBitCount(h.biBitCount) || h.biWidth <= 0 || h.biHeight == 0 ||
      h.biHeight == INT32_MIN)
    return false;
  // Compared by division: the product of a huge width and height would overflow.
  const std::int64_t rows = std::abs(std::int64_t{h.biHeight});
  // With positive integers, rowBytes <= floor(Max / rows) holds exactly when rowBytes * rows <=
  // Max; for example, 1024 rows allow rows of up to 1 MiB.
  return DibRowBytes(h.biWidth, h.biBitCount) <= MaxDibSectionBytes / rows;
}

// Rounds the row's bit count up to a multiple of 32, then converts to bytes: width 5 at 1 bit
// gives (5 + 31) / 32 * 4 = 4 bytes, and width 100 at 24 bits gives 2431 / 32 * 4 = 300 bytes.
std::int64_t DibRowBytes(std::int64_t Width, int BitCount) {
  return (Width * BitCount + 31) / 32 * 4;
}

// The array form of make_unique value-initialises, so the pixel memory starts zeroed; a failed
// allocation throws std::bad_alloc, which CreateDIBSection catches.
DibSection::DibSection(const BITMAPINFO &Info)
    : FHeader(Info.bmiHeader), FColors(Info.bmiColors),
      FBits(std::make_unique<std::uint8_t[]>(
          static_cast<std::size_t>(DibRowBytes(Info.bmiHeader.biWidth, Info.bmiHeader.biBitCount) *
                                   std::abs(std::int64_t{Info.bmiHeader.biHeight})))) {
  FHeader.biSize = BitmapInfoHeaderSize;
  FHeader.biPlanes = 1;
  // A shorter colour table is padded with black entries and a longer one is cut to 2^bits entries.
  FColors.resize(FHeader.biBitCount <= 8 ? std::size_t{1} << FHeader.biBitCount : 0);
}

std::int32_t DibSection::Height() const {
  return FHeader.biHeight < 0 ? -FHeader.biHeight : FHeader.biHeight;
}

// *Bits is cleared first so that every failure path leaves it nullptr.
HBITMAP CreateDIBSection(HDC DC, const BITMAPINFO &Info, std::uint32_t Usage, std::uint8_t **Bits) {
  if (Bits)
    *Bits = nullptr;
  if ((DC && !GdiLookup<DeviceContext>(DC)) || Usage != DIB_RGB_COLORS ||
      !IsValidDib(Info.bmiHeader))
    return {};
  std::unique_ptr<DibSection> section;
  try {
    section = std::make_unique<DibSection>(Info);
  } catch (const std::bad_alloc &) {
    return {};
  }
  // The pointer is taken before the section moves into the table; the table then owns the memory,
  // so the pointer stays valid until the bitmap is deleted.
  std::uint8_t *bits = section->Bits();
  const HBITMAP bitmap(GdiAddObject(std::move(section)));
  // When GdiAddObject returns 0, the section it was given is destroyed, so *Bits must stay
  // nullptr.
  if (bitmap && Bits)
    *Bits = bits;
  return bitmap;
}

// For a bottom-up DIB, the layout starts at the last row in memory with a negative stride, so
// layout row 0 is always the top image row: with 3 rows of 12 bytes, Bits is base + 24 and Stride
// is -12.
PixelLayout DibSection::Pixels() const {
  PixelLayout layout;
  const std::int64_t rowBytes = RowBytes();
  layout.Bits = TopDown() ? Bits() : Bits() + rowBytes * (Height() - 1);
  layout.Stride = TopDown() ? rowBytes : -rowBytes;
  layout.Width = Width();
  layout.Height = Height();
  layout.BitCount = BitCount();
  layout.Colors = &FColors;
  return layout;
}

PixelLayout DibPixels(const BITMAPINFO &Info, std::uint8_t *Bits) {
  const BITMAPINFOHEADER &h = Info.bmiHeader;
  const std::int64_t rowBytes = DibRowBytes(h.biWidth, h.biBitCount);
  const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  PixelLayout layout;
  layout.Bits = h.biHeight < 0 ? Bits : Bits + rowBytes * (height - 1);
  layout.Stride = h.biHeight < 0 ? rowBytes : -rowBytes;
  layout.Width = h.biWidth;
  layout.Height = height;
  layout.BitCount = h.biBitCount;
  layout.Colors = &Info.bmiColors;
  return layout;
}

// Device contexts and icons fail the GdiBitmap lookup, and the stock bitmap is never removed
// because GdiRemoveObject searches only the live objects.
bool DeleteObject(HGDIOBJ Object) {
  const auto *bitmap = GdiLookup<GdiBitmap>(Object);
  if (!bitmap || bitmap->SelectedInto())
    return false;
  return GdiRemoveObject(Object.Value());
}

bool GetObject(HGDIOBJ Object, BITMAP &Out) {
  const auto *bitmap = GdiLookup<GdiBitmap>(Object);
  if (!bitmap)
    return false;
  const PixelLayout pixels = bitmap->Pixels();
  const auto *section = dynamic_cast<const DibSection *>(bitmap);
  Out = BITMAP{};
  Out.bmWidth = pixels.Width;
  Out.bmHeight = pixels.Height;
  Out.bmWidthBytes = static_cast<std::int32_t>(pixels.Stride < 0 ? -pixels.Stride : pixels.Stride);
  Out.bmBitsPixel = static_cast<std::uint16_t>(pixels.BitCount);
  Out.bmBits = section ? section->Bits() : nullptr;
  return true;
}

} // namespace glyx
