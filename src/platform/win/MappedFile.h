// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A whole file mapped read-only into memory. Pages are read from the disk only when touched,
// so mapping a large file costs no more than mapping a small one.
//
// A file that shrinks while it is mapped (one still being written, or replaced in place) makes
// reading its lost pages fault. For the pages of these mappings such a fault is caught: a page
// of zeros takes the lost page's place, the read goes on, and the mapping counts as changed, so
// that its reader can refuse what it read ("changed while being read") instead of the process
// dying of SIGBUS. Faults elsewhere keep their default action.
#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <span>

namespace glyx {

class MappedFile {
public:
  // Maps Size bytes of the open file Descriptor (which may be closed afterwards). Raises
  // std::system_error when the system refuses.
  MappedFile(int Descriptor, std::size_t Size);
  ~MappedFile();
  MappedFile(const MappedFile &) = delete;
  MappedFile &operator=(const MappedFile &) = delete;

  std::span<const std::uint8_t> Bytes() const { return {FData, FSize}; }

  // The file is shorter than when it was mapped (a lost page was read, or the part of the last
  // page beyond the new end, which reads as zeros without a fault): what was read is not the
  // file.
  bool Changed() const;
  // Raises EFileChanged when Changed.
  void CheckUnchanged() const;

private:
  const std::uint8_t *FData = nullptr;
  std::size_t FSize = 0;
  int FSlot = -1;       // where the fault handler finds this mapping
  int FDescriptor = -1; // the file, to see whether it has shrunk
};

} // namespace glyx
