// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/graphics/PngImage.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/PngStream.h"
#include "platform/rtl/Exceptions.h"

#include <spng.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace glyx {

namespace {

// Deflate cannot expand data more than 1032 times; a PNG that declares more pixels than its
// bytes could hold is rejected before the pixel memory is allocated.
constexpr std::uint64_t MaxDeflateRatio = 1032;
// Added to the deflate bound so that very small files holding small images are not rejected: 100
// bytes of data allow 103,200 + 4,096 raw bytes.
constexpr std::uint64_t DeflateSlack = 4096;
// Memory the decoder may spend on ancillary chunks (text, colour profiles) it keeps.
constexpr std::size_t ChunkCacheLimit = 8u << 20;

struct SpngContextDeleter {
  void operator()(spng_ctx *Context) const { spng_ctx_free(Context); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngContextDeleter>;

// Flags 0 makes a decoder, SPNG_CTX_ENCODER an encoder.
SpngContext NewContext(int Flags) {
  SpngContext context(spng_ctx_new(Flags));
  if (!context)
    throw Exception("PNG codec could not be created");
  return context;
}

// A nonzero libspng code becomes a glyx::Exception carrying the library's message.
void Check(int Error) {
  if (Error != 0)
    throw Exception(spng_strerror(Error));
}

// The fewest bytes the compressed image data must inflate to (without interlacing, which only
// adds bytes): one filter byte and the packed samples per row.
std::uint64_t MinimumRawBytes(const spng_ihdr &Header) {
  const std::uint64_t rowBits =
      std::uint64_t{Header.width} * PngBitsPerPixel(Header.bit_depth, Header.color_type);
  // A 16 x 16 RGBA 8-bit image has rows of 512 bits = 64 bytes plus a filter byte, so 16 x 65 =
  // 1040 bytes.
  return std::uint64_t{Header.height} * (1 + (rowBits + 7) / 8);
}

// The smallest deflate window (2^9 to 2^15 bytes) that holds RawBytes.
int DeflateWindowBits(std::uint64_t RawBytes) {
  // 1040 raw bytes give 11 (2048 bytes); anything above 16 KiB stays at 15.
  int bits = 9;
  while (bits < 15 && (std::uint64_t{1} << bits) < RawBytes)
    ++bits;
  return bits;
}

std::uint8_t Over(std::uint32_t Alpha, std::uint32_t Image, std::uint32_t Canvas) {
  // Rounded blend: alpha 128 of 255 over 0 gives (32640 + 127) / 255 = 128.
  return static_cast<std::uint8_t>((Alpha * Image + (255 - Alpha) * Canvas + 127) / 255);
}

} // namespace

void TPngImage::LoadFromStream(TStream &Stream) {
  // A negative remaining count is treated as 0; everything after the position is read into memory
  // before decoding.
  const std::int64_t size = std::max<std::int64_t>(0, Stream.Remaining());
  std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
  Stream.ReadBuffer(data.data(), size);
  LoadFromBytes(data);
}

void TPngImage::LoadFromBytes(std::span<const std::uint8_t> Data, std::uint32_t LargestSide) {
  SpngContext context = NewContext(0);
  spng_ctx *ctx = context.get();
  Check(spng_set_image_limits(ctx, MaxDimension, MaxDimension));
  // No chunk may be larger than the whole input (at least 1 byte), and at most ChunkCacheLimit is
  // spent on kept ancillary chunks.
  Check(spng_set_chunk_limits(ctx, std::max<std::size_t>(Data.size(), 1), ChunkCacheLimit));
  Check(spng_set_png_buffer(ctx, Data.data(), Data.size()));

  spng_ihdr header{};
  Check(spng_get_ihdr(ctx, &header));
  // Checked from the header alone, before any pixel memory is allocated.
  if (header.width > LargestSide || header.height > LargestSide)
    throw Exception("PNG image is too large");
  // A header that declares more raw bytes than the compressed data could inflate to is refused
  // before allocation.
  if (MinimumRawBytes(header) > MaxDeflateRatio * Data.size() + DeflateSlack)
    throw Exception("PNG image is larger than its data can hold");
  std::size_t decodedSize = 0;
  Check(spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &decodedSize));
  if (decodedSize > MaxDecodedBytes)
    throw Exception("PNG image is too large");

  std::vector<std::uint8_t> pixels(decodedSize);
  // SPNG_DECODE_TRNS turns a tRNS chunk into per-pixel alpha.
  Check(spng_decode_image(ctx, pixels.data(), pixels.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS));
  // The members are set only after decoding succeeds, so on any error the image keeps its old
  // pixels; Changed fires last, once the new state is complete.
  FWidth = static_cast<int>(header.width);
  FHeight = static_cast<int>(header.height);
  FPixels = std::move(pixels);
  Changed();
}

std::vector<std::uint8_t> TPngImage::SaveToBytes() const {
  if (Empty())
    throw Exception("Cannot save an empty PNG image");
  SpngContext context = NewContext(SPNG_CTX_ENCODER);
  spng_ctx *ctx = context.get();
  spng_ihdr header{};
  header.width = static_cast<std::uint32_t>(FWidth);
  header.height = static_cast<std::uint32_t>(FHeight);
  header.bit_depth = 8;
  header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  Check(spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1));
  // Icons are drawn in few colours and flat areas: unfiltered rows compress as well as or better
  // than predicted ones (4-bit pictures a third smaller than with Paeth) and cost no filtering.
  Check(spng_set_option(ctx, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE));
  // A moderate compression level rather than the slowest.
  Check(spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, 3));
  // A window and hash no larger than the image's rows: a small icon does not pay for setting up
  // the 32 KB ones a large picture needs.
  const int windowBits = DeflateWindowBits(MinimumRawBytes(header));
  Check(spng_set_option(ctx, SPNG_IMG_WINDOW_BITS, windowBits));
  // The hash memory level follows the window: 11 window bits give 4, and 15 give the maximum of 8.
  Check(spng_set_option(ctx, SPNG_IMG_MEM_LEVEL, std::min(windowBits - 7, 8)));
  Check(spng_set_ihdr(ctx, &header));
  Check(spng_encode_image(ctx, FPixels.data(), FPixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE));
  std::size_t length = 0;
  int error = 0;
  // The PNG buffer is taken over before Check, so std::free releases it even when Check throws.
  std::unique_ptr<void, decltype(&std::free)> buffer(spng_get_png_buffer(ctx, &length, &error),
                                                     &std::free);
  Check(error);
  const auto *bytes = static_cast<const std::uint8_t *>(buffer.get());
  return std::vector<std::uint8_t>(bytes, bytes + length);
}

