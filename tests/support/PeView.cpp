// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/PeView.h"

#include <stdexcept>

namespace glyx::test {

// Assembles up to 4 bytes, low byte first, and throws rather than read past the end.
std::uint32_t ReadLE(const std::vector<std::uint8_t> &Bytes, std::size_t At, std::size_t Count) {
  if (At + Count > Bytes.size())
    throw std::runtime_error("read past the end of the image");
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < Count; ++i)
    value |= static_cast<std::uint32_t>(Bytes[At + i]) << (8 * i);
  return value;
}

PeView::PeView(std::vector<std::uint8_t> AImage) : Image(std::move(AImage)) {
  // The PE header's offset comes from the DOS header. Its first 4 bytes must be 'P', 'E' and two
  // zero bytes.
  const std::size_t pe = ReadLE(Image, 0x3C, 4);
  if (ReadLE(Image, pe, 4) != 0x4550)
    throw std::runtime_error("no PE signature");
  const std::size_t count = ReadLE(Image, pe + 6, 2);
  // The optional header follows the 4-byte signature and the 20-byte file header.
  OptionalHeader = pe + 24;
  // The section table is found through SizeOfOptionalHeader, so changing that size moves where
  // every section is read.
  const std::size_t table = OptionalHeader + ReadLE(Image, pe + 20, 2);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t h = table + 40 * i;
    PeViewSection s;
    // A name ends at its first zero byte or after 8 bytes.
    for (std::size_t c = 0; c < 8 && Image.at(h + c) != 0; ++c)
      s.Name.push_back(static_cast<char>(Image[h + c]));
    s.VirtualSize = ReadLE(Image, h + 8, 4);
    s.VirtualAddress = ReadLE(Image, h + 12, 4);
    s.SizeOfRawData = ReadLE(Image, h + 16, 4);
    s.PointerToRawData = ReadLE(Image, h + 20, 4);
    s.Characteristics = ReadLE(Image, h + 36, 4);
    Sections.push_back(s);
  }
}

std::uint32_t PeView::Field(std::size_t OptionalOffset) const {
  return ReadLE(Image, OptionalHeader + OptionalOffset, 4);
}

// Returns bytes from the first section whose file data covers the whole range. Addresses that
// exist only in memory, or a section cut short by the end of the file, make it throw.
std::vector<std::uint8_t> PeView::BytesAtRva(std::uint32_t Rva, std::size_t Count) const {
  for (const auto &s : Sections)
    if (Rva >= s.VirtualAddress && Rva + Count <= s.VirtualAddress + s.SizeOfRawData) {
      const std::size_t at = s.PointerToRawData + (Rva - s.VirtualAddress);
      if (at + Count > Image.size())
        break;
      return {Image.begin() + static_cast<std::ptrdiff_t>(at),
              Image.begin() + static_cast<std::ptrdiff_t>(at + Count)};
    }
  throw std::runtime_error("address outside the sections");
}

std::uint32_t PeView::ExpectedCheckSum() const {
  // Sums the file as 16-bit little-endian words, with the checksum field zeroed and an odd length
  // padded. It then folds the carries into 16 bits and adds the unpadded length; a sum of 0x1FFFF
  // folds to 0x10000 and then to 1.
  std::vector<std::uint8_t> copy = Image;
  for (std::size_t i = 0; i < 4; ++i)
    copy[OptionalHeader + 64 + i] = 0;
  if (copy.size() % 2)
    copy.push_back(0);
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < copy.size(); i += 2)
    sum += copy[i] | (copy[i + 1] << 8);
  while (sum >> 16)
    sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint32_t>(sum + Image.size());
}

} // namespace glyx::test
