// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Xcursor files, the cursors of X and Wayland desktops: a header ("Xcur", its size, version,
// count), a table of contents of (type, subtype, position) entries, and chunks. An image chunk
// (type 0xFFFD0002, subtype its nominal size) holds width, height, hot spot, delay in ms and
// width x height pixels as 32-bit ARGB words with premultiplied alpha. Images of one nominal
// size in table order are the steps of an animation; other chunks (comments) are skipped.
//
// The reader checks every chunk against the file when it opens it and decodes one image at a
// time; the writer streams images one by one behind a table it writes first.
#include "platform/graphics/PngImage.h"
#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace glyx {

class TStream;

// The most images a file may list, and the largest side of one: far beyond real cursors (a
// theme's animated cursor holds a few hundred images); more is taken as damage.
inline constexpr std::uint32_t MaxXcursorImages = 1u << 16;
inline constexpr std::uint32_t MaxXcursorSide = 1024;
// The most nominal sizes a file may hold (real ones hold up to ten).
inline constexpr std::size_t MaxXcursorSizes = 64;

class EXcursor : public Exception {
public:
  explicit EXcursor(const std::string &Reason) : Exception("Damaged Xcursor file: " + Reason) {}
};

// What the table and an image chunk's header say of one image.
struct TXcursorImageInfo {
  std::uint32_t NominalSize = 0;
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  TPoint HotSpot;
  std::uint32_t DelayMs = 0;
};

// One image with its pixels as straight RGBA.
struct TXcursorImage {
  TXcursorImageInfo Info;
  TPngImage Picture;
};

// "Xcur" at the start: an Xcursor file, damaged or not.
bool IsXcursor(std::span<const std::uint8_t> File);

// Converts between the file's premultiplied ARGB words and straight RGBA bytes (R, G, B, A).
std::uint32_t PremultipliedArgb(const std::uint8_t *Rgba);
void StraightRgba(std::uint32_t Argb, std::uint8_t *Rgba);

class TXcursorReader {
public:
  // Reads the header, the table and every image chunk's header of File (which the caller keeps).
  // Raises EXcursor when the file is no Xcursor file, lists more than MaxXcursorImages, an
  // image chunk lies outside the file or its header disagrees with the table, or an image is
  // empty or larger than MaxXcursorSide, or there are more than MaxXcursorSizes nominal sizes. A
  // file without images is damaged too. A hot spot outside its image is moved to the nearest pixel
  // inside.
  explicit TXcursorReader(std::span<const std::uint8_t> File);

  const std::vector<TXcursorImageInfo> &Images() const { return FImages; }
  // Image Index with its pixels decoded.
  TXcursorImage Image(std::size_t Index) const;

  // The nominal sizes in the order they first appear.
  const std::vector<std::uint32_t> &NominalSizes() const { return FSizes; }
  // The images of the nominal size NominalSizes()[SizeIndex] in order: the steps of its
  // animation.
  const std::vector<std::size_t> &ImagesOfSize(std::size_t SizeIndex) const {
    return FBySize[SizeIndex];
  }
  // Image Frame of each nominal size that has that many.
  std::vector<std::size_t> ImagesOfFrame(std::size_t Frame) const;
  // The steps of the animation: the most images any nominal size has.
  std::size_t FrameCount() const { return FFrames; }

private:
  std::span<const std::uint8_t> FFile;
  std::vector<TXcursorImageInfo> FImages;
  std::vector<std::size_t> FPixelsAt; // where each image's pixels start in FFile
  std::vector<std::uint32_t> FSizes;
  std::vector<std::vector<std::size_t>> FBySize; // the images of each of FSizes
  std::size_t FFrames = 0;
};

// Writes an Xcursor file: the table of all images first (their nominal sizes, widths and
// heights), then each image as it is added with its hot spot and delay, so that no more than one
// image need be held. The images must be added in the order and of the sizes the table lists.
class TXcursorWriter {
public:
  TXcursorWriter(TStream &Stream, const std::vector<TXcursorImageInfo> &Images);
  void Add(const TPngImage &Picture, TPoint HotSpot, std::uint32_t DelayMs);
  // Raises when fewer images were added than the table lists.
  void Finish() const;

private:
  TStream &FStream;
  std::vector<TXcursorImageInfo> FImages;
  std::size_t FAdded = 0;
};

} // namespace glyx
