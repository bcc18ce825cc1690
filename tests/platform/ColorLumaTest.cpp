// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/gdi/ColorLuma.h"

#include <gtest/gtest.h>

namespace glyx {
namespace {

TEST(ColorLuma, ConvertsToHueLuminanceSaturation) {
  struct Case {
    COLORREF Color;
    int Hue, Luminance, Saturation;
  };
  for (const Case &c : {
           Case{RGB(255, 0, 0), 0, 120, 240},
           Case{RGB(0, 255, 0), 80, 120, 240},
           Case{RGB(0, 0, 255), 160, 120, 240},
           Case{RGB(255, 255, 255), 160, 240, 0}, // greys carry hue 160
           Case{RGB(0, 0, 0), 160, 0, 0},
           Case{RGB(128, 128, 128), 160, 120, 0},
       }) {
    const HLSColor hls = ColorRGBToHLS(c.Color);
    EXPECT_EQ(hls.Hue, c.Hue) << std::hex << c.Color;
    EXPECT_EQ(hls.Luminance, c.Luminance) << std::hex << c.Color;
    EXPECT_EQ(hls.Saturation, c.Saturation) << std::hex << c.Color;
  }
}

TEST(ColorLuma, RoundTripsWithinTwoStepsPerChannel) {
  for (COLORREF color : {RGB(43, 87, 154), RGB(128, 58, 10), RGB(33, 115, 70), RGB(195, 75, 50),
                         RGB(54, 65, 74), RGB(92, 101, 121), RGB(104, 33, 122)}) {
    const HLSColor hls = ColorRGBToHLS(color);
    const COLORREF back = ColorHLSToRGB(hls.Hue, hls.Luminance, hls.Saturation);
    for (int shift : {0, 8, 16})
      EXPECT_NEAR(static_cast<int>(back >> shift & 0xFF), static_cast<int>(color >> shift & 0xFF),
                  2)
          << std::hex << color;
  }
}

TEST(ColorLuma, AdjustsLuminanceByTenthsOfAPercent) {
  // Without scaling, 500 adds half the luminance range: black becomes middle grey.
  EXPECT_EQ(ColorAdjustLuma(RGB(0, 0, 0), 500, false), RGB(128, 128, 128));
  // With scaling, 500 goes half the way to white and keeps the hue: red becomes light red.
  EXPECT_EQ(ColorAdjustLuma(RGB(255, 0, 0), 500, true), RGB(255, 128, 128));
  // Darkening by 50 % with scaling halves the luminance.
  EXPECT_EQ(ColorAdjustLuma(RGB(128, 128, 128), -500, true), RGB(64, 64, 64));
  // Clamped at white and black.
  EXPECT_EQ(ColorAdjustLuma(RGB(200, 200, 200), 900, false), RGB(255, 255, 255));
  EXPECT_EQ(ColorAdjustLuma(RGB(20, 20, 20), -900, false), RGB(0, 0, 0));
  // The lighter shade of a theme keeps its hue and saturation.
  const HLSColor theme = ColorRGBToHLS(RGB(43, 87, 154));
  const HLSColor light = ColorRGBToHLS(ColorAdjustLuma(RGB(43, 87, 154), 500, false));
  EXPECT_NEAR(light.Hue, theme.Hue, 2);
  EXPECT_NEAR(light.Saturation, theme.Saturation, 3);
  EXPECT_NEAR(light.Luminance, theme.Luminance + 120, 2);
}

} // namespace
} // namespace glyx
