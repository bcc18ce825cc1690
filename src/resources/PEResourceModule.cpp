// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "resources/PEResourceModule.h"

#include "platform/rtl/ByteReader.h"
#include "platform/rtl/ByteWriter.h"
#include "resources/ResourceNode.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace glyx {

namespace {

// Raised for any structural fault in the resource tree, and handed to each ByteReader built here,
// so every malformed image ends in the same "Invalid resource directory" error.
[[noreturn]] void InvalidDirectory() {
  throw EPEException("Invalid resource directory");
}

// In a directory entry, this bit on the name word means a string offset rather than an ID; on the
// target word it means a subdirectory offset rather than a data entry.
constexpr std::uint32_t kSubdirectoryFlag = 0x80000000;
constexpr std::size_t kDirectoryHeaderSize = 16;
constexpr std::size_t kDirectoryEntrySize = 8;
constexpr std::size_t kDataEntrySize = 16;
// More resources than any real module holds (a large one has some thousands): a tree with more
// is taken as damage, so that a 64 MB file cannot ask for gigabytes of resource objects.
constexpr int kMaxResources = 1 << 20;

// Rounds up to a multiple: Align(13, 4) is 16, Align(16, 4) stays 16.
std::size_t Align(std::size_t Value, std::size_t Alignment) {
  return (Value + Alignment - 1) / Alignment * Alignment;
}

// Numeric IDs become decimal text, so ID 14 yields u"14", the same form a string-named path
// element has.
std::u16string DecimalText(std::uint32_t Value) {
  const std::string digits = std::to_string(Value);
  return std::u16string(digits.begin(), digits.end());
}

// Reads the resource directory tree: types, names, languages, then the data entries.
class TResourceReader {
public:
  // Tree offsets count from the directory's start. An offset past the section end is clamped,
  // which leaves an empty reader instead of an out-of-range span. FVisited is sized from FSection,
  // so FSection must be declared and initialised before it.
  TResourceReader(TPEResourceModule &Module, const TImageSection &Section,
                  std::uint32_t DirectoryOffset)
      : FModule(Module), FSection(Section.RawData().Bytes()),
        FSectionRva(Section.SectionHeader().VirtualAddress),
        FDirectory(std::span<const std::uint8_t>(FSection).subspan(
                       std::min<std::size_t>(DirectoryOffset, FSection.size())),
                   InvalidDirectory) {}

  void Read() { ReadDirectory(0, 0); }

private:
  // Level 0 reads types, 1 names and 2 languages. Because data entries are only accepted at level
  // 2 and subdirectories are refused there, recursion never goes deeper than three.
  void ReadDirectory(std::uint32_t Offset, int Level) {
    // A directory reached twice would repeat its resources without end. One bit per byte of the
    // section: no node per directory, however many there are.
    if (Offset >= FVisited.size() || FVisited[Offset])
      InvalidDirectory();
    FVisited[Offset] = true;
    // A copy of the reader, so the recursive calls below do not move this directory's read
    // position.
    ByteReader in = FDirectory;
    in.Seek(Offset);
    const std::uint32_t characteristics = in.U32();
    in.Skip(4); // TimeDateStamp
    const std::uint32_t majorVersion = in.U16(), minorVersion = in.U16();
    // Named entries come before ID entries. Both counts are 16-bit, so their sum fits easily.
    const std::uint32_t named = in.U16(), total = named + in.U16();
    for (std::uint32_t i = 0; i < total; ++i) {
      const std::uint32_t name = in.U32(), target = in.U32();
      if (Level == 2 && i < named)
        throw EPEException("Unsupported non-integer language ID in resource");
      // Each level overwrites only its own slot. When ReadData runs, FPath[0] and FPath[1]
      // therefore hold the type and name of the current ancestors.
      FPath[Level] =
          i < named ? DirectoryString(name & ~kSubdirectoryFlag) : DecimalText(name & 0xFFFF);
      if (target & kSubdirectoryFlag) {
        if (Level == 2)
          InvalidDirectory();
        ReadDirectory(target & ~kSubdirectoryFlag, Level + 1);
      } else {
        if (Level != 2)
          InvalidDirectory();
        // The characteristics and version come from the language directory being read. They pack
        // as major in the high half: major 1, minor 2 gives 0x00010002.
        ReadData(target, name & 0xFFFF, characteristics, (majorVersion << 16) | minorVersion);
      }
    }
  }

