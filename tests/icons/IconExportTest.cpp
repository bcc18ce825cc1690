// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Export of one image as an icon file, a bitmap or a PNG file, and the pictures drawn for it,
// checked against the reference compositor of the tests.
#include "icons/IconExport.h"
#include "icons/KIcon.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PngImage.h"
#include "support/AlphaImage.h"
#include "support/FileSizeLimit.h"
#include "support/GdiFixtures.h"
#include "support/IcoBuilder.h"
#include "support/ReferenceIcon.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::IcoBuilder;
using test::Rgb;
using test::RgbPicture;

// TColor is the form the export calls take; RedRgb is the same colour for comparing the pictures
// read back.
constexpr TColor Red = RGB(255, 0, 0);
const Rgb RedRgb = {255, 0, 0};

class IconExport : public test::GdiObjectsTest {
protected:
  // Directory for the files each test writes; its contents are also checked in the failed-save
  // test.
  test::TempTree FTree;
};

// Each kind of image, as its file stores it, with how it must look over red.
struct ImageCase {
  const char *Name;
  Bytes File;
  // The picture built by the tests' own compositor, independently of the export code.
  RgbPicture OverRed;
};

// A 32-bit image with alpha, a 4-bit image whose AND mask decides transparency, and a PNG. Both
// picture tests run over all three.
std::vector<ImageCase> ImageCases() {
  return {
      {"32-bit with half-transparent edges", test::AlphaIconFile(32, 32),
       test::ComposeRgba(32, 32, test::AlphaPixels(32, 32), RedRgb)},
      {"4-bit with a mask", IcoBuilder().AddBitmap(24, 20, 4, 5).Build(),
       test::ComposeBitmapImage(test::BitmapImageBytes(24, 20, 4, 5), RedRgb)},
      {"PNG 48 x 48", IcoBuilder().AddPng(48, 48, 3).Build(),
       test::ComposeRgba(48, 48, test::PngImagePixels(48, 48, 3), RedRgb)},
  };
}

TEST_F(IconExport, IconToBitmapComposesEveryKindOverTheColourAtItsOwnSize) {
  for (const ImageCase &c : ImageCases()) {
    SCOPED_TRACE(c.Name);
    TKIcon icon;
    test::LoadIcon(icon, c.File);
    TBitmap bitmap;
    IconToBitmap(icon, 0, Red, bitmap);
    const RgbPicture picture = test::ReadBitmap(bitmap.Handle());
    EXPECT_EQ(picture.Width, c.OverRed.Width);
    EXPECT_EQ(picture.Height, c.OverRed.Height); // no extra row
    // Up to 1 per channel is allowed for rounding in the blend.
    EXPECT_LE(test::MaxChannelDifference(picture, c.OverRed), 1);
  }
}

TEST_F(IconExport, HalfTransparentEdgesBlendWithTheColour) {
  TKIcon icon;
  test::LoadIcon(icon, test::AlphaIconFile(32, 32));
  TBitmap bitmap;
  IconToBitmap(icon, 0, Red, bitmap);
  const RgbPicture picture = test::ReadBitmap(bitmap.Handle());
  EXPECT_EQ(picture.At(0, 0), RedRgb); // transparent border
  // Alpha 128 at (2, 16): about half the pixel's own colour, half red.
  const Bytes rgba = test::AlphaPixels(32, 32);
  // Row 16 of a 32-pixel-wide picture, column 2, at 4 bytes a pixel: byte 4 * (512 + 2) = 2056.
  const std::uint8_t *own = &rgba[4 * (16 * 32 + 2)];
  ASSERT_EQ(own[3], 128);
  // For example, an own red of 100 gives about (100 + 255) / 2 = 177. Green and blue have red's 0
  // as their other half.
  EXPECT_NEAR(picture.At(2, 16)[0], (own[0] + 255) / 2, 1);
  EXPECT_NEAR(picture.At(2, 16)[1], own[1] / 2, 1);
  EXPECT_NEAR(picture.At(2, 16)[2], own[2] / 2, 1);
}

