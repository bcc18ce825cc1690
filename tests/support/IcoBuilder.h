// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Builds ICO and CUR bytes in memory for tests: bitmap images of any depth with colour tables,
// PNG images, raw bytes, directory entries with any field values, the image data stored in any
// order with gaps, and damaged variants made by editing the result.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace glyx {
class TKIcon;
}

namespace glyx::test {

using Bytes = std::vector<std::uint8_t>;

// One image: its bytes and the directory entry that describes it.
struct IcoEntry {
  Bytes Data;
  std::uint8_t Width = 0; // 0 stands for 256
  std::uint8_t Height = 0;
  std::uint8_t ColorCount = 0;
  std::uint16_t Planes = 1;                // hot spot X in a cursor
  std::uint16_t BitCount = 0;              // hot spot Y in a cursor
  std::optional<std::uint32_t> BytesInRes; // default: the size of Data
  std::optional<std::uint32_t> Offset;     // default: where the builder stores Data
};

// A bitmap image as an icon file stores it: BITMAPINFOHEADER with twice the height, colour
// table, colour pixels and AND mask, filled with a pattern that Seed varies.
Bytes BitmapImageBytes(int Width, int Height, int Bpp, unsigned Seed = 1);
// The pixels of that PNG image: rows top-down, 4 bytes R, G, B, A per pixel.
Bytes PngImagePixels(int Width, int Height, unsigned Seed = 1);
// A PNG image of Width x Height with varied colours and alpha, encoded by TPngImage.
Bytes PngImageBytes(int Width, int Height, unsigned Seed = 1);
// The CRC of a PNG chunk over its type and data (Data points at the type).
std::uint32_t PngChunkCrc(const std::uint8_t *Data, std::size_t Count);
// Png whose header chunk claims Side x Side pixels, its CRC right.
Bytes WithPngSides(Bytes Png, std::uint32_t Side);
// Png with an extra ancillary chunk "tEXt" of Size bytes inserted after its header chunk: the
// same pixels in more bytes.
Bytes WithPngTextChunk(const Bytes &Png, std::size_t Size);

class IcoBuilder {
public:
  IcoBuilder &Cursor(bool Value = true);
  // Adds a bitmap image with a matching directory entry.
  IcoBuilder &AddBitmap(int Width, int Height, int Bpp, unsigned Seed = 1);
  // Adds a PNG image with a directory entry of Width x Height at 32 bits.
  IcoBuilder &AddPng(int Width, int Height, unsigned Seed = 1);
  IcoBuilder &Add(IcoEntry Entry);
  // Adds any bytes under a directory entry of the given size and bit count.
  IcoBuilder &AddRaw(Bytes Data, std::uint8_t Width, std::uint8_t Height, std::uint16_t BitCount);
  // Sets the planes and bit-count words of the last entry to a cursor hot spot.
  IcoBuilder &HotSpot(std::uint16_t X, std::uint16_t Y);
  // The entry added as number Index, to change its fields.
  IcoEntry &Entry(std::size_t Index) { return FEntries.at(Index); }
  // Stores the image data in this order of entries (default: directory order).
  IcoBuilder &StoreOrder(std::vector<std::size_t> Order);
  // Leaves Count unused bytes before every image.
  IcoBuilder &Gap(std::size_t Count);
  // Writes this count into the header instead of the number of entries.
  IcoBuilder &Count(std::uint16_t Value);

  Bytes Build() const;

private:
  bool FCursor = false;
  std::vector<IcoEntry> FEntries;
  std::vector<std::size_t> FOrder;
  std::size_t FGap = 0;
  std::optional<std::uint16_t> FCount;
};

// The container read from Data, and its ICO bytes as SaveToStream writes them.
void LoadIcon(TKIcon &Icon, const Bytes &Data);
Bytes SaveIcon(TKIcon &Icon);

// The image bytes that directory entry Index of ICO data points at.
Bytes IcoImage(const Bytes &Ico, std::size_t Index);

} // namespace glyx::test
