// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Counting and loading icons of a module with many icon groups, next to a bare loop that only
// opens, maps and reads the headers of the same file: counting should cost little more than
// that, and loading a group should not depend on how many groups come before it once the
// module is held mapped.
#include "icons/IconCount.h"
#include "icons/KIcon.h"
#include "platform/win/DataModule.h"
#include "support/IconResources.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <fstream>
#include <sys/mman.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace glyx;

constexpr int GroupCount = 1000;

// A library of GroupCount groups of three bitmap images (16, 32 and 48 pixels), written once.
const fs::path &Library() {
  static const fs::path file = [] {
    std::vector<test::IconGroup> groups;
    for (unsigned id = 1; id <= GroupCount; ++id)
      groups.push_back({test::Number(id),
                        {test::BitmapImage(16, 16, 4, id), test::BitmapImage(32, 32, 8, id),
                         test::BitmapImage(48, 48, 32, id)}});
    const test::Bytes data = test::IconModule(groups);
    const fs::path path = fs::temp_directory_path() / "glyx-bench-library.icl";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(data.data()),
               static_cast<std::streamsize>(data.size()));
    return path;
  }();
  return file;
}

// The least any count can do: open, map, read the DOS and PE headers, unmap, close.
void BareOpenMapHeaders(benchmark::State &State) {
  const fs::path &file = Library();
  for (auto _ : State) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const off_t size = ::lseek(fd, 0, SEEK_END);
    auto *bytes = static_cast<const std::uint8_t *>(
        ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, fd, 0));
    const std::uint32_t peOffset = bytes[0x3C] | bytes[0x3D] << 8;
    benchmark::DoNotOptimize(bytes[peOffset + 24]);
    ::munmap(const_cast<std::uint8_t *>(bytes), static_cast<std::size_t>(size));
    ::close(fd);
  }
}
BENCHMARK(BareOpenMapHeaders);

void CountModuleIcons(benchmark::State &State) {
  const fs::path &file = Library();
  for (auto _ : State)
    benchmark::DoNotOptimize(glyx::CountModuleIcons(file));
}
BENCHMARK(CountModuleIcons);

// One group by position, the module mapped for each call as the file list and thumbnails do.
void LoadByIndex(benchmark::State &State) {
  const fs::path &file = Library();
  TKIcon icon;
  for (auto _ : State)
    icon.LoadFromModuleByIndex(file, static_cast<int>(State.range(0)));
}
BENCHMARK(LoadByIndex)->Arg(0)->Arg(GroupCount - 1);

// The same while the caller holds the module mapped, as a display of the module's icons does.
void LoadByIndexHeld(benchmark::State &State) {
  const fs::path &file = Library();
  const DataModule held(file);
  TKIcon icon;
  for (auto _ : State)
    icon.LoadFromModuleByIndex(file, static_cast<int>(State.range(0)));
}
BENCHMARK(LoadByIndexHeld)->Arg(0)->Arg(GroupCount - 1);

// Every group of the module by name on a held module, as glyx icons lists them.
void LoadEveryGroup(benchmark::State &State) {
  const DataModule held(Library());
  TKIcon icon;
  for (auto _ : State)
    for (unsigned id = 1; id <= GroupCount; ++id)
      icon.LoadFromResource(held.Handle(), static_cast<std::uint16_t>(id));
  State.SetItemsProcessed(State.iterations() * GroupCount);
}
BENCHMARK(LoadEveryGroup)->Unit(benchmark::kMillisecond);

} // namespace
