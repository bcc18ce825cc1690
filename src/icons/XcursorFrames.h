// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// An Xcursor file seen as an animated cursor: frame K is a cursor holding the K-th image of each
// nominal size (so a still cursor is one frame with one image per size), and each frame shows
// for the delay of its first image.
#include "icons/AnimatedCursor.h"

namespace glyx {

class TKIcon;
class TXcursorReader;

// Frame Index of the file as a cursor: one 32-bit image per nominal size that has that many
// images, with its hot spot. "Invalid icon resource index" for a frame that is not there.
void LoadXcursorFrame(const TXcursorReader &Reader, int Index, TKIcon &Icon);

// The steps of the file's animation: one per frame, its rate the delay in 1/60 s (at least 1).
// The frames' bytes are not icon files and stay empty.
TAnimatedCursor XcursorSteps(const TXcursorReader &Reader);

// Milliseconds as 1/60 s (the rates of animated cursors), at least 1.
std::uint32_t JiffiesOfMs(std::uint32_t DelayMs);

} // namespace glyx
