// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Single-image import, export and editing of the icon container.
#include "icons/IconImage.h"
#include "icons/KGraphics.h"
#include "icons/KIcon.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/DeviceBitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibBits.h"
#include "platform/gdi/IconHandle.h"
#include "platform/gdi/OwnedBitmap.h"
#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace glyx {

namespace {

// Set mask bits are read high bit first, so X = 9 tests byte 1 against 0x40.
bool MaskBitSet(const std::uint8_t *Row, int X) {
  return (Row[X >> 3] & (0x80 >> (X & 7))) != 0;
}

// The colour bitmap copied onto a buffer of its size.
void CopyColorBitmap(HBITMAP Color, TKAlphaBitmap &Buffer) {
  // Copies only the area of Buffer's size, starting at the top-left of both.
  MemoryDC source;
  source.Select(Color);
  BitBlt(Buffer.Canvas().Handle(), 0, 0, Buffer.Width(), Buffer.Height(), source.Handle(), 0, 0,
         SRCCOPY);
}

} // namespace

// ---- Helpers

void FillAlphaIfEmpty(std::uint8_t *Pixels, std::size_t Count, std::uint8_t Value) {
  // Count is in bytes. Alpha is filled only when every pixel's alpha is 0; a single pixel with
  // alpha 10 leaves all of them as they were.
  for (std::size_t i = 3; i < Count; i += 4)
    if (Pixels[i] != 0)
      return;
  for (std::size_t i = 3; i < Count; i += 4)
    Pixels[i] = Value;
}

// With a null buffer, colour or mask, nothing is done. Buffer's size sets the area, so it must
// already match the image.
void AlphaBitmapFromParts(TKAlphaBitmap *Buffer, HBITMAP Color, const std::uint8_t *AndPixels,
                          int Bpp) {
  if (!Buffer || !Color || !AndPixels)
    return;
  CopyColorBitmap(Color, *Buffer);
  const int width = Buffer->Width();
  const std::span<const std::uint8_t> pixels{Buffer->Pixels(), static_cast<std::size_t>(width) *
                                                                   Buffer->Height() * 4};
  // A 32-bit image with any alpha is drawn by its alpha alone, as the platform's icon drawing
  // does; the mask only counts where there is no alpha to go by.
  if (Bpp == 32 && HasAlpha(pixels))
    return;
  // A set mask bit makes the pixel fully transparent (alpha 0), and a clear bit makes it opaque
  // (255).
  const auto maskRowBytes = static_cast<std::size_t>(RowBytes(width, 1));
  for (int row = 0; row < Buffer->Height(); ++row) {
    const std::uint8_t *mask = AndPixels + row * maskRowBytes;
    std::uint8_t *pixel = Buffer->GetScanLine(row);
    for (int x = 0; x < width; ++x, pixel += 4)
      pixel[3] = MaskBitSet(mask, x) ? 0 : 255;
  }
}

// Copies Count bits one at a time, high bit first, leaving the other Dest bits as they were. A
// negative Offset skips that many source bits, so -3 copies source bit 3 into dest bit 0. A
// positive Offset shifts the destination, so 5 puts source bit 0 at dest bit 5.
void CopyBits(const std::uint8_t *Source, std::uint8_t *Dest, std::int64_t Count,
              std::int64_t Offset) {
  const std::int64_t from = Offset < 0 ? -Offset : 0;
  const std::int64_t to = Offset > 0 ? Offset : 0;
  for (std::int64_t i = 0; i < Count; ++i) {
    const std::int64_t s = from + i, d = to + i;
    const bool bit = (Source[s >> 3] & (0x80 >> (s & 7))) != 0;
    const auto mask = static_cast<std::uint8_t>(0x80 >> (d & 7));
    Dest[d >> 3] = static_cast<std::uint8_t>(bit ? Dest[d >> 3] | mask : Dest[d >> 3] & ~mask);
  }
}

// ---- Images from bitmaps