TEST_F(IconExport, SaveAsIconWritesTheOneImageAsItIsStored) {
  TKIcon icon;
  test::LoadIcon(icon, IcoBuilder().AddBitmap(16, 16, 4, 2).AddPng(48, 48, 3).Build());
  icon.SetCursor(true); // a cursor's image still becomes an icon file
  for (int i = 0; i < 2; ++i) {
    const fs::path file = FTree.Path("image" + std::to_string(i) + ".ico");
    // The options are left empty, since an icon file is written without drawing over a colour.
    SaveIconImage(icon, i, TImageFileKind::Icon, {}, file);
    TKIcon again;
    again.LoadFromFile(file);
    ASSERT_EQ(again.IconCount(), 1);
    // The saved file is an icon, even though the image came from a cursor.
    EXPECT_FALSE(again.Cursor());
    // A bitmap image must keep its XOR and AND bytes unchanged, and a PNG image its pixels.
    const TKIconData want = icon.GetIconData(i), got = again.GetIconData(0);
    EXPECT_EQ(got.IsPNG, want.IsPNG);
    EXPECT_EQ(got.Bpp, want.Bpp);
    EXPECT_EQ(again.Dimensions(0), icon.Dimensions(i));
    if (want.IsPNG) {
      EXPECT_TRUE(std::equal(got.PNG->Pixels().begin(), got.PNG->Pixels().end(),
                             want.PNG->Pixels().begin(), want.PNG->Pixels().end()));
    } else {
      EXPECT_EQ(Bytes(got.pXOR, got.pXOR + got.pXORSize),
                Bytes(want.pXOR, want.pXOR + want.pXORSize));
      EXPECT_EQ(Bytes(got.pAND, got.pAND + got.pANDSize),
                Bytes(want.pAND, want.pAND + want.pANDSize));
    }
  }
}

TEST_F(IconExport, BitmapAndPngFilesHoldThePictureOverTheColour) {
  for (const ImageCase &c : ImageCases()) {
    SCOPED_TRACE(c.Name);
    TKIcon icon;
    test::LoadIcon(icon, c.File);
    const fs::path bmp = FTree.Path("out.bmp"), png = FTree.Path("out.png");
    // Options of the colour and false: drawn over red, with no transparency kept.
    SaveIconImage(icon, 0, TImageFileKind::Bitmap, {Red, false}, bmp);
    SaveIconImage(icon, 0, TImageFileKind::Png, {Red, false}, png);

    TBitmap bitmap;
    bitmap.LoadFromFile(bmp);
    // The bitmap is written without an alpha channel.
    EXPECT_EQ(bitmap.PixelFormat(), pf24bit);
    EXPECT_LE(test::MaxChannelDifference(test::ReadBitmap(bitmap.Handle()), c.OverRed), 1);

    TPngImage picture;
    picture.LoadFromFile(png);
    RgbPicture pixels{picture.Width(), picture.Height(), {}};
    for (std::size_t i = 0; i < picture.Pixels().size(); i += 4) {
      // Without transparency every pixel of the PNG is opaque.
      EXPECT_EQ(picture.Pixels()[i + 3], 255);
      pixels.Pixels.push_back(
          {picture.Pixels()[i], picture.Pixels()[i + 1], picture.Pixels()[i + 2]});
    }
    EXPECT_LE(test::MaxChannelDifference(pixels, c.OverRed), 1);
  }
}

TEST_F(IconExport, ATransparentPngKeepsTheImagesOwnAlpha) {
  TKIcon icon;
  test::LoadIcon(icon, test::AlphaIconFile(32, 32));
  const fs::path file = FTree.Path("clear.png");
  SaveIconImage(icon, 0, TImageFileKind::Png, {Red, true}, file);
  TPngImage picture;
  picture.LoadFromFile(file);
  const Bytes rgba = test::AlphaPixels(32, 32);
  ASSERT_EQ(picture.Pixels().size(), rgba.size());
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    ASSERT_EQ(picture.Pixels()[i + 3], rgba[i + 3]) << i / 4;
    // The colour of a fully transparent pixel is not checked; only the alpha must match there.
    if (rgba[i + 3] != 0) {
      EXPECT_TRUE(std::equal(rgba.begin() + i, rgba.begin() + i + 3, picture.Pixels().begin() + i));
    }
  }
}

// A 32-bit image is exported as it is drawn: with any alpha, by its alpha alone (the mask of
// icons made from soft-edged pictures is set where the alpha is low but not 0); with none, its
// mask decides and the rest is opaque.
TEST_F(IconExport, ATransparentPngOfA32BitImageFollowsItsAlphaOrElseItsMask) {
  const Bytes rgba = test::AlphaPixels(24, 24);
  std::vector<bool> lowAlpha;
  Bytes noAlpha = rgba, ownAlpha, maskAlpha;
  for (std::size_t i = 3; i < rgba.size(); i += 4) {
    // The mask is set where the alpha is below 64. With alpha present, a pixel of alpha 40 must
    // still export as 40, and one of 200 as 200.
    lowAlpha.push_back(rgba[i] < 64);
    // With every alpha zeroed, the mask alone decides: alpha 40 becomes 0 (mask set) and alpha 200
    // becomes 255.
    noAlpha[i] = 0;
    ownAlpha.push_back(rgba[i]);
    maskAlpha.push_back(rgba[i] < 64 ? 0 : 255);
  }
  struct Case {
    const char *Name;
    Bytes Pixels;
    Bytes Expected; // alpha of each pixel
  };
  const Case cases[] = {{"mask set where alpha is low", rgba, ownAlpha},
                        {"alpha all 0", noAlpha, maskAlpha}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    TKIcon icon;
    test::LoadIcon(icon,
                   IcoBuilder()
                       .AddRaw(test::Bitmap32ImageBytes(24, 24, c.Pixels, lowAlpha), 24, 24, 32)
                       .Build());
    const fs::path file = FTree.Path("soft.png");
    SaveIconImage(icon, 0, TImageFileKind::Png, {Red, true}, file);
    TPngImage picture;
    picture.LoadFromFile(file);
    ASSERT_EQ(picture.Pixels().size(), rgba.size());
    for (std::size_t i = 0; i < rgba.size(); i += 4)
      ASSERT_EQ(picture.Pixels()[i + 3], c.Expected[i / 4]) << i / 4;
  }
}

