// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icons/IconImage.h"

#include "platform/gdi/BitmapInfo.h"
#include "platform/gdi/DibSection.h"
#include "platform/rtl/ByteReader.h"
#include "platform/rtl/Exceptions.h"

#include <cstring>

namespace glyx {

namespace {

// Also the failure handler of every ByteReader here, so a short read raises the same message as a
// byte count that does not match.
[[noreturn]] void InvalidIconFormat() {
  throw Exception("Invalid icon format");
}

// Where the parts of a bitmap image lie, from its header and its byte count.
struct BitmapLayout {
  // HeaderSize is the info header plus the colour table; XorSize and AndSize are the colour and
  // mask pixel blocks for the image's own height.
  std::int64_t HeaderSize, XorSize, AndSize;
  bool MaskStored; // else a 32-bit image whose mask follows from alpha
};

// Sets Width, Height and Bpp of Image from Header; "Invalid icon format" when the image's byte
// count does not match what the header describes.
BitmapLayout LayoutOf(const BITMAPINFOHEADER &Header, TKIconImage &Image) {
  Image.Bpp = Header.biBitCount;
  Image.Width = Header.biWidth;
  // The stored height covers the colour and mask blocks stacked, so it is halved; shifting it as
  // unsigned keeps the result non-negative, e.g. 64 gives 32.
  Image.Height = static_cast<std::int32_t>(static_cast<std::uint32_t>(Header.biHeight) >> 1);
  if (Image.Width < 0)
    InvalidIconFormat();

  const std::int64_t size = static_cast<std::uint32_t>(Image.BytesInRes);
  BitmapLayout layout{BitmapInfoHeaderSize + 4 * PaletteSize(Image.Bpp),
                      BitmapBytes(Image.Width, Image.Bpp, Image.Height),
                      BitmapBytes(Image.Width, 1, Image.Height), false};
  if (layout.XorSize > size || layout.AndSize > size)
    InvalidIconFormat();
  // Several producers store a 32-bit image without its mask; the mask then follows from alpha.
  layout.MaskStored = size == layout.HeaderSize + layout.XorSize + layout.AndSize;
  // Only exact totals pass: header, colour and mask (H + X + A bytes) or, for a 32-bit image, H +
  // X; any other count, even a larger one, is rejected.
  const bool maskFromAlpha = Image.Bpp == 32 && size == layout.HeaderSize + layout.XorSize;
  if (!layout.MaskStored && !maskFromAlpha)
    InvalidIconFormat();
  return layout;
}

} // namespace

HBITMAP CreateImageBitmap(HDC DC, const BITMAPINFO &Info, std::uint8_t *&Bits) {
  const HBITMAP bitmap = CreateDIBSection(DC, Info, DIB_RGB_COLORS, &Bits);
  if (!bitmap)
    throw EOutOfResources();
  // The bitmap is freed before throwing, so a failure leaves no handle behind.
  if (!Bits) {
    DeleteObject(bitmap);
    throw Exception("Error while allocating icon data");
  }
  return bitmap;
}

void CheckBitmapImageSize(std::span<const std::uint8_t> Header, const TKIconImage &Image) {
  ByteReader reader(Header, InvalidIconFormat);
  // A scratch record takes the layout's writes; only its throw matters, and the caller's Image
  // stays as it was.
  TKIconImage measured;
  measured.BytesInRes = Image.BytesInRes;
  LayoutOf(ReadBitmapInfoHeader(reader), measured);
}

void ReadBitmapImageData(std::span<const std::uint8_t> Data, HDC DC, TKIconImage &Image) {
  ByteReader reader(Data, InvalidIconFormat);
  BITMAPINFO info;
  info.bmiHeader = ReadBitmapInfoHeader(reader);
  BITMAPINFOHEADER &header = info.bmiHeader;
  // Sets Width, Height and Bpp on Image and rejects a bad byte count before any allocation.
  const auto [headerSize, xorSize, andSize, maskStored] = LayoutOf(header, Image);
  // Checked before any bitmap is made, so a short image allocates nothing.
  if (static_cast<std::uint32_t>(Image.BytesInRes) > Data.size())
    InvalidIconFormat();

  // The DIB made from iXOR then has the image's height, not the stacked colour-and-mask height.
  header.biHeight /= 2;
  // Reading the colour table leaves the reader at the colour pixels, which the two Bytes calls
  // below take in order: colour block, then mask block.
  info.bmiColors = ReadColorTable(reader, static_cast<std::size_t>(PaletteSize(Image.Bpp)));
  Image.iXOR = std::make_shared<BITMAPINFO>(std::move(info));
  Image.iXORSize = static_cast<std::int32_t>(headerSize);

  Image.hXOR = OwnedBitmap(CreateImageBitmap(DC, *Image.iXOR, Image.pXOR));
  std::memcpy(Image.pXOR, reader.Bytes(static_cast<std::size_t>(xorSize)).data(),
              static_cast<std::size_t>(xorSize));
  Image.pXORSize = static_cast<std::int32_t>(xorSize);

  Image.hAND =
      OwnedBitmap(CreateImageBitmap(DC, FillMaskInfo(Image.Width, Image.Height), Image.pAND));
  if (maskStored)
    std::memcpy(Image.pAND, reader.Bytes(static_cast<std::size_t>(andSize)).data(),
                static_cast<std::size_t>(andSize));
  else
    SetMaskFromAlpha(Image);
  Image.pANDSize = static_cast<std::int32_t>(andSize);
}

void SetMaskFromAlpha(TKIconImage &Image) {
  // Each mask row is cleared, then a pixel of alpha 0 at x sets bit 0x80 >> (x & 7) of byte x >>
  // 3; x = 10 sets 0x20 of byte 1.
  const auto colorRow = static_cast<std::size_t>(RowBytes(Image.Width, 32));
  const auto maskRow = static_cast<std::size_t>(RowBytes(Image.Width, 1));
  for (int row = 0; row < Image.Height; ++row) {
    const std::uint8_t *color = Image.pXOR + row * colorRow;
    std::uint8_t *mask = Image.pAND + row * maskRow;
    std::memset(mask, 0, maskRow);
    for (int x = 0; x < Image.Width; ++x)
      if (color[4 * x + 3] == 0)
        mask[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
  }
}

void ReadPngImageData(std::span<const std::uint8_t> Data, TKIconImage &Image) {
  // The count is checked before copying; exactly BytesInRes bytes are copied into the stream the
  // record keeps, so it does not depend on Data afterwards.
  if (static_cast<std::uint32_t>(Image.BytesInRes) > Data.size())
    InvalidIconFormat();
  const auto png = Data.first(static_cast<std::uint32_t>(Image.BytesInRes));
  SetPngImage(std::make_shared<TStoredPng>(std::vector<std::uint8_t>(png.begin(), png.end())),
              Image);
}

void SetPngImage(std::shared_ptr<TStoredPng> Png, TKIconImage &Image) {
  const TPngHeader &header = Png->Header();
  Image.Width = static_cast<std::int32_t>(header.Width);
  Image.Height = static_cast<std::int32_t>(header.Height);
  // A header depth of 0 keeps the Bpp the record already has.
  if (header.Bpp)
    Image.Bpp = header.Bpp;
  Image.PNG = std::move(Png);
}

} // namespace glyx
