// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Drawing the icon container and making icon handles from its images.
#include "icons/KIcon.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibSection.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/IconHandle.h"
#include "platform/gdi/OwnedBitmap.h"
#include "platform/graphics/Bitmap.h"
#include "support/GdiFixtures.h"
#include "support/IcoBuilder.h"
#include "support/ReferenceIcon.h"

#include <gtest/gtest.h>

namespace glyx {
namespace {

using test::Bytes;
using test::IcoBuilder;
using test::Rgb;
using test::RgbPicture;

// The three channels differ, so a swapped red and blue in any composite changes the result.
constexpr Rgb Blue = {43, 87, 154};

// A 32-bit canvas of one colour.
struct Canvas {
  TBitmap Bitmap;
  // Fills the whole bitmap with the brush, so any pixel that a draw leaves alone reads back as
  // Color.
  Canvas(int Width, int Height, Rgb Color) {
    Bitmap.SetSize(Width, Height);
    Bitmap.Canvas().SetBrushColor(RGB(Color[0], Color[1], Color[2]));
    Bitmap.Canvas().FillRect({0, 0, Width, Height});
  }
  RgbPicture Pixels() const { return test::ReadBitmap(Bitmap.Handle()); }
};

// One 32-bit icon built pixel by pixel: B, G, R, A bytes top-down and mask bits (1 = transparent).
Bytes Image32(int Width, int Height, const std::vector<std::array<std::uint8_t, 4>> &Bgra,
              const std::vector<bool> &Transparent) {
  // The buffer is a 40-byte header, then Width*Height*4 colour bytes stored bottom-up, then mask
  // rows padded to 4 bytes. For Width 4, andRow is (4+31)/32*4 = 4.
  Bytes image = test::BitmapImageBytes(Width, Height, 32);
  const std::size_t andAt = 40 + std::size_t(Width) * Height * 4;
  const std::size_t andRow = std::size_t((Width + 31) / 32 * 4);
  // Clears whatever mask BitmapImageBytes wrote, so only the pixels listed in Transparent are set.
  std::fill(image.begin() + andAt, image.end(), 0);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      const std::size_t i = std::size_t(y) * Width + x;
      // DIB rows are stored bottom-up, so caller row y lands in stored row Height-1-y. The mask
      // bit 0x80>>(x%8) makes the leftmost pixel the high bit.
      const std::size_t stored = std::size_t(Height - 1 - y);
      std::copy(Bgra[i].begin(), Bgra[i].end(), image.begin() + 40 + (stored * Width + x) * 4);
      if (Transparent[i])
        image[andAt + stored * andRow + x / 8] |= std::uint8_t(0x80 >> (x % 8));
    }
  return image;
}

// The image as icon editors store it: black (colour 0 made black, alpha 0) under the mask.
Bytes WellFormed(Bytes Image) {
  // Reads the BITMAPINFOHEADER fields: width from bytes 4-5, and height from bytes 8-9 halved
  // because an icon header counts the colour and mask rows together. The bit depth comes from byte
  // 14.
  const int width = static_cast<int>(Image[4] | Image[5] << 8);
  const int height = static_cast<int>(Image[8] | Image[9] << 8) / 2;
  const int bpp = Image[14];
  const std::size_t colors = bpp <= 8 ? std::size_t{1} << bpp : 0;
  // Indexed images get palette entry 0 set to black (bytes 40-42 are B, G, R). Clearing a masked
  // pixel's bits then selects black.
  if (colors)
    std::fill(Image.begin() + 40, Image.begin() + 43, 0);
  // Rows are padded to 32 bits. For example, width 32 at 4 bpp is 128 bits, so 16 bytes. The mask
  // follows the height colour rows.
  const std::size_t xorAt = 40 + 4 * colors, xorRow = std::size_t((width * bpp + 31) / 32 * 4);
  const std::size_t andAt = xorAt + xorRow * height, andRow = std::size_t((width + 31) / 32 * 4);
  // For every pixel set in the mask, zeroes its bpp colour bits. That gives index 0 (black) for
  // indexed depths, and black with alpha 0 for 32 bpp.
  for (int row = 0; row < height; ++row)
    for (int x = 0; x < width; ++x)
      if (Image[andAt + row * andRow + x / 8] & (0x80 >> (x % 8)))
        for (int bit = x * bpp; bit < (x + 1) * bpp; ++bit)
          Image[xorAt + row * xorRow + bit / 8] &= std::uint8_t(~(0x80 >> (bit % 8)));
  return Image;
}

void LoadImage(TKIcon &Icon, const Bytes &Image, int Width, int Height, int Bpp) {
  test::IcoEntry entry;
  entry.Data = Image;
  // The directory stores sizes as single bytes, so a 256-pixel image wraps to 0 here, as the ICO
  // format expects.
  entry.Width = static_cast<std::uint8_t>(Width);
  entry.Height = static_cast<std::uint8_t>(Height);
  entry.BitCount = static_cast<std::uint16_t>(Bpp);
  test::LoadIcon(Icon, IcoBuilder().Add(entry).Build());
}

class DrawTest : public test::GdiObjectsTest {};

// ---- Agreement with the reference compositor

struct DepthCase {
  int Bpp;
  int Width;
  int Height;
};

class DrawAgreesWithReference : public DrawTest, public testing::WithParamInterface<DepthCase> {};

// Draws unstretched at the image's own size. The live GDI object count must not change across the
// draw, and the result must be within 1 per channel of the reference compositor.
TEST_P(DrawAgreesWithReference, UnstretchedOverAColour) {
  const DepthCase c = GetParam();
  const Bytes image = test::BitmapImageBytes(c.Width, c.Height, c.Bpp, 7);
  {
    TKIcon icon;
    LoadImage(icon, image, c.Width, c.Height, c.Bpp);
    Canvas canvas(c.Width, c.Height, Blue);
    const std::size_t before = GdiLiveObjectCount();
    canvas.Bitmap.Canvas().Draw(0, 0, icon);
    EXPECT_EQ(GdiLiveObjectCount(), before);
    EXPECT_LE(test::MaxChannelDifference(canvas.Pixels(), test::ComposeBitmapImage(image, Blue)),
              1);
  }
}

// Covers 13x7, whose rows need padding (13 pixels at 4 bpp is 52 bits, padded to 8 bytes), and
// 256x256, whose directory size wraps to 0.
INSTANTIATE_TEST_SUITE_P(Depths, DrawAgreesWithReference,
                         testing::Values(DepthCase{1, 32, 32}, DepthCase{4, 16, 16},
                                         DepthCase{8, 32, 32}, DepthCase{16, 16, 16},
                                         DepthCase{24, 32, 32}, DepthCase{32, 32, 32},
                                         DepthCase{32, 13, 7}, DepthCase{4, 13, 7},
                                         DepthCase{1, 48, 48}, DepthCase{32, 256, 256}),
                         [](const auto &Info) {
                           // Names each case as in "4bit13x7".
                           return std::to_string(Info.param.Bpp) + "bit" +
                                  std::to_string(Info.param.Width) + "x" +
                                  std::to_string(Info.param.Height);
                         });

TEST_F(DrawTest, A32BitImageWithoutMaskAgreesWithReference) {
  Bytes image = test::BitmapImageBytes(16, 16, 32, 7);
  // Truncating after 40 + 16*16*4 = 1064 bytes removes the AND mask entirely. The image must still
  // draw like the reference.
  image.resize(40 + 16 * 16 * 4);
  TKIcon icon;
  LoadImage(icon, image, 16, 16, 32);
  Canvas canvas(16, 16, Blue);
  canvas.Bitmap.Canvas().Draw(0, 0, icon);
  EXPECT_LE(test::MaxChannelDifference(canvas.Pixels(), test::ComposeBitmapImage(image, Blue)), 1);
}

TEST_F(DrawTest, PngImageAgreesWithReference) {
  TKIcon icon;
  test::LoadIcon(icon, IcoBuilder().AddPng(48, 48, 3).Build());
  Canvas canvas(48, 48, Blue);
  canvas.Bitmap.Canvas().Draw(0, 0, icon);
  // A PNG image must match the RGBA composite exactly, with no rounding allowance.
  EXPECT_EQ(test::MaxChannelDifference(
                canvas.Pixels(), test::ComposeRgba(48, 48, test::PngImagePixels(48, 48, 3), Blue)),
            0);
}

// ---- The arithmetic of the styles

TEST_F(DrawTest, HalfAlphaOverBlackKeepsHalfTheColour) {
  TKIcon icon;
  LoadImage(icon, Image32(1, 1, {{200, 100, 255, 128}}, {false}), 1, 1, 32);
  Canvas canvas(1, 1, {0, 0, 0});
  canvas.Bitmap.Canvas().Draw(0, 0, icon);
  // BGRA {200,100,255} at alpha 128 weighs the source by alpha+1 = 129. Over black, that gives R
  // 255*129>>8 = 128, G 50 and B 100.
  EXPECT_EQ(canvas.Pixels().At(0, 0), (Rgb{129 * 255 >> 8, 129 * 100 >> 8, 129 * 200 >> 8}));
}

TEST(BlendLine, BlendsEachChannelAndKeepsTheDestinationAlpha) {
  // Three BGRA pixels with alpha 0, 255 and 128. The first leaves dest at 90, and the second
  // replaces it with the source.
  const std::uint8_t source[] = {10, 20, 30, 0, 200, 100, 50, 255, 255, 255, 255, 128};
  std::uint8_t dest[] = {90, 90, 90, 7, 0, 0, 0, 8, 0, 0, 0, 9};
  BlendLine(source, dest, 3);
  // The third blends 255 over 0 to 128. Each destination alpha (7, 8, 9) survives untouched.
  const std::uint8_t expected[] = {90, 90, 90, 7, 200, 100, 50, 8, 128, 128, 128, 9};
  EXPECT_TRUE(std::equal(std::begin(dest), std::end(dest), std::begin(expected)));
}

TEST_F(DrawTest, FourStylesOfA32BitImage) {
  // Pixel 0: opaque red; 1: half-transparent green; 2: opaque blue that the mask calls
  // transparent (alpha rules: it shows); 3: alpha 0, unmasked.
  const Bytes image =
      Image32(4, 1, {{0, 0, 255, 255}, {0, 255, 0, 128}, {255, 0, 0, 255}, {9, 9, 9, 0}},
              {false, false, true, false});
  const Rgb bg = {10, 20, 30};
  struct Case {
    TKIconDrawStyle Style;
    std::vector<Rgb> Expected;
  };
  // The source is weighted by alpha+1 = 129 and the background by 128. Green is (129*255 +
  // 128*20)>>8 = 138, red 128*10>>8 = 5, and blue 15.
  const Rgb half = {(128 * 10) >> 8, (129 * 255 + 128 * 20) >> 8, (128 * 30) >> 8};
  // With real alpha, Normal and NoMask agree because the mask is ignored. MaskOnly paints masked
  // pixels white and the rest black. AlphaChannel shows 255 minus alpha as grey: alpha 128 gives
  // 127, alpha 0 gives 255.
  const Case cases[] = {
      {idsNormal, {{255, 0, 0}, half, {0, 0, 255}, bg}},
      {idsNoMask, {{255, 0, 0}, half, {0, 0, 255}, bg}},
      {idsMaskOnly, {{0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {0, 0, 0}}},
      {idsAlphaChannel, {{0, 0, 0}, {127, 127, 127}, {0, 0, 0}, {255, 255, 255}}},
  };
  for (const Case &c : cases) {
    TKIcon icon;
    LoadImage(icon, image, 4, 1, 32);
    icon.SetIconDrawStyle(c.Style);
    Canvas canvas(4, 1, bg);
    canvas.Bitmap.Canvas().Draw(0, 0, icon);
    const RgbPicture out = canvas.Pixels();
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(out.At(x, 0), c.Expected[x]) << "style " << c.Style << " pixel " << x;
  }
}

TEST_F(DrawTest, A32BitImageWithoutAlphaIsOpaqueAndCutByItsMask) {
  // Old-style 32-bit images leave every alpha byte 0: the mask decides, stretched or not, and
  // where it is set the colour is XORed with the background, as the platform draws it.
  const Bytes image = Image32(2, 1, {{0, 0, 255, 0}, {0, 255, 0, 0}}, {false, true});
  const Rgb bg = {10, 20, 30};
  // Only green differs from the background, because the masked pixel's colour {0,255,0} is XORed
  // onto {10,20,30}.
  const Rgb xored = {10, 20 ^ 255, 30};
  struct Case {
    TKIconDrawStyle Style;
    TRect Rect;
    std::vector<Rgb> Expected; // the top row
  };
  // The third case stretches 2x1 to 4x2, so each source pixel covers two columns, and the XOR
  // under the mask survives stretching.
  const Case cases[] = {
      {idsNormal, {0, 0, 2, 1}, {{255, 0, 0}, xored}},
      {idsNoMask, {0, 0, 2, 1}, {{255, 0, 0}, {0, 255, 0}}},
      {idsNormal, {0, 0, 4, 2}, {{255, 0, 0}, {255, 0, 0}, xored, xored}},
  };
  for (const Case &c : cases) {
    TKIcon icon;
    LoadImage(icon, image, 2, 1, 32);
    icon.SetIconDrawStyle(c.Style);
    Canvas canvas(c.Rect.Width(), c.Rect.Height(), bg);
    canvas.Bitmap.Canvas().StretchDraw(c.Rect, icon);
    const RgbPicture out = canvas.Pixels();
    for (int x = 0; x < c.Rect.Width(); ++x)
      EXPECT_EQ(out.At(x, 0), c.Expected[x]) << "style " << c.Style << " pixel " << x;
  }
}

TEST_F(DrawTest, StretchedAlphaImageIgnoresItsMask) {
  // Half-opaque edge pixels that the producer marked transparent in the mask stay visible.
  const Bytes image = Image32(2, 1, {{0, 0, 255, 255}, {0, 0, 255, 128}}, {false, true});
  TKIcon icon;
  LoadImage(icon, image, 2, 1, 32);
  Canvas canvas(4, 2, {0, 0, 0});
  canvas.Bitmap.Canvas().StretchDraw({0, 0, 4, 2}, icon);
  // Pixel (3,1) comes from source pixel 1, red at alpha 128. Over black it gives 129*255>>8 = 128,
  // even though its mask bit is set.
  EXPECT_EQ(canvas.Pixels().At(3, 1), (Rgb{129 * 255 >> 8, 0, 0}));
}

TEST_F(DrawTest, LowerDepthsShowTheirStoredColourWithoutTheMask) {
  Bytes image = test::BitmapImageBytes(8, 8, 4, 3);
  // Colour 0 is a known grey; every pixel uses it; the left half is transparent.
  image[40] = image[41] = image[42] = 77;
  // The colour bits start after the 40-byte header and 16 palette entries of 4 bytes (64). Eight
  // rows of 8 pixels at 4 bits are 32 bytes, all zeroed here, so every pixel is index 0.
  const std::size_t xorAt = 40 + 64;
  std::fill(image.begin() + xorAt, image.begin() + xorAt + 32, 0);
  for (int row = 0; row < 8; ++row) {
    // Mask rows follow the 32 colour bytes, and each is padded to 4 bytes. 0xF0 sets the left four
    // pixels transparent.
    const std::size_t at = xorAt + 32 + 4 * row;
    image[at] = 0xF0;
    image[at + 1] = image[at + 2] = image[at + 3] = 0;
  }
  const Rgb bg = {200, 10, 10};
  for (const TKIconDrawStyle style : {idsNormal, idsNoMask, idsAlphaChannel}) {
    TKIcon icon;
    LoadImage(icon, image, 8, 8, 4);
    icon.SetIconDrawStyle(style);
    Canvas canvas(8, 8, bg);
    canvas.Bitmap.Canvas().Draw(0, 0, icon);
    const RgbPicture out = canvas.Pixels();
    // Only Normal honours the mask of a lower-depth image. NoMask and AlphaChannel show the stored
    // grey.
    EXPECT_EQ(out.At(1, 3), style == idsNormal ? bg : (Rgb{77, 77, 77})) << style;
    EXPECT_EQ(out.At(6, 3), (Rgb{77, 77, 77})) << style;
  }
}

// ---- Stretching, centring, all images

TEST_F(DrawTest, StretchingFillsTheRectangleAndCentringKeepsTheSize) {
  const Bytes image = test::BitmapImageBytes(16, 16, 32, 5);
  const RgbPicture reference = test::ComposeBitmapImage(image, Blue);
  for (const bool stretch : {true, false}) {
    TKIcon icon;
    LoadImage(icon, image, 16, 16, 32);
    icon.SetStretchEnabled(stretch);
    Canvas canvas(40, 40, Blue);
    canvas.Bitmap.Canvas().StretchDraw({4, 4, 36, 36}, icon);
    const RgbPicture out = canvas.Pixels();
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // Stretching 16 to 32 doubles each pixel, hence x/2. Centring offsets by (32-16)/2 = 8 and
        // leaves the border at Blue.
        const Rgb expected = stretch                                  ? reference.At(x / 2, y / 2)
                             : (x >= 8 && x < 24 && y >= 8 && y < 24) ? reference.At(x - 8, y - 8)
                                                                      : Blue;
        const Rgb got = out.At(4 + x, 4 + y);
        for (int c = 0; c < 3; ++c)
          ASSERT_LE(std::abs(got[c] - expected[c]), 1)
              << (stretch ? "stretched " : "centred ") << x << "," << y;
      }
    // Pixel (3,3) lies outside the target rectangle {4,4,36,36}, so nothing may be drawn there.
    EXPECT_EQ(out.At(3, 3), Blue);
  }
}

TEST_F(DrawTest, StretchedLowerDepthsAndStylesKeepTheirPixels) {
  const Bytes image = test::BitmapImageBytes(16, 16, 4, 9);
  TKIcon icon;
  LoadImage(icon, image, 16, 16, 4);
  Canvas canvas(48, 48, Blue);
  canvas.Bitmap.Canvas().StretchDraw({0, 0, 48, 48}, icon);
  const RgbPicture reference = test::ComposeBitmapImage(image, Blue);
  const RgbPicture out = canvas.Pixels();
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x)
      ASSERT_EQ(out.At(x, y), reference.At(x / 3, y / 3)) << x << "," << y;
}

