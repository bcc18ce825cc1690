// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Single-image import, export and editing of the icon container.
#include "icons/KGraphics.h"
#include "icons/KIcon.h"
#include "platform/gdi/DeviceBitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibSection.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/IconHandle.h"
#include "platform/gdi/OwnedBitmap.h"
#include "platform/graphics/Bitmap.h"
#include "support/IcoBuilder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace glyx {
namespace {

using test::IcoBuilder;

// Records the live GDI object count at SetUp and compares it at TearDown. Any bitmap or icon a
// test or TKIcon leaks fails the test.
class EditTest : public testing::Test {
protected:
  void SetUp() override { FObjects = GdiLiveObjectCount(); }
  void TearDown() override {
    EXPECT_EQ(GdiLiveObjectCount(), FObjects) << "a GDI object outlived the test";
  }
  std::size_t FObjects = 0;
};

// A 32-bit DIB section of Width x Height whose pixel (x, y) from the top is Pixel(x, y) (B, G,
// R, A as one word).
HBITMAP Dib32(int Width, int Height, const std::function<std::uint32_t(int, int)> &Pixel) {
  // A positive height makes the DIB bottom-up, hence row Height-1-y. 32-bit rows need no padding.
  BITMAPINFO info;
  info.bmiHeader.biWidth = Width;
  info.bmiHeader.biHeight = Height;
  info.bmiHeader.biBitCount = 32;
  std::uint8_t *bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(HDC{}, info, DIB_RGB_COLORS, &bits);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      // The word is stored little-endian. So 0x00102030 is B 0x30, G 0x20, R 0x10, A 0.
      const std::uint32_t value = Pixel(x, y);
      std::memcpy(bits + (std::size_t(Height - 1 - y) * Width + x) * 4, &value, 4);
    }
  return bitmap;
}

std::uint32_t PixelOf(const TKIconData &Image, int X, int Y) {
  std::uint32_t value = 0;
  // Assumes a 32-bit image. Rows of pXOR are bottom-up like the DIB.
  std::memcpy(&value, Image.pXOR + (std::size_t(Image.Height - 1 - Y) * Image.Width + X) * 4, 4);
  return value;
}

bool MaskBit(const TKIconData &Image, int X, int Y) {
  const std::size_t row = std::size_t(RowBytes(Image.Width, 1));
  // Mask rows are RowBytes(Width, 1) wide. Y is flipped to the bottom-up storage.
  return Image.pAND[(Image.Height - 1 - Y) * row + X / 8] & (0x80 >> (X % 8));
}

TEST_F(EditTest, AddCopiesTheBitmapsAndFillsAnEmptyAlpha) {
  for (const bool fullAlpha : {true, false}) {
    const OwnedBitmap color(Dib32(8, 8, [](int x, int y) { return 0x00102030u + x + 16 * y; }));
    const OwnedBitmap mask(CreateMaskBitmap(8, 8));
    TKIcon icon;
    icon.SetInHandleFullAlpha(fullAlpha);
    icon.Add({color.Get(), mask.Get()});
    ASSERT_EQ(icon.IconCount(), 1);
    const TKIconData image = icon.GetIconData(0);
    EXPECT_EQ(image.Bpp, 32);
    EXPECT_NE(image.hXOR, color.Get()); // copied, not adopted
    // The size is the 40-byte header, plus 8*8*4 = 256 colour bytes, plus 8 mask rows of 4 padded
    // bytes: 1096.
    EXPECT_EQ(image.BytesInRes, 40 + 8 * 8 * 4 + 8 * 4);
    // The source alpha is all zero. With full alpha on it becomes 0xFF, and otherwise it stays 0.
    // Pixel (3,5) is 0x00102030 + 3 + 5*16.
    EXPECT_EQ(PixelOf(image, 3, 5), (fullAlpha ? 0xFF000000u : 0u) | (0x00102030u + 3 + 80));
  }
}

