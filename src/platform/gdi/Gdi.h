// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The types of the software GDI: opaque object handles, the device-independent bitmap structures
// and the constants the callers pass. The structures are plain values: readers fill them field by
// field from bytes (see BitmapInfo.h), never by casting a pointer into a file.
#include <compare>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace glyx {

// ---- Handles

struct GdiObjectTag;
struct GdiBitmapTag;
struct GdiDcTag;
struct GdiIconTag;

// A handle of one kind of GDI object: a number in the process-wide object table, 0 for "none".
// Every typed handle converts to the general HGDIOBJ; the way back needs an explicit cast,
// as the platform's handles do.
template <class Tag> class GdiHandle {
public:
  constexpr GdiHandle() = default;
  constexpr explicit GdiHandle(std::uint32_t Value) : FValue(Value) {}
  template <class Other>
  constexpr explicit GdiHandle(GdiHandle<Other> Handle) : FValue(Handle.Value()) {}

  constexpr std::uint32_t Value() const { return FValue; }
  constexpr explicit operator bool() const { return FValue != 0; }
  friend constexpr bool operator==(GdiHandle, GdiHandle) = default;

  constexpr operator GdiHandle<GdiObjectTag>() const requires(!std::is_same_v<Tag, GdiObjectTag>) {
    return GdiHandle<GdiObjectTag>(FValue);
  }

private:
  std::uint32_t FValue = 0;
};

using HGDIOBJ = GdiHandle<GdiObjectTag>;
using HBITMAP = GdiHandle<GdiBitmapTag>;
using HDC = GdiHandle<GdiDcTag>;
using HICON = GdiHandle<GdiIconTag>;

// Module instances are not modelled either; CreateIcon takes one and ignores it.
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__ *;

// Windows are not modelled: the only window a device context is asked for is the screen (0).
struct HWND__;
using HWND = HWND__ *;

// ---- Device-independent bitmaps

constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_BITFIELDS = 3;
constexpr std::uint32_t DIB_RGB_COLORS = 0;
constexpr std::uint32_t BitmapInfoHeaderSize = 40;

struct BITMAPINFOHEADER {
  std::uint32_t biSize = BitmapInfoHeaderSize;
  std::int32_t biWidth = 0;
  std::int32_t biHeight = 0; // positive: rows bottom-up; negative: top-down
  std::uint16_t biPlanes = 1;
  std::uint16_t biBitCount = 0;
  std::uint32_t biCompression = BI_RGB;
  std::uint32_t biSizeImage = 0;
  std::int32_t biXPelsPerMeter = 0;
  std::int32_t biYPelsPerMeter = 0;
  std::uint32_t biClrUsed = 0;
  std::uint32_t biClrImportant = 0;

  friend bool operator==(const BITMAPINFOHEADER &, const BITMAPINFOHEADER &) = default;
};

struct RGBQUAD {
  std::uint8_t rgbBlue = 0;
  std::uint8_t rgbGreen = 0;
  std::uint8_t rgbRed = 0;
  std::uint8_t rgbReserved = 0;

  friend bool operator==(const RGBQUAD &, const RGBQUAD &) = default;
};

// A header with its colour table (as many entries as the bitmap uses; empty above 8 bits).
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  std::vector<RGBQUAD> bmiColors;

  friend bool operator==(const BITMAPINFO &, const BITMAPINFO &) = default;
};

// What GetObject reports about a bitmap.
struct BITMAP {
  std::int32_t bmType = 0;
  std::int32_t bmWidth = 0;
  std::int32_t bmHeight = 0;     // always positive
  std::int32_t bmWidthBytes = 0; // bytes per row, padded to 4 bytes
  std::uint16_t bmPlanes = 1;
  std::uint16_t bmBitsPixel = 0;
  std::uint8_t *bmBits = nullptr; // the pixels of a DIB section, owned by the bitmap
};

// ---- Device capabilities and context state

enum TDeviceCap : int {
  BITSPIXEL = 12,
  PLANES = 14,
};

// Mapping modes: MM_TEXT maps one logical unit to one pixel; the others scale.
constexpr int MM_TEXT = 1;
constexpr int MM_LOMETRIC = 2;

// ---- Raster operations and drawing flags

// The raster operations of the software raster: copy, AND and XOR of source and destination.
constexpr std::uint32_t SRCCOPY = 0x00CC0020;
constexpr std::uint32_t SRCAND = 0x008800C6;
constexpr std::uint32_t SRCINVERT = 0x00660046;

// CreateDIBitmap: initialise the new bitmap from the given DIB bits.
constexpr std::uint32_t CBM_INIT = 4;

// DrawIconEx: draw the mask, the colour image, or both (the icon as it is meant to look).
constexpr std::uint32_t DI_MASK = 1;
constexpr std::uint32_t DI_IMAGE = 2;
constexpr std::uint32_t DI_NORMAL = DI_MASK | DI_IMAGE;

// ---- Icons

// What GetIconInfo reports: copies of the icon's bitmaps that the caller deletes. A monochrome
// icon has no colour bitmap; its mask is twice as high (AND mask above, XOR image below).
struct ICONINFO {
  bool fIcon = true;
  std::uint32_t xHotspot = 0;
  std::uint32_t yHotspot = 0;
  HBITMAP hbmMask;
  HBITMAP hbmColor;
};

} // namespace glyx
