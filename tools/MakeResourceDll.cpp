// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes resource-only 32-bit Windows DLLs (PE32, one section holding the resources, section
// alignment 0x1000, file alignment 0x200, correct image checksum).
//
//   make_resource_dll template OUT
//       the icon-library template: exactly one version resource (type 16, name 1, language
//       1033, code page 1252) naming Glyphary as the program that created the library; the
//       committed copy is data/LibraryTemplate.dll
//   make_resource_dll version OUT A.B.C.D KEY=VALUE...
//       the program's own version resource (an application, language 0409, code page 04E4):
//       file and product version A.B.C.D and the string values in the order given (UTF-8)
//   make_resource_dll embed OUT.cpp TYPE:NAME:FILE...
//       the program's own resources (language neutral) as a C++ source that defines
//       glyx::ProgramResourceImage(), the image mapped as the program's module
//
// The resource section starts with its directory: directories in depth-first order, data
// entries, name strings, zero fill to 16 bytes, then the data, each item 4-byte aligned.
// Standalone on purpose: the build runs it before any of the program's libraries exist.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t SectionAlignment = 0x1000;
constexpr std::uint32_t FileAlignment = 0x200;
constexpr std::uint32_t ImageBase = 0x10000000;
constexpr std::uint32_t PeHeaderOffset = 0x80;
constexpr std::uint16_t OptionalHeaderSize = 224;
constexpr std::uint32_t ResourceRva = SectionAlignment; // the first section follows the headers

std::uint32_t AlignUp(std::uint32_t Value, std::uint32_t Alignment) {
  return (Value + Alignment - 1) / Alignment * Alignment;
}

void Put(Bytes &Out, std::size_t At, std::uint64_t Value, std::size_t Count) {
  if (Out.size() < At + Count)
    Out.resize(At + Count);
  for (std::size_t i = 0; i < Count; ++i)
    Out[At + i] = static_cast<std::uint8_t>(Value >> (8 * i));
}

void Append(Bytes &Out, std::uint64_t Value, std::size_t Count) {
  Put(Out, Out.size(), Value, Count);
}

void AppendText(Bytes &Out, const std::u16string &Text) {
  for (char16_t c : Text)
    Append(Out, c, 2);
}

void PadTo(Bytes &Out, std::size_t Alignment) {
  Out.resize((Out.size() + Alignment - 1) / Alignment * Alignment, 0);
}

std::u16string Wide(const std::string &Text) {
  return std::u16string(Text.begin(), Text.end());
}

// ---- Resource identifiers: numbers are decimal text without leading zeros, else names.

bool IsNumber(const std::u16string &Id) {
  if (Id == u"0")
    return true;
  return !Id.empty() && Id.size() <= 5 && Id[0] != u'0' &&
         std::all_of(Id.begin(), Id.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }) &&
         std::stoul(std::string(Id.begin(), Id.end())) <= 0xFFFF;
}

char16_t Upper(char16_t C) {
  return C >= u'a' && C <= u'z' ? static_cast<char16_t>(C - 32) : C;
}

// Directory order: names first, without regard to case, then numbers ascending.
bool IdLess(const std::u16string &A, const std::u16string &B) {
  const bool a = IsNumber(A), b = IsNumber(B);
  if (a != b)
    return b;
  if (a)
    return std::stoul(std::string(A.begin(), A.end())) <
           std::stoul(std::string(B.begin(), B.end()));
  return std::lexicographical_compare(A.begin(), A.end(), B.begin(), B.end(),
                                      [](char16_t x, char16_t y) { return Upper(x) < Upper(y); });
}

struct IdOrder {
  bool operator()(const std::u16string &A, const std::u16string &B) const { return IdLess(A, B); }
};

struct Resource {
  std::u16string Type, Name;
  std::uint16_t Language = 0;
  std::uint32_t CodePage = 0;
  Bytes Data;
};

// ---- The resource section

struct Leaf {
  std::uint32_t CodePage;
  const Bytes *Data;
};
using Languages = std::map<std::u16string, Leaf, IdOrder>;
using Names = std::map<std::u16string, Languages, IdOrder>;
using Types = std::map<std::u16string, Names, IdOrder>;