TEST_F(EditTest, RejectedHandlesLeaveTheRecordAsItWas) {
  const OwnedBitmap color(Dib32(4, 4, [](int, int) { return 0xFF0000FFu; }));
  const OwnedBitmap mask(CreateMaskBitmap(4, 4));
  TKIcon icon;
  // True only for an Exception carrying exactly this message; any other outcome counts as not
  // rejected.
  const auto invalid = [](auto &&Call) {
    try {
      Call();
    } catch (const Exception &e) {
      return std::string(e.what()) == "Invalid icon bitmap handles";
    }
    return false;
  };
  EXPECT_TRUE(invalid([&] { icon.Add({color.Get(), HBITMAP{}}); }));
  EXPECT_TRUE(invalid([&] { icon.Add({HBITMAP{}, mask.Get()}); })); // no colour for a new record
  // Each rejected Add still leaves an empty record behind, hence a count of 2 with no colour data.
  EXPECT_EQ(icon.IconCount(), 2);
  EXPECT_FALSE(icon.GetIconData(1).iXOR);
  icon.SetHandles(0, {color.Get(), mask.Get()});
  const TKIconHandles own = icon.Handles(0);
  // Handing a record its own colour handle is rejected, and the record keeps its previous handles.
  EXPECT_TRUE(invalid([&] { icon.SetHandles(0, {own.hXOR, mask.Get()}); }));
  EXPECT_EQ(icon.Handles(0), own);
  icon.Insert(1, {color.Get(), mask.Get()});
  icon.Insert(-1, {color.Get(), mask.Get()});
  // Insert at 1 adds a record and Insert at -1 adds none, so the count is 3.
  EXPECT_EQ(icon.IconCount(), 3);
  EXPECT_TRUE(icon.GetIconData(1).iXOR);
  EXPECT_FALSE(icon.GetIconData(2).iXOR); // the rejected record moved up
}

TEST_F(EditTest, LoadFromHandleRoundTripsAndForcesADepth) {
  TKIcon source;
  test::LoadIcon(source, IcoBuilder().AddBitmap(32, 32, 32, 4).Build());
  const OwnedIcon handle(source.CreateHandle());
  const TKIconData original = source.GetIconData(0);

  TKIcon copy;
  copy.LoadFromHandle(handle.Get());
  ASSERT_EQ(copy.IconCount(), 1);
  const TKIconData image = copy.GetIconData(0);
  EXPECT_EQ(image.Bpp, 32);
  EXPECT_EQ(std::memcmp(image.pAND, original.pAND, std::size_t(original.pANDSize)), 0);
  // Alpha bytes that are all 0 would be filled; the random ones are not.
  EXPECT_EQ(std::memcmp(image.pXOR, original.pXOR, std::size_t(original.pXORSize)), 0);

  TKIcon eight;
  eight.SetInHandleBpp(8);
  eight.LoadFromHandle(handle.Get());
  const TKIconData image8 = eight.GetIconData(0);
  EXPECT_EQ(image8.Bpp, 8);
  // A forced 8-bit image carries a 40-byte header plus a 256-entry palette of 4 bytes: 1064.
  EXPECT_EQ(image8.iXORSize, 40 + 4 * 256);
  EXPECT_EQ(image8.iXOR->bmiColors.size(), 256u);
  EXPECT_EQ(image8.iXOR->bmiColors[215], (RGBQUAD{255, 255, 255, 0})); // the fixed palette
}

TEST_F(EditTest, MonochromeIconsAreRejected) {
  // A 16-pixel monochrome row is 2 bytes, so 16 rows need 32 bytes.
  const std::vector<std::uint8_t> bits(2 * 16, 0xF0);
  const OwnedIcon mono(CreateIcon(nullptr, 16, 16, 1, 1, bits, bits));
  ASSERT_TRUE(mono.Get());
  TKIcon icon;
  test::LoadIcon(icon, IcoBuilder().AddBitmap(16, 16, 4).Build());
  EXPECT_THROW(icon.LoadFromHandle(mono.Get()), Exception);
  // The failed load keeps the record count at 1 but leaves record 0 empty.
  EXPECT_EQ(icon.IconCount(), 1);
  EXPECT_FALSE(icon.GetIconData(0).iXOR);
  icon.LoadFromHandle(HICON{}); // nothing happens
  EXPECT_EQ(icon.IconCount(), 1);
}

