// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// String-table blocks and message tables: the list decoded from the bytes, the bytes written
// back after each change, renaming blocks, and damaged data.
#include "resources/ResourceMessages.h"

#include "resources/PEResourceModule.h"
#include "resources/ResourceModule.h"
#include "support/LittleEndian.h"
#include "support/PeBuilder.h"

#include <gtest/gtest.h>

namespace glyx {
namespace {

using test::GetLE;
using test::PutLE;

using Bytes = std::vector<std::uint8_t>;

// Packs each 16-bit value as two little-endian bytes, low byte first. This is how the string table
// stores its lengths and UTF-16 characters. For example, Words({3, u'a'}) gives {3, 0, 0x61, 0}.
Bytes Words(std::initializer_list<std::uint16_t> Values) {
  Bytes out;
  for (std::uint16_t v : Values) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  return out;
}

// Copies the resource's current encoded bytes into a vector, so tests can compare them whole or
// check their size.
Bytes Data(const TResourceDetails &Details) {
  return Bytes(Details.Bytes().begin(), Details.Bytes().end());
}

TEST(StringTable, NewBlockHoldsSixteenEmptyStringsAndEncodesEachChange) {
  auto block = TResourceDetails::Create<TStringResourceDetails>(nullptr, 0, u"1", u"6");
  EXPECT_EQ(block->IndexOfID(3), -1); // nobody has read the block yet
  ASSERT_EQ(block->Count(), 16);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(block->GetId(i), i);
    EXPECT_EQ(block->GetString(i), u"");
  }
  // An empty block encodes as sixteen zero length words, which is 32 bytes.
  EXPECT_EQ(Data(*block), Bytes(32, 0));

