// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/win/Module.h"
#include "support/LittleEndian.h"
#include "support/NeBuilder.h"
#include "support/PeBuilder.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace glyx {
namespace {

using test::GetLE;
using test::PutLE;

using Bytes = std::vector<std::uint8_t>;
using test::BuildPe;
using test::PeOptions;
using test::PeResource;

// Wraps a brace list of bytes in a vector so that expected resource contents read as literals
// inside EXPECT_EQ.
Bytes Data(std::initializer_list<std::uint8_t> b) {
  return Bytes(b);
}

// A string-table block of 16 counted UTF-16 strings.
Bytes StringBlock(const std::vector<std::u16string> &Strings) {
  // The block always holds exactly 16 entries, and slots past the given strings are empty. Each
  // entry is a little-endian 16-bit count of UTF-16 units followed by those units, low byte first.
  // For example, {u"zero", u"", u"two"} gives 4,0,'z',0,'e',0,'r',0,'o',0, then 0,0, then 3,0 with
  // the three units, then 13 more 0,0 pairs.
  Bytes out;
  for (std::size_t i = 0; i < 16; ++i) {
    const std::u16string s = i < Strings.size() ? Strings[i] : u"";
    out.push_back(static_cast<std::uint8_t>(s.size()));
    out.push_back(static_cast<std::uint8_t>(s.size() >> 8));
    for (char16_t c : s) {
      out.push_back(static_cast<std::uint8_t>(c));
      out.push_back(static_cast<std::uint8_t>(c >> 8));
    }
  }
  return out;
}

// Group icons named MAINICON, 5 and 1, with group 1 present in both language 1033 and language 0,
// plus one icon, one named type, and string blocks 1 and 2. Block n holds string ids (n-1)*16 to
// (n-1)*16+15, so "seventeen" at index 1 of block 2 is id 17.
std::vector<PeResource> SampleResources() {
  return {
      {u"14", u"MAINICON", 1033, Data({1, 1})},
      {u"14", u"5", 1033, Data({5, 5, 5})},
      {u"14", u"1", 1033, Data({1})},
      {u"14", u"1", 0, Data({0, 0})}, // a neutral twin of group 1
      {u"3", u"7", 1033, Data({7, 7, 7, 7})},
      {u"6", u"1", 1033, StringBlock({u"zero", u"", u"two"})},
      {u"6", u"2", 1033, StringBlock({u"", u"seventeen"})},
      {u"PNGS", u"Logo", 1033, Data({9})},
  };
}

// Each test gets its own temporary tree. tree is declared before dir, so dir is initialised from a
// tree that is already constructed. Swapping the two members would call Root() too early.
class ModuleTest : public ::testing::Test {
protected:
  test::TempTree tree;
  const std::filesystem::path dir = tree.Root();

