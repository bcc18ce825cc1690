// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Read and write throughput of the icon container on a large multi-image icon (bitmap images of
// 16 to 128 pixels at 4, 8 and 32 bits plus a 256 x 256 PNG image), next to libspng's own decode
// and encode of the same PNG image. The container should add little on top of the codec.
#include "icons/IconFormat.h"
#include "icons/KIcon.h"
#include "platform/gdi/BitmapInfo.h"
#include "platform/graphics/PngImage.h"
#include "platform/rtl/ByteReader.h"
#include "platform/rtl/ByteWriter.h"
#include "platform/rtl/Streams.h"

#include <benchmark/benchmark.h>
#include <spng.h>

#include <cstdlib>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A 256 x 256 picture like an icon's: smooth shapes with a soft alpha edge and a little noise.
const glyx::TPngImage &LargePng() {
  // Built lazily on the first call and kept; Empty() tells whether it has been filled yet.
  static glyx::TPngImage png;
  if (!png.Empty())
    return png;
  png.SetSize(256, 256);
  std::uint32_t noise = 1;
  for (int y = 0; y < 256; ++y) {
    std::uint8_t *row = png.ScanLine(y);
    for (int x = 0; x < 256; ++x) {
      // A linear congruential step; noise >> 28 keeps its top 4 bits, so green is y XOR a value
      // from 0 to 15.
      noise = noise * 1103515245u + 12345u;
      const int dx = x - 128, dy = y - 128, d2 = dx * dx + dy * dy;
      row[4 * x] = static_cast<std::uint8_t>(x);
      row[4 * x + 1] = static_cast<std::uint8_t>(y ^ (noise >> 28));
      row[4 * x + 2] = static_cast<std::uint8_t>(255 - x / 2);
      // Opaque inside radius 110, half alpha in the ring out to 120, clear beyond: a corner pixel
      // (0,0) has d2 = 32768, above 14400, so it gets 0.
      row[4 * x + 3] = d2 < 110 * 110 ? 255 : d2 < 120 * 120 ? 128 : 0;
    }
  }
  return png;
}

Bytes BitmapImage(int Size, int Bpp) {
  const std::size_t xorBytes = glyx::BitmapBytes(Size, Bpp, Size);
  const std::size_t andBytes = glyx::BitmapBytes(Size, 1, Size);
  glyx::BITMAPINFO info; // the header alone: the colour table follows on its own
  // The height is twice the size because an icon bitmap stacks the colour plane and the 1-bit AND
  // mask.
  info.bmiHeader = {
      .biWidth = Size, .biHeight = 2 * Size, .biBitCount = static_cast<std::uint16_t>(Bpp)};
  glyx::ByteWriter out;
  glyx::WriteBitmapInfo(out, info);
  // Palette (4 bytes per entry), colour plane and mask are filled with the constant byte 0x5A,
  // giving sizes right without real pixels.
  out.Bytes(Bytes(4 * glyx::PaletteSize(Bpp) + xorBytes + andBytes, 0x5A));
  return std::move(out).Take();
}

// The icon file: every bitmap image, then the PNG image.
const Bytes &LargeIcon() {
  static const Bytes icon = [] {
    std::vector<Bytes> images;
    for (int size : {16, 24, 32, 48, 64, 128})
      for (int bpp : {4, 8, 32})
        images.push_back(BitmapImage(size, bpp));
    images.push_back(LargePng().SaveToBytes());
    glyx::ByteWriter out;
    glyx::IconFormat::WriteHeader(
        out, {glyx::IconFormat::TypeIcon, static_cast<std::uint16_t>(images.size())});
    // Image data starts just after the header and one directory entry per image, here 19.
    std::size_t offset = glyx::IconFormat::DirectoryEntryAt(images.size());
    for (const Bytes &image : images) {
      // The PNG is recognised by address as the last element pushed.
      const bool png = &image == &images.back();
      glyx::ByteReader header(image, [] { std::abort(); });
      glyx::IconFormat::DirectoryEntry entry;
      entry.BitCount = 32;
      if (!png) {
        // biWidth sits at offset 4 of the header and biBitCount at 14; the largest width, 128,
        // fits the byte field, and the PNG keeps the entry's default width and height.
        header.Seek(4);
        entry.Width = entry.Height = static_cast<std::uint8_t>(header.U32());
        header.Seek(14);
        entry.BitCount = header.U16();
      }
      entry.BytesInRes = static_cast<std::uint32_t>(image.size());
      entry.Offset = static_cast<std::uint32_t>(offset);
      glyx::IconFormat::WriteDirectoryEntry(out, entry);
      offset += image.size();
    }
    for (const Bytes &image : images)
      out.Bytes(image);
    return std::move(out).Take();
  }();
  return icon;
}

