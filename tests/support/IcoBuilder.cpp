// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/IcoBuilder.h"

#include "icons/IconFormat.h"
#include "icons/KIcon.h"
#include "platform/graphics/PngImage.h"
#include "platform/rtl/Streams.h"
#include "support/LittleEndian.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace glyx::test {

namespace {

// A small deterministic generator for pixel patterns.
class Pattern {
public:
  // Equal seeds give equal byte sequences, so every image made from a given Seed is reproducible.
  explicit Pattern(unsigned Seed) : FState(Seed * 2654435761u + 12345u) {}
  std::uint8_t Next() {
    FState = FState * 1103515245u + 12345u;
    // Returns bits 16 to 23 of the state, leaving out the low bits, which cycle quickly in such a
    // generator.
    return static_cast<std::uint8_t>(FState >> 16);
  }

private:
  std::uint32_t FState;
};

void Append(Bytes &Out, std::uint64_t Value, std::size_t Count) {
  const std::size_t at = Out.size();
  Out.resize(at + Count);
  PutLE(Out.data() + at, Value, Count);
}

// Rows are padded to a multiple of 4 bytes. For example, width 5 at 1 bpp gives (5 + 31) / 32 * 4
// = 4 bytes per row, and at 24 bpp (120 + 31) / 32 * 4 = 16 bytes.
std::size_t DibBytes(int Width, int Bpp, int Height) {
  return std::size_t((Width * Bpp + 31) / 32 * 4) * std::size_t(Height);
}

} // namespace

Bytes BitmapImageBytes(int Width, int Height, int Bpp, unsigned Seed) {
  Pattern pattern(Seed);
  Bytes out;
  Append(out, 40, 4);
  Append(out, static_cast<std::uint32_t>(Width), 4);
  // The doubled height covers the colour rows plus the AND mask below them.
  Append(out, static_cast<std::uint32_t>(2 * Height), 4);
  Append(out, 1, 2);
  Append(out, static_cast<std::uint32_t>(Bpp), 2);
  Append(out, 0, 4);                                                         // compression
  Append(out, DibBytes(Width, Bpp, Height) + DibBytes(Width, 1, Height), 4); // size image
  out.resize(out.size() + 16); // resolution, colours used and important
  // Only depths up to 8 bits get a table of 2^Bpp entries (16 for 4 bpp), each three pattern bytes
  // and a zero.
  const std::size_t colors = Bpp <= 8 ? std::size_t{1} << Bpp : 0;
  for (std::size_t i = 0; i < colors; ++i) {
    out.push_back(pattern.Next());
    out.push_back(pattern.Next());
    out.push_back(pattern.Next());
    out.push_back(0);
  }
  // Colour pixels and mask are both pattern bytes. For 16 x 16 at 4 bpp that is 8 * 16 + 4 * 16 =
  // 192 bytes.
  const std::size_t pixels = DibBytes(Width, Bpp, Height) + DibBytes(Width, 1, Height);
  for (std::size_t i = 0; i < pixels; ++i)
    out.push_back(pattern.Next());
  return out;
}

Bytes PngImagePixels(int Width, int Height, unsigned Seed) {
  Pattern pattern(Seed);
  Bytes pixels(std::size_t(Width) * std::size_t(Height) * 4);
  // Smooth gradients with some noise: compressible like real icons, yet every pixel differs.
  for (int y = 0; y < Height; ++y) {
    std::uint8_t *row = pixels.data() + std::size_t(y) * std::size_t(Width) * 4;
    for (int x = 0; x < Width; ++x) {
      // std::max keeps a 1-pixel side from dividing by zero. Red runs 0 to 255 across the row,
      // green down the columns, and alpha along the diagonal.
      row[4 * x] = static_cast<std::uint8_t>(x * 255 / std::max(Width - 1, 1));
      row[4 * x + 1] = static_cast<std::uint8_t>(y * 255 / std::max(Height - 1, 1));
      // Seed * 40 wraps modulo 256, and the low four pattern bits add noise.
      row[4 * x + 2] = static_cast<std::uint8_t>(Seed * 40 + (pattern.Next() & 15));
      row[4 * x + 3] = static_cast<std::uint8_t>((x + y) * 255 / std::max(Width + Height - 2, 1));
    }
  }
  return pixels;
}

