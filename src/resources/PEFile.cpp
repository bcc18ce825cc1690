// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "resources/PEFile.h"

#include "platform/rtl/ByteWriter.h"
#include "platform/win/PeHeaders.h"
#include "resources/PEChecksum.h"

#include <algorithm>
#include <limits>

namespace glyx {

namespace {

// Field offsets in the PE32 optional header.
enum : std::size_t {
  kSizeOfCode = 4,
  kSizeOfInitializedData = 8,
  kSizeOfUninitializedData = 12,
  kBaseOfCode = 20,
  kBaseOfData = 24,
  kSectionAlignment = 32,
  kFileAlignment = 36,
  kSizeOfImage = 56,
  kSizeOfHeaders = 60,
  kCheckSum = 64,
  kNumberOfRvaAndSizes = 92,
  // Each data directory entry from here on is 8 bytes: an address and a size.
  kDataDirectory = 96, // the optional header must reach at least this far
};

// The COFF file header is always 20 bytes; HeadersEnd adds it after the 4-byte signature.
constexpr std::size_t kFileHeaderSize = 20;
// DecodeImage refuses a file alignment above this value.
constexpr std::uint32_t kMaxFileAlignment = 0x10000;

// This is given to ByteReader as the function it calls when a read runs past its bytes, so such a
// read ends in an EPEException.
[[noreturn]] void Truncated() {
  throw EPEException("Image data lies beyond the end of the file");
}
[[noreturn]] void OutsideSections() {
  throw EPEException("Address lies outside the image's sections");
}

// The image's headers, checked by the one PE header reader; its faults in the image model's
// own exception.
PeHeaders CheckedHeaders(std::span<const std::uint8_t> Image) {
  // EBadModule from the shared header reader comes out as EPEException, the one error type callers
  // of this model catch.
  try {
    return PeHeaders(Image);
  } catch (const EBadModule &e) {
    throw EPEException(e.what());
  }
}

// With an alignment of 0x200, 0x1234 becomes 0x1400 and 0x1400 stays 0x1400. Alignment must not be
// zero; RecomputeLayout checks that before its first call.
std::uint64_t AlignUp(std::uint64_t Value, std::uint64_t Alignment) {
  return (Value + Alignment - 1) / Alignment * Alignment;
}

// The first section whose address range holds Rva, or -1.
int SectionHolding(const std::vector<IMAGE_SECTION_HEADER> &Sections, std::uint32_t Rva) {
  // The test subtracts instead of adding VirtualAddress and VirtualSize, so a section near the top
  // of the 32-bit range cannot wrap around.
  for (std::size_t i = 0; i < Sections.size(); ++i)
    if (Sections[i].VirtualAddress <= Rva &&
        Rva - Sections[i].VirtualAddress < Sections[i].VirtualSize)
      return static_cast<int>(i);
  return -1;
}

// 0x200 & 0x1FF is 0, so it passes; 0x300 & 0x2FF is 0x200, so it fails. Zero is refused on its
// own because 0 & (0 - 1) is 0.
bool IsPowerOfTwo(std::uint32_t Value) {
  return Value != 0 && (Value & (Value - 1)) == 0;
}

// The fields are read in stored order, 2+2+4+4+4+2+2 = 20 bytes; WriteFileHeader writes the same
// order back.
IMAGE_FILE_HEADER ReadFileHeader(ByteReader &In) {
  IMAGE_FILE_HEADER h;
  h.Machine = In.U16();
  h.NumberOfSections = In.U16();
  h.TimeDateStamp = In.U32();
  h.PointerToSymbolTable = In.U32();
  h.NumberOfSymbols = In.U32();
  h.SizeOfOptionalHeader = In.U16();
  h.Characteristics = In.U16();
  return h;
}

// A section header is 8 name bytes plus 32 bytes of fields, 40 in all; WriteSectionHeader mirrors
// it field for field.
IMAGE_SECTION_HEADER ReadSectionHeader(ByteReader &In) {
  IMAGE_SECTION_HEADER h;
  const auto name = In.Bytes(8);
  std::copy(name.begin(), name.end(), h.Name.begin());
  h.VirtualSize = In.U32();
  h.VirtualAddress = In.U32();
  h.SizeOfRawData = In.U32();
  h.PointerToRawData = In.U32();
  h.PointerToRelocations = In.U32();
  h.PointerToLinenumbers = In.U32();
  h.NumberOfRelocations = In.U16();
  h.NumberOfLinenumbers = In.U16();
  h.Characteristics = In.U32();
  return h;
}

void WriteFileHeader(ByteWriter &Out, const IMAGE_FILE_HEADER &h) {
  Out.U16(h.Machine);
  Out.U16(h.NumberOfSections);
  Out.U32(h.TimeDateStamp);
  Out.U32(h.PointerToSymbolTable);
  Out.U32(h.NumberOfSymbols);
  Out.U16(h.SizeOfOptionalHeader);
  Out.U16(h.Characteristics);
}

void WriteSectionHeader(ByteWriter &Out, const IMAGE_SECTION_HEADER &h) {
  Out.Bytes(h.Name);
  Out.U32(h.VirtualSize);
  Out.U32(h.VirtualAddress);
  Out.U32(h.SizeOfRawData);
  Out.U32(h.PointerToRawData);
  Out.U32(h.PointerToRelocations);
  Out.U32(h.PointerToLinenumbers);
  Out.U16(h.NumberOfRelocations);
  Out.U16(h.NumberOfLinenumbers);
  Out.U32(h.Characteristics);
}

} // namespace

// ---- IMAGE_DOS_HEADER

std::uint16_t IMAGE_DOS_HEADER::e_magic() const {
  return ByteReader(Bytes, Truncated).U16();
}

std::uint32_t IMAGE_DOS_HEADER::e_lfanew() const {
  return ByteReader(Bytes, Truncated, e_lfanewAt).U32();
}

// ---- TImageSection

TImageSection::TImageSection(TPEModule *Parent, const IMAGE_SECTION_HEADER &Header,
                             std::span<const std::uint8_t> RawData,
                             std::uint32_t UninitializedDataSize)
    : FParent(Parent), FSectionHeader(Header), FRawData({RawData.begin(), RawData.end()}),
      FUninitializedDataSize(UninitializedDataSize) {}

// The name runs to the first zero byte. A name that fills all 8 bytes has no zero, so find returns
// end and all 8 are taken.
std::string TImageSection::SectionName() const {
  const auto &name = FSectionHeader.Name;
  return std::string(name.begin(), std::find(name.begin(), name.end(), 0));
}

// ---- TPEModule: loading

void TPEModule::LoadFromStream(TStream &Stream) {
  // The headers are read and checked first, so that a file that is no image is refused before
  // the whole of it is read.
  const auto size = static_cast<std::uint64_t>(std::max<std::int64_t>(0, Stream.GetSize()));
  // The reader callback seeks to 0 before each read, so ReadHead can fetch the head however often
  // it needs.
  CheckedHeaders(PeHeaders::ReadHead(size, [&](std::span<std::uint8_t> Into) {
    Stream.SetPosition(0);
    Stream.ReadBuffer(Into.data(), static_cast<std::int64_t>(Into.size()));
  }));

  TMemoryStream image;
  image.LoadFromStream(Stream);
  DecodeImage(image.Bytes());
}

void TPEModule::DecodeImage(std::span<const std::uint8_t> Image) {
  // The decoded parts are emptied first, so reloading a module never mixes in parts of the
  // previous image.
  FSectionList.clear();
  FDOSStub.Clear();
  FCommentBlock.clear();
  FEndComment.clear();

  const PeHeaders headers = CheckedHeaders(Image);
  // Only PE32 images are modelled, with at least the optional header's fixed part.
  if (headers.Is64())
    throw EPEException("Invalid Windows Image");
  ByteReader in(Image, Truncated);
  const auto dosHeader = in.Bytes(FDOSHeader.Bytes.size());
  std::copy(dosHeader.begin(), dosHeader.end(), FDOSHeader.Bytes.begin());
  // FileHeaderAt is where the COFF header starts, 4 bytes after the PE signature. With e_lfanew
  // 0x80, the stub is bytes 64 to 0x7F; a signature at 64 or less leaves no stub.
  const std::size_t peAt = headers.FileHeaderAt() - 4;
  if (peAt > 64)
    FDOSStub.WriteBuffer(Image.data() + 64, static_cast<std::int64_t>(peAt - 64));

  in.Seek(headers.FileHeaderAt());
  FCOFFHeader = ReadFileHeader(in);
  // The optional header is kept as raw bytes of the declared size, so fields this model does not
  // name are written back unchanged.
  const auto optional = in.Bytes(headers.OptionalHeaderSize());
  FOptionalHeader.assign(optional.begin(), optional.end());
  const std::uint32_t fileAlignment = OptionalField(kFileAlignment);
  // Both alignments become divisors in AlignUp and in the layout. A non-power of two, a file
  // alignment over 0x10000, or a zero (OptionalField gives 0 for a header too short to hold the
  // field) is refused here.
  if (!IsPowerOfTwo(fileAlignment) || fileAlignment > kMaxFileAlignment ||
      !IsPowerOfTwo(OptionalField(kSectionAlignment)))
    throw EPEException("Invalid section alignment");

  // The section table, then each section's initialised bytes.
  const std::size_t tableEnd = in.Offset() + PeSectionHeaderSize * FCOFFHeader.NumberOfSections;
  // firstRaw stays at its maximum while no section has file bytes. rawEnd starts at the end of the
  // section table, so a file with no section data still has all of its tail treated as end data.
  std::uint64_t firstRaw = std::numeric_limits<std::uint64_t>::max(), rawEnd = tableEnd;
  std::uint64_t rawTotal = 0;
  for (int i = 0; i < FCOFFHeader.NumberOfSections; ++i) {
    IMAGE_SECTION_HEADER header = ReadSectionHeader(in);
    // taken is how many file bytes the model keeps. With SizeOfRawData 0x200 and VirtualSize
    // 0x150, only 0x150 are kept and the file padding is dropped. With 0x100 and 0x300, 0x100 are
    // kept and 0x200 become uninitialised data. A VirtualSize of 0 takes the whole raw size.
    std::uint32_t taken = header.VirtualSize, uninitialized = 0;
    if (header.SizeOfRawData < header.VirtualSize) {
      taken = header.SizeOfRawData;
      uninitialized = header.VirtualSize - header.SizeOfRawData;
    } else if (header.VirtualSize == 0) {
      taken = header.VirtualSize = header.SizeOfRawData;
    }
    const auto raw = in.Sub(header.PointerToRawData, taken).Data();
    // Each section's bytes lie inside the file, so a sum larger than the file can only come from
    // sections sharing bytes.
    rawTotal += taken;
    if (rawTotal > Image.size())
      throw EPEException("Section data overlaps");
    // Only sections with file bytes set firstRaw and rawEnd. rawEnd uses the padded SizeOfRawData,
    // not the bytes kept.
    if (header.SizeOfRawData > 0) {
      firstRaw = std::min<std::uint64_t>(firstRaw, header.PointerToRawData);
      rawEnd = std::max<std::uint64_t>(rawEnd, std::uint64_t{header.PointerToRawData} +
                                                   header.SizeOfRawData);
    }
    FSectionList.push_back(std::make_unique<TImageSection>(this, header, raw, uninitialized));
  }
  // Bytes between the section table and the first section's data are kept as the comment block;
  // RecomputeLayout places the first section after them.
  if (firstRaw != std::numeric_limits<std::uint64_t>::max() && firstRaw > tableEnd)
    FCommentBlock.assign(Image.begin() + static_cast<std::ptrdiff_t>(tableEnd),
                         Image.begin() + static_cast<std::ptrdiff_t>(
                                             std::min<std::uint64_t>(firstRaw, Image.size())));
  // Data after the last section (such as a certificate table) is kept as the end comment.
  // FEndCommentOffset records where it began, and RecomputeLayout shifts the certificate entry by
  // how far that point moves.
  if (rawEnd < Image.size())
    FEndComment.assign(Image.begin() + static_cast<std::ptrdiff_t>(rawEnd), Image.end());
  FEndCommentOffset = rawEnd;
}

// ---- TPEModule: layout and writing

std::size_t TPEModule::HeadersEnd() const {
  // For example, a 64-byte DOS header, no stub, the 4-byte signature, 20, a 224-byte optional
  // header and three 40-byte section headers give 432.
  return 64 + FDOSStub.Bytes().size() + 4 + kFileHeaderSize + FOptionalHeader.size() +
         PeSectionHeaderSize * FSectionList.size();
}

// Every section is placed afresh from its current bytes, and the whole placement and directory
// update are checked and computed before any header is changed, so a refused layout leaves the
// module as it was.
void TPEModule::RecomputeLayout() {
  const std::uint64_t fileAlignment = OptionalField(kFileAlignment);
  const std::uint64_t sectionAlignment = OptionalField(kSectionAlignment);
  // A module that never decoded an image has no layout to compute.
  if (fileAlignment == 0 || sectionAlignment == 0)
    throw EPEException("Invalid section alignment");
  std::uint32_t offset = 0;
  // offset is only a scratch output here; just the section indices are used.
  const int resourceIndex = FindDirectorySection(IMAGE_DIRECTORY_ENTRY_RESOURCE, offset);
  const int relocationIndex = FindDirectorySection(IMAGE_DIRECTORY_ENTRY_BASERELOC, offset);

  // The new placement of every section, checked before anything changes.
  const std::uint64_t headersEnd = HeadersEnd();
  // File data starts after the headers and comment block, rounded up to the file alignment;
  // addresses start after the headers, rounded up to the section alignment. 432 bytes give file
  // offset 0x200 with 0x200 alignment and address 0x1000 with 0x1000 alignment.
  std::uint64_t fileOffset = AlignUp(headersEnd + FCommentBlock.size(), fileAlignment);
  std::uint64_t rva = AlignUp(headersEnd, sectionAlignment);
  constexpr std::uint64_t noCode = 0xFFFFFFFF;
  std::uint64_t baseOfCode = noCode, codeSize = 0, initializedSize = 0, uninitializedSize = 0;
  std::vector<IMAGE_SECTION_HEADER> placed;
  for (const auto &section : FSectionList) {
    IMAGE_SECTION_HEADER h = section->FSectionHeader;
    const std::uint64_t rawSize = static_cast<std::uint64_t>(section->FRawData.GetSize());
    const std::uint64_t virtualSize = rawSize + section->FUninitializedDataSize;
    const std::uint64_t rawAligned = AlignUp(rawSize, fileAlignment);
    // The sums are checked in 64 bits before they are narrowed into 32-bit header fields.
    if (rva + virtualSize > 0xFFFFFFFF || fileOffset + rawAligned > 0xFFFFFFFF)
      throw EPEException("Image exceeds the 4 GB address space");
    // A section without bytes in the file (uninitialised data) has no file offset, as linkers
    // write it.
    h.PointerToRawData = rawAligned == 0 ? 0 : static_cast<std::uint32_t>(fileOffset);
    h.VirtualAddress = static_cast<std::uint32_t>(rva);
    h.VirtualSize = static_cast<std::uint32_t>(virtualSize);
    h.SizeOfRawData = static_cast<std::uint32_t>(rawAligned);
    const std::uint64_t counted = AlignUp(virtualSize, fileAlignment);
    // An executable section counts as code even when it is also flagged as initialised data,
    // because the tests run in this order.
    if (h.Characteristics & IMAGE_SCN_MEM_EXECUTE) {
      codeSize += counted;
      baseOfCode = std::min(baseOfCode, rva);
    } else if (h.Characteristics & IMAGE_SCN_CNT_INITIALIZED_DATA) {
      initializedSize += counted;
    } else if (h.Characteristics & IMAGE_SCN_CNT_UNINITIALIZED_DATA) {
      uninitializedSize += counted;
    }
    fileOffset += rawAligned;
    // The next section starts at the next section-aligned address: 0x1234 bytes placed at 0x1000
    // with 0x1000 alignment move the next section to 0x3000.
    rva += AlignUp(virtualSize, sectionAlignment);
    placed.push_back(h);
  }
  // After the loop, rva is the end of the image in memory and becomes SizeOfImage.
  if (rva > 0xFFFFFFFF)
    throw EPEException("Image exceeds the 4 GB address space");

  // Code and tables refer to sections by address: only a relocation section behind the resource
  // section may move, as its directory entry is moved with it below.
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const int index = static_cast<int>(i);
    // If .text, .rsrc and .reloc lie in that order and the resources grow from 0x800 to 0x2400
    // bytes, .reloc moves from 0x3000 to 0x5000; that is allowed only because it is the
    // base-relocation section behind the resources. Any other section that moves stops the
    // rewrite.
    const bool movable = resourceIndex >= 0 && index > resourceIndex && index == relocationIndex;
    if (placed[i].VirtualAddress == FSectionList[i]->FSectionHeader.VirtualAddress || movable)
      continue;
    if (resourceIndex >= 0 && index > resourceIndex)
      throw EPEException(
          "Cannot rewrite an image whose resource section is followed by other sections");
    throw EPEException("Cannot rewrite an image whose sections are not laid out back to back");
  }

