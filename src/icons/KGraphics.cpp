// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icons/KGraphics.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibSection.h"
#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <cstring>

namespace glyx {

TKAlphaBitmap::TKAlphaBitmap() {
  // A memory DC on the screen's terms; FOldBitmap keeps the DC's stock bitmap to put back before a
  // DIB is deleted.
  const HDC dc = GdiCheck(CreateCompatibleDC(HDC{}));
  FCanvas.SetHandle(dc);
  FOldBitmap = StockBitmap();
}

TKAlphaBitmap::~TKAlphaBitmap() {
  SetSize(0, 0);
  DeleteDC(FCanvas.Handle());
}

void TKAlphaBitmap::SetSize(int Width, int Height) {
  // Negative sizes act as 0; an unchanged size does nothing and sends no change notice.
  Width = std::max(Width, 0);
  Height = std::max(Height, 0);
  if (Width == FWidth && Height == FHeight)
    return;
  // Held so the change notice below is sent once, at UnlockUpdate.
  LockUpdate();
  const HDC dc = FCanvas.Handle();
  if (FHandle) {
    // A bitmap cannot be deleted while selected into a DC, so the old one goes back in first.
    SelectObject(dc, FOldBitmap);
    DeleteObject(FHandle);
    FHandle = HBITMAP{};
    FPixels = nullptr;
  }
  FWidth = FHeight = 0;
  if (Width > 0 && Height > 0) {
    BITMAPINFO info;
    info.bmiHeader.biWidth = Width;
    // A positive height gives a bottom-up DIB: memory row 0 is the bottom line, hence FHeight - 1
    // - Y in GetPixel and SetPixel.
    info.bmiHeader.biHeight = Height;
    info.bmiHeader.biBitCount = 32;
    try {
      FHandle = GdiCheck(CreateDIBSection(dc, info, DIB_RGB_COLORS, &FPixels));
    } catch (...) {
      UnlockUpdate();
      throw;
    }
    FOldBitmap = SelectObject(dc, FHandle);
    FWidth = Width;
    FHeight = Height;
  }
  Changed();
  UnlockUpdate();
}

std::uint8_t *TKAlphaBitmap::GetScanLine(int Index) const {
  // 32-bit rows need no padding, so a row is Width x 4 bytes; Index is not checked.
  return FPixels + std::size_t(Index) * std::size_t(FWidth) * 4;
}

TKColorRec TKAlphaBitmap::GetPixel(int X, int Y) const {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight)
    return {};
  const std::uint8_t *p = GetScanLine(FHeight - 1 - Y) + 4 * X;
  // Memory holds blue, green, red, alpha; out-of-range coordinates give a default colour.
  return {p[2], p[1], p[0], p[3]};
}

void TKAlphaBitmap::SetPixel(int X, int Y, TKColorRec Value) {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight)
    return;
  std::uint8_t *p = GetScanLine(FHeight - 1 - Y) + 4 * X;
  p[0] = Value.B;
  p[1] = Value.G;
  p[2] = Value.R;
  p[3] = Value.A;
  Changed();
}

void TKAlphaBitmap::DrawFrom(TCanvas &Canvas, const TRect &Rect) {
  if (!FHandle)
    return;
  // With a mapping mode other than MM_TEXT the target is not copied; the buffer is filled with the
  // canvas's brush colour instead.
  if (GetMapMode(Canvas.Handle()) != MM_TEXT) {
    FCanvas.SetBrushColor(Canvas.BrushColor());
    FCanvas.FillRect({0, 0, FWidth, FHeight});
  } else {
    StretchBlt(FCanvas.Handle(), 0, 0, FWidth, FHeight, Canvas.Handle(), Rect.Left, Rect.Top,
               Rect.Width(), Rect.Height(), SRCCOPY);
  }
  UpdatePixels();
}

void TKAlphaBitmap::DrawTo(TCanvas &Canvas, const TRect &Rect) {
  if (!FHandle)
    return;
  UpdateHandle();
  StretchBlt(Canvas.Handle(), Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), FCanvas.Handle(), 0,
             0, FWidth, FHeight, SRCCOPY);
}

void TKAlphaBitmap::LoadFromGraphic(TGraphic &Graphic) {
  LockUpdate();
  SetSize(Graphic.Width(), Graphic.Height());
  // Cleared first so whatever the graphic leaves unpainted has alpha 0.
  if (FPixels)
    std::memset(FPixels, 0, std::size_t(FWidth) * std::size_t(FHeight) * 4);
  FCanvas.StretchDraw({0, 0, FWidth, FHeight}, Graphic);
  Changed();
  UnlockUpdate();
}

void TKAlphaBitmap::Draw(TCanvas &Canvas, const TRect &Rect) {
  if (!FHandle || FDirectCopy) {
    DrawTo(Canvas, Rect);
    return;
  }
  // The target under Rect, the buffer stretched over it with its alpha, and back.
  TKAlphaBitmap under;
  under.SetSize(Rect.Width(), Rect.Height());
  // A Rect of zero or negative width or height gives an empty buffer and draws nothing.
  if (under.Empty())
    return;
  under.DrawFrom(Canvas, Rect);
  TKAlphaBitmap stretched;
  stretched.SetSize(under.FWidth, under.FHeight);
  stretched.FDirectCopy = true;
  DrawTo(stretched.Canvas(), {0, 0, under.FWidth, under.FHeight});
  // Each colour channel of the target is blended with the stretched buffer by its alpha; the
  // target's own alpha byte is left as it was.
  for (int row = 0; row < under.FHeight; ++row) {
    const std::uint8_t *s = stretched.GetScanLine(row);
    std::uint8_t *d = under.GetScanLine(row);
    for (int x = 0; x < under.FWidth; ++x, s += 4, d += 4)
      for (int c = 0; c < 3; ++c)
        d[c] = BlendChannel(s[3], s[c], d[c]);
  }
  under.DrawTo(Canvas, Rect);
}

void TKAlphaBitmap::LoadFromStream(TStream &Stream) {
  TBitmap bitmap;
  bitmap.LoadFromStream(Stream);
  LoadFromGraphic(bitmap);
}

void TKAlphaBitmap::SaveToStream(TStream &Stream) {
  TBitmap bitmap;
  bitmap.SetSize(FWidth, FHeight);
  DrawTo(bitmap.Canvas(), {0, 0, FWidth, FHeight});
  bitmap.SaveToStream(Stream);
}

void TKAlphaBitmap::LockUpdate() {
  ++FUpdateLock;
}

void TKAlphaBitmap::UnlockUpdate() {
  // A notice is sent only when the last lock is released and something changed meanwhile; an
  // unlock with no lock held does nothing.
  if (FUpdateLock > 0 && --FUpdateLock == 0 && FPixelsChanged) {
    FPixelsChanged = false;
    TKGraphic::Changed();
  }
}

void TKAlphaBitmap::Changed() {
  if (FUpdateLock > 0)
    FPixelsChanged = true;
  else
    TKGraphic::Changed();
}

} // namespace glyx
