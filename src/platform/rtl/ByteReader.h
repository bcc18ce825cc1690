// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The one bounds-checked reader of outside bytes: a span and an offset. Numbers are read
// little-endian as Windows formats store them, or big-endian as PNG stores them (U32Be). Any
// read past the end calls the owner's failure routine, which throws the format's own error for
// damaged input (for an icon file "Invalid icon format").
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>

namespace glyx {

class ByteReader {
public:
  using FailFn = std::function<void()>; // must throw

  ByteReader(std::span<const std::uint8_t> Data, FailFn Fail, std::size_t Offset = 0)
      : FData(Data), FFail(std::move(Fail)), FOffset(Offset) {}

  std::size_t Offset() const { return FOffset; }
  std::size_t Size() const { return FData.size(); }
  std::size_t Remaining() const { return FOffset <= FData.size() ? FData.size() - FOffset : 0; }
  std::span<const std::uint8_t> Data() const { return FData; }

  // Moves to an absolute offset; fails when it lies beyond the end.
  void Seek(std::size_t Offset) {
    if (Offset > FData.size())
      Fail();
    FOffset = Offset;
  }
  void Skip(std::size_t Count) { Seek(Checked(Count)); }

  std::uint8_t U8() { return static_cast<std::uint8_t>(Le(1)); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Le(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Le(4)); }
  std::uint64_t U64() { return Le(8); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::uint32_t U32Be() { return static_cast<std::uint32_t>(Be(4)); }

  // The next Count bytes, without copying.
  std::span<const std::uint8_t> Bytes(std::size_t Count) {
    const std::size_t end = Checked(Count);
    auto out = FData.subspan(FOffset, Count);
    FOffset = end;
    return out;
  }

  // A sub-reader over [Offset, Offset + Count) of the same data, with the same failure.
  ByteReader Sub(std::size_t Offset, std::size_t Count) const {
    if (Offset > FData.size() || Count > FData.size() - Offset)
      Fail();
    return ByteReader(FData.subspan(Offset, Count), FFail);
  }

  [[noreturn]] void Fail() const {
    FFail();
    throw std::logic_error("ByteReader failure routine returned");
  }

private:
  std::size_t Checked(std::size_t Count) const {
    if (FOffset > FData.size() || Count > FData.size() - FOffset)
      Fail();
    return FOffset + Count;
  }
  std::uint64_t Le(std::size_t Count) {
    const auto bytes = Bytes(Count);
    std::uint64_t value = 0;
    for (std::size_t i = Count; i-- > 0;)
      value = (value << 8) | bytes[i];
    return value;
  }
  std::uint64_t Be(std::size_t Count) {
    std::uint64_t value = 0;
    for (const std::uint8_t byte : Bytes(Count))
      value = (value << 8) | byte;
    return value;
  }

  std::span<const std::uint8_t> FData;
  FailFn FFail;
  std::size_t FOffset;
};

} // namespace glyx
