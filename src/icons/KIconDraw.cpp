// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Icon handles and drawing of the icon container.
#include "icons/KGraphics.h"
#include "icons/KIcon.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/DeviceBitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibBits.h"
#include "platform/gdi/IconHandle.h"
#include "platform/gdi/OwnedBitmap.h"
#include "platform/graphics/Canvas.h"

#include <cstring>

namespace glyx {

namespace {

// Mask rows hold one bit per pixel, leftmost pixel in the high bit: X = 10 tests byte 1 with 0x80
// >> 2 = 0x20.
bool MaskBitSet(const std::uint8_t *Row, int X) {
  return (Row[X >> 3] & (0x80 >> (X & 7))) != 0;
}

} // namespace

// ---- Helpers

bool HasAlpha(std::span<const std::uint8_t> Pixels) {
  // Byte 3 of each 4-byte pixel is its alpha. The scan stops at the first nonzero alpha, so an
  // empty span or all-zero alphas give false.
  for (std::size_t i = 3; i < Pixels.size(); i += 4)
    if (Pixels[i] != 0)
      return true;
  return false;
}

// Only the first three bytes of each Dest pixel change, each weighted by the Source pixel's own
// alpha. Dest's fourth byte is left as it was.
void BlendLine(const std::uint8_t *Source, std::uint8_t *Dest, int Count) {
  for (int i = 0; i < Count; ++i, Source += 4, Dest += 4) {
    const std::uint32_t a = Source[3];
    Dest[0] = BlendChannel(a, Source[0], Dest[0]);
    Dest[1] = BlendChannel(a, Source[1], Dest[1]);
    Dest[2] = BlendChannel(a, Source[2], Dest[2]);
  }
}

// One plane at one bit per pixel, the format the icon mask code reads with RowBytes(Width, 1).
HBITMAP CreateMaskBitmap(int Width, int Height) {
  return GdiCheck(CreateBitmap(Width, Height, 1, 1));
}

// The buffer is sized from the bitmap's own width, depth and height, and rows are read at that
// depth. When GetObject fails the result is empty.
std::vector<std::uint8_t> GetBitmapPixels(HBITMAP Bitmap) {
  BITMAP bm;
  if (!GetObject(Bitmap, bm))
    return {};
  BITMAPINFO info;
  info.bmiHeader.biWidth = bm.bmWidth;
  info.bmiHeader.biHeight = bm.bmHeight;
  info.bmiHeader.biBitCount = bm.bmBitsPixel;
  std::vector<std::uint8_t> pixels(
      static_cast<std::size_t>(BitmapBytes(bm.bmWidth, bm.bmBitsPixel, bm.bmHeight)));
  ScreenDC dc;
  GetDIBits(dc.Handle(), Bitmap, 0, bm.bmHeight, pixels, info, DIB_RGB_COLORS);
  return pixels;
}

// Height comes before Width here, and callers pass image.Height then image.Width. Empty AndPixels
// or XorPixels make the code read the pixels back from Mask or Color. A null MaskDC makes the
// mask-only style select Mask into a DC of its own.
void DrawIconParts(TCanvas &Canvas, int X, int Y, TKIconDrawStyle Style, int Bpp,
                   std::span<const std::uint8_t> AndPixels, std::span<const std::uint8_t> XorPixels,
                   HBITMAP Mask, HBITMAP Color, HDC MaskDC, HDC ColorDC, int Height, int Width) {
  // The mask is copied as it is, black and white, with no colour pass.
  if (Style == idsMaskOnly) {
    if (MaskDC) {
      BitBlt(Canvas.Handle(), X, Y, Width, Height, MaskDC, 0, 0, SRCCOPY);
    } else {
      MemoryDC maskDC;
      maskDC.Select(Mask);
      BitBlt(Canvas.Handle(), X, Y, Width, Height, maskDC.Handle(), 0, 0, SRCCOPY);
    }
    return;
  }

  // A zero-sized image leaves the buffer empty, and nothing is drawn.
  const TRect target{X, Y, X + Width, Y + Height};
  TKAlphaBitmap image;
  image.SetSize(Width, Height);
  if (image.Empty())
    return;
  // A 32-bit image with alpha is drawn by its alpha alone; one whose alpha bytes are all 0 (an
  // old-style image) is opaque and, like the lower depths, cut out by its mask, where the
  // platform XORs its colour with the background (black there shows the background).
  bool alphaDecides = false;
  // Holds pixels read back from Color so that the XorPixels span still points at live memory.
  std::vector<std::uint8_t> fetchedColor;
  if (Bpp == 32) {
    if (XorPixels.empty()) {
      fetchedColor = GetBitmapPixels(Color);
      XorPixels = fetchedColor;
    }
    alphaDecides = HasAlpha(XorPixels);
  }
  // Alpha shown as grey: each colour byte becomes 255 - alpha, so an opaque pixel shows black and
  // a fully transparent one shows white.
  if (Bpp == 32 && Style == idsAlphaChannel) {
    const std::size_t rowBytes = std::size_t(Width) * 4;
    for (int row = 0; row < Height; ++row) {
      const std::uint8_t *s = XorPixels.data() + row * rowBytes;
      std::uint8_t *d = image.GetScanLine(row);
      for (int x = 0; x < Width; ++x)
        d[4 * x] = d[4 * x + 1] = d[4 * x + 2] = static_cast<std::uint8_t>(255 - s[4 * x + 3]);
    }
  } else if (alphaDecides) {
    // The canvas under the target is copied in first, so blending the icon's pixels over it keeps
    // what shows through.
    const std::size_t rowBytes = std::size_t(Width) * 4;
    image.DrawFrom(Canvas, target);
    for (int row = 0; row < Height; ++row)
      BlendLine(XorPixels.data() + row * rowBytes, image.GetScanLine(row), Width);
  } else {
    // Any other case starts from the colour pixels copied as they are; a mask pass may follow.
    BitBlt(image.Canvas().Handle(), 0, 0, Width, Height, ColorDC, 0, 0, SRCCOPY);
  }

  // Where a mask bit is set, the background comes back. For 32-bit images it is XORed into the
  // colour; at lower depths it replaces the pixel.
  if (Style == idsNormal && !alphaDecides) {
    TKAlphaBitmap under;
    under.SetSize(Width, Height);
    under.DrawFrom(Canvas, target);
    std::vector<std::uint8_t> fetched;
    // Pixels read back here must outlive the AndPixels span, as fetchedColor does above.
    if (AndPixels.empty()) {
      fetched = GetBitmapPixels(Mask);
      AndPixels = fetched;
    }
    // Mask rows are stepped by their padded row size, not by Width / 8.
    const auto maskRowBytes = static_cast<std::size_t>(RowBytes(Width, 1));
    for (int row = 0; row < Height; ++row) {
      const std::uint8_t *mask = AndPixels.data() + row * maskRowBytes;
      std::uint8_t *d = image.GetScanLine(row);
      const std::uint8_t *s = under.GetScanLine(row);
      for (int x = 0; x < Width; ++x) {
        if (!MaskBitSet(mask, x))
          continue;
        if (Bpp == 32)
          for (int c = 0; c < 3; ++c)
            d[4 * x + c] ^= s[4 * x + c];
        else
          std::memcpy(d + 4 * x, s + 4 * x, 4);
      }
    }
  }
  // Each style except mask-only ends here, drawing the finished buffer onto the target.
  image.DrawTo(Canvas, target);
}

// ---- Icon handles

HICON TKIcon::CreateHandle(int Index) {
  // With no images there is nothing to build, and a null handle is returned.
  if (FIconData.empty())
    return {};
  ScreenDC dc;
  if (GetDeviceCaps(dc.Handle(), PLANES) * GetDeviceCaps(dc.Handle(), BITSPIXEL) != FBpp)
    UpdateMetrics();
  // An invalid index falls back to the first image in display-all mode, otherwise to the current
  // one.
  if (!ValidIndex(Index))
    Index = FDisplayAll ? 0 : FCurrentIndex;
  const TKIconImage &image = FIconData[Index];

  // The colour buffer is sized at FBpp, not at the record's own depth, since CreateIcon below is
  // given FBpp.
  std::vector<std::uint8_t> colorBits(
      static_cast<std::size_t>(BitmapBytes(image.Width, FBpp, image.Height)));
  std::vector<std::uint8_t> maskBits(
      static_cast<std::size_t>(BitmapBytes(image.Width, 1, image.Height)));
  // A PNG image (or an empty record) has no DIB to make the device bitmap from.
  const OwnedBitmap device(GdiCheck(
      image.iXOR ? CreateDIBitmap(dc.Handle(), image.iXOR->bmiHeader, CBM_INIT,
                                  std::span(image.pXOR, static_cast<std::size_t>(image.pXORSize)),
                                  *image.iXOR, DIB_RGB_COLORS)
                 : HBITMAP{}));
  // The colour bits are taken from the device bitmap, so they are in its format; the mask bits
  // come from the stored mask bitmap.
  GetBitmapBits(device.Get(), colorBits);
  GetBitmapBits(image.hAND.Get(), maskBits);
  return CreateIcon(nullptr, image.Width, image.Height, 1, FBpp, maskBits, colorBits);
}

// ---- Drawing

void TKIcon::Draw(TCanvas &Canvas, const TRect &Rect) {
  if (FIconData.empty())
    return;
  // Held as 64-bit so that products such as image.Width * w below stay within range.
  std::int64_t x = Rect.Left, y = Rect.Top;
  const std::int64_t w = Rect.Width(), h = Rect.Height();
  // Without stretching the icon is centred: a rect 100 wide with Width() 32 moves x by 34.
  if (!FStretchEnabled) {
    x += (w - Width()) / 2;
    y += (h - Height()) / 2;
  }
  // In single-image mode only the current image is drawn, given the whole rect.
  if (!FDisplayAll) {
    const HDC dc = Canvas.Handle();
    if (GetDeviceCaps(dc, PLANES) * GetDeviceCaps(dc, BITSPIXEL) != FBpp)
      UpdateMetrics();
    DrawImage(Canvas, FCurrentIndex, static_cast<int>(x), static_cast<int>(y), static_cast<int>(w),
              static_cast<int>(h));
    return;
  }
  // Only empty records (left by a failed load) have no extent: nothing to draw then.
  const std::int64_t mw = FMaxWidth, mh = FMaxHeight;
  // These extents are divisors in the scaling below.
  if (mw <= 0 || mh <= 0)
    return;
  // Each image is scaled by the rect against the largest image. With w 128 and FMaxWidth 64, an
  // image 32 wide is drawn 64 wide, and x then moves by (32 + FSpacing) * 2.
  for (int i = 0; i < IconCount(); ++i) {
    const TKIconImage &image = FIconData[i];
    DrawImage(Canvas, i, static_cast<int>(x), static_cast<int>(y),
              static_cast<int>(image.Width * w / mw), static_cast<int>(image.Height * h / mh));
    if (FDisplayHorz)
      x += (image.Width + std::int64_t{FSpacing}) * w / mw;
    else
      y += (image.Height + std::int64_t{FSpacing}) * h / mh;
  }
}

void TKIcon::DrawImage(TCanvas &Canvas, int Index, int X, int Y, int Width, int Height) {
  if (!ValidIndex(Index))
    return;
  const TKIconImage &image = FIconData[Index];
  // PNG records are drawn by the canvas. Their box is the given size only when stretching is on,
  // and a PNG that does not decode draws nothing.
  if (image.PNG) {
    const TRect rect = FStretchEnabled ? TRect{X, Y, X + Width, Y + Height}
                                       : TRect{X, Y, X + image.Width, Y + image.Height};
    if (const std::shared_ptr<TPngImage> png = image.PNG->DecodedOrNone())
      Canvas.StretchDraw(rect, *png);
    return;
  }
  // A record with no DIB header is empty, as a failed load leaves it.
  if (!image.iXOR)
    return;
  // Stretching applies only when it is on and the size differs. A zero or negative target then
  // draws nothing.
  const bool stretch = FStretchEnabled && (Width != image.Width || Height != image.Height);
  if (stretch && (Width <= 0 || Height <= 0))
    return;
  MemoryDC source;
  source.Select(image.hXOR.Get());
  if (!stretch) {
    // At the stored size the record's own bit buffers are passed in, so DrawIconParts need not
    // read them back.
    DrawIconParts(Canvas, X, Y, FIconDrawStyle, image.Bpp,
                  std::span(image.pAND, static_cast<std::size_t>(image.pANDSize)),
                  std::span(image.pXOR, static_cast<std::size_t>(image.pXORSize)), image.hAND.Get(),
                  image.hXOR.Get(), HDC{}, source.Handle(), image.Height, image.Width);
    return;
  }
  // For a stretched draw, the colour and mask are scaled into new bitmaps of the target size. The
  // source DC then switches from hXOR to hAND, and DrawIconParts reads the pixels back from these
  // bitmaps.
  const OwnedBitmap color(GdiCheck(CreateCompatibleBitmap(source.Handle(), Width, Height)));
  const OwnedBitmap mask(CreateMaskBitmap(Width, Height));
  MemoryDC colorDC, maskDC;
  colorDC.Select(color.Get());
  maskDC.Select(mask.Get());
  StretchBlt(colorDC.Handle(), 0, 0, Width, Height, source.Handle(), 0, 0, image.Width,
             image.Height, SRCCOPY);
  source.Select(image.hAND.Get());
  StretchBlt(maskDC.Handle(), 0, 0, Width, Height, source.Handle(), 0, 0, image.Width, image.Height,
             SRCCOPY);
  DrawIconParts(Canvas, X, Y, FIconDrawStyle, image.Bpp, {}, {}, mask.Get(), color.Get(),
                maskDC.Handle(), colorDC.Handle(), Height, Width);
}

} // namespace glyx
