// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The part of a 16-bit NE module's header that reading its resources needs: where its resource
// table lies. Read-only, over bytes that stay owned by the caller; checked against the file.
#include "platform/win/PeHeaders.h"

#include <cstdint>
#include <span>

namespace glyx {

inline constexpr std::size_t NeHeaderSize = 64;

class NeHeader {
public:
  // Raises EBadModule: "Invalid DOS signature", "Invalid NE signature", "NE header lies beyond
  // the end of the file", "Resource table lies outside the file" (also one that would end
  // before it starts).
  explicit NeHeader(std::span<const std::uint8_t> File);

  // From the table's start to the resident-name table that follows it; empty when the module
  // has no resources.
  std::span<const std::uint8_t> ResourceTable() const { return FResourceTable; }

private:
  std::span<const std::uint8_t> FResourceTable;
};

} // namespace glyx
