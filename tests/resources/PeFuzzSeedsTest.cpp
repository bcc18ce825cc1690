// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the seed images of the PE reader fuzz target (see fuzz/PeReader.cpp); disabled in normal
// runs.
#include "platform/rtl/Streams.h"
#include "support/PeBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace glyx {
namespace {

// The DISABLED_ prefix keeps gtest from running this unless disabled tests are asked for. The
// target folder comes from GLYX_FUZZ_SEEDS, and when that variable is unset the test is skipped
// instead of failing.
TEST(PeFuzzSeeds, DISABLED_Write) {
  const char *folder = std::getenv("GLYX_FUZZ_SEEDS");
  if (!folder)
    GTEST_SKIP() << "GLYX_FUZZ_SEEDS names the seed folder";
  // create_directories makes any missing parent folders and does nothing when the folder already
  // exists.
  std::filesystem::create_directories(folder);
  using Data = std::vector<std::uint8_t>;
  const std::vector<test::PeResource> resources = {{u"16", u"1", 1033, Data(64, 1), 1252},
                                                   {u"14", u"MAINICON", 0, Data(20, 2), 0},
                                                   {u"3", u"1", 0, Data(13, 3), 1252}};
  test::PeOptions relocations;
  relocations.Before = {{".text", Data(0x40, 0x90), 0x60000020}};
  relocations.After = {{".reloc", Data(0x10, 1), 0x42000040, 5}};
  test::PeOptions certificate;
  certificate.Overlay = Data(0x20, 7);
  certificate.OverlayIsCertificate = true;
  certificate.HeaderTail = Data(0x10, 5);
  // There are three seeds: the resources alone, the same resources with the Before and After
  // sections, and a single resource with an overlay marked as a certificate plus header tail
  // bytes.
  const std::pair<const char *, Data> seeds[] = {
      {"library", test::BuildPe(resources)},
      {"relocations", test::BuildPe(resources, relocations)},
      {"certificate", test::BuildPe({resources[0]}, certificate)},
  };
  // Each image is written to the folder under its seed name, with no extension.
  for (const auto &[name, image] : seeds)
    TMemoryStream(image).SaveToFile(std::filesystem::path(folder) / name);
}

} // namespace
} // namespace glyx
