// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The structures of the icon and cursor formats, with the one reader and the one writer of each:
// the ICO/CUR file (header and 16-byte directory entries), the group resource of a module
// (header and 14-byte entries), the cursor image resource (hot spot in front of the image) and
// the test for a PNG-stored image.
#include "platform/gdi/Gdi.h"
#include "platform/rtl/ByteReader.h"
#include "platform/rtl/ByteWriter.h"
#include "platform/rtl/Streams.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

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

// The faults a walk over a directory or a group finds; each reader raises its own error for them.
enum class WalkFault {
  Truncated,    // the header or the entries run past the end of the data
  ImageOutside, // an image lies (partly) outside the file, or has no bytes where none may be
  TooLarge,     // the images together take more than the file holds
  WrongKind,    // a group of the other kind (icon for cursor, cursor for icon)
};
// Raises the reader's own error for a fault; Index is the entry's position (0 for faults of the
// whole directory).
using WalkFailure = std::function<void(WalkFault Fault, std::size_t Index)>;

// What a reader of icon files accepts of the images' places.
struct DirectoryRules {
  // Images may share bytes (two entries naming the same image); otherwise they must fit in the
  // file side by side.
  bool SharedBytes = true;
  // An image may have no bytes (the image reader then rejects it in its own words).
  bool ZeroSizes = true;
};

// The one walk over an icon or cursor file's header and directory: Head holds the file's first
// bytes (at least the directory, when the file has it) and FileSize the whole file's length.
// Every entry's image is checked against the file by Rules before the entry is handed out, so
// that a reader allocates only what the file holds.
class IconDirectoryWalk {
public:
  IconDirectoryWalk(std::span<const std::uint8_t> Head, std::uint64_t FileSize,
                    DirectoryRules Rules, WalkFailure Fail);

  // The header and directory of the icon file at the stream's position, as far as the stream
  // holds them: the Head to walk. Nothing beyond the directory is read.
  static std::vector<std::uint8_t> ReadHead(TStream &Stream);

  const Header &FileHeader() const { return FHeader; }
  std::size_t Count() const { return FHeader.Count; }
  // Entry Index, its image checked against the file.
  DirectoryEntry Entry(std::size_t Index);
  // All entries, each checked.
  std::vector<DirectoryEntry> Entries();

private:
  std::span<const std::uint8_t> FHead;
  std::uint64_t FFileSize;
  DirectoryRules FRules;
  WalkFailure FFail;
  Header FHeader;
  std::uint64_t FTotal = 0; // bytes of the images checked so far, without shared bytes
};

// Count bytes at Start + Offset of the stream; the caller has checked that the stream holds them.
std::vector<std::uint8_t> ReadStreamRange(TStream &Stream, std::int64_t Start, std::uint64_t Offset,
                                          std::uint64_t Count);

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

// The one walk over a group resource: its header, its kind and every entry it announces, which
// the data must hold (Truncated otherwise). A group marked as the other kind than Cursor asks
// raises WrongKind; other type values pass.
std::vector<GroupEntry> ReadGroup(std::span<const std::uint8_t> Group, bool Cursor,
                                  const WalkFailure &Fail);
// The images a group names must together fit in the module's ModuleSize bytes (TooLarge
// otherwise), so that a group naming one image many times never costs more than the module
// holds. ImageSize gives the size of an entry's image resource.
void CheckGroupFitsModule(const std::vector<GroupEntry> &Entries, std::uint64_t ModuleSize,
                          const std::function<std::uint64_t(const GroupEntry &)> &ImageSize,
                          const WalkFailure &Fail);

// PNG-stored images start with the PNG signature; the MNG signature is taken as well.
bool HasPngSignature(std::span<const std::uint8_t> Data);

} // namespace glyx::IconFormat
