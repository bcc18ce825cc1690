// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Loading icons out of modules by position and by name, cursor groups, damaged groups, and the
// icons that file associations name.
#include "icons/IconCount.h"
#include "icons/IconFormat.h"
#include "icons/KIcon.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/registry/RegistryApi.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/DataModule.h"
#include "platform/win/WideText.h"
#include "support/ExpectError.h"
#include "support/IconResources.h"
#include "support/LittleEndian.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using test::BitmapImage;
using test::Bytes;
using test::ExpectError;
using test::GetLE;
using test::GroupImage;
using test::IconGroup;
using test::IconModule;
using test::PngImage;
using test::PutLE;

// Bitmap data in which the header's biSizeImage holds a value of its own.
GroupImage StoredSizeImage(int Width, int Height, int Bpp, unsigned Seed) {
  // Byte 20 of a BITMAPINFOHEADER is biSizeImage; the 0x1234 written there lets a test check that
  // an image read from a module keeps its header exactly as the resource stores it.
  GroupImage image = BitmapImage(Width, Height, Bpp, Seed);
  PutLE(image.Data.data() + 20, 0x1234, 4);
  return image;
}

// A named group and the numbered groups 1 and 5, each recognisable by its first image's width.
std::vector<IconGroup> ThreeGroups() {
  // The groups are listed out of order on purpose. Positions come out as MAINICON, 1, 5, which
  // gives first-image widths 16, 24 and 20. That is the PE resource directory's order: names
  // before IDs, and IDs ascending.
  return {{u"5", {BitmapImage(20, 20, 4, 5)}},
          {u"MAINICON",
           {StoredSizeImage(16, 16, 8, 1), BitmapImage(32, 32, 32, 2), PngImage(256, 256, 3)}},
          {u"1", {BitmapImage(24, 24, 1, 4)}}};
}

// Counts live GDI objects before each test and compares the count afterwards. Any bitmap a load
// made and never released shows up as a difference.
class ModuleLoading : public testing::Test {
protected:
  void SetUp() override { FLiveObjects = GdiLiveObjectCount(); }
  void TearDown() override {
    // FIcon must drop its own bitmaps before the count is compared, or every passing test would
    // report a leak.
    FIcon.Clear();
    EXPECT_EQ(GdiLiveObjectCount(), FLiveObjects) << "GDI objects left behind";
  }
  // Builds a PE file holding Groups as icon or cursor group resources and returns its path in the
  // temporary tree. The damaged-groups test calls it again with the same names on each pass.
  fs::path Module(const std::string &Name, const std::vector<IconGroup> &Groups,
                  const test::PeOptions &Options = {}) {
    return test::WriteFile(FTree.Path(Name), IconModule(Groups, Options));
  }

  test::TempTree FTree;
  TKIcon FIcon;
  std::size_t FLiveObjects = 0;
};

// The bool parameter becomes PeOptions::Pe64, so every test in this suite runs once on a 32-bit
// and once on a 64-bit image.
class ModuleLoadingPe : public ModuleLoading, public testing::WithParamInterface<bool> {};

TEST_P(ModuleLoadingPe, PositionsFollowTheDirectoryNamedGroupsFirst) {
  test::PeOptions options;
  options.Pe64 = GetParam();
  // 3000 bytes are appended after the image. Finding the resources must not depend on where the
  // file ends.
  options.Overlay = Bytes(3000, 0xCC);
  const fs::path dll = Module("lib.dll", ThreeGroups(), options);

  // Each group resource counts once, however many images it holds.
  EXPECT_EQ(CountModuleIcons(dll), 3);
  const int widths[] = {16, 24, 20};
  for (int index = 0; index < 3; ++index) {
    FIcon.LoadFromModuleByIndex(dll, index);
    EXPECT_EQ(FIcon.Widths(0), widths[index]) << index;
  }
  // Each load replaces the container's contents and does not add to them. After group 5, with its
  // single image, one image remains.
  EXPECT_EQ(FIcon.IconCount(), 1);
  // Past the end, negative and far out of range all give the same error.
  for (int index : {3, -1, 1000})
    ExpectError([&] { FIcon.LoadFromModuleByIndex(dll, index); }, "Invalid icon resource index");
}