  // The offset is relative to the directory start. The text is a 16-bit count of UTF-16 units
  // followed by those units.
  std::u16string DirectoryString(std::uint32_t Offset) const {
    ByteReader in = FDirectory;
    in.Seek(Offset);
    std::u16string text(in.U16(), u'\0');
    for (char16_t &c : text)
      c = in.U16();
    return text;
  }

  void ReadData(std::uint32_t EntryOffset, std::uint32_t Language, std::uint32_t Characteristics,
                std::uint32_t DataVersion) {
    ByteReader entry = FDirectory;
    entry.Seek(EntryOffset);
    const std::uint32_t rva = entry.U32(), size = entry.U32(), codePage = entry.U32();
    // The data address is an image address. It is rejected below the section start, so the
    // subtraction below cannot wrap around.
    if (rva < FSectionRva)
      InvalidDirectory();
    if (FModule.ResourceCount() >= kMaxResources)
      throw EPEException("The module holds more than " + std::to_string(kMaxResources) +
                         " resources, far more than any real module: it is damaged");
    // Every resource holds its own copy: together they cannot hold more than the section does.
    FTotalSize += size;
    // This caps total copying even when entries overlap: in a 4096-byte section, two entries that
    // each name the same 3000 bytes sum to 6000 and fail.
    if (FTotalSize > FSection.size())
      InvalidDirectory();
    const auto bytes = ByteReader(FSection, InvalidDirectory).Sub(rva - FSectionRva, size).Data();
    // The name is passed before the type.
    auto details =
        TResourceDetails::CreateResourceDetails(&FModule, Language, FPath[1], FPath[0], bytes);
    details->SetCodePage(static_cast<std::int32_t>(codePage));
    details->SetCharacteristics(Characteristics);
    details->SetDataVersion(DataVersion);
    FModule.AddResource(std::move(details));
  }

  TPEResourceModule &FModule;
  const std::vector<std::uint8_t> &FSection;
  std::uint32_t FSectionRva;
  ByteReader FDirectory;
  std::vector<bool> FVisited = std::vector<bool>(FSection.size());
  std::u16string FPath[3]; // type, name, language
  std::size_t FTotalSize = 0;
};

// Lays out a resource section: directory tree (root first, depth-first pre-order) | data entries |
// directory strings | zero fill to 16 bytes | resource data, each item 4-byte aligned.
class TResourceWriter {
public:
  // Everything is measured first so the buffer is allocated once. For one type, one name, one
  // language and one leaf: directories take 3×24=72 bytes, the data entry ends at 88, and the data
  // starts at Align(88,16)=96.
  TResourceWriter(const TResourceNode &Root, std::uint32_t SectionRva, std::uint32_t TimeDateStamp,
                  std::uint16_t MajorVersion, std::uint16_t MinorVersion)
      : FSectionRva(SectionRva), FTimeDateStamp(TimeDateStamp), FMajorVersion(MajorVersion),
        FMinorVersion(MinorVersion) {
    MeasureTree(Root);
    FDataEntryCursor = FDirectoryBytes;
    FNameCursor = FDirectoryBytes + FDataEntryBytes;
    FDataCursor = FDataStart = Align(FNameCursor + FNameBytes, 16);
    // Offsets must leave the subdirectory/name flag bit clear, and the size is later stored as 32
    // bits.
    if (FDataStart + FDataBytes > 0x7FFFFFFF)
      throw EPEException("Resource section too large");
    FOut.assign(FDataStart + FDataBytes, 0);
    WriteDirectory(Root);
  }

  std::vector<std::uint8_t> Take() { return std::move(FOut); }

private:
  // Sums directories, data entries, name strings (a length word plus UTF-16 units) and data padded
  // to 4 bytes. It must agree exactly with what WriteDirectory and WriteEntry emit.
  void MeasureTree(const TResourceNode &Node) {
    FDirectoryBytes += kDirectoryHeaderSize + kDirectoryEntrySize * Node.Nodes.size();
    for (const auto &entry : Node.Nodes) {
      if (!entry.IsNumeric) {
        if (entry.Id.size() > 0xFFFF)
          throw EPEException("Resource name too long");
        FNameBytes += 2 + 2 * entry.Id.size();
      }
      if (entry.IsLeaf) {
        FDataEntryBytes += kDataEntrySize;
        FDataBytes += Align(entry.Data->Bytes().size(), 4);
      } else {
        MeasureTree(*entry.Child);
      }
    }
  }

