// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One picture made another size: smaller by averaging the area each new pixel covers, weighted
// by alpha (so transparent pixels lend no colour to the edge); larger by a whole factor as
// copies of each pixel, so that pixel art stays crisp; by another factor each new pixel takes
// the share of the old pixels it covers, which softens only their borders.
#include "platform/graphics/PngImage.h"

namespace glyx {

// Source resized to Width x Height (straight RGBA in and out). An empty source or a size
// below 1 gives an empty picture.
TPngImage Resample(const TPngImage &Source, int Width, int Height);

} // namespace glyx