INSTANTIATE_TEST_SUITE_P(Pe32AndPe64, ModuleLoadingPe, testing::Bool());

TEST_F(ModuleLoading, NamesAreFoundWithoutRegardToCaseAndHashNumbersById) {
  const fs::path dll = Module("lib.dll", ThreeGroups());
  // Names are matched without regard to case, so "mainIcon" finds MAINICON with its three images.
  FIcon.LoadFromModule(dll, u"mainIcon");
  EXPECT_EQ(FIcon.IconCount(), 3);
  // A leading '#' makes the rest a numeric ID, so "#5" is group 5.
  FIcon.LoadFromModule(dll, u"#5");
  EXPECT_EQ(FIcon.Widths(0), 20);
  FIcon.LoadFromModule(dll, std::uint16_t{1});
  EXPECT_EQ(FIcon.Widths(0), 24);
  // "#2" and the ID 7 name groups that do not exist. "5" without '#' is looked up as a name, and
  // no group carries that name.
  for (const std::u16string name : {u"#2", u"OTHER", u"5"})
    ExpectError([&] { FIcon.LoadFromModule(dll, name); }, "Invalid icon resource");
  ExpectError([&] { FIcon.LoadFromModule(dll, std::uint16_t{7}); }, "Invalid icon resource");
}

TEST_F(ModuleLoading, LoadsFromAModuleTheCallerHoldsAndKeepsItLoaded) {
  const fs::path dll = Module("lib.dll", ThreeGroups());
  // DataModule keeps the file loaded for the whole test. The LoadFromResource calls below read
  // through its handle instead of opening the file.
  const DataModule held(dll);
  ASSERT_TRUE(held);
  // Position 2 is group 5, the 20-pixel group.
  FIcon.LoadFromResourceByIndex(held.Handle(), 2);
  EXPECT_EQ(FIcon.Widths(0), 20);
  FIcon.LoadFromResource(held.Handle(), u"MAINICON");
  FIcon.LoadFromResource(held.Handle(), std::uint16_t{1});
  FIcon.LoadFromModuleByIndex(dll, 0); // maps the same file: one more reference, then one less
  // The handle is unchanged after the load by path. That load released only its own reference and
  // left the caller's mapping in place.
  EXPECT_EQ(GetModuleHandleW(dll), held.Handle());
  EXPECT_EQ(CountResources(held.Handle()), 3);
  // RT_ICON counts single images: 1 + 3 + 1 = 5 across the three groups.
  EXPECT_EQ(CountResources(held.Handle(), RT_ICON), 5);
}

TEST_F(ModuleLoading, BitmapImagesHoldTheResourceBytesAndWriteThemBackUnchanged) {
  const std::vector<IconGroup> groups = ThreeGroups();
  const fs::path dll = Module("lib.dll", groups);
  FIcon.LoadFromModule(dll, u"MAINICON");
  ASSERT_EQ(FIcon.IconCount(), 3);

  // groups[1] is MAINICON, and its first image carries the 0x1234 biSizeImage.
  const Bytes &stored = groups[1].Images[0].Data;
  const TKIconData image = FIcon.GetIconData(0);
  EXPECT_EQ(image.BytesInRes, static_cast<std::int32_t>(stored.size()));
  // An image from a module keeps the stored biSizeImage. An image read from an ICO file comes back
  // with 0 there.
  EXPECT_EQ(image.iXOR->bmiHeader.biSizeImage, 0x1234u);
  // The colour pixels begin right after the header and colour table (iXORSize bytes), and the mask
  // follows them.
  EXPECT_EQ(0, std::memcmp(image.pXOR, stored.data() + image.iXORSize, image.pXORSize));
  EXPECT_EQ(
      0, std::memcmp(image.pAND, stored.data() + image.iXORSize + image.pXORSize, image.pANDSize));

  // Written as an icon file, every bitmap image is the resource byte for byte.
  const Bytes ico = test::SaveIcon(FIcon);
  // Only the first two images are bitmaps. The third is the PNG, checked in the next test.
  for (std::size_t i = 0; i < 2; ++i) {
    // An entry's byte count and file offset are read little-endian from the saved directory.
    const std::size_t size =
        GetLE(ico.data() + IconFormat::DirectoryEntryAt(i) + IconFormat::EntryBytesInResAt, 4);
    const std::size_t offset =
        GetLE(ico.data() + IconFormat::DirectoryEntryAt(i) + IconFormat::EntryOffsetAt, 4);
    EXPECT_EQ(Bytes(ico.begin() + offset, ico.begin() + offset + size), groups[1].Images[i].Data);
  }
}