  // FOut starts zero-filled. Fields never written here, such as each directory's Characteristics
  // and each data entry's last word, stay 0.
  void Put(std::size_t At, std::uint64_t Value, std::size_t Count) {
    PatchLE(FOut, At, Value, Count);
  }

  // Reserving this directory's space before the children are written gives the pre-order
  // placement: each child directory lands after its parent's.
  void WriteDirectory(const TResourceNode &Node) {
    const std::size_t at = FNextDirectory;
    FNextDirectory += kDirectoryHeaderSize + kDirectoryEntrySize * Node.Nodes.size();
    const auto named = std::count_if(Node.Nodes.begin(), Node.Nodes.end(),
                                     [](const TResourceNode::TEntry &e) { return !e.IsNumeric; });
    Put(at + 4, FTimeDateStamp, 4);
    Put(at + 8, FMajorVersion, 2);
    Put(at + 10, FMinorVersion, 2);
    Put(at + 12, static_cast<std::uint64_t>(named), 2);
    Put(at + 14, Node.Nodes.size() - static_cast<std::size_t>(named), 2);
    std::size_t entryAt = at + kDirectoryHeaderSize;
    // Named entries are written first and ID entries second, each in list order, which matches the
    // reader's rule that the first NumberOfNamedEntries entries are named.
    for (const bool numericPass : {false, true})
      for (const auto &entry : Node.Nodes)
        if (entry.IsNumeric == numericPass) {
          WriteEntry(entry, entryAt);
          entryAt += kDirectoryEntrySize;
        }
  }

  void WriteEntry(const TResourceNode::TEntry &Entry, std::size_t At) {
    if (Entry.IsNumeric) {
      const int value = ResourceNameToInt(Entry.Id);
      // Applies at every level, not only to languages: IDs must fit the 16-bit field the reader
      // masks them to.
      if (value > 0xFFFF)
        throw EPEException("Invalid resource language");
      Put(At, static_cast<std::uint32_t>(value), 4);
    } else {
      Put(At, kSubdirectoryFlag | FNameCursor, 4);
      Put(FNameCursor, Entry.Id.size(), 2);
      for (std::size_t i = 0; i < Entry.Id.size(); ++i)
        Put(FNameCursor + 2 + 2 * i, Entry.Id[i], 2);
      FNameCursor += 2 + 2 * Entry.Id.size();
    }
    if (!Entry.IsLeaf) {
      // FNextDirectory is read before WriteDirectory advances it, so it points at the slot the
      // child is about to take.
      Put(At + 4, kSubdirectoryFlag | FNextDirectory, 4);
      WriteDirectory(*Entry.Child);
      return;
    }
    const auto &data = Entry.Data->Bytes();
    Put(At + 4, FDataEntryCursor, 4);
    // Data entries hold image addresses: with a section address of 0x5000 and data at offset 96,
    // this writes 0x5060.
    Put(FDataEntryCursor, FSectionRva + FDataCursor, 4);
    Put(FDataEntryCursor + 4, data.size(), 4);
    Put(FDataEntryCursor + 8, static_cast<std::uint32_t>(Entry.CodePage), 4);
    std::copy(data.begin(), data.end(), FOut.begin() + static_cast<std::ptrdiff_t>(FDataCursor));
    FDataEntryCursor += kDataEntrySize;
    FDataCursor += Align(data.size(), 4);
  }

  std::uint32_t FSectionRva, FTimeDateStamp;
  std::uint16_t FMajorVersion, FMinorVersion;
  std::size_t FDirectoryBytes = 0, FDataEntryBytes = 0, FNameBytes = 0, FDataBytes = 0;
  std::size_t FDataStart = 0, FNextDirectory = 0, FDataEntryCursor = 0, FNameCursor = 0,
              FDataCursor = 0;
  std::vector<std::uint8_t> FOut;
};

} // namespace

TResourceDetails &TPEResourceModule::GetResourceDetails(int Idx) const {
  if (Idx < 0 || Idx >= ResourceCount())
    throw EListError(Idx);
  return *FDetailList[static_cast<std::size_t>(Idx)];
}

