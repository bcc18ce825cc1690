// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Drawing speed of the icon container: one image drawn onto a 32-bit canvas through
// TKIcon::Draw, at its own size and stretched, as the thumbnails and exports do. The
// items_per_second column gives draws per second (goal: 50,000 unstretched 32-bit 32 x 32 draws).
#include "icons/IconFormat.h"
#include "icons/KIcon.h"
#include "platform/gdi/BitmapInfo.h"
#include "platform/gdi/IconHandle.h"
#include "platform/gdi/OwnedBitmap.h"
#include "platform/graphics/Bitmap.h"
#include "platform/rtl/ByteWriter.h"
#include "platform/rtl/Streams.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// An icon file of one bitmap image with varied pixels and a round mask.
Bytes IconFile(int Size, int Bpp) {
  const std::size_t colors = Bpp <= 8 ? std::size_t{1} << Bpp : 0;
  const auto xorBytes = static_cast<std::size_t>(glyx::BitmapBytes(Size, Bpp, Size));
  const auto andRow = static_cast<std::size_t>(glyx::RowBytes(Size, 1));
  glyx::BITMAPINFO info; // the header alone: the colour table follows on its own
  info.bmiHeader = {
      .biWidth = Size, .biHeight = 2 * Size, .biBitCount = static_cast<std::uint16_t>(Bpp)};
  glyx::ByteWriter image;
  glyx::WriteBitmapInfo(image, info);
  for (std::size_t i = 0; i < colors; ++i)
    image.U32(static_cast<std::uint32_t>(0x00102030u * (i + 1)));
  std::uint32_t noise = 7;
  for (std::size_t i = 0; i < xorBytes; ++i) {
    noise = noise * 1103515245u + 12345u;
    image.U8(static_cast<std::uint8_t>(noise >> 16));
  }
  for (int y = 0; y < Size; ++y)
    for (std::size_t k = 0; k < andRow; ++k) {
      std::uint8_t bits = 0;
      for (int b = 0; b < 8; ++b) {
        const int x = int(k) * 8 + b, dx = x - Size / 2, dy = y - Size / 2;
        if (dx * dx + dy * dy > Size * Size / 4)
          bits |= std::uint8_t(0x80 >> b);
      }
      image.U8(bits);
    }
  glyx::ByteWriter file;
  glyx::IconFormat::WriteHeader(file, {glyx::IconFormat::TypeIcon, 1});
  glyx::IconFormat::DirectoryEntry entry;
  entry.Width = entry.Height = static_cast<std::uint8_t>(Size);
  entry.BitCount = static_cast<std::uint16_t>(Bpp);
  entry.BytesInRes = static_cast<std::uint32_t>(image.Size());
  entry.Offset = glyx::IconFormat::DirectoryEntryAt(1);
  glyx::IconFormat::WriteDirectoryEntry(file, entry);
  file.Bytes(image.Data());
  return std::move(file).Take();
}

void LoadIcon(glyx::TKIcon &Icon, int Size, int Bpp) {
  glyx::TMemoryStream stream;
  const Bytes file = IconFile(Size, Bpp);
  stream.WriteBuffer(file.data(), static_cast<std::int64_t>(file.size()));
  stream.SetPosition(0);
  Icon.LoadFromStream(stream);
}

// Args: image size, bit depth, target size.
void BM_Draw(benchmark::State &State) {
  const int size = int(State.range(0)), bpp = int(State.range(1)), target = int(State.range(2));
  glyx::TKIcon icon;
  LoadIcon(icon, size, bpp);
  glyx::TBitmap canvas;
  canvas.SetSize(target, target);
  for (auto _ : State)
    canvas.Canvas().StretchDraw({0, 0, target, target}, icon);
  State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_Draw)
    ->ArgNames({"size", "bpp", "target"})
    ->Args({32, 4, 32})
    ->Args({32, 8, 32})
    ->Args({32, 32, 32})
    ->Args({32, 4, 48})
    ->Args({32, 8, 48})
    ->Args({32, 32, 48})
    ->Args({256, 32, 256})
    ->Args({256, 32, 128})
    ->Args({256, 4, 256});

// The image list's road: an icon handle at the display depth drawn with DrawIconEx.
void BM_HandleDraw(benchmark::State &State) {
  glyx::TKIcon icon;
  LoadIcon(icon, 32, 32);
  glyx::TBitmap canvas;
  canvas.SetSize(32, 32);
  const glyx::OwnedIcon handle(icon.CreateHandle());
  for (auto _ : State)
    glyx::DrawIconEx(canvas.Canvas().Handle(), 0, 0, handle.Get(), 0, 0, glyx::DI_NORMAL);
  State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_HandleDraw);

void BM_CreateHandle(benchmark::State &State) {
  glyx::TKIcon icon;
  LoadIcon(icon, 32, 32);
  for (auto _ : State)
    glyx::DestroyIcon(icon.CreateHandle());
  State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_CreateHandle);

} // namespace
