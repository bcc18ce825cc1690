// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A Windows cursor theme of 17 roles, two of them 30-step animations, each cursor with a 32 and
// a 64 pixel image, written as an Xcursor theme at the five default sizes; beside it the time to
// decode the sources alone (every image of every step read into pixels).
#include "desktop/CursorImages.h"
#include "desktop/CursorScheme.h"
#include "desktop/CursorTheme.h"
#include "icons/KIcon.h"
#include "support/AniBuilder.h"
#include "support/IcoBuilder.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

glyx::test::Bytes Cursor(unsigned Seed) {
  return glyx::test::IcoBuilder()
      .Cursor()
      .AddBitmap(32, 32, 32, Seed)
      .HotSpot(4, 4)
      .AddBitmap(64, 64, 32, Seed + 1)
      .HotSpot(8, 8)
      .Build();
}

// The theme folder, made once.
const fs::path &Theme() {
  static glyx::test::TempTree tree;
  static const fs::path folder = [] {
    tree.AddFolder("theme");
    unsigned seed = 1;
    for (const char *name : {"Normal", "Help", "Precision", "Text", "Handwriting", "Unavailable",
                             "Vertical", "Horizontal", "Diagonal1", "Diagonal2", "Move",
                             "Alternate", "Link", "Location", "Person"})
      glyx::test::WriteFile(tree.Path("theme") / (std::string(name) + ".cur"), Cursor(seed += 2));
    for (const char *name : {"Working", "Busy"}) {
      glyx::test::AniBuilder ani;
      for (int frame = 0; frame < 30; ++frame)
        ani.Frames.push_back(Cursor(seed += 2));
      glyx::test::WriteFile(tree.Path("theme") / (std::string(name) + ".ani"), ani.Build());
    }
    return tree.Path("theme");
  }();
  return folder;
}

void BM_ConvertTheme(benchmark::State &State) {
  glyx::test::TempTree out;
  const std::vector<int> sizes(std::begin(glyx::DefaultCursorSizes),
                               std::end(glyx::DefaultCursorSizes));
  for (auto _ : State) {
    const glyx::TCursorScheme scheme = glyx::ReadCursorScheme(Theme());
    std::vector<std::string> notes;
    glyx::WriteCursorTheme(scheme, "Bench", sizes, out.Root(), notes);
  }
}
BENCHMARK(BM_ConvertTheme)->Unit(benchmark::kMillisecond);

void BM_DecodeSources(benchmark::State &State) {
  for (auto _ : State) {
    const glyx::TCursorScheme scheme = glyx::ReadCursorScheme(Theme());
    for (const fs::path &file : scheme.Files)
      glyx::ForEachCursorStep(file, [](const glyx::TKIcon &Cursor, std::uint32_t) {
        for (int i = 0; i < Cursor.IconCount(); ++i) {
          glyx::TPngImage pixels;
          Cursor.CopyToPng(i, &pixels);
          benchmark::DoNotOptimize(pixels.Pixels().data());
        }
      });
  }
}
BENCHMARK(BM_DecodeSources)->Unit(benchmark::kMillisecond);

} // namespace