TEST_F(ModuleLoading, PngImagesAreWrittenBackAsTheResourceStoresThem) {
  GroupImage png = PngImage(64, 64, 9);
  // The extra chunk proves the bytes are the stored ones and not a fresh encoding.
  png.Data = test::WithPngTextChunk(png.Data, 300); // a chunk the encoder would not write
  const fs::path dll = Module("png.dll", {{u"1", {BitmapImage(16, 16, 4), png}}});
  FIcon.LoadFromModuleByIndex(dll, 0);
  const Bytes ico = test::SaveIcon(FIcon);
  // The PNG is entry 1 because the 16-pixel bitmap comes before it in the group.
  const std::size_t size =
      GetLE(ico.data() + IconFormat::DirectoryEntryAt(1) + IconFormat::EntryBytesInResAt, 4);
  const std::size_t offset =
      GetLE(ico.data() + IconFormat::DirectoryEntryAt(1) + IconFormat::EntryOffsetAt, 4);
  EXPECT_EQ(Bytes(ico.begin() + offset, ico.begin() + offset + size), png.Data);
}

TEST_F(ModuleLoading, SizesDepthsAndByteCountsOfTheEntries) {
  // Images take size and depth from their own header, whatever the entry says; the byte count is
  // the image resource's own size, the entry's only when that is 0.
  GroupImage misdescribed = BitmapImage(16, 16, 4);
  // The entry claims 48 x 48 at 8 bits with 99 bytes, none of which matches the 16 x 16 4-bit
  // image.
  misdescribed.Width = 48;
  misdescribed.Height = 48;
  misdescribed.BitCount = 8;
  misdescribed.BytesInRes = 99;
  GroupImage png = PngImage(256, 256);
  // A byte count of 5 in the entry is ignored, because the image resource has its own size.
  png.BytesInRes = 5;
  GroupImage pngWithoutDepth = PngImage(64, 64);
  // With no depth and a wrong width in the entry, the PNG still reads as 64 x 64 at 32 bits.
  pngWithoutDepth.BitCount = 0;
  pngWithoutDepth.Width = 60;
  const fs::path dll = Module("lib.dll", {{u"1", {misdescribed, png, pngWithoutDepth}}});

  FIcon.LoadFromModuleByIndex(dll, 0);
  ASSERT_EQ(FIcon.IconCount(), 3);
  const TKIconData bitmap = FIcon.GetIconData(0), big = FIcon.GetIconData(1),
                   small = FIcon.GetIconData(2);
  EXPECT_EQ((std::vector<int>{bitmap.Width, bitmap.Height, bitmap.Bpp, bitmap.BytesInRes}),
            (std::vector<int>{16, 16, 4, static_cast<int>(misdescribed.Data.size())}));
  EXPECT_FALSE(bitmap.IsPNG);
  EXPECT_TRUE(big.IsPNG);
  EXPECT_EQ((std::vector<int>{big.Width, big.Height, big.Bpp, big.BytesInRes}),
            (std::vector<int>{256, 256, 32, static_cast<int>(png.Data.size())}));
  EXPECT_EQ(big.PNG->Width(), 256);
  EXPECT_EQ((std::vector<int>{small.Width, small.Height, small.Bpp}),
            (std::vector<int>{64, 64, 32}));
  EXPECT_EQ(small.PNG->Width(), 64);
  // The current image is chosen as after any load: the 32-bit 256 x 256 image is too large.
  EXPECT_EQ(FIcon.CurrentIndex(), 0);
}

