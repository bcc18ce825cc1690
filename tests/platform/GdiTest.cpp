// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/gdi/BitmapInfo.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibSection.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/rtl/Exceptions.h"
#include "support/GdiFixtures.h"
#include "support/LittleEndian.h"

#include <gtest/gtest.h>

namespace glyx {
namespace {

using test::GetLE;

using test::DibInfo;

// RowBytes is the width in bits rounded up to whole bytes and then to a multiple of 4. For
// example, 33 pixels at 1 bit is 5 bytes, padded to 8, and 5 pixels at 24 bits is 15 bytes, padded
// to 16.
struct DepthCase {
  int Bpp;
  int Width;
  int RowBytes;
  std::size_t Colors;
};

class DibSectionDepth : public testing::TestWithParam<DepthCase> {};

TEST_P(DibSectionDepth, HasPaddedZeroedPixelsAndItsColourTable) {
  const DepthCase c = GetParam();
  // Counting live objects shows that the section adds exactly one handle and that deleting it
  // frees that handle.
  const std::size_t before = GdiLiveObjectCount();
  std::vector<RGBQUAD> colors(c.Colors);
  for (std::size_t i = 0; i < colors.size(); ++i)
    colors[i] = {std::uint8_t(i), std::uint8_t(2 * i), std::uint8_t(3 * i), 0};

  std::uint8_t *bits = nullptr;
  const HBITMAP bitmap =
      CreateDIBSection(HDC{}, DibInfo(c.Width, 5, c.Bpp, colors), DIB_RGB_COLORS, &bits);
  ASSERT_TRUE(bitmap);
  ASSERT_NE(bits, nullptr);
  EXPECT_EQ(GdiLiveObjectCount(), before + 1);

  BITMAP bm;
  ASSERT_TRUE(GetObject(bitmap, bm));
  EXPECT_EQ(bm.bmWidth, c.Width);
  EXPECT_EQ(bm.bmHeight, 5);
  EXPECT_EQ(bm.bmBitsPixel, c.Bpp);
  EXPECT_EQ(bm.bmWidthBytes, c.RowBytes);
  EXPECT_EQ(bm.bmBits, bits);
  // The whole padded block is zeroed, row padding included.
  for (int i = 0; i < c.RowBytes * 5; ++i)
    ASSERT_EQ(bits[i], 0) << i;
  bits[c.RowBytes * 5 - 1] = 0xAB; // the whole block is writable

  const auto *section = GdiLookup<DibSection>(bitmap);
  ASSERT_NE(section, nullptr);
  // The colour table is kept as passed. At 16 bits and above the cases pass an empty one.
  EXPECT_EQ(section->Colors(), colors);

  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_FALSE(DeleteObject(bitmap)); // a stale handle finds nothing
  EXPECT_FALSE(GetObject(bitmap, bm));
  EXPECT_EQ(GdiLiveObjectCount(), before);
}

INSTANTIATE_TEST_SUITE_P(Depths, DibSectionDepth,
                         testing::Values(DepthCase{1, 33, 8, 2}, DepthCase{4, 9, 8, 16},
                                         DepthCase{8, 5, 8, 256}, DepthCase{16, 3, 8, 0},
                                         DepthCase{24, 5, 16, 0}, DepthCase{32, 3, 12, 0}));

TEST(DibSection, RefusesWhatItCannotCreate) {
  const std::size_t before = GdiLiveObjectCount();
  BITMAPINFO compressed = DibInfo(4, 4, 32);
  compressed.bmiHeader.biCompression = 1;
  BITMAPINFO shortHeader = DibInfo(4, 4, 32);
  shortHeader.bmiHeader.biSize = 12;
  // Each is refused: zero or negative width, zero height, bit counts 0, 2 and 12, a 100000-square
  // size, a compression value, and a 12-byte header. A negative height stays valid, as the
  // top-down test shows.
  for (const BITMAPINFO &info : {DibInfo(0, 4, 32), DibInfo(-4, 4, 32), DibInfo(4, 0, 32),
                                 DibInfo(4, 4, 0), DibInfo(4, 4, 2), DibInfo(4, 4, 12),
                                 DibInfo(100000, 100000, 32), compressed, shortHeader}) {
    // Starting non-null shows that a failed call resets the pointer to null.
    std::uint8_t *bits = reinterpret_cast<std::uint8_t *>(1);
    EXPECT_FALSE(CreateDIBSection(HDC{}, info, DIB_RGB_COLORS, &bits));
    EXPECT_EQ(bits, nullptr);
  }
  std::uint8_t *bits = nullptr;
  EXPECT_FALSE(CreateDIBSection(HDC{}, DibInfo(4, 4, 32), 1 /* palette indices */, &bits));
  // A handle that names no context is refused.
  EXPECT_FALSE(CreateDIBSection(HDC(999999), DibInfo(4, 4, 32), DIB_RGB_COLORS, &bits));
  EXPECT_EQ(GdiLiveObjectCount(), before);
}

TEST(DibSection, TopDownHeightIsReportedPositive) {
  std::uint8_t *bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(HDC{}, DibInfo(2, -3, 32), DIB_RGB_COLORS, &bits);
  BITMAP bm;
  ASSERT_TRUE(GetObject(bitmap, bm));
  EXPECT_EQ(bm.bmHeight, 3);
  EXPECT_TRUE(GdiLookup<DibSection>(bitmap)->TopDown());
  DeleteObject(bitmap);
}

TEST(GdiObjects, LimitMakesCreationFail) {
  const std::size_t before = GdiLiveObjectCount();
  // A limit one above the current count allows one new object. After that, both CreateDIBSection
  // and GetDC fail, and ScreenDC turns that failure into EOutOfResources.
  SetGdiObjectLimit(before + 1);
  std::uint8_t *bits = nullptr;
  const HBITMAP first = CreateDIBSection(HDC{}, DibInfo(1, 1, 32), DIB_RGB_COLORS, &bits);
  EXPECT_TRUE(first);
  EXPECT_FALSE(CreateDIBSection(HDC{}, DibInfo(1, 1, 32), DIB_RGB_COLORS, &bits));
  EXPECT_FALSE(GetDC(nullptr));
  EXPECT_THROW(ScreenDC(), EOutOfResources);
  SetGdiObjectLimit(0);
  DeleteObject(first);
  EXPECT_EQ(GdiLiveObjectCount(), before);
}

TEST(DeviceContext, ScreenReportsTheDisplayDepth) {
  const std::size_t before = GdiLiveObjectCount();
  EXPECT_EQ(GetDisplayBpp(), 32);
  const HDC dc = GetDC(nullptr);
  ASSERT_TRUE(dc);
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
  SetDisplayBpp(16);
  // An existing context reports the display depth as it is now, not as it was when the context was
  // obtained.
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 16);
  SetDisplayBpp(32);
  EXPECT_THROW(SetDisplayBpp(15), std::invalid_argument);
  EXPECT_EQ(GetDeviceCaps(dc, 99), 0);