// The pointer is taken first because BeforeDelete may delete other resources and shift indexes.
// The target is then found again by identity and removed only if it is still listed.
void TPEResourceModule::DeleteResource(int ResourceNo) {
  const TResourceDetails *target = &GetResourceDetails(ResourceNo);
  TResourceModule::DeleteResource(ResourceNo); // BeforeDelete may delete other resources
  const int index = IndexOfResource(target);
  if (index >= 0) {
    // Notified before the erase, which destroys the object.
    ResourceRemoved(*target);
    FDetailList.erase(FDetailList.begin() + index);
  }
}

// Idx equal to the count appends.
void TPEResourceModule::InsertResource(int Idx, std::unique_ptr<TResourceDetails> Details) {
  if (Idx < 0 || Idx > ResourceCount())
    throw EListError(Idx);
  ResourceAdded(*Details);
  FDetailList.insert(FDetailList.begin() + Idx, std::move(Details));
}

int TPEResourceModule::AddResource(std::unique_ptr<TResourceDetails> Details) {
  ResourceAdded(*Details);
  FDetailList.push_back(std::move(Details));
  return ResourceCount() - 1;
}

// Matches by object identity, not by contents.
int TPEResourceModule::IndexOfResource(const TResourceDetails *Details) const {
  const auto found =
      std::find_if(FDetailList.begin(), FDetailList.end(),
                   [&](const std::unique_ptr<TResourceDetails> &d) { return d.get() == Details; });
  return found == FDetailList.end() ? -1 : static_cast<int>(found - FDetailList.begin());
}

// Validation runs first so a throw leaves the order untouched, rather than failing partway through
// the sort.
void TPEResourceModule::SortResources() {
  // An identifier too long for a number fails here, before the list is touched.
  for (const auto &details : FDetailList) {
    ResourceNameToInt(details->ResourceType());
    ResourceNameToInt(details->ResourceName());
  }
  std::stable_sort(
      FDetailList.begin(), FDetailList.end(),
      [](const std::unique_ptr<TResourceDetails> &a, const std::unique_ptr<TResourceDetails> &b) {
        return CompareResources(*a, *b) < 0;
      });
}

// The list is cleared before parsing, so a failed parse leaves no resources from the previous
// image.
void TPEResourceModule::DecodeImage(std::span<const std::uint8_t> Image) {
  FDetailList.clear();
  ResourcesCleared();
  TPEModule::DecodeImage(Image);
  std::uint32_t offset = 0;
  if (const TImageSection *section = ResourceSection(offset))
    TResourceReader(*this, *section, offset).Read();
}

void TPEResourceModule::WriteResourceSection() {
  std::uint32_t offset = 0;
  TImageSection *section = ResourceSection(offset);
  if (!section) {
    if (!FDetailList.empty())
      throw EPEException("Cannot save resources into an image without a resource section");
    return;
  }
  // The writer lays out the whole section from its first byte. A directory placed after other data
  // in the section would overwrite that data.
  if (offset != 0)
    throw EPEException(
        "Cannot rewrite an image whose resource directory does not start its section");

  // Offset 0 is the old root. Its timestamp and version are carried into the rebuilt root.
  ByteReader oldRoot(section->RawData().Bytes(), InvalidDirectory);
  oldRoot.Skip(4); // Characteristics
  const std::uint32_t timeDateStamp = oldRoot.U32();
  const std::uint16_t majorVersion = oldRoot.U16(), minorVersion = oldRoot.U16();

  TResourceNode root;
  for (const auto &details : FDetailList)
    root.Add(details->ResourceType(), details->ResourceName(), details->ResourceLanguage(),
             details->Data(), details->CodePage());
  // Data addresses are computed from the section's current address.
  TResourceWriter writer(root, section->SectionHeader().VirtualAddress, timeDateStamp, majorVersion,
                         minorVersion);
  std::vector<std::uint8_t> layout = writer.Take();
  const auto size = static_cast<std::uint32_t>(layout.size());
  section->RawData() = TMemoryStream(std::move(layout)); // moved, not copied: libraries are big
  // The directory keeps its address, and its size becomes the new layout's. That size fits because
  // the writer caps it at 0x7FFFFFFF.
  SetDataDictionary(IMAGE_DIRECTORY_ENTRY_RESOURCE,
                    {GetDataDictionary(IMAGE_DIRECTORY_ENTRY_RESOURCE).VirtualAddress, size});
}

// The section is rebuilt first so the base layout sees its new size.
void TPEResourceModule::RecomputeLayout() {
  WriteResourceSection();
  TPEModule::RecomputeLayout();
}

} // namespace glyx
