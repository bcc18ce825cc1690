// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Writing what the explorer shows: one image of an icon as an icon file, a Windows bitmap or a
// PNG file, and whole icons as icon files. The window's export commands and `glyx export` both
// write through these, so a file comes out the same whichever way it was asked for.
#include "icons/KIcon.h"
#include "platform/graphics/Canvas.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace glyx {

class TBitmap;

enum class TImageFileKind { Icon, Bitmap, Png, AppleIcon };

// The kind a file name asks for by its extension (.ico, .bmp, .png, .icns, in any case); none for
// others.
std::optional<TImageFileKind> ImageFileKindOf(const std::filesystem::path &FileName);

// The name of icon Index of a module saved as an icon file: the module's file name without its
// last extension, "_", Index and ".ico" ("my.icons.dll", 2 -> "my.icons_2.ico").
std::filesystem::path IconFileName(const std::filesystem::path &ModuleName, int Index);

// The size image Index shows at: a PNG image's own picture size, else the image's.
TKIconDimension ImageSize(const TKIcon &Icon, int Index);

// Fills the ImageSize rectangle at the canvas's top-left corner with Background and draws image
// Index over it in the normal style, through the container's own drawing, so that
// half-transparent pixels blend with that colour and transparent ones show it.
void DrawImageOverColor(const TKIcon &Icon, int Index, TColor Background, TCanvas &Canvas);
// Bitmap becomes image Index at its own size over Background (as DrawImageOverColor), 32 bits
// per pixel.
void IconToBitmap(const TKIcon &Icon, int Index, TColor Background, TBitmap &Bitmap);

// How a bitmap or PNG export treats the image's transparency: composed over Color, or (PNG
// only) with the image's own alpha kept.
struct TImageBackground {
  TColor Color = clWhite;
  bool Transparent = false;
};

// Image Index of Icon as a PNG file with its own alpha, made in two steps so that the costly one
// can run on another thread than the icon's: the constructor takes what the file is made of from
// the icon (a PNG image's stream as stored, a bitmap image's pixels); Encode, on any thread,
// makes the file's bytes. An index outside the icon raises "Invalid image index".
class TTransparentPng {
public:
  TTransparentPng(const TKIcon &Icon, int Index);
  // A PNG image is checked by decoding it within the limits every reader keeps, so that a damaged
  // or oversized one fails here as it does everywhere else; then one whose chunks are whole is
  // given as stored, any other encoded again. What the object held is given up.
  std::vector<std::uint8_t> Encode();
  // The bytes held until Encode.
  std::size_t Size() const { return FStored.size() + (FPixels ? FPixels->Pixels().size() : 0); }
  // What Encode makes the file of, as bytes (before Encode): images of one source give one file.
  std::string Source() const;

private:
  std::vector<std::uint8_t> FStored;  // a PNG image's stream
  std::unique_ptr<TPngImage> FPixels; // a bitmap image's pixels
};

// Writes image Index of Icon as one file of the given kind, completely or not at all (a previous
// file stays as it was when writing fails; as an export, a new file is not waited for on the
// disk, TFlush::WhenReplacing):
// - Icon: a one-image icon file holding the image as it is stored (its depth and mask, or its
//   PNG data);
// - Bitmap: a 24-bit Windows bitmap of the image over the background colour;
// - Png: an opaque PNG of the image over the background colour, or with Transparent the image's
//   own alpha;
// - AppleIcon: an Apple icon file of the image alone (IcnsWriter.h), which must be of a size the
//   format holds.
// An index outside the icon raises "Invalid image index".
void SaveIconImage(const TKIcon &Icon, int Index, TImageFileKind Kind,
                   const TImageBackground &Background, const std::filesystem::path &FileName);
// The same content written into Stream (a file of a batch, for one).
void WriteIconImage(const TKIcon &Icon, int Index, TImageFileKind Kind,
                    const TImageBackground &Background, TStream &Stream);

} // namespace glyx
