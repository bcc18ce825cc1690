// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// 32-bit pixels of the software raster seen as a QImage without copying: the GUI paints what
// the icon code drew.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/OwnedBitmap.h"
#include "platform/graphics/Canvas.h"

#include <QImage>

namespace glyx {

// The pixels of a top-down 32-bit DIB section as a QImage over the same memory (B, G, R, A bytes
// are Qt's 32-bit formats on a little-endian machine). RGB32 ignores the fourth byte, ARGB32
// takes it as straight alpha. A null image for any other bitmap (bottom-up, another depth, or
// not a DIB section). The image is valid while the bitmap lives and the same size.
QImage DibSectionImage(HBITMAP Bitmap, QImage::Format Format = QImage::Format_RGB32);

// A 32-bit canvas whose pixels Qt sees directly: a top-down DIB section selected into its own
// memory context. Draw into Canvas() (for example TCanvas::StretchDraw with a TKIcon) and paint
// Image().
class TDibCanvas {
public:
  // Width and Height above 0; raises EOutOfResources when the bitmap cannot be made. The pixels
  // start black with alpha 0.
  TDibCanvas(int Width, int Height);
  TDibCanvas(const TDibCanvas &) = delete;
  TDibCanvas &operator=(const TDibCanvas &) = delete;

  TCanvas &Canvas() { return FCanvas; }
  HBITMAP Handle() const { return FBitmap.Get(); }
  QImage Image(QImage::Format Format = QImage::Format_RGB32) const;
  // Fills the whole canvas with one colour value.
  void Fill(TColor Color);

private:
  // Destroyed in reverse: the context gives the bitmap back before the bitmap goes.
  OwnedBitmap FBitmap;
  MemoryDC FDC;
  TCanvas FCanvas;
  int FWidth;
  int FHeight;
};

} // namespace glyx
