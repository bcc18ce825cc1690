// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the seed images of the PE reader's fuzz target (fuzz/corpus/PeReader), made with the
// tests' builder. Usage: make_pe_seeds DIR
#include "platform/rtl/Streams.h"
#include "support/PeBuilder.h"

#include <filesystem>
#include <iostream>

using namespace glyx;

int main(int argc, char **argv) {
  if (argc != 2) {
    std::cerr << "usage: make_pe_seeds DIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  using Data = std::vector<std::uint8_t>;
  // There are three resources of distinct types, one with a string name. Each is filled with its
  // own byte value and has its own length, so it can be told apart in the image.
  const std::vector<test::PeResource> resources = {{u"16", u"1", 1033, Data(64, 1), 1252},
                                                   {u"14", u"MAINICON", 0, Data(20, 2), 0},
                                                   {u"3", u"1", 0, Data(13, 3), 1252}};
  // The relocations seed puts a code section before the resources and a relocation section after
  // them.
  test::PeOptions relocations;
  relocations.Before = {{".text", Data(0x40, 0x90), 0x60000020}};
  relocations.After = {{".reloc", Data(0x10, 1), 0x42000040, 5}};
  // The certificate seed adds an overlay marked as a certificate and extra bytes at the end of the
  // headers.
  test::PeOptions certificate;
  certificate.Overlay = Data(0x20, 7);
  certificate.OverlayIsCertificate = true;
  certificate.HeaderTail = Data(0x10, 5);
  const std::pair<const char *, Data> seeds[] = {
      {"library", test::BuildPe(resources)},
      {"relocations", test::BuildPe(resources, relocations)},
      {"certificate", test::BuildPe({resources[0]}, certificate)},
  };
  // A failing save is reported with the exception's message and ends the run with status 1.
  try {
    for (const auto &[name, image] : seeds)
      TMemoryStream(image).SaveToFile(dir / name);
  } catch (const std::exception &e) {
    std::cerr << "make_pe_seeds: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