TEST_F(ModuleLoading, FilesThatAreNoModulesOrHaveNoIconGroups) {
  // The five inputs are an ICO file, a PE without resources, a module holding only a cursor group,
  // a path that does not exist, and a directory. Each counts 0 icons and fails with the same
  // message.
  const fs::path ico =
      test::WriteFile(FTree.Path("a.ico"), test::IcoBuilder().AddBitmap(16, 16, 4).Build());
  const fs::path empty = test::WriteFile(FTree.Path("plain.dll"), test::BuildPe({}));
  // The third field marks the group as a cursor group, so the module has no icon groups.
  const fs::path cursorsOnly = Module("cursors.dll", {{u"1", {BitmapImage(32, 32, 1)}, true}});
  for (const fs::path &file : {ico, empty, cursorsOnly, FTree.Path("missing.dll"), FTree.Root()}) {
    EXPECT_EQ(CountModuleIcons(file), 0) << file;
    ExpectError([&] { FIcon.LoadFromModuleByIndex(file, 0); },
                "Invalid module or no icon resources");
  }
  ExpectError([&] { FIcon.LoadFromModule(ico, u"#1"); }, "Invalid module or no icon resources");
  // The same ICO file that failed as a module still loads as a file.
  FIcon.LoadFromFile(ico);
  EXPECT_EQ(FIcon.IconCount(), 1);
}

TEST_F(ModuleLoading, AMissingImageKeepsTheImagesBeforeIt) {
  GroupImage missing = BitmapImage(24, 24, 8);
  // The group entry names an image resource that the module does not contain.
  missing.Missing = true;
  const fs::path dll =
      Module("lib.dll", {{u"1", {BitmapImage(16, 16, 4), missing, BitmapImage(32, 32, 32)}}});
  int changes = 0;
  FIcon.OnChange = [&](TGraphic &) { ++changes; };
  ExpectError([&] { FIcon.LoadFromModuleByIndex(dll, 0); }, "Invalid icon resource");
  // No change notification fires for a load that failed.
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(FIcon.IconCount(), 3);
  // The first image keeps its handles. The missing one and the one after it have none, and no
  // image is made current.
  EXPECT_EQ(FIcon.CurrentIndex(), -1);
  EXPECT_TRUE(FIcon.GetIconData(0).hXOR);
  EXPECT_EQ(FIcon.GetIconData(0).Width, 16);
  EXPECT_FALSE(FIcon.GetIconData(1).hXOR);
  EXPECT_FALSE(FIcon.GetIconData(2).hXOR);
}

TEST_F(ModuleLoading, DamagedGroupsAndImages) {
  struct Case {
    const char *What;
    IconGroup Group;
    const char *Message;
    // Group-level faults (count, type word) fail before the container changes. Image-level faults
    // leave the previous 48-pixel icon replaced.
    bool Untouched; // the container keeps its previous icon
  };
  GroupImage truncated = BitmapImage(16, 16, 4);
  truncated.Data.resize(truncated.Data.size() - 1);
  GroupImage shortPng = PngImage(16, 16);
  shortPng.Data.resize(20);
  GroupImage notAnImage;
  notAnImage.Data = {1, 2, 3};
  // 2,000 entries naming the same 4 KB image: that image once (not more than the module holds).
  IconGroup oneImageManyTimes{u"1", {}};
  // All 2,000 entries name image ID 1. Only the first one is actually written, so the module holds
  // a single image resource.
  for (int i = 0; i < 2000; ++i) {
    GroupImage image = BitmapImage(32, 32, 32);
    image.ImageId = 1;
    image.Missing = i > 0;
    oneImageManyTimes.Images.push_back(std::move(image));
  }
  std::vector<Case> cases = {
      {"count beyond the group",
       {u"1", {BitmapImage(16, 16, 4)}, false, {}, 40},
       "Invalid icon resource",
       true},
      {"count of 65535", {u"1", {}, false, {}, 65535}, "Invalid icon resource", true},
      {"cursor group type in an icon group",
       {u"1", {BitmapImage(16, 16, 4)}, false, 2},
       "Invalid icon resource",
       true},
      {"truncated bitmap", {u"1", {truncated}}, "Invalid icon format", false},
      {"bytes that are no image", {u"1", {notAnImage}}, "Invalid icon format", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.What);
    const fs::path dll = Module("damaged.dll", {c.Group});
    // A known 48-pixel icon is loaded before each damaged one, so Untouched can tell whether the
    // failure changed it.
    FIcon.LoadFromModule(Module("good.dll", {{u"9", {BitmapImage(48, 48, 8)}}}), u"#9");
    ExpectError([&] { FIcon.LoadFromModuleByIndex(dll, 0); }, c.Message);
    EXPECT_EQ(FIcon.IconCount() == 1 && FIcon.Widths(0) == 48, c.Untouched);
  }
  FIcon.LoadFromModuleByIndex(Module("many.dll", {oneImageManyTimes}), 0);
  // Loading yields one image, not 2,000.
  EXPECT_EQ(FIcon.IconCount(), 1);
  EXPECT_EQ(FIcon.Widths(0), 32);

  // A group resource shorter than its header, and other type words, which pass.
  std::vector<test::PeResource> resources =
      test::IconModuleResources({{u"2", {BitmapImage(8, 8, 4)}, false, 0}});
  // Type 14 is RT_GROUP_ICON. This group 1 has only 3 bytes, shorter than the 6-byte group header,
  // and as the lower ID it takes position 0.
  resources.push_back({u"14", u"1", 1033, {0, 0, 1}});
  const fs::path mixed = test::WriteFile(FTree.Path("mixed.dll"), test::BuildPe(resources));
  ExpectError([&] { FIcon.LoadFromModuleByIndex(mixed, 0); }, "Invalid icon resource");
  FIcon.LoadFromModuleByIndex(mixed, 1);
  EXPECT_EQ(FIcon.Widths(0), 8);

  // A PNG image shorter than its stored size fails in the decoder.
  const fs::path png = Module("png.dll", {{u"1", {shortPng}}});
  // Only the exception type is checked, because the decoder's own message is not pinned here.
  EXPECT_THROW(FIcon.LoadFromModuleByIndex(png, 0), Exception);
}

