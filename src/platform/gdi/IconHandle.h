// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Icon handles: a monochrome AND mask and a colour image in device bitmaps, drawn together.
#include "platform/gdi/DeviceBitmap.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <memory>
#include <span>

namespace glyx {

class IconObject : public GdiObject {
public:
  IconObject(std::unique_ptr<DeviceBitmap> Mask, std::unique_ptr<DeviceBitmap> Color)
      : FMask(std::move(Mask)), FColor(std::move(Color)) {}
  // The AND mask: Width x Height, or twice as high (mask above image) for a monochrome icon.
  const DeviceBitmap &Mask() const { return *FMask; }
  // The colour image; nullptr for a monochrome icon.
  const DeviceBitmap *Color() const { return FColor.get(); }
  int Width() const { return FMask->Width(); }
  int Height() const { return FColor ? FColor->Height() : FMask->Height() / 2; }

private:
  std::unique_ptr<DeviceBitmap> FMask;
  std::unique_ptr<DeviceBitmap> FColor;
};

// An icon of Width x Height from an AND mask and a colour image at BitCount bits (Planes 1),
// both in device layout (top-down rows padded to 2 bytes). With BitCount 1 the icon is
// monochrome: both are 1-bit. 0 when the request is invalid or a block is too short. The
// instance is not used.
HICON CreateIcon(HINSTANCE Instance, int Width, int Height, int Planes, int BitCount,
                 std::span<const std::uint8_t> AndBits, std::span<const std::uint8_t> XorBits);
// Copies of the icon's bitmaps, which the caller deletes; the hot spot is the centre.
bool GetIconInfo(HICON Icon, ICONINFO &Info);
// Draws the icon at (X, Y) into the bitmap selected into DC, stretched to Width x Height (0 takes
// the icon's own extent). DI_MASK ANDs the mask onto the target, DI_IMAGE copies the colour
// image, DI_NORMAL does both: the mask AND, then the image XOR; a 32-bit image whose alpha bytes
// are not all 0 is blended with its alpha instead (mask ignored), each of B, G, R as
// ((alpha + 1) x image + (256 - alpha) x target) shr 8.
bool DrawIconEx(HDC DC, int X, int Y, HICON Icon, int Width, int Height, std::uint32_t Flags);
bool DestroyIcon(HICON Icon);

} // namespace glyx
