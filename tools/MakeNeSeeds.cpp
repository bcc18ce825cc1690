// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the seed modules of the NE fuzz target (fuzz/corpus/NeModule), made with the tests'
// builder. Usage: make_ne_seeds DIR
#include "platform/rtl/Streams.h"
#include "support/NeBuilder.h"

#include <filesystem>
#include <iostream>

using namespace glyx;

int main(int argc, char **argv) {
  if (argc != 2) {
    std::cerr << "usage: make_ne_seeds DIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  using test::BitmapImage;
  // The hot spot is set on a copy before it goes into the ARROW group.
  test::GroupImage arrow = BitmapImage(16, 16, 1, 5);
  arrow.HotSpotX = 2;
  const std::vector<test::IconGroup> groups = {
      {u"SUN", {BitmapImage(16, 16, 4, 1), BitmapImage(8, 8, 1, 2)}},
      {u"2", {BitmapImage(16, 16, 8, 3)}},
      {u"ARROW", {arrow}, true}};
  // wide and unpadded differ from the defaults only in the fields set here. unpadded also leaves
  // the last resource unpadded.
  test::NeOptions wide;
  wide.AlignShift = 9;
  test::NeOptions unpadded;
  unpadded.AlignShift = 6;
  unpadded.PadLastResource = false;
  // classic holds all three groups, wide-unpadded only the numbered one, named-types two raw
  // resources with string type names, and bare a module with no resources.
  const std::pair<const char *, std::vector<std::uint8_t>> seeds[] = {
      {"classic", test::IconNeModule(groups)},
      {"wide-unpadded", test::IconNeModule({groups[1]}, unpadded)},
      {"named-types", test::BuildNe({{u"BLOB", u"Data", 0, std::vector<std::uint8_t>(40, 7)},
                                     {u"6", u"1", 0, {3, 'o', 'n', 'e', 0}}},
                                    wide)},
      {"bare", test::BuildNe({})},
  };
  // A failing save ends the run with status 1 and the exception's message. Seeds saved before it
  // stay on disk.
  try {
    for (const auto &[name, image] : seeds)
      TMemoryStream(image).SaveToFile(dir / name);
  } catch (const std::exception &e) {
    std::cerr << "make_ne_seeds: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
