// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icons/IconPicture.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PngImage.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace glyx {

namespace {

// The icon drawn at Size over a plain colour.
void DrawOver(TKIcon &Icon, TKIconDimension Size, TColor Background, TPngImage &Picture) {
  TBitmap canvas;
  canvas.SetSize(Size.Width, Size.Height);
  canvas.Canvas().SetBrushColor(Background);
  canvas.Canvas().FillRect({0, 0, Size.Width, Size.Height});
  canvas.Canvas().StretchDraw({0, 0, Size.Width, Size.Height}, Icon);
  Picture.Assign(&canvas);
}

} // namespace

TKIconDimension FitInto(TKIconDimension Image, int Size) {
  const int longer = std::max(Image.Width, Image.Height);
  if (longer <= Size)
    return Image;
  const auto scale = [&](int Side) {
    return std::max(1, int((std::int64_t{Side} * Size + longer / 2) / longer));
  };
  return {scale(Image.Width), scale(Image.Height)};
}

// The icon drawn once over black and once over white: where it lets the background through,
// the two pictures differ by as much as it shows through, which gives each pixel's alpha; the
// picture over black is the colour times that alpha.
void DrawTransparent(TKIcon &Icon, TKIconDimension Size, TPngImage &Picture) {
  TPngImage overWhite;
  DrawOver(Icon, Size, clBlack, Picture);
  DrawOver(Icon, Size, clWhite, overWhite);
  const auto white = std::as_const(overWhite).Pixels();
  const auto black = Picture.Pixels();
  for (std::size_t i = 0; i < black.size(); i += 4) {
    int shown = 0;
    for (std::size_t c = 0; c < 3; ++c)
      shown = std::max(shown, int(white[i + c]) - int(black[i + c]));
    const int alpha = 255 - std::clamp(shown, 0, 255);
    for (std::size_t c = 0; c < 3; ++c)
      black[i + c] =
          alpha == 0 ? 0 : std::uint8_t(std::min(255, (black[i + c] * 255 + alpha / 2) / alpha));
    black[i + 3] = std::uint8_t(alpha);
  }
}

} // namespace glyx
