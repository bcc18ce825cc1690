// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icons/XcursorFile.h"

#include "platform/rtl/ByteReader.h"
#include "platform/rtl/ByteWriter.h"
#include "platform/rtl/Streams.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace glyx {

namespace {

constexpr std::uint32_t Magic = 0x72756358; // "Xcur" read as a little-endian word
constexpr std::uint32_t FileHeaderSize = 16;
constexpr std::uint32_t FileVersion = 0x10000;
constexpr std::uint32_t TocEntrySize = 12;
constexpr std::uint32_t ImageType = 0xFFFD0002;
constexpr std::uint32_t ImageHeaderSize = 36;
constexpr std::uint32_t ImageVersion = 1;

void Damaged(const std::string &Reason) {
  throw EXcursor(Reason);
}

// A reader over Bytes starting at Offset, whose failure handler raises EXcursor.
ByteReader Reader(std::span<const std::uint8_t> Bytes, std::size_t Offset = 0) {
  return ByteReader(
      Bytes, [] { Damaged("a part lies outside the file"); }, Offset);
}

// A hot spot coordinate kept on a pixel of a side of Side pixels.
int Clamp(std::int64_t Value, std::uint32_t Side) {
  // Value is 64-bit, so a coordinate read as an unsigned word cannot wrap negative. For example, x
  // = 40 on a 32-pixel side gives 31, and -5 gives 0.
  return static_cast<int>(std::clamp<std::int64_t>(Value, 0, std::int64_t{Side} - 1));
}

} // namespace

bool IsXcursor(std::span<const std::uint8_t> File) {
  return File.size() >= 4 && std::memcmp(File.data(), "Xcur", 4) == 0;
}

// Reads R, G, B, A bytes and packs them as A<<24|R<<16|G<<8|B, with each colour scaled by alpha
// and rounded. For example, red 200 at alpha 128 gives (25600+127)/255 = 100.
std::uint32_t PremultipliedArgb(const std::uint8_t *Rgba) {
  const std::uint32_t a = Rgba[3];
  const auto times = [a](std::uint32_t c) { return (c * a + 127) / 255; };
  return a << 24 | times(Rgba[0]) << 16 | times(Rgba[1]) << 8 | times(Rgba[2]);
}

// This inverts PremultipliedArgb with rounding, and a zero alpha gives black. For example, 100 at
// alpha 128 gives (25500+64)/128 = 199, so 200 comes back as 199.
void StraightRgba(std::uint32_t Argb, std::uint8_t *Rgba) {
  const std::uint32_t a = Argb >> 24;
  // A colour above its alpha (a file that did not premultiply) is taken as full.
  const auto divided = [a](std::uint32_t c) {
    return a == 0 ? 0
                  : static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
  };
  Rgba[0] = divided(Argb >> 16 & 0xFF);
  Rgba[1] = divided(Argb >> 8 & 0xFF);
  Rgba[2] = divided(Argb & 0xFF);
  Rgba[3] = static_cast<std::uint8_t>(a);
}

// The image count is capped before the table is walked, which bounds the loop. Entries of other
// types are skipped. Only the offset of each image's pixels is kept, and Image reads them later.
TXcursorReader::TXcursorReader(std::span<const std::uint8_t> File) : FFile(File) {
  if (!IsXcursor(File))
    Damaged("it does not start with \"Xcur\"");
  ByteReader header = Reader(File);
  header.Skip(4);
  const std::uint32_t headerSize = header.U32();
  header.U32(); // version
  const std::uint32_t count = header.U32();
  if (count > MaxXcursorImages)
    Damaged("it lists " + std::to_string(count) + " chunks, more than " +
            std::to_string(MaxXcursorImages));
  if (headerSize < FileHeaderSize)
    Damaged("the header is short");
  // The table starts at headerSize, so a header longer than 16 bytes has its extra bytes passed
  // over.
  ByteReader toc = Reader(File, headerSize);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t type = toc.U32();
    const std::uint32_t subtype = toc.U32();
    const std::uint32_t position = toc.U32();
    if (type != ImageType)
      continue;
    ByteReader chunk = Reader(File, position);
    const std::uint32_t chunkHeader = chunk.U32();
    // Each chunk must repeat its table entry's type and nominal size, and declare a header of at
    // least 36 bytes.
    if (chunk.U32() != ImageType || chunk.U32() != subtype || chunkHeader < ImageHeaderSize)
      Damaged("image " + std::to_string(FImages.size()) + " does not match its table entry");
    chunk.U32(); // version
    TXcursorImageInfo info;
    info.NominalSize = subtype;
    info.Width = chunk.U32();
    info.Height = chunk.U32();
    const std::uint32_t x = chunk.U32(), y = chunk.U32();
    info.DelayMs = chunk.U32();
    if (info.Width == 0 || info.Height == 0 || info.Width > MaxXcursorSide ||
        info.Height > MaxXcursorSide)
      Damaged("image " + std::to_string(FImages.size()) + " is " + std::to_string(info.Width) +
              "x" + std::to_string(info.Height) + " pixels");
    // A hot spot outside the image is moved onto its nearest edge pixel rather than rejected.
    info.HotSpot = {Clamp(x, info.Width), Clamp(y, info.Height)};
    // Pixels start chunkHeader bytes into the chunk, so extra fields of a longer chunk header are
    // skipped.
    chunk.Seek(position + std::size_t{chunkHeader});
    FPixelsAt.push_back(chunk.Offset());
    chunk.Skip(std::size_t{info.Width} * info.Height * 4);
    FImages.push_back(info);
  }
  if (FImages.empty())
    Damaged("it holds no image");
  // Sizes keep the order of their first image, and FBySize[k] lists the images of FSizes[k] in
  // file order. For example, nominal sizes 24,32,24,32,24 give FSizes {24,32}, FBySize
  // {{0,2,4},{1,3}} and FFrames 3.
  std::map<std::uint32_t, std::size_t> sizeIndex;
  for (std::size_t i = 0; i < FImages.size(); ++i) {
    const auto [at, added] = sizeIndex.emplace(FImages[i].NominalSize, FSizes.size());
    if (added) {
      if (FSizes.size() == MaxXcursorSizes)
        Damaged("it holds more than " + std::to_string(MaxXcursorSizes) + " sizes");
      FSizes.push_back(FImages[i].NominalSize);
      FBySize.emplace_back();
    }
    FBySize[at->second].push_back(i);
    FFrames = std::max(FFrames, FBySize[at->second].size());
  }
}