const Bytes &EncodedPng() {
  static const Bytes png = LargePng().SaveToBytes();
  return png;
}

// Reading leaves the PNG image as stored; with argument 1 it is decoded too, as drawing does.
void BM_ContainerRead(benchmark::State &State) {
  glyx::TMemoryStream stream(LargeIcon());
  glyx::TKIcon icon;
  const bool decode = State.range(0) != 0;
  for (auto _ : State) {
    stream.SetPosition(0);
    icon.LoadFromStream(stream);
    if (decode)
      icon.DecodeImage(icon.IconCount() - 1);
    benchmark::DoNotOptimize(icon.IconCount());
  }
  // All four benchmarks measure throughput against the whole icon file's size, so their byte-rate
  // columns compare directly.
  State.SetBytesProcessed(std::int64_t(State.iterations()) * std::int64_t(LargeIcon().size()));
}

void BM_CodecDecode(benchmark::State &State) {
  const Bytes &png = EncodedPng();
  std::vector<std::uint8_t> pixels;
  for (auto _ : State) {
    // A fresh context each iteration, so the codec's setup cost is timed as the container's would
    // be.
    spng_ctx *ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, png.data(), png.size());
    std::size_t size = 0;
    // For RGBA8 this is 256 x 256 x 4 = 262,144 bytes; the resize only allocates on the first
    // pass.
    spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
    pixels.resize(size);
    if (spng_decode_image(ctx, pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0)
      State.SkipWithError("decode failed");
    spng_ctx_free(ctx);
    benchmark::DoNotOptimize(pixels.data());
  }
  State.SetBytesProcessed(std::int64_t(State.iterations()) * std::int64_t(LargeIcon().size()));
}

void BM_ContainerWrite(benchmark::State &State) {
  glyx::TMemoryStream source(LargeIcon());
  glyx::TKIcon icon;
  icon.LoadFromStream(source);
  glyx::TMemoryStream out;
  for (auto _ : State) {
    out.Clear();
    icon.SaveToStream(out);
    benchmark::DoNotOptimize(out.Memory());
  }
  State.SetBytesProcessed(std::int64_t(State.iterations()) * std::int64_t(LargeIcon().size()));
}

void BM_CodecEncode(benchmark::State &State) {
  const glyx::TPngImage &png = LargePng();
  for (auto _ : State) {
    spng_ctx *ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    // 256 x 256, 8 bits per channel, RGBA, with default compression and filter and no interlace.
    spng_ihdr ihdr{256, 256, 8, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 0, 0, 0};
    spng_set_ihdr(ctx, &ihdr);
    if (spng_encode_image(ctx, png.Pixels().data(), png.Pixels().size(), SPNG_FMT_PNG,
                          SPNG_ENCODE_FINALIZE) != 0)
      State.SkipWithError("encode failed");
    std::size_t length = 0;
    int error = 0;
    // With SPNG_ENCODE_TO_BUFFER the encoded buffer passes to the caller here, hence the free
    // before the context is released.
    void *buffer = spng_get_png_buffer(ctx, &length, &error);
    benchmark::DoNotOptimize(buffer);
    std::free(buffer);
    spng_ctx_free(ctx);
  }
  State.SetBytesProcessed(std::int64_t(State.iterations()) * std::int64_t(LargeIcon().size()));
}

} // namespace

// Argument 0 reads only; 1 also decodes the stored PNG image.
BENCHMARK(BM_ContainerRead)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CodecDecode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContainerWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CodecEncode)->Unit(benchmark::kMicrosecond);
