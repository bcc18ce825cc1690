// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The picture of an icon's current image for a size, as the thumbnailer, `glyx png --size` and
// the icon view's thumbnails make it: the image at its own size, made smaller to fit (never
// enlarged), with the alpha the container's own drawing gives it.
#include "icons/KIcon.h"

namespace glyx {

class TPngImage;

// The image's own size, made smaller to fit Size x Size when it is larger (never enlarged).
TKIconDimension FitInto(TKIconDimension Image, int Size);

// The icon's current image drawn at Size on a transparent background.
void DrawTransparent(TKIcon &Icon, TKIconDimension Size, TPngImage &Picture);

} // namespace glyx
