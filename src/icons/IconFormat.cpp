// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icons/IconFormat.h"

#include "platform/graphics/PngStream.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <array>

namespace glyx::IconFormat {

namespace {

constexpr std::array<std::uint8_t, 8> MngSignature = {0x8A, 0x4D, 0x4E, 0x47,
                                                      0x0D, 0x0A, 0x1A, 0x0A};

} // namespace

// The three 16-bit fields are read in order; the reserved one is skipped unchecked here, while
// CountIconFileImages checks it before it walks.
Header ReadHeader(ByteReader &Reader) {
  Reader.U16(); // reserved
  Header header;
  header.Type = Reader.U16();
  header.Count = Reader.U16();
  return header;
}

// 0 always goes into the reserved field, whatever was read.
void WriteHeader(ByteWriter &Writer, const Header &Value) {
  Writer.U16(0);
  Writer.U16(Value.Type);
  Writer.U16(Value.Count);
}

// An entry is 16 bytes: four single bytes, then two 16-bit and two 32-bit fields; the reserved
// byte is read and dropped.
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

// A cursor entry holds 16-bit width and height in place of the width, height, colour and reserved
// bytes, so both forms take 14 bytes and Colors keeps its default for cursors.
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
    // The icon form keeps only the low 8 bits: a width of 256 is written as 0, 300 as 44.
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

IconDirectoryWalk::IconDirectoryWalk(std::span<const std::uint8_t> Head, std::uint64_t FileSize,
                                     DirectoryRules Rules, WalkFailure Fail)
    : FHead(Head), FFileSize(FileSize), FRules(Rules), FFail(std::move(Fail)) {
  // Reading past Head reports Truncated with index 0.
  ByteReader reader(FHead, [this] { FFail(WalkFault::Truncated, 0); });
  FHeader = ReadHeader(reader);
  // The whole directory, up to where entry Count would start, must lie in Head, so Entry can later
  // read any index below Count.
  if (FHead.size() < DirectoryEntryAt(FHeader.Count))
    FFail(WalkFault::Truncated, 0);
}

std::vector<std::uint8_t> IconDirectoryWalk::ReadHead(TStream &Stream) {
  // At most the header is read first; when it is complete, the header and the full directory its
  // count names are read, both capped at the stream's remaining bytes, and a short result is left
  // for the walk constructor to report as Truncated.
  const std::int64_t start = Stream.GetPosition();
  const auto available = static_cast<std::uint64_t>(std::max<std::int64_t>(0, Stream.Remaining()));
  std::vector<std::uint8_t> head =
      ReadStreamRange(Stream, start, 0, std::min<std::uint64_t>(available, FileHeaderSize));
  if (head.size() == FileHeaderSize) {
    ByteReader reader(head, [] { throw Exception("Invalid icon format"); });
    head = ReadStreamRange(
        Stream, start, 0,
        std::min<std::uint64_t>(available, DirectoryEntryAt(ReadHeader(reader).Count)));
  }
  // The position is restored so that image reads start from where the icon data began.
  Stream.SetPosition(start);
  return head;
}

std::vector<std::uint8_t> ReadStreamRange(TStream &Stream, std::int64_t Start, std::uint64_t Offset,
                                          std::uint64_t Count) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(Count));
  // Offset counts from Start, where the icon data began, not from the stream's beginning.
  Stream.SetPosition(Start + static_cast<std::int64_t>(Offset));
  Stream.ReadBuffer(bytes.data(), static_cast<std::int64_t>(Count));
  return bytes;
}

DirectoryEntry IconDirectoryWalk::Entry(std::size_t Index) {
  ByteReader reader(
      FHead, [this, Index] { FFail(WalkFault::Truncated, Index); }, DirectoryEntryAt(Index));
  const DirectoryEntry entry = ReadDirectoryEntry(reader);
  // Offset is compared first so that FFileSize - Offset cannot wrap: in a file of 1000 bytes, an
  // entry at 900 of 200 bytes exceeds the 100 left and fails as ImageOutside.
  if ((entry.BytesInRes == 0 && !FRules.ZeroSizes) || entry.Offset > FFileSize ||
      entry.BytesInRes > FFileSize - entry.Offset)
    FFail(WalkFault::ImageOutside, Index);
  // FTotal sums the sizes over every Entry call of this walk; with SharedBytes, entries may point
  // at the same bytes, so the sum may pass the file size.
  FTotal += entry.BytesInRes;
  if (!FRules.SharedBytes && FTotal > FFileSize)
    FFail(WalkFault::TooLarge, Index);
  return entry;
}

std::vector<DirectoryEntry> IconDirectoryWalk::Entries() {
  std::vector<DirectoryEntry> entries;
  entries.reserve(Count());
  // Entries are read in order, so a fault names the first bad index.
  for (std::size_t i = 0; i < Count(); ++i)
    entries.push_back(Entry(i));
  return entries;
}

std::vector<GroupEntry> ReadGroup(std::span<const std::uint8_t> Group, bool Cursor,
                                  const WalkFailure &Fail) {
  ByteReader reader(Group, [&Fail] { Fail(WalkFault::Truncated, 0); });
  const Header header = ReadHeader(reader);
  // A header type that is neither icon nor cursor passes this check.
  if ((header.Type == TypeIcon && Cursor) || (header.Type == TypeCursor && !Cursor))
    Fail(WalkFault::WrongKind, 0);
  // The whole group is checked against its size before any entry is read.
  if (Group.size() < GroupEntryAt(header.Count))
    Fail(WalkFault::Truncated, 0);
  std::vector<GroupEntry> entries(header.Count);
  for (GroupEntry &entry : entries)
    entry = ReadGroupEntry(reader, Cursor);
  return entries;
}

void CheckGroupFitsModule(const std::vector<GroupEntry> &Entries, std::uint64_t ModuleSize,
                          const std::function<std::uint64_t(const GroupEntry &)> &ImageSize,
                          const WalkFailure &Fail) {
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < Entries.size(); ++i) {
    // The total runs over the entries: in a module of 100 bytes with images of 60 and 50, the
    // fault names index 1.
    total += ImageSize(Entries[i]);
    if (total > ModuleSize)
      Fail(WalkFault::TooLarge, i);
  }
}

bool HasPngSignature(std::span<const std::uint8_t> Data) {
  if (Data.size() < PngSignature.size())
    return false;
  // Data that starts with MngSignature is accepted as well as PNG.
  const auto head = Data.first(PngSignature.size());
  return std::equal(head.begin(), head.end(), PngSignature.begin()) ||
         std::equal(head.begin(), head.end(), MngSignature.begin());
}

} // namespace glyx::IconFormat