  std::filesystem::path Write(const std::string &Name, const Bytes &Content) {
    return test::WriteFile(dir / Name, Content);
  }
};

// Collects the names of one type in enumeration order. Numbered names come out as "#n", and the
// callback returns true so the walk never stops early.
std::vector<std::u16string> Names(HMODULE Module, const ResourceId &Type) {
  std::vector<std::u16string> names;
  EnumResourceNamesW(Module, Type, [&](HMODULE, const ResourceId &, const ResourceId &Name) {
    names.push_back(Name.ToString());
    return true;
  });
  return names;
}

// An empty result stands for "not found" and equally for a zero-length resource. Every found
// resource also has its locked size checked against SizeofResource.
Bytes Load(HMODULE Module, const ResourceId &Name, const ResourceId &Type) {
  const HRSRC found = FindResourceW(Module, Name, Type);
  if (!found)
    return {};
  const auto bytes = LockResource(LoadResource(Module, found));
  EXPECT_EQ(bytes.size(), SizeofResource(Module, found));
  return Bytes(bytes.begin(), bytes.end());
}

// Each TEST_P below runs once per PeOptions value listed in INSTANTIATE_TEST_SUITE_P.
class ModuleFormatTest : public ModuleTest, public ::testing::WithParamInterface<PeOptions> {};

TEST_P(ModuleFormatTest, FindsResourcesByNumberHashNameAndNameInAnyCase) {
  const HMODULE m = LoadLibraryExW(Write("a.dll", BuildPe(SampleResources(), GetParam())), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_TRUE(m) << GetLastError();
  std::vector<std::u16string> types;
  EXPECT_TRUE(EnumResourceTypesW(m, [&](HMODULE, const ResourceId &Type) {
    types.push_back(Type.ToString());
    return true;
  }));
  // The named type comes first, then the numbered types by value: 3, 6, 14.
  EXPECT_EQ(types, (std::vector<std::u16string>{u"PNGS", u"#3", u"#6", u"#14"}));

  // Id 5 is reached as a number, as the text "#5", and with the type also written as "#14". Names
  // match regardless of case.
  EXPECT_EQ(Load(m, 5, RT_GROUP_ICON), Data({5, 5, 5}));
  EXPECT_EQ(Load(m, u"#5", RT_GROUP_ICON), Data({5, 5, 5}));
  EXPECT_EQ(Load(m, u"#5", u"#14"), Data({5, 5, 5}));
  EXPECT_EQ(Load(m, u"mainIcon", RT_GROUP_ICON), Data({1, 1}));
  EXPECT_EQ(Load(m, u"LOGO", u"pngs"), Data({9}));
  // Group 1 exists in language 0 (data {0,0}) and in 1033 (data {1}). Without a language, the
  // neutral one is picked.
  EXPECT_EQ(Load(m, 1, RT_GROUP_ICON), Data({0, 0})) << "the neutral language comes first";
  const HRSRC english = FindResourceExW(m, RT_GROUP_ICON, 1, 1033);
  ASSERT_TRUE(english);
  EXPECT_EQ(LockResource(LoadResource(m, english)).size(), 1u);

  // The type exists but the name does not, which gives a different error from the missing type
  // checked below.
  EXPECT_FALSE(FindResourceW(m, 6, RT_GROUP_ICON));
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  // "#" with no digits is taken as a name string, not a number, and no such name exists.
  EXPECT_FALSE(FindResourceW(m, u"#", RT_GROUP_ICON)) << "\"#\" alone is a name";
  EXPECT_FALSE(FindResourceW(m, 1, RT_GROUP_CURSOR));
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
  // Name 5 exists only in language 1033, so asking for another language fails with the language
  // error.
  EXPECT_FALSE(FindResourceExW(m, RT_GROUP_ICON, 5, 1049));
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_LANG_NOT_FOUND);
  EXPECT_TRUE(FreeLibrary(m));
}

// Input order is 9, zeta, 1, ALPHA, 300. Names must come out ahead of numbers, and numbers by
// value, so 9 comes before 300 even though "300" sorts before "9" as text.
TEST_P(ModuleFormatTest, EnumeratesNamedGroupsFirstThenNumbersAscending) {
  std::vector<PeResource> resources;
  for (const char16_t *name : {u"9", u"zeta", u"1", u"ALPHA", u"300"})
    resources.push_back({u"14", name, 1033, Data({1})});
  const Bytes image = BuildPe(resources, GetParam());
  const HMODULE m = LoadDataModule(image);
  ASSERT_TRUE(m);
  EXPECT_EQ(Names(m, RT_GROUP_ICON),
            (std::vector<std::u16string>{u"ALPHA", u"zeta", u"#1", u"#9", u"#300"}));

  // The callback returns true on the first call (1 < 2) and false on the second (2 < 2), so the
  // walk stops after two names. The whole enumeration then reports failure with
  // ERROR_RESOURCE_ENUM_USER_STOP.
  int calls = 0;
  EXPECT_FALSE(
      EnumResourceNamesW(m, RT_GROUP_ICON, [&](HMODULE, const ResourceId &, const ResourceId &) {
        return ++calls < 2;
      }));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_ENUM_USER_STOP);
  // This image has group icons only, so RT_ICON is an unknown type here.
  EXPECT_FALSE(EnumResourceNamesW(m, RT_ICON, [](auto...) { return true; }));
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
  FreeLibrary(m);
}

TEST_P(ModuleFormatTest, LoadsStringsFromTheirBlocks) {
  const Bytes image = BuildPe(SampleResources(), GetParam());
  const HMODULE m = LoadDataModule(image);
  ASSERT_TRUE(m);
  // Ids 0 to 15 come from block 1. Id 1 is a zero-length entry and yields an empty string.
  EXPECT_EQ(LoadStringW(m, 0), u"zero");
  EXPECT_EQ(LoadStringW(m, 2), u"two");
  EXPECT_EQ(LoadStringW(m, 1), u"");
  EXPECT_EQ(LoadStringW(m, 17), u"seventeen");
  // Id 40 falls in block 3 (40 / 16 = 2, plus 1). That block is absent, so the result is empty and
  // the error is name-not-found.
  EXPECT_EQ(LoadStringW(m, 40), u"");
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  FreeLibrary(m);
}

