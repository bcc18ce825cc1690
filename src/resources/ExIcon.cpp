#include "resources/ExIcon.h"

#include "icons/IconFormat.h"

#include "platform/rtl/ByteReader.h"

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

int ColorsForPixelFormat(TPixelFormat Format) {
  switch (Format) {
  case pf1bit:
    return 2;
  case pf4bit:
    return 16;
  case pf8bit:
    return 256;
  default:
    return 0;
  }
}

int BitsForPixelFormat(TPixelFormat Format) {
  switch (Format) {
  case pf1bit:
    return 1;
  case pf4bit:
    return 4;
  case pf8bit:
    return 8;
  case pf15bit:
  case pf16bit:
    return 16;
  case pf24bit:
    return 24;
  case pf32bit:
    return 32;
  default:
    return 0;
  }
}

TPixelFormat PixelFormatOfHeader(std::span<const std::uint8_t> Header) {
  ByteReader reader(Header, InvalidPixelFormat, 14);
  const std::uint16_t bitCount = reader.U16();
  const std::uint32_t compression = reader.U32();
  switch (bitCount) {
  case 1:
    return pf1bit;
  case 4:
    return pf4bit;
  case 8:
    return pf8bit;
  case 16:
    if (compression == BI_RGB)
      return pf15bit;
    if (compression == BI_BITFIELDS)
      return pf16bit;
    break;
  case 24:
    return pf24bit;
  case 32:
    return pf32bit;
  }
  InvalidPixelFormat();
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
  reader.U16(); // reserved
  if (reader.U16() != (IsCursor() ? IconFormat::TypeCursor : IconFormat::TypeIcon))
    invalidFile();
  const std::size_t count = reader.U16();
  if (reader.Remaining() < count * IconFormat::DirectoryEntrySize)
    invalidFile();

  // Images may not share their bytes: together they fit in the file.
  std::size_t total = 0;
  std::vector<TExIconImage> images(count);
  for (TExIconImage &image : images) {
    image.Width = reader.U8();
    image.Height = reader.U8();
    reader.Skip(2); // colour count, reserved
    const std::uint16_t hotSpotX = reader.U16(), hotSpotY = reader.U16();
    const std::uint32_t size = reader.U32(), offset = reader.U32();
    const auto bits = reader.Sub(offset, size).Data();
    total += bits.size();
    if (total > file.size())
      invalidFile();
    if (bits.size() < IconFormat::BitmapHeaderSize)
      InvalidPixelFormat();
    image.PixelFormat = PixelFormatOfHeader(bits);

    const std::size_t prefix = IsCursor() ? IconFormat::HotSpotSize : 0;
    image.Memory.resize(prefix + bits.size());
    if (IsCursor()) {
      PutLE(image.Memory.data(), hotSpotX, 2);
      PutLE(image.Memory.data() + 2, hotSpotY, 2);
    }
    std::copy(bits.begin(), bits.end(), image.Memory.begin() + static_cast<std::ptrdiff_t>(prefix));
    PutLE(image.Memory.data() + prefix + SizeImageOffset, 0, 4);
  }
  FImages = std::move(images);
  FCurrentImage = FImages.empty() ? -1 : 0;
  Changed();
}

void TExIconCursor::SaveToStream(TStream &Stream) {
  const std::size_t prefix = IsCursor() ? IconFormat::HotSpotSize : 0;
  std::vector<std::uint8_t> file(IconFormat::FileHeaderSize +
                                 IconFormat::DirectoryEntrySize * FImages.size());
  PutLE(file.data() + 2, IsCursor() ? IconFormat::TypeCursor : IconFormat::TypeIcon, 2);
  PutLE(file.data() + 4, FImages.size(), 2);
  std::uint8_t *entry = file.data() + IconFormat::FileHeaderSize;
  for (const TExIconImage &image : FImages) {
    const auto bits = std::span(image.Memory).subspan(prefix);
    entry[0] = image.Width;
    entry[1] = image.Height;
    entry[2] = static_cast<std::uint8_t>(ColorsForPixelFormat(image.PixelFormat));
    if (IsCursor()) {
      std::copy_n(image.Memory.begin(), IconFormat::HotSpotSize, entry + 4);
    } else {
      PutLE(entry + 4, 1, 2);
      PutLE(entry + 6, BitsForPixelFormat(image.PixelFormat), 2);
    }
    PutLE(entry + 8, bits.size(), 4);
    PutLE(entry + 12, file.size(), 4);
    const std::size_t entryAt = static_cast<std::size_t>(entry - file.data());
    file.insert(file.end(), bits.begin(), bits.end());
    entry = file.data() + entryAt + IconFormat::DirectoryEntrySize;
  }
  Stream.WriteBuffer(file.data(), static_cast<std::int64_t>(file.size()));
}

int TExIconCursor::GetWidth() const {
  return FCurrentImage < 0                   ? 0
         : FImages[FCurrentImage].Width == 0 ? 256
                                             : FImages[FCurrentImage].Width;
}

int TExIconCursor::GetHeight() const {
  return FCurrentImage < 0                    ? 0
         : FImages[FCurrentImage].Height == 0 ? 256
                                              : FImages[FCurrentImage].Height;
}

} // namespace glyx
