// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The icons of 16-bit NE modules and classic icon libraries: counted, loaded by position and
// name, cursors, captions, and damaged tables and groups.
#include "icons/IconCaptions.h"
#include "icons/IconCount.h"
#include "icons/KIcon.h"
#include "platform/win/DataModule.h"
#include "support/ExpectError.h"
#include "support/IcoBuilder.h"
#include "support/LittleEndian.h"
#include "support/NeBuilder.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using test::BitmapImage;
using test::Bytes;
using test::ExpectError;
using test::GetLE;
using test::GroupImage;
using test::IcoImage;
using test::IconGroup;
using test::PutLE;
namespace NeLayout = test::NeLayout;

// The group entry of a cursor records twice the image height, but the loaded image reports 32
// high, as the hot-spot test checks.
GroupImage Arrow() {
  GroupImage arrow = BitmapImage(32, 32, 1, 7);
  arrow.Height = 64; // cursor entries count both halves of a bitmap
  arrow.HotSpotX = 3;
  arrow.HotSpotY = 11;
  return arrow;
}

// A classic library: named groups in an order no table sorts, a numbered group between them and
// a cursor group; a 512-byte alignment gives every image padding behind it.
std::vector<IconGroup> ClassicGroups() {
  // The groups are SUN with two images, a numbered group 7, Moon, and ARROW; the true flag marks
  // ARROW as a cursor group, so only three of the four groups are icons.
  return {{u"SUN", {BitmapImage(32, 32, 4, 1), BitmapImage(16, 16, 4, 2)}},
          {u"7", {BitmapImage(32, 32, 1, 3)}},
          {u"Moon", {BitmapImage(32, 32, 8, 4)}},
          {u"ARROW", {Arrow()}, true}};
}

// An alignment shift of 9 places resources on 1 << 9 = 512-byte boundaries.
test::NeOptions Wide() {
  test::NeOptions options;
  options.AlignShift = 9;
  return options;
}

class NeIcons : public testing::Test {
protected:
  // Writes the NE module into the fixture's temporary tree and returns its path; each test starts
  // with a fresh tree and a fresh FIcon.
  fs::path Library(const std::string &Name, const std::vector<IconGroup> &Groups,
                   const test::NeOptions &Options = Wide()) {
    return test::WriteFile(FTree.Path(Name), test::IconNeModule(Groups, Options));
  }
  test::TempTree FTree;
  TKIcon FIcon;
};

TEST_F(NeIcons, GroupsCountAndLoadByPositionAndNameWithTheirImagesExact) {
  const std::vector<IconGroup> groups = ClassicGroups();
  const fs::path icl = Library("classic.icl", groups);
  // Only the three icon groups are counted; the cursor group is not.
  EXPECT_EQ(CountIcons(icl).Icons, 3) << CountIcons(icl).Error;
  EXPECT_EQ(CountModuleIcons(icl), 3);

  // Position order puts the named groups first, in the order written, and then the numbered group,
  // named "#7".
  const char16_t *order[] = {u"SUN", u"Moon", u"#7"};
  for (int index = 0; index < 3; ++index) {
    TKIcon byName;
    byName.LoadFromModule(icl, order[index]);
    FIcon.LoadFromModuleByIndex(icl, index);
    EXPECT_EQ(test::SaveIcon(FIcon), test::SaveIcon(byName)) << index;
  }
  // Index 3 is one past the three icon groups.
  ExpectError([&] { FIcon.LoadFromModuleByIndex(icl, 3); }, "Invalid icon resource index");

  // Whatever padding the alignment adds, each image is the resource's bytes and no more.
  FIcon.LoadFromModule(icl, u"sun");
  ASSERT_EQ(FIcon.IconCount(), 2);
  const Bytes ico = test::SaveIcon(FIcon);
  for (std::size_t i = 0; i < 2; ++i) {
    // BytesInRes equals the resource's own size, so the alignment padding after it is never read
    // into the image.
    EXPECT_EQ(FIcon.GetIconData(static_cast<int>(i)).BytesInRes,
              static_cast<int>(groups[0].Images[i].Data.size()));
    EXPECT_EQ(IcoImage(ico, i), groups[0].Images[i].Data) << i;
  }
}

TEST_F(NeIcons, CursorGroupsGiveTheirHotSpots) {
  const fs::path icl = Library("classic.icl", ClassicGroups());
  // A cursor is loaded first, so FIcon already holds an image; loading ARROW must replace it and
  // leave exactly one.
  test::LoadIcon(FIcon, test::IcoBuilder().Cursor().AddBitmap(16, 16, 1).Build());
  FIcon.LoadFromModule(icl, u"arrow");
  ASSERT_EQ(FIcon.IconCount(), 1);
  const TKIconData arrow = FIcon.GetIconData(0);
  EXPECT_EQ((std::vector<int>{arrow.Width, arrow.Height, arrow.Bpp, arrow.HotSpot.X,
                              arrow.HotSpot.Y, arrow.BytesInRes}),
            (std::vector<int>{32, 32, 1, 3, 11, static_cast<int>(Arrow().Data.size())}));
}

// Named groups give their names. The numbered group, at position 2, gets the file's stem, an
// underscore and that position.
TEST_F(NeIcons, CaptionsAreTheGroupsNamesElseFileAndIndex) {
  const fs::path icl = Library("classic.icl", ClassicGroups());
  const DataModule module(icl);
  ASSERT_TRUE(module);
  EXPECT_EQ(ModuleIconCaptions(module.Handle(), icl),
            (std::vector<std::u16string>{u"SUN", u"Moon", u"classic_2"}));
}

TEST_F(NeIcons, DamagedTablesAndGroups) {
  GroupImage missing = BitmapImage(24, 24, 4);
  missing.Missing = true;
  const fs::path missingImage = Library("missing.icl", {{u"A", {BitmapImage(16, 16, 4), missing}}});
  // The load fails on the missing second image.
  ExpectError([&] { FIcon.LoadFromModuleByIndex(missingImage, 0); }, "Invalid icon resource");
  // The image read before the failure stays loaded.
  EXPECT_EQ(FIcon.GetIconData(0).Width, 16) << "the image before the missing one stays";

  // The group's only image lies beyond the end of the file.
  Bytes beyond = test::IconNeModule({{u"A", {BitmapImage(16, 16, 4)}}});
  // Raises the first resource's offset field by 0x100 so that its data starts past the end of the
  // file.
  std::uint8_t *offset = &beyond[NeLayout::FirstResourceAt + NeLayout::OffsetField];
  PutLE(offset, GetLE(offset, 2) + 0x100, 2);
  const fs::path outside = test::WriteFile(FTree.Path("outside.icl"), beyond);
  // Counting still finds the group, because it does not read the image data; only the load fails.
  EXPECT_EQ(CountIcons(outside).Icons, 1);
  ExpectError([&] { FIcon.LoadFromModuleByIndex(outside, 0); }, "Invalid icon resource");

  Bytes absurd = test::IconNeModule(ClassicGroups());
  // Writes 40 into the alignment shift at the start of the resource table. Counting, the module
  // count and the load all refuse the file.
  PutLE(&absurd[NeLayout::ResourceTableAt], 40, 2);
  const fs::path shifted = test::WriteFile(FTree.Path("shifted.icl"), absurd);
  EXPECT_EQ(CountIcons(shifted).Error, "Damaged module: Invalid resource alignment shift");
  EXPECT_EQ(CountModuleIcons(shifted), 0);
  ExpectError([&] { FIcon.LoadFromModuleByIndex(shifted, 0); },
              "Invalid module or no icon resources");
}

} // namespace
} // namespace glyx