void TKIcon::LoadImageFromHandles(int Index, const TKIconHandles &Handles, bool KeepHandleBpp) {
  if (!ValidIndex(Index))
    return;
  // Handles equal to the record's own are refused, since the record is emptied before the source
  // handles are read.
  const TKIconHandles own = TKIcon::Handles(Index);
  BITMAP color{}, mask{};
  // With no colour bitmap the mask holds both halves of a monochrome icon, so its height is
  // halved: a 32×64 mask gives a 32×32 image.
  const bool hasColor = static_cast<bool>(Handles.hXOR);
  // Handles that are not bitmaps are refused like a missing mask, before the record changes.
  if (!Handles.hAND || Handles.hXOR == own.hXOR || Handles.hXOR == own.hAND ||
      Handles.hAND == own.hXOR || Handles.hAND == own.hAND || !GetObject(Handles.hAND, mask) ||
      (hasColor && !GetObject(Handles.hXOR, color)))
    throw Exception("Invalid icon bitmap handles");

  // The old image goes first; the new one moves into its record when whole, so a failure
  // leaves the record empty.
  FIconData[Index] = TKIconImage{};
  TKIconImage record;
  ScreenDC dc;
  if (hasColor) {
    record.Width = color.bmWidth;
    record.Height = color.bmHeight;
    const int ownBpp = color.bmPlanes * color.bmBitsPixel;
    // The handle's own planes × bits are used unless KeepHandleBpp is false and FInHandleBpp is
    // nonzero.
    record.Bpp = KeepHandleBpp || FInHandleBpp == 0 ? ownBpp : FInHandleBpp;
  } else {
    record.Width = mask.bmWidth;
    record.Height = mask.bmHeight / 2;
    record.Bpp = 1;
  }
  const HBITMAP source = hasColor ? Handles.hXOR : Handles.hAND;

  auto info = std::make_shared<BITMAPINFO>();
  info->bmiHeader.biWidth = record.Width;
  info->bmiHeader.biHeight = record.Height;
  info->bmiHeader.biBitCount = static_cast<std::uint16_t>(record.Bpp);
  info->bmiColors.resize(static_cast<std::size_t>(PaletteSize(record.Bpp)));
  record.iXOR = info;
  // The header size plus 4 bytes for each palette entry.
  record.iXORSize = static_cast<std::int32_t>(BitmapInfoHeaderSize + 4 * PaletteSize(record.Bpp));
  record.BytesInRes = record.iXORSize;
  // Called with no pixel buffer, so that info's header and colour table are filled before the
  // bitmap is made from them.
  GetDIBits(dc.Handle(), source, 0, record.Height, {}, *info, DIB_RGB_COLORS);
  // Kept as an image read from a file keeps it.
  info->bmiHeader.biSizeImage = 0;

  const std::int64_t xorSize = BitmapBytes(record.Width, record.Bpp, record.Height);
  // CreateImageBitmap sets pXOR to the new bitmap's pixels, and the next read writes into them.
  record.hXOR = OwnedBitmap(CreateImageBitmap(dc.Handle(), *info, record.pXOR));
  GetDIBits(dc.Handle(), source, 0, record.Height,
            std::span(record.pXOR, static_cast<std::size_t>(xorSize)), *info, DIB_RGB_COLORS);
  info->bmiHeader.biSizeImage = 0;
  record.pXORSize = static_cast<std::int32_t>(xorSize);
  // A 32-bit handle image whose alpha is all 0 is made opaque when FInHandleFullAlpha is set.
  if (record.Bpp == 32 && FInHandleFullAlpha)
    FillAlphaIfEmpty(record.pXOR, static_cast<std::size_t>(xorSize), 255);
  record.BytesInRes += record.pXORSize;

  const std::int64_t andSize = BitmapBytes(record.Width, 1, record.Height);
  record.hAND = OwnedBitmap(
      CreateImageBitmap(dc.Handle(), FillMaskInfo(record.Width, record.Height), record.pAND));
  if (hasColor) {
    BITMAPINFO maskInfo = FillMaskInfo(record.Width, record.Height);
    GetDIBits(dc.Handle(), Handles.hAND, 0, record.Height,
              std::span(record.pAND, static_cast<std::size_t>(andSize)), maskInfo, DIB_RGB_COLORS);
  } else {
    // The whole double-height mask is read, and only its first andSize bytes are kept.
    BITMAPINFO maskInfo = FillMaskInfo(record.Width, 2 * record.Height);
    std::vector<std::uint8_t> both(static_cast<std::size_t>(2 * andSize));
    GetDIBits(dc.Handle(), Handles.hAND, 0, 2 * record.Height, both, maskInfo, DIB_RGB_COLORS);
    std::memcpy(record.pAND, both.data(), static_cast<std::size_t>(andSize));
  }
  record.pANDSize = static_cast<std::int32_t>(andSize);
  record.BytesInRes += record.pANDSize;
  // The record is moved in only once complete, so an exception above leaves the emptied record.
  FIconData[Index] = std::move(record);
  Changed();
}

