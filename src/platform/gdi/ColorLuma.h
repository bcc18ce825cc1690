// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Colours in the hue-luminance-saturation model, each component 0 .. 240, and the luminance
// adjustment that lightens or darkens a colour while it keeps its hue and saturation.
#include "platform/gdi/Blit.h"

#include <cstdint>

namespace glyx {

constexpr int HLSMAX = 240;

// The channels of a colour value.
constexpr int GetRValue(COLORREF Color) {
  return static_cast<int>(Color & 0xFF);
}
constexpr int GetGValue(COLORREF Color) {
  return static_cast<int>(Color >> 8 & 0xFF);
}
constexpr int GetBValue(COLORREF Color) {
  return static_cast<int>(Color >> 16 & 0xFF);
}

struct HLSColor {
  int Hue = 0;        // 0 .. HLSMAX - 1; grey colours carry HLSMAX * 2 / 3
  int Luminance = 0;  // 0 .. HLSMAX
  int Saturation = 0; // 0 .. HLSMAX
};

HLSColor ColorRGBToHLS(COLORREF Color);
COLORREF ColorHLSToRGB(int Hue, int Luminance, int Saturation);

// Changes the luminance of an RGB colour by N tenths of a percent: with Scale, of the way to white
// (N > 0) or to black (N < 0); without it, of the whole luminance range. The result is clamped to
// black and white; N = 0 still passes the colour through the model.
COLORREF ColorAdjustLuma(COLORREF Color, int N, bool Scale);

} // namespace glyx