  // Directory entries follow the section that holds them; the certificate table (a file offset
  // into the data after the last section) follows that data. An entry that pointed outside every
  // section must not come to point into a moved one.
  std::vector<IMAGE_DATA_DIRECTORY> directories;
  for (int d = 0; d < DataDictionaryCount(); ++d) {
    IMAGE_DATA_DIRECTORY entry = GetDataDictionary(d);
    // The certificate entry holds a file offset, not an address. If it lay in the end data, it
    // keeps its distance from where that data starts: 0x200 past the old end stays 0x200 past the
    // new one.
    if (d == IMAGE_DIRECTORY_ENTRY_SECURITY) {
      if (entry.Size > 0 && entry.VirtualAddress >= FEndCommentOffset)
        entry.VirtualAddress =
            static_cast<std::uint32_t>(entry.VirtualAddress - FEndCommentOffset + fileOffset);
    } else if (int holder = FindDirectorySection(d, offset); holder >= 0) {
      entry.VirtualAddress = placed[static_cast<std::size_t>(holder)].VirtualAddress + offset;
    } else if (entry.VirtualAddress != 0 && SectionHolding(placed, entry.VirtualAddress) >= 0) {
      throw EPEException("Cannot rewrite an image whose sections are not laid out back to back");
    }
    directories.push_back(entry);
  }
  // The entries are written only after all have been computed, so every lookup above reads the old
  // table.
  for (int d = 0; d < DataDictionaryCount(); ++d)
    SetDataDictionary(d, directories[static_cast<std::size_t>(d)]);

