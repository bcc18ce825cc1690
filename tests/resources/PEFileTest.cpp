// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "resources/PEChecksum.h"
#include "resources/PEResourceModule.h"
#include "support/LittleEndian.h"
#include "support/PeBuilder.h"
#include "support/PeView.h"

#include <gtest/gtest.h>

#include <functional>

namespace glyx {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::BuildPe;
using test::PeOptions;
using test::PeResource;
using test::PeSection;
using test::PeView;
using test::PutLE;
namespace PeLayout = test::PeLayout;

// Exercises the PE reader and writer of TPEModule through TPEResourceModule, using images built by
// BuildPe and read back with PeView. Filled supplies deterministic patterned section contents.
// Resave saves a module to a memory stream and returns its bytes; its overload decodes an image
// into a fresh module first. Most tests build an image, patch header fields at PeLayout offsets,
// resave it and compare the result field by field. DecodeError reduces a decode to its exception
// message or "no error", so a table of damaged images can be checked in one loop.
Bytes Filled(std::size_t Count, std::uint8_t Seed) {
  return test::PatternBytes(Count, Seed, 7);
}

Bytes Resave(TPEModule &Module) {
  TMemoryStream out;
  Module.SaveToStream(out);
  // The stream position must equal its size after saving, so the writer never leaves the position
  // short of the bytes it wrote.
  EXPECT_EQ(out.GetPosition(), out.GetSize());
  return out.TakeBytes();
}

// Decodes and saves straight back with no edits in between, which isolates what saving alone
// changes.
Bytes Resave(const Bytes &Image) {
  TPEResourceModule module;
  module.DecodeImage(Image);
  return Resave(module);
}

// Only EPEException is caught; any other exception type propagates and fails the test.
std::string DecodeError(const Bytes &Image) {
  try {
    TPEResourceModule module;
    module.DecodeImage(Image);
  } catch (const EPEException &e) {
    return e.what();
  }
  return "no error";
}

// Type 16, name 1, language 1033, 40 patterned bytes and code page 1252: one resource, the content
// most images in this file carry.
const std::vector<PeResource> kOneResource = {{u"16", u"1", 1033, Filled(40, 1), 1252}};

TEST(PEChecksum, MatchesTheDefinitionAndIgnoresTheField) {
  for (std::size_t size : {0x400u, 0x401u, 0x1235u}) {
    Bytes image = BuildPe(kOneResource);
    image.resize(size, 0xEE); // odd and even lengths, with non-zero tail
    const std::size_t checkSumAt = PeLayout::OptionalHeaderAt + PeLayout::CheckSumAt;
    // Garbage in the checksum field must not change the result: ComputePEChecksum is told where
    // the field lies and must still agree with PeView's own computation.
    PutLE(image.data() + checkSumAt, 0xDEADBEEF, 4);
    EXPECT_EQ(ComputePEChecksum(image, checkSumAt), PeView(image).ExpectedCheckSum()) << size;
  }
}

TEST(TPEModule, MalformedImagesRaiseTheirErrors) {
  const Bytes good = BuildPe(kOneResource);
  const std::size_t pe = PeLayout::PeHeaderAt, file = PeLayout::FileHeaderAt,
                    optional = PeLayout::OptionalHeaderAt, table = PeLayout::SectionTableAt;
  // Each case names a damage applied to a copy of a valid image, together with the exact message
  // decoding must raise.
  struct Case {
    const char *What;
    std::function<void(Bytes &)> Damage;
    std::string Message;
  };
  // Truncating to 40 bytes cuts the DOS header before e_lfanew and is reported as data past the
  // end, while an e_lfanew far past the end is reported as a bad COFF signature instead.
  const Case cases[] = {
      {"empty", [](Bytes &b) { b.clear(); }, "Invalid DOS signature"},
      {"no MZ", [](Bytes &b) { b[0] = 'Z'; }, "Invalid DOS signature"},
      {"short DOS header", [](Bytes &b) { b.resize(40); },
       "Image data lies beyond the end of the file"},
      {"no PE", [&](Bytes &b) { b[pe + 1] = 'X'; }, "Invalid COFF signature"},
      {"e_lfanew past end",
       [](Bytes &b) { PutLE(b.data() + PeLayout::DosLfanewAt, 0x7FFFFFF0, 4); },
       "Invalid COFF signature"},
      {"PE32+ magic", [&](Bytes &b) { PutLE(b.data() + optional, 0x20B, 2); },
       "Invalid Windows Image"},
      {"tiny optional header",
       [&](Bytes &b) { PutLE(b.data() + file + PeLayout::SizeOfOptionalHeaderAt, 64, 2); },
       "Invalid Windows Image"},
      {"file alignment 0",
       [&](Bytes &b) { PutLE(b.data() + optional + PeLayout::FileAlignmentAt, 0, 4); },
       "Invalid section alignment"},
      {"section alignment 3",
       [&](Bytes &b) { PutLE(b.data() + optional + PeLayout::SectionAlignmentAt, 3, 4); },
       "Invalid section alignment"},
      {"section past end",
       [&](Bytes &b) { PutLE(b.data() + table + PeLayout::PointerToRawDataAt, 0x100000, 4); },
       "Image data lies beyond the end of the file"},
      {"section table past end",
       [&](Bytes &b) { PutLE(b.data() + file + PeLayout::NumberOfSectionsAt, 2000, 2); },
       "Image data lies beyond the end of the file"},
  };
  // Every case starts from a fresh copy of the good image, so damages never accumulate.
  for (const auto &c : cases) {
    Bytes image = good;
    c.Damage(image);
    EXPECT_EQ(DecodeError(image), c.Message) << c.What;
  }
  // A well-formed PE32+ image built by BuildPe is refused with the same message as the patched
  // magic above.
  PeOptions pe64;
  pe64.Pe64 = true;
  EXPECT_EQ(DecodeError(BuildPe(kOneResource, pe64)), "Invalid Windows Image");
  // The undamaged image must decode, which shows that each failure above comes from its damage
  // alone.
  EXPECT_EQ(DecodeError(good), "no error");
}

TEST(TPEModule, OverlappingSectionsAreRefusedInsteadOfCopiedOverAndOver) {
  PeOptions options;
  options.Before = {{".a", Filled(0x400, 1)}, {".b", Filled(0x400, 2)}, {".c", Filled(0x400, 3)}};
  options.WithResourceSection = false;
  Bytes image = BuildPe({}, options);
  // The 0x200 header bytes plus three 0x400-byte sections give a file of 0xE00 bytes.
  ASSERT_EQ(image.size(), 0xE00u);
  for (std::size_t i = 0; i < 3; ++i) { // every section claims all section data of the file
    const std::size_t section = PeLayout::SectionHeaderAt(i);
    PutLE(image.data() + section + PeLayout::VirtualSizeAt, 0xC00, 4);
    PutLE(image.data() + section + PeLayout::SizeOfRawDataAt, 0xC00, 4);
    PutLE(image.data() + section + PeLayout::PointerToRawDataAt, 0x200, 4);
  }
  // Decoding rejects the overlap outright instead of copying the same 0xC00 bytes once per
  // section.
  EXPECT_EQ(DecodeError(image), "Section data overlaps");
}

TEST(TPEModule, ResaveKeepsThePlacementOfEverySectionBeforeTheResources) {
  PeOptions options;
  // Each entry gives a name, data and characteristics, then a data directory index (-1 for none)
  // and a virtual size; .data spreads 0x300 bytes over 0x2000 of address space, and .bss has a
  // virtual size only.
  options.Before = {{".text", Filled(0x3800, 1), 0x60000020},
                    {".rdata", Filled(0x123, 2)},
                    {".data", Filled(0x300, 3), 0xC0000040, -1, 0x2000},
                    {".bss", {}, 0xC0000080, -1, 0x800}};
  options.HeaderTail = Filled(0x30, 9);
  options.Overlay = Filled(0x99, 4);
  const Bytes original = BuildPe(kOneResource, options);
  // before reads the built image, and after reads its decode-and-save round trip.
  const PeView before(original), after(Resave(original));

  ASSERT_EQ(after.Sections.size(), before.Sections.size());
  for (std::size_t i = 0; i < 4; ++i) {
    const auto &a = after.Sections[i], &b = before.Sections[i];
    EXPECT_EQ(a.VirtualAddress, b.VirtualAddress) << b.Name;
    EXPECT_EQ(a.VirtualSize, b.VirtualSize) << b.Name;
    EXPECT_EQ(a.SizeOfRawData, b.SizeOfRawData) << b.Name;
    // Sections with file bytes must keep their file offset and their contents; .bss has none.
    if (b.SizeOfRawData > 0) {
      EXPECT_EQ(a.PointerToRawData, b.PointerToRawData) << b.Name;
      EXPECT_EQ(after.BytesAtRva(a.VirtualAddress, a.SizeOfRawData),
                before.BytesAtRva(b.VirtualAddress, b.SizeOfRawData));
    }
  }
  // The uninitialised section has no bytes in the file and, as linkers write it, no offset.
  EXPECT_EQ(after.Sections[3].PointerToRawData, 0u);
  EXPECT_EQ(after.Sections[3].SizeOfRawData, 0u);
  EXPECT_EQ(after.Field(60), before.Field(60));       // SizeOfHeaders
  EXPECT_EQ(after.Field(56), before.Field(56));       // SizeOfImage
  // SizeOfCode is recomputed from .text alone, 0x3800.
  EXPECT_EQ(after.Field(4), 0x3800u);                 // SizeOfCode
  // Only initialised-data sections count here; .bss goes to the next field instead.
  EXPECT_EQ(after.Field(8), 0x200u + 0x2000 + 0x200); // initialised data
  EXPECT_EQ(after.Field(12), 0x800u);                 // uninitialised data
  EXPECT_EQ(after.Field(20), 0x1000u);                // BaseOfCode
  // .text at 0x1000 spans 0x3800 bytes and ends at 0x4800, which rounds up to the 0x1000 boundary
  // 0x5000, where .rdata, the first data section, begins.
  EXPECT_EQ(after.Field(24), 0x5000u);                // BaseOfData
  // The checksum is recomputed on save, so it must be valid and non-zero.
  EXPECT_EQ(after.CheckSum(), after.ExpectedCheckSum());
  EXPECT_NE(after.CheckSum(), 0u);

  // Five section headers (the four before plus .rsrc) end where the preserved header tail must
  // start.
  const std::size_t tableEnd = PeLayout::SectionHeaderAt(5);
  EXPECT_TRUE(std::equal(options.HeaderTail.begin(), options.HeaderTail.end(),
                         after.Image.begin() + tableEnd));
  // The overlay is compared from the end backwards, so it must be the file's final bytes, directly
  // after the last section's raw data.
  EXPECT_TRUE(std::equal(options.Overlay.rbegin(), options.Overlay.rend(), after.Image.rbegin()));
  const auto &last = after.Sections.back();
  EXPECT_EQ(after.Image.size(),
            last.PointerToRawData + last.SizeOfRawData + options.Overlay.size());

  // A saved image saves to the same bytes again.
  EXPECT_EQ(Resave(after.Image), after.Image);
}

TEST(TPEModule, ZeroVirtualSizeMeansTheRawSize) {
  PeOptions options;
  options.Before = {{".text", Filled(0x250, 1), 0x60000020}};
  Bytes image = BuildPe(kOneResource, options);
  // With VirtualSize 0 the raw size is used instead: 0x250 bytes round up to 0x400 at 0x200 file
  // alignment, so .rsrc starts at the next 0x1000 boundary, 0x2000.
  PutLE(image.data() + PeLayout::SectionHeaderAt(0) + PeLayout::VirtualSizeAt, 0, 4);
  const PeView after(Resave(image));
  EXPECT_EQ(after.Sections[0].VirtualSize, 0x400u);
  EXPECT_EQ(after.Sections[1].VirtualAddress, 0x2000u);
}

TEST(TPEModule, AnImageWithoutCodeKeepsTheBasesItsLinkerWrote) {
  struct Case {
    std::uint32_t BaseOfCode, BaseOfData;
  };
  // Both an all-zero pair and a plausible pair must survive a save unchanged, as there is no code
  // section to recompute them from.
  for (const Case c : {Case{0, 0}, Case{0x1000, 0x2000}}) {
    Bytes image = BuildPe(kOneResource);
    const std::size_t optional = PeLayout::OptionalHeaderAt;
    PutLE(image.data() + optional + PeLayout::BaseOfCodeAt, c.BaseOfCode, 4);
    PutLE(image.data() + optional + PeLayout::BaseOfDataAt, c.BaseOfData, 4);
    const PeView after(Resave(image));
    EXPECT_EQ(after.Field(PeLayout::BaseOfCodeAt), c.BaseOfCode);
    EXPECT_EQ(after.Field(PeLayout::BaseOfDataAt), c.BaseOfData);
    EXPECT_EQ(after.Field(PeLayout::SizeOfCodeAt), 0u);
  }
}

TEST(TPEModule, PartlyUninitialisedLastSectionFillsItsRawSize) {
  PeOptions options;
  options.WithResourceSection = false;
  // .data has 0x30 raw bytes but 0x3000 of address space and is the last section; its raw size
  // becomes one 0x200 block, and the 0x20-byte overlay follows it directly.
  options.Before = {{".text", Filled(0x10, 1), 0x60000020},
                    {".data", Filled(0x30, 2), 0xC0000040, -1, 0x3000}};
  options.Overlay = Filled(0x20, 5);
  const PeView after(Resave(BuildPe({}, options)));
  const auto &data = after.Sections[1];
  EXPECT_EQ(data.VirtualSize, 0x3000u);
  EXPECT_EQ(data.SizeOfRawData, 0x200u);
  EXPECT_EQ(after.Image.size(), data.PointerToRawData + data.SizeOfRawData + 0x20);
}

TEST(TPEModule, RefusesToMoveSectionsThatAreNotBackToBack) {
  // A gap before the second section: laying it out again would change its address. Absent
  // directories (address 0) do not count as lying in a section at address 0 either.
  PeOptions options;
  options.WithResourceSection = false;
  options.Before = {{".text", Filled(0x10, 1), 0x60000020}, {".data", Filled(0x10, 2)}};
  Bytes image = BuildPe({}, options);
  const std::size_t second = PeLayout::SectionHeaderAt(1) + PeLayout::VirtualAddressAt;
  // Moving .data to 0x5000 leaves a gap after .text, so saving must refuse rather than shift it
  // back.
  PutLE(image.data() + second, 0x5000, 4);
  TPEResourceModule module;
  module.DecodeImage(image);
  try {
    Resave(module);
    FAIL();
  } catch (const EPEException &e) {
    EXPECT_STREQ(e.what(), "Cannot rewrite an image whose sections are not laid out back to back");
  }
  // The second save must be refused as well, and directories whose address is 0 must not be taken
  // as lying in the section placed at 0.
  PutLE(image.data() + second, 0x2000, 4);
  PutLE(image.data() + PeLayout::SectionHeaderAt(0) + PeLayout::VirtualAddressAt, 0,
        4); // the first section at address 0
  module.DecodeImage(image);
  EXPECT_THROW(Resave(module), EPEException);
}

TEST(TPEModule, HeadersAndDataDirectories) {
  TPEResourceModule module;
  module.DecodeImage(BuildPe(kOneResource));
  EXPECT_EQ(module.DOSHeader().e_magic(), 0x5A4D);
  EXPECT_EQ(module.COFFHeader().Machine, 0x14C);
  EXPECT_EQ(module.OptionalHeader().FileAlignment, 0x200u);
  // The single .rsrc section at 0x1000 holds the resource directory.
  EXPECT_EQ(module.OptionalHeader().DataDirectory[2].VirtualAddress, 0x1000u);
  EXPECT_EQ(module.ImageSectionCount(), 1);
  EXPECT_EQ(module.GetImageSection(0).SectionName(), ".rsrc");
  // An index past the section count throws EListError rather than returning anything.
  EXPECT_THROW(module.GetImageSection(1), EListError);
  EXPECT_EQ(module.DataDictionaryCount(), 16);
  std::uint32_t offset = 99;
  // ResourceSection returns the containing section and sets offset to the directory's distance
  // into it, here 0; with no export directory, ExportSection returns null.
  EXPECT_EQ(module.ResourceSection(offset), &module.GetImageSection(0));
  EXPECT_EQ(offset, 0u);
  EXPECT_EQ(module.ExportSection(offset), nullptr);
  EXPECT_EQ(module.ExportCount(), 0);
  EXPECT_EQ(module.ImportCount(), 0);
  // Index 16 is one past the sixteen directories and raises ERangeError with this message.
  try {
    module.GetDataDictionary(16);
    FAIL();
  } catch (const ERangeError &e) {
    EXPECT_STREQ(e.what(), "Index exceeds data dictionary count");
  }
}

TEST(TPEModule, ExportsAndImports) {
  // .edata at 0x1000: directory, name pointers, ordinals, names; .idata at 0x2000: two
  // descriptors and the all-zero one.
  Bytes edata(0x100, 0);
  PutLE(edata.data() + 24, 2, 4);             // NumberOfNames
  PutLE(edata.data() + 32, 0x1000 + 0x40, 4); // AddressOfNames
  PutLE(edata.data() + 36, 0x1000 + 0x50, 4); // AddressOfNameOrdinals
  PutLE(edata.data() + 0x40, 0x1000 + 0x60, 4);
  PutLE(edata.data() + 0x44, 0x1000 + 0x70, 4);
  PutLE(edata.data() + 0x50, 3, 2);
  PutLE(edata.data() + 0x52, 0, 2);
  const std::string alpha = "Alpha", beta = "Beta";
  std::copy(alpha.begin(), alpha.end(), edata.begin() + 0x60);
  std::copy(beta.begin(), beta.end(), edata.begin() + 0x70);
  Bytes idata(0x60, 0);
  // The first import descriptor's Name (offset 12) and FirstThunk (offset 16); the second
  // descriptor starts at 20, and bytes 40 to 59 stay zero as the terminating descriptor.
  PutLE(idata.data() + 12, 0x2000 + 0x50, 4);
  PutLE(idata.data() + 16, 0x2000 + 0x40, 4);
  PutLE(idata.data() + 20 + 12, 0x2000 + 0x58, 4);
  PeOptions options;
  // The fourth value ties .edata to data directory 0 and .idata to directory 1.
  options.Before = {{".edata", edata, 0x40000040, 0}, {".idata", idata, 0xC0000040, 1}};
  TPEResourceModule module;
  module.DecodeImage(BuildPe(kOneResource, options));

  // Names come in the order of the name pointer table, each paired with its entry in the ordinal
  // table.
  ASSERT_EQ(module.ExportCount(), 2);
  std::string name;
  std::uint16_t ordinal = 0;
  module.GetExportDetails(0, name, ordinal);
  EXPECT_EQ(name, "Alpha");
  EXPECT_EQ(ordinal, 3);
  module.GetExportDetails(1, name, ordinal);
  EXPECT_EQ(name, "Beta");
  EXPECT_EQ(ordinal, 0);
  EXPECT_THROW(module.GetExportDetails(2, name, ordinal), EListError);

  // The zero terminator is not counted: GetImport(1) is the second descriptor, and index 2 gives
  // an empty optional.
  EXPECT_EQ(module.ImportCount(), 2);
  EXPECT_EQ(module.GetImport(1)->Name, 0x2058u);
  EXPECT_FALSE(module.GetImport(2).has_value());
}

} // namespace
} // namespace glyx
