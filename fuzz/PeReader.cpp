// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzzes the PE image decoder and the resource section reader, and, for images they accept, the
// resource section writer and image layout. Malformed input must raise EPEException (or another
// glyx::Exception), never crash or read out of bounds.
//
// Seeds in fuzz/corpus/PeReader are written by tools/MakePeSeeds.cpp:
//   build/tools/make_pe_seeds fuzz/corpus/PeReader
#include "platform/rtl/Exceptions.h"
#include "resources/PEResourceModule.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  glyx::TPEResourceModule module;
  glyx::TMemoryStream out;
  try {
    module.DecodeImage({Data, Size});
    module.SortResources();
    module.SaveToStream(out);
  } catch (const glyx::Exception &) {
    return 0;
  }
  // What the program writes, it must be able to read again: no exception is expected here.
  glyx::TPEResourceModule again;
  again.DecodeImage(out.Bytes());
  // Of resources that share type, name and language only the last is written.
  std::set<std::tuple<std::u16string, std::u16string, std::uint32_t>> keys;
  for (int i = 0; i < module.ResourceCount(); ++i) {
    const glyx::TResourceDetails &details = module.GetResourceDetails(i);
    keys.emplace(details.ResourceType(), details.ResourceName(), details.ResourceLanguage());
  }
  if (static_cast<std::size_t>(again.ResourceCount()) != keys.size())
    __builtin_trap();
  return 0;
}
