// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The one writer of binary formats: little-endian values appended to a growing byte image, raw
// bytes, padding, and bounds-checked patches of values whose place is known before their value.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace glyx {

// Writes Value as Count little-endian bytes at Offset of bytes already built; a patch that would
// reach past the end is a programming error and throws std::out_of_range.
inline void PatchLE(std::span<std::uint8_t> Bytes, std::size_t Offset, std::uint64_t Value,
                    std::size_t Count) {
  if (Offset > Bytes.size() || Count > Bytes.size() - Offset)
    throw std::out_of_range("byte patch beyond the end");
  for (std::size_t i = 0; i < Count; ++i)
    Bytes[Offset + i] = static_cast<std::uint8_t>(Value >> (8 * i));
}

class ByteWriter {
public:
  ByteWriter() = default;
  explicit ByteWriter(std::vector<std::uint8_t> Start) : FBytes(std::move(Start)) {}

  std::size_t Size() const { return FBytes.size(); }
  std::span<const std::uint8_t> Data() const { return FBytes; }
  std::vector<std::uint8_t> Take() && { return std::move(FBytes); }
  void Reserve(std::size_t Count) { FBytes.reserve(Count); }

  void Le(std::uint64_t Value, std::size_t Count) {
    const std::size_t at = FBytes.size();
    FBytes.resize(at + Count);
    PatchLE(FBytes, at, Value, Count);
  }
  void U8(std::uint8_t Value) { FBytes.push_back(Value); }
  void U16(std::uint16_t Value) { Le(Value, 2); }
  void U32(std::uint32_t Value) { Le(Value, 4); }
  void U64(std::uint64_t Value) { Le(Value, 8); }
  void I32(std::int32_t Value) { Le(static_cast<std::uint32_t>(Value), 4); }

  void Bytes(std::span<const std::uint8_t> Data) {
    FBytes.insert(FBytes.end(), Data.begin(), Data.end());
  }
  void Zeros(std::size_t Count) { FBytes.resize(FBytes.size() + Count, 0); }
  // Zero bytes up to an absolute offset; nothing when the image already reaches it.
  void PadTo(std::size_t Offset) {
    if (FBytes.size() < Offset)
      FBytes.resize(Offset, 0);
  }
  // Zero bytes up to the next multiple of Alignment (a power of two or any positive number).
  void Align(std::size_t Alignment) {
    if (const std::size_t rest = FBytes.size() % Alignment)
      Zeros(Alignment - rest);
  }

  void Patch(std::size_t Offset, std::uint64_t Value, std::size_t Count) {
    PatchLE(FBytes, Offset, Value, Count);
  }
  void PatchU16(std::size_t Offset, std::uint16_t Value) { Patch(Offset, Value, 2); }
  void PatchU32(std::size_t Offset, std::uint32_t Value) { Patch(Offset, Value, 4); }

private:
  std::vector<std::uint8_t> FBytes;
};

} // namespace glyx
