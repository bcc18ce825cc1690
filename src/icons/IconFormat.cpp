#include "icons/IconFormat.h"

#include <algorithm>

namespace glyx::IconFormat {

namespace {

constexpr std::array<std::uint8_t, 8> MngSignature = {0x8A, 0x4D, 0x4E, 0x47,
                                                      0x0D, 0x0A, 0x1A, 0x0A};

} // namespace

Header ReadHeader(ByteReader &Reader) {
  Reader.U16(); // reserved
  Header header;
  header.Type = Reader.U16();
  header.Count = Reader.U16();
  return header;
}

void WriteHeader(ByteWriter &Writer, const Header &Value) {
  Writer.U16(0);
  Writer.U16(Value.Type);
  Writer.U16(Value.Count);
}

DirectoryEntry ReadDirectoryEntry(ByteReader &Reader) {
  DirectoryEntry entry;
  entry.Width = Reader.U8();
  entry.Height = Reader.U8();
  entry.Colors = Reader.U8();
  Reader.U8(); // reserved
  entry.Planes = Reader.U16();
  entry.BitCount = Reader.U16();
  entry.BytesInRes = Reader.U32();
  entry.Offset = Reader.U32();
  return entry;
}

void WriteDirectoryEntry(ByteWriter &Writer, const DirectoryEntry &Value) {
  Writer.U8(Value.Width);
  Writer.U8(Value.Height);
  Writer.U8(Value.Colors);
  Writer.U8(0);
  Writer.U16(Value.Planes);
  Writer.U16(Value.BitCount);
  Writer.U32(Value.BytesInRes);
  Writer.U32(Value.Offset);
}

GroupEntry ReadGroupEntry(ByteReader &Reader, bool Cursor) {
  GroupEntry entry;
  if (Cursor) {
    entry.Width = Reader.U16();
    entry.Height = Reader.U16();
  } else {
    entry.Width = Reader.U8();
    entry.Height = Reader.U8();
    entry.Colors = Reader.U8();
    Reader.U8(); // reserved
  }
  entry.Planes = Reader.U16();
  entry.BitCount = Reader.U16();
  entry.BytesInRes = Reader.U32();
  entry.Id = Reader.U16();
  return entry;
}

void WriteGroupEntry(ByteWriter &Writer, const GroupEntry &Value, bool Cursor) {
  if (Cursor) {
    Writer.U16(Value.Width);
    Writer.U16(Value.Height);
  } else {
    Writer.U8(static_cast<std::uint8_t>(Value.Width));
    Writer.U8(static_cast<std::uint8_t>(Value.Height));
    Writer.U8(Value.Colors);
    Writer.U8(0);
  }
  Writer.U16(Value.Planes);
  Writer.U16(Value.BitCount);
  Writer.U32(Value.BytesInRes);
  Writer.U16(Value.Id);
}

bool HasPngSignature(std::span<const std::uint8_t> Data) {
  if (Data.size() < PngSignature.size())
    return false;
  const auto head = Data.first(PngSignature.size());
  return std::equal(head.begin(), head.end(), PngSignature.begin()) ||
         std::equal(head.begin(), head.end(), MngSignature.begin());
}

} // namespace glyx::IconFormat