  for (std::size_t i = 0; i < placed.size(); ++i)
    FSectionList[i]->FSectionHeader = placed[i];
  // e_lfanew is set to point just after the stub, where SaveToBytes writes the signature.
  PatchLE(FDOSHeader.Bytes, IMAGE_DOS_HEADER::e_lfanewAt,
          64 + static_cast<std::uint64_t>(FDOSStub.GetSize()), 4);
  FCOFFHeader.NumberOfSections = static_cast<std::uint16_t>(FSectionList.size());
  SetOptionalField(kSizeOfHeaders, static_cast<std::uint32_t>(AlignUp(headersEnd, fileAlignment)));
  // The checksum is zeroed here; SaveToBytes computes the real one over the finished bytes.
  SetOptionalField(kCheckSum, 0);
  SetOptionalField(kSizeOfCode, static_cast<std::uint32_t>(codeSize));
  SetOptionalField(kSizeOfInitializedData, static_cast<std::uint32_t>(initializedSize));
  SetOptionalField(kSizeOfUninitializedData, static_cast<std::uint32_t>(uninitializedSize));
  // Without code there is no base of code to compute: the image keeps the bases its linker
  // wrote (usually 0).
  if (baseOfCode != noCode) {
    SetOptionalField(kBaseOfCode, static_cast<std::uint32_t>(baseOfCode));
    // For example, a 224-byte optional header and 0x800 bytes of code give 224 + 24 + 0x800 =
    // 0x8F8, so with 0x1000 alignment BaseOfData is BaseOfCode + 0x1000.
    const std::uint64_t headerPart = FOptionalHeader.size() + 24 + codeSize;
    SetOptionalField(kBaseOfData, static_cast<std::uint32_t>(
                                      baseOfCode + AlignUp(headerPart, sectionAlignment)));
  }
  SetOptionalField(kSizeOfImage, static_cast<std::uint32_t>(rva));
  // The end data is written from the new end of the section data, and a later RecomputeLayout
  // shifts the certificate entry from this point.
  FEndCommentOffset = fileOffset;
}

