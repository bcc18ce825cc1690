// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "update/VersionInfo.h"

#include "platform/rtl/ByteReader.h"
#include "platform/win/ProgramModule.h"

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <vector>

namespace glyx {

namespace {

struct BadVersionResource : std::runtime_error {
  BadVersionResource() : std::runtime_error("Invalid version resource") {}
};

// One block of the resource: a key, a value (UTF-16 text or bytes) and child blocks.
struct VersionBlock {
  std::u16string Key;
  std::span<const std::uint8_t> Value;
  std::vector<VersionBlock> Children;
};

constexpr int MaxDepth = 4; // VS_VERSION_INFO \ StringFileInfo \ table \ value

std::size_t Aligned(std::size_t Offset) {
  return (Offset + 3) & ~std::size_t(3);
}

// Reads the block at Start, which must fit before End, and recurses into its children; every
// failed check or over-long read calls Reader.Fail, which throws BadVersionResource from
// ReadVersionInfo's readers.
VersionBlock ReadBlock(ByteReader &Reader, std::size_t Start, std::size_t End, int Depth) {
  Reader.Seek(Start);
  const std::size_t length = Reader.U16();
  const std::size_t valueLength = Reader.U16();
  const bool text = Reader.U16() == 1;
  // The header is read before the check. A block shorter than its 6-byte header, longer than the
  // space left to End, or nested deeper than MaxDepth below the root fails the whole resource.
  if (length < 6 || length > End - Start || Depth > MaxDepth)
    Reader.Fail();
  const std::size_t blockEnd = Start + length;
  VersionBlock block;
  // The key ends at its NUL or at the block's end, whichever comes first.
  for (char16_t c; Reader.Offset() + 2 <= blockEnd && (c = Reader.U16()) != 0;)
    block.Key += c;
  // Key and value start on 4-byte boundaries, e.g. Aligned(37) = 40 and Aligned(40) = 40, clamped
  // so a short block yields an empty value instead of a start past its end.
  std::size_t at = std::min(Aligned(Reader.Offset()), blockEnd);
  // Writers disagree on whether a text length counts characters or bytes; keep inside the block.
  const std::size_t valueBytes = std::min(text ? 2 * valueLength : valueLength, blockEnd - at);
  block.Value = Reader.Sub(at, valueBytes).Data();
  at = Aligned(at + valueBytes);
  // Children follow while another 6-byte header fits in the block.
  while (at + 6 <= blockEnd) {
    block.Children.push_back(ReadBlock(Reader, at, blockEnd, Depth + 1));
    // The child's own length is read again to step past it. ReadBlock has already checked it as at
    // least 6 and within blockEnd, so each step advances and the loop ends.
    Reader.Seek(at);
    at = Aligned(at + Reader.U16());
  }
  return block;
}

char16_t Upper(char16_t C) {
  return C >= u'a' && C <= u'z' ? char16_t(C - 32) : C;
}

// Keys compare without regard to ASCII case, so "Email" also finds "EMAIL".
bool SameKey(const std::u16string &A, const std::u16string &B) {
  return A.size() == B.size() &&
         std::equal(A.begin(), A.end(), B.begin(),
                    [](char16_t x, char16_t y) { return Upper(x) == Upper(y); });
}

const VersionBlock *Child(const VersionBlock *Parent, const std::u16string &Key) {
  if (!Parent)
    return nullptr;
  for (const VersionBlock &child : Parent->Children)
    if (SameKey(child.Key, Key))
      return &child;
  return nullptr;
}

// Decodes little-endian UTF-16 up to the first NUL; a missing block or a trailing odd byte adds
// nothing.
std::u16string Text(const VersionBlock *Block) {
  std::u16string out;
  if (Block)
    for (std::size_t i = 0; i + 1 < Block->Value.size(); i += 2) {
      const auto c = static_cast<char16_t>(Block->Value[i] | Block->Value[i + 1] << 8);
      if (c == 0)
        break;
      out += c;
    }
  return out;
}

// Widens each char to one UTF-16 unit, which is right only for ASCII text such as the digits and
// dots built here.
std::u16string Ascii(const std::string &Text) {
  return {Text.begin(), Text.end()};
}

} // namespace

bool ReadVersionInfo(std::span<const std::uint8_t> Resource, const std::filesystem::path &FileName,
                     TVersionInfo &Info) {
  // Info is cleared up front, so a false return at the signature check also leaves only FileName
  // set.
  Info = {};
  Info.FileName = FileName;
  VersionBlock root;
  ByteReader reader(Resource, [] { throw BadVersionResource(); });
  try {
    root = ReadBlock(reader, 0, Resource.size(), 0);
    // The fixed part is the root's value; one too short for the fields read here fails like a bad
    // block.
    ByteReader fixed(root.Value, [] { throw BadVersionResource(); });
    if (fixed.U32() != 0xFEEF04BD)
      return false;
    // The standard layout puts the structure version after the signature and a flags mask before
    // the flags, so both are skipped.
    fixed.Skip(4);
    const std::uint32_t fileMS = fixed.U32(), fileLS = fixed.U32();
    const std::uint32_t productMS = fixed.U32(), productLS = fixed.U32();
    fixed.Skip(4);
    const std::uint32_t flags = fixed.U32();
    // Each 32-bit field holds two 16-bit numbers, high first: fileMS 0x00020005 gives Major 2,
    // Minor 5.
    Info.Major = fileMS >> 16, Info.Minor = fileMS & 0xFFFF;
    Info.Release = fileLS >> 16, Info.Build = fileLS & 0xFFFF;
    Info.ProductMajor = productMS >> 16, Info.ProductMinor = productMS & 0xFFFF;
    Info.ProductRelease = productLS >> 16, Info.ProductBuild = productLS & 0xFFFF;
    Info.PreReleaseBuild = flags & VS_FF_PRERELEASE;
    Info.DebugBuild = flags & VS_FF_DEBUG;
    Info.PrivateBuild = flags & VS_FF_PRIVATEBUILD;
  } catch (const BadVersionResource &) {
    Info = {};
    Info.FileName = FileName;
    return false;
  }

  // The table key used when the resource lists no translation.
  std::u16string key = u"040904E4";
  const VersionBlock *translation = Child(Child(&root, u"VarFileInfo"), u"Translation");
  if (translation && translation->Value.size() >= 4) {
    char text[9];
    // The first translation's two little-endian 16-bit values become eight hex digits, e.g. bytes
    // 09 04 B0 04 give "040904B0".
    std::snprintf(text, sizeof text, "%04X%04X", translation->Value[0] | translation->Value[1] << 8,
                  translation->Value[2] | translation->Value[3] << 8);
    key = Ascii(text);
  }
  // A module whose translation names no table of its strings still shows its first table.
  const VersionBlock *tables = Child(&root, u"StringFileInfo");
  const VersionBlock *strings = Child(tables, key);
  if (!strings && tables && !tables->Children.empty())
    strings = &tables->Children.front();
  // A missing table or entry yields "", since Child and Text accept nullptr.
  const auto value = [&](const std::u16string &Name) { return Text(Child(strings, Name)); };
  Info.ProductVersionText = value(u"ProductVersion");
  Info.FileVersionText = value(u"FileVersion");
  Info.Description = value(u"FileDescription");
  Info.Copyright = value(u"LegalCopyright");
  Info.Trademarks = value(u"LegalTrademarks");
  Info.Comments = value(u"Comments");
  Info.SpecialBuild = value(u"SpecialBuild");
  Info.ProductName = value(u"ProductName");
  Info.CompanyName = value(u"CompanyName");
  Info.InternalName = value(u"InternalName");
  Info.OriginalFilename = value(u"OriginalFileName");
  Info.Homepage = value(u"Homepage");
  Info.EMail = value(u"Email");
  Info.License = value(u"License");
  // Built from the fixed part's three leading numbers, not from the ProductVersion text.
  Info.ProductVersion =
      Ascii(std::to_string(Info.ProductMajor) + "." + std::to_string(Info.ProductMinor) + "." +
            std::to_string(Info.ProductRelease));
  Info.FileVersion = Ascii(FileVersionNumber(Info));
  Info.BuildTimestamp = value(u"BuildTimestamp");
  if (Info.PreReleaseBuild)
    Info.FileVersion += Info.Build != 0 ? u" BETA " + Ascii(std::to_string(Info.Build)) : u" BETA";
  return true;
}

bool ModuleVersionInfo(HMODULE Module, const std::filesystem::path &FileName, TVersionInfo &Info) {
  std::optional<ResourceId> first;
  // Returning false stops the enumeration after the first name.
  EnumResourceNamesW(Module, RT_VERSION, [&](HMODULE, const ResourceId &, const ResourceId &Name) {
    first = Name;
    return false;
  });
  const HRSRC found = first ? FindResourceW(Module, *first, RT_VERSION) : HRSRC{};
  const HGLOBAL loaded = found ? LoadResource(Module, found) : HGLOBAL{};
  if (!loaded) {
    Info = {};
    Info.FileName = FileName;
    return false;
  }
  return ReadVersionInfo(LockResource(loaded), FileName, Info);
}

std::string FileVersionNumber(const TVersionInfo &Info) {
  return std::to_string(Info.Major) + "." + std::to_string(Info.Minor) + "." +
         std::to_string(Info.Release) + "." + std::to_string(Info.Build);
}

std::string ProductVersionNumber(const TVersionInfo &Info) {
  return std::to_string(Info.ProductMajor) + "." + std::to_string(Info.ProductMinor) + "." +
         std::to_string(Info.ProductRelease) + "." + std::to_string(Info.ProductBuild);
}

// The static is initialised once, on first call; later calls return the same object.
const TVersionInfo &ProgramVersionInfo() {
  static const TVersionInfo info = [] {
    TVersionInfo read;
    std::error_code error;
    // On failure the error is ignored and the path is empty.
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    // The result is not checked; a resource that does not read leaves every field cleared but
    // FileName.
    ReadVersionInfo(ProgramResource(1, RT_VERSION), program, read);
    return read;
  }();
  return info;
}

} // namespace glyx