// Returns the index of the new record, which is always the last.
int TKIcon::AppendRecord(int Width, int Height, int Bpp) {
  TKIconImage record;
  record.Width = Width;
  record.Height = Height;
  record.Bpp = Bpp;
  FIconData.push_back(std::move(record));
  return IconCount() - 1;
}

// A 0×0 placeholder is appended, and the load sizes it from the handles at their own depth.
void TKIcon::Add(const TKIconHandles &Handles) {
  LoadImageFromHandles(AppendRecord(0, 0, 0), Handles, true);
}

// A negative index is ignored, and one past the end appends. Otherwise an empty record is inserted
// first and stays empty if the load throws.
void TKIcon::Insert(int Index, const TKIconHandles &Handles) {
  if (Index < 0)
    return;
  if (Index >= IconCount()) {
    Add(Handles);
    return;
  }
  FIconData.insert(FIconData.begin() + Index, TKIconImage{});
  LoadImageFromHandles(Index, Handles, true);
}

void TKIcon::SetHandles(int Index, const TKIconHandles &Value) {
  LoadImageFromHandles(Index, Value, true);
}

// A null handle or a failed GetIconInfo leaves the icon unchanged. The two bitmaps GetIconInfo
// gives are owned here for the call's length, and FInHandleBpp may override their depth.
void TKIcon::LoadFromHandle(HICON Handle) {
  ICONINFO info;
  if (!Handle || !GetIconInfo(Handle, info))
    return;
  const OwnedBitmap color(info.hbmColor), mask(info.hbmMask);
  Clear();
  AppendRecord(0, 0, 0);
  LoadImageFromHandles(0, {color.Get(), mask.Get()}, false);
}

void TKIcon::AddFromBitmap(TBitmap *Bitmap) {
  if (!Bitmap)
    return;
  const int index = AppendRecord(Bitmap->Width(), Bitmap->Height(), 32);
  // Bitmaps wider than 32 are stored as PNG, with no DIB parts.
  if (Bitmap->Width() > 32) {
    auto png = std::make_shared<TPngImage>();
    png->Assign(Bitmap);
    FIconData[index].PNG = std::make_shared<TStoredPng>(std::move(png));
    return;
  }
  const OwnedBitmap mask(CreateMaskBitmap(Bitmap->Width(), Bitmap->Height()));
  LoadImageFromHandles(index, {Bitmap->Handle(), mask.Get()}, true);
}

void TKIcon::AddFromAlphaBitmap(TKAlphaBitmap *Bitmap) {
  if (!Bitmap)
    return;
  const int index = AppendRecord(Bitmap->Width(), Bitmap->Height(), 32);
  const OwnedBitmap mask(CreateMaskBitmap(Bitmap->Width(), Bitmap->Height()));
  LoadImageFromHandles(index, {Bitmap->Handle(), mask.Get()}, true);
}

