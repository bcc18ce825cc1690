#pragma once
// A whole file mapped read-only into memory. Pages are read from the disk only when touched,
// so mapping a large file costs no more than mapping a small one.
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

private:
  const std::uint8_t *FData = nullptr;
  std::size_t FSize = 0;
};

} // namespace glyx