void TPEModule::SaveToStream(TStream &Stream) {
  const std::vector<std::uint8_t> image = SaveToBytes();
  Stream.WriteBuffer(image.data(), static_cast<std::int64_t>(image.size()));
}

std::vector<std::uint8_t> TPEModule::SaveToBytes() {
  // The layout comes first so that every header written below holds the new offsets and sizes, and
  // a layout that throws writes nothing.
  RecomputeLayout();

  ByteWriter out;
  // The final size is known from the layout: one allocation, no growth that holds the image twice.
  out.Reserve(static_cast<std::size_t>(FEndCommentOffset + FEndComment.size()));
  out.Bytes(FDOSHeader.Bytes);
  out.Bytes(FDOSStub.Bytes());
  out.U32(PeSignature);
  WriteFileHeader(out, FCOFFHeader);
  // The optional header's start is kept to find the checksum field once the image is complete.
  const std::size_t optionalAt = out.Size();
  out.Bytes(FOptionalHeader);
  for (const auto &section : FSectionList)
    WriteSectionHeader(out, section->FSectionHeader);
  out.Bytes(FCommentBlock);
  for (const auto &section : FSectionList) {
    const IMAGE_SECTION_HEADER &h = section->FSectionHeader;
    out.PadTo(h.PointerToRawData);
    out.Bytes(section->FRawData.Bytes());
    // The padding fills the section up to its SizeOfRawData, so the file is as long as the
    // section table says, even when part of the section exists only in memory.
    out.PadTo(std::size_t{h.PointerToRawData} + h.SizeOfRawData);
  }
  // The file is padded up to where the end data begins, as computed by RecomputeLayout.
  out.PadTo(static_cast<std::size_t>(FEndCommentOffset));
  out.Bytes(FEndComment);

  const std::size_t checksumAt = optionalAt + kCheckSum;
  // The checksum covers the whole image with its own field read as zero, then is patched into that
  // field.
  out.PatchU32(checksumAt, ComputePEChecksum(out.Data(), checksumAt));
  return std::move(out).Take();
}

