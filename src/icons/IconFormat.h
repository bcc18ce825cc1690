#pragma once
// The structures of the icon and cursor formats, with the one reader and the one writer of each:
// the ICO/CUR file (header and 16-byte directory entries), the group resource of a module
// (header and 14-byte entries), the cursor image resource (hot spot in front of the image) and
// the test for a PNG-stored image.
#include "platform/gdi/Gdi.h"
#include "platform/rtl/ByteReader.h"
#include "platform/rtl/ByteWriter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace glyx::IconFormat {

constexpr std::size_t FileHeaderSize = 6;      // reserved, type, count
constexpr std::size_t DirectoryEntrySize = 16; // one image of an ICO/CUR file
constexpr std::size_t GroupHeaderSize = 6;     // reserved, type, count
constexpr std::size_t GroupEntrySize = 14;     // one image of a group resource
constexpr std::size_t HotSpotSize = 4;         // X and Y in front of a cursor image resource
constexpr std::size_t BitmapHeaderSize = BitmapInfoHeaderSize;
constexpr std::uint16_t TypeIcon = 1;
constexpr std::uint16_t TypeCursor = 2;
constexpr std::uint16_t TypeOf(bool Cursor) {
  return Cursor ? TypeCursor : TypeIcon;
}

// Where things lie: the count in either header, entry I of a file's directory or of a group,
// and the fields of an entry that writers patch once the image data is placed.
constexpr std::size_t CountAt = 4;
constexpr std::size_t DirectoryEntryAt(std::size_t Index) {
  return FileHeaderSize + DirectoryEntrySize * Index;
}
constexpr std::size_t GroupEntryAt(std::size_t Index) {
  return GroupHeaderSize + GroupEntrySize * Index;
}
constexpr std::size_t EntryPlanesAt = 4;     // in a directory entry and in a group entry
constexpr std::size_t EntryBitCountAt = 6;   // (a cursor file's hot spot X and Y)
constexpr std::size_t EntryBytesInResAt = 8; // in a directory entry and in a group entry
constexpr std::size_t EntryOffsetAt = 12;    // of the image in the file, directory entries only
constexpr std::size_t EntryIdAt = 12;        // of the image resource, group entries only

// Width and height are stored in one byte in icon entries, where 0 means 256.
constexpr int FullSide(int Stored) {
  return Stored == 0 ? 256 : Stored;
}
constexpr std::uint8_t StoredSide(int Side) {
  return static_cast<std::uint8_t>(Side >= 256 ? 0 : Side);
}

// The header of a file or a group; the reserved word is not kept.
struct Header {
  std::uint16_t Type = TypeIcon;
  std::uint16_t Count = 0;
};
Header ReadHeader(ByteReader &Reader);
void WriteHeader(ByteWriter &Writer, const Header &Value);

// One directory entry of an ICO/CUR file, its fields as stored. A cursor file keeps the hot
// spot's X and Y in the words an icon file uses for planes and bit count.
struct DirectoryEntry {
  std::uint8_t Width = 0; // 0 means 256
  std::uint8_t Height = 0;
  std::uint8_t Colors = 0;
  std::uint16_t Planes = 1;
  std::uint16_t BitCount = 0;
  std::uint32_t BytesInRes = 0;
  std::uint32_t Offset = 0;
};
DirectoryEntry ReadDirectoryEntry(ByteReader &Reader);
void WriteDirectoryEntry(ByteWriter &Writer, const DirectoryEntry &Value);

// One entry of a group resource, its fields as stored. An icon group stores width, height and
// colour count in a byte each (0 meaning 256), a cursor group width and height in a word each.
struct GroupEntry {
  std::uint16_t Width = 0;
  std::uint16_t Height = 0;
  std::uint8_t Colors = 0; // icon groups only
  std::uint16_t Planes = 1;
  std::uint16_t BitCount = 0;
  std::uint32_t BytesInRes = 0;
  std::uint16_t Id = 0;
};
GroupEntry ReadGroupEntry(ByteReader &Reader, bool Cursor);
void WriteGroupEntry(ByteWriter &Writer, const GroupEntry &Value, bool Cursor);

// PNG-stored images start with the PNG signature; the MNG signature is taken as well.
constexpr std::array<std::uint8_t, 8> PngSignature = {0x89, 0x50, 0x4E, 0x47,
                                                      0x0D, 0x0A, 0x1A, 0x0A};
bool HasPngSignature(std::span<const std::uint8_t> Data);

} // namespace glyx::IconFormat
