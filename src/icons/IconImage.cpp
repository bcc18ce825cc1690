#include "icons/IconImage.h"

#include "platform/gdi/BitmapInfo.h"
#include "platform/gdi/DibSection.h"
#include "platform/rtl/ByteReader.h"
#include "platform/rtl/Exceptions.h"

#include <cstring>

namespace glyx {

namespace {

[[noreturn]] void InvalidIconFormat() {
  throw Exception("Invalid icon format");
}

// Sets the mask bit of every pixel whose alpha is 0 and clears the others.
void MaskFromAlpha(TKIconImage &Image) {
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

} // namespace

HBITMAP CreateImageBitmap(HDC DC, const BITMAPINFO &Info, std::uint8_t *&Bits) {
  const HBITMAP bitmap = CreateDIBSection(DC, Info, DIB_RGB_COLORS, &Bits);
  if (!bitmap)
    throw EOutOfResources();
  if (!Bits) {
    DeleteObject(bitmap);
    throw Exception("Error while allocating icon data");
  }
  return bitmap;
}

void ReadBitmapImageData(std::span<const std::uint8_t> Data, HDC DC, TKIconImage &Image) {
  ByteReader reader(Data, InvalidIconFormat);
  BITMAPINFO info;
  info.bmiHeader = ReadBitmapInfoHeader(reader);
  BITMAPINFOHEADER &header = info.bmiHeader;
  Image.Bpp = header.biBitCount;
  Image.Width = header.biWidth;
  Image.Height = static_cast<std::int32_t>(static_cast<std::uint32_t>(header.biHeight) >> 1);
  if (Image.Width < 0)
    InvalidIconFormat();

  const std::int64_t size = static_cast<std::uint32_t>(Image.BytesInRes);
  const std::int64_t xorSize = BitmapBytes(Image.Width, Image.Bpp, Image.Height);
  const std::int64_t andSize = BitmapBytes(Image.Width, 1, Image.Height);
  const std::int64_t headerSize = BitmapInfoHeaderSize + 4 * PaletteSize(Image.Bpp);
  if (xorSize > size || andSize > size)
    InvalidIconFormat();
  // Several producers store a 32-bit image without its mask; the mask then follows from alpha.
  const bool maskStored = size == headerSize + xorSize + andSize;
  const bool maskFromAlpha = Image.Bpp == 32 && size == headerSize + xorSize;
  if (!maskStored && !maskFromAlpha)
    InvalidIconFormat();
  // Checked before any bitmap is made, so a short image allocates nothing.
  if (std::uint64_t(size) > Data.size())
    InvalidIconFormat();

  header.biHeight /= 2;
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
    MaskFromAlpha(Image);
  Image.pANDSize = static_cast<std::int32_t>(andSize);
}

void ReadPngImageData(std::span<const std::uint8_t> Data, TKIconImage &Image) {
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
  if (header.Bpp)
    Image.Bpp = header.Bpp;
  Image.PNG = std::move(Png);
}

} // namespace glyx