// ---- TPEModule: headers and directories

std::uint32_t TPEModule::OptionalField(std::size_t Offset) const {
  // A field beyond the stored optional header reads as 0; SetOptionalField skips such a field
  // without an error.
  if (Offset + 4 > FOptionalHeader.size())
    return 0;
  return ByteReader(FOptionalHeader, Truncated, Offset).U32();
}

void TPEModule::SetOptionalField(std::size_t Offset, std::uint32_t Value) {
  if (Offset + 4 <= FOptionalHeader.size())
    PatchLE(FOptionalHeader, Offset, Value, 4);
}

IMAGE_OPTIONAL_HEADER32 TPEModule::OptionalHeader() const {
  std::vector<std::uint8_t> bytes = FOptionalHeader;
  // A padded copy lets a short header read as zeros for its missing fields, up to 16 directory
  // entries of 8 bytes each.
  bytes.resize(std::max<std::size_t>(bytes.size(), kDataDirectory + 16 * 8), 0);
  ByteReader in(bytes, Truncated);
  IMAGE_OPTIONAL_HEADER32 h{};
  h.Magic = in.U16();
  h.MajorLinkerVersion = in.U8();
  h.MinorLinkerVersion = in.U8();
  for (std::uint32_t *field :
       {&h.SizeOfCode, &h.SizeOfInitializedData, &h.SizeOfUninitializedData, &h.AddressOfEntryPoint,
        &h.BaseOfCode, &h.BaseOfData, &h.ImageBase, &h.SectionAlignment, &h.FileAlignment})
    *field = in.U32();
  for (std::uint16_t *field :
       {&h.MajorOperatingSystemVersion, &h.MinorOperatingSystemVersion, &h.MajorImageVersion,
        &h.MinorImageVersion, &h.MajorSubsystemVersion, &h.MinorSubsystemVersion})
    *field = in.U16();
  for (std::uint32_t *field : {&h.Win32VersionValue, &h.SizeOfImage, &h.SizeOfHeaders, &h.CheckSum})
    *field = in.U32();
  h.Subsystem = in.U16();
  h.DllCharacteristics = in.U16();
  for (std::uint32_t *field : {&h.SizeOfStackReserve, &h.SizeOfStackCommit, &h.SizeOfHeapReserve,
                               &h.SizeOfHeapCommit, &h.LoaderFlags, &h.NumberOfRvaAndSizes})
    *field = in.U32();
  // Only entries within DataDictionaryCount are copied; the remaining ones stay zero.
  for (int d = 0; d < std::min(DataDictionaryCount(), 16); ++d)
    h.DataDirectory[static_cast<std::size_t>(d)] = GetDataDictionary(d);
  return h;
}