// TStorage::Png always keeps a PNG, and ByWidth keeps one only above 32 pixels wide. Other cases
// are converted pixel by pixel into a 32-bit DIB record.
void TKIcon::AddFromPng(TPngImage *PngImage, TStorage Storage) {
  if (!PngImage)
    return;
  const int width = PngImage->Width(), height = PngImage->Height();
  const int index = AppendRecord(width, height, 32);
  if (Storage == TStorage::Png || (Storage == TStorage::ByWidth && width > 32)) {
    auto png = std::make_shared<TPngImage>();
    png->Assign(PngImage);
    FIconData[index].PNG = std::make_shared<TStoredPng>(std::move(png));
    return;
  }
  // The decoded PNG always carries alpha (opaque where the file has none).
  TKAlphaBitmap buffer;
  buffer.SetSize(width, height);
  buffer.SetDirectCopy(true);
  // The pixel writes are bracketed by LockUpdate and UnlockUpdate.
  buffer.LockUpdate();
  for (int y = 0; y < height; ++y) {
    const std::uint8_t *p = PngImage->ScanLine(y);
    for (int x = 0; x < width; ++x, p += 4)
      buffer.SetPixel(x, y, {p[0], p[1], p[2], p[3]});
  }
  buffer.UnlockUpdate();
  const OwnedBitmap mask(CreateMaskBitmap(width, height));
  LoadImageFromHandles(index, {buffer.Handle(), mask.Get()}, true);
}

// Png must not be null, since its header is read at once for the record's size and depth.
void TKIcon::AddStoredPng(std::shared_ptr<TStoredPng> Png) {
  const TPngHeader &header = Png->Header();
  const int index = AppendRecord(int(header.Width), int(header.Height), header.Bpp);
  FIconData[index].PNG = std::move(Png);
  Changed();
}

// ---- Images out

void TKIcon::CopyToBitmap(int Index, TBitmap *Bitmap) {
  if (!ValidIndex(Index) || !Bitmap)
    return;
  const TKIconImage &image = FIconData[Index];
  TPngImage *png = image.PNG ? &PngPixels(image) : nullptr;
  // The bitmap is set to 32 bits and to the image's size before it is filled.
  Bitmap->SetPixelFormat(pf32bit);
  Bitmap->SetSize(image.Width, image.Height);
  // A fresh picture: whatever the bitmap showed before does not show through.
  Bitmap->Canvas().SetBrushColor(clBlack);
  Bitmap->Canvas().FillRect({0, 0, image.Width, image.Height});
  if (png) {
    Bitmap->Canvas().Draw(0, 0, *png);
    return;
  }
  if (!image.iXOR)
    return;
  // The colour is copied, then the mask goes into a new monochrome bitmap that is handed to
  // Bitmap.
  MemoryDC source, maskDC;
  source.Select(image.hXOR.Get());
  BitBlt(Bitmap->Canvas().Handle(), 0, 0, image.Width, image.Height, source.Handle(), 0, 0,
         SRCCOPY);
  OwnedBitmap mask(GdiCheck(CreateBitmap(image.Width, image.Height, 1, 1)));
  source.Select(image.hAND.Get());
  maskDC.Select(mask.Get());
  BitBlt(maskDC.Handle(), 0, 0, image.Width, image.Height, source.Handle(), 0, 0, SRCCOPY);
  // The mask is deselected from maskDC before Release passes its ownership on.
  maskDC.Select(HBITMAP{});
  Bitmap->SetMaskHandle(mask.Release());
}

void TKIcon::CopyToAlphaBitmap(int Index, TKAlphaBitmap *Bitmap) {
  if (!ValidIndex(Index) || !Bitmap)
    return;
  const TKIconImage &image = FIconData[Index];
  const TPngImage *decoded = image.PNG ? &PngPixels(image) : nullptr;
  Bitmap->SetSize(image.Width, image.Height);
  // Direct copy is on only while the pixels are written, and off again at the end.
  Bitmap->SetDirectCopy(true);
  if (decoded) {
    // Pixels outside the PNG's own size (when the directory gave another) stay transparent.
    const TPngImage &png = *decoded;
    Bitmap->LockUpdate();
    for (int y = 0; y < image.Height; ++y)
      for (int x = 0; x < image.Width; ++x) {
        // A pixel outside the decoded PNG's own size gets a default TKColorRec.
        const bool inside = x < png.Width() && y < png.Height();
        const std::uint8_t *p = inside ? png.ScanLine(y) + 4 * x : nullptr;
        Bitmap->SetPixel(x, y, inside ? TKColorRec{p[0], p[1], p[2], p[3]} : TKColorRec{});
      }
    Bitmap->UnlockUpdate();
  } else {
    AlphaBitmapFromParts(Bitmap, image.hXOR.Get(), image.pAND, image.Bpp);
  }
  Bitmap->SetDirectCopy(false);
}

