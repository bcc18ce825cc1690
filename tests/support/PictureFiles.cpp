// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/PictureFiles.h"

#include "platform/graphics/PngImage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace glyx::test {

// A file that cannot be opened reads as no bytes.
Bytes ReadBytes(const std::filesystem::path &File) {
  std::ifstream in(File, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

RgbPicture ReadBmp24(const Bytes &File) {
  const auto le = [&](std::size_t At) {
    return int(File.at(At) | File.at(At + 1) << 8 | File.at(At + 2) << 16 | File.at(At + 3) << 24);
  };
  // Width and height come from offsets 18 and 22, and the pixel data's offset from 10. A wrong bit
  // count records a failure, but reading goes on.
  RgbPicture out{le(18), le(22), {}};
  EXPECT_EQ(File.at(28), 24);
  // Rows are padded to 4 bytes: a width of 5 takes 15 bytes, stored as 16.
  const std::size_t offset = le(10), row = std::size_t((out.Width * 3 + 3) / 4 * 4);
  for (int y = 0; y < out.Height; ++y)
    for (int x = 0; x < out.Width; ++x) {
      // Rows are stored bottom-up, and each pixel as blue, green, red.
      const std::size_t at = offset + std::size_t(out.Height - 1 - y) * row + 3 * x;
      out.Pixels.push_back({File.at(at + 2), File.at(at + 1), File.at(at)});
    }
  return out;
}

RgbPicture ReadOpaquePng(const std::filesystem::path &File) {
  TPngImage png;
  png.LoadFromFile(File);
  RgbPicture out{png.Width(), png.Height(), {}};
  for (std::size_t i = 0; i < png.Pixels().size(); i += 4) {
    // Each pixel that is not opaque records its own failure, and its alpha is then dropped.
    EXPECT_EQ(png.Pixels()[i + 3], 255);
    out.Pixels.push_back({png.Pixels()[i], png.Pixels()[i + 1], png.Pixels()[i + 2]});
  }
  return out;
}

} // namespace glyx::test
