// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/AlphaImage.h"

#include <algorithm>

namespace glyx::test {

namespace {

// Appends the Count low-order bytes of Value, least significant first.
void PutLe(Bytes &Data, std::uint32_t Value, int Count) {
  for (int i = 0; i < Count; ++i)
    Data.push_back(static_cast<std::uint8_t>(Value >> (8 * i)));
}

} // namespace

Bytes AlphaPixels(int Width, int Height) {
  // These are the alpha values indexed by distance from the edge: 0, 1, 2 and 3. A distance of 4
  // or more is opaque.
  const std::uint8_t edges[] = {0, 40, 128, 200};
  Bytes rgba;
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      // This is the distance to the nearest edge. For a 16x16 image, pixel (1, 5) gives min(1, 5,
      // 14, 10) = 1, so alpha 40.
      const int depth = std::min({x, y, Width - 1 - x, Height - 1 - y});
      // max(1, ...) keeps a width or height of 1 from dividing by zero.
      rgba.push_back(static_cast<std::uint8_t>(x * 255 / std::max(1, Width - 1)));
      rgba.push_back(static_cast<std::uint8_t>(y * 255 / std::max(1, Height - 1)));
      rgba.push_back(static_cast<std::uint8_t>((x + y) * 37 % 256));
      rgba.push_back(depth < 4 ? edges[depth] : 255);
    }
  return rgba;
}

std::vector<bool> AlphaMask(const Bytes &Rgba) {
  std::vector<bool> mask;
  for (std::size_t i = 3; i < Rgba.size(); i += 4)
    mask.push_back(Rgba[i] == 0);
  return mask;
}

Bytes Bitmap32ImageBytes(int Width, int Height, const Bytes &Rgba, const std::vector<bool> &Mask) {
  Bytes data;
  PutLe(data, 40, 4);
  PutLe(data, static_cast<std::uint32_t>(Width), 4);
  // The header gives twice the height, covering both the colour rows and the mask rows.
  PutLe(data, static_cast<std::uint32_t>(2 * Height), 4);
  PutLe(data, 1, 2);
  PutLe(data, 32, 2);
  for (int i = 0; i < 6; ++i)
    PutLe(data, 0, 4);
  // Rows are written bottom-up, and each pixel is reordered from R, G, B, A to B, G, R, A.
  for (int y = Height - 1; y >= 0; --y)
    for (int x = 0; x < Width; ++x) {
      const std::uint8_t *p = Rgba.data() + 4 * (std::size_t(y) * Width + x);
      data.insert(data.end(), {p[2], p[1], p[0], p[3]});
    }
  // Each mask row has one bit per pixel, padded to whole 4-byte units. Width 16 gives 4 bytes, and
  // width 33 gives 8.
  const int maskRow = (Width + 31) / 32 * 4;
  for (int y = Height - 1; y >= 0; --y) {
    Bytes row(static_cast<std::size_t>(maskRow), 0);
    for (int x = 0; x < Width; ++x)
      if (Mask[std::size_t(y) * Width + x])
        row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    data.insert(data.end(), row.begin(), row.end());
  }
  return data;
}

Bytes AlphaIconFile(int Width, int Height) {
  const Bytes rgba = AlphaPixels(Width, Height);
  IcoEntry entry;
  entry.Data = Bitmap32ImageBytes(Width, Height, rgba, AlphaMask(rgba));
  // Width and height are cut to 8 bits, so 256 is stored as 0.
  entry.Width = static_cast<std::uint8_t>(Width);
  entry.Height = static_cast<std::uint8_t>(Height);
  entry.BitCount = 32;
  return IcoBuilder().Add(entry).Build();
}

} // namespace glyx::test
