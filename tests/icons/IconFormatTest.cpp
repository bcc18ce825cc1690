// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icons/IconFormat.h"
#include "platform/graphics/PngStream.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace glyx {
namespace {

using Bytes = std::vector<std::uint8_t>;

ByteReader ReaderOf(const Bytes &Data) {
  // Reading past the end throws an Exception, which the last check of the next test relies on.
  return ByteReader(Data, [] { throw Exception("short"); });
}

TEST(IconFormat, FileHeaderAndDirectoryEntryAreLaidOutAsStored) {
  ByteWriter w;
  IconFormat::WriteHeader(w, {IconFormat::TypeCursor, 1});
  IconFormat::WriteDirectoryEntry(w, {0, 48, 16, 3, 7, 0x01020304, 0x22});
  const Bytes file = std::move(w).Take();
  // Little-endian fields: reserved 0, type 2 (cursor), count 1. Then the 16-byte entry: width byte
  // 0, height 48, colours 16, reserved 0, planes 3, bit count 7, size 04 03 02 01, offset 0x22 0 0
  // 0. That is 6 + 16 = 22 bytes.
  EXPECT_EQ(file, (Bytes{0, 0, 2, 0, 1, 0, 0, 48, 16, 0, 3, 0, 7, 0, 4, 3, 2, 1, 0x22, 0, 0, 0}));
  EXPECT_EQ(file[IconFormat::CountAt], 1);
  EXPECT_EQ(file[IconFormat::DirectoryEntryAt(0) + IconFormat::EntryOffsetAt], 0x22);

  ByteReader r = ReaderOf(file);
  const auto header = IconFormat::ReadHeader(r);
  EXPECT_EQ(header.Type, IconFormat::TypeCursor);
  EXPECT_EQ(header.Count, 1);
  const auto entry = IconFormat::ReadDirectoryEntry(r);
  // A stored width of 0 stands for 256.
  EXPECT_EQ(IconFormat::FullSide(entry.Width), 256);
  EXPECT_EQ(entry.Planes, 3); // a cursor's hot spot
  EXPECT_EQ(entry.BitCount, 7);
  EXPECT_EQ(entry.BytesInRes, 0x01020304u);
  // All 22 bytes have been read, so a second entry runs short and throws.
  EXPECT_THROW(IconFormat::ReadDirectoryEntry(r), Exception);
}

TEST(IconFormat, GroupEntriesOfIconsAndCursorsRoundTrip) {
  for (const bool cursor : {false, true}) {
    const IconFormat::GroupEntry entry{IconFormat::StoredSide(256),
                                       static_cast<std::uint16_t>(cursor ? 512 : 32),
                                       static_cast<std::uint8_t>(cursor ? 0 : 16),
                                       1,
                                       32,
                                       0x1234,
                                       7};
    ByteWriter w;
    IconFormat::WriteGroupEntry(w, entry, cursor);
    const Bytes bytes = std::move(w).Take();
    ASSERT_EQ(bytes.size(), IconFormat::GroupEntrySize);
    EXPECT_EQ(bytes[IconFormat::EntryIdAt], 7);
    // The low byte of the little-endian 0x1234.
    EXPECT_EQ(bytes[IconFormat::EntryBytesInResAt], 0x34);
    ByteReader r = ReaderOf(bytes);
    const auto back = IconFormat::ReadGroupEntry(r, cursor);
    EXPECT_EQ(back.Width, entry.Width);
    EXPECT_EQ(back.Height, entry.Height);
    EXPECT_EQ(back.Colors, entry.Colors);
    EXPECT_EQ(back.BitCount, 32);
    EXPECT_EQ(back.BytesInRes, 0x1234u);
    EXPECT_EQ(back.Id, 7);
  }
}

TEST(IconFormat, PngAndMngSignaturesMarkPngImages) {
  Bytes png(PngSignature.begin(), PngSignature.end());
  EXPECT_TRUE(IconFormat::HasPngSignature(png));
  // Bytes 8A 4D followed by the rest of the PNG signature make the MNG signature.
  png[0] = 0x8A;
  png[1] = 'M';
  EXPECT_TRUE(IconFormat::HasPngSignature(png));
  // Seven bytes are too few for the 8-byte signature.
  EXPECT_FALSE(IconFormat::HasPngSignature(std::span(png).first(7)));
  // These bytes begin like a bitmap info header (size 40, width 16), as non-PNG icon images do.
  EXPECT_FALSE(IconFormat::HasPngSignature(Bytes{40, 0, 0, 0, 16, 0, 0, 0}));
}

} // namespace
} // namespace glyx
