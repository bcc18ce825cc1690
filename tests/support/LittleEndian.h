// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Raw little-endian reads and writes at a pointer (and big-endian ones, for PNG chunks), for
// tests that build or damage bytes by hand and check single fields of what the program wrote.
// Production code reads through ByteReader and writes through ByteWriter.
#include <cstddef>
#include <cstdint>

namespace glyx::test {

inline void PutLE(std::uint8_t *At, std::uint64_t Value, std::size_t Count) {
  for (std::size_t i = 0; i < Count; ++i)
    At[i] = static_cast<std::uint8_t>(Value >> (8 * i));
}

inline std::uint64_t GetLE(const std::uint8_t *At, std::size_t Count) {
  std::uint64_t value = 0;
  for (std::size_t i = Count; i-- > 0;)
    value = (value << 8) | At[i];
  return value;
}

inline void PutBE(std::uint8_t *At, std::uint64_t Value, std::size_t Count) {
  for (std::size_t i = 0; i < Count; ++i)
    At[i] = static_cast<std::uint8_t>(Value >> (8 * (Count - 1 - i)));
}

inline std::uint64_t GetBE(const std::uint8_t *At, std::size_t Count) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < Count; ++i)
    value = (value << 8) | At[i];
  return value;
}

} // namespace glyx::test
