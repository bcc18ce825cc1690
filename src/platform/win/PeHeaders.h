#pragma once
// The few parts of a PE32 or PE32+ file that reading its resources needs: the headers, the
// resource entry of the data directory and the section table that turns addresses (RVAs) into
// file offsets. Read-only, over bytes that stay owned by the caller; every field is checked
// against the file.
#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace glyx {

// The bytes are not a PE module this program can read.
class EBadModule : public Exception {
public:
  using Exception::Exception;
};

class PeHeaders {
public:
  // Raises EBadModule when the headers or the section table do not fit the file.
  explicit PeHeaders(std::span<const std::uint8_t> File);

  bool Is64() const { return FIs64; }
  std::uint16_t Machine() const { return FMachine; }
  // The resource directory's address; 0 when the module has none.
  std::uint32_t ResourceRva() const { return FResourceRva; }

  // The Size bytes at Rva as they lie in the file; nullopt when any of them is not stored there.
  std::optional<std::span<const std::uint8_t>> MapRva(std::uint32_t Rva, std::uint32_t Size) const;
  // The file bytes from Rva to the end of the stored data that holds it.
  std::optional<std::span<const std::uint8_t>> ViewFromRva(std::uint32_t Rva) const;

private:
  struct Section {
    std::uint32_t VirtualAddress;
    std::uint32_t StoredSize; // raw size, cut to what the file holds
    std::uint32_t FileOffset;
  };

  std::span<const std::uint8_t> FFile;
  std::vector<Section> FSections; // in table order, then the headers themselves at address 0
  bool FIs64 = false;
  std::uint16_t FMachine = 0;
  std::uint32_t FResourceRva = 0;
};

} // namespace glyx