TImageSection &TPEModule::GetImageSection(int Index) const {
  if (Index < 0 || Index >= ImageSectionCount())
    throw EListError(Index);
  return *FSectionList[static_cast<std::size_t>(Index)];
}

int TPEModule::DataDictionaryCount() const {
  if (FOptionalHeader.size() < kDataDirectory)
    return 0;
  // A 224-byte optional header has room for (224 - 96) / 8 = 16 entries, so a NumberOfRvaAndSizes
  // of 100 still yields 16.
  const std::size_t room = (FOptionalHeader.size() - kDataDirectory) / 8;
  return static_cast<int>(std::min<std::size_t>(OptionalField(kNumberOfRvaAndSizes), room));
}

IMAGE_DATA_DIRECTORY TPEModule::GetDataDictionary(int Index) const {
  if (Index < 0 || Index >= DataDictionaryCount())
    throw ERangeError("Index exceeds data dictionary count");
  const std::size_t at = kDataDirectory + 8 * static_cast<std::size_t>(Index);
  return {OptionalField(at), OptionalField(at + 4)};
}

void TPEModule::SetDataDictionary(int Index, const IMAGE_DATA_DIRECTORY &Entry) {
  // The returned entry is discarded; the call only throws ERangeError for an index out of range.
  GetDataDictionary(Index); // range check
  const std::size_t at = kDataDirectory + 8 * static_cast<std::size_t>(Index);
  SetOptionalField(at, Entry.VirtualAddress);
  SetOptionalField(at + 4, Entry.Size);
}

