#include "resources/ExIcon.h"

#include "icons/IconFormat.h"

#include "platform/graphics/PixelFormat.h"
#include "platform/rtl/ByteReader.h"
#include "platform/rtl/ByteWriter.h"

#include <algorithm>

namespace glyx {

namespace {

constexpr std::size_t SizeImageOffset = 20;

[[noreturn]] void InvalidPixelFormat() {
  throw EInvalidGraphic("Pixel Format Not Valid for Icons or Cursors");
}

std::vector<std::uint8_t> ReadRest(TStream &Stream) {
  std::vector<std::uint8_t> bytes(
      static_cast<std::size_t>(std::max<std::int64_t>(0, Stream.Remaining())));
  Stream.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  return bytes;
}

} // namespace

TPixelFormat PixelFormatOfHeader(std::span<const std::uint8_t> Header) {
  ByteReader reader(Header, InvalidPixelFormat, 14);
  const std::uint16_t bitCount = reader.U16();
  const std::uint32_t compression = reader.U32();
  // 16-bit images are 5-5-5 without colour masks and 5-6-5 with them.
  if (bitCount == 16 && compression != BI_RGB && compression != BI_BITFIELDS)
    InvalidPixelFormat();
  const TPixelFormat format = PixelFormatForBits(bitCount, compression == BI_RGB);
  if (format == pfCustom)
    InvalidPixelFormat();
  return format;
}

int ColorsOfHeader(std::span<const std::uint8_t> Header) {
  ByteReader reader(Header, InvalidPixelFormat, 14);
  const std::uint16_t bitCount = reader.U16();
  if (bitCount > 8)
    return 0;
  reader.Seek(32);
  const std::uint32_t used = reader.U32();
  return used != 0 ? static_cast<int>(std::min<std::uint32_t>(used, 256)) : 1 << bitCount;
}

void TExIconCursor::LoadFromStream(TStream &Stream) {
  const std::vector<std::uint8_t> file = ReadRest(Stream);
  const auto invalidFile = [this] { throw EInvalidGraphic(InvalidFileMessage()); };
  ByteReader reader(file, invalidFile);
  const IconFormat::Header header = IconFormat::ReadHeader(reader);
  if (header.Type != IconFormat::TypeOf(IsCursor()))
    invalidFile();
  if (reader.Remaining() < header.Count * IconFormat::DirectoryEntrySize)
    invalidFile();

  // Images may not share their bytes: together they fit in the file.
  std::size_t total = 0;
  std::vector<TExIconImage> images(header.Count);
  for (TExIconImage &image : images) {
    const IconFormat::DirectoryEntry entry = IconFormat::ReadDirectoryEntry(reader);
    image.Width = entry.Width;
    image.Height = entry.Height;
    const auto bits = reader.Sub(entry.Offset, entry.BytesInRes).Data();
    total += bits.size();
    if (total > file.size())
      invalidFile();
    if (bits.size() < IconFormat::BitmapHeaderSize)
      InvalidPixelFormat();
    image.PixelFormat = PixelFormatOfHeader(bits);

    const std::size_t prefix = IsCursor() ? IconFormat::HotSpotSize : 0;
    ByteWriter memory;
    memory.Reserve(prefix + bits.size());
    if (IsCursor()) {
      memory.U16(entry.Planes); // the hot spot's X and Y
      memory.U16(entry.BitCount);
    }
    memory.Bytes(bits);
    memory.PatchU32(prefix + SizeImageOffset, 0);
    image.Memory = std::move(memory).Take();
  }
  FImages = std::move(images);
  FCurrentImage = FImages.empty() ? -1 : 0;
  Changed();
}

void TExIconCursor::SaveToStream(TStream &Stream) {
  const std::size_t prefix = IsCursor() ? IconFormat::HotSpotSize : 0;
  ByteWriter file;
  IconFormat::WriteHeader(
      file, {IconFormat::TypeOf(IsCursor()), static_cast<std::uint16_t>(FImages.size())});
  std::size_t offset = IconFormat::DirectoryEntryAt(FImages.size());
  for (const TExIconImage &image : FImages) {
    IconFormat::DirectoryEntry entry;
    entry.Width = image.Width;
    entry.Height = image.Height;
    entry.Colors = static_cast<std::uint8_t>(ColorsForPixelFormat(image.PixelFormat));
    if (IsCursor()) {
      ByteReader hotSpot(image.Memory, [this] { throw EInvalidGraphic(InvalidFileMessage()); });
      entry.Planes = hotSpot.U16();
      entry.BitCount = hotSpot.U16();
    } else {
      entry.Planes = 1;
      entry.BitCount = static_cast<std::uint16_t>(BitsForPixelFormat(image.PixelFormat));
    }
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
  return FCurrentImage < 0 ? 0 : IconFormat::FullSide(FImages[FCurrentImage].Width);
}

int TExIconCursor::GetHeight() const {
  return FCurrentImage < 0 ? 0 : IconFormat::FullSide(FImages[FCurrentImage].Height);
}

} // namespace glyx
