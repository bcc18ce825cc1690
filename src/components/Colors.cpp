// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/Colors.h"

#include "platform/gdi/ColorLuma.h"

#include <algorithm>
#include <cmath>

namespace glyx {

namespace {

// Clamps before narrowing, so an out-of-range 300 becomes 255 instead of wrapping to 44.
std::uint8_t Channel(int Value) {
  return static_cast<std::uint8_t>(std::clamp(Value, 0, 255));
}

} // namespace

QColor ToQColor(COLORREF Color) {
  return QColor(GetRValue(Color), GetGValue(Color), GetBValue(Color));
}

COLORREF FromQColor(const QColor &Color) {
  return RGB(Channel(Color.red()), Channel(Color.green()), Channel(Color.blue()));
}

COLORREF AdjustLuma(COLORREF Color, int N) {
  // The mask keeps only the three colour bytes, so bits above them (as in clNone) never reach
  // ColorAdjustLuma.
  return ColorAdjustLuma(Color & 0xFFFFFF, N, true);
}

double ContrastRatio(const QColor &A, const QColor &B) {
  const auto luminance = [](const QColor &Color) {
    const auto linear = [](double Channel) {
      // Turns a 0 to 1 channel into linear light: small values are scaled straight, larger ones
      // follow the 2.4 power curve.
      return Channel <= 0.03928 ? Channel / 12.92 : std::pow((Channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(Color.redF()) + 0.7152 * linear(Color.greenF()) +
           0.0722 * linear(Color.blueF());
  };
  const double a = luminance(A), b = luminance(B);
  // The 0.05 offsets bound the ratio: white on black gives 1.05 / 0.05 = 21, and equal colours
  // give 1.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor TextColorOn(const QColor &Background) {
  constexpr double Readable = 4.5;
  const QColor nearBlack(0x1A, 0x1A, 0x1A), black(Qt::black), white(Qt::white);
  // Near-black is tried first. When it falls short of 4.5 on a mid tone, the code falls back to
  // comparing pure black and pure white.
  const QColor preferred =
      ContrastRatio(nearBlack, Background) >= ContrastRatio(white, Background) ? nearBlack : white;
  if (ContrastRatio(preferred, Background) >= Readable)
    return preferred;
  // Between light and dark only pure black or white reaches it.
  return ContrastRatio(black, Background) >= ContrastRatio(white, Background) ? black : white;
}

} // namespace glyx