TEST_F(EditTest, AddFromBitmapMakesBitmapOrPngImages) {
  TKIcon icon;
  TBitmap small, large;
  small.SetPixelFormat(pf8bit);
  small.SetSize(32, 32);
  large.SetSize(48, 48);
  icon.AddFromBitmap(&small);
  icon.AddFromBitmap(&large);
  // A null bitmap is ignored, so only two records exist.
  icon.AddFromBitmap(nullptr);
  ASSERT_EQ(icon.IconCount(), 2);
  EXPECT_FALSE(icon.GetIconData(0).IsPNG);
  // The 8-bit 32x32 bitmap becomes an 8-bit bitmap image, while the 48x48 one becomes a PNG image.
  EXPECT_EQ(icon.GetIconData(0).Bpp, 8);
  EXPECT_TRUE(icon.GetIconData(1).IsPNG);
  EXPECT_EQ(icon.GetIconData(1).PNG->Width(), 48);
}

TEST_F(EditTest, PngAndAlphaBitmapsRoundTrip) {
  TPngImage png;
  png.LoadFromBytes(test::PngImageBytes(24, 20, 6));
  TKIcon icon;
  icon.AddFromPng(&png);
  TKAlphaBitmap buffer;
  icon.CopyToAlphaBitmap(0, &buffer);
  icon.AddFromAlphaBitmap(&buffer);
  ASSERT_EQ(icon.IconCount(), 2);
  for (int i = 0; i < 2; ++i) {
    // The PNG is stored as a bitmap image, and its pixels must still come back identical.
    EXPECT_FALSE(icon.GetIconData(i).IsPNG);
    TPngImage out;
    icon.CopyToPng(i, &out);
    ASSERT_EQ(out.Width(), 24);
    EXPECT_TRUE(std::equal(out.Pixels().begin(), out.Pixels().end(), png.Pixels().begin())) << i;
  }
  EXPECT_FALSE(buffer.DirectCopy());
}

TEST_F(EditTest, CopyToBitmapGivesColourAndMask) {
  TKIcon icon;
  test::LoadIcon(icon, IcoBuilder().AddBitmap(16, 16, 4, 2).Build());
  TBitmap bitmap;
  icon.CopyToBitmap(0, &bitmap);
  EXPECT_EQ(bitmap.PixelFormat(), pf32bit);
  ASSERT_EQ(bitmap.Width(), 16);
  BITMAP mask;
  ASSERT_TRUE(GetObject(bitmap.MaskHandle(), mask));
  EXPECT_EQ(mask.bmBitsPixel, 1);
  const TKIconData image = icon.GetIconData(0);
  const std::vector<std::uint8_t> maskBits = GetBitmapPixels(bitmap.MaskHandle());
  // Mask rows of 16 pixels are padded to 4 bytes, 64 bytes for 16 rows. These are compared with
  // pAND in the same bottom-up order.
  ASSERT_EQ(maskBits.size(), 16u * 4);
  for (std::size_t row = 0; row < 16; ++row) // 16 pixels take 2 of the 4 bytes of a row
    for (std::size_t k = 0; k < 2; ++k)
      EXPECT_EQ(maskBits[4 * row + k], image.pAND[4 * row + k]) << row;
}

