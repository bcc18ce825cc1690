// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "resources/PEResourceModule.h"
#include "support/LittleEndian.h"
#include "support/PeBuilder.h"
#include "support/PeView.h"

#include <gtest/gtest.h>

#include <tuple>

namespace glyx {
namespace {

using test::PutLE;

using Bytes = std::vector<std::uint8_t>;
using test::BuildPe;
using test::PeOptions;
using test::PeResource;
using test::PeView;
namespace PeLayout = test::PeLayout;
using test::ReadLE;

// Tests how TPEResourceModule decodes, edits and rewrites a resource directory, using BuildPe
// images and PeView to read the results. Resources flattens a module into tuples of type, name,
// language, code page and bytes, so one EXPECT_EQ compares whole resource lists, order included.
// AddResource wraps TResourceDetails::Create with language 0 by default, and Save writes the
// module to memory. Most tests decode an image, delete or add resources and call SortResources
// before saving. They then decode the saved bytes again or check offsets in the raw section, and
// kLibrary mixes numeric and named types and names with several languages and code pages.
Bytes Filled(std::size_t Count, std::uint8_t Seed) {
  return test::PatternBytes(Count, Seed, 13);
}

Bytes Save(TPEResourceModule &Module) {
  TMemoryStream out;
  Module.SaveToStream(out);
  return out.TakeBytes();
}

using ResourceKey = std::tuple<std::u16string, std::u16string, std::uint32_t, std::int32_t, Bytes>;

// Entries follow the module's current order, so comparing two lists also compares their order.
std::vector<ResourceKey> Resources(const TPEResourceModule &Module) {
  std::vector<ResourceKey> out;
  for (int i = 0; i < Module.ResourceCount(); ++i) {
    const TResourceDetails &d = Module.GetResourceDetails(i);
    out.emplace_back(d.ResourceType(), d.ResourceName(), d.ResourceLanguage(), d.CodePage(),
                     Bytes(d.Bytes().begin(), d.Bytes().end()));
  }
  return out;
}

void AddResource(TPEResourceModule &Module, const std::u16string &Type, const std::u16string &Name,
                 const Bytes &Data, std::uint32_t Language = 0) {
  Module.AddResource(TResourceDetails::Create(&Module, Language, Name, Type, Data));
}

// The resource section of a saved image, as the section table places it.
Bytes ResourceSectionBytes(const PeView &View) {
  return View.BytesAtRva(View.DirectoryRva(2), View.DirectorySize(2));
}

// Numeric types 16, 14 and 3, one named type, numeric and named resource names, and languages 0,
// 0x0407, 0x0419 and 1033.
const std::vector<PeResource> kLibrary = {
    {u"16", u"1", 1033, Filled(712, 1), 1252},
    {u"14", u"MAINICON", 0, Filled(20, 2), 0},
    {u"3", u"1", 0, Filled(13, 3), 1252},
    {u"3", u"2", 0x0407, Filled(744, 4), 1252},
    {u"RCDATA_X", u"Named", 0x0419, Filled(5, 5), 1251},
};

TEST(TPEResourceModule, ReadsTypesNamesLanguagesCodePagesAndBytes) {
  Bytes image = BuildPe(kLibrary);
  // 0x200 is the resource section's file offset in this image, and offset 8 of the root directory
  // is MajorVersion.
  PutLE(image.data() + 0x200 + 8, 4, 2); // root MajorVersion, as the library template has
  TPEResourceModule module;
  module.DecodeImage(image);
  ASSERT_EQ(module.ResourceCount(), 5);
  // Directory order: named types first, then numbers ascending.
  const auto read = Resources(module);
  EXPECT_EQ(std::get<0>(read[0]), u"RCDATA_X");
  EXPECT_EQ(std::get<0>(read[1]), u"3");
  EXPECT_EQ(read[2], ResourceKey(u"3", u"2", 0x0407, 1252, Filled(744, 4)));
  EXPECT_EQ(read[4], ResourceKey(u"16", u"1", 1033, 1252, Filled(712, 1)));
  EXPECT_EQ(module.GetResourceDetails(4).DataVersion(), 0u); // taken from its language directory
  EXPECT_FALSE(module.Dirty());

  // Every directory written carries the old root's version: read back, DataVersion is 4.0.
  module.SortResources();
  TPEResourceModule again;
  again.DecodeImage(Save(module));
  EXPECT_EQ(again.GetResourceDetails(4).DataVersion(), 0x40000u);
  // The resource list, order included, survives the round trip unchanged.
  EXPECT_EQ(Resources(again), read);
}

TEST(TPEResourceModule, WritesTheSectionLayout) {
  TPEResourceModule module;
  module.DecodeImage(BuildPe({{u"16", u"1", 1033, Filled(8, 1), 1252}}));
  // Deleting the decoded resource leaves only the four added ones, whose order SortResources
  // settles before saving.
  module.DeleteResource(0);
  AddResource(module, u"14", u"1", Filled(4, 7));
  AddResource(module, u"3", u"2", Filled(8, 8));
  AddResource(module, u"14", u"MAINICON", Filled(4, 6));
  AddResource(module, u"3", u"1", Filled(13, 9));
  module.SortResources();
  const PeView view(Save(module));
  const Bytes rsrc = ResourceSectionBytes(view);
  const std::uint32_t va = view.DirectoryRva(2);
  // Reads a little-endian value at an offset into the saved resource section, 4 bytes wide unless
  // told otherwise.
  auto at = [&](std::size_t offset, std::size_t count = 4) { return ReadLE(rsrc, offset, count); };

  // root@0, "3"@32, "3"/"1"@64, "3"/"2"@88, "14"@112, "14"/MAINICON@144, "14"/"1"@168; data
  // entries from 192; strings from 256 (E); data from 288 = align(256 + 18, 16).
  ASSERT_EQ(rsrc.size(), 320u);
  EXPECT_EQ(view.DirectorySize(2), 320u);
  EXPECT_EQ(at(14, 2), 2u); // root: two numeric types
  EXPECT_EQ(at(16), 3u);    // "3" first, numbers ascending
  // The high bit 0x80000000 marks an entry that points to a subdirectory, and the low bits give
  // that subdirectory's offset in the section.
  EXPECT_EQ(at(20), 0x80000000u | 32);
  EXPECT_EQ(at(24), 14u);
  EXPECT_EQ(at(28), 0x80000000u | 112);
  EXPECT_EQ(at(112 + 12, 2), 1u);        // "14": one named entry ...
  EXPECT_EQ(at(112 + 14, 2), 1u);        // ... and one numeric
  // A named entry's name field also has the high bit set and points to a length-prefixed UTF-16
  // string.
  EXPECT_EQ(at(128), 0x80000000u | 256); // the named entry comes first, its string at E
  EXPECT_EQ(at(132), 0x80000000u | 144);
  EXPECT_EQ(at(136), 1u);
  EXPECT_EQ(at(256, 2), 8u); // "MAINICON"
  EXPECT_EQ(at(258, 2), u'M');
  // Data entries are 16 bytes each from 192, in the order 3/1, 3/2, 14/MAINICON and 14/1, so
  // MAINICON's is at 224.
  EXPECT_EQ(at(160 + 4), 224u); // MAINICON's language entry -> third data entry
  // Data entries hold RVAs, so each is the section address va plus the offset in the section.
  EXPECT_EQ(at(192), va + 288); // "3"/"1": 13 bytes at the 16-byte data start ...
  EXPECT_EQ(at(196), 13u);
  // The 13 bytes at 288 end at 301, and the next data starts at the 4-byte boundary 304; then 8
  // bytes give 312, and 4 more give 316.
  EXPECT_EQ(at(208), va + 304); // ... then 3 zero bytes before "3"/"2"
  EXPECT_EQ(Bytes(rsrc.begin() + 301, rsrc.begin() + 304), Bytes(3, 0));
  EXPECT_EQ(at(224), va + 312);
  EXPECT_EQ(at(240), va + 316);
  // A resource added with language 0 is written with code page 1252.
  EXPECT_EQ(at(224 + 8), 1252u); // code page of language 0
  EXPECT_EQ(Bytes(rsrc.begin() + 288, rsrc.begin() + 301), Filled(13, 9));
}

TEST(TPEResourceModule, TheLaterOfTwoIdenticalKeysWins) {
  TPEResourceModule module;
  module.DecodeImage(BuildPe({{u"6", u"1", 0, Filled(8, 1), 437}}));
  // Same type, name and language as the decoded resource: the saved image keeps one entry, with
  // the added bytes and code page 437.
  AddResource(module, u"6", u"1", Filled(6, 2));
  TPEResourceModule again;
  again.DecodeImage(Save(module));
  ASSERT_EQ(again.ResourceCount(), 1);
  EXPECT_EQ(Resources(again)[0], ResourceKey(u"6", u"1", 0, 437, Filled(6, 2)));
}

TEST(TPEResourceModule, EmptyModuleWritesAnEmptyRoot) {
  TPEResourceModule module;
  module.DecodeImage(BuildPe(kLibrary));
  while (module.ResourceCount() > 0)
    module.DeleteResource(0);
  const PeView view(Save(module));
  // With no resources, the section is a bare 16-byte root directory, all zero, including both
  // entry counts.
  EXPECT_EQ(ResourceSectionBytes(view), Bytes(16, 0));
  TPEResourceModule again;
  again.DecodeImage(view.Image);
  EXPECT_EQ(again.ResourceCount(), 0);
}

TEST(TPEResourceModule, ImageWithoutResourceSection) {
  PeOptions options;
  options.WithResourceSection = false;
  options.Before = {{".text", Filled(0x345, 1), 0x60000020}};
  options.Overlay = Filled(0x21, 3);
  const Bytes original = BuildPe({}, options);
  TPEResourceModule module;
  module.DecodeImage(original);
  EXPECT_EQ(module.ResourceCount(), 0);
  const PeView before(original), after(Save(module));
  // With no resources to write, the image keeps its size, its code bytes and a valid checksum.
  EXPECT_EQ(after.Image.size(), original.size());
  EXPECT_EQ(after.BytesAtRva(0x1000, 0x345), before.BytesAtRva(0x1000, 0x345));
  EXPECT_EQ(after.CheckSum(), after.ExpectedCheckSum());

  AddResource(module, u"14", u"1", Filled(4, 1));
  // A resource added to an image without a resource section has nowhere to go, so saving throws.
  EXPECT_THROW(Save(module), EPEException);
}

TEST(TPEResourceModule, MalformedDirectoriesRaiseTheirErrors) {
  const std::size_t rsrc = 0x200; // the resource section's file offset in a one-section image
  // At is an offset into the resource section, and Value is written there Count bytes wide.
  struct Case {
    const char *What;
    std::size_t At;
    std::uint32_t Value, Count;
    std::string Message;
  };
  // Single resource: root@0 (entry @16), name dir @24 (entry @40), language dir @48 (entry @64).
  const Case cases[] = {
      {"named language", 48 + 12, 1, 2, "Unsupported non-integer language ID in resource"},
      {"cycle", 20, 0x80000000, 4, "Invalid resource directory"},
      {"subdirectory past the end", 20, 0x80001000, 4, "Invalid resource directory"},
      {"data too early", 20, 72, 4, "Invalid resource directory"},
      {"data rva outside", 72, 0x9000, 4, "Invalid resource directory"},
      {"data size too big", 76, 0x100000, 4, "Invalid resource directory"},
      {"entry count past the end", 14, 0xFFFF, 2, "Invalid resource directory"},
  };
  // "cycle" points the root's entry back at the root at offset 0, and "entry count past the end"
  // claims 65535 root entries.
  for (const auto &c : cases) {
    Bytes image = BuildPe({{u"16", u"1", 1033, Filled(8, 1), 0}});
    // Guards the layout the cases assume: the language entry at 64 holds 1033.
    ASSERT_EQ(ReadLE(image, rsrc + 64, 4), 1033u);
    PutLE(image.data() + rsrc + c.At, c.Value, c.Count);
    TPEResourceModule module;
    try {
      module.DecodeImage(image);
      ADD_FAILURE() << c.What;
    } catch (const EPEException &e) {
      EXPECT_EQ(e.what(), c.Message) << c.What;
    }
  }
}

// Linkers often place the relocations after the resources: when the resources grow, the
// relocation section moves and its directory entries move with it.
TEST(TPEResourceModule, GrowingResourcesMoveTheRelocationsThatFollow) {
  const Bytes relocations = Filled(0x1C, 0x40);
  PeOptions options;
  options.Before = {{".text", Filled(0x600, 1), 0x60000020}};
  // .reloc is tied to directory 5 and placed after the resource section.
  options.After = {{".reloc", relocations, 0x42000040, 5}};
  Bytes image = BuildPe(kLibrary, options);
  PeView original(image);
  // A second directory (the debug entry) that also lies in the relocation section.
  const std::uint32_t relocRva = original.Sections[2].VirtualAddress;
  const std::size_t debugEntry = original.OptionalHeader + PeLayout::DataDirectoryAt + 8 * 6;
  // The debug directory points 8 bytes into the relocation section, with a size of 8.
  PutLE(image.data() + debugEntry, relocRva + 8, 4);
  PutLE(image.data() + debugEntry + 4, 8, 4);

  TPEResourceModule module;
  module.DecodeImage(image);
  // 0x1800 extra bytes outgrow the resource section's current space, so the section after it must
  // move.
  AddResource(module, u"3", u"9", Filled(0x1800, 9));
  module.SortResources();
  const PeView after(Save(module));

  ASSERT_EQ(after.Sections.size(), 3u);
  EXPECT_EQ(after.Sections[0].VirtualAddress, original.Sections[0].VirtualAddress);
  EXPECT_EQ(after.Sections[0].PointerToRawData, original.Sections[0].PointerToRawData);
  EXPECT_EQ(after.Sections[1].VirtualAddress, original.Sections[1].VirtualAddress);
  const auto &reloc = after.Sections[2];
  EXPECT_GT(reloc.VirtualAddress, relocRva);
  // The grown resource section takes 0x2000 of address space, so .reloc now starts 0x2000 after
  // it.
  EXPECT_EQ(reloc.VirtualAddress, after.Sections[1].VirtualAddress + 0x2000);
  EXPECT_EQ(after.DirectoryRva(5), reloc.VirtualAddress);
  EXPECT_EQ(after.DirectorySize(5), relocations.size());
  EXPECT_EQ(after.BytesAtRva(after.DirectoryRva(5), relocations.size()), relocations);
  // The debug directory keeps its offset of 8 into the moved section.
  EXPECT_EQ(after.DirectoryRva(6), reloc.VirtualAddress + 8);
  // The relocations fit in one 0x1000 alignment block, so the image ends 0x1000 after .reloc
  // starts.
  EXPECT_EQ(after.Field(56), reloc.VirtualAddress + 0x1000); // SizeOfImage
  EXPECT_EQ(after.CheckSum(), after.ExpectedCheckSum());

  TPEResourceModule again;
  again.DecodeImage(after.Image);
  EXPECT_EQ(Resources(again), Resources(module));
  EXPECT_EQ(Save(again), after.Image); // saving a saved image changes nothing
}

TEST(TPEResourceModule, RefusesToMoveOtherSectionsThatFollowTheResources) {
  PeOptions options;
  options.After = {{".data", Filled(0x40, 1), 0xC0000040}};
  TPEResourceModule module;
  module.DecodeImage(BuildPe(kLibrary, options));
  // The same size class: nothing moves, the save goes through.
  EXPECT_NO_THROW(Save(module));

  // Now the resources outgrow their space and would shift .data, which, unlike .reloc, is refused.
  AddResource(module, u"3", u"9", Filled(0x1800, 9));
  try {
    Save(module);
    FAIL();
  } catch (const EPEException &e) {
    EXPECT_STREQ(e.what(),
                 "Cannot rewrite an image whose resource section is followed by other sections");
  }
}

TEST(TPEResourceModule, TheCertificateTableFollowsTheAppendedData) {
  PeOptions options;
  options.Overlay = Filled(0x48, 3);
  // The overlay is marked as the certificate table, whose directory 4 entry holds a file offset
  // rather than an RVA.
  options.OverlayIsCertificate = true;
  TPEResourceModule module;
  module.DecodeImage(BuildPe(kLibrary, options));
  AddResource(module, u"3", u"9", Filled(0x1800, 9));
  const PeView after(Save(module));
  const std::uint32_t certificate = after.DirectoryRva(4);
  // After the resources grow, the table must still be the file's last 0x48 bytes, with its
  // directory entry following it.
  EXPECT_EQ(certificate, after.Image.size() - 0x48);
  EXPECT_EQ(after.DirectorySize(4), 0x48u);
  EXPECT_EQ(Bytes(after.Image.begin() + certificate, after.Image.end()), options.Overlay);
}

TEST(TPEResourceModule, RefusesResourcesSharingTheirSection) {
  Bytes image = BuildPe(kLibrary);
  const PeView view(image);
  // Pretend the directory starts 16 bytes into the section: an empty root stands there.
  TPEResourceModule module;
  Bytes shifted = image;
  // Directory 2 now starts 0x10 into the section, and zeroing the 16 bytes there forms an empty
  // root, so decoding finds no resources.
  PutLE(shifted.data() + view.OptionalHeader + PeLayout::DataDirectoryAt + 8 * 2,
        view.DirectoryRva(2) + 0x10, 4);
  for (std::size_t i = 0; i < 16; ++i)
    shifted[0x200 + 0x10 + i] = 0;
  module.DecodeImage(shifted);
  EXPECT_EQ(module.ResourceCount(), 0);
  // The directory shares its section with bytes before it, so saving throws.
  EXPECT_THROW(Save(module), EPEException);
}

} // namespace
} // namespace glyx