// Offset is written only when a section holds the entry; otherwise it keeps whatever the caller
// passed.
int TPEModule::FindDirectorySection(int Index, std::uint32_t &Offset) const {
  if (Index >= DataDictionaryCount())
    return -1;
  const std::uint32_t rva = GetDataDictionary(Index).VirtualAddress;
  if (rva == 0)
    return -1; // the image has no such directory
  std::vector<IMAGE_SECTION_HEADER> headers;
  for (const auto &section : FSectionList)
    headers.push_back(section->FSectionHeader);
  const int index = SectionHolding(headers, rva);
  if (index >= 0)
    Offset = rva - headers[static_cast<std::size_t>(index)].VirtualAddress;
  return index;
}

TImageSection *TPEModule::ExportSection(std::uint32_t &Offset) const {
  const int index = FindDirectorySection(IMAGE_DIRECTORY_ENTRY_EXPORT, Offset);
  return index < 0 ? nullptr : FSectionList[static_cast<std::size_t>(index)].get();
}

TImageSection *TPEModule::ImportSection(std::uint32_t &Offset) const {
  const int index = FindDirectorySection(IMAGE_DIRECTORY_ENTRY_IMPORT, Offset);
  return index < 0 ? nullptr : FSectionList[static_cast<std::size_t>(index)].get();
}

