// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Going through every icon of a module as `glyx extract --all` does (the groups listed once, each
// loaded by name and written as an icon file), for 8,000 and 65,535 groups: the time should grow
// with the number of icons, so the second run takes at most about 10x the first. And one group of
// 65,535 entries that all name the same image, which a load refuses at once instead of building
// 65,535 images.
#include "icons/IconOfFile.h"
#include "icons/KIcon.h"
#include "platform/rtl/Streams.h"
#include "support/IconResources.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;
using namespace glyx;

fs::path Write(const std::string &Name, const test::Bytes &Data) {
  const fs::path path = fs::temp_directory_path() / Name;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char *>(Data.data()),
             static_cast<std::streamsize>(Data.size()));
  return path;
}

// A module of Count groups, each of one small bitmap image, written once per count.
const fs::path &ManyGroups(int Count) {
  static std::map<int, fs::path> files;
  auto &file = files[Count];
  if (file.empty()) {
    std::vector<test::IconGroup> groups;
    for (int id = 1; id <= Count; ++id)
      groups.push_back({test::Number(static_cast<unsigned>(id)),
                        {test::BitmapImage(2, 2, 4, static_cast<unsigned>(id))}});
    file = Write("glyx-bench-groups-" + std::to_string(Count) + ".icl", test::IconModule(groups));
  }
  return file;
}

void ExtractAll(benchmark::State &State) {
  const fs::path &file = ManyGroups(static_cast<int>(State.range(0)));
  for (auto _ : State) {
    const TFileIcons icons(file);
    TKIcon icon;
    for (int i = 0; i < icons.Count(); ++i) {
      icons.Load(icon, i);
      TMemoryStream out;
      icon.SaveToStream(out);
      benchmark::DoNotOptimize(out.GetSize());
    }
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(ExtractAll)->Arg(8000)->Arg(65535)->Unit(benchmark::kMillisecond)->Iterations(1);

// One group whose 65,535 entries all name image 1.
void LoadGroupNamingOneImageManyTimes(benchmark::State &State) {
  test::IconGroup group{u"1", {}};
  for (int i = 0; i < 65535; ++i) {
    test::GroupImage image = test::BitmapImage(32, 32, 32, 1);
    image.ImageId = 1;
    if (i > 0)
      image.Missing = true; // the entry names image 1, added once by the first entry
    group.Images.push_back(std::move(image));
  }
  const fs::path file = Write("glyx-bench-one-group.icl", test::IconModule({group}));
  for (auto _ : State) {
    TKIcon icon;
    try {
      TFileIcons(file).Load(icon, 0);
    } catch (const Exception &) {
    }
    benchmark::DoNotOptimize(icon.IconCount());
  }
}
BENCHMARK(LoadGroupNamingOneImageManyTimes)->Unit(benchmark::kMillisecond);

} // namespace
