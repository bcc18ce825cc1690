// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// TPngImage: a PNG picture held decoded, on libspng.
//
// Pixels are 8-bit RGBA with straight (not premultiplied) alpha, rows top-down, each row exactly
// 4 x Width bytes: byte 0 red, 1 green, 2 blue, 3 alpha. Every PNG colour type and depth is
// decoded into that form (16-bit samples are reduced to 8 bits, a tRNS chunk becomes alpha);
// saving always writes an 8-bit RGBA PNG of the same pixels.
#include "platform/graphics/Graphic.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace glyx {

class TPngImage : public TGraphic {
public:
  // Largest image the decoder accepts: width and height each, and the decoded bytes.
  static constexpr std::uint32_t MaxDimension = 32768;
  static constexpr std::uint64_t MaxDecodedBytes = std::uint64_t{1} << 30;
  // Largest side of an image inside an icon: far beyond the sizes icons come in (up to 1024),
  // and small enough that a hostile icon costs at most 64 MB to decode.
  static constexpr std::uint32_t MaxIconSide = 4096;

  TPngImage() = default;
  // Takes the other image's pixels (not its change event); the other is left empty.
  TPngImage(TPngImage &&Other) noexcept
      : FWidth(std::exchange(Other.FWidth, 0)), FHeight(std::exchange(Other.FHeight, 0)),
        FPixels(std::move(Other.FPixels)) {}
  TPngImage &operator=(TPngImage &&Other) noexcept {
    FWidth = std::exchange(Other.FWidth, 0);
    FHeight = std::exchange(Other.FHeight, 0);
    FPixels = std::move(Other.FPixels);
    return *this;
  }

  const char *ClassName() const override { return "TPngImage"; }

  // Decodes the PNG from the stream's position to its end. Errors of the decoder raise
  // glyx::Exception with its message; the image is unchanged then.
  void LoadFromStream(TStream &Stream) override;
  // A header declaring a side above LargestSide is refused before anything is allocated.
  void LoadFromBytes(std::span<const std::uint8_t> Data, std::uint32_t LargestSide = MaxDimension);
  // Encodes the image as a PNG at the stream's position.
  void SaveToStream(TStream &Stream) override;
  std::vector<std::uint8_t> SaveToBytes() const;

  // Makes the image Width x Height, every pixel transparent black (0 x 0 empties it).
  void SetSize(int Width, int Height);
  void SetWidth(int Value) override { Resize(Value, FHeight); }
  void SetHeight(int Value) override { Resize(FWidth, Value); }

  // Row Row counted from the top: 4 x Width bytes of R, G, B, A.
  std::uint8_t *ScanLine(int Row) { return FPixels.data() + RowOffset(Row); }
  const std::uint8_t *ScanLine(int Row) const { return FPixels.data() + RowOffset(Row); }
  std::span<std::uint8_t> Pixels() { return FPixels; }
  std::span<const std::uint8_t> Pixels() const { return FPixels; }

  void Assign(const TGraphic *Source) override;
  // Blends the image with its alpha over the bitmap selected into the canvas's context, stretched
  // to Rect (each target pixel takes the image pixel under its centre): every channel becomes
  // (alpha x image + (255 - alpha) x canvas + 127) / 255; the canvas's fourth byte is kept.
  void Draw(TCanvas &Canvas, const TRect &Rect) override;

protected:
  int GetWidth() const override { return FWidth; }
  int GetHeight() const override { return FHeight; }
  bool GetEmpty() const override { return FWidth == 0 || FHeight == 0; }
  // A PNG image carries alpha for every pixel.
  bool GetTransparent() const override { return true; }

private:
  std::size_t RowOffset(int Row) const { return std::size_t(Row) * std::size_t(FWidth) * 4; }
  // Sets the size with every pixel transparent black, without a change event.
  void Allocate(int Width, int Height);
  // Changes the size keeping the pixels of the overlap at the top left.
  void Resize(int Width, int Height);

  int FWidth = 0;
  int FHeight = 0;
  std::vector<std::uint8_t> FPixels;
};

// The version of the PNG codec the program runs with ("0.7.3").
const char *PngCodecVersion();

} // namespace glyx
