// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A whole layout save of the main window: about a hundred values in twenty keys of the user's
// hive, written value by value (every value its own locked rewrite of the file) and as one
// batch (one rewrite).
#include "TemporaryRegistry.h"
#include "platform/registry/RegistryApi.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace glyx;
using bench::TemporaryRegistry;

void WriteLayout(std::uint32_t Value) {
  for (int k = 0; k < 20; ++k) {
    HKEY key{};
    const std::u16string path =
        u"Software\\Orvanta\\Glyphary\\5.x\\Twnd_glyx_Main\\Control" + std::u16string(1, u'A' + k);
    RegCreateKeyExW(HKEY_CURRENT_USER, path, KEY_ALL_ACCESS, &key);
    for (int v = 0; v < 5; ++v)
      RegSetValueExW(key, u"Value" + std::u16string(1, u'0' + v), REG_DWORD,
                     RegDwordData(Value + v));
    RegCloseKey(key);
  }
}

void BM_LayoutSaveValueByValue(benchmark::State &State) {
  TemporaryRegistry registry;
  std::uint32_t round = 0;
  for (auto _ : State)
    WriteLayout(++round);
}
BENCHMARK(BM_LayoutSaveValueByValue)->Unit(benchmark::kMillisecond);

void BM_LayoutSaveBatched(benchmark::State &State) {
  TemporaryRegistry registry;
  std::uint32_t round = 0;
  for (auto _ : State) {
    TRegistryBatch batch;
    WriteLayout(++round);
    batch.Commit();
  }
}
BENCHMARK(BM_LayoutSaveBatched)->Unit(benchmark::kMillisecond);

} // namespace
