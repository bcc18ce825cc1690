// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/gdi/BitmapInfo.h"

namespace glyx {

// The fields are read in their stored order, 40 bytes in all. A larger biSize is not acted on, so
// the reader is left just past those 40 bytes.
BITMAPINFOHEADER ReadBitmapInfoHeader(ByteReader &Reader) {
  BITMAPINFOHEADER header;
  header.biSize = Reader.U32();
  header.biWidth = Reader.I32();
  header.biHeight = Reader.I32();
  header.biPlanes = Reader.U16();
  header.biBitCount = Reader.U16();
  header.biCompression = Reader.U32();
  header.biSizeImage = Reader.U32();
  header.biXPelsPerMeter = Reader.I32();
  header.biYPelsPerMeter = Reader.I32();
  header.biClrUsed = Reader.U32();
  header.biClrImportant = Reader.U32();
  return header;
}

std::vector<RGBQUAD> ReadColorTable(ByteReader &Reader, std::size_t Count) {
  // The bytes are checked before anything is allocated.
  const auto bytes = Reader.Bytes(Count > SIZE_MAX / 4 ? SIZE_MAX : Count * 4);
  std::vector<RGBQUAD> colors(Count);
  for (std::size_t i = 0; i < Count; ++i)
    colors[i] = {bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]};
  return colors;
}

// The colour-table entries follow the 40 header bytes at 4 bytes each, in the same blue, green,
// red, reserved order that ReadColorTable reads back.
void WriteBitmapInfo(ByteWriter &Writer, const BITMAPINFO &Info) {
  const BITMAPINFOHEADER &h = Info.bmiHeader;
  Writer.U32(h.biSize);
  Writer.I32(h.biWidth);
  Writer.I32(h.biHeight);
  Writer.U16(h.biPlanes);
  Writer.U16(h.biBitCount);
  Writer.U32(h.biCompression);
  Writer.U32(h.biSizeImage);
  Writer.I32(h.biXPelsPerMeter);
  Writer.I32(h.biYPelsPerMeter);
  Writer.U32(h.biClrUsed);
  Writer.U32(h.biClrImportant);
  for (const RGBQUAD &c : Info.bmiColors) {
    Writer.U8(c.rgbBlue);
    Writer.U8(c.rgbGreen);
    Writer.U8(c.rgbRed);
    Writer.U8(c.rgbReserved);
  }
}

std::vector<std::uint8_t> BitmapInfoBytes(const BITMAPINFO &Info) {
  ByteWriter out;
  // Reserving the exact final size (40 plus 4 per entry) means the buffer never has to grow while
  // WriteBitmapInfo appends.
  out.Reserve(BitmapInfoHeaderSize + 4 * Info.bmiColors.size());
  WriteBitmapInfo(out, Info);
  return std::move(out).Take();
}

// These are the 14 bytes of BitmapFileHeaderSize: two signature bytes, then three little-endian
// 32-bit words. For a 40-byte header with no colour table, PixelOffset is 14 + 40 = 54.
void WriteBitmapFileHeader(ByteWriter &Writer, std::uint32_t FileSize, std::uint32_t PixelOffset) {
  Writer.U8('B');
  Writer.U8('M');
  Writer.U32(FileSize);
  Writer.U32(0); // reserved
  Writer.U32(PixelOffset);
}

} // namespace glyx
