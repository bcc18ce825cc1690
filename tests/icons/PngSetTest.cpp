// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The PNG set writer with and without encoding threads: the same files, named in the order added,
// and a file that cannot be written ends the set after exactly the files before it.
#include "icons/PngSet.h"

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

TEST_F(PngSet, FilesComeInTheOrderAddedAndADamagedImageEndsTheSet) {
  constexpr int Icons = 30, Damaged = 20;
  const test::Bytes tooLarge = test::WithPngSides(test::PngImageBytes(32, 32), 16384);
  std::map<std::string, test::Bytes> firstRun; // file name and content without threads
  for (const unsigned workers : {0u, 3u}) {
    SCOPED_TRACE(workers);
    test::TempTree tree;
    std::vector<fs::path> written, expected;
    std::optional<fs::path> failed;
    {
      TPngSetWriter writer([&](const fs::path &File) { written.push_back(File); }, workers);
      TKIcon icon;
      try {
        for (int i = 0; i < Icons; ++i) {
          const auto seed = static_cast<unsigned>(i + 1);
          IcoBuilder file;
          file.AddBitmap(16, 16, 4, seed).AddPng(48, 48, seed).AddBitmap(32, 32, 32, seed);
          if (i == Damaged)
            file.AddRaw(tooLarge, 32, 32, 32).AddBitmap(24, 24, 8, seed);
          test::LoadIcon(icon, file.Build());
          const fs::path base = tree.Path("icon_" + std::to_string(i));
          const std::vector<fs::path> names = PngSetNames(icon, base);
          expected.insert(expected.end(), names.begin(), names.begin() + 3);
          writer.Add(icon, base);
        }
        writer.Commit();
      } catch (const EPngSetFile &e) {
        failed = e.File();
        writer.Commit(); // the files before it are put in place
      }
    }
    expected.resize(3 * (Damaged + 1));
    EXPECT_EQ(failed, tree.Path("icon_20_16384x16384_32.png"));
    EXPECT_EQ(written, expected);
    std::map<std::string, test::Bytes> onDisk; // nothing else: no file after it, no temporary
    for (const auto &entry : fs::directory_iterator(tree.Root()))
      onDisk[entry.path().filename().string()] = ReadFileBytes(entry.path());
    EXPECT_EQ(onDisk.size(), expected.size());
    if (firstRun.empty())
      firstRun = onDisk;
    else
      EXPECT_TRUE(onDisk == firstRun) << "the same files with threads as without";
  }
}

} // namespace
} // namespace glyx