void TPngImage::SaveToStream(TStream &Stream) {
  const std::vector<std::uint8_t> bytes = SaveToBytes();
  Stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

void TPngImage::Allocate(int Width, int Height) {
  // Negative sizes become 0, and a zero side empties both, so 5 x 0 becomes 0 x 0 and GetEmpty
  // holds.
  Width = std::max(Width, 0);
  Height = std::max(Height, 0);
  if (Width == 0 || Height == 0)
    Width = Height = 0;
  FPixels.assign(std::size_t(Width) * std::size_t(Height) * 4, 0);
  FWidth = Width;
  FHeight = Height;
}

void TPngImage::SetSize(int Width, int Height) {
  Allocate(Width, Height);
  Changed();
}

void TPngImage::Resize(int Width, int Height) {
  // An unchanged size keeps the pixels and fires no change event.
  if (Width == FWidth && Height == FHeight)
    return;
  const std::vector<std::uint8_t> old = std::move(FPixels);
  const int oldWidth = FWidth, oldHeight = FHeight;
  Allocate(Width, Height);
  // Only the overlap is copied: 4 x 4 resized to 2 x 6 copies 8 bytes of rows 0 to 3, while rows 4
  // and 5 stay transparent black.
  const std::size_t rowBytes = std::size_t(std::min(oldWidth, FWidth)) * 4;
  for (int y = 0; y < std::min(oldHeight, FHeight); ++y)
    std::memcpy(ScanLine(y), old.data() + std::size_t(y) * std::size_t(oldWidth) * 4, rowBytes);
  Changed();
}

void TPngImage::Draw(TCanvas &Canvas, const TRect &Rect) {
  const GdiBitmap *bitmap = SelectedBitmap(Canvas.Handle());
  const std::int64_t w = Rect.Width(), h = Rect.Height();
  // Nothing is drawn unless the canvas's context has a bitmap selected, the image has pixels and
  // Rect has positive width and height.
  if (!bitmap || Empty() || w <= 0 || h <= 0)
    return;
  const PixelLayout target = bitmap->Pixels();
  // Rect is clipped to the bitmap, while the scaling below stays relative to the unclipped Rect.
  const int left = static_cast<int>(std::max<std::int64_t>(Rect.Left, 0));
  const int right = static_cast<int>(std::min<std::int64_t>(Rect.Right, target.Width));
  const int top = static_cast<int>(std::max<std::int64_t>(Rect.Top, 0));
  const int bottom = static_cast<int>(std::min<std::int64_t>(Rect.Bottom, target.Height));
  if (left >= right)
    return;
  std::vector<BgrxPixel> row(static_cast<std::size_t>(right - left));
  for (int y = top; y < bottom; ++y) {
    // Samples the image row under the centre of target row y: with FHeight 2 and h 4, rows 0 to 3
    // map to 0, 0, 1, 1.
    const std::int64_t imageY = (2 * (y - std::int64_t{Rect.Top}) + 1) * FHeight / (2 * h);
    const std::uint8_t *line = ScanLine(static_cast<int>(imageY));
    // The bitmap's row is read, blended and written back, because blending needs the existing
    // canvas pixels.
    ReadPixels(target, left, y, right - left, row.data());
    for (int x = left; x < right; ++x) {
      const std::int64_t imageX = (2 * (x - std::int64_t{Rect.Left}) + 1) * FWidth / (2 * w);
      const std::uint8_t *p = line + 4 * imageX;
      BgrxPixel &d = row[static_cast<std::size_t>(x - left)];
      // Image byte 2 (blue) is blended with d's low byte, byte 1 (green) with the next and byte 0
      // (red) with the third; the top byte passes through unchanged.
      d = MakeBgrx(Over(p[3], p[2], d & 255), Over(p[3], p[1], d >> 8 & 255),
                   Over(p[3], p[0], d >> 16 & 255), static_cast<std::uint8_t>(d >> 24));
    }
    WritePixels(target, left, y, right - left, row.data());
  }
}

void TPngImage::Assign(const TGraphic *Source) {
  if (const auto *png = dynamic_cast<const TPngImage *>(Source)) {
    // Copying into itself is skipped, but Changed still fires.
    if (png != this) {
      FWidth = png->FWidth;
      FHeight = png->FHeight;
      FPixels = png->FPixels;
    }
    Changed();
    return;
  }
  // Any other source goes to the generic conversion through AssignTo.
  TGraphic::Assign(Source);
}

const char *PngCodecVersion() {
  return spng_version_string();
}

} // namespace glyx