Bytes PngImageBytes(int Width, int Height, unsigned Seed) {
  TPngImage png;
  png.SetSize(Width, Height);
  const Bytes pixels = PngImagePixels(Width, Height, Seed);
  std::copy(pixels.begin(), pixels.end(), png.Pixels().begin());
  return png.SaveToBytes();
}

// Bit-at-a-time CRC-32 as PNG defines it, starting from all ones and inverting the result.
std::uint32_t PngChunkCrc(const std::uint8_t *Data, std::size_t Count) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (std::size_t i = 0; i < Count; ++i) {
    crc ^= Data[i];
    for (int k = 0; k < 8; ++k)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return crc ^ 0xFFFFFFFF;
}

// After the 8-byte signature, IHDR has a 4-byte length and a 4-byte type, so width is at 16 and
// height at 20. Its 13 data bytes end at 33, leaving the CRC at 29; the CRC is recomputed over
// type plus data from offset 12.
Bytes WithPngSides(Bytes Png, std::uint32_t Side) {
  constexpr std::size_t header = 8, width = 16, height = 20, crc = 29;
  PutBE(&Png[width], Side, 4);
  PutBE(&Png[height], Side, 4);
  PutBE(&Png[crc], PngChunkCrc(&Png[header + 4], 4 + 13), 4);
  return Png;
}

// The chunk holds a big-endian length, "tEXt", then "Comment", a zero byte and 'x' filler: Size 10
// gives "Comment\0xx". It goes in at offset 33, directly after IHDR.
Bytes WithPngTextChunk(const Bytes &Png, std::size_t Size) {
  constexpr std::size_t afterHeader = 8 + 25; // signature, IHDR chunk
  Bytes chunk(4 + 4 + Size + 4);
  for (int k = 0; k < 4; ++k)
    chunk[k] = static_cast<std::uint8_t>(Size >> (24 - 8 * k));
  const char type[] = "tEXt";
  std::copy(type, type + 4, chunk.begin() + 4);
  const std::string text = "Comment";
  for (std::size_t i = 0; i < Size; ++i)
    chunk[8 + i] =
        i < text.size() ? static_cast<std::uint8_t>(text[i]) : (i == text.size() ? 0 : 'x');
  const std::uint32_t crc = PngChunkCrc(chunk.data() + 4, 4 + Size);
  for (int k = 0; k < 4; ++k)
    chunk[8 + Size + k] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
  Bytes out(Png.begin(), Png.begin() + afterHeader);
  out.insert(out.end(), chunk.begin(), chunk.end());
  out.insert(out.end(), Png.begin() + afterHeader, Png.end());
  return out;
}

IcoBuilder &IcoBuilder::Cursor(bool Value) {
  FCursor = Value;
  return *this;
}

IcoBuilder &IcoBuilder::AddBitmap(int Width, int Height, int Bpp, unsigned Seed) {
  IcoEntry entry;
  entry.Data = BitmapImageBytes(Width, Height, Bpp, Seed);
  entry.Width = static_cast<std::uint8_t>(Width);
  entry.Height = static_cast<std::uint8_t>(Height);
  // At 8 bpp the 256 colours truncate to 0 in the byte; above 8 bpp the count is 0.
  entry.ColorCount = static_cast<std::uint8_t>(Bpp <= 8 ? 1u << Bpp : 0u);
  entry.BitCount = static_cast<std::uint16_t>(Bpp);
  return Add(std::move(entry));
}

IcoBuilder &IcoBuilder::AddPng(int Width, int Height, unsigned Seed) {
  IcoEntry entry;
  entry.Data = PngImageBytes(Width, Height, Seed);
  // The byte cast stores a side of 256 as 0.
  entry.Width = static_cast<std::uint8_t>(Width);
  entry.Height = static_cast<std::uint8_t>(Height);
  entry.BitCount = 32;
  return Add(std::move(entry));
}

