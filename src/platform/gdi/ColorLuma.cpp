// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/gdi/ColorLuma.h"

#include <algorithm>

namespace glyx {

namespace {

// Full scale of an RGB channel, against HLSMAX for the HLS components.
constexpr int RGBMAX = 255;
// The hue stored for greys, for which no hue can be derived.
constexpr int UndefinedHue = HLSMAX * 2 / 3;

// One channel of a colour from the two magic values of its luminance and saturation.
int HueToChannel(int N1, int N2, int Hue) {
  if (Hue < 0)
    Hue += HLSMAX;
  if (Hue >= HLSMAX)
    Hue -= HLSMAX;
  // The channel rises over the first sixth of the hue circle, stays at N2 up to the half, falls
  // until two thirds and stays at N1 after that. Adding HLSMAX / 12 rounds the division by 40.
  if (Hue < HLSMAX / 6)
    return N1 + ((N2 - N1) * Hue + HLSMAX / 12) / (HLSMAX / 6);
  if (Hue < HLSMAX / 2)
    return N2;
  if (Hue < HLSMAX * 2 / 3)
    return N1 + ((N2 - N1) * (HLSMAX * 2 / 3 - Hue) + HLSMAX / 12) / (HLSMAX / 6);
  return N1;
}

std::uint8_t ToByte(int Channel) {
  // This maps 0 .. 240 to 0 .. 255 with rounding: 120 gives (30600 + 120) / 240 = 128, and
  // out-of-range channels are clamped.
  return static_cast<std::uint8_t>(std::clamp((Channel * RGBMAX + HLSMAX / 2) / HLSMAX, 0, RGBMAX));
}

} // namespace

HLSColor ColorRGBToHLS(COLORREF Color) {
  const int r = GetRValue(Color), g = GetGValue(Color), b = GetBValue(Color);
  const int high = std::max({r, g, b});
  const int low = std::min({r, g, b});
  HLSColor hls;
  // This is (max + min) / 2, rescaled and rounded. White gives (122400 + 255) / 510 = 240.
  hls.Luminance = ((high + low) * HLSMAX + RGBMAX) / (2 * RGBMAX);
  if (high == low) {
    hls.Hue = UndefinedHue;
    return hls;
  }
  const int range = high - low;
  const int sum = high + low;
  // Light colours divide the range by the distance from white rather than by the sum, so
  // saturation can still reach HLSMAX.
  if (hls.Luminance <= HLSMAX / 2)
    hls.Saturation = (range * HLSMAX + sum / 2) / sum;
  else
    hls.Saturation = (range * HLSMAX + (2 * RGBMAX - sum) / 2) / (2 * RGBMAX - sum);
  const auto delta = [&](int Channel) {
    return ((high - Channel) * (HLSMAX / 6) + range / 2) / range;
  };
  // Red sits at 0, green at 80 and blue at 160. Pure red gives delta(b) = delta(g) = 40, so its
  // hue is 0.
  if (r == high)
    hls.Hue = delta(b) - delta(g);
  else if (g == high)
    hls.Hue = HLSMAX / 3 + delta(r) - delta(b);
  else
    hls.Hue = HLSMAX * 2 / 3 + delta(g) - delta(r);
  // Wraps the hue into 0 .. 239.
  if (hls.Hue < 0)
    hls.Hue += HLSMAX;
  if (hls.Hue >= HLSMAX)
    hls.Hue -= HLSMAX;
  return hls;
}

COLORREF ColorHLSToRGB(int Hue, int Luminance, int Saturation) {
  // With no saturation the hue is ignored and all three channels take the luminance.
  if (Saturation == 0) {
    const std::uint8_t grey = ToByte(Luminance);
    return RGB(grey, grey, grey);
  }
  // high is L(1 + S) for dark colours and L + S - LS for light ones, in 240ths, and low mirrors it
  // about L. The three channels are sampled a third of the circle apart.
  const int high = Luminance <= HLSMAX / 2
                       ? (Luminance * (HLSMAX + Saturation) + HLSMAX / 2) / HLSMAX
                       : Luminance + Saturation - (Luminance * Saturation + HLSMAX / 2) / HLSMAX;
  const int low = 2 * Luminance - high;
  return RGB(ToByte(HueToChannel(low, high, Hue + HLSMAX / 3)),
             ToByte(HueToChannel(low, high, Hue)),
             ToByte(HueToChannel(low, high, Hue - HLSMAX / 3)));
}

COLORREF ColorAdjustLuma(COLORREF Color, int N, bool Scale) {
  HLSColor hls = ColorRGBToHLS(Color);
  int luminance = hls.Luminance;
  // Without Scale, N = 100 adds 24. With Scale, N = 500 on luminance 120 adds (240 - 120) * 500 /
  // 1000 = 60.
  if (!Scale)
    luminance += N * HLSMAX / 1000;
  else if (N > 0)
    luminance += (HLSMAX - luminance) * N / 1000;
  else
    luminance += luminance * N / 1000;
  // Hue and saturation go back unchanged, so only the luminance moves.
  return ColorHLSToRGB(hls.Hue, std::clamp(luminance, 0, HLSMAX), hls.Saturation);
}

} // namespace glyx
