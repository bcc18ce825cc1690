// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/gdi/DeviceBitmap.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibSection.h"
#include "platform/gdi/PixelFormats.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace glyx {

namespace {

// The pixels of Bits in device layout for a bitmap of the given size and depth.
PixelLayout DeviceLayout(std::uint8_t *Bits, int Width, int Height, int BitCount) {
  PixelLayout layout;
  layout.Bits = Bits;
  layout.Stride = DeviceRowBytes(Width, BitCount);
  layout.Width = Width;
  layout.Height = Height;
  layout.BitCount = BitCount;
  // The 16-bit depth is laid out as RGB565. The colour table points at the standard palette for
  // the depth instead of a per-bitmap table.
  layout.Rgb565 = BitCount == 16;
  layout.Colors = &StandardPalette(BitCount);
  return layout;
}

// A DIB section like Model (header and colour table) of a new size.
HBITMAP CompatibleDibSection(const DibSection &Model, int Width, int Height) {
  BITMAPINFO info;
  info.bmiHeader = Model.Header();
  info.bmiHeader.biWidth = Width;
  // A negative height keeps the row order of the model.
  info.bmiHeader.biHeight = Model.TopDown() ? -Height : Height;
  // The image size is zeroed rather than left at Model's value, which described the old
  // dimensions.
  info.bmiHeader.biSizeImage = 0;
  info.bmiColors = Model.Colors();
  return CreateDIBSection(HDC{}, info, DIB_RGB_COLORS, nullptr);
}

} // namespace

std::int64_t DeviceRowBytes(std::int64_t Width, int BitCount) {
  // Bits are rounded up to whole 16-bit words. Width 3 at 1 bit gives 2 bytes, and width 5 at 24
  // bits gives 120 bits, which pads to 16 bytes.
  return (Width * BitCount + 15) / 16 * 2;
}

// The array is value-initialised, so every byte is zero, which is black at every depth.
DeviceBitmap::DeviceBitmap(int Width, int Height, int BitCount)
    : FWidth(Width), FHeight(Height), FBitCount(BitCount),
      FBits(std::make_unique<std::uint8_t[]>(
          static_cast<std::size_t>(DeviceRowBytes(Width, BitCount) * Height))) {}

PixelLayout DeviceBitmap::Pixels() const {
  return DeviceLayout(FBits.get(), FWidth, FHeight, FBitCount);
}

bool IsValidDeviceBitmap(int Width, int Height, int BitCount) {
  // The product is taken in 64 bits, because DeviceRowBytes widens Width, so a huge Width * Height
  // is rejected by the limit instead of wrapping.
  return IsRasterBitCount(BitCount) && Width > 0 && Height > 0 &&
         DeviceRowBytes(Width, BitCount) * Height <= MaxDibSectionBytes;
}

HBITMAP AddDeviceBitmap(int Width, int Height, int BitCount) {
  if (!IsValidDeviceBitmap(Width, Height, BitCount))
    return {};
  try {
    // A failed allocation becomes a null handle instead of an exception.
    return HBITMAP(GdiAddObject(std::make_unique<DeviceBitmap>(Width, Height, BitCount)));
  } catch (const std::bad_alloc &) {
    return {};
  }
}

HBITMAP CreateBitmap(int Width, int Height, int Planes, int BitCount,
                     std::span<const std::uint8_t> Bits) {
  if (Planes != 1 || !IsValidDeviceBitmap(Width, Height, BitCount))
    return {};
  const std::size_t size = static_cast<std::size_t>(DeviceRowBytes(Width, BitCount) * Height);
  // An empty span leaves the pixels black, and a short span is refused. Only the first size bytes
  // of a longer span are used.
  if (!Bits.empty() && Bits.size() < size)
    return {};
  const HBITMAP bitmap = AddDeviceBitmap(Width, Height, BitCount);
  if (bitmap && !Bits.empty())
    std::memcpy(GdiLookup<DeviceBitmap>(bitmap)->Bits(), Bits.data(), size);
  return bitmap;
}

