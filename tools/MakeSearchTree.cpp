// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes a folder tree for measuring the file search: Count files spread over nested folders,
// a realistic mix of icon libraries and modules with icon groups, modules without icons, icon
// files and other files.
// Usage: make_search_tree DIR COUNT
#include "support/IconResources.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

using namespace glyx::test;

namespace {

void Write(const std::filesystem::path &File, const Bytes &Data) {
  std::filesystem::create_directories(File.parent_path());
  std::ofstream(File, std::ios::binary)
      .write(reinterpret_cast<const char *>(Data.data()),
             static_cast<std::streamsize>(Data.size()));
}

Bytes ModuleWithIcons(unsigned Groups, unsigned Seed) {
  std::vector<IconGroup> groups;
  for (unsigned g = 0; g < Groups; ++g)
    groups.push_back(
        {Number(g + 1), {BitmapImage(16, 16, 8, Seed + g), BitmapImage(32, 32, 32, Seed + g)}});
  return IconModule(groups);
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::cerr << "usage: make_search_tree DIR COUNT\n";
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const int count = std::stoi(argv[2]);
  // A few distinct contents, written many times: the search reads each file anyway.
  const Bytes small = ModuleWithIcons(3, 1), large = ModuleWithIcons(40, 7);
  const Bytes bare = BuildPe({}),
              icon = IcoBuilder().AddBitmap(16, 16, 4).AddBitmap(32, 32, 32).Build();
  const Bytes other(4096, 0x5A);
  for (int i = 0; i < count; ++i) {
    const auto folder =
        root / ("d" + std::to_string(i / 400)) / ("s" + std::to_string(i / 40 % 10));
    const std::string name = "f" + std::to_string(i);
    switch (i % 10) {
    case 0:
      Write(folder / (name + ".dll"), small);
      break;
    case 1:
      Write(folder / (name + ".icl"), large);
      break;
    case 2:
      Write(folder / (name + ".exe"), bare);
      break;
    case 3:
    case 4:
      Write(folder / (name + ".ico"), icon);
      break;
    default:
      Write(folder / (name + (i % 2 ? ".txt" : ".dat")), other);
      break;
    }
  }
  std::cout << count << " files under " << root.string() << '\n';
  return 0;
}
