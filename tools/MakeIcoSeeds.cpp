// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the seed files of the icon reader's fuzz target: small icons and cursors of every
// kind the reader knows, made with the test builder. Usage: make_ico_seeds DIR
#include "support/IcoBuilder.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <utility>

using glyx::test::Bytes;
using glyx::test::IcoBuilder;

int main(int argc, char **argv) {
  if (argc != 2) {
    std::cerr << "usage: make_ico_seeds DIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  // Existing folders are kept, and any seed file already in them is truncated and rewritten.
  std::filesystem::create_directories(dir);

  // Each seed pairs a file name with the builder's output. depths mixes the 1, 4, 8, 16, 24 and 32
  // bit depths with odd sizes such as 3x3 and 3x2. cursor.cur gives each image its own hot spot.
  // empty.ico is a build with no images added.
  const std::pair<const char *, Bytes> seeds[] = {
      {"depths.ico", IcoBuilder()
                         .AddBitmap(16, 16, 1)
                         .AddBitmap(8, 8, 4)
                         .AddBitmap(4, 4, 8)
                         .AddBitmap(3, 3, 24)
                         .AddBitmap(2, 2, 32)
                         .AddBitmap(3, 2, 16)
                         .Build()},
      {"png.ico", IcoBuilder().AddPng(16, 16).AddBitmap(2, 2, 32).Build()},
      {"png256.ico", IcoBuilder().AddRaw(glyx::test::PngImageBytes(8, 8), 0, 0, 32).Build()},
      {"cursor.cur",
       IcoBuilder().Cursor().AddBitmap(8, 8, 1).HotSpot(3, 4).AddPng(4, 4).HotSpot(1, 2).Build()},
      {"reversed-gaps.ico", IcoBuilder()
                                .AddBitmap(4, 4, 4)
                                .AddPng(6, 6)
                                .AddBitmap(2, 2, 24)
                                .StoreOrder({2, 1, 0})
                                .Gap(5)
                                .Build()},
      {"empty.ico", IcoBuilder().Build()},
  };
  for (const auto &[name, bytes] : seeds) {
    // The file is opened in binary mode so that no byte is translated on the way out.
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // The stream is checked once per file, after its write. The first failure stops the loop, and
    // files already written stay.
    if (!out) {
      std::cerr << "make_ico_seeds: cannot write " << (dir / name).string() << '\n';
      return 1;
    }
  }
  return 0;
}
