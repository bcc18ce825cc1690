// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The picture of an icon for a size, as the thumbnailer, `glyx png --size` and the icon view's
// thumbnails make it: the image that shows best at that size, at its own size or made smaller
// to fit (never enlarged), with its own alpha.
#include "icons/KIcon.h"
#include "platform/graphics/PngImage.h"

namespace glyx {

// The image's own size, made smaller to fit Size x Size when it is larger (never enlarged).
TKIconDimension FitInto(TKIconDimension Image, int Size);

// The image that shows best at Size x Size: the smallest whose longer side is at least Size,
// so that it is only ever made smaller; when none is that large, the largest. Among images of
// one size the deepest wins, among equally deep ones the first. -1 for an empty icon.
int ImageForSize(const TKIcon &Icon, int Size);

// The picture of ImageForSize with its own alpha, made smaller with Resample to fit Size x Size
// when it is larger (never enlarged). Raises the decoder's error for a PNG image that cannot be
// decoded; an empty picture for an empty icon.
TPngImage PictureForSize(const TKIcon &Icon, int Size);

// Every image with a side above LargestSide made smaller to fit it, as a PNG image at the end of
// the icon; one whose smaller size and depth the icon already has is dropped instead. Icon files
// and libraries hold images up to 256 pixels.
void ShrinkLargeImages(TKIcon &Icon, int LargestSide);

} // namespace glyx
