// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The checkerboard that shows where an image is transparent.
#include <QPixmap>

namespace glyx {

constexpr int CheckerSize = 8; // side of one square, in screen pixels

// Two squares by two, to tile a background with (a texture brush): white and light grey, or two
// dark greys in the dark theme.
QPixmap CheckerboardTile(bool Dark);

} // namespace glyx
