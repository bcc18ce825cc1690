// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The settings file with many entries: 100,000 values in one key and 20,000 sub-keys of one
// key, each set in one batch (one locked rewrite of the user's hive), and the same hive written
// to text and read back in memory. The time must grow with the entries, not faster.
#include "TemporaryRegistry.h"
#include "platform/registry/RegFileFormat.h"
#include "platform/registry/RegistryApi.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace glyx;
using bench::TemporaryRegistry;

std::u16string Numbered(const char16_t *Prefix, std::int64_t Number) {
  const std::string digits = std::to_string(Number);
  return Prefix + std::u16string(digits.begin(), digits.end());
}

void BM_ValuesInOneKeyBatched(benchmark::State &State) {
  TemporaryRegistry registry;
  for (auto _ : State) {
    TRegistryBatch batch;
    HKEY key{};
    RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Wide", KEY_ALL_ACCESS, &key);
    for (std::int64_t i = 0; i < State.range(0); ++i)
      RegSetValueExW(key, Numbered(u"Value", i), REG_DWORD, RegDwordData(7));
    RegCloseKey(key);
    batch.Commit();
    State.PauseTiming();
    RegDeleteTreeW(HKEY_CURRENT_USER, u"Software\\Wide");
    State.ResumeTiming();
  }
}
BENCHMARK(BM_ValuesInOneKeyBatched)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SubKeysOfOneKeyBatched(benchmark::State &State) {
  TemporaryRegistry registry;
  for (auto _ : State) {
    TRegistryBatch batch;
    // Named against their sorted order, so that no sub-key is simply appended.
    for (std::int64_t i = State.range(0); i > 0; --i) {
      HKEY key{};
      RegCreateKeyExW(HKEY_CURRENT_USER, Numbered(u"Software\\Wide\\Key", i), KEY_ALL_ACCESS, &key);
      RegCloseKey(key);
    }
    batch.Commit();
    State.PauseTiming();
    RegDeleteTreeW(HKEY_CURRENT_USER, u"Software\\Wide");
    State.ResumeTiming();
  }
}
BENCHMARK(BM_SubKeysOfOneKeyBatched)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_FormatAndParseValues(benchmark::State &State) {
  RegKey root;
  RegKey &key = root.CreateKey(u"Wide");
  for (std::int64_t i = 0; i < State.range(0); ++i)
    key.SetValue({Numbered(u"Value", i), REG_DWORD, RegDwordData(7)});
  for (auto _ : State) {
    const std::string text = FormatRegFile(root, u"HKEY_CURRENT_USER");
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(text.data());
    benchmark::DoNotOptimize(ParseRegFile({bytes, text.size()}, u"HKEY_CURRENT_USER"));
  }
}
BENCHMARK(BM_FormatAndParseValues)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
