// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Builds animated cursor (.ani) bytes in memory for tests: the RIFF "ACON" form with its header,
// optional rate and sequence chunks, an INFO list, and the frames as icon or cursor files.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace glyx::test {

using Bytes = std::vector<std::uint8_t>;

struct AniBuilder {
  std::vector<Bytes> Frames;
  std::optional<std::vector<std::uint32_t>> Rates;
  std::optional<std::vector<std::uint32_t>> Sequence;
  std::uint32_t DisplayRate = 10;
  std::uint32_t Flags = 1; // frames are icons; the sequence flag is added when Sequence is set
  std::optional<std::uint32_t> Steps; // default: the sequence's or the frames' count
  bool Info = true;                   // an INFO list with a title before the header

  Bytes Build() const;
};

// A RIFF chunk: id, little-endian size, data, pad byte when the size is odd.
void AppendChunk(Bytes &Out, const std::string &Id, const Bytes &Data);

} // namespace glyx::test
