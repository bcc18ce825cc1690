// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/GdiFixtures.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"

namespace glyx::test {

// Records how many GDI objects are alive before the test body runs, so TearDown checks against
// this baseline rather than against zero.
void GdiObjectsTest::SetUp() {
  FObjects = GdiLiveObjectCount();
}

// The depth goes back to 32 bits whatever the test set, so the next test starts there. Any object
// still alive beyond the SetUp count fails the test.
void GdiObjectsTest::TearDown() {
  SetDisplayBpp(32);
  EXPECT_EQ(GdiLiveObjectCount(), FObjects) << "a GDI object outlived the test";
}

BITMAPINFO DibInfo(int Width, int Height, int Bpp, std::vector<RGBQUAD> Colors) {
  BITMAPINFO info;
  info.bmiHeader.biWidth = Width;
  info.bmiHeader.biHeight = Height;
  info.bmiHeader.biBitCount = static_cast<std::uint16_t>(Bpp);
  info.bmiColors = std::move(Colors);
  return info;
}

} // namespace glyx::test