TEST_F(ModuleLoading, AModuleCutShortWhileHeldFailsAsChangedWhileBeingRead) {
  const fs::path dll = Module(
      "shrinks.dll", {{u"1", {BitmapImage(16, 16, 4)}}, {u"2", {BitmapImage(256, 256, 32)}}});
  const DataModule held(dll);
  // The first load succeeds, which shows the mapping was readable before the file changed.
  FIcon.LoadFromResource(held.Handle(), u"#2");
  // Cut inside the image (its lost pages fault), then inside the first page (the rest of that
  // page reads as zeros without a fault).
  for (std::uintmax_t size : {8192, 1000}) {
    // The file is shrunk while `held` still maps it.
    fs::resize_file(dll, size);
    ExpectError([&] { FIcon.LoadFromResource(held.Handle(), u"#2"); }, "changed while being read");
    ExpectError([&] { FIcon.LoadFromResource(held.Handle(), u"#1"); }, "changed while being read");
  }
}

TEST_F(ModuleLoading, CursorModeReadsTheCursorGroupOfTheSameName) {
  GroupImage arrow = BitmapImage(32, 32, 1, 3);
  arrow.Width = 32;
  arrow.Height = 64; // cursor entries count both halves of a bitmap
  arrow.HotSpotX = 5;
  arrow.HotSpotY = 9;
  GroupImage big = PngImage(256, 256);
  big.HotSpotX = 100;
  // The icon images 1 and 2 have other sizes than the cursor images of the same IDs.
  const fs::path dll =
      Module("cursors.dll", {{u"1", {BitmapImage(16, 16, 4), BitmapImage(48, 48, 8)}},
                             {u"1", {arrow, big}, true},
                             {u"2", {BitmapImage(16, 16, 4)}}});
  // A cursor file is loaded first to put the container in cursor mode. Loads by position then read
  // the cursor group of the same name instead of the icon group.
  test::LoadIcon(FIcon, test::IcoBuilder().Cursor().AddBitmap(16, 16, 1).Build());
  ASSERT_TRUE(FIcon.Cursor());

  // Position 0 is icon group 1. In cursor mode, cursor group 1 supplies the images: 32 and 256
  // pixels, not the icon group's 16 and 48.
  FIcon.LoadFromModuleByIndex(dll, 0);
  EXPECT_TRUE(FIcon.Cursor());
  ASSERT_EQ(FIcon.IconCount(), 2);
  const TKIconData first = FIcon.GetIconData(0), second = FIcon.GetIconData(1);
  // The height comes from the bitmap header (32), not from the entry's 64. The hot spot comes from
  // the cursor entry.
  EXPECT_EQ((std::vector<int>{first.Width, first.Height, first.Bpp, first.HotSpot.X,
                              first.HotSpot.Y, first.BytesInRes}),
            (std::vector<int>{32, 32, 1, 5, 9, static_cast<int>(arrow.Data.size())}));
  EXPECT_TRUE(second.IsPNG);
  EXPECT_EQ((std::vector<int>{second.Width, second.Height, second.HotSpot.X, second.BytesInRes}),
            (std::vector<int>{256, 256, 100, static_cast<int>(big.Data.size())}));

  // Icon group 2 has no cursor group: found by position, missing as a cursor.
  ExpectError([&] { FIcon.LoadFromModuleByIndex(dll, 1); }, "Invalid icon resource");
  // A failed load leaves the container in cursor mode.
  EXPECT_TRUE(FIcon.Cursor());
  // An icon group in cursor mode is of the wrong kind.
  const fs::path typed = Module(
      "typed.dll", {{u"1", {BitmapImage(8, 8, 4)}}, {u"1", {BitmapImage(8, 8, 4)}, true, 1}});
  ExpectError([&] { FIcon.LoadFromModuleByIndex(typed, 0); }, "Invalid icon resource");
}

