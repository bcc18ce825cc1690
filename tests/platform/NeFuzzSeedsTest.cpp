// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the seed modules of the NE fuzz target (see fuzz/NeModule.cpp); disabled in normal runs.
#include "platform/rtl/Streams.h"
#include "support/NeBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace glyx {
namespace {

// As a DISABLED_ test it runs only when disabled tests are requested, and it then skips unless
// GLYX_FUZZ_SEEDS names the output folder.
TEST(NeFuzzSeeds, DISABLED_Write) {
  const char *folder = std::getenv("GLYX_FUZZ_SEEDS");
  if (!folder)
    GTEST_SKIP() << "GLYX_FUZZ_SEEDS names the seed folder";
  std::filesystem::create_directories(folder);
  using test::BitmapImage;
  test::GroupImage arrow = BitmapImage(16, 16, 1, 5);
  arrow.HotSpotX = 2;
  const std::vector<test::IconGroup> groups = {
      {u"SUN", {BitmapImage(16, 16, 4, 1), BitmapImage(8, 8, 1, 2)}},
      {u"2", {BitmapImage(16, 16, 8, 3)}},
      {u"ARROW", {arrow}, true}};
  // An AlignShift of 9 places resources in 512-byte units.
  test::NeOptions wide;
  wide.AlignShift = 9;
  test::NeOptions unpadded;
  // 64-byte units, and the last resource is not padded, so the file ends inside its final unit.
  unpadded.AlignShift = 6;
  unpadded.PadLastResource = false;
  // Four seeds are built here, with each name used as its file name in the folder: icon groups,
  // one group with the unpadded layout, named types plus a string block with wide alignment, and
  // an empty module.
  const std::pair<const char *, std::vector<std::uint8_t>> seeds[] = {
      {"classic", test::IconNeModule(groups)},
      {"wide-unpadded", test::IconNeModule({groups[1]}, unpadded)},
      {"named-types", test::BuildNe({{u"BLOB", u"Data", 0, std::vector<std::uint8_t>(40, 7)},
                                     {u"6", u"1", 0, {3, 'o', 'n', 'e', 0}}},
                                    wide)},
      {"bare", test::BuildNe({})},
  };
  for (const auto &[name, image] : seeds)
    TMemoryStream(image).SaveToFile(std::filesystem::path(folder) / name);
}

} // namespace
} // namespace glyx