TImageSection *TPEModule::ResourceSection(std::uint32_t &Offset) const {
  const int index = FindDirectorySection(IMAGE_DIRECTORY_ENTRY_RESOURCE, Offset);
  return index < 0 ? nullptr : FSectionList[static_cast<std::size_t>(index)].get();
}

// Only a section's file bytes count, not its uninitialised tail. The reader stops at the end of
// those bytes, and reading past them throws through OutsideSections.
ByteReader TPEModule::ReaderAtRva(std::uint32_t Rva) const {
  for (const auto &section : FSectionList) {
    const IMAGE_SECTION_HEADER &h = section->FSectionHeader;
    const auto raw = std::span<const std::uint8_t>(section->FRawData.Bytes());
    if (h.VirtualAddress <= Rva && Rva - h.VirtualAddress < raw.size())
      return ByteReader(raw, OutsideSections, Rva - h.VirtualAddress);
  }
  // OutsideSections never returns, so no value needs to be returned after it.
  OutsideSections();
}

// ---- exports and imports

int TPEModule::ExportCount() const {
  std::uint32_t offset = 0;
  if (!ExportSection(offset))
    return 0;
  ByteReader directory =
      ReaderAtRva(GetDataDictionary(IMAGE_DIRECTORY_ENTRY_EXPORT).VirtualAddress);
  // Skipping 24 bytes reaches NumberOfNames, so the count is the number of named exports, capped
  // at the largest int.
  directory.Skip(24); // Characteristics .. NumberOfFunctions
  return static_cast<int>(
      std::min<std::uint32_t>(directory.U32(), std::numeric_limits<int>::max()));
}

void TPEModule::GetExportDetails(int Idx, std::string &Name, std::uint16_t &Ordinal) const {
  if (Idx < 0 || Idx >= ExportCount())
    throw EListError(Idx);
  ByteReader directory =
      ReaderAtRva(GetDataDictionary(IMAGE_DIRECTORY_ENTRY_EXPORT).VirtualAddress);
  // Skipping 32 bytes reaches AddressOfNames, which is followed by AddressOfNameOrdinals.
  directory.Skip(32); // .. AddressOfFunctions
  const std::uint32_t names = directory.U32(), ordinals = directory.U32();
  const auto index = static_cast<std::uint32_t>(Idx);
  // The name table holds one 4-byte address per name; the name found there is read byte by byte up
  // to its terminating zero.
  ByteReader nameText = ReaderAtRva(ReaderAtRva(names + 4 * index).U32());
  Name.clear();
  for (std::uint8_t c = nameText.U8(); c != 0; c = nameText.U8())
    Name.push_back(static_cast<char>(c));
  Ordinal = ReaderAtRva(ordinals + 2 * index).U16();
}

int TPEModule::ImportCount() const {
  int count = 0;
  // GetImport is asked for 0, 1, 2, … until it gives none, and each call reads the table from its
  // start.
  while (GetImport(count))
    ++count;
  return count;
}

std::optional<IMAGE_IMPORT_DESCRIPTOR> TPEModule::GetImport(int Idx) const {
  std::uint32_t offset = 0;
  if (Idx < 0 || !ImportSection(offset))
    return std::nullopt;
  ByteReader table = ReaderAtRva(GetDataDictionary(IMAGE_DIRECTORY_ENTRY_IMPORT).VirtualAddress);
  for (int i = 0;; ++i) {
    IMAGE_IMPORT_DESCRIPTOR d;
    d.OriginalFirstThunk = table.U32();
    d.TimeDateStamp = table.U32();
    d.ForwarderChain = table.U32();
    d.Name = table.U32();
    d.FirstThunk = table.U32();
    // An all-zero descriptor ends the table, so an index at or beyond it gives nullopt. A table
    // without that terminator reads on until the reader leaves the section's bytes and throws.
    if (!d.OriginalFirstThunk && !d.TimeDateStamp && !d.ForwarderChain && !d.Name && !d.FirstThunk)
      return std::nullopt;
    if (i == Idx)
      return d;
  }
}

} // namespace glyx