TEST_F(ModuleLoading, LoadsAndFailuresLeaveNoGdiObjectBehind) {
  const fs::path dll = Module("lib.dll", ThreeGroups());
  GroupImage missing = BitmapImage(8, 8, 4);
  missing.Missing = true;
  const fs::path broken =
      Module("broken.dll", {{u"1", {BitmapImage(16, 16, 4), BitmapImage(32, 32, 8), missing}}});
  // Each round builds and destroys its own container. TearDown then sees whether any load, or the
  // failing one, left bitmaps alive.
  for (int round = 0; round < 3; ++round) {
    TKIcon icon;
    for (int index = 0; index < 3; ++index)
      icon.LoadFromModuleByIndex(dll, index);
    // The broken module fails at its third image, after two images' bitmaps were made.
    EXPECT_THROW(icon.LoadFromModuleByIndex(broken, 0), Exception);
  }
  SetGdiObjectLimit(GdiLiveObjectCount() + 3); // the third bitmap cannot be made
  EXPECT_THROW(FIcon.LoadFromModuleByIndex(dll, 0), EOutOfResources);
  // 0 is passed to lift the limit again before TearDown compares counts.
  SetGdiObjectLimit(0);
}

// ---- File associations

class AssociatedIcons : public ModuleLoading {
protected:
  // Registry access is redirected to a folder in the temporary tree. GLYX_ICON_DIR points at the
  // tree root so that DefaultIcon values can name files through %GLYX_ICON_DIR%.
  void SetUp() override {
    ModuleLoading::SetUp();
    SetRegistryRoot(FTree.AddFolder("registry"));
    ::setenv("GLYX_ICON_DIR", FTree.Root().c_str(), 1);
    FDll = Module("lib.dll", ThreeGroups());
    test::WriteFile(FTree.Path("single.ico"), test::IcoBuilder().AddBitmap(40, 40, 4).Build());
  }
  // Runs in reverse order of SetUp, with the base GDI check last.
  void TearDown() override {
    ::unsetenv("GLYX_ICON_DIR");
    ResetRegistryRoot();
    ModuleLoading::TearDown();
  }
  // Writes the unnamed default value of HKCU\Software\Classes\Key, creating the key if needed.
  static void SetDefault(const std::u16string &Key, const std::u16string &Text) {
    HKEY key{};
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Classes\\" + Key, KEY_ALL_ACCESS, &key),
        ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, u"", REG_SZ, RegStringData(Text)), ERROR_SUCCESS);
    RegCloseKey(key);
  }
  // .xyz of type "xyzfile" whose default icon is Value.
  static void Associate(const std::u16string &Value) {
    SetDefault(u".xyz", u"xyzfile");
    SetDefault(u"xyzfile\\DefaultIcon", Value);
  }

  fs::path FDll;
};