// An empty span for an invalid index or a record that is not PNG.
std::span<const std::uint8_t> TKIcon::PngStream(int Index) const {
  if (!ValidIndex(Index) || !FIconData[Index].PNG)
    return {};
  return FIconData[Index].PNG->Encoded();
}

void TKIcon::CopyToPng(int Index, TPngImage *Png) const {
  if (!ValidIndex(Index) || !Png)
    return;
  const TKIconImage &image = FIconData[Index];
  if (image.PNG) {
    Png->Assign(&PngPixels(image));
    return;
  }
  TKAlphaBitmap buffer;
  buffer.SetSize(image.Width, image.Height);
  // Built as for CopyToAlphaBitmap, then copied out as R, G, B, A per pixel.
  AlphaBitmapFromParts(&buffer, image.hXOR.Get(), image.pAND, image.Bpp);
  Png->SetSize(image.Width, image.Height);
  for (int y = 0; y < image.Height; ++y) {
    std::uint8_t *out = Png->ScanLine(y);
    for (int x = 0; x < image.Width; ++x, out += 4) {
      const TKColorRec p = buffer.GetPixel(x, y);
      out[0] = p.R;
      out[1] = p.G;
      out[2] = p.B;
      out[3] = p.A;
    }
  }
}

// ---- Editing

void TKIcon::MaskFromColor(int Index, std::uint32_t Color, bool HasAlpha) {
  // A colour value holds R, G, B and a top byte from the low end; pixels hold B, G, R, A.
  const std::uint32_t wanted =
      (Color & 0xFF) << 16 | (Color & 0xFF00) | (Color >> 16 & 0xFF) | (Color & 0xFF000000);
  // Color 0x00112233 (R 0x33, G 0x22, B 0x11) gives wanted 0x00332211. With HasAlpha false, the
  // pixel's fourth byte is dropped before comparing.
  RebuildMask(Index, [&](const std::uint8_t *Pixel) {
    std::uint32_t value = 0;
    std::memcpy(&value, Pixel, 4);
    if (!HasAlpha)
      value &= 0xFFFFFF;
    return value == wanted;
  });
}

void TKIcon::MaskFromAlpha(int Index) {
  // Only 32-bit records with a DIB have alpha to build the mask from.
  if (!ValidIndex(Index) || !FIconData[Index].iXOR || FIconData[Index].Bpp != 32)
    return;
  SetMaskFromAlpha(FIconData[Index]);
  Changed();
}

void TKIcon::RebuildMask(int Index, const std::function<bool(const std::uint8_t *)> &Transparent) {
  if (!ValidIndex(Index) || !FIconData[Index].iXOR)
    return;
  TKIconImage &image = FIconData[Index];
  TKAlphaBitmap buffer;
  buffer.SetSize(image.Width, image.Height);
  CopyColorBitmap(image.hXOR.Get(), buffer);
  // Every mask bit starts set (transparent) and is cleared for each pixel the predicate rejects.
  // Padding bits stay set.
  std::memset(image.pAND, 0xFF, static_cast<std::size_t>(image.pANDSize));
  const auto maskRowBytes = static_cast<std::size_t>(RowBytes(image.Width, 1));
  for (int row = 0; row < image.Height; ++row) {
    const std::uint8_t *pixel = buffer.GetScanLine(row);
    std::uint8_t *mask = image.pAND + row * maskRowBytes;
    for (int x = 0; x < image.Width; ++x, pixel += 4)
      if (!Transparent(pixel))
        mask[x >> 3] = static_cast<std::uint8_t>(mask[x >> 3] & ~(0x80 >> (x & 7)));
  }
  Changed();
}

void TKIcon::SetDimensions(int Index, TKIconDimension Value) {
  // Invalid indexes, sizes below 1 and unchanged sizes do nothing, and Changed is not called.
  if (!ValidIndex(Index) || Value.Width < 1 || Value.Height < 1 || Dimensions(Index) == Value)
    return;
  ResizeImage(Index, Value);
  Changed();
}

void TKIcon::SetWidths(int Index, std::int32_t Value) {
  SetDimensions(Index, {Value, Heights(Index)});
}