class SectionWriter {
public:
  explicit SectionWriter(const std::vector<Resource> &Resources) {
    for (const Resource &r : Resources)
      FTree[r.Type][r.Name][std::u16string(Wide(std::to_string(r.Language)))] = {r.CodePage,
                                                                                 &r.Data};
    Measure();
  }

  Bytes Write() {
    WriteDirectory(FTree, [&](const auto &Child) { return WriteNames(Child); });
    Bytes section = std::move(FDirectories);
    section.insert(section.end(), FDataEntries.begin(), FDataEntries.end());
    section.insert(section.end(), FStrings.begin(), FStrings.end());
    section.resize(FDataStart, 0);
    section.insert(section.end(), FData.begin(), FData.end());
    return section;
  }

private:
  void Measure() {
    std::size_t directories = 1, entries = FTree.size(), leaves = 0, names = 0;
    const auto countName = [&](const std::u16string &Id) {
      if (!IsNumber(Id))
        names += 2 + 2 * Id.size();
    };
    for (const auto &[type, typeNames] : FTree) {
      countName(type);
      ++directories;
      entries += typeNames.size();
      for (const auto &[name, languages] : typeNames) {
        countName(name);
        ++directories;
        entries += languages.size();
        leaves += languages.size();
      }
    }
    FDirectoryBytes = 16 * directories + 8 * entries;
    FStringsAt = FDirectoryBytes + 16 * leaves;
    FDataStart = AlignUp(static_cast<std::uint32_t>(FStringsAt + names), 16);
  }

  // Writes a directory header and its entries at the next free place; children follow their
  // entry at once, so directories come in depth-first order.
  template <class Map, class WriteChild>
  void WriteDirectory(const Map &Entries, const WriteChild &Child) {
    const std::size_t at = FDirectories.size();
    std::size_t named = 0;
    for (const auto &entry : Entries)
      named += IsNumber(entry.first) ? 0 : 1;
    Bytes header(16, 0);
    Put(header, 8, 4, 2); // MajorVersion 4, as every library directory carries
    Put(header, 12, named, 2);
    Put(header, 14, Entries.size() - named, 2);
    FDirectories.insert(FDirectories.end(), header.begin(), header.end());
    FDirectories.resize(at + 16 + 8 * Entries.size(), 0);
    std::size_t slot = at + 16;
    for (const auto &[id, value] : Entries) {
      Put(FDirectories, slot, NameField(id), 4);
      Put(FDirectories, slot + 4, Child(value), 4);
      slot += 8;
    }
  }

  std::uint32_t WriteNames(const Names &Value) {
    const std::uint32_t at = 0x80000000u | static_cast<std::uint32_t>(FDirectories.size());
    WriteDirectory(Value, [&](const Languages &Child) { return WriteLanguages(Child); });
    return at;
  }

  std::uint32_t WriteLanguages(const Languages &Value) {
    const std::uint32_t at = 0x80000000u | static_cast<std::uint32_t>(FDirectories.size());
    WriteDirectory(Value, [&](const Leaf &Child) { return WriteLeaf(Child); });
    return at;
  }

  std::uint32_t WriteLeaf(const Leaf &Value) {
    const auto at = static_cast<std::uint32_t>(FDirectoryBytes + FDataEntries.size());
    Append(FDataEntries, ResourceRva + FDataStart + FData.size(), 4);
    Append(FDataEntries, Value.Data->size(), 4);
    Append(FDataEntries, Value.CodePage, 4);
    Append(FDataEntries, 0, 4);
    FData.insert(FData.end(), Value.Data->begin(), Value.Data->end());
    PadTo(FData, 4);
    return at;
  }

  std::uint32_t NameField(const std::u16string &Id) {
    if (IsNumber(Id))
      return static_cast<std::uint32_t>(std::stoul(std::string(Id.begin(), Id.end())));
    const auto at = static_cast<std::uint32_t>(FStringsAt + FStrings.size());
    Append(FStrings, Id.size(), 2);
    AppendText(FStrings, Id);
    return 0x80000000u | at;
  }

  Types FTree;
  std::size_t FDirectoryBytes = 0, FStringsAt = 0;
  std::uint32_t FDataStart = 0;
  Bytes FDirectories, FDataEntries, FStrings, FData;
};

// ---- The image

