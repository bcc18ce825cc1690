// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Resample: a picture made another size, the one filter of the program for icon pictures.
//
// Each axis is scaled on its own. Made smaller, every target pixel is the average of the source
// area it covers; made larger by a whole factor, every source pixel becomes a block of copies;
// made larger otherwise, each target pixel is interpolated linearly between its two nearest
// source pixels. Colours are averaged weighted by their alpha, so that transparent pixels (often
// black) never darken the edges they border; alpha is averaged as it is.
#include "platform/graphics/PngImage.h"

namespace glyx {

// Source (straight RGBA) as a picture of Width x Height (straight RGBA). A side below 1 or an
// empty source gives an empty picture; the same size gives a copy.
TPngImage Resample(const TPngImage &Source, int Width, int Height);

} // namespace glyx