void TKIcon::SetHeights(int Index, std::int32_t Value) {
  SetDimensions(Index, {Widths(Index), Value});
}

// Only in single-image mode, and then on the current image.
void TKIcon::SetWidth(int Value) {
  if (!FDisplayAll)
    SetWidths(FCurrentIndex, Value);
}

void TKIcon::SetHeight(int Value) {
  if (!FDisplayAll)
    SetHeights(FCurrentIndex, Value);
}

void TKIcon::ResizeImage(int Index, TKIconDimension NewSize) {
  TKIconImage &image = FIconData[Index];
  // PNG records and empty records keep their size.
  if (image.PNG || !image.iXOR)
    return;
  const int nw = NewSize.Width, nh = NewSize.Height;
  // With asCenter the old pixels are centred: 32 to 48 gives dx 8, and 48 to 32 gives dx -8, which
  // crops 8 pixels from each side.
  const int dx = FAlignStyle == asCenter ? (nw - image.Width) / 2 : 0;
  const int dy = FAlignStyle == asCenter ? (nh - image.Height) / 2 : 0;
  const int rows = std::min(image.Height, nh);

  // Moves the rows of one part (Bpp bits per pixel) onto the new pixels; row t from the top of
  // the old part lands on row t + dy of the new one.
  const auto moveRows = [&](const std::uint8_t *From, std::uint8_t *To, int Bpp) {
    // DIB rows run bottom-up, so top row t sits at index Height - 1 - t. When dy is negative, the
    // first rows are skipped: with 48 to 32 and dy -8, rows 8 to 39 land on 0 to 31.
    const std::int64_t oldRow = RowBytes(image.Width, Bpp), newRow = RowBytes(nw, Bpp);
    const int first = dy < 0 ? -dy : 0;
    for (int t = first; t < first + rows; ++t) {
      const int target = t + dy;
      if (t >= image.Height || target < 0 || target >= nh)
        continue;
      // Moves the narrower of the two widths; dx * Bpp bits is the offset that centres or crops
      // them.
      CopyBits(From + (image.Height - 1 - t) * oldRow, To + (nh - 1 - target) * newRow,
               std::int64_t{std::min(image.Width, nw)} * Bpp, std::int64_t{dx} * Bpp);
    }
  };

  try {
    ScreenDC dc;
    // The header is changed in place, so the new colour bitmap is made at the new size.
    BITMAPINFOHEADER &header = image.iXOR->bmiHeader;
    header.biWidth = nw;
    header.biHeight = nh;
    header.biSizeImage = static_cast<std::uint32_t>(RowBytes(nw, image.Bpp) * nh);
    std::uint8_t *colorBits = nullptr;
    OwnedBitmap color(CreateImageBitmap(dc.Handle(), *image.iXOR, colorBits));
    const std::int64_t colorSize = BitmapBytes(nw, image.Bpp, nh);
    // The new area starts black with every mask bit set, so pixels the old image does not cover
    // are transparent.
    std::memset(colorBits, 0, static_cast<std::size_t>(colorSize));
    moveRows(image.pXOR, colorBits, image.Bpp);

    std::uint8_t *maskBits = nullptr;
    OwnedBitmap mask(CreateImageBitmap(dc.Handle(), FillMaskInfo(nw, nh), maskBits));
    const std::int64_t maskSize = BitmapBytes(nw, 1, nh);
    std::memset(maskBits, 0xFF, static_cast<std::size_t>(maskSize));
    moveRows(image.pAND, maskBits, 1);

    // Swapped in only after both bitmaps exist; pXOR and pAND now point into the new bitmaps.
    image.hXOR = std::move(color);
    image.pXOR = colorBits;
    image.pXORSize = static_cast<std::int32_t>(colorSize);
    image.hAND = std::move(mask);
    image.pAND = maskBits;
    image.pANDSize = static_cast<std::int32_t>(maskSize);
    image.Width = nw;
    image.Height = nh;
  } catch (...) {
    image = TKIconImage{}; // an empty record, as a failed load leaves
    throw Exception("Error while resizing icon");
  }
}

} // namespace glyx
