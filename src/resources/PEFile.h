// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A 32-bit Windows PE image (PE32: .exe, .dll, icon library) held in memory as its headers, its
// sections' bytes and the bytes outside sections, so that it can be written back after a section
// changed. Saving lays the sections out again, recomputes the header fields that depend on their
// sizes and stamps a fresh image checksum.
#include "platform/rtl/ByteReader.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "resources/ResourceModule.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace glyx {

// A malformed image: "Invalid DOS signature", "Invalid COFF signature", "Invalid Windows Image",
// ...
class EPEException : public Exception {
public:
  using Exception::Exception;
};

// The first 64 bytes of the file, kept as they are; e_lfanew is rewritten on save.
struct IMAGE_DOS_HEADER {
  std::array<std::uint8_t, 64> Bytes{};
  static constexpr std::size_t e_lfanewAt = 60;
  std::uint16_t e_magic() const;
  std::uint32_t e_lfanew() const;
};

struct IMAGE_FILE_HEADER {
  std::uint16_t Machine = 0;
  std::uint16_t NumberOfSections = 0;
  std::uint32_t TimeDateStamp = 0;
  std::uint32_t PointerToSymbolTable = 0;
  std::uint32_t NumberOfSymbols = 0;
  std::uint16_t SizeOfOptionalHeader = 0;
  std::uint16_t Characteristics = 0;
};

struct IMAGE_DATA_DIRECTORY {
  std::uint32_t VirtualAddress = 0;
  std::uint32_t Size = 0;
};

// A decoded copy of the PE32 optional header (fields past the image's SizeOfOptionalHeader read
// as 0; at most 16 data directories).
struct IMAGE_OPTIONAL_HEADER32 {
  std::uint16_t Magic;
  std::uint8_t MajorLinkerVersion, MinorLinkerVersion;
  std::uint32_t SizeOfCode, SizeOfInitializedData, SizeOfUninitializedData;
  std::uint32_t AddressOfEntryPoint, BaseOfCode, BaseOfData, ImageBase;
  std::uint32_t SectionAlignment, FileAlignment;
  std::uint16_t MajorOperatingSystemVersion, MinorOperatingSystemVersion;
  std::uint16_t MajorImageVersion, MinorImageVersion;
  std::uint16_t MajorSubsystemVersion, MinorSubsystemVersion;
  std::uint32_t Win32VersionValue, SizeOfImage, SizeOfHeaders, CheckSum;
  std::uint16_t Subsystem, DllCharacteristics;
  std::uint32_t SizeOfStackReserve, SizeOfStackCommit, SizeOfHeapReserve, SizeOfHeapCommit;
  std::uint32_t LoaderFlags, NumberOfRvaAndSizes;
  std::array<IMAGE_DATA_DIRECTORY, 16> DataDirectory;
};

struct IMAGE_SECTION_HEADER {
  std::array<std::uint8_t, 8> Name{};
  std::uint32_t VirtualSize = 0; // Misc.VirtualSize
  std::uint32_t VirtualAddress = 0;
  std::uint32_t SizeOfRawData = 0;
  std::uint32_t PointerToRawData = 0;
  std::uint32_t PointerToRelocations = 0;
  std::uint32_t PointerToLinenumbers = 0;
  std::uint16_t NumberOfRelocations = 0;
  std::uint16_t NumberOfLinenumbers = 0;
  std::uint32_t Characteristics = 0;
};

struct IMAGE_IMPORT_DESCRIPTOR {
  std::uint32_t OriginalFirstThunk = 0;
  std::uint32_t TimeDateStamp = 0;
  std::uint32_t ForwarderChain = 0;
  std::uint32_t Name = 0;
  std::uint32_t FirstThunk = 0;
};

// Data-directory entries this unit interprets.
enum : int {
  IMAGE_DIRECTORY_ENTRY_EXPORT = 0,
  IMAGE_DIRECTORY_ENTRY_IMPORT = 1,
  IMAGE_DIRECTORY_ENTRY_RESOURCE = 2,
  IMAGE_DIRECTORY_ENTRY_SECURITY = 4, // a file offset, not an address
  IMAGE_DIRECTORY_ENTRY_BASERELOC = 5,
};

constexpr std::uint32_t IMAGE_SCN_CNT_INITIALIZED_DATA = 0x00000040;
constexpr std::uint32_t IMAGE_SCN_CNT_UNINITIALIZED_DATA = 0x00000080;
constexpr std::uint32_t IMAGE_SCN_MEM_EXECUTE = 0x20000000;

