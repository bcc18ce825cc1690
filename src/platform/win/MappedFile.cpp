#include "platform/win/MappedFile.h"

#include <cerrno>
#include <sys/mman.h>
#include <system_error>

namespace glyx {

MappedFile::MappedFile(int Descriptor, std::size_t Size) : FSize(Size) {
  void *data = ::mmap(nullptr, Size, PROT_READ, MAP_PRIVATE, Descriptor, 0);
  if (data == MAP_FAILED)
    throw std::system_error(errno, std::generic_category(), "mmap");
  ::madvise(data, Size, MADV_RANDOM); // resource look-ups jump around; read no more than asked
  FData = static_cast<const std::uint8_t *>(data);
}

MappedFile::~MappedFile() {
  ::munmap(const_cast<std::uint8_t *>(FData), FSize);
}

} // namespace glyx