  block->SetString(3, u"abc");
  // The change is encoded at once. Index 3 holds the length 3 and the three characters, and the
  // other fifteen entries stay zero-length: 16 + 3 = 19 words.
  EXPECT_EQ(Data(*block),
            Words({0, 0, 0, 3, u'a', u'b', u'c', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(block->IndexOfID(3), 3);

  // The block name fixes the identifiers as (name - 1) * 16 up to (name - 1) * 16 + 15. Name "1"
  // gave 0..15; name "3" gives 32..47.
  block->SetResourceName(u"3");
  EXPECT_EQ(block->GetId(0), 32);
  EXPECT_EQ(block->GetId(15), 47);
  EXPECT_EQ(block->GetString(3), u"abc");
  // Renaming encodes again, and the text is kept: 19 words are 38 bytes.
  EXPECT_EQ(Data(*block).size(), 38u);
}

TEST(StringTable, UpdatesReachTheBytesAtTheirEnd) {
  auto block = TResourceDetails::Create<TStringResourceDetails>(nullptr, 0, u"2", u"6");
  // Between BeginUpdate and EndUpdate the changes stay in the list, and the bytes stay the 32 zero
  // bytes until EndUpdate encodes them.
  block->BeginUpdate();
  block->SetString(0, u"x");
  block->SetString(15, u"yz");
  EXPECT_EQ(Data(*block), Bytes(32, 0));
  block->EndUpdate();
  // 16 length words take 32 bytes, and the characters "x" and "yz" take 6 more.
  EXPECT_EQ(Data(*block).size(), 32u + 6);

  // New bytes are decoded again.
  block->ChangeData(Words({1, u'q', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // ChangeData drops the decoded list, so IndexOfID again finds nothing until the list is read. In
  // block "2", index 0 then has identifier 16.
  EXPECT_EQ(block->IndexOfID(16), -1);
  EXPECT_EQ(block->GetString(0), u"q");
  EXPECT_EQ(block->GetId(0), 16);
}

TEST(StringTable, DamagedBlocksAndBadNames) {
  // A block that ends early, and one whose count reaches past its end: the rest read as empty.
  for (const Bytes &data : {Words({2, u'a', u'b', 1}), Words({1, u'a', 9, u'b'})}) {
    auto block = TResourceDetails::Create<TStringResourceDetails>(nullptr, 0, u"1", u"6", data);
    ASSERT_EQ(block->Count(), 16);
    EXPECT_EQ(block->GetString(15), u"");
  }
  auto named =
      TResourceDetails::Create<TStringResourceDetails>(nullptr, 0, u"NAMES", u"6", Bytes(32, 0));
  EXPECT_THROW(named->Count(), EConvertError);
  auto block = TResourceDetails::Create<TStringResourceDetails>(nullptr, 0, u"1", u"6");
  // Valid indexes are 0 to 15, so index 16 is out of range.
  EXPECT_THROW(block->GetString(16), EListError);
  EXPECT_THROW(block->SetResourceName(u"X"), EConvertError);
  block->Delete(40); // ignored
}

TEST(StringTable, SortOrdersTheListOnly) {
  auto block = TResourceDetails::Create<TStringResourceDetails>(nullptr, 0, u"1", u"6");
  block->SetString(0, u"beta");
  block->SetString(1, u"Alpha");
  const Bytes before = Data(*block);
  // Sorting changes only the order of the list. After a reverse sort, index 0 holds identifier 15,
  // and the encoded bytes compare equal to those from before.
  block->Sort(trReverseID);
  EXPECT_EQ(block->GetId(0), 15);
  EXPECT_EQ(Data(*block), before);
  // The fourteen empty strings sort first, so the two texts end at indexes 14 and 15.
  block->Sort(trString);
  EXPECT_EQ(block->GetString(14), u"Alpha");
  EXPECT_EQ(block->GetString(15), u"beta");
}

TEST(MessageTable, ConsecutiveIdentifiersShareABlock) {
  auto table = TResourceDetails::Create<TMessageResourceDetails>(nullptr, 0, u"1", u"11");
  // An empty table is a single 4-byte block count of zero.
  EXPECT_EQ(Data(*table), Bytes(4, 0));
  EXPECT_EQ(table->Count(), 0);
  table->BeginUpdate();
  for (std::u16string text : {u"one", u"two", u"three", u"ten"})
    table->SetString(table->Count(), text);
  for (int i = 0; i < 4; ++i)
    table->SetId(i, i < 3 ? i + 1 : 10);
  table->EndUpdate();

  const Bytes data = Data(*table);
  // The layout is a block count, then low ID, high ID and entry offset for each block. The header
  // takes 4 + 2 * 12 = 28 bytes, so the first block's entries start at 28.
  ASSERT_EQ(GetLE(data.data(), 4), 2u);
  EXPECT_EQ(GetLE(data.data() + 4, 4), 1u);
  EXPECT_EQ(GetLE(data.data() + 8, 4), 3u);
  EXPECT_EQ(GetLE(data.data() + 12, 4), 28u);
  EXPECT_EQ(GetLE(data.data() + 16, 4), 10u);
  EXPECT_EQ(GetLE(data.data() + 20, 4), 10u);
  // "one" takes 4 + 8, "two" 4 + 8, "three" 4 + 12.
  EXPECT_EQ(GetLE(data.data() + 24, 4), 28u + 12 + 12 + 16);
  EXPECT_EQ(data.size(), 28u + 12 + 12 + 16 + 12);

  // Decoding the written bytes gives back the four entries in order, with their identifiers.
  auto decoded = TResourceDetails::Create<TMessageResourceDetails>(nullptr, 0, u"1", u"11", data);
  ASSERT_EQ(decoded->Count(), 4);
  EXPECT_EQ(decoded->GetString(2), u"three");
  EXPECT_EQ(decoded->GetId(3), 10);
}

TEST(MessageTable, DamagedTablesRaiseTheirError) {
  // There is one block for ID 5 at offset 16, and its entry has length 8 and flag word 0. The text
  // "hi" is read one byte per character, followed by two zeros.
  Bytes eightBit = {1, 0, 0, 0, 5, 0, 0, 0, 5, 0, 0, 0, 16, 0, 0, 0, 8, 0, 0, 0, 'h', 'i', 0, 0};
  auto table = TResourceDetails::Create<TMessageResourceDetails>(nullptr, 0, u"1", u"11", eightBit);
  ASSERT_EQ(table->Count(), 1);
  EXPECT_EQ(table->GetString(0), u"hi");

  Bytes past = eightBit;
  // Raising the high ID from 5 to 6 makes the block claim two entries.
  PutLE(past.data() + 8, 6, 4); // a second entry beyond the data
  Bytes zeroLength = eightBit;
  // The first entry's length becomes zero, which is shorter than its own 4-byte head.
  PutLE(zeroLength.data() + 16, 0, 2);
  Bytes manyBlocks = eightBit;
  // This count claims 0x10000000 block headers of 12 bytes each, in 24 bytes of data.
  PutLE(manyBlocks.data(), 0x10000000, 4);
  // A hundred blocks that all read the same hundred entries: more entries than the bytes hold.
  const std::size_t entries = 4 + 12 * 100;
  // The entries start at 1204 = 4 + 12 * 100 and are 100 entries of 4 bytes each, 1604 bytes in
  // all. Each block has IDs 0..99, so 100 blocks would read 10000 entries of at least 4 bytes.
  Bytes shared(entries + 4 * 100, 0);
  PutLE(shared.data(), 100, 4);
  for (std::size_t b = 0; b < 100; ++b) {
    PutLE(shared.data() + 8 + 12 * b, 99, 4);
    PutLE(shared.data() + 12 + 12 * b, entries, 4);
    PutLE(shared.data() + entries + 4 * b, 4, 2);
  }
  for (const Bytes &bad : {past, zeroLength, manyBlocks, shared}) {
    auto damaged = TResourceDetails::Create<TMessageResourceDetails>(nullptr, 0, u"1", u"11", bad);
    // Creation succeeds; the error appears when the list is first read.
    EXPECT_THROW(damaged->Count(), EResourceModuleError);
  }
}

} // namespace
} // namespace glyx
