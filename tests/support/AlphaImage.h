// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// 32-bit icon images made from chosen pixels, for checks of how images are composed: straight
// alpha with a transparent border and a ring of half-transparent edge pixels.
#include "support/IcoBuilder.h"

#include <vector>

namespace glyx::test {

// Width x Height straight-alpha pixels (rows top-down, R, G, B, A): varied colours, a transparent
// border (alpha 0), three rings of edge pixels (alpha 40, 128, 200) and an opaque middle.
Bytes AlphaPixels(int Width, int Height);
// The AND mask of those pixels: 1 (transparent) where alpha is 0.
std::vector<bool> AlphaMask(const Bytes &Rgba);
// The pixels and mask as an icon file stores a 32-bit image (header with twice the height, rows
// bottom-up, then the mask).
Bytes Bitmap32ImageBytes(int Width, int Height, const Bytes &Rgba, const std::vector<bool> &Mask);
// An icon file of that one image.
Bytes AlphaIconFile(int Width, int Height);

} // namespace glyx::test
