// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "resources/ExIcon.h"

#include "icons/IconFormat.h"

#include "platform/graphics/PixelFormat.h"
#include "platform/rtl/ByteReader.h"
#include "platform/rtl/ByteWriter.h"

#include <algorithm>

namespace glyx {

namespace {

// Byte offset of biSizeImage within a BITMAPINFOHEADER.
constexpr std::size_t SizeImageOffset = 20;

// Used as the failure callback of the ByteReaders over headers, so a header too short to read
// raises the same pixel-format error.
[[noreturn]] void InvalidPixelFormat() {
  throw EInvalidGraphic("Pixel Format Not Valid for Icons or Cursors");
}

} // namespace

TPixelFormat PixelFormatOfHeader(std::span<const std::uint8_t> Header) {
  // Reading starts at offset 14, where biBitCount lies, followed by biCompression.
  ByteReader reader(Header, InvalidPixelFormat, 14);
  const std::uint16_t bitCount = reader.U16();
  const std::uint32_t compression = reader.U32();
  // 16-bit images are 5-5-5 without colour masks and 5-6-5 with them.
  if (bitCount == 16 && compression != BI_RGB && compression != BI_BITFIELDS)
    InvalidPixelFormat();
  const TPixelFormat format = PixelFormatForBits(bitCount, compression == BI_RGB);
  // A bit count that PixelFormatForBits cannot place comes back as pfCustom and is refused.
  if (format == pfCustom)
    InvalidPixelFormat();
  return format;
}

int ColorsOfHeader(std::span<const std::uint8_t> Header) {
  ByteReader reader(Header, InvalidPixelFormat, 14);
  const std::uint16_t bitCount = reader.U16();
  if (bitCount > 8)
    return 0;
  // Offset 32 is biClrUsed.
  reader.Seek(32);
  const std::uint32_t used = reader.U32();
  // For example a 4-bit header with biClrUsed 0 gives 16 entries; a biClrUsed of 300 is capped at
  // 256.
  return used != 0 ? static_cast<int>(std::min<std::uint32_t>(used, 256)) : 1 << bitCount;
}

void TExIconCursor::LoadFromStream(TStream &Stream) {
  const auto invalidFile = [this] { throw EInvalidGraphic(InvalidFileMessage()); };
  const std::int64_t start = Stream.GetPosition();
  // A negative Remaining is clamped to 0; the whole rest of the stream counts as the file, so the
  // walk checks every entry against it.
  const auto fileSize = static_cast<std::uint64_t>(std::max<std::int64_t>(0, Stream.Remaining()));
  const std::vector<std::uint8_t> head = IconFormat::IconDirectoryWalk::ReadHead(Stream);
  // Images may not share their bytes: together they fit in the file.
  IconFormat::IconDirectoryWalk walk(head, fileSize, {.SharedBytes = false, .ZeroSizes = true},
                                     [&](IconFormat::WalkFault, std::size_t) { invalidFile(); });
  if (walk.FileHeader().Type != IconFormat::TypeOf(IsCursor()))
    invalidFile();

  // Images are built in a local vector and moved into FImages only after every one has been read,
  // so an exception leaves the previous images in place.
  std::vector<TExIconImage> images(walk.Count());
  for (std::size_t i = 0; i < images.size(); ++i) {
    TExIconImage &image = images[i];
    const IconFormat::DirectoryEntry entry = walk.Entry(i);
    image.Width = entry.Width;
    image.Height = entry.Height;
    // Shorter than a bitmap header means PixelFormatOfHeader could not read it, so the image is
    // refused before its bytes are read.
    if (entry.BytesInRes < IconFormat::BitmapHeaderSize)
      InvalidPixelFormat();
    const std::vector<std::uint8_t> bits =
        IconFormat::ReadStreamRange(Stream, start, entry.Offset, entry.BytesInRes);
    // A PNG-stored image is kept as stored; the system reads them in icon groups since 2007.
    const bool png = IconFormat::HasPngSignature(bits);
    image.PixelFormat = png ? pf32bit : PixelFormatOfHeader(bits);

    const std::size_t prefix = IsCursor() ? IconFormat::HotSpotSize : 0;
    ByteWriter memory;
    memory.Reserve(prefix + bits.size());
    if (IsCursor()) {
      // In a cursor directory the Planes and BitCount fields carry the hot spot, which is kept
      // ahead of the image bytes.
      memory.U16(entry.Planes); // the hot spot's X and Y
      memory.U16(entry.BitCount);
    }
    memory.Bytes(bits);
    // Only bitmap headers get biSizeImage cleared; patching a PNG at that offset would damage it.
    if (!png)
      memory.PatchU32(prefix + SizeImageOffset, 0);
    image.Memory = std::move(memory).Take();
  }
  // Leaves the stream at the end of the region taken as the file, not after the last image read.
  Stream.SetPosition(start + static_cast<std::int64_t>(fileSize));
  FImages = std::move(images);
  FCurrentImage = FImages.empty() ? -1 : 0;
  Changed();
}

void TExIconCursor::SaveToStream(TStream &Stream) {
  const std::size_t prefix = IsCursor() ? IconFormat::HotSpotSize : 0;
  ByteWriter file;
  IconFormat::WriteHeader(
      file, {IconFormat::TypeOf(IsCursor()), static_cast<std::uint16_t>(FImages.size())});
  // The first image starts directly after the file header and one directory entry per image; each
  // later image follows the one before it.
  std::size_t offset = IconFormat::DirectoryEntryAt(FImages.size());
  for (const TExIconImage &image : FImages) {
    IconFormat::DirectoryEntry entry;
    entry.Width = image.Width;
    entry.Height = image.Height;
    entry.Colors = static_cast<std::uint8_t>(ColorsForPixelFormat(image.PixelFormat));
    if (IsCursor()) {
      // Reads the hot spot back from the first 4 bytes of Memory; Memory shorter than that raises
      // this class's invalid-file error.
      ByteReader hotSpot(image.Memory, [this] { throw EInvalidGraphic(InvalidFileMessage()); });
      entry.Planes = hotSpot.U16();
      entry.BitCount = hotSpot.U16();
    } else {
      entry.Planes = 1;
      entry.BitCount = static_cast<std::uint16_t>(BitsForPixelFormat(image.PixelFormat));
    }
    // BytesInRes leaves out the cursor's hot-spot prefix, which is not written with the image.
    entry.BytesInRes = static_cast<std::uint32_t>(image.Memory.size() - prefix);
    entry.Offset = static_cast<std::uint32_t>(offset);
    IconFormat::WriteDirectoryEntry(file, entry);
    offset += entry.BytesInRes;
  }
  for (const TExIconImage &image : FImages)
    file.Bytes(std::span(image.Memory).subspan(prefix));
  Stream.WriteBuffer(file.Data().data(), static_cast<std::int64_t>(file.Size()));
}

int TExIconCursor::GetWidth() const {
  // 0 when no image is current, which is the case after loading a file with no images.
  return FCurrentImage < 0 ? 0 : IconFormat::FullSide(FImages[FCurrentImage].Width);
}

int TExIconCursor::GetHeight() const {
  return FCurrentImage < 0 ? 0 : IconFormat::FullSide(FImages[FCurrentImage].Height);
}

} // namespace glyx
