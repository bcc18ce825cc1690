// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/graphics/Canvas.h"

namespace glyx {

void TCanvas::FillRect(const TRect &Rect) {
  // Fills with the current brush colour.
  FillSolidRect(FHandle, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), FBrushColor);
}

void TCanvas::Draw(int X, int Y, TGraphic &Graphic) {
  // Draws at the graphic's own size; an empty graphic draws nothing.
  if (!Graphic.Empty())
    Graphic.Draw(*this, {X, Y, X + Graphic.Width(), Y + Graphic.Height()});
}

void TCanvas::StretchDraw(const TRect &Rect, TGraphic &Graphic) {
  // Stretches the graphic to Rect; an empty one is skipped.
  if (!Graphic.Empty())
    Graphic.Draw(*this, Rect);
}

} // namespace glyx
