// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/graphics/PixelFormat.h"

namespace glyx {

int BitsForPixelFormat(TPixelFormat Format) {
  switch (Format) {
  case pf1bit:
    return 1;
  case pf4bit:
    return 4;
  case pf8bit:
    return 8;
  case pf15bit:
  case pf16bit:
    // Both 15-bit and 16-bit pixels are stored in 16 bits; only their colour masks differ.
    return 16;
  case pf24bit:
    return 24;
  case pf32bit:
    return 32;
  // pfDevice and pfCustom have no fixed depth.
  default:
    return 0;
  }
}

int ColorsForPixelFormat(TPixelFormat Format) {
  const int bits = BitsForPixelFormat(Format);
  // Only palette depths have a colour table: pf4bit gives 1 << 4 = 16, and pf16bit gives 0.
  return bits > 0 && bits <= 8 ? 1 << bits : 0;
}

TPixelFormat PixelFormatForBits(int BitCount, bool Rgb555) {
  switch (BitCount) {
  case 1:
    return pf1bit;
  case 4:
    return pf4bit;
  case 8:
    return pf8bit;
  case 16:
    return Rgb555 ? pf15bit : pf16bit;
  case 24:
    return pf24bit;
  case 32:
    return pf32bit;
  default:
    // Any other count, including 0 and 2, has no format of its own.
    return pfCustom;
  }
}

} // namespace glyx
