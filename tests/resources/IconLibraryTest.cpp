// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Icon libraries built from modules and icon files made by the test builders, then read back
// the way the rest of the program reads any module: icons by index through the module loader,
// captions through LoadStringW, and the headers with the test's own PE reader.
#include "resources/IconLibrary.h"

#include "icons/IconFormat.h"
#include "icons/KIcon.h"
#include "platform/win/DataModule.h"
#include "resources/PEResourceModule.h"
#include "support/IcoBuilder.h"
#include "support/IconResources.h"
#include "support/LittleEndian.h"
#include "support/NeBuilder.h"
#include "support/PeView.h"
#include "support/ResourceClassesScope.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace glyx {
namespace {

using test::GetLE;
using test::PutLE;

namespace fs = std::filesystem;
using test::BitmapImage;
using test::Bytes;
using test::GroupImage;
using test::IconGroup;

// Each test gets a fresh temporary tree and resource-class scope; FSeed moves on with every Module
// call, so no two modules hold the same image bytes and a comparison cannot pass by chance.
class IconLibraryTest : public ::testing::Test {
protected:
  // A module of Count icons, each with two bitmap images of its own.
  fs::path Module(const std::string &Name, int Count) {
    // Groups are named 1 to Count; the images use seeds FSeed and FSeed + 1, which is why FSeed
    // then advances by two.
    std::vector<IconGroup> groups;
    for (int i = 0; i < Count; ++i)
      groups.push_back({test::Number(static_cast<unsigned>(i + 1)),
                        {BitmapImage(16, 16, 4, FSeed), BitmapImage(32, 32, 32, FSeed + 1)}});
    FSeed += 2;
    return Write(Name, test::IconModule(groups));
  }

  fs::path Write(const std::string &Name, const Bytes &Data) {
    return tree.AddFile(Name,
                        std::string_view(reinterpret_cast<const char *>(Data.data()), Data.size()));
  }

  // Sources are taken file by file in the order given, so the library's icon order follows the
  // argument order.
  std::vector<TLibrarySource> Sources(std::initializer_list<fs::path> Files) {
    std::vector<TLibrarySource> sources;
    for (const fs::path &file : Files)
      for (const TLibrarySource &source : IconsOfFile(file))
        sources.push_back(source);
    return sources;
  }

  // The icon written as an icon file, each image's biSizeImage cleared as libraries store it.
  static Bytes Comparable(TKIcon &Icon) {
    // Each directory entry's 4-byte image offset is read, and 20 bytes past it lies biSizeImage in
    // the bitmap header (4 + 4 + 4 + 2 + 2 + 4 bytes precede it), which is zeroed so stored and
    // loaded icons compare byte for byte.
    Bytes ico = test::SaveIcon(Icon);
    for (int i = 0; i < Icon.IconCount(); ++i)
      PutLE(ico.data() +
                GetLE(ico.data() + IconFormat::DirectoryEntryAt(i) + IconFormat::EntryOffsetAt, 4) +
                20,
            0, 4);
    return ico;
  }

  // The icon as the module loader reads it.
  static Bytes IconOf(const fs::path &File, int Index) {
    TKIcon icon;
    icon.LoadFromModuleByIndex(File, Index);
    return Comparable(icon);
  }

  static std::vector<std::u16string> Strings(const fs::path &Library, int First, int Count) {
    // Reads string ids First to First + Count - 1 through LoadStringW; an id without a string
    // reads as empty, which the tests use to mark the end of the captions.
    DataModule module(Library);
    std::vector<std::u16string> strings;
    for (int id = First; id < First + Count; ++id)
      strings.push_back(LoadStringW(module.Handle(), static_cast<DWORD>(id)));
    return strings;
  }

  // Names come in ResourceDetails order, so a comparison checks both which resources exist and
  // their order.
  static std::vector<std::u16string> Names(const fs::path &Library, const std::u16string &Type) {
    TPEResourceModule module;
    module.LoadFromFile(Library);
    std::vector<std::u16string> names;
    for (int i = 0; i < module.ResourceCount(); ++i)
      if (module.ResourceDetails(i).ResourceType() == Type)
        names.push_back(module.ResourceDetails(i).ResourceName());
    return names;
  }

