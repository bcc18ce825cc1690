// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/graphics/Bitmap.h"

#include "platform/gdi/BitmapInfo.h"
#include "platform/gdi/DibSection.h"
#include "platform/graphics/BitFields.h"
#include "platform/graphics/PixelFormat.h"
#include "platform/graphics/PngImage.h"
#include "platform/rtl/ByteReader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace glyx {

namespace {

// The depth of the DIB section that holds a bitmap of the format; device and custom formats
// are held at 32 bits.
int BitCountOf(TPixelFormat Format) {
  // Device and custom formats report 0 bits, so they are held at 32.
  const int bits = BitsForPixelFormat(Format);
  return bits != 0 ? bits : 32;
}

BITMAPINFO InfoFor(int Width, int Height, TPixelFormat Format) {
  BITMAPINFO info;
  info.bmiHeader.biWidth = Width;
  info.bmiHeader.biHeight = Height;
  info.bmiHeader.biBitCount = static_cast<std::uint16_t>(BitCountOf(Format));
  // Indexed depths take the raster's fixed colour table; 16 bits and more get an empty one.
  info.bmiColors = StandardPalette(BitCountOf(Format));
  return info;
}

// Also given to the ByteReader in LoadFromBytes as its error handler.
[[noreturn]] void InvalidBitmap() {
  throw EInvalidGraphic("Bitmap image is not valid");
}

} // namespace

// The canvas draws on the memory DC, so it paints into whichever section is selected there.
TBitmap::TBitmap() : FCanvas(FDC.Handle()) {}

TBitmap::~TBitmap() {
  // Selects the section out of the DC before it is deleted.
  FDC.Select(HBITMAP{});
  DeleteObject(FHandle);
  DeleteObject(FMask);
}

void TBitmap::SetMaskHandle(HBITMAP Mask) {
  // Setting the current mask again must not delete it.
  if (Mask == FMask)
    return;
  DeleteObject(FMask);
  FMask = Mask;
}

void TBitmap::Replace(const BITMAPINFO &Info, TPixelFormat Format) {
  HBITMAP bitmap;
  if (Info.bmiHeader.biWidth > 0 && Info.bmiHeader.biHeight != 0) {
    bitmap = CreateDIBSection(FDC.Handle(), Info, DIB_RGB_COLORS, nullptr);
    if (!bitmap)
      throw EOutOfResources();
  }
  // Copies the top-left overlap of old and new pixels, converted by CopyPixelBlock; the new
  // section is selected before the old one is deleted.
  if (FHandle && bitmap) {
    const PixelLayout from = GdiLookup<GdiBitmap>(FHandle)->Pixels();
    const PixelLayout to = GdiLookup<GdiBitmap>(bitmap)->Pixels();
    CopyPixelBlock(from, 0, 0, to, 0, 0, std::min(from.Width, to.Width),
                   std::min(from.Height, to.Height));
  }
  FDC.Select(bitmap);
  DeleteObject(FHandle);
  FHandle = bitmap;
  FPixelFormat = Format;
  FWidth = bitmap ? Info.bmiHeader.biWidth : 0;
  FHeight = bitmap ? std::abs(Info.bmiHeader.biHeight) : 0;
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  if (Value == FPixelFormat)
    return;
  // Keeps the size, so only the format changes.
  Replace(InfoFor(FWidth, FHeight, Value), Value);
  Changed();
}

void TBitmap::SetSize(int Width, int Height) {
  // Negative sizes count as 0.
  Width = std::max(Width, 0);
  Height = std::max(Height, 0);
  if (Width == FWidth && Height == FHeight)
    return;
  Replace(InfoFor(Width, Height, FPixelFormat), FPixelFormat);
  Changed();
}

void TBitmap::LoadFromStream(TStream &Stream) {
  // Reads from the current position to the end; a negative remaining count reads nothing.
  const std::int64_t size = std::max<std::int64_t>(0, Stream.Remaining());
  std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
  Stream.ReadBuffer(data.data(), size);
  LoadFromBytes(data);
}

