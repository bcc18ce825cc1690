#include "platform/gdi/BitmapInfo.h"

namespace glyx {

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

std::vector<std::uint8_t> BitmapInfoBytes(const BITMAPINFO &Info) {
  std::vector<std::uint8_t> out(BitmapInfoHeaderSize + 4 * Info.bmiColors.size());
  const BITMAPINFOHEADER &h = Info.bmiHeader;
  std::uint8_t *at = out.data();
  const auto put = [&at](std::uint64_t Value, std::size_t Count) {
    PutLE(at, Value, Count);
    at += Count;
  };
  put(h.biSize, 4);
  put(static_cast<std::uint32_t>(h.biWidth), 4);
  put(static_cast<std::uint32_t>(h.biHeight), 4);
  put(h.biPlanes, 2);
  put(h.biBitCount, 2);
  put(h.biCompression, 4);
  put(h.biSizeImage, 4);
  put(static_cast<std::uint32_t>(h.biXPelsPerMeter), 4);
  put(static_cast<std::uint32_t>(h.biYPelsPerMeter), 4);
  put(h.biClrUsed, 4);
  put(h.biClrImportant, 4);
  for (const RGBQUAD &c : Info.bmiColors) {
    put(c.rgbBlue, 1);
    put(c.rgbGreen, 1);
    put(c.rgbRed, 1);
    put(c.rgbReserved, 1);
  }
  return out;
}

} // namespace glyx
