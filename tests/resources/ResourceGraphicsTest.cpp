// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Icon and cursor groups and images: filling a group from an icon file, the links between
// groups and images and the deletes that keep them consistent, pictures, the ICO reader of the
// groups and the pixel-format helpers.
#include "resources/ResourceGraphics.h"

#include "icons/IconFormat.h"
#include "platform/graphics/PixelFormat.h"
#include "resources/ExIcon.h"
#include "resources/PEResourceModule.h"
#include "support/IcoBuilder.h"
#include "support/IconResources.h"
#include "support/LittleEndian.h"
#include "support/ResourceClassesScope.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

namespace glyx {
namespace {

using test::GetLE;
using test::PutLE;

using test::Bytes;
using test::IcoBuilder;

// Each test starts from a module decoded from a built image that holds only a version resource.
// The member classes is declared before module, so it is built first and destroyed last.
class GroupTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A module with a version resource and no icons.
    module.DecodeImage(test::BuildPe({{u"16", u"1", 1033, Bytes(8, 1), 1252}}));
  }

  // Creates an icon group named with the next free number of type "14" and adds it to the module.
  // As a later test shows, a new group already holds a default image.
  TIconGroupResourceDetails &NewGroup() {
    return TResourceDetails::CreateNew<TIconGroupResourceDetails>(
        module, 0, module.GetUniqueResourceName(u"14"));
  }

  // Copies the ICO bytes into a memory stream and loads the group from it.
  void Load(TIconCursorGroupResourceDetails &Group, const Bytes &Ico) {
    TMemoryStream stream{Bytes(Ico)};
    Group.LoadImage(stream);
  }

  // Names of the module's resources of one type, in list order.
  std::vector<std::u16string> Names(const std::u16string &Type) const {
    std::vector<std::u16string> names;
    for (int i = 0; i < module.ResourceCount(); ++i)
      if (module.ResourceDetails(i).ResourceType() == Type)
        names.push_back(module.ResourceDetails(i).ResourceName());
    return names;
  }

  test::ResourceClassesScope classes;
  TPEResourceModule module;
};

// The image bytes that entry Index of ICO data points at, as a group stores them: with the
// header's image size cleared.
Bytes IcoImage(const Bytes &Ico, std::size_t Index) {
  // Offset 20 of the 40-byte bitmap header is biSizeImage, a 4-byte field cleared here.
  Bytes image = test::IcoImage(Ico, Index);
  PutLE(image.data() + 20, 0, 4);
  return image;
}

// The builder fills biSizeImage; the stored images have it cleared (see IcoImage).
TEST_F(GroupTest, LoadImageMakesOneImageResourcePerImageInFileOrder) {
  const Bytes ico =
      IcoBuilder().AddBitmap(16, 16, 4, 1).AddBitmap(32, 32, 8, 2).AddBitmap(48, 48, 32, 3).Build();
  auto &group = NewGroup();
  Load(group, ico);

  EXPECT_EQ(Names(u"3"), (std::vector<std::u16string>{u"1", u"2", u"3"}));
  ASSERT_EQ(group.ResourceCount(), 3);
  // The 4-bit entry keeps 16 colours. For 8 and 32 bits the colour byte is 0, because 256 or more
  // colours do not fit it.
  const struct { int Width, Colors, Bits; } expected[] = {{16, 16, 4}, {32, 0, 8}, {48, 0, 32}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const TIconGroupEntry entry = group.Entry(i);
    EXPECT_EQ(entry.Width, expected[i].Width);
    EXPECT_EQ(entry.Height, expected[i].Width);
    EXPECT_EQ(entry.Colors, expected[i].Colors);
    EXPECT_EQ(entry.Planes, 1);
    EXPECT_EQ(entry.Bits, expected[i].Bits);
    EXPECT_EQ(entry.Id, i + 1);
    const TIconCursorResourceDetails *image = group.GetResourceDetails(i);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(entry.BytesInRes, image->Bytes().size());
    EXPECT_EQ(image->Width(), expected[i].Width);
    EXPECT_EQ(image->Height(), expected[i].Width);
    EXPECT_EQ(BitsForPixelFormat(image->PixelFormat()), expected[i].Bits);
    EXPECT_EQ(Bytes(image->Bytes().begin(), image->Bytes().end()), IcoImage(ico, i));
  }
  const auto group_bytes = group.Bytes();
  // The group data starts with a 6-byte header whose type word is 1 for icons, then one 14-byte
  // entry per image: 6 + 3 * 14 = 48.
  EXPECT_EQ(GetLE(group_bytes.data() + 2, 2), 1u);
  EXPECT_EQ(group_bytes.size(), 6u + 3 * 14);
}