TEST_F(AssociatedIcons, TheIndexPartChoosesPositionIdOrName) {
  struct Case {
    std::u16string Value;
    int Width; // of the first image of the group that loads
  };
  // "-N" is resource ID N, and a bare number is a position, so ",2" reaches group 5. Blanks after
  // the comma are skipped. With no index, position 0 is used. A name is matched as in
  // LoadFromModule, and the path may be in double or single quotes with blanks around it. An ICO
  // file loads its one icon whatever index follows it.
  const Case cases[] = {
      {u"%GLYX_ICON_DIR%/lib.dll,-5", 20},    {u"%GLYX_ICON_DIR%/lib.dll,-1", 24},
      {u"%GLYX_ICON_DIR%/lib.dll,2", 20},     {u"%GLYX_ICON_DIR%/lib.dll, \t1", 24},
      {u"%GLYX_ICON_DIR%/lib.dll", 16},       {u"\"%GLYX_ICON_DIR%/lib.dll\",MainIcon", 16},
      {u" '%GLYX_ICON_DIR%/lib.dll' ,0", 16}, {u"%GLYX_ICON_DIR%/single.ico,3", 40},
  };
  for (const Case &c : cases) {
    Associate(c.Value);
    FIcon.LoadFromAssocExtension(u".xyz");
    EXPECT_EQ(FIcon.Widths(0), c.Width) << std::string(c.Value.begin(), c.Value.end());
  }
  // A path given in full needs no variable.
  Associate(*FromUtf8(FDll.string()) + u",1");
  // The extension is looked up without regard to case, so ".XYZ" finds ".xyz".
  FIcon.LoadFromAssocExtension(u".XYZ");
  EXPECT_EQ(FIcon.Widths(0), 24);
}

TEST_F(AssociatedIcons, EveryFailureIsOneError) {
  // The values are: a missing file; position 7 and ID 9, which don't exist; an unknown name; an
  // unset variable; an empty quoted path; a path that is only the directory; and no path at all.
  // Each ends in the same single error.
  const std::u16string values[] = {
      u"%GLYX_ICON_DIR%/missing.dll,0",
      u"%GLYX_ICON_DIR%/lib.dll,7",
      u"%GLYX_ICON_DIR%/lib.dll,-9",
      u"%GLYX_ICON_DIR%/lib.dll,NOSUCH",
      u"%GLYX_UNSET_VARIABLE%/lib.dll",
      u"\"\",1",
      u"%GLYX_ICON_DIR%",
      u",1",
  };
  for (const std::u16string &value : values) {
    Associate(value);
    ExpectError([&] { FIcon.LoadFromAssocExtension(u".xyz"); },
                "Error while resolving associated icon");
  }
  Associate(u"%GLYX_ICON_DIR%/lib.dll");
  // Also failing are an empty extension, an unregistered one, a type without DefaultIcon, and an
  // extension whose default names an empty type.
  ExpectError([&] { FIcon.LoadFromAssocExtension(u""); }, "Error while resolving associated icon");
  ExpectError([&] { FIcon.LoadFromAssocExtension(u".abc"); },
              "Error while resolving associated icon");
  SetDefault(u".abc", u"abcfile"); // a type without a default icon
  ExpectError([&] { FIcon.LoadFromAssocExtension(u".abc"); },
              "Error while resolving associated icon");
  SetDefault(u".empty", u"");
  ExpectError([&] { FIcon.LoadFromAssocExtension(u".empty"); },
              "Error while resolving associated icon");
}

TEST_F(AssociatedIcons, AFileWithoutAssociationGivesItsOwnFirstIcon) {
  Associate(u"%GLYX_ICON_DIR%/lib.dll,-1");
  const fs::path other = Module("other.xyz", {{u"3", {BitmapImage(12, 12, 4)}}});
  // The file's extension is associated, so its associated icon is loaded rather than the file's
  // own group 3.
  FIcon.LoadFromAssocFile(other);
  EXPECT_EQ(FIcon.Widths(0), 24); // the association wins
  const fs::path plain = Module("plain.qqq", {{u"3", {BitmapImage(12, 12, 4)}}});
  // The extension has no association, so the file's own first group is loaded.
  FIcon.LoadFromAssocFile(plain);
  EXPECT_EQ(FIcon.Widths(0), 12);
  // With no association, the file is read as a module. An ICO file is not one, so the call fails.
  ExpectError([&] { FIcon.LoadFromAssocFile(FTree.Path("single.ico")); },
              "Invalid module or no icon resources");
}

} // namespace
} // namespace glyx