IcoBuilder &IcoBuilder::Add(IcoEntry Entry) {
  FEntries.push_back(std::move(Entry));
  return *this;
}

IcoBuilder &IcoBuilder::AddRaw(Bytes Data, std::uint8_t Width, std::uint8_t Height,
                               std::uint16_t BitCount) {
  IcoEntry entry;
  entry.Data = std::move(Data);
  entry.Width = Width;
  entry.Height = Height;
  entry.BitCount = BitCount;
  return Add(std::move(entry));
}

// Applies to the most recently added entry only; cursors keep the hot spot in these two words.
IcoBuilder &IcoBuilder::HotSpot(std::uint16_t X, std::uint16_t Y) {
  FEntries.back().Planes = X;
  FEntries.back().BitCount = Y;
  return *this;
}

IcoBuilder &IcoBuilder::StoreOrder(std::vector<std::size_t> Order) {
  FOrder = std::move(Order);
  return *this;
}

IcoBuilder &IcoBuilder::Gap(std::size_t Count) {
  FGap = Count;
  return *this;
}

IcoBuilder &IcoBuilder::Count(std::uint16_t Value) {
  FCount = Value;
  return *this;
}

// Data is laid out first so each offset is known. Images start after the directory of all entries,
// each preceded by FGap bytes of 0xCC. With order {1, 0} and a gap of 2, entry 1 lands at
// dataStart + 2 and entry 0 at dataStart + 4 + size of entry 1.
Bytes IcoBuilder::Build() const {
  std::vector<std::size_t> order = FOrder;
  if (order.empty()) {
    order.resize(FEntries.size());
    std::iota(order.begin(), order.end(), 0);
  }
  // Lay the data out first, then write the directory that points at it.
  std::vector<std::uint32_t> offsets(FEntries.size());
  Bytes data;
  const std::size_t dataStart = IconFormat::DirectoryEntryAt(FEntries.size());
  for (std::size_t index : order) {
    data.resize(data.size() + FGap, 0xCC);
    // Offsets are indexed by entry, so the directory stays in entry order whatever the storage
    // order.
    offsets[index] = static_cast<std::uint32_t>(dataStart + data.size());
    data.insert(data.end(), FEntries[index].Data.begin(), FEntries[index].Data.end());
  }
  Bytes out;
  // The reserved word is zero, then type 2 for a cursor or 1 for an icon, then a count that Count
  // can make disagree with the entries.
  Append(out, 0, 2);
  Append(out, FCursor ? 2 : 1, 2);
  Append(out, FCount.value_or(static_cast<std::uint16_t>(FEntries.size())), 2);
  for (std::size_t i = 0; i < FEntries.size(); ++i) {
    const IcoEntry &e = FEntries[i];
    out.push_back(e.Width);
    out.push_back(e.Height);
    out.push_back(e.ColorCount);
    out.push_back(0);
    Append(out, e.Planes, 2);
    Append(out, e.BitCount, 2);
    // A set BytesInRes or Offset is written unchanged, even when it points past the data.
    Append(out, e.BytesInRes.value_or(static_cast<std::uint32_t>(e.Data.size())), 4);
    Append(out, e.Offset.value_or(offsets[i]), 4);
  }
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

void LoadIcon(TKIcon &Icon, const Bytes &Data) {
  TMemoryStream stream(Data);
  Icon.LoadFromStream(stream);
}

Bytes SaveIcon(TKIcon &Icon) {
  TMemoryStream stream;
  Icon.SaveToStream(stream);
  return stream.TakeBytes();
}

// Reads the entry's size and offset from the directory and copies exactly those bytes.
Bytes IcoImage(const Bytes &Ico, std::size_t Index) {
  const std::uint8_t *entry = Ico.data() + IconFormat::DirectoryEntryAt(Index);
  const std::size_t size = GetLE(entry + IconFormat::EntryBytesInResAt, 4),
                    offset = GetLE(entry + IconFormat::EntryOffsetAt, 4);
  return Bytes(Ico.begin() + offset, Ico.begin() + offset + size);
}

} // namespace glyx::test
