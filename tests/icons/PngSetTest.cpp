// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The PNG set writer with and without encoding threads: the files named in the order added, each
// as its image alone is written, and a file that cannot be written ends the set after exactly the
// files before it.
#include "icons/PngSet.h"

#include "icons/IconExport.h"
#include "icons/KIcon.h"
#include "platform/rtl/Streams.h"
#include "support/GdiFixtures.h"
#include "support/IcoBuilder.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using test::IcoBuilder;

class PngSet : public test::GdiObjectsTest {};

// Each icon holds two images of its own and two that every icon repeats; the fourth image of icon
// Damaged cannot be decoded. Each file must hold what exporting its image alone writes.
TEST_F(PngSet, FilesComeInTheOrderAddedAndADamagedImageEndsTheSet) {
  constexpr int Icons = 30, Damaged = 20, Kept = 4;
  const test::Bytes tooLarge = test::WithPngSides(test::PngImageBytes(32, 32), 16384);
  for (const unsigned workers : {0u, 3u}) {
    SCOPED_TRACE(workers);
    test::TempTree tree;
    std::vector<fs::path> written, expected;
    std::map<std::string, std::vector<std::uint8_t>> alone; // file name, the image exported alone
    std::optional<fs::path> failed;
    {
      TPngSetWriter writer([&](const fs::path &File) { written.push_back(File); }, workers);
      TKIcon icon;
      try {
        for (int i = 0; i < Icons; ++i) {
          const auto seed = static_cast<unsigned>(i + 1);
          IcoBuilder file;
          file.AddBitmap(16, 16, 4, seed)
              .AddPng(48, 48, seed)
              .AddBitmap(32, 32, 32, 1)
              .AddPng(64, 64, 1);
          if (i == Damaged)
            file.AddRaw(tooLarge, 32, 32, 32).AddBitmap(24, 24, 8, seed);
          test::LoadIcon(icon, file.Build());
          const fs::path base = tree.Path("icon_" + std::to_string(i));
          const std::vector<fs::path> names = PngSetNames(icon, base);
          for (int k = 0; k < Kept; ++k) {
            expected.push_back(names[static_cast<std::size_t>(k)]);
            alone[expected.back().filename().string()] = TTransparentPng(icon, k).Encode();
          }
          writer.Add(icon, base);
        }
        writer.Commit();
      } catch (const EPngSetFile &e) {
        failed = e.File();
        writer.Commit(); // the files before it are put in place
      }
    }
    expected.resize(Kept * (Damaged + 1));
    EXPECT_EQ(failed, tree.Path("icon_20_16384x16384_32.png"));
    EXPECT_EQ(written, expected);
    std::size_t files = 0; // and nothing else: no file after it, no temporary
    for (const auto &entry : fs::directory_iterator(tree.Root())) {
      ++files;
      EXPECT_EQ(ReadFileBytes(entry.path()), alone[entry.path().filename().string()])
          << entry.path();
    }
    EXPECT_EQ(files, expected.size());
  }
}

} // namespace
} // namespace glyx
