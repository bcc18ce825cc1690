// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The pictures of a Windows cursor as a desktop cursor wants them: one square picture per
// nominal size with its hot spot, for every step of an animation with its delay.
#include "platform/graphics/PngImage.h"

#include <cstdint>
#include <filesystem>
#include <functional>

namespace glyx {

class TKIcon;

struct TCursorPicture {
  TPngImage Picture; // Size x Size, straight RGBA
  TPoint HotSpot;
};

// The cursor's picture for a nominal Size: made from the smallest image at least that large,
// made smaller with the area filter; when every image is smaller, from the largest, made larger
// by a whole factor when that fills at least three quarters of the size (pixel art stays crisp,
// the rest of the square stays clear), else smoothly to the size. The image lies at the top left
// of the square; the hot spot is scaled with it and kept inside. Pixels a Windows cursor inverts
// (mask and colour both set) cannot be inverted on the desktop: they become black with a white
// outline, visible on light and dark backgrounds alike.
TCursorPicture CursorPictureForSize(const TKIcon &Cursor, int Size);

// A .cur, .ani or Xcursor file step by step: Visit gets each step's cursor and its delay in ms
// (0 for a still cursor), one at a time. Raises the readers' errors for a file that is no cursor.
std::size_t CursorStepCount(const std::filesystem::path &File);
void ForEachCursorStep(
    const std::filesystem::path &File,
    const std::function<void(const TKIcon &Cursor, std::uint32_t DelayMs)> &Visit);

} // namespace glyx