class TPEModule;

class TImageSection {
public:
  TImageSection(TPEModule *Parent, const IMAGE_SECTION_HEADER &Header,
                std::span<const std::uint8_t> RawData, std::uint32_t UninitializedDataSize);

  TPEModule *Parent() const { return FParent; }
  // The name field up to its first zero byte (at most 8 characters).
  std::string SectionName() const;
  const IMAGE_SECTION_HEADER &SectionHeader() const { return FSectionHeader; }
  // The section's initialised bytes, without the file-alignment padding that followed them.
  TMemoryStream &RawData() { return FRawData; }
  const TMemoryStream &RawData() const { return FRawData; }
  // Bytes that exist only in memory: the virtual size is raw size + this.
  std::uint32_t UninitializedDataSize() const { return FUninitializedDataSize; }

private:
  friend class TPEModule;
  TPEModule *FParent;
  IMAGE_SECTION_HEADER FSectionHeader;
  TMemoryStream FRawData;
  std::uint32_t FUninitializedDataSize;
};

class TPEModule : public TResourceModule {
public:
  // Copies the whole stream, from its start, and decodes it.
  void LoadFromStream(TStream &Stream) override;
  // Lays the image out again (RecomputeLayout) and writes it with a fresh checksum; the stream is
  // left at its end. Refuses with EPEException, before writing anything, when the new layout
  // would move a section that the image's code or tables refer to by address.
  void SaveToStream(TStream &Stream) override;
  // The image SaveToStream writes.
  std::vector<std::uint8_t> SaveToBytes() override;

  // Parses a whole image held in memory.
  virtual void DecodeImage(std::span<const std::uint8_t> Image);

  const IMAGE_DOS_HEADER &DOSHeader() const { return FDOSHeader; }
  const IMAGE_FILE_HEADER &COFFHeader() const { return FCOFFHeader; }
  IMAGE_OPTIONAL_HEADER32 OptionalHeader() const;

  int ImageSectionCount() const { return static_cast<int>(FSectionList.size()); }
  // Raises EListError for an index out of range.
  TImageSection &GetImageSection(int Index) const;

  // NumberOfRvaAndSizes (limited to the entries the optional header holds).
  int DataDictionaryCount() const;
  // Raises ERangeError "Index exceeds data dictionary count".
  IMAGE_DATA_DIRECTORY GetDataDictionary(int Index) const;

  // The section holding data-directory entry Index's address and the address's offset in it;
  // -1 when the entry is absent (address 0) or no section holds it.
  int FindDirectorySection(int Index, std::uint32_t &Offset) const;
  TImageSection *ExportSection(std::uint32_t &Offset) const;
  TImageSection *ImportSection(std::uint32_t &Offset) const;
  TImageSection *ResourceSection(std::uint32_t &Offset) const;

  // Exported names: NumberOfNames of the export directory (0 without one); the idx-th name and
  // its ordinal-table value (not biased by Base).
  int ExportCount() const;
  void GetExportDetails(int Idx, std::string &Name, std::uint16_t &Ordinal) const;
  // Import descriptors before the first all-zero one; GetImport is empty past the last.
  int ImportCount() const;
  std::optional<IMAGE_IMPORT_DESCRIPTOR> GetImport(int Idx) const;

protected:
  // Places the sections back to back, recomputes the header fields that depend on them, moves the
  // data-directory entries of moved relocation sections and the certificate table with them.
  virtual void RecomputeLayout();
  void SetDataDictionary(int Index, const IMAGE_DATA_DIRECTORY &Entry);

private:
  // A 32-bit field of the optional header; 0 when the header is too short to hold it, where
  // setting it does nothing.
  std::uint32_t OptionalField(std::size_t Offset) const;
  void SetOptionalField(std::size_t Offset, std::uint32_t Value);
  std::size_t HeadersEnd() const;
  // A reader over the initialised bytes at an address, up to the end of its section.
  ByteReader ReaderAtRva(std::uint32_t Rva) const;

  IMAGE_DOS_HEADER FDOSHeader;
  IMAGE_FILE_HEADER FCOFFHeader;
  std::vector<std::uint8_t> FOptionalHeader;
  std::vector<std::unique_ptr<TImageSection>> FSectionList;
  TMemoryStream FDOSStub;
  std::vector<std::uint8_t> FCommentBlock;
  std::vector<std::uint8_t> FEndComment;
  // Where the end comment lies in the file as loaded or as last laid out.
  std::uint64_t FEndCommentOffset = 0;
};

} // namespace glyx