void TBitmap::LoadFromBytes(std::span<const std::uint8_t> Data) {
  ByteReader reader(Data, InvalidBitmap);
  if (reader.U8() != 'B' || reader.U8() != 'M')
    InvalidBitmap();
  reader.Skip(8); // file size, reserved
  const std::uint32_t pixelOffset = reader.U32();
  BITMAPINFO info;
  // headerOn starts at the info header, so ReadBitFields can seek 40 bytes into it for the masks.
  const ByteReader headerOn = reader.Sub(reader.Offset(), reader.Size() - reader.Offset());
  info.bmiHeader = ReadBitmapInfoHeader(reader);
  BITMAPINFOHEADER &header = info.bmiHeader;
  // Bit-field pixels are read into a 32-bit section.
  const std::optional<TBitFields> fields = ReadBitFields(headerOn, header);
  const int storedBits = header.biBitCount;
  // Bit-field files are checked, then described as 32-bit uncompressed so that IsValidDib and the
  // section accept them; storedBits still sizes the rows read from the file.
  if (fields) {
    if (!Usable(*fields, storedBits))
      InvalidBitmap();
    header.biCompression = BI_RGB;
    header.biBitCount = 32;
  }
  if (header.biSize < BitmapInfoHeaderSize || !IsValidDib(header))
    InvalidBitmap();
  // Skips a larger header's extra bytes so the colour table is read next.
  reader.Skip(header.biSize - BitmapInfoHeaderSize);
  if (header.biBitCount <= 8) {
    // A count of 0 means the full table, and a larger count is capped: 300 at 8 bits reads 256.
    const std::uint32_t full = 1u << header.biBitCount;
    const std::uint32_t used = header.biClrUsed == 0 ? full : std::min(header.biClrUsed, full);
    info.bmiColors = ReadColorTable(reader, used);
  }
  const auto rows = static_cast<int>(std::abs(std::int64_t{header.biHeight}));
  const auto pixelBytes = static_cast<std::size_t>(DibRowBytes(header.biWidth, storedBits) * rows);
  reader.Seek(pixelOffset);
  const auto pixels = reader.Bytes(pixelBytes);
  header.biSize = BitmapInfoHeaderSize;
  header.biClrUsed = 0;
  header.biSizeImage = 0;

  std::uint8_t *bits = nullptr;
  // All reading and checks come before this point, so an invalid file throws with the bitmap
  // unchanged.
  const HBITMAP bitmap = CreateDIBSection(FDC.Handle(), info, DIB_RGB_COLORS, &bits);
  if (!bitmap)
    throw EOutOfResources();
  if (fields)
    BitFieldsToBgra(*fields, storedBits, pixels, header.biWidth, rows, bits);
  else
    std::memcpy(bits, pixels.data(), pixelBytes);
  FDC.Select(bitmap);
  DeleteObject(FHandle);
  // A newly loaded image drops any mask.
  SetMaskHandle(HBITMAP{});
  FHandle = bitmap;
  FPixelFormat = PixelFormatForBits(header.biBitCount);
  FWidth = header.biWidth;
  FHeight = std::abs(header.biHeight);
  Changed();
}

std::vector<std::uint8_t> TBitmap::SaveToBytes() const {
  // Nothing is written unless the handle is a DIB section.
  const auto *section = GdiLookup<DibSection>(FHandle);
  if (!section)
    return {};
  BITMAPINFO info{section->Header(), section->Colors()};
  info.bmiHeader.biSizeImage = static_cast<std::uint32_t>(section->SizeBytes());
  // The pixels start after the file header, the 40-byte info header and 4 bytes per colour-table
  // entry.
  const std::size_t offset =
      BitmapFileHeaderSize + BitmapInfoHeaderSize + 4 * info.bmiColors.size();
  const auto pixels = static_cast<std::size_t>(section->SizeBytes());
  ByteWriter out;
  out.Reserve(offset + pixels);
  WriteBitmapFileHeader(out, static_cast<std::uint32_t>(offset + pixels),
                        static_cast<std::uint32_t>(offset));
  WriteBitmapInfo(out, info);
  out.Bytes({section->Bits(), pixels});
  return std::move(out).Take();
}

void TBitmap::SaveToStream(TStream &Stream) {
  const std::vector<std::uint8_t> bytes = SaveToBytes();
  Stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

void TBitmap::Draw(TCanvas &Canvas, const TRect &Rect) {
  // Stretches the whole bitmap onto Rect; an empty bitmap draws nothing.
  if (FHandle)
    StretchBlt(Canvas.Handle(), Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), FDC.Handle(), 0,
               0, FWidth, FHeight, SRCCOPY);
}

void TBitmap::Assign(const TGraphic *Source) {
  const auto *bitmap = dynamic_cast<const TBitmap *>(Source);
  // Any other graphic is handled by the base class.
  if (!bitmap) {
    TGraphic::Assign(Source);
    return;
  }
  if (bitmap == this)
    return;
  const auto *section = GdiLookup<DibSection>(bitmap->FHandle);
  // Takes the source section's header, colour table and pixel format; the mask is dropped.
  Replace(section ? BITMAPINFO{section->Header(), section->Colors()} : BITMAPINFO{},
          bitmap->FPixelFormat);
  SetMaskHandle(HBITMAP{});
  Changed();
}

bool TBitmap::AssignTo(TGraphic &Dest) const {
  auto *png = dynamic_cast<TPngImage *>(&Dest);
  // Only a TPngImage destination is handled; any other gives false.
  if (!png)
    return false;
  png->SetSize(FWidth, FHeight);
  if (!FHandle)
    return true;
  const PixelLayout pixels = GdiLookup<GdiBitmap>(FHandle)->Pixels();
  std::vector<BgrxPixel> row(static_cast<std::size_t>(FWidth));
  bool anyAlpha = false;
  for (int y = 0; y < FHeight; ++y) {
    ReadPixels(pixels, 0, y, FWidth, row.data());
    std::uint8_t *out = png->ScanLine(y);
    for (int x = 0; x < FWidth; ++x) {
      const BgrxPixel p = row[x];
      // PNG scanlines are R, G, B, A, so blue and red swap places.
      out[4 * x] = static_cast<std::uint8_t>(p >> 16);
      out[4 * x + 1] = static_cast<std::uint8_t>(p >> 8);
      out[4 * x + 2] = static_cast<std::uint8_t>(p);
      out[4 * x + 3] = pixels.BitCount == 32 ? static_cast<std::uint8_t>(p >> 24) : 255;
      anyAlpha = anyAlpha || out[4 * x + 3] != 0;
    }
  }
  // A 32-bit bitmap whose fourth bytes are all 0 has no alpha to give, so every pixel is made
  // opaque.
  if (!anyAlpha)
    for (std::size_t i = 3; i < png->Pixels().size(); i += 4)
      png->Pixels()[i] = 255;
  return true;
}

} // namespace glyx
