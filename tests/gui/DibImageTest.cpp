// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The raster's 32-bit pixels seen by Qt without a copy.
#include "platform/qt/DibImage.h"
#include "icons/KIcon.h"
#include "platform/gdi/GdiObjects.h"
#include "support/IcoBuilder.h"

#include <gtest/gtest.h>

namespace glyx {
namespace {

TEST(DibImage, SharesThePixelsOfATopDownSection) {
  const std::size_t before = GdiLiveObjectCount();
  {
    TDibCanvas canvas(40, 30);
    canvas.Fill(RGB(43, 87, 154));
    QImage image = canvas.Image();
    ASSERT_EQ(image.size(), QSize(40, 30));
    EXPECT_EQ(image.pixel(0, 0), qRgb(43, 87, 154));

    // An icon drawn into the canvas shows in the image at once (the same memory).
    TKIcon icon;
    test::LoadIcon(icon, test::IcoBuilder().AddBitmap(16, 16, 32).Build());
    icon.SetIconDrawStyle(idsMaskOnly);
    canvas.Canvas().StretchDraw({0, 0, 16, 16}, icon);
    const QRgb drawn = canvas.Image().pixel(3, 2);
    EXPECT_TRUE(drawn == qRgb(0, 0, 0) || drawn == qRgb(255, 255, 255));
    EXPECT_EQ(image.constBits(), canvas.Image().constBits());

    // Only top-down 32-bit sections can be seen this way.
    BITMAPINFO info;
    info.bmiHeader.biWidth = 4;
    info.bmiHeader.biHeight = 4;
    info.bmiHeader.biBitCount = 32;
    const HBITMAP bottomUp = CreateDIBSection(HDC{}, info, DIB_RGB_COLORS, nullptr);
    EXPECT_TRUE(DibSectionImage(bottomUp).isNull());
    DeleteObject(bottomUp);
  }
  EXPECT_EQ(GdiLiveObjectCount(), before);
}

} // namespace
} // namespace glyx