TEST_F(DrawTest, DisplayAllPlacesTheImagesInARow) {
  TKIcon icon;
  test::LoadIcon(icon, IcoBuilder()
                           .AddBitmap(16, 16, 32, 1)
                           .AddBitmap(32, 32, 32, 2)
                           .AddBitmap(48, 48, 32, 3)
                           .Build());
  icon.SetDisplayHorz(true);
  icon.SetDisplayAll(true);
  // Widths 16+32+48 = 96, plus two 2-pixel gaps, make 100. The height is the tallest image, 48.
  ASSERT_EQ(icon.Width(), 100);
  ASSERT_EQ(icon.Height(), 48);
  Canvas canvas(100, 48, Blue);
  canvas.Bitmap.Canvas().Draw(0, 0, icon);
  const RgbPicture out = canvas.Pixels();
  // Offsets follow from the gaps: 0, 16+2 = 18, and 18+32+2 = 52.
  const int offsets[] = {0, 18, 52};
  for (int i = 0; i < 3; ++i) {
    const RgbPicture reference = test::ComposeBitmapImage(
        test::BitmapImageBytes(16 * (i + 1), 16 * (i + 1), 32, i + 1), Blue);
    for (int y = 0; y < reference.Height; ++y)
      for (int x = 0; x < reference.Width; ++x)
        for (int c = 0; c < 3; ++c)
          ASSERT_LE(std::abs(out.At(offsets[i] + x, y)[c] - reference.At(x, y)[c]), 1)
              << "image " << i;
  }
  EXPECT_EQ(out.At(17, 0), Blue); // the spacing
  EXPECT_EQ(out.At(0, 20), Blue); // below the first image
}

