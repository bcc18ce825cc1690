// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// 16-bit NE modules through the module calls: their resource table's types and names, the
// places and sizes of their resources in alignment units, and damaged tables.
#include "platform/win/Module.h"
#include "platform/win/NeResourceTable.h"
#include "support/LittleEndian.h"
#include "support/NeBuilder.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace glyx {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::BuildNe;
using test::GetLE;
using test::PeResource;
using test::PutLE;
namespace NeLayout = test::NeLayout;

// Resources in an order no table sorts them in: numbers out of order, names between them.
std::vector<PeResource> SampleResources() {
  // Every resource has language 0. PNGS/Logo is 5 bytes, which is less than one alignment unit.
  return {
      {u"14", u"9", 0, Bytes(20, 9)},         {u"14", u"zeta", 0, Bytes(3, 0x2E)},
      {u"14", u"1", 0, Bytes(1, 1)},          {u"14", u"ALPHA", 0, Bytes(16, 0xA1)},
      {u"3", u"7", 0, Bytes(40, 7)},          {u"PNGS", u"Logo", 0, Bytes(5, 0x10)},
      {u"6", u"1", 0, {3, 'o', 'n', 'e', 0}},
  };
}

// With a null type, lists the module's types; otherwise, lists the names of that type. Ids are
// turned into text as "#n" or the name itself.
std::vector<std::u16string> Listed(HMODULE Module, const ResourceId *Type) {
  std::vector<std::u16string> ids;
  const auto add = [&](const ResourceId &Id) {
    ids.push_back(Id.ToString());
    return true;
  };
  if (Type)
    EnumResourceNamesW(Module, *Type,
                       [&](HMODULE, const ResourceId &, const ResourceId &Id) { return add(Id); });
  else
    EnumResourceTypesW(Module, [&](HMODULE, const ResourceId &Id) { return add(Id); });
  return ids;
}

TEST(NeModule, NamesComeFirstInTableOrderThenNumbersAscendingAndAreFoundInAnyCase) {
  test::TempTree tree;
  const auto path = test::WriteFile(tree.Path("old.icl"), BuildNe(SampleResources()));
  const HMODULE m = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_TRUE(m) << GetLastError();
  EXPECT_TRUE(IsSixteenBitModule(m));
  EXPECT_EQ(Listed(m, nullptr), (std::vector<std::u16string>{u"PNGS", u"#3", u"#6", u"#14"}));
  const ResourceId groups(RT_GROUP_ICON);
  // Names keep table order, so zeta (given first) stays ahead of ALPHA. Numbers follow by value, 1
  // then 9.
  EXPECT_EQ(Listed(m, &groups), (std::vector<std::u16string>{u"zeta", u"ALPHA", u"#1", u"#9"}));

  const HRSRC alpha = FindResourceW(m, u"alpha", RT_GROUP_ICON);
  ASSERT_TRUE(alpha);
  EXPECT_EQ(LockResource(LoadResource(m, alpha)).size(), 16u);
  const HRSRC logo = FindResourceW(m, u"LOGO", u"pngs");
  ASSERT_TRUE(logo);
  // The table stores sizes in alignment units, so the 5-byte Logo reports one full 16-byte unit.
  EXPECT_EQ(SizeofResource(m, logo), 16u) << "sizes are whole alignment units";
  const auto logoBytes = LockResource(LoadResource(m, logo));
  ASSERT_EQ(logoBytes.size(), 16u);
  EXPECT_EQ(Bytes(logoBytes.begin(), logoBytes.begin() + 5), Bytes(5, 0x10));
  // A hint is accepted only when it lies within the last unit, which for 16 means above 0 and at
  // most 16. So 5 gives 5, while 0 and 17 both give the stored 16.
  EXPECT_EQ(ExactSizeofResource(m, logo, 5), 5u) << "an exact size within the last unit";
  EXPECT_EQ(ExactSizeofResource(m, logo, 0), 16u) << "a size a whole unit short is no rounding";
  EXPECT_EQ(ExactSizeofResource(m, logo, 17), 16u);
  EXPECT_TRUE(FindResourceW(m, u"#9", u"#14"));

  EXPECT_TRUE(FindResourceExW(m, RT_GROUP_ICON, 9, 0)) << "every resource is language-neutral";
  EXPECT_FALSE(FindResourceExW(m, RT_GROUP_ICON, 9, 1033));
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_LANG_NOT_FOUND);
  EXPECT_FALSE(FindResourceW(m, 2, RT_GROUP_ICON));
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  EXPECT_FALSE(FindResourceW(m, 1, RT_GROUP_CURSOR));
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
  // This string block holds 8-bit counted text, {3,'o','n','e',0}, which is not parsed as UTF-16
  // and so yields nothing.
  EXPECT_EQ(LoadStringW(m, 0), u"") << "8-bit string tables are not read as UTF-16";
  EXPECT_EQ(SizeofModule(m), std::filesystem::file_size(path));
  EXPECT_TRUE(FreeLibrary(m));
}