TEST_F(GroupTest, PngStoredImagesAreKeptAsStored) {
  // PNG entries are stored untouched and reported with 32 bits.
  const Bytes ico = IcoBuilder().AddPng(64, 64).AddBitmap(16, 16, 4).AddPng(256, 256).Build();
  auto &group = NewGroup();
  Load(group, ico);
  ASSERT_EQ(group.ResourceCount(), 3);
  for (const int i : {0, 2}) {
    EXPECT_EQ(group.Entry(i).Bits, 32);
    const auto stored = group.GetResourceDetails(i)->Bytes();
    EXPECT_EQ(Bytes(stored.begin(), stored.end()),
              test::PngImageBytes(i == 0 ? 64 : 256, i == 0 ? 64 : 256));
  }
}

// Image "7" already exists, so the new group's default image takes "8". Loading removes that
// default image, and the file's images take "8" and "9".
TEST_F(GroupTest, ImagesAreNumberedOnFromTheHighestImageNumber) {
  module.AddResource(TResourceDetails::Create<TIconResourceDetails>(
      &module, 0, u"7", u"3", test::BitmapImageBytes(16, 16, 4)));
  auto &group = NewGroup();
  // The default image of the new group took "8"; loading frees it again for the file.
  EXPECT_EQ(Names(u"3"), (std::vector<std::u16string>{u"7", u"8"}));
  Load(group, IcoBuilder().AddBitmap(16, 16, 4).AddBitmap(32, 32, 4).Build());
  EXPECT_EQ(Names(u"3"), (std::vector<std::u16string>{u"7", u"8", u"9"}));
  EXPECT_EQ(group.Entry(0).Id, 8);
  EXPECT_EQ(group.Entry(1).Id, 9);
}

TEST_F(GroupTest, AnEmptyIconFileLeavesAnEmptyGroup) {
  auto &group = NewGroup();
  // An ICO file with no images removes the default image too and leaves the group empty.
  Load(group, IcoBuilder().Build());
  EXPECT_EQ(group.ResourceCount(), 0);
  EXPECT_TRUE(Names(u"3").empty());
}

