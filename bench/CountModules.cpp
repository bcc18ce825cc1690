// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Counting the icons of many modules, in one process beside the bare loop that only opens, maps
// and reads the headers of the same files: the count should cost little more than that loop.
// The files ("pe") are those of the folder GLYX_COUNT_DIR (for example Wine's DLLs), else 600
// generated modules (a third with 3 icon groups, a third with 40, a third without icons); beside
// them ("ne") 1,000 generated 16-bit modules of the same three kinds, the groups named as in
// classic libraries.
//   build/bench/bench_CountModules --benchmark_repetitions=11 --benchmark_report_aggregates_only
#include "icons/IconCount.h"
#include "icons/OrderedIconCounter.h"
#include "programs/BareHeaderRead.h"
#include "support/IconResources.h"
#include "support/NeBuilder.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

namespace {

namespace fs = std::filesystem;
using namespace glyx;

std::vector<test::IconGroup> Groups(unsigned Count, const std::u16string &Prefix) {
  std::vector<test::IconGroup> groups;
  for (unsigned g = 1; g <= Count; ++g)
    groups.push_back({Prefix + test::Number(g),
                      {test::BitmapImage(16, 16, 8, g), test::BitmapImage(32, 32, 32, g)}});
  return groups;
}

test::Bytes ModuleWithGroups(unsigned Count) {
  return Count == 0 ? test::BuildPe({}) : test::IconModule(Groups(Count, u""));
}

test::Bytes NeModuleWithGroups(unsigned Count) {
  return test::IconNeModule(Groups(Count, u"ICON"));
}

using FileSet = const std::vector<fs::path> &(*)();

const std::vector<fs::path> &Files() {
  static test::TempTree tree;
  static const std::vector<fs::path> files = [] {
    std::vector<fs::path> found;
    if (const char *dir = std::getenv("GLYX_COUNT_DIR")) {
      for (const auto &entry : fs::directory_iterator(dir))
        if (entry.is_regular_file())
          found.push_back(entry.path());
    } else {
      const test::Bytes kinds[] = {ModuleWithGroups(3), ModuleWithGroups(40), ModuleWithGroups(0)};
      for (int i = 0; i < 600; ++i)
        found.push_back(test::WriteFile(tree.Path("m" + std::to_string(i) + ".dll"), kinds[i % 3]));
    }
    std::sort(found.begin(), found.end());
    return found;
  }();
  return files;
}

const std::vector<fs::path> &NeFiles() {
  static test::TempTree tree;
  static const std::vector<fs::path> files = [] {
    const test::Bytes kinds[] = {NeModuleWithGroups(3), NeModuleWithGroups(40),
                                 NeModuleWithGroups(0)};
    std::vector<fs::path> made;
    for (int i = 0; i < 1000; ++i)
      made.push_back(test::WriteFile(tree.Path("m" + std::to_string(i) + ".icl"), kinds[i % 3]));
    return made;
  }();
  return files;
}

void BareOpenMapHeaders(benchmark::State &State, FileSet Set) {
  for (auto _ : State) {
    std::uint32_t seen = 0;
    for (const fs::path &file : Set())
      seen += BareHeaderRead(file.c_str());
    benchmark::DoNotOptimize(seen);
  }
  State.SetItemsProcessed(State.iterations() * static_cast<std::int64_t>(Set().size()));
}
BENCHMARK_CAPTURE(BareOpenMapHeaders, pe, Files)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BareOpenMapHeaders, ne, NeFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void CountOneByOne(benchmark::State &State, FileSet Set) {
  for (auto _ : State) {
    int icons = 0;
    for (const fs::path &file : Set())
      icons += CountIcons(file).Icons;
    benchmark::DoNotOptimize(icons);
  }
  State.SetItemsProcessed(State.iterations() * static_cast<std::int64_t>(Set().size()));
}
BENCHMARK_CAPTURE(CountOneByOne, pe, Files)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(CountOneByOne, ne, NeFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// As the search counts: on the workers, delivered in order.
void CountOnWorkers(benchmark::State &State) {
  for (auto _ : State) {
    int icons = 0;
    TOrderedIconCounter<int> counter([&](int &, const TIconCount &Count) { icons += Count.Icons; });
    for (const fs::path &file : Files())
      counter.Add(file, 0);
    counter.Finish();
    benchmark::DoNotOptimize(icons);
  }
  State.SetItemsProcessed(State.iterations() * static_cast<std::int64_t>(Files().size()));
}
BENCHMARK(CountOnWorkers)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