TEST_F(EditTest, MaskFromColorMakesThatColourTransparent) {
  // Background pixels (blue 200) on the left half; the pixel at (1, 1) has the colour but alpha.
  const OwnedBitmap color(Dib32(8, 4, [](int x, int y) {
    // The left half is blue 200 with alpha 0, except (1,1), which has alpha 0x80. The right half
    // is red 0xFF.
    return x < 4 ? (x == 1 && y == 1 ? 0x800000C8u : 0x000000C8u) : 0x00FF0000u;
  }));
  const OwnedBitmap mask(CreateMaskBitmap(8, 4));
  for (const bool hasAlpha : {false, true}) {
    TKIcon icon;
    // Keeps the alpha as stored, so pixel (1,1) is the only one with alpha.
    icon.SetInHandleFullAlpha(false);
    icon.Add({color.Get(), mask.Get()});
    icon.MaskFromColor(0, RGB(0, 0, 200), hasAlpha);
    const TKIconData image = icon.GetIconData(0);
    EXPECT_TRUE(MaskBit(image, 0, 0));
    EXPECT_FALSE(MaskBit(image, 5, 2));
    // Without hasAlpha, the colour match ignores alpha, so (1,1) is masked. With hasAlpha, a pixel
    // with nonzero alpha is not masked.
    EXPECT_EQ(MaskBit(image, 1, 1), !hasAlpha);
  }
  TKIcon icon;
  icon.Add({color.Get(), mask.Get()});
  icon.MaskFromColor(0, 0x01000000u | RGB(0, 0, 200), false); // a top byte matches nothing
  EXPECT_FALSE(MaskBit(icon.GetIconData(0), 0, 0));
}

struct ResizeCase {
  TKIconAlignStyle Align;
  TKIconDimension From, To;
  // Centring a 13x9 image into 6x20 gives Dx = (6-13)/2 = -3 (truncated) and Dy = (20-9)/2 = 5.
  int Dx, Dy; // where the old pixel (0, 0) lands (may be outside)
};

class Resize : public EditTest, public testing::WithParamInterface<ResizeCase> {};

