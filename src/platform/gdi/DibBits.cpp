// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/gdi/DibBits.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibSection.h"

#include <algorithm>
#include <cstdlib>

namespace glyx {

int GetDIBits(HDC DC, HBITMAP Bitmap, int StartScan, int Lines, std::span<std::uint8_t> Bits,
              BITMAPINFO &Info, std::uint32_t Usage) {
  const auto *bitmap = GdiLookup<GdiBitmap>(Bitmap);
  if ((DC && !GdiLookup<DeviceContext>(DC)) || !bitmap || Usage != DIB_RGB_COLORS)
    return 0;
  const PixelLayout source = bitmap->Pixels();
  BITMAPINFOHEADER &header = Info.bmiHeader;
  if (header.biBitCount == 0) {
    if (!Bits.empty())
      return 0;
    header.biWidth = source.Width;
    header.biHeight = source.Height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<std::uint16_t>(source.BitCount);
    header.biCompression = BI_RGB;
    header.biSizeImage =
        static_cast<std::uint32_t>(DibRowBytes(source.Width, source.BitCount) * source.Height);
    return 1;
  }
  if (!IsValidDib(header))
    return 0;

  const int height = std::abs(header.biHeight);
  const std::int64_t rowBytes = DibRowBytes(header.biWidth, header.biBitCount);
  header.biSizeImage = static_cast<std::uint32_t>(rowBytes * height);
  header.biClrUsed = 0;
  const auto *section = dynamic_cast<const DibSection *>(bitmap);
  if (header.biBitCount <= 8)
    Info.bmiColors = section && section->BitCount() == header.biBitCount
                         ? section->Colors()
                         : StandardPalette(header.biBitCount);
  else
    Info.bmiColors.clear();
  if (Bits.empty())
    return 1;

  const int first = std::clamp(StartScan, 0, height);
  const int count = std::clamp(Lines, 0, height - first);
  if (static_cast<std::int64_t>(Bits.size()) < rowBytes * count)
    return 0;
  // The scan lines asked for, as a DIB of their own; scan line k of the whole DIB is image row
  // k from the top when it is top-down, else from the bottom.
  BITMAPINFO part = Info;
  part.bmiHeader.biHeight = header.biHeight < 0 ? -count : count;
  if (count == 0)
    return 0;
  const PixelLayout target = DibPixels(part, Bits.data());
  const int topRow = header.biHeight < 0 ? first : height - first - count;
  // Rows of the DIB beyond the bitmap stay as they are.
  const int rowsInBitmap = std::clamp(source.Height - topRow, 0, count);
  CopyPixelBlock(source, 0, topRow, target, 0, 0, std::min(source.Width, target.Width),
                 rowsInBitmap);
  return count;
}

} // namespace glyx
