// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// TExIcon and TExCursor: the icon and cursor graphics that icon-group resources are filled from
// and converted to. They keep each image's bytes exactly as an icon file stores them (a bitmap
// header with twice the image height, colour table, colour bits and mask bits; for a cursor the
// hot spot first) and accept plain bitmap images only: a PNG-compressed image is refused.
//
// Also the pixel-format readers of bitmap headers that the resource classes share.
#include "platform/graphics/PictureFormats.h"

#include <cstdint>
#include <span>
#include <vector>

namespace glyx {

// The format of a BITMAPINFOHEADER (at least 20 bytes) from its bit count and compression.
// Raises EInvalidGraphic "Pixel Format Not Valid for Icons or Cursors" for anything else.
TPixelFormat PixelFormatOfHeader(std::span<const std::uint8_t> Header);
// Colour-table entries of a header: 0 above 8 bits, else biClrUsed or 2^biBitCount.
int ColorsOfHeader(std::span<const std::uint8_t> Header);

// One image of an icon or cursor file.
struct TExIconImage {
  std::uint8_t Width = 0; // the directory entry's bytes as stored: 0 stays 0
  std::uint8_t Height = 0;
  TPixelFormat PixelFormat = pfDevice;
  // The image bytes with biSizeImage cleared, or a PNG image as stored (32 bits); a cursor's
  // begin with its 4-byte hot spot.
  std::vector<std::uint8_t> Memory;
};

class TExIconCursor : public TGraphic {
public:
  // Replaces the images by those of the icon or cursor file from the stream's position to its
  // end; image offsets count from that position. Errors: EInvalidGraphic "Invalid Icon or
  // Cursor" (or "Invalid cursor" for the cursor class) for a wrong type or a damaged file,
  // "Pixel Format Not Valid for Icons or Cursors" for an image that is not a plain bitmap. On
  // error the previous images stay.
  void LoadFromStream(TStream &Stream) override;
  // Writes the images as an icon or cursor file.
  void SaveToStream(TStream &Stream) override;

  int ImageCount() const { return static_cast<int>(FImages.size()); }
  const TExIconImage &Image(int Index) const { return FImages.at(Index); }
  const std::vector<TExIconImage> &Images() const { return FImages; }
  int CurrentImage() const { return FCurrentImage; }

  virtual bool IsCursor() const = 0;

protected:
  int GetWidth() const override;
  int GetHeight() const override;
  bool GetEmpty() const override { return FImages.empty(); }
  bool GetTransparent() const override { return true; }
  // The message of a file that is not of this class's kind.
  virtual const char *InvalidFileMessage() const = 0;

private:
  std::vector<TExIconImage> FImages;
  int FCurrentImage = -1;
};

class TExIcon : public TExIconCursor {
public:
  const char *ClassName() const override { return "TExIcon"; }
  bool IsCursor() const override { return false; }

protected:
  const char *InvalidFileMessage() const override { return "Invalid Icon or Cursor"; }
};

class TExCursor : public TExIconCursor {
public:
  const char *ClassName() const override { return "TExCursor"; }
  bool IsCursor() const override { return true; }

protected:
  const char *InvalidFileMessage() const override { return "Invalid cursor"; }
};

} // namespace glyx