TEST(NeModule, AFileMayEndInsideItsLastUnitButNotBeforeIt) {
  test::NeOptions options;
  // 512-byte units: 700 bytes take two units, reported as 1024. Without padding the file ends 324
  // bytes into the second unit, so only 700 bytes can be locked.
  options.AlignShift = 9;
  options.PadLastResource = false;
  Bytes image = BuildNe({{u"3", u"1", 0, Bytes(700, 3)}}, options);
  HMODULE m = LoadDataModule(image);
  ASSERT_TRUE(m);
  HRSRC found = FindResourceW(m, 1, RT_ICON);
  EXPECT_EQ(SizeofResource(m, found), 1024u);
  EXPECT_EQ(LockResource(LoadResource(m, found)).size(), 700u);
  EXPECT_EQ(ExactSizeofResource(m, found, 700), 700u);
  FreeLibrary(m);

  // One unit further on, the resource would begin past its place in the file.
  std::uint8_t *offset = &image[NeLayout::FirstResourceAt + NeLayout::OffsetField];
  // Moves the first resource's stored offset one unit (512 bytes) further on. The resource is
  // still found, but its bytes can no longer be loaded.
  PutLE(offset, GetLE(offset, 2) + 1, 2);
  m = LoadDataModule(image);
  ASSERT_TRUE(m);
  found = FindResourceW(m, 1, RT_ICON);
  ASSERT_TRUE(found);
  EXPECT_FALSE(LoadResource(m, found));
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_DATA_NOT_FOUND);
  FreeLibrary(m);
}

TEST(NeModule, AModuleWithoutResourceTableHasNoResources) {
  Bytes image = BuildNe({});
  const std::size_t header = NeLayout::HeaderAt;
  // The resident-names table now starts where the resource table starts, leaving the resource
  // table zero bytes long. The module loads but has no resource data.
  PutLE(&image[header + NeLayout::ResidentNamesOffsetAt],
        GetLE(&image[header + NeLayout::ResourceTableOffsetAt], 2), 2);
  const HMODULE m = LoadDataModule(image);
  ASSERT_TRUE(m);
  EXPECT_FALSE(EnumResourceNamesW(m, RT_GROUP_ICON, [](auto...) { return true; }));
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_DATA_NOT_FOUND);
  FreeLibrary(m);
}

TEST(NeModuleDamage, DamagedHeadersAndTablesAreRejectedWithTheirReason) {
  const Bytes good = BuildNe(SampleResources());
  const auto patched = [&](std::size_t At, std::uint16_t Value) {
    Bytes b = good;
    PutLE(&b[At], Value, 2);
    return b;
  };
  const std::size_t header = NeLayout::HeaderAt;
  // Offsets stored in the NE header count from the header itself, so the table's place is
  // converted to that base.
  const std::size_t tableOffset = NeLayout::ResourceTableAt - header;
  const struct {
    Bytes Image;
    const char *Message;
  } rejected[] = {
      {Bytes(good.begin(), good.begin() + header + 20),
       "NE header lies beyond the end of the file"},
      {patched(header + NeLayout::ResourceTableOffsetAt, 0xFFF0),
       "Resource table lies outside the file"},
      {patched(header + NeLayout::ResidentNamesOffsetAt, 0xFFF0),
       "Resource table lies outside the file"},
      {patched(header + NeLayout::ResidentNamesOffsetAt, tableOffset - 2),
       "Resource table lies outside the file"},
      {patched(NeLayout::ResourceTableAt, 17), "Invalid resource alignment shift"},
      {patched(NeLayout::FirstResourceAt + NeLayout::IdField, 0x7FF0),
       "Resource name lies outside the resource table"},
      {patched(NeLayout::FirstTypeAt, 0x7FF0), "Resource name lies outside the resource table"},
      {patched(NeLayout::FirstTypeAt + 2, 0x4000), "Invalid resource table"},
      {patched(header + NeLayout::ResidentNamesOffsetAt, tableOffset + 12),
       "Invalid resource table"},
  };
  // Each image must fail twice: the table reader throws EBadModule with exactly the listed
  // message, and the module loader returns ERROR_BAD_EXE_FORMAT.
  for (const auto &c : rejected) {
    try {
      NeResourceTable table(c.Image);
      ADD_FAILURE() << "accepted, expected " << c.Message;
    } catch (const EBadModule &e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
    EXPECT_FALSE(LoadDataModule(c.Image)) << c.Message;
    EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT) << c.Message;
  }
}

TEST(NeModuleDamage, APeReaderNamesASixteenBitModule) {
  try {
    // The PE header reader has to recognise an NE image and say so in its error, rather than only
    // reporting a bad signature.
    PeHeaders headers(BuildNe({}));
    ADD_FAILURE() << "read as a PE module";
  } catch (const EBadModule &e) {
    EXPECT_STREQ(e.what(), "Invalid COFF signature: a 16-bit NE module, not a PE image");
  }
}

} // namespace
} // namespace glyx