PeOptions Pe64() {
  PeOptions o;
  o.Pe64 = true;
  return o;
}
// Surrounds .rsrc with another section before and after it, and appends overlay bytes past the
// last section. Resource lookup is therefore tested where .rsrc is neither the only section nor at
// the end of the file.
PeOptions Arm64WithOverlayAndMoreSections() {
  PeOptions o = Pe64();
  o.Machine = 0xAA64;
  o.Before = {{".text", Bytes(100, 0xCC)}};
  o.After = {{".reloc", Bytes(16, 0), 0x42000040, 5}};
  o.Overlay = Bytes(1000, 0xEE);
  return o;
}
// The default options, the Pe64 variant and the ARM64 variant with overlay each drive every
// ModuleFormatTest case.
INSTANTIATE_TEST_SUITE_P(Formats, ModuleFormatTest,
                         ::testing::Values(PeOptions{}, Pe64(), Arm64WithOverlayAndMoreSections()));

// Two loads of one file, spelled differently, share one handle and hold two references. The first
// FreeLibrary leaves the module usable.
TEST_F(ModuleTest, ASecondLoadOfTheSameFileSharesTheModule) {
  const auto path = Write("a.dll", BuildPe(SampleResources()));
  const HMODULE first = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  const HMODULE second = LoadLibraryExW(dir / "." / "a.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second);
  EXPECT_EQ(GetModuleHandleW(path), first);

  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(Load(second, 5, RT_GROUP_ICON), Data({5, 5, 5})) << "one reference is left";
  EXPECT_TRUE(FreeLibrary(second));
  // After the last reference is released, the path no longer maps to a module. The stale handle
  // fails in both FreeLibrary and FindResourceW with ERROR_INVALID_HANDLE.
  EXPECT_FALSE(GetModuleHandleW(path));
  EXPECT_FALSE(FreeLibrary(second));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(FindResourceW(second, 5, RT_GROUP_ICON));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

  // A file replaced while the module is held is mapped anew.
  const HMODULE held = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  // The new content is written beside the original and renamed over it, so the held module keeps
  // the old bytes. Loading the path again then yields a separate module with the new data.
  const auto replacement = Write("b.dll", BuildPe({{u"14", u"5", 1033, Data({4})}}));
  std::filesystem::rename(replacement, path);
  const HMODULE fresh = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, held);
  EXPECT_EQ(Load(fresh, 5, RT_GROUP_ICON), Data({4}));
  EXPECT_EQ(Load(held, 5, RT_GROUP_ICON), Data({5, 5, 5}));
  FreeLibrary(fresh);
  FreeLibrary(held);
}

// Each case expects a specific error. Loading a valid PE with flags 0, instead of as a data file,
// is refused with ERROR_INVALID_PARAMETER.
TEST_F(ModuleTest, FilesThatAreNoModulesFailWithTheirReason) {
  PeOptions noResources;
  noResources.WithResourceSection = false;
  const struct {
    std::filesystem::path Path;
    DWORD Flags;
    DWORD Error;
  } cases[] = {
      {dir / "missing.dll", LOAD_LIBRARY_AS_DATAFILE, ERROR_FILE_NOT_FOUND},
      {dir, LOAD_LIBRARY_AS_DATAFILE, ERROR_ACCESS_DENIED},
      {Write("empty.dll", {}), LOAD_LIBRARY_AS_DATAFILE, ERROR_BAD_EXE_FORMAT},
      {Write("a.ico", Data({0, 0, 1, 0, 1, 0})), LOAD_LIBRARY_AS_DATAFILE, ERROR_BAD_EXE_FORMAT},
      {Write("mz.exe", Data({'M', 'Z', 0, 0})), LOAD_LIBRARY_AS_DATAFILE, ERROR_BAD_EXE_FORMAT},
      {Write("code.dll", BuildPe({})), 0, ERROR_INVALID_PARAMETER},
  };
  for (const auto &c : cases) {
    // Clearing the error first keeps an error left by an earlier call from passing the check.
    SetLastError(0);
    EXPECT_FALSE(LoadLibraryExW(c.Path, nullptr, c.Flags)) << c.Path;
    EXPECT_EQ(GetLastError(), c.Error) << c.Path;
  }

  // Without a resource section the load still succeeds. Enumeration then finds nothing and reports
  // ERROR_RESOURCE_DATA_NOT_FOUND rather than a missing type.
  const HMODULE bare = LoadLibraryExW(Write("bare.dll", BuildPe({}, noResources)), nullptr,
                                      LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_TRUE(bare) << "a module without resources still loads";
  EXPECT_TRUE(Names(bare, RT_GROUP_ICON).empty());
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_DATA_NOT_FOUND);
  FreeLibrary(bare);
}

