// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/gdi/IconHandle.h"

#include "platform/gdi/Blit.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibSection.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace glyx {

namespace {

// Copies exactly SizeBytes of the new bitmap from Bits, so the caller must supply at least that
// many bytes; CreateIcon checks the sizes first. Allocation failures propagate as std::bad_alloc.
std::unique_ptr<DeviceBitmap> BitmapFrom(int Width, int Height, int BitCount,
                                         std::span<const std::uint8_t> Bits) {
  auto bitmap = std::make_unique<DeviceBitmap>(Width, Height, BitCount);
  std::memcpy(bitmap->Bits(), Bits.data(), static_cast<std::size_t>(bitmap->SizeBytes()));
  return bitmap;
}

// Gives the caller an independent copy in the object table, which the caller owns and deletes.
HBITMAP CopyToTable(const DeviceBitmap &Bitmap) {
  const PixelLayout pixels = Bitmap.Pixels();
  return CreateBitmap(pixels.Width, pixels.Height, 1, pixels.BitCount,
                      std::span(Bitmap.Bits(), static_cast<std::size_t>(Bitmap.SizeBytes())));
}

// Stops at the first pixel whose top byte is non-zero; an image whose top bytes are all zero is
// drawn through its mask instead.
bool HasAlpha(const PixelLayout &Pixels) {
  std::vector<BgrxPixel> row(static_cast<std::size_t>(Pixels.Width));
  for (int y = 0; y < Pixels.Height; ++y) {
    ReadRawPixels(Pixels, 0, y, Pixels.Width, row.data());
    for (const BgrxPixel p : row)
      if (p >> 24)
        return true;
  }
  return false;
}

// The image blended over the target with its alpha, stretched like StretchPixels: the image is
// first stretched into a 32-bit buffer of the target size.
void BlendIcon(const PixelLayout &Image, const PixelLayout &Target, int X, int Y, int Width,
               int Height) {
  // DrawIconEx calls this only for a 32-bit image, so the layout copied from Image, pointed at a
  // buffer of 4 bytes per pixel, matches that buffer.
  std::vector<std::uint8_t> buffer(std::size_t(Width) * std::size_t(Height) * 4);
  PixelLayout stretched = Image;
  stretched.Bits = buffer.data();
  stretched.Stride = std::int64_t{Width} * 4;
  stretched.Width = Width;
  stretched.Height = Height;
  StretchPixels(Image, 0, 0, Image.Width, Image.Height, stretched, 0, 0, Width, Height, SRCCOPY);
  // Clips the stretched icon to the target: with X = -3, Width 16 and Target.Width 10, left is 3
  // and right is 13, so icon columns 3 to 12 land on target columns 0 to 9.
  const int left = std::max(0, -X), right = std::min(Width, Target.Width - X);
  const int top = std::max(0, -Y), bottom = std::min(Height, Target.Height - Y);
  if (left >= right)
    return;
  std::vector<BgrxPixel> source(static_cast<std::size_t>(right - left));
  std::vector<BgrxPixel> row(source.size());
  for (int y = top; y < bottom; ++y) {
    ReadRawPixels(stretched, left, y, right - left, source.data());
    ReadPixels(Target, X + left, Y + y, right - left, row.data());
    for (std::size_t i = 0; i < row.size(); ++i) {
      // The icon's top byte weights each colour channel, and the destination keeps its own top
      // byte.
      const std::uint32_t a = source[i] >> 24;
      const BgrxPixel s = source[i], d = row[i];
      row[i] = MakeBgrx(
          BlendChannel(a, s & 255, d & 255), BlendChannel(a, s >> 8 & 255, d >> 8 & 255),
          BlendChannel(a, s >> 16 & 255, d >> 16 & 255), static_cast<std::uint8_t>(d >> 24));
    }
    WritePixels(Target, X + left, Y + y, right - left, row.data());
  }
}

} // namespace