HBITMAP CreateCompatibleBitmap(HDC DC, int Width, int Height) {
  const auto *context = GdiLookup<DeviceContext>(DC);
  if (!context)
    return {};
  // The screen context has no bitmap of its own and gets the display depth.
  if (!context->Memory())
    return AddDeviceBitmap(Width, Height, GetDisplayBpp());
  const GdiBitmap *selected = SelectedBitmap(DC);
  if (const auto *section = dynamic_cast<const DibSection *>(selected))
    return Width > 0 && Height > 0 ? CompatibleDibSection(*section, Width, Height) : HBITMAP{};
  // A device bitmap gets the selected bitmap's depth, and 1 bit when nothing could be looked up.
  return AddDeviceBitmap(Width, Height, selected ? selected->Pixels().BitCount : 1);
}

HBITMAP CreateDIBitmap(HDC DC, const BITMAPINFOHEADER &Header, std::uint32_t Init,
                       std::span<const std::uint8_t> Bits, const BITMAPINFO &Info,
                       std::uint32_t Usage) {
  // DC is optional, but a non-null DC must be a live context.
  if ((DC && !GdiLookup<DeviceContext>(DC)) || Usage != DIB_RGB_COLORS)
    return {};
  const int width = Header.biWidth;
  // Bottom-up and top-down headers both give a positive height.
  const int height = Header.biHeight < 0 ? -Header.biHeight : Header.biHeight;
  const bool init = (Init & CBM_INIT) != 0;
  if (init) {
    const BITMAPINFOHEADER &h = Info.bmiHeader;
    // With CBM_INIT, Info's header must be a valid DIB and Bits must hold all its rows, counted in
    // 64 bits.
    if (!IsValidDib(h) ||
        Bits.size() < static_cast<std::size_t>(DibRowBytes(h.biWidth, h.biBitCount) *
                                               std::abs(std::int64_t{h.biHeight})))
      return {};
  }
  // The size comes from Header and the pixels from Info. They may differ, so the copy below covers
  // only the overlap.
  const HBITMAP bitmap = AddDeviceBitmap(width, height, GetDisplayBpp());
  if (!bitmap || !init)
    return bitmap;
  // This layout serves only as the copy source.
  const PixelLayout source = DibPixels(Info, const_cast<std::uint8_t *>(Bits.data()));
  const PixelLayout target = GdiLookup<DeviceBitmap>(bitmap)->Pixels();
  CopyPixelBlock(source, 0, 0, target, 0, 0, std::min(source.Width, target.Width),
                 std::min(source.Height, target.Height));
  return bitmap;
}

std::int64_t GetBitmapBits(HBITMAP Bitmap, std::span<std::uint8_t> Out) {
  const auto *bitmap = GdiLookup<GdiBitmap>(Bitmap);
  if (!bitmap)
    return 0;
  const PixelLayout source = bitmap->Pixels();
  const std::int64_t rowBytes = DeviceRowBytes(source.Width, source.BitCount);
  const std::int64_t total =
      std::min<std::int64_t>(rowBytes * source.Height, static_cast<std::int64_t>(Out.size()));
  // Whole rows go straight into Out; a last partial row passes through a row buffer.
  std::vector<std::uint8_t> partial(static_cast<std::size_t>(rowBytes));
  // Rows run while their start is below total. With 4-byte rows and 10 bytes of Out, rows 0 and 1
  // are whole, row 2 passes 2 bytes and row 3 is never reached.
  for (int y = 0; y * rowBytes < total; ++y) {
    const std::int64_t at = y * rowBytes;
    const bool whole = at + rowBytes <= total;
    std::uint8_t *row = whole ? Out.data() + at : partial.data();
    // A one-row layout over the output row, with the device stride, makes CopyPixelBlock convert
    // any source such as a DIB section into device layout at the same depth.
    PixelLayout target = source;
    target.Bits = row;
    target.Stride = rowBytes;
    target.Height = 1;
    // The padding of a device row is zero.
    std::memset(row, 0, static_cast<std::size_t>(rowBytes));
    CopyPixelBlock(source, 0, y, target, 0, 0, source.Width, 1);
    if (!whole)
      std::memcpy(Out.data() + at, row, static_cast<std::size_t>(total - at));
  }
  // This is the smaller of the image size and Out.size().
  return total;
}

} // namespace glyx