TEST_F(IconExport, AFailedSaveLeavesThePreviousFile) {
  TKIcon icon;
  test::LoadIcon(icon, IcoBuilder().AddPng(256, 256, 4).Build());
  const fs::path file = test::WriteFile(FTree.Path("kept.png"), Bytes(100, 7));
  // The icon holds only image 0, so index 1 fails before anything is written.
  EXPECT_THROW(SaveIconImage(icon, 1, TImageFileKind::Png, {}, file), Exception);

  // The file-size limit makes the write fail as a full disk would.
  {
    // Each export of the 256 x 256 image is larger than 1024 bytes, so every kind fails while
    // writing.
    const test::FileSizeLimit limit(1024);
    for (TImageFileKind kind : {TImageFileKind::Icon, TImageFileKind::Bitmap, TImageFileKind::Png})
      EXPECT_THROW(SaveIconImage(icon, 0, kind, {}, file), std::exception);
  }

  // The earlier bytes survive every failed save.
  EXPECT_EQ(test::ReadText(file), std::string(100, 7));
  std::vector<fs::path> content(fs::directory_iterator(FTree.Root()), {});
  // No partial or temporary file is left beside the kept one.
  EXPECT_EQ(content, std::vector<fs::path>{file});
}

TEST_F(IconExport, APngThatCannotBeDecodedFailsAsAPictureAndIsKeptAsAnIcon) {
  Bytes broken = test::PngImageBytes(32, 32);
  // Flipping bits near the end damages the compressed data but leaves the signature and header
  // readable, so the image still loads as a PNG.
  broken[broken.size() - 30] ^= 0x55; // inside the compressed data
  TKIcon icon;
  test::LoadIcon(icon, IcoBuilder().AddRaw(broken, 32, 32, 32).Build());
  for (TImageFileKind kind : {TImageFileKind::Bitmap, TImageFileKind::Png})
    for (bool transparent : {false, true}) {
      const fs::path file = FTree.Path("broken.picture");
      try {
        SaveIconImage(icon, 0, kind, {Red, transparent}, file);
        ADD_FAILURE() << "written";
      } catch (const Exception &e) {
        // The error must come from decoding, not the message for an image without a picture.
        EXPECT_STRNE(e.what(), "The image holds no picture");
      }
      EXPECT_FALSE(fs::exists(file));
    }
  const fs::path ico = FTree.Path("broken.ico");
  // Saving as an icon copies the stored bytes without decoding them, so the damaged PNG is still
  // written.
  SaveIconImage(icon, 0, TImageFileKind::Icon, {}, ico);
  TKIcon again;
  again.LoadFromFile(ico);
  const TKIconImageInfo info = again.ImageInfo(0);
  // The saved image keeps width 32, the byte count of the damaged data, and its PNG flag.
  EXPECT_EQ((std::vector<int>{info.Width, info.BytesInRes, info.IsPNG}),
            (std::vector<int>{32, static_cast<int>(broken.size()), true}));
}

// The icon name is the file name without its last extension, then an underscore and the index. The
// file kind is chosen by the last extension, in any letter case, and a name without a dot has
// none.
TEST(IconExportNames, FileNamesKeepEveryDotButTheLast) {
  EXPECT_EQ(IconFileName("/x/lib.dll", 0), "lib_0.ico");
  EXPECT_EQ(IconFileName("/x/my.icons.dll", 2), "my.icons_2.ico");
  EXPECT_EQ(ImageFileKindOf("a.ICO"), TImageFileKind::Icon);
  EXPECT_EQ(ImageFileKindOf("a.b.Bmp"), TImageFileKind::Bitmap);
  EXPECT_EQ(ImageFileKindOf("a.png"), TImageFileKind::Png);
  EXPECT_EQ(ImageFileKindOf("a.gif"), std::nullopt);
  EXPECT_EQ(ImageFileKindOf("png"), std::nullopt);
}

} // namespace
} // namespace glyx