  EXPECT_FALSE(DeleteObject(dc)); // contexts are released, not deleted
  // The first release returns 1 and the second 0, since the handle is gone. Queries on it then
  // return 0.
  EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
  EXPECT_EQ(ReleaseDC(nullptr, dc), 0);
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 0);
  EXPECT_EQ(GdiLiveObjectCount(), before);
}

TEST(BitmapInfo, ReadsAndWritesTheByteForm) {
  BITMAPINFO info = DibInfo(-7, 300, 4, {{1, 2, 3, 4}, {5, 6, 7, 8}});
  info.bmiHeader.biSizeImage = 0x01020304;
  info.bmiHeader.biClrUsed = 2;
  const std::vector<std::uint8_t> bytes = BitmapInfoBytes(info);
  // The 48 bytes are a 40-byte header plus two 4-byte colour entries. The width -7 is stored as
  // its 32-bit two's complement at offset 4.
  ASSERT_EQ(bytes.size(), 48u);
  EXPECT_EQ(GetLE(bytes.data() + 4, 4), 0xFFFFFFF9u);

  // The reader calls the lambda when data runs out, so any short read throws.
  ByteReader reader(bytes, [] { throw Exception("short"); });
  EXPECT_EQ(ReadBitmapInfoHeader(reader), info.bmiHeader);
  EXPECT_EQ(ReadColorTable(reader, 2), info.bmiColors);
  // After the two entries the reader is at the end, so one more entry throws.
  EXPECT_THROW(ReadColorTable(reader, 1), Exception);
  ByteReader huge(bytes, [] { throw Exception("short"); });
  // A count whose byte size far exceeds the data throws as well.
  EXPECT_THROW(ReadColorTable(huge, SIZE_MAX / 2), Exception);
}

} // namespace
} // namespace glyx
