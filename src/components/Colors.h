// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Platform colour values (blue in the high byte) on Qt, and the colour helpers of the components.
#include "platform/gdi/ColorRef.h"

#include <QColor>

#include <cstdint>

namespace glyx {

// The colour value "none": an entry of a theme buffer that leaves the colour unchanged.
constexpr COLORREF clNone = 0x1FFFFFFF;

QColor ToQColor(COLORREF Color);
COLORREF FromQColor(const QColor &Color);
// The colour with its luminance changed by N tenths of a percent of the way to white (N > 0) or
// to black (N < 0).
COLORREF AdjustLuma(COLORREF Color, int N);
// The contrast ratio of two colours for the eye (1 to 21), from their relative luminances; text
// reads well from 4.5 on.
double ContrastRatio(const QColor &A, const QColor &B);
// Near-black on a light background, white on a dark one; readable (at least 4.5:1) on any.
QColor TextColorOn(const QColor &Background);

} // namespace glyx
