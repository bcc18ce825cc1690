// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The software raster: pixel formats, device bitmaps, memory contexts, blits, GetDIBits, icons.
#include "platform/gdi/Blit.h"
#include "platform/gdi/DeviceBitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibBits.h"
#include "platform/gdi/DibSection.h"
#include "platform/gdi/IconHandle.h"
#include "platform/gdi/OwnedBitmap.h"
#include "platform/graphics/Bitmap.h"
#include "platform/rtl/Exceptions.h"
#include "support/GdiFixtures.h"
#include "support/LittleEndian.h"

#include <gtest/gtest.h>

#include <cstring>

namespace glyx {
namespace {

using test::DibInfo;

class RasterTest : public test::GdiObjectsTest {};

// Reads through the bitmap's pixel layout, converting from its stored depth to BGRX, so tests
// compare colours whatever the bitmap's format.
BgrxPixel PixelAt(HBITMAP Bitmap, int X, int Y) {
  BgrxPixel p = 0;
  ReadPixels(GdiLookup<GdiBitmap>(Bitmap)->Pixels(), X, Y, 1, &p);
  return p;
}

// The BGRX value is converted to the bitmap's depth as it is stored.
void SetPixelAt(HBITMAP Bitmap, int X, int Y, BgrxPixel P) {
  WritePixels(GdiLookup<GdiBitmap>(Bitmap)->Pixels(), X, Y, 1, &P);
}

TEST(PixelFormats, SixteenAndEightBitConversions) {
  struct Case {
    int Bpp;
    bool Rgb565;
    BgrxPixel In, Out;
  };
  // Each case writes one pixel and reads it back, so Out shows the loss at that depth. At 16 bits
  // 5-5-5, green 128 keeps 5 bits and expands back to 132. With 5-6-5 it keeps 6 bits and gives
  // 130. Red 7 falls below one 5-bit step and becomes 0.
  const Case cases[] = {
      {16, false, MakeBgrx(255, 128, 7), MakeBgrx(255, 132, 0)},
      {16, true, MakeBgrx(255, 128, 7), MakeBgrx(255, 130, 0)},
      {8, false, MakeBgrx(250, 0, 49), MakeBgrx(255, 0, 51)},   // the cube
      {8, false, MakeBgrx(90, 91, 92), MakeBgrx(92, 92, 92)},   // a grey
      {4, false, MakeBgrx(130, 0, 120), MakeBgrx(128, 0, 128)}, // purple
      {1, false, MakeBgrx(200, 200, 90), MakeBgrx(255, 255, 255)},
  };
  for (const Case &c : cases) {
    std::uint8_t bits[4] = {};
    // Four bytes hold one pixel at every depth tested. The palette supplies the table that the
    // indexed depths map to.
    PixelLayout layout{bits, 4, 1, 1, c.Bpp, c.Rgb565, &StandardPalette(c.Bpp)};
    WritePixels(layout, 0, 0, 1, &c.In);
    BgrxPixel out = 0;
    ReadPixels(layout, 0, 0, 1, &out);
    EXPECT_EQ(out, c.Out) << c.Bpp << (c.Rgb565 ? " 565" : "");
  }
  EXPECT_EQ(FixedPalette256().size(), 256u);
  EXPECT_EQ(FixedPalette256()[255], (RGBQUAD{255, 255, 255, 0}));
}

TEST_F(RasterTest, DeviceBitmapsFollowTheDisplayDepth) {
  for (const int depth : {32, 16, 8}) {
    SetDisplayBpp(depth);
    ScreenDC screen;
    const OwnedBitmap bitmap(CreateCompatibleBitmap(screen.Handle(), 5, 3));
    BITMAP bm;
    ASSERT_TRUE(GetObject(bitmap.Get(), bm));
    EXPECT_EQ(bm.bmBitsPixel, depth);
    // For width 5: 32 bits gives (160 + 15) / 16 * 2 = 20 bytes, 16 bits gives 10, and 8 bits
    // gives 40 bits rounded up to 6 bytes.
    EXPECT_EQ(bm.bmWidthBytes, (5 * depth + 15) / 16 * 2); // rows padded to 2 bytes
    // Device bitmaps expose no pixel pointer.
    EXPECT_EQ(bm.bmBits, nullptr);
  }
}

TEST_F(RasterTest, MemoryContextsSelectOneBitmapEach) {
  // A null context and an existing memory context both serve as the base for a new memory context.
  const HDC first = CreateCompatibleDC(HDC{}), second = CreateCompatibleDC(first);
  const HBITMAP bitmap = CreateBitmap(4, 4, 1, 32);
  const HBITMAP stock = SelectObject(first, bitmap);
  // A fresh memory context starts with the stock bitmap, which the first SelectObject hands back.
  EXPECT_EQ(stock, StockBitmap());
  EXPECT_FALSE(SelectObject(second, bitmap)); // already selected elsewhere
  EXPECT_FALSE(DeleteObject(bitmap));         // selected bitmaps stay
  // A memory context with the stock bitmap makes monochrome bitmaps; with a bitmap, like it.
  const OwnedBitmap mono(CreateCompatibleBitmap(second, 2, 2));
  const OwnedBitmap like(CreateCompatibleBitmap(first, 2, 2));
  BITMAP bm;
  GetObject(mono.Get(), bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  GetObject(like.Get(), bm);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_FALSE(ReleaseDC(nullptr, first)); // memory contexts are deleted, not released
  // DeleteDC deselects the bitmap, which is what lets the DeleteObject that follows succeed.
  EXPECT_TRUE(DeleteDC(first));            // deselects
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteDC(second));
}

TEST_F(RasterTest, StretchBltSamplesPixelCentresAndClips) {
  // The bitmaps outlive the contexts they are selected into.
  const OwnedBitmap from(CreateBitmap(2, 1, 1, 32)), to(CreateBitmap(6, 2, 1, 24));
  MemoryDC source, target;
  SetPixelAt(from.Get(), 0, 0, MakeBgrx(1, 2, 3));
  SetPixelAt(from.Get(), 1, 0, MakeBgrx(4, 5, 6));
  source.Select(from.Get());
  target.Select(to.Get());
  // Six target columns from x = -1 sample two source pixels at their centres: column x maps to (x
  // + 1.5) * 2 / 6. So x = 1 gives 0.83 (pixel 0) and x = 2 gives 1.17 (pixel 1). Column -1 is
  // clipped, x = 5 lies past the stretched area and stays 0, and the 24-bit target converts the
  // 32-bit source.
  ASSERT_TRUE(StretchBlt(target.Handle(), -1, 0, 6, 2, source.Handle(), 0, 0, 2, 1, SRCCOPY));
  const BgrxPixel expected[] = {MakeBgrx(1, 2, 3), MakeBgrx(1, 2, 3), MakeBgrx(4, 5, 6),
                                MakeBgrx(4, 5, 6), MakeBgrx(4, 5, 6), 0};
  for (int x = 0; x < 6; ++x)
    EXPECT_EQ(PixelAt(to.Get(), x, 1), expected[x]) << x;
  // Parts outside the source leave the target as it was.
  ASSERT_TRUE(BitBlt(target.Handle(), 4, 0, 2, 1, source.Handle(), 1, 0, SRCCOPY));
  EXPECT_EQ(PixelAt(to.Get(), 4, 0), MakeBgrx(4, 5, 6));
  EXPECT_EQ(PixelAt(to.Get(), 5, 0), 0u);
  ScreenDC screen;
  // Blitting onto the screen context fails, and so does an unknown raster operation.
  EXPECT_FALSE(BitBlt(screen.Handle(), 0, 0, 1, 1, source.Handle(), 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(target.Handle(), 0, 0, 1, 1, source.Handle(), 0, 0, 0x1234));
}

TEST_F(RasterTest, GetDIBitsDescribesAndConverts) {
  std::vector<RGBQUAD> colors(16);
  colors[3] = {10, 20, 30, 0};
  std::uint8_t *bits = nullptr;
  const OwnedBitmap section(
      CreateDIBSection(HDC{}, DibInfo(3, 2, 4, colors), DIB_RGB_COLORS, &bits));
  // Three 4-bit pixels per row pack into 2 bytes, padded to 4. The high nibble is the first pixel,
  // so 0x30 selects colour 3.
  bits[0] = 0x30; // bottom row, first pixel: colour 3
  ScreenDC dc;

  BITMAPINFO described;
  // With no bits buffer, only the description is filled in from the section.
  EXPECT_EQ(GetDIBits(dc.Handle(), section.Get(), 0, 2, {}, described, DIB_RGB_COLORS), 1);
  EXPECT_EQ(described.bmiHeader.biWidth, 3);
  EXPECT_EQ(described.bmiHeader.biBitCount, 4);

  BITMAPINFO same = DibInfo(3, 2, 4);
  std::vector<std::uint8_t> out(8);
  // Eight bytes are two rows of 4 bytes at the section's own depth.
  EXPECT_EQ(GetDIBits(dc.Handle(), section.Get(), 0, 2, out, same, DIB_RGB_COLORS), 2);
  EXPECT_EQ(same.bmiColors, colors); // the section's own table at its own depth
  EXPECT_EQ(out[0], 0x30);

  BITMAPINFO topDown = DibInfo(3, -2, 32);
  std::vector<std::uint8_t> wide(24);
  // A negative height asks for top-down rows of 3 * 4 = 12 bytes. The bytes come in blue, green,
  // red order, so colour 3's blue 10 is at 0 and its red 30 at 2.
  EXPECT_EQ(GetDIBits(dc.Handle(), section.Get(), 1, 1, wide, topDown, DIB_RGB_COLORS), 1);
  EXPECT_EQ(wide[0], 10); // scan line 1 of a top-down DIB is the bottom row
  EXPECT_EQ(wide[2], 30);

  BITMAPINFO eight = DibInfo(3, 2, 8);
  EXPECT_EQ(GetDIBits(dc.Handle(), section.Get(), 0, 2, out, eight, DIB_RGB_COLORS), 2);
  EXPECT_EQ(eight.bmiColors.size(), 256u); // a fixed table for another depth
  EXPECT_EQ(out[0], 216 + 3);              // grey 20 is nearest to red 30, green 20, blue 10
  // An 8-bit width-3 DIB needs two padded rows of 4 bytes. Seven bytes fall short, so the call
  // converts no line and returns 0.
  EXPECT_EQ(
      GetDIBits(dc.Handle(), section.Get(), 0, 2, std::span(out).first(7), eight, DIB_RGB_COLORS),
      0);
}

TEST_F(RasterTest, CreateDIBitmapAndGetBitmapBits) {
  // At display depth 16 the device bitmap stores three 2-byte pixels per row, 6 bytes, and
  // GetBitmapBits returns 12 for two rows, leaving the rest of the buffer untouched.
  SetDisplayBpp(16);
  BITMAPINFO info = DibInfo(3, 2, 24);
  // 24-bit rows of 9 bytes are padded to 12. The positive height puts the bottom row first, so the
  // blue, green and red pixels form the bottom row.
  const std::vector<std::uint8_t> dib = {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0,
                                         1,   2, 3, 4, 5,   6, 7, 8, 9,   0, 0, 0};
  ScreenDC dc;
  const OwnedBitmap device(
      CreateDIBitmap(dc.Handle(), info.bmiHeader, CBM_INIT, dib, info, DIB_RGB_COLORS));
  ASSERT_TRUE(device.Get());
  std::vector<std::uint8_t> bits(100, 0xEE);
  EXPECT_EQ(GetBitmapBits(device.Get(), bits), 2 * 6);
  // Top-down rows of three 5-6-5 words; the DIB's bottom row comes second.
  EXPECT_EQ(bits[6] | bits[7] << 8, 0x001F); // blue
  EXPECT_EQ(bits[8] | bits[9] << 8, 0x07E0);
  EXPECT_EQ(bits[10] | bits[11] << 8, 0xF800);
  EXPECT_EQ(bits[12], 0xEE);
  // Ten bytes are short of the 24 a 3 x 2 24-bit DIB needs, so no bitmap is made.
  EXPECT_FALSE(CreateDIBitmap(dc.Handle(), info.bmiHeader, CBM_INIT, std::span(dib).first(10), info,
                              DIB_RGB_COLORS));
}

TEST_F(RasterTest, IconHandlesDrawMaskImageAndAlpha) {
  // 2 x 1: pixel 0 opaque red, pixel 1 transparent (mask 1, colour black).
  const std::vector<std::uint8_t> mask = {0x40, 0};
  const std::vector<std::uint8_t> color = {0, 0, 255, 0, 0, 0, 0, 0};
  const OwnedIcon icon(CreateIcon(nullptr, 2, 1, 1, 32, mask, color));
  ASSERT_TRUE(icon.Get());
  // Four bytes hold only one of the two 32-bit colour pixels.
  EXPECT_FALSE(CreateIcon(nullptr, 2, 1, 1, 32, mask, std::span(color).first(4)));
  const BgrxPixel bg = MakeBgrx(10, 20, 30);
  struct Case {
    std::uint32_t Flags;
    BgrxPixel First, Second;
  };
  // DI_MASK alone blanks the opaque pixel to 0 and leaves the transparent one at the background.
  // DI_IMAGE alone copies the colour, black included, and ignores the mask.
  for (const Case &c : {Case{DI_NORMAL, MakeBgrx(0, 0, 255), bg}, Case{DI_MASK, 0, bg},
                        Case{DI_IMAGE, MakeBgrx(0, 0, 255), 0}}) {
    const OwnedBitmap target(CreateBitmap(2, 1, 1, 32));
    MemoryDC dc;
    SetPixelAt(target.Get(), 0, 0, bg);
    SetPixelAt(target.Get(), 1, 0, bg);
    dc.Select(target.Get());
    ASSERT_TRUE(DrawIconEx(dc.Handle(), 0, 0, icon.Get(), 0, 0, c.Flags));
    EXPECT_EQ(PixelAt(target.Get(), 0, 0), c.First) << c.Flags;
    EXPECT_EQ(PixelAt(target.Get(), 1, 0), c.Second) << c.Flags;
  }
  // With alpha the image is blended and the mask ignored.
  const std::vector<std::uint8_t> alpha = {0, 0, 255, 128, 0, 0, 0, 0};
  const OwnedIcon blended(CreateIcon(nullptr, 2, 1, 1, 32, mask, alpha));
  const OwnedBitmap target(CreateBitmap(2, 1, 1, 32));
  MemoryDC dc;
  SetPixelAt(target.Get(), 0, 0, bg);
  dc.Select(target.Get());
  DrawIconEx(dc.Handle(), 0, 0, blended.Get(), 0, 0, DI_NORMAL);
  // With alpha 128 the icon's zero blue and green halve the background (10 to 5, 20 to 10), while
  // red mixes 255 with 30.
  EXPECT_EQ(PixelAt(target.Get(), 0, 0), MakeBgrx(5, 10, (129 * 255 + 128 * 30) >> 8));

  const std::size_t before = GdiLiveObjectCount();
  ICONINFO info;
  ASSERT_TRUE(GetIconInfo(icon.Get(), info));
  // GetIconInfo makes two new bitmaps, colour and mask, which the caller deletes.
  EXPECT_EQ(GdiLiveObjectCount(), before + 2);
  EXPECT_TRUE(DeleteObject(info.hbmColor));
  EXPECT_TRUE(DeleteObject(info.hbmMask));
  EXPECT_FALSE(DeleteObject(icon.Get())); // icons go with DestroyIcon
}

TEST_F(RasterTest, BitmapFilesRoundTripAndBadOnesAreRefused) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf8bit);
  bitmap.SetSize(5, 3);
  bitmap.Canvas().SetBrushColor(RGB(255, 0, 0));
  bitmap.Canvas().FillRect({1, 1, 4, 2});
  const std::vector<std::uint8_t> file = bitmap.SaveToBytes();
  TBitmap copy;
  copy.LoadFromBytes(file);
  EXPECT_EQ(copy.PixelFormat(), pf8bit);
  // Saving the loaded copy must reproduce the file byte for byte, pixel format included.
  EXPECT_EQ(copy.SaveToBytes(), file);
  EXPECT_EQ(PixelAt(copy.Handle(), 2, 1), MakeBgrx(0, 0, 255));
  // Cuts are nothing at all, a point inside the headers, and one byte short of the full file.
  for (const std::size_t cut : {std::size_t{0}, std::size_t{20}, file.size() - 1}) {
    EXPECT_THROW(copy.LoadFromBytes(std::span(file).first(cut)), EInvalidGraphic) << cut;
  }
  std::vector<std::uint8_t> compressed = file;
  // Offset 16 in the info header after the 14-byte file header is the compression field. A nonzero
  // value is refused.
  compressed[14 + 16] = 1;
  EXPECT_THROW(copy.LoadFromBytes(compressed), EInvalidGraphic);
  std::vector<std::uint8_t> huge = file; // width and height whose pixel size no number holds
  test::PutLE(huge.data() + 14 + 4, 0x7FFFFFFF, 4);
  test::PutLE(huge.data() + 14 + 8, 0x7FFFFFFF, 4);
  test::PutLE(huge.data() + 14 + 14, 32, 2);
  EXPECT_THROW(copy.LoadFromBytes(huge), EInvalidGraphic);
  // A refused load leaves the earlier image, 5 pixels wide, in place.
  EXPECT_EQ(copy.Width(), 5);
}

} // namespace
} // namespace glyx