  static std::vector<std::u16string> Numbers(int First, int Last) {
    std::vector<std::u16string> names;
    for (int n = First; n <= Last; ++n)
      names.push_back(test::Number(static_cast<unsigned>(n)));
    return names;
  }

  // The stored checksum must equal the recomputed one, and data directory 2, the resource
  // directory, must start at the last section, so the resources sit at the image's end.
  static void ExpectSoundImage(const fs::path &Library) {
    const test::PeView pe(ReadFileBytes(Library));
    EXPECT_EQ(pe.CheckSum(), pe.ExpectedCheckSum());
    EXPECT_EQ(pe.DirectoryRva(2), pe.Sections.back().VirtualAddress);
  }

  test::ResourceClassesScope classes;
  test::TempTree tree;
  unsigned FSeed = 1;
};

// a.dll gives two icons, b.ico one icon of two images and c.lib.dll three, six icons in all.
TEST_F(IconLibraryTest, ANewLibraryHoldsEveryIconWithItsCaptionInOrder) {
  const fs::path a = Module("a.dll", 2);
  const Bytes ico = test::IcoBuilder().AddBitmap(48, 48, 8, 77).AddBitmap(16, 16, 1, 78).Build();
  const fs::path b = Write("b.ico", ico);
  const fs::path c = Module("c.lib.dll", 3);
  const fs::path library = tree.Path("new.icl");

  int lastDone = 0;
  const TLibraryResult result =
      CreateICL(library, Sources({a, b, c}), lmOverwrite, [&](int Done, int Total) {
        EXPECT_EQ(Done, lastDone + 1);
        EXPECT_EQ(Total, 6);
        lastDone = Done;
        return true;
      });
  EXPECT_EQ(result.IconsAdded, 6);
  EXPECT_TRUE(result.LeftOut.empty());
  EXPECT_TRUE(result.FromTemplate);
  EXPECT_EQ(lastDone, 6);
  // The library did not exist before, so no backup is left beside it.
  EXPECT_FALSE(fs::exists(tree.Path("new.~icl")));

  // Six icon groups (type 14) of two images each make twelve images (type 3); six captions fit in
  // one string block (type 6), and there is a single type-16 resource.
  EXPECT_EQ(Names(library, u"14"), Numbers(1, 6));
  EXPECT_EQ(Names(library, u"3"), Numbers(1, 12));
  EXPECT_EQ(Names(library, u"6"), Numbers(1, 1));
  EXPECT_EQ(Names(library, u"16"), Numbers(1, 1));
  // Captions are the file name without its last extension plus the icon index, so c.lib.dll gives
  // c.lib_0; ids 6 to 15 of the block stay empty.
  EXPECT_EQ(Strings(library, 0, 16),
            (std::vector<std::u16string>{u"a_0", u"a_1", u"b_0", u"c.lib_0", u"c.lib_1", u"c.lib_2",
                                         u"", u"", u"", u"", u"", u"", u"", u"", u"", u""}));

  // Every icon reads back with the images of its source, images numbered on in group order.
  const std::vector<std::pair<fs::path, int>> order = {{a, 0}, {a, 1}, {b, -1},
                                                       {c, 0}, {c, 1}, {c, 2}};
  const std::vector<TLibraryIcon> icons = ListICL(library);
  ASSERT_EQ(icons.size(), 6u);
  // Image names run on across groups: icon 0 holds images 1 and 2, icon 1 images 3 and 4, and so
  // on.
  int image = 1;
  for (std::size_t p = 0; p < order.size(); ++p) {
    SCOPED_TRACE(p);
    TKIcon source;
    // An index of -1 marks the icon file, which is loaded whole rather than by index.
    if (order[p].second < 0)
      source.LoadFromFile(order[p].first);
    else
      source.LoadFromModuleByIndex(order[p].first, order[p].second);
    EXPECT_EQ(IconOf(library, static_cast<int>(p)), Comparable(source));
    for (const TLibraryImage &stored : icons[p].Images)
      EXPECT_EQ(stored.Name, test::Number(static_cast<unsigned>(image++)));
  }
  EXPECT_EQ(icons[2].Caption, u"b_0");
  ExpectSoundImage(library);
}

// Seventeen captions take ids 0 to 16, and a block holds sixteen ids, so id 16 starts block 2
// while id 17 stays empty.
TEST_F(IconLibraryTest, SeventeenIconsTakeTwoStringBlocks) {
  const fs::path library = tree.Path("lib.icl");
  CreateICL(library, Sources({Module("m.dll", 17)}), lmOverwrite);
  EXPECT_EQ(Names(library, u"6"), Numbers(1, 2));
  EXPECT_EQ(Strings(library, 15, 2), (std::vector<std::u16string>{u"m_15", u"m_16"}));
  EXPECT_EQ(Strings(library, 17, 1), std::vector<std::u16string>{u""});
}

TEST_F(IconLibraryTest, UpdatingAddsGroupsOnWithTheirCaptionsAtTheirPositionsAndKeepsABackup) {
  const fs::path library = tree.Path("lib.icl");
  CreateICL(library, Sources({Module("twenty.dll", 20)}), lmOverwrite);
  // The bytes before the update are kept to compare against the backup the update leaves.
  const Bytes before = ReadFileBytes(library);

  const TLibraryResult result = CreateICL(library, Sources({Module("five.dll", 5)}), lmUpdate);
  EXPECT_FALSE(result.FromTemplate);
  EXPECT_EQ(result.IconsAdded, 5);
  // Twenty plus five gives groups 1 to 25, and captions 0 to 24 span blocks 1 and 2.
  EXPECT_EQ(Names(library, u"14"), Numbers(1, 25));
  EXPECT_EQ(Names(library, u"6"), Numbers(1, 2));
  // The icon at position p has string p as its caption.
  EXPECT_EQ(Strings(library, 19, 7),
            (std::vector<std::u16string>{u"twenty_19", u"five_0", u"five_1", u"five_2", u"five_3",
                                         u"five_4", u""}));
  EXPECT_EQ(ReadFileBytes(tree.Path("lib.~icl")), before);
  // The last position, 24, holds five.dll's icon 4, so added icons follow the existing ones.
  EXPECT_EQ(IconOf(library, 24), IconOf(tree.Path("five.dll"), 4));
  ExpectSoundImage(library);
}

// Create, add and remove in turn, over hundreds of icons: after every edit the string loader
// reads the caption of each icon at its position, and the listing says the same.
TEST_F(IconLibraryTest, CaptionsStayAtTheirIconsPositionsAfterEveryEdit) {
  const fs::path library = tree.Path("lib.icl");
  std::vector<std::u16string> expected;
  // Each addition records the captions of its sources in order, so expected mirrors the library's
  // positions.
  const auto add = [&](const std::string &Name, int Count, TLibraryMode Mode) {
    const std::vector<TLibrarySource> sources = Sources({Module(Name, Count)});
    CreateICL(library, sources, Mode);
    for (const TLibrarySource &source : sources)
      expected.push_back(source.Caption);
  };
  const auto check = [&](const char *Step) {
    SCOPED_TRACE(Step);
    // One id past the last caption is read as well, and it must be empty, so no stale caption
    // stays behind the end.
    EXPECT_EQ(Strings(library, 0, static_cast<int>(expected.size()) + 1), [&] {
      auto withEnd = expected;
      withEnd.push_back(u"");
      return withEnd;
    }());
    std::vector<std::u16string> listed;
    for (const TLibraryIcon &icon : ListICL(library))
      listed.push_back(icon.Caption);
    EXPECT_EQ(listed, expected);
  };

  add("first.dll", 13, lmOverwrite);
  add("second.dll", 2, lmUpdate);
  check("added two to thirteen");
  // Three hundred more make 315 icons, spread over twenty string blocks.
  add("many.dll", 300, lmUpdate);
  check("added three hundred");
  // Positions are counted before any removal, and the call reports how many icons it took out.
  EXPECT_EQ(RemoveFromICL(library, {0, 14, 200}), 3);
  // Erasing from the highest position down keeps the lower positions valid while the list shrinks.
  for (const int position : {200, 14, 0})
    expected.erase(expected.begin() + position);
  check("removed three");
  add("last.dll", 3, lmUpdate);
  check("added after removing");
}

// A library made elsewhere keeps its own string table: the strings of added icons go into its
// blocks at their positions, in every language it has, and its other strings stay.
TEST_F(IconLibraryTest, AddingToAForeignLibraryKeepsItsStrings) {
  // The foreign library has captions at ids 0 and 1 and an unrelated string at id 9, all in block
  // 1.
  std::vector<IconGroup> groups = {{u"1", {BitmapImage(16, 16, 8, 5)}},
                                   {u"2", {BitmapImage(16, 16, 8, 6)}}};
  const fs::path library = Write(
      "foreign.icl",
      test::IconModule(groups, {}, test::StringTables({{0, u"One"}, {1, u"Two"}, {9, u"About"}})));

  // The added icon takes position 2, so its caption goes to id 2 in the existing block, beside the
  // strings already there.
  CreateICL(library, Sources({Module("added.dll", 1)}), lmUpdate);
  EXPECT_EQ(Strings(library, 0, 4), (std::vector<std::u16string>{u"One", u"Two", u"added_0", u""}));
  EXPECT_EQ(Strings(library, 9, 1), std::vector<std::u16string>{u"About"});
  EXPECT_EQ(Names(library, u"6"), Numbers(1, 1)); // no second, neutral block hides the first
}

TEST_F(IconLibraryTest, OverwritingStartsFromTheTemplateAndKeepsTheOldLibraryAsBackup) {
  const fs::path library = tree.Path("lib.icl");
  // The bytes of the three-icon library are kept to compare against the backup the second
  // overwrite leaves.
  CreateICL(library, Sources({Module("three.dll", 3)}), lmOverwrite);
  const Bytes before = ReadFileBytes(library);
  CreateICL(library, Sources({Module("one.dll", 1)}), lmOverwrite);
  // Overwriting drops the earlier three icons entirely and starts with the new one at position 0.
  EXPECT_EQ(Names(library, u"14"), Numbers(1, 1));
  EXPECT_EQ(Strings(library, 0, 1), std::vector<std::u16string>{u"one_0"});
  EXPECT_EQ(ReadFileBytes(tree.Path("lib.~icl")), before);
}

TEST_F(IconLibraryTest, RemovingAnIconTakesItsImagesAndItsCaption) {
  const fs::path library = tree.Path("lib.icl");
  // Five icons of two images each give groups 1 to 5 and images 1 to 10.
  CreateICL(library, Sources({Module("five.dll", 5)}), lmOverwrite);
  const std::vector<std::u16string> captions = Strings(library, 0, 5);

  // Removing position 2 drops group 3 and its images 5 and 6; the remaining groups and images keep
  // their names and are not renumbered.
  EXPECT_TRUE(RemoveFromICL(library, 2));
  EXPECT_EQ(Names(library, u"14"), (std::vector<std::u16string>{u"1", u"2", u"4", u"5"}));
  EXPECT_EQ(Names(library, u"3"),
            (std::vector<std::u16string>{u"1", u"2", u"3", u"4", u"7", u"8", u"9", u"10"}));
  // The captions behind the removed icon move up one place.
  EXPECT_EQ(Strings(library, 0, 5),
            (std::vector<std::u16string>{captions[0], captions[1], captions[3], captions[4], u""}));
  // Position 2 now holds what was five.dll's icon 3.
  EXPECT_EQ(IconOf(library, 2), IconOf(tree.Path("five.dll"), 3));
  std::vector<std::u16string> listed;
  for (const TLibraryIcon &icon : ListICL(library))
    listed.push_back(icon.Caption);
  EXPECT_EQ(listed, (std::vector<std::u16string>{u"five_0", u"five_1", u"five_3", u"five_4"}));

  const Bytes after = ReadFileBytes(library);
  // Only four icons remain, positions 0 to 3, so position 4 is out of range: the call reports
  // false and the file stays byte for byte the same.
  EXPECT_FALSE(RemoveFromICL(library, 4));
  EXPECT_EQ(ReadFileBytes(library), after);
  ExpectSoundImage(library);
}

TEST_F(IconLibraryTest, RemovingMovesCaptionsAcrossBlocksAndDropsAnEmptiedBlock) {
  const fs::path library = tree.Path("lib.icl");
  CreateICL(library, Sources({Module("m.dll", 17)}), lmOverwrite);
  // Block 2 held only id 16, so removing the last icon empties it and the block itself goes.
  EXPECT_TRUE(RemoveFromICL(library, 16)); // the last icon: block 2 loses its only caption
  EXPECT_EQ(Names(library, u"6"), Numbers(1, 1));
  EXPECT_EQ(Strings(library, 15, 1), std::vector<std::u16string>{u"m_15"});

  CreateICL(library, Sources({tree.Path("m.dll")}), lmOverwrite);
  // Every caption moves down one id, so m_16 goes from id 16 in block 2 to id 15 in block 1 and
  // block 2 empties again.
  EXPECT_TRUE(RemoveFromICL(library, 0)); // string 16 moves into block 1
  EXPECT_EQ(Names(library, u"6"), Numbers(1, 1));
  EXPECT_EQ(Strings(library, 0, 1), std::vector<std::u16string>{u"m_1"});
  EXPECT_EQ(Strings(library, 15, 2), (std::vector<std::u16string>{u"m_16", u""}));

  // Icons added later keep their captions at their own identifiers, one lower now.
  CreateICL(library, Sources({Module("two.dll", 2)}), lmUpdate); // block 2: ids 16, 17
  // Removing position 3 moves both down one, to ids 15 and 16.
  EXPECT_TRUE(RemoveFromICL(library, 3));
  EXPECT_EQ(Strings(library, 15, 3), (std::vector<std::u16string>{u"two_0", u"two_1", u""}));
}

TEST_F(IconLibraryTest, CancellingWritesNothing) {
  const fs::path library = tree.Path("lib.icl");
  CreateICL(library, Sources({Module("two.dll", 2)}), lmOverwrite);
  const Bytes before = ReadFileBytes(library);
  for (TLibraryMode mode : {lmOverwrite, lmUpdate}) {
    int calls = 0;
    // The callback returns false at Done = 3, ending the build after three calls.
    const TLibraryResult result =
        CreateICL(library, Sources({Module("m.dll", 5)}), mode, [&](int Done, int) {
          ++calls;
          return Done < 3;
        });
    EXPECT_TRUE(result.Cancelled);
    EXPECT_EQ(calls, 3);
    // Neither mode changes the library nor leaves a backup when cancelled.
    EXPECT_EQ(ReadFileBytes(library), before);
    EXPECT_FALSE(fs::exists(tree.Path("lib.~icl")));
  }
  EXPECT_TRUE(
      CreateICL(tree.Path("new.icl"), Sources({tree.Path("two.dll")}), lmOverwrite, [](int, int) {
        return false;
      }).Cancelled);
  EXPECT_FALSE(fs::exists(tree.Path("new.icl")));
}

// Icons of bitmaps, of a 256-pixel PNG image alone, and of PNG images beside bitmaps.
Bytes MixedModule() {
  // Group 1 is a bitmap alone, group 2 a 256-pixel PNG alone, group 3 a bitmap beside a 64-pixel
  // PNG and group 4 a bitmap beside a 256-pixel PNG.
  return test::IconModule({{u"1", {BitmapImage(16, 16, 4, 1)}},
                           {u"2", {test::PngImage(256, 256, 2)}},
                           {u"3", {BitmapImage(16, 16, 4, 3), test::PngImage(64, 64, 4)}},
                           {u"4", {BitmapImage(32, 32, 8, 5), test::PngImage(256, 256, 6)}}});
}

TEST_F(IconLibraryTest, EveryImageIsKeptAsStored) {
  const fs::path module = Write("mixed.dll", MixedModule());
  const fs::path library = tree.Path("lib.icl");
  // Without a rule argument every image of every group goes in.
  const TLibraryResult result = CreateICL(library, Sources({module}), lmOverwrite);

  EXPECT_EQ(result.IconsAdded, 4);
  EXPECT_TRUE(result.LeftOut.empty());
  EXPECT_TRUE(result.ImagesLeftOut.empty());
  const std::vector<TLibraryIcon> icons = ListICL(library);
  ASSERT_EQ(icons.size(), 4u);
  EXPECT_EQ(icons[1].Images[0].Width, 256);
  ASSERT_EQ(icons[3].Images.size(), 2u);
  EXPECT_EQ(icons[3].Images[1].BitCount, 32);
  // Each image reads back as the bytes it was stored as.
  TKIcon icon;
  icon.LoadFromModuleByIndex(library, 3);
  ASSERT_EQ(icon.IconCount(), 2);
  EXPECT_TRUE(icon.ImageInfo(1).IsPNG);
  // The PNG image keeps its exact size, so it is stored as it came and not converted.
  EXPECT_EQ(static_cast<std::size_t>(icon.ImageInfo(1).BytesInRes),
            test::PngImage(256, 256, 6).Data.size());

  // Only an icon without any image stays out.
  const fs::path empty = Write("empty.dll", test::IconModule({{u"1", {}}}));
  const TLibraryResult none = CreateICL(tree.Path("none.icl"), Sources({empty}), lmOverwrite);
  ASSERT_EQ(none.LeftOut.size(), 1u);
  EXPECT_EQ(none.LeftOut[0].Reason, "the icon holds no image");
}

TEST_F(IconLibraryTest, TheClassicRuleLeavesOutLargeAndPngStoredImagesAndSaysWhich) {
  const fs::path module = Write("mixed.dll", MixedModule());
  const fs::path library = tree.Path("lib.icl");
  // The classic rule takes a whole icon out when it has no image smaller than 255 pixels or holds
  // a PNG-stored image of a smaller size, and otherwise drops only its 256-pixel PNG images.
  const TLibraryResult result = CreateICL(library, Sources({module}), lmOverwrite, {}, lrClassic);

  EXPECT_EQ(result.IconsAdded, 2);
  ASSERT_EQ(result.LeftOut.size(), 2u);
  // Icon 1 has only the 256-pixel PNG, and icon 2 has a 64-pixel PNG, so both stay out entirely.
  EXPECT_EQ(result.LeftOut[0].Source.IconIndex, 1);
  EXPECT_EQ(result.LeftOut[0].Reason, "no image smaller than 255 pixels");
  EXPECT_EQ(result.LeftOut[1].Source.IconIndex, 2);
  EXPECT_EQ(result.LeftOut[1].Reason,
            "a PNG-stored image (64x64) cannot go into a classic library");
  ASSERT_EQ(result.ImagesLeftOut.size(), 1u);
  // Icon 3 goes in with its bitmap alone, and its 256-pixel PNG is reported separately.
  EXPECT_EQ(result.ImagesLeftOut[0].Source.IconIndex, 3);
  EXPECT_EQ(result.ImagesLeftOut[0].Height, 256);
  EXPECT_TRUE(result.ImagesLeftOut[0].Png);

  EXPECT_EQ(Names(library, u"14"), Numbers(1, 2));
  EXPECT_EQ(Names(library, u"3"), Numbers(1, 2));
  // Captions follow the icons that went in, so positions 0 and 1 take mixed_0 and mixed_3.
  EXPECT_EQ(Strings(library, 0, 3), (std::vector<std::u16string>{u"mixed_0", u"mixed_3", u""}));
  const std::vector<TLibraryIcon> icons = ListICL(library);
  ASSERT_EQ(icons[1].Images.size(), 1u);
  EXPECT_EQ(icons[1].Images[0].Width, 32);
}

TEST_F(IconLibraryTest, AFailureLeavesTheOldLibraryAndNoTemporaryFile) {
  const fs::path library = tree.Path("lib.icl");
  CreateICL(library, Sources({Module("two.dll", 2)}), lmOverwrite);
  const Bytes before = ReadFileBytes(library);
  const fs::path temp = tree.AddFolder("tmp");
  ::setenv("TMPDIR", temp.c_str(), 1);

  const fs::path garbage = tree.AddFile("garbage.dll", "not an icon");
  std::vector<TLibrarySource> sources = Sources({tree.Path("two.dll")});
  // The bad source comes after the good ones, so the error arises partway through the build.
  sources.push_back({garbage, 0, u"garbage_0"});
  for (TLibraryMode mode : {lmOverwrite, lmUpdate}) {
    try {
      CreateICL(library, sources, mode);
      ADD_FAILURE() << "no error";
    } catch (const ELibrarySourceError &e) {
      // The error names the source file that could not be read, not the library.
      EXPECT_EQ(e.FileName(), garbage);
    }
    EXPECT_EQ(ReadFileBytes(library), before);
    EXPECT_FALSE(fs::exists(tree.Path("lib.~icl")));
  }
  EXPECT_TRUE(fs::is_empty(temp));
  ::unsetenv("TMPDIR");

  // Updating a file that is not a library writes nothing.
  const fs::path text = tree.AddFile("text.icl", "plain text");
  // Updating needs an existing library, so plain text fails before anything is written.
  EXPECT_THROW(CreateICL(text, Sources({tree.Path("two.dll")}), lmUpdate), Exception);
  EXPECT_EQ(ReadFileBytes(text), (Bytes{'p', 'l', 'a', 'i', 'n', ' ', 't', 'e', 'x', 't'}));
}

// A build that adds nothing writes nothing: no new file, and an existing library and its
// backup stay byte for byte as they were, however often it is tried.
TEST_F(IconLibraryTest, NothingToAddWritesNothing) {
  const fs::path library = tree.Path("empty.icl");
  // With no sources and no existing file the result is still marked as from the template, yet no
  // file is made.
  TLibraryResult result = CreateICL(library, {}, lmUpdate);
  EXPECT_TRUE(result.FromTemplate);
  EXPECT_EQ(result.IconsAdded, 0);
  EXPECT_FALSE(fs::exists(library));

  const fs::path existing = tree.Path("lib.icl");
  const std::vector<TLibrarySource> two = Sources({Module("two.dll", 2)});
  CreateICL(existing, two, lmOverwrite);
  // The second overwrite turns the first library into the backup, giving one to check.
  CreateICL(existing, two, lmOverwrite); // a backup now exists
  const Bytes libraryBefore = ReadFileBytes(existing);
  const Bytes backupBefore = ReadFileBytes(BackupFileName(existing));
  // Overwrite is tried twice to show that repeated empty builds never shift the backup.
  for (const TLibraryMode mode : {lmOverwrite, lmOverwrite, lmUpdate}) {
    result = CreateICL(existing, {}, mode);
    EXPECT_EQ(result.IconsAdded, 0);
    EXPECT_EQ(ReadFileBytes(existing), libraryBefore);
    EXPECT_EQ(ReadFileBytes(BackupFileName(existing)), backupBefore);
  }
}

TEST_F(IconLibraryTest, IconsOfFileCaptionsEachIconByFileAndIndex) {
  // One source per icon, each with the file's stem and the icon's index as caption.
  const auto sources = IconsOfFile(Module("lib.dll", 16));
  ASSERT_EQ(sources.size(), 16u);
  EXPECT_EQ(sources[15].Caption, u"lib_15");
  EXPECT_EQ(sources[15].IconIndex, 15);
  // A file without icons gives no sources rather than an error.
  EXPECT_TRUE(IconsOfFile(tree.AddFile("none.txt", "x")).empty());
}

TEST_F(IconLibraryTest, AClassicSixteenBitLibraryBecomesALibraryWithItsIconsAndNames) {
  test::NeOptions options;
  // An alignment shift of 9 places resource data at multiples of 1 << 9 = 512 bytes.
  options.AlignShift = 9;
  const fs::path old =
      Write("old16.icl", test::IconNeModule(
                             {
                                 {u"SUN", {BitmapImage(32, 32, 4, 1)}},
                                 {u"3", {BitmapImage(16, 16, 1, 2)}},
                                 {u"Moon", {BitmapImage(32, 32, 4, 3), BitmapImage(16, 16, 4, 4)}},
                             },
                             options));
  const fs::path library = tree.Path("new.icl");
  const TLibraryResult result = CreateICL(library, IconsOfFile(old), lmOverwrite);
  EXPECT_EQ(result.IconsAdded, 3);
  EXPECT_TRUE(result.LeftOut.empty());

  const std::vector<TLibraryIcon> icons = ListICL(library);
  ASSERT_EQ(icons.size(), 3u);
  // Named groups keep their names as captions; the numbered group gets the file stem and its
  // index, old16_2, and the module loader's index order puts it after the named ones.
  const std::u16string captions[] = {u"SUN", u"Moon", u"old16_2"};
  for (int p = 0; p < 3; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(icons[static_cast<std::size_t>(p)].Caption, captions[p]);
    TKIcon source;
    source.LoadFromModuleByIndex(old, p);
    EXPECT_EQ(IconOf(library, p), Comparable(source));
  }
  EXPECT_EQ(Strings(library, 0, 3),
            (std::vector<std::u16string>(std::begin(captions), std::end(captions))));
  ExpectSoundImage(library);
}

} // namespace
} // namespace glyx