TEST_F(DrawTest, EmptyOrFailedContainersDrawNothing) {
  TKIcon icon;
  Canvas canvas(8, 8, Blue);
  // Drawing an empty container must leave the canvas untouched.
  canvas.Bitmap.Canvas().StretchDraw({0, 0, 8, 8}, icon);
  // A load that failed on its first image leaves only empty records.
  Bytes data = IcoBuilder().AddBitmap(8, 8, 4).Build();
  // Byte 8 of the first directory entry, after the 6-byte header, is the size-in-bytes field.
  // Flipping its low bit makes the load throw.
  data[6 + 8] ^= 1; // the byte count no longer fits
  EXPECT_THROW(test::LoadIcon(icon, data), Exception);
  icon.SetDisplayAll(true);
  // Even with DisplayAll, the records left by the failed load draw nothing, so the centre stays
  // Blue.
  icon.Draw(canvas.Bitmap.Canvas(), {0, 0, 8, 8});
  EXPECT_EQ(canvas.Pixels().At(4, 4), Blue);
}

// ---- Icon handles

TEST_F(DrawTest, CreateHandleIsAtTheDisplayDepth) {
  for (const int display : {32, 16, 8}) {
    SetDisplayBpp(display);
    TKIcon icon;
    test::LoadIcon(icon, IcoBuilder().AddBitmap(32, 32, 32).Build());
    const OwnedIcon handle(icon.CreateHandle());
    ASSERT_TRUE(handle.Get()) << display;
    ICONINFO info;
    ASSERT_TRUE(GetIconInfo(handle.Get(), info));
    // GetIconInfo returns colour and mask bitmaps that the caller must release. Wrapping them
    // keeps the fixture's object count balanced.
    const OwnedBitmap color(info.hbmColor), mask(info.hbmMask);
    BITMAP bm;
    ASSERT_TRUE(GetObject(color.Get(), bm));
    EXPECT_EQ(bm.bmBitsPixel, display);
    EXPECT_EQ(bm.bmWidth, 32);
  }
}