TEST_P(Resize, MovesThePixelsAndMask) {
  const ResizeCase c = GetParam();
  for (const int bpp : {4, 24, 32}) {
    TKIcon icon;
    test::LoadIcon(icon, IcoBuilder().AddBitmap(c.From.Width, c.From.Height, bpp, 3).Build());
    icon.SetAlignStyle(c.Align);
    TBitmap before;
    // Copying through a 32-bit bitmap lets 4, 24 and 32 bpp be compared in one layout.
    icon.CopyToBitmap(0, &before);
    const std::vector<std::uint8_t> oldColor = GetBitmapPixels(before.Handle());
    const TKIconData old = icon.GetIconData(0);
    const std::vector<std::uint8_t> oldMask(old.pAND, old.pAND + old.pANDSize);

    icon.SetDimensions(0, c.To);
    const TKIconData image = icon.GetIconData(0);
    ASSERT_EQ(icon.Dimensions(0), c.To);
    EXPECT_EQ(image.pXORSize, BitmapBytes(c.To.Width, bpp, c.To.Height));
    TBitmap after;
    icon.CopyToBitmap(0, &after);
    const std::vector<std::uint8_t> newColor = GetBitmapPixels(after.Handle());
    // New pixels are zero bits: colour 0 of an indexed image, black otherwise.
    const RGBQUAD zero = bpp <= 8 ? image.iXOR->bmiColors[0] : RGBQUAD{};
    const std::uint8_t blank[] = {zero.rgbBlue, zero.rgbGreen, zero.rgbRed};
    for (int y = 0; y < c.To.Height; ++y)
      for (int x = 0; x < c.To.Width; ++x) {
        const int ox = x - c.Dx, oy = y - c.Dy;
        const bool inside = ox >= 0 && oy >= 0 && ox < c.From.Width && oy < c.From.Height;
        const std::size_t at = (std::size_t(c.To.Height - 1 - y) * c.To.Width + x) * 4;
        const std::size_t oldAt = (std::size_t(c.From.Height - 1 - oy) * c.From.Width + ox) * 4;
        for (int k = 0; k < 3; ++k)
          ASSERT_EQ(newColor[at + k], inside ? oldColor[oldAt + k] : blank[k])
              << bpp << " " << x << "," << y;
        const bool oldBit =
            inside &&
            oldMask[std::size_t(c.From.Height - 1 - oy) * RowBytes(c.From.Width, 1) + ox / 8] &
                (0x80 >> (ox % 8));
        // Pixels taken from the old image keep their mask bit. New pixels are always transparent.
        ASSERT_EQ(MaskBit(image, x, y), inside ? oldBit : true) << bpp << " " << x << "," << y;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Resize,
    testing::Values(ResizeCase{asCenter, {16, 16}, {32, 32}, 8, 8},
                    ResizeCase{asNone, {16, 16}, {32, 32}, 0, 0},
                    ResizeCase{asCenter, {32, 32}, {16, 16}, -8, -8},
                    ResizeCase{asCenter, {16, 16}, {16, 24}, 0, 4}, // a height-only change
                    ResizeCase{asCenter, {13, 9}, {6, 20}, -3, 5}));

TEST_F(EditTest, SizeSettersIgnoreWhatTheyCannotDo) {
  TKIcon icon;
  test::LoadIcon(icon, IcoBuilder().AddBitmap(16, 16, 8).AddPng(64, 64).Build());
  const HBITMAP before = icon.Handles(0).hXOR;
  icon.SetDimensions(0, {16, 16}); // unchanged
  // A zero dimension is ignored, as is SetWidths on index 7, which does not exist. Colour handle 0
  // must stay the same object.
  icon.SetDimensions(0, {0, 16});
  icon.SetWidths(7, 20);
  EXPECT_EQ(icon.Handles(0).hXOR, before);
  icon.SetHeights(0, 20);
  EXPECT_EQ(icon.Dimensions(0), (TKIconDimension{16, 20}));
  icon.SetDimensions(1, {32, 32}); // a PNG image keeps its pixels
  EXPECT_EQ(icon.GetIconData(1).PNG->Width(), 64);
  icon.SetOptimalIcon(false);
  // With the optimal choice off and index 0 current, SetWidth resizes image 0 to 24x20.
  icon.SetCurrentIndex(0);
  icon.SetWidth(24);
  EXPECT_EQ(icon.Dimensions(0), (TKIconDimension{24, 20}));
  icon.SetDisplayAll(true);
  // With DisplayAll on, SetWidth changes nothing.
  icon.SetWidth(30);
  EXPECT_EQ(icon.Widths(0), 24);
}

TEST(EditHelpers, CopyBitsAndFillAlpha) {
  const std::uint8_t source[] = {0b10110011, 0b01010101};
  std::uint8_t dest[] = {0xFF, 0x00, 0xFF};
  CopyBits(source, dest, 10, 3); // 1011001101 into bits 3 .. 12
  // Bits 0-2 of 0xFF are kept (111). Then 10110 follows, and 01101 fills the top of dest[1]. Its
  // low 3 bits and dest[2] stay as they were.
  EXPECT_EQ(dest[0], 0b11110110);
  EXPECT_EQ(dest[1], 0b01101000);
  EXPECT_EQ(dest[2], 0xFF);
  std::uint8_t shifted[] = {0, 0};
  CopyBits(source, shifted, 8, -4); // starts at source bit 4
  // Offset -4 skips source bits 0-3, so 0011 then 0101 are copied.
  EXPECT_EQ(shifted[0], 0b00110101);

  std::uint8_t pixels[] = {1, 2, 3, 0, 4, 5, 6, 0, 9};
  FillAlphaIfEmpty(pixels, 9, 255);
  EXPECT_EQ(pixels[3], 255);
  EXPECT_EQ(pixels[7], 255);
  // Only whole 4-byte pixels are filled, so byte 8, the start of an incomplete pixel, stays 9.
  EXPECT_EQ(pixels[8], 9);
  FillAlphaIfEmpty(pixels, 8, 7); // not empty any more
  // The alpha bytes are now nonzero, so nothing is filled with 7.
  EXPECT_EQ(pixels[3], 255);
}

} // namespace
} // namespace glyx