// Offsets into a built image, found by walking its headers and resource tree.
struct ImageMap {
  // The PE header offset is the 32-bit field at 0x3C. The section table starts after the 4-byte
  // signature, the 20-byte file header and the optional header, whose size is stored at pe + 20.
  // Each section header is 40 bytes, with the virtual address at +12 and the raw file offset at
  // +20. The walk has no upper bound and stops only at a section named .rsrc.
  explicit ImageMap(const Bytes &Image) {
    const std::size_t pe = GetLE(&Image[0x3C], 4);
    const std::size_t sections = pe + 24 + GetLE(&Image[pe + 20], 2);
    for (std::size_t s = sections;; s += 40)
      if (std::string(reinterpret_cast<const char *>(&Image[s])) == ".rsrc") {
        Rsrc = GetLE(&Image[s + 20], 4);
        RsrcRva = static_cast<std::uint32_t>(GetLE(&Image[s + 12], 4));
        break;
      }
    // The first entry of each level: type, name, language.
    TypeEntry = Rsrc + 16;
    // A resource directory has a 16-byte header followed by 8-byte entries: the id at +0 and the
    // offset at +4. The high bit of the offset marks a subdirectory, so it is masked off to get
    // the offset from the start of .rsrc.
    NameEntry = Rsrc + (GetLE(&Image[TypeEntry + 4], 4) & 0x7FFFFFFF) + 16;
    LanguageEntry = Rsrc + (GetLE(&Image[NameEntry + 4], 4) & 0x7FFFFFFF) + 16;
    // Language entries point at a data entry directly, without the subdirectory bit, so no mask is
    // applied.
    DataEntry = Rsrc + GetLE(&Image[LanguageEntry + 4], 4);
  }
  // All five are file offsets into the image. RsrcRva is the section's virtual address, which data
  // entries are relative to.
  std::size_t Rsrc, TypeEntry, NameEntry, LanguageEntry, DataEntry;
  std::uint32_t RsrcRva;
};

// A file cut short while its module is held (one still being written, or replaced in place):
// the lost part reads as zeros instead of killing the process, and the module says that what
// was read is not the file.
TEST_F(ModuleTest, AFileThatShrinksWhileMappedReadsAsZerosAndCountsAsChanged) {
  // 256 KiB of 0xAB ensures that most of the resource lies beyond the 4096 bytes kept after
  // truncation.
  const Bytes big(256 * 1024, 0xAB);
  const auto path =
      Write("shrinks.dll", BuildPe({{u"14", u"1", 1033, Data({1})}, {u"3", u"1", 1033, big}}));
  const HMODULE module = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_TRUE(module);
  const auto image = LockResource(LoadResource(module, FindResourceW(module, 1, RT_ICON)));
  ASSERT_EQ(image.size(), big.size());
  EXPECT_NO_THROW(CheckModuleUnchanged(module));

  // Shrinking the mapped file leaves the later pages unbacked. They read as zeros, so the byte sum
  // drops below 256 * 1024 * 0xAB, and the module then reports the change through EFileChanged.
  std::filesystem::resize_file(path, 4096);
  std::size_t sum = 0;
  for (std::uint8_t byte : image)
    sum += byte;
  EXPECT_LT(sum, big.size() * 0xAB) << "the lost pages read as zeros";
  EXPECT_THROW(CheckModuleUnchanged(module), EFileChanged);
  FreeLibrary(module);
}

// Every prefix of a PE64 image and of an NE image is loaded. Either the load fails with
// ERROR_BAD_EXE_FORMAT, or enumeration, resource loading and a string lookup run to the end
// without crashing. Their results are not checked.
TEST(ModuleDamage, EveryTruncationIsRejectedOrReadSafely) {
  for (const Bytes &image : {BuildPe(SampleResources(), Pe64()), test::BuildNe(SampleResources())})
    for (std::size_t size = 0; size < image.size(); ++size) {
      const Bytes cut(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(size));
      const HMODULE m = LoadDataModule(cut);
      if (!m) {
        EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);
        continue;
      }
      EnumResourceNamesW(m, RT_GROUP_ICON,
                         [&](HMODULE, const ResourceId &Type, const ResourceId &Name) {
                           LockResource(LoadResource(m, FindResourceW(m, Name, Type)));
                           return true;
                         });
      LoadStringW(m, 17);
      FreeLibrary(m);
    }
}

