// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// An independent, minimal reader of PE headers for checking images that the program writes:
// the section table, the data directories and the image checksum, computed here from the
// checksum's public definition rather than with the program's own routine.
#include <cstdint>
#include <string>
#include <vector>

namespace glyx::test {

struct PeViewSection {
  std::string Name;
  std::uint32_t VirtualSize, VirtualAddress, SizeOfRawData, PointerToRawData, Characteristics;
};

struct PeView {
  explicit PeView(std::vector<std::uint8_t> Image); // throws std::runtime_error when malformed

  std::vector<std::uint8_t> Image;
  std::size_t OptionalHeader = 0; // file offset of the optional header
  std::vector<PeViewSection> Sections;

  std::uint32_t Field(std::size_t OptionalOffset) const; // a 32-bit optional-header field
  std::uint32_t CheckSum() const { return Field(64); }
  std::uint32_t DirectoryRva(int Index) const { return Field(96 + 8 * Index); }
  std::uint32_t DirectorySize(int Index) const { return Field(100 + 8 * Index); }
  // Count bytes at an address, read through the section table.
  std::vector<std::uint8_t> BytesAtRva(std::uint32_t Rva, std::size_t Count) const;
  // The image checksum of the file as it should be.
  std::uint32_t ExpectedCheckSum() const;
};

// Little-endian read helper for tests.
std::uint32_t ReadLE(const std::vector<std::uint8_t> &Bytes, std::size_t At, std::size_t Count);

} // namespace glyx::test