// A DOS program that prints a line and ends, for the 64 bytes in front of the PE header.
Bytes DosStub() {
  static constexpr std::uint8_t Code[] = {
      0x0E,             // push cs
      0x1F,             // pop ds
      0xBA, 0x0E, 0x00, // mov dx, message
      0xB4, 0x09,       // mov ah, 9 (print)
      0xCD, 0x21,       // int 21h
      0xB8, 0x01, 0x4C, // mov ax, 4C01h (exit 1)
      0xCD, 0x21,       // int 21h
  };
  static constexpr char Message[] = "This is a Windows icon library.\r\n$";
  Bytes stub(PeHeaderOffset - 64, 0);
  std::copy(std::begin(Code), std::end(Code), stub.begin());
  std::copy(std::begin(Message), std::end(Message) - 1, stub.begin() + sizeof Code);
  return stub;
}

std::uint32_t Checksum(const Bytes &Image, std::size_t CheckSumOffset) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < Image.size(); i += 2) {
    if (i == CheckSumOffset || i == CheckSumOffset + 2)
      continue;
    sum += Image[i] | (i + 1 < Image.size() ? Image[i + 1] << 8 : 0);
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint32_t>(sum + Image.size());
}

Bytes BuildDll(const std::vector<Resource> &Resources) {
  const Bytes section = SectionWriter(Resources).Write();
  const auto virtualSize = static_cast<std::uint32_t>(section.size());
  const std::uint32_t rawSize = AlignUp(virtualSize, FileAlignment);
  const std::uint32_t headersSize =
      AlignUp(PeHeaderOffset + 24 + OptionalHeaderSize + 40, FileAlignment);

  Bytes image(headersSize, 0);
  // DOS header: "MZ", a 4-paragraph header, the stub's size, and where the PE header is.
  Put(image, 0, 0x5A4D, 2);
  Put(image, 2, PeHeaderOffset, 2);  // bytes in the last page
  Put(image, 4, 1, 2);               // pages
  Put(image, 8, 4, 2);               // header paragraphs
  Put(image, 12, 0xFFFF, 2);         // maximum extra paragraphs
  Put(image, 16, 0xB8, 2);           // initial SP
  Put(image, 24, 0x40, 2);           // relocation table offset
  Put(image, 60, PeHeaderOffset, 4); // e_lfanew
  const Bytes stub = DosStub();
  std::copy(stub.begin(), stub.end(), image.begin() + 64);

  std::size_t at = PeHeaderOffset;
  Put(image, at, 0x00004550, 4); // "PE\0\0"
  at += 4;
  Put(image, at + 0, 0x14C, 2); // i386
  Put(image, at + 2, 1, 2);     // one section
  Put(image, at + 16, OptionalHeaderSize, 2);
  Put(image, at + 18, 0x210E, 2); // DLL, 32-bit, executable, line numbers and symbols stripped
  at += 20;

  const std::size_t optional = at;
  Put(image, optional + 0, 0x10B, 2);        // PE32
  Put(image, optional + 8, rawSize, 4);      // SizeOfInitializedData
  Put(image, optional + 24, ResourceRva, 4); // BaseOfData
  Put(image, optional + 28, ImageBase, 4);
  Put(image, optional + 32, SectionAlignment, 4);
  Put(image, optional + 36, FileAlignment, 4);
  Put(image, optional + 40, 5, 2); // operating system 5.1
  Put(image, optional + 42, 1, 2);
  Put(image, optional + 48, 5, 2); // subsystem 5.1
  Put(image, optional + 50, 1, 2);
  Put(image, optional + 56, ResourceRva + AlignUp(virtualSize, SectionAlignment), 4); // SizeOfImage
  Put(image, optional + 60, headersSize, 4);
  Put(image, optional + 68, 2, 2);        // Windows GUI
  Put(image, optional + 70, 0x0500, 2);   // NX compatible, no SEH
  Put(image, optional + 72, 0x100000, 4); // stack reserve, commit, heap reserve, commit
  Put(image, optional + 76, 0x1000, 4);
  Put(image, optional + 80, 0x100000, 4);
  Put(image, optional + 84, 0x1000, 4);
  Put(image, optional + 92, 16, 4); // data directories
  Put(image, optional + 96 + 8 * 2, ResourceRva, 4);
  Put(image, optional + 100 + 8 * 2, virtualSize, 4);
  at += OptionalHeaderSize;

  const std::string name = ".rsrc";
  std::copy(name.begin(), name.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
  Put(image, at + 8, virtualSize, 4);
  Put(image, at + 12, ResourceRva, 4);
  Put(image, at + 16, rawSize, 4);
  Put(image, at + 20, headersSize, 4);
  Put(image, at + 36, 0x40000040, 4); // initialised data, readable

  image.insert(image.end(), section.begin(), section.end());
  image.resize(headersSize + rawSize, 0);
  Put(image, optional + 64, Checksum(image, optional + 64), 4);
  return image;
}

// ---- The version resource of the template

// A node of version information: key, value (text in UTF-16 with its terminator, or bytes) and
// children, each aligned to 4 bytes.
struct VersionNode {
  std::u16string Key;
  Bytes Value;
  bool Text = false;
  std::vector<VersionNode> Children;

  Bytes Encode() const {
    Bytes out(6, 0);
    AppendText(out, Key);
    Append(out, 0, 2);
    PadTo(out, 4);
    out.insert(out.end(), Value.begin(), Value.end());
    for (const VersionNode &child : Children) {
      PadTo(out, 4);
      const Bytes encoded = child.Encode();
      out.insert(out.end(), encoded.begin(), encoded.end());
    }
    Put(out, 0, out.size(), 2);
    Put(out, 2, Text ? Value.size() / 2 : Value.size(), 2);
    Put(out, 4, Text ? 1 : 0, 2);
    return out;
  }
};

// UTF-8 text as UTF-16 (the build's settings may hold a copyright sign or accents).
std::u16string Utf16(const std::string &Text) {
  std::u16string out;
  for (std::size_t i = 0; i < Text.size();) {
    const auto lead = static_cast<unsigned char>(Text[i]);
    const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    if (i + extra >= Text.size())
      throw std::runtime_error("text is not UTF-8: " + Text);
    for (int k = 1; k <= extra; ++k)
      code = (code << 6) | (static_cast<unsigned char>(Text[i + k]) & 0x3F);
    i += 1 + extra;
    if (code >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
  }
  return out;
}

VersionNode TextValue(const std::string &Key, const std::string &Value) {
  Bytes text;
  AppendText(text, Utf16(Value));
  Append(text, 0, 2);
  return {Wide(Key), text, true, {}};
}

struct VersionData {
  std::uint16_t Version[4] = {};        // file version A.B.C.D, also the product version
  std::uint32_t FileType = 0;           // 1 an application, 2 a DLL
  std::uint16_t ProductVersion[4] = {}; // when it differs from the file version
  std::vector<std::pair<std::string, std::string>> Strings;
};

Bytes VersionResource(const VersionData &Data) {
  const auto high = [](const std::uint16_t *Parts) { return (Parts[0] << 16) | Parts[1]; };
  const auto low = [](const std::uint16_t *Parts) { return (Parts[2] << 16) | Parts[3]; };
  Bytes fixed;
  Append(fixed, 0xFEEF04BD, 4); // signature
  Append(fixed, 0x00010000, 4); // structure version
  Append(fixed, high(Data.Version), 4);
  Append(fixed, low(Data.Version), 4);
  Append(fixed, high(Data.ProductVersion), 4);
  Append(fixed, low(Data.ProductVersion), 4);
  Append(fixed, 0x3F, 4);       // flags mask
  Append(fixed, 0, 4);          // flags
  Append(fixed, 0x00040004, 4); // Windows NT, 32-bit
  Append(fixed, Data.FileType, 4);
  fixed.resize(fixed.size() + 4 * 3, 0); // subtype, date

  VersionNode strings{u"040904E4", {}, true, {}};
  for (const auto &[key, value] : Data.Strings)
    strings.Children.push_back(TextValue(key, value));
  Bytes translation;
  Append(translation, 0x0409, 2);
  Append(translation, 0x04E4, 2);
  const VersionNode info{u"VS_VERSION_INFO",
                         fixed,
                         false,
                         {{u"StringFileInfo", {}, true, {strings}},
                          {u"VarFileInfo", {}, true, {{u"Translation", translation, false, {}}}}}};
  return info.Encode();
}

// The icon library template's version resource.
Bytes TemplateVersionResource() {
  return VersionResource({{4, 0, 0, 0},
                          2,
                          {4, 0, 0, 0},
                          {{"CompanyName", ""},
                           {"FileDescription", "Icon Library"},
                           {"FileVersion", "4.0.0.0"},
                           {"InternalName", ""},
                           {"LegalCopyright", ""},
                           {"LegalTrademarks", ""},
                           {"OriginalFilename", ""},
                           {"ProductName", ""},
                           {"ProductVersion", "1.0.0.0"},
                           {"Comments", "Created by Glyphary"}}});
}

// "A.B.C.D" (numbers left out count as 0) and KEY=VALUE pairs: the program's version resource.
Bytes ProgramVersionResource(const std::string &Version, const std::vector<std::string> &Pairs) {
  VersionData data;
  data.FileType = 1;
  std::size_t at = 0;
  for (int part = 0; part < 4 && at <= Version.size(); ++part) {
    const auto end = std::min(Version.find('.', at), Version.size());
    data.Version[part] = static_cast<std::uint16_t>(std::stoul(Version.substr(at, end - at)));
    at = end + 1;
  }
  std::copy(std::begin(data.Version), std::end(data.Version), data.ProductVersion);
  for (const std::string &pair : Pairs) {
    const auto equals = pair.find('=');
    if (equals == std::string::npos)
      throw std::runtime_error("expected KEY=VALUE, got " + pair);
    data.Strings.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
  }
  return VersionResource(data);
}

// ---- Files

Bytes ReadFile(const std::string &Name) {
  std::ifstream in(Name, std::ios::binary);
  if (!in)
    throw std::runtime_error("cannot read " + Name);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string &Name, const Bytes &Data) {
  std::ofstream out(Name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(Data.data()), static_cast<std::streamsize>(Data.size()));
  if (!out.flush())
    throw std::runtime_error("cannot write " + Name);
}

// TYPE:NAME:FILE
Resource ParseResource(const std::string &Argument) {
  const auto first = Argument.find(':'), second = Argument.find(':', first + 1);
  if (first == std::string::npos || second == std::string::npos)
    throw std::runtime_error("expected TYPE:NAME:FILE, got " + Argument);
  return {Wide(Argument.substr(0, first)), Wide(Argument.substr(first + 1, second - first - 1)), 0,
          0, ReadFile(Argument.substr(second + 1))};
}

std::string CppSource(const Bytes &Image) {
  std::string out = "// Generated by make_resource_dll: the program's own resources.\n"
                    "#include <cstdint>\n#include <span>\n\nnamespace glyx {\n\n"
                    "namespace {\nconst std::uint8_t Image[] = {";
  for (std::size_t i = 0; i < Image.size(); ++i) {
    out += i % 16 == 0 ? "\n    " : " ";
    out += std::to_string(Image[i]) + ",";
  }
  out += "\n};\n} // namespace\n\nstd::span<const std::uint8_t> ProgramResourceImage() {\n"
         "  return Image;\n}\n\n} // namespace glyx\n";
  return out;
}

} // namespace

int main(int argc, char **argv) {
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "template") {
      WriteFile(args[1], BuildDll({{u"16", u"1", 1033, 1252, TemplateVersionResource()}}));
      return 0;
    }
    if (args.size() >= 3 && args[0] == "version") {
      WriteFile(args[1], ProgramVersionResource(args[2], {args.begin() + 3, args.end()}));
      return 0;
    }
    if (args.size() >= 2 && args[0] == "embed") {
      std::vector<Resource> resources;
      for (std::size_t i = 2; i < args.size(); ++i)
        resources.push_back(ParseResource(args[i]));
      const std::string source = CppSource(BuildDll(resources));
      WriteFile(args[1], Bytes(source.begin(), source.end()));
      return 0;
    }
    std::cerr << "usage: make_resource_dll template OUT | version OUT A.B.C.D KEY=VALUE... | "
                 "embed OUT.cpp TYPE:NAME:FILE...\n";
    return 2;
  } catch (const std::exception &e) {
    std::cerr << "make_resource_dll: " << e.what() << '\n';
    return 1;
  }
}