// Seven group icons numbered 1 to 7 share one name table. Swapping entries i and 6 - i for i = 0,
// 1, 2 reverses all seven 8-byte entries (the middle one stays), so a lookup that assumed
// ascending ids could miss some of them.
TEST(ModuleTables, NumbersAreFoundInTablesThatAProducerDidNotSort) {
  std::vector<PeResource> resources;
  for (std::uint8_t n = 1; n <= 7; ++n)
    resources.push_back(
        {u"14", std::u16string(1, static_cast<char16_t>(u'0' + n)), 1033, Data({n})});
  Bytes image = BuildPe(resources);
  const ImageMap map(image);
  for (std::size_t i = 0; i < 3; ++i) // the seven numbered entries in reverse order
    std::swap_ranges(image.begin() + map.NameEntry + 8 * i,
                     image.begin() + map.NameEntry + 8 * i + 8,
                     image.begin() + map.NameEntry + 8 * (6 - i));
  const HMODULE m = LoadDataModule(image);
  ASSERT_TRUE(m);
  for (std::uint8_t n = 1; n <= 7; ++n)
    EXPECT_EQ(Load(m, n, RT_GROUP_ICON), Data({n})) << int(n);
  // Id 8 must still be reported missing after scanning the unsorted table.
  EXPECT_FALSE(FindResourceW(m, 8, RT_GROUP_ICON));
  FreeLibrary(m);
}

TEST(ModuleDamage, BadOffsetsLoopsAndDeepNestingAreRejected) {
  const Bytes good = BuildPe(SampleResources());
  const ImageMap map(good);
  // Returns a copy of the good image with one 32-bit little-endian value overwritten.
  const auto patched = [&](std::size_t At, std::uint32_t Value) {
    Bytes b = good;
    PutLE(&b[At], Value, 4);
    return b;
  };
  const struct {
    const char *What;
    Bytes Image;
  } rejected[] = {
      {"PE header past the end", patched(0x3C, 0x7FFFFFF0)},
      {"section table past the end",
       [&] {
         Bytes b = good;
         // Sets the section count, 6 bytes into the PE header, to 0xFFFF so the section table runs
         // past the end of the file.
         PutLE(&b[GetLE(&b[0x3C], 4) + 6], 0xFFFF, 2);
         return b;
       }()},
      {"type table past the end", patched(map.TypeEntry + 4, 0x80000000u | 0x00FFFFF0)},
      {"name string past the end", patched(map.NameEntry, 0x80000000u | 0x00FFFFF0)},
      {"data entry past the end", patched(map.LanguageEntry + 4, 0x00FFFFF0)},
      {"entry count past the end",
       [&] {
         Bytes b = good;
         // The 16-bit count of id entries in the root directory header sits at +14. 0xFFFF entries
         // cannot fit in the file.
         PutLE(&b[map.Rsrc + 14], 0xFFFF, 2);
         return b;
       }()},
      {"a name table that is the root again", patched(map.TypeEntry + 4, 0x80000000u)},
      {"a language table that is its own name table",
       patched(map.NameEntry + 4, GetLE(&good[map.TypeEntry + 4], 4))},
      {"a fourth level", patched(map.LanguageEntry + 4, 0x80000000u)},
      {"data at the type level", patched(map.TypeEntry + 4, 0)},
  };
  // Each bad image has to be refused as a whole at load time with ERROR_BAD_EXE_FORMAT: offsets
  // past the end, a subdirectory pointing back at the root or at its own parent table, a fourth
  // level, or a data entry where a type table is expected.
  for (const auto &c : rejected) {
    EXPECT_FALSE(LoadDataModule(c.Image)) << c.What;
    EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT) << c.What;
  }

  // Resource bytes outside the file are found but cannot be loaded. The first type in the
  // directory is the named one, "PNGS".
  const Bytes outside = patched(map.DataEntry, 0x7FFFFFF0);
  const HMODULE m = LoadDataModule(outside);
  ASSERT_TRUE(m);
  const HRSRC found = FindResourceW(m, u"Logo", u"PNGS");
  ASSERT_TRUE(found);
  EXPECT_FALSE(LoadResource(m, found));
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_DATA_NOT_FOUND);
  FreeLibrary(m);
}

} // namespace
} // namespace glyx
