// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Builds small 16-bit NE modules in memory for tests: a DOS header pointing at an NE header, its
// resource table (types in the order of their first resource, resources in the order given,
// numbered or named), the names, and each resource's bytes at the table's alignment.
#include "support/IconResources.h"
#include "support/PeBuilder.h"

#include <cstdint>
#include <vector>

namespace glyx::test {

struct NeOptions {
  std::uint16_t AlignShift = 4;
  // The file ends with the padding of its last resource's last unit; false ends it right after
  // the resource's bytes.
  bool PadLastResource = true;
};

// Where BuildNe places things, for tests that damage one field.
namespace NeLayout {
constexpr std::size_t HeaderAt = 0x40;
// In the NE header, relative to its start.
constexpr std::size_t ResourceTableOffsetAt = 0x24;
constexpr std::size_t ResidentNamesOffsetAt = 0x26;
// The resource table follows the header.
constexpr std::size_t ResourceTableAt = HeaderAt + 0x40;
constexpr std::size_t FirstTypeAt = ResourceTableAt + 2; // after the alignment shift
constexpr std::size_t TypeEntrySize = 8;
constexpr std::size_t ResourceEntrySize = 12;
// The first resource of the first type, and its fields.
constexpr std::size_t FirstResourceAt = FirstTypeAt + TypeEntrySize;
constexpr std::size_t OffsetField = 0, LengthField = 2, IdField = 6;
} // namespace NeLayout

// Types and names are numeric when they hold only digits ("14"); languages are ignored.
std::vector<std::uint8_t> BuildNe(const std::vector<PeResource> &Resources,
                                  const NeOptions &Options = {});

// A 16-bit module holding these groups (and any further resources).
std::vector<std::uint8_t> IconNeModule(const std::vector<IconGroup> &Groups,
                                       const NeOptions &Options = {},
                                       std::vector<PeResource> More = {});

} // namespace glyx::test