TEST_F(DrawTest, CreateHandleChoosesItsImage) {
  TKIcon icon;
  // An empty container yields a null handle.
  EXPECT_FALSE(icon.CreateHandle());
  test::LoadIcon(icon, IcoBuilder().AddBitmap(16, 16, 32).AddBitmap(32, 32, 32).Build());
  const auto widthOf = [](HICON Icon) {
    const OwnedIcon owned(Icon);
    return GdiLookup<IconObject>(Icon)->Width();
  };
  EXPECT_EQ(widthOf(icon.CreateHandle(-1)), 32); // the current image
  EXPECT_EQ(widthOf(icon.CreateHandle(0)), 16);
  icon.SetDisplayAll(true);
  // Index 5 is past the two images.
  EXPECT_EQ(widthOf(icon.CreateHandle(5)), 16); // with DisplayAll: image 0
}

TEST_F(DrawTest, CreateHandleOfAPngImageFails) {
  TKIcon icon;
  test::LoadIcon(icon, IcoBuilder().AddPng(64, 64).Build());
  try {
    icon.CreateHandle();
    FAIL() << "no error";
  } catch (const EOutOfResources &e) {
    // A PNG image cannot become an icon handle; the failure is reported as EOutOfResources with
    // this exact text.
    EXPECT_STREQ(e.what(), "GDI object could not be created.");
  }
}

// What the image list and the thumbnails do: a handle drawn with DrawIconEx looks like Draw.
TEST_F(DrawTest, HandleDrawnWithDrawIconExMatchesDraw) {
  for (const int bpp : {4, 8, 24, 32}) {
    TKIcon icon;
    // WellFormed blacks out masked pixels. DrawIconEx then ANDs the mask and XORs black, leaving
    // the background, so the handle path must match Draw with zero difference.
    LoadImage(icon, WellFormed(test::BitmapImageBytes(32, 32, bpp, 11)), 32, 32, bpp);
    Canvas drawn(32, 32, Blue), viaHandle(32, 32, Blue);
    drawn.Bitmap.Canvas().Draw(0, 0, icon);
    const OwnedIcon handle(icon.CreateHandle());
    ASSERT_TRUE(
        DrawIconEx(viaHandle.Bitmap.Canvas().Handle(), 0, 0, handle.Get(), 0, 0, DI_NORMAL));
    EXPECT_EQ(test::MaxChannelDifference(drawn.Pixels(), viaHandle.Pixels()), 0) << bpp;
  }
}

} // namespace
} // namespace glyx