TXcursorImage TXcursorReader::Image(std::size_t Index) const {
  // at() rejects a bad Index before FPixelsAt is indexed.
  TXcursorImage image{FImages.at(Index), {}};
  image.Picture.SetSize(static_cast<int>(image.Info.Width), static_cast<int>(image.Info.Height));
  ByteReader pixels = Reader(FFile, FPixelsAt[Index]);
  for (int y = 0; y < image.Picture.Height(); ++y) {
    std::uint8_t *row = image.Picture.ScanLine(y);
    for (int x = 0; x < image.Picture.Width(); ++x)
      StraightRgba(pixels.U32(), row + 4 * x);
  }
  return image;
}

// A frame takes the image at that position in each size, so sizes with fewer images drop out. In
// the example above, frame 2 gives {4}.
std::vector<std::size_t> TXcursorReader::ImagesOfFrame(std::size_t Frame) const {
  std::vector<std::size_t> images;
  for (const auto &ofSize : FBySize)
    if (Frame < ofSize.size())
      images.push_back(ofSize[Frame]);
  return images;
}

// The table is written first, so each chunk's position comes from the listed sizes: 16 + 12n for
// the first, then 36 + w*h*4 bytes per image. Two 32x32 images sit at 40 and 4172. Add must follow
// once per listed image, in that order.
TXcursorWriter::TXcursorWriter(TStream &Stream, const std::vector<TXcursorImageInfo> &Images)
    : FStream(Stream), FImages(Images) {
  ByteWriter head;
  head.U32(Magic);
  head.U32(FileHeaderSize);
  head.U32(FileVersion);
  head.U32(static_cast<std::uint32_t>(FImages.size()));
  std::uint64_t position = FileHeaderSize + std::uint64_t{TocEntrySize} * FImages.size();
  for (const TXcursorImageInfo &image : FImages) {
    head.U32(ImageType);
    head.U32(image.NominalSize);
    head.U32(static_cast<std::uint32_t>(position));
    position += ImageHeaderSize + std::uint64_t{image.Width} * image.Height * 4;
  }
  // position is 64-bit, so a set too large for the 32-bit offsets fails here, before anything is
  // written.
  if (position > UINT32_MAX)
    throw Exception("The cursor's images do not fit in one Xcursor file");
  FStream.WriteBuffer(head.Data().data(), static_cast<std::int64_t>(head.Size()));
}

void TXcursorWriter::Add(const TPngImage &Picture, TPoint HotSpot, std::uint32_t DelayMs) {
  if (FAdded >= FImages.size())
    throw std::logic_error("more Xcursor images than listed");
  const TXcursorImageInfo &info = FImages[FAdded++];
  if (static_cast<std::uint32_t>(Picture.Width()) != info.Width ||
      static_cast<std::uint32_t>(Picture.Height()) != info.Height)
    throw std::logic_error("an Xcursor image of another size than listed");
  ByteWriter chunk;
  chunk.Reserve(ImageHeaderSize + std::size_t{info.Width} * info.Height * 4);
  chunk.U32(ImageHeaderSize);
  chunk.U32(ImageType);
  chunk.U32(info.NominalSize);
  chunk.U32(ImageVersion);
  chunk.U32(info.Width);
  chunk.U32(info.Height);
  chunk.U32(static_cast<std::uint32_t>(Clamp(HotSpot.X, info.Width)));
  chunk.U32(static_cast<std::uint32_t>(Clamp(HotSpot.Y, info.Height)));
  chunk.U32(DelayMs);
  // Straight RGBA is read 4 bytes at a time and each pixel is written as one premultiplied ARGB
  // word.
  for (const std::uint8_t *p = Picture.Pixels().data(), *end = p + Picture.Pixels().size(); p < end;
       p += 4)
    chunk.U32(PremultipliedArgb(p));
  FStream.WriteBuffer(chunk.Data().data(), static_cast<std::int64_t>(chunk.Size()));
}

// Finish only checks the count and writes nothing.
void TXcursorWriter::Finish() const {
  if (FAdded != FImages.size())
    throw std::logic_error("fewer Xcursor images than listed");
}

} // namespace glyx