// Each bad file must throw EInvalidGraphic with its message. The group stays in the module, but it
// and the module end with no images, not even the default one.
TEST_F(GroupTest, RejectedFilesLeaveTheGroupWithoutImages) {
  Bytes pastTheEnd = IcoBuilder().AddBitmap(16, 16, 4).Build();
  // Dropping the last byte makes the image run past the end of the file.
  pastTheEnd.pop_back();
  // Three entries over the bytes of one image.
  IcoBuilder shared;
  shared.AddBitmap(16, 16, 4);
  const std::uint32_t size = static_cast<std::uint32_t>(shared.Entry(0).Data.size());
  for (int i = 0; i < 2; ++i) {
    shared.AddRaw({}, 16, 16, 4);
    shared.Entry(i + 1).BytesInRes = size;
    shared.Entry(i + 1).Offset = IconFormat::DirectoryEntryAt(3); // the first image's bytes
  }
  const struct {
    const char *Name;
    Bytes Ico;
    const char *Message;
  } cases[] = {
      {"cursor file", IcoBuilder().Cursor().AddBitmap(32, 32, 4).Build(), "Invalid Icon or Cursor"},
      {"short file", Bytes{0, 0, 1}, "Invalid Icon or Cursor"},
      {"2-bit image", IcoBuilder().AddBitmap(16, 16, 2).Build(),
       "Pixel Format Not Valid for Icons or Cursors"},
      {"image past the end", pastTheEnd, "Invalid Icon or Cursor"},
      {"images sharing bytes", shared.Build(), "Invalid Icon or Cursor"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    auto &group = NewGroup();
    try {
      Load(group, c.Ico);
      ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphic &e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
    EXPECT_EQ(group.ResourceCount(), 0);
    EXPECT_TRUE(Names(u"3").empty());
    EXPECT_NE(module.IndexOfResource(&group), -1);
  }
}

// The first group's images are "1" to "3". The second group is "2", and its file image took "4"
// after its default image was removed. Deleting a group deletes its images, and deleting a group's
// only image deletes the group.
TEST_F(GroupTest, DeletingAGroupDeletesItsImagesAndTheLastImageItsGroup) {
  auto &first = NewGroup();
  Load(first, IcoBuilder().AddBitmap(16, 16, 4).AddBitmap(32, 32, 8).AddBitmap(48, 48, 32).Build());
  auto &second = NewGroup();
  Load(second, IcoBuilder().AddBitmap(16, 16, 4).Build());

  module.DeleteResource(module.IndexOfResource(&first));
  EXPECT_EQ(Names(u"14"), std::vector<std::u16string>{u"2"});
  EXPECT_EQ(Names(u"3"), std::vector<std::u16string>{u"4"});

  module.DeleteResource(module.IndexOfResource(second.GetResourceDetails(0)));
  EXPECT_TRUE(Names(u"14").empty());
  EXPECT_TRUE(Names(u"3").empty());
  EXPECT_EQ(module.ResourceCount(), 1); // the version resource
}

TEST_F(GroupTest, DeletingASharedImageLeavesOnlyTheFirstGroup) {
  auto &first = NewGroup();
  Load(first, IcoBuilder().AddBitmap(16, 16, 4).AddBitmap(32, 32, 4).Build());
  auto &second = NewGroup();
  Load(second, IcoBuilder().AddBitmap(16, 16, 4).Build());
  // The second group now also lists the first group's image "1".
  second.AddToGroup(*first.GetResourceDetails(0)); // second lists image 1 too

  // The deleted image drops out of the first group's list. In the second group the entry stays,
  // but it no longer resolves to an image.
  module.DeleteResource(module.IndexOfResource(first.GetResourceDetails(0)));
  EXPECT_EQ(first.ResourceCount(), 1);
  EXPECT_EQ(second.ResourceCount(), 2);
  EXPECT_TRUE(second.Contains(*second.GetResourceDetails(0)));
  EXPECT_EQ(second.GetResourceDetails(1), nullptr); // its image is gone
}

// AddToGroup reads width, height and bits from the image's bitmap header, takes the Id from its
// numeric name "20" and takes BytesInRes from its data size.
TEST_F(GroupTest, AddToGroupDescribesTheImageFromItsHeader) {
  auto &group = NewGroup();
  Load(group, IcoBuilder().Build());
  auto image = TResourceDetails::Create<TIconResourceDetails>(&module, 0, u"20", u"3",
                                                              test::BitmapImageBytes(24, 24, 8));
  const auto &added = *image;
  module.AddResource(std::move(image));
  group.AddToGroup(added);
  const TIconGroupEntry entry = group.Entry(0);
  EXPECT_EQ(entry.Width, 24);
  EXPECT_EQ(entry.Height, 24);
  EXPECT_EQ(entry.Colors, 0); // 256 colours do not fit the byte
  EXPECT_EQ(entry.Bits, 8);
  EXPECT_EQ(entry.Id, 20);
  EXPECT_EQ(entry.BytesInRes, added.Bytes().size());
  EXPECT_EQ(group.GetResourceDetails(0), &added);
}

TEST_F(GroupTest, NewGroupsAndImagesHoldATransparentDefaultImage) {
  auto &icon = NewGroup();
  ASSERT_EQ(icon.ResourceCount(), 1);
  const TIconCursorResourceDetails *image = icon.GetResourceDetails(0);
  ASSERT_NE(image, nullptr);
  // 744 bytes = 40 header + 64 palette (16 * 4) + 512 pixels (32 * 32 / 2) + 128 AND mask (32 rows
  // of 4 bytes). An all-0xFF mask makes every pixel transparent.
  EXPECT_EQ(image->Bytes().size(), 744u);
  EXPECT_EQ(image->Width(), 32);
  EXPECT_EQ(image->Height(), 32);
  EXPECT_EQ(image->PixelFormat(), pf4bit);
  const TIconGroupEntry entry = icon.Entry(0);
  EXPECT_EQ(entry.Width, 32);
  EXPECT_EQ(entry.Colors, 16);
  EXPECT_EQ(entry.Bits, 4);
  EXPECT_EQ(entry.BytesInRes, 744u);
  const auto bytes = image->Bytes();
  EXPECT_TRUE(std::all_of(bytes.end() - 128, bytes.end(), [](auto b) { return b == 0xFF; }));

  auto &cursor = TResourceDetails::CreateNew<TCursorGroupResourceDetails>(module, 0, u"1");
  const TIconCursorResourceDetails *cursorImage = cursor.GetResourceDetails(0);
  ASSERT_NE(cursorImage, nullptr);
  EXPECT_EQ(cursorImage->ResourceType(), u"1");
  // A cursor image is the 744-byte icon image plus a 4-byte hot spot, which is two little-endian
  // 16-bit values, here 16 and 16.
  EXPECT_EQ(cursorImage->Bytes().size(), 748u);
  EXPECT_EQ(GetLE(cursorImage->Bytes().data(), 4), 0x00100010u); // hot spot 16, 16
  EXPECT_EQ(cursorImage->Height(), 32);
}

TEST_F(GroupTest, CursorGroupsKeepTheHotSpotInFrontOfEachImage) {
  auto &group = TResourceDetails::CreateNew<TCursorGroupResourceDetails>(module, 0, u"1");
  Load(group, IcoBuilder().Cursor().AddBitmap(32, 32, 1).HotSpot(3, 5).Build());
  const TIconCursorResourceDetails *image = group.GetResourceDetails(0);
  ASSERT_NE(image, nullptr);
  // The hot spot (3, 5) is stored as two 16-bit values in front of the bitmap data.
  EXPECT_EQ(GetLE(image->Bytes().data(), 2), 3u);
  EXPECT_EQ(GetLE(image->Bytes().data() + 2, 2), 5u);
  EXPECT_EQ(image->Width(), 32);
  EXPECT_EQ(image->PixelFormat(), pf1bit);
  EXPECT_EQ(group.Entry(0).Width, 32);

  TPicture picture;
  group.GetImage(picture);
  auto *cursor = dynamic_cast<TExCursor *>(picture.Graphic());
  ASSERT_NE(cursor, nullptr);
  // The cursor picture's image memory must equal the stored bytes, hot spot included.
  EXPECT_EQ(cursor->Image(0).Memory, Bytes(image->Bytes().begin(), image->Bytes().end()));
}

TEST_F(GroupTest, PicturesOfGroupsAndImagesCarryTheSameBytes) {
  const Bytes ico = IcoBuilder().AddBitmap(16, 16, 4, 1).AddBitmap(32, 32, 32, 2).Build();
  auto &group = NewGroup();
  Load(group, ico);

  TPicture picture;
  group.GetImage(picture);
  auto *icon = dynamic_cast<TExIcon *>(picture.Graphic());
  ASSERT_NE(icon, nullptr);
  ASSERT_EQ(icon->ImageCount(), 2);
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(icon->Image(i).Memory, IcoImage(ico, i));
  // A group picture holds every image, and its width comes from the first image, 16.
  EXPECT_EQ(picture.Width(), 16);

  // An image's own picture holds only that image, so the width is 32.
  group.GetResourceDetails(1)->GetImage(picture);
  ASSERT_EQ(dynamic_cast<TExIcon *>(picture.Graphic())->ImageCount(), 1);
  EXPECT_EQ(picture.Width(), 32);

  // Setting the picture into another image stores the same bytes.
  TIconCursorResourceDetails &target = *group.GetResourceDetails(0);
  target.SetImage(picture);
  EXPECT_EQ(Bytes(target.Bytes().begin(), target.Bytes().end()), IcoImage(ico, 1));

  // Once the group is empty, GetImage leaves the picture with no graphic.
  Load(group, IcoBuilder().Build());
  group.GetImage(picture);
  EXPECT_EQ(picture.Graphic(), nullptr);
}

// Decoding a module must create group and image objects of the graphics classes, not plain
// resources.
TEST_F(GroupTest, LoadingAModuleMakesTheGraphicsClasses) {
  const Bytes file = test::IconModule({{u"1", {test::BitmapImage(16, 16, 4)}}});
  TPEResourceModule loaded;
  loaded.DecodeImage(file);
  int groups = 0, images = 0;
  for (int i = 0; i < loaded.ResourceCount(); ++i) {
    groups += dynamic_cast<TIconGroupResourceDetails *>(&loaded.ResourceDetails(i)) != nullptr;
    images += dynamic_cast<TIconResourceDetails *>(&loaded.ResourceDetails(i)) != nullptr;
  }
  EXPECT_EQ(groups, 1);
  EXPECT_EQ(images, 1);
}

TEST(PixelFormats, OfHeaders) {
  // Builds a 40-byte bitmap header with the bit count at offset 14, compression at 16 and colours
  // used at 32.
  const auto header = [](int Bits, int Compression, int ColorsUsed = 0) {
    Bytes h(40, 0);
    PutLE(h.data() + 14, Bits, 2);
    PutLE(h.data() + 16, Compression, 4);
    PutLE(h.data() + 32, ColorsUsed, 4);
    return h;
  };
  const struct {
    int Bits, Compression;
    TPixelFormat Format;
    int Colors, BitsBack;
  } cases[] = {{1, 0, pf1bit, 2, 1},    {4, 0, pf4bit, 16, 4},   {8, 0, pf8bit, 256, 8},
               {16, 0, pf15bit, 0, 16}, {16, 3, pf16bit, 0, 16}, {24, 0, pf24bit, 0, 24},
               {32, 0, pf32bit, 0, 32}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Bits);
    EXPECT_EQ(PixelFormatOfHeader(header(c.Bits, c.Compression)), c.Format);
    EXPECT_EQ(ColorsForPixelFormat(c.Format), c.Colors);
    EXPECT_EQ(BitsForPixelFormat(c.Format), c.BitsBack);
    EXPECT_EQ(ColorsOfHeader(header(c.Bits, c.Compression)), c.Colors);
  }
  // A nonzero colours-used field overrides the count implied by the bit depth.
  EXPECT_EQ(ColorsOfHeader(header(8, 0, 20)), 20);
  // Rejected: 16 bits with compression 1, 2 bits, 0 bits and a header shorter than 40 bytes.
  for (const Bytes &bad : {header(16, 1), header(2, 0), header(0, 0), Bytes(10, 0)})
    EXPECT_THROW(PixelFormatOfHeader(bad), EInvalidGraphic);
}

TEST(PictureFormatsTest, IconsAndCursorsAreRegisteredByExtension) {
  test::ResourceClassesScope classes;
  // Extensions match with or without a leading dot and in any case.
  ASSERT_NE(FindFileFormat("ico"), nullptr);
  EXPECT_EQ(FindFileFormat(".ICO")->Description, "Icons");
  EXPECT_EQ(FindFileFormat("CUR")->Description, "Cursors");
  EXPECT_EQ(FindFileFormat("xyz"), nullptr);

  test::TempTree tree;
  const Bytes ico = IcoBuilder().AddBitmap(16, 16, 4).Build();
  const auto file = tree.AddFile(
      "a.ico", std::string_view(reinterpret_cast<const char *>(ico.data()), ico.size()));
  TPicture picture;
  picture.LoadFromFile(file);
  EXPECT_NE(dynamic_cast<TExIcon *>(picture.Graphic()), nullptr);
  // Loading a file with an unknown extension throws and leaves the picture holding the icon loaded
  // before.
  try {
    picture.LoadFromFile(tree.AddFile("a.xyz", "x"));
    ADD_FAILURE();
  } catch (const EInvalidGraphic &e) {
    EXPECT_STREQ(e.what(), "Unknown picture file extension (.xyz)");
  }
  EXPECT_NE(dynamic_cast<TExIcon *>(picture.Graphic()), nullptr); // unchanged
}

TEST(BitmapResources, DefaultsAndRecognisedFiles) {
  test::ResourceClassesScope classes;
  auto bitmap = TResourceDetails::Create<TBitmapResourceDetails>(nullptr, 0, u"1", u"2");
  EXPECT_EQ(bitmap->Width(), 128);
  EXPECT_EQ(bitmap->Height(), 96);
  EXPECT_EQ(bitmap->PixelFormat(), pf24bit);
  // The default bitmap is 128 x 96 at 24 bits. Each 384-byte row is already a multiple of 4, so
  // the size is 40 + 36864.
  EXPECT_EQ(bitmap->Bytes().size(), 40u + 128 * 96 * 3);

  auto dib = TResourceDetails::Create<TDIBResourceDetails>(nullptr, 0, u"1", u"DIB");
  // The DIB form adds a 14-byte file header in front. AcceptsData needs that header, so the bare
  // bitmap data is rejected.
  EXPECT_EQ(dib->Bytes().size(), 14u + 40 + 128 * 96 * 3);
  EXPECT_EQ(dib->Width(), 128);
  EXPECT_TRUE(TDIBResourceDetails::AcceptsData(dib->Bytes()));
  EXPECT_FALSE(TDIBResourceDetails::AcceptsData(bitmap->Bytes()));

  // A .bmp file under a type of its own is recognised by its data.
  auto found = TResourceDetails::CreateResourceDetails(nullptr, 0, u"1", u"PICTURE", dib->Bytes());
  EXPECT_NE(dynamic_cast<TDIBResourceDetails *>(found.get()), nullptr);
}

} // namespace
} // namespace glyx