HICON CreateIcon(HINSTANCE, int Width, int Height, int Planes, int BitCount,
                 std::span<const std::uint8_t> AndBits, std::span<const std::uint8_t> XorBits) {
  const bool mono = BitCount == 1;
  // Height is capped at INT32_MAX / 2 so that the doubled height of a monochrome icon cannot
  // overflow.
  if (Planes != 1 || Height <= 0 || Height > INT32_MAX / 2 ||
      !IsValidDeviceBitmap(Width, mono ? 2 * Height : Height, BitCount))
    return {};
  const auto maskBytes = static_cast<std::size_t>(DeviceRowBytes(Width, 1) * Height);
  const auto colorBytes = static_cast<std::size_t>(DeviceRowBytes(Width, BitCount) * Height);
  // For a 1-bit icon, colorBytes equals maskBytes, so a 32 x 32 monochrome icon needs 128 bytes in
  // each span.
  if (AndBits.size() < maskBytes || XorBits.size() < colorBytes)
    return {};
  try {
    std::unique_ptr<DeviceBitmap> mask, color;
    if (mono) {
      // A monochrome icon stores the AND mask in the top half and the XOR image in the bottom half
      // of a single bitmap of double height.
      std::vector<std::uint8_t> both(AndBits.begin(), AndBits.begin() + maskBytes);
      both.insert(both.end(), XorBits.begin(), XorBits.begin() + maskBytes);
      mask = BitmapFrom(Width, 2 * Height, 1, both);
    } else {
      mask = BitmapFrom(Width, Height, 1, AndBits);
      color = BitmapFrom(Width, Height, BitCount, XorBits);
    }
    // When the table is full, this returns a 0 handle, and the icon object with its bitmaps is
    // destroyed.
    return HICON(GdiAddObject(std::make_unique<IconObject>(std::move(mask), std::move(color))));
  } catch (const std::bad_alloc &) {
    return {};
  }
}

bool GetIconInfo(HICON Icon, ICONINFO &Info) {
  const auto *icon = GdiLookup<IconObject>(Icon);
  if (!icon)
    return false;
  const HBITMAP mask = CopyToTable(icon->Mask());
  const HBITMAP color = icon->Color() ? CopyToTable(*icon->Color()) : HBITMAP{};
  // A partial failure deletes whichever copy was made; deleting handle 0 finds nothing, because
  // the table never hands out 0.
  if (!mask || (icon->Color() && !color)) {
    DeleteObject(mask);
    DeleteObject(color);
    return false;
  }
  Info = ICONINFO{};
  Info.fIcon = true;
  // The hotspot is half of the icon's width and height.
  Info.xHotspot = static_cast<std::uint32_t>(icon->Width() / 2);
  Info.yHotspot = static_cast<std::uint32_t>(icon->Height() / 2);
  Info.hbmMask = mask;
  Info.hbmColor = color;
  return true;
}

bool DrawIconEx(HDC DC, int X, int Y, HICON Icon, int Width, int Height, std::uint32_t Flags) {
  const auto *icon = GdiLookup<IconObject>(Icon);
  const GdiBitmap *target = SelectedBitmap(DC);
  if (!icon || !target || (Flags & DI_NORMAL) == 0)
    return false;
  // A width or height of 0 or below means the icon's own size.
  const int w = Width > 0 ? Width : icon->Width();
  const int h = Height > 0 ? Height : icon->Height();
  const PixelLayout pixels = target->Pixels();
  const PixelLayout mask = icon->Mask().Pixels();
  const int iconW = icon->Width(), iconH = icon->Height();
  // A monochrome icon keeps its image in the lower half of the mask.
  const PixelLayout image = icon->Color() ? icon->Color()->Pixels() : mask;
  const int imageY = icon->Color() ? 0 : iconH;

  // Only when both flags are set and the image is 32-bit with some non-zero top byte does blending
  // replace the mask. Otherwise the mask is ANDed in and the image is XORed over it, or simply
  // copied when the mask is not drawn.
  if ((Flags & DI_NORMAL) == DI_NORMAL && image.BitCount == 32 && HasAlpha(image)) {
    BlendIcon(image, pixels, X, Y, w, h);
    return true;
  }
  if (Flags & DI_MASK)
    StretchPixels(mask, 0, 0, iconW, iconH, pixels, X, Y, w, h, SRCAND);
  if (Flags & DI_IMAGE)
    StretchPixels(image, 0, imageY, iconW, iconH, pixels, X, Y, w, h,
                  Flags & DI_MASK ? SRCINVERT : SRCCOPY);
  return true;
}

bool DestroyIcon(HICON Icon) {
  // The type is checked first, so a bitmap or context handle is never removed here.
  return GdiLookup<IconObject>(Icon) && GdiRemoveObject(Icon.Value());
}

} // namespace glyx
