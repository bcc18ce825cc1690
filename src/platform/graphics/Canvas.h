// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// TCanvas: drawing on a device context. The canvas does not own its context; whoever made the
// context (a bitmap, a pixel buffer, a window stand-in) keeps and deletes it.
#include "platform/gdi/Blit.h"
#include "platform/gdi/Gdi.h"
#include "platform/graphics/Graphic.h"

namespace glyx {

// A colour value (see COLORREF).
using TColor = COLORREF;
constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clWhite = RGB(255, 255, 255);

class TCanvas {
public:
  TCanvas() = default;
  explicit TCanvas(HDC DC) : FHandle(DC) {}
  TCanvas(const TCanvas &) = delete;
  TCanvas &operator=(const TCanvas &) = delete;

  HDC Handle() const { return FHandle; }
  void SetHandle(HDC DC) { FHandle = DC; }
  // The colour of the solid brush that FillRect uses (white when new).
  TColor BrushColor() const { return FBrushColor; }
  void SetBrushColor(TColor Color) { FBrushColor = Color; }

  // Fills Rect with the brush colour.
  void FillRect(const TRect &Rect);
  // Draws Graphic at its own size with its top-left corner at (X, Y).
  void Draw(int X, int Y, TGraphic &Graphic);
  // Draws Graphic into Rect.
  void StretchDraw(const TRect &Rect, TGraphic &Graphic);

private:
  HDC FHandle;
  TColor FBrushColor = clWhite;
};

} // namespace glyx
