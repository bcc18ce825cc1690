// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The library template that new icon libraries start from: the program carries it as its own
// resource "10"/"ICL", and it is the committed data/LibraryTemplate.dll. Every property the
// library commands rely on is checked here, on the bytes, with the test's own PE reader.
#include "platform/rtl/ByteReader.h"
#include "platform/rtl/Streams.h"
#include "platform/win/ProgramModule.h"
#include "resources/IconLibrary.h"
#include "resources/PEResourceModule.h"
#include "support/PeView.h"

#include <gtest/gtest.h>

#include <map>

namespace glyx {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::PeView;
using test::ReadLE;

// Checks the library template image against the committed file and against its PE and
// version-resource layout. The image comes from the running program through LibraryTemplate(), and
// Template copies it into a vector so that PeView, TPEResourceModule and the local version reader
// can all take it. ReadVersionNode parses the nested VS_VERSION_INFO blocks recursively into a
// VersionNode tree. TextOf turns a text value into a string without its zero units. The last test
// joins these steps: it decodes the single resource, parses its tree and compares the string table
// and translation with fixed expected values.
Bytes Template() {
  const auto bytes = LibraryTemplate();
  return Bytes(bytes.begin(), bytes.end());
}

// One node of version information: key, value bytes, text flag and children.
struct VersionNode {
  std::u16string Key;
  Bytes Value;
  // True when the block's type word is 1, meaning Value holds UTF-16 text whose length field
  // counted characters, not bytes.
  bool Text = false;
  // Nested blocks, parsed from the bytes after the value up to the end of this block's own length.
  std::vector<VersionNode> Children;
};

// Rounds up to the next multiple of 4, because each version block and its value start on a 4-byte
// boundary: 13 becomes 16, and 16 stays 16.
std::size_t Align4(std::size_t Value) {
  return (Value + 3) & ~std::size_t{3};
}

// The block at At is laid out as a 2-byte total length, a 2-byte value length, a 2-byte type, a
// zero-terminated UTF-16 key, padding, the value and then the children; the data must be well
// formed, as nothing here checks the lengths against each other.
VersionNode ReadVersionNode(const Bytes &Data, std::size_t At) {
  const std::size_t length = ReadLE(Data, At, 2), valueLength = ReadLE(Data, At + 2, 2);
  VersionNode node;
  node.Text = ReadLE(Data, At + 4, 2) == 1;
  std::size_t p = At + 6;
  for (; ReadLE(Data, p, 2) != 0; p += 2)
    node.Key += static_cast<char16_t>(ReadLE(Data, p, 2));
  // Skips the key's terminating zero before aligning: a key ending at offset 36 gives 38, which
  // aligns to 40.
  p = Align4(p + 2);
  // Text values count UTF-16 units, so a valueLength of 8 means 16 bytes.
  const std::size_t valueBytes = node.Text ? 2 * valueLength : valueLength;
  node.Value.assign(Data.begin() + p, Data.begin() + p + valueBytes);
  // Each child's own length field advances p, and the loop stops at At plus length, the end of
  // this block.
  for (p = Align4(p + valueBytes); p < At + length; p = Align4(p + ReadLE(Data, p, 2)))
    node.Children.push_back(ReadVersionNode(Data, p));
  return node;
}

// Reads the value as little-endian UTF-16 pairs and drops zero units, so the terminator never
// reaches the string; an odd trailing byte is ignored.
std::u16string TextOf(const Bytes &Value) {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < Value.size(); i += 2)
    if (char16_t c = static_cast<char16_t>(ReadLE(Value, i, 2)))
      text += c;
  return text;
}

TEST(LibraryTemplate, IsTheProgramsResourceAndTheCommittedFile) {
  // The template is read from the running program, so its module handle must be available first.
  ASSERT_TRUE(HInstance());
  const Bytes image = Template();
  ASSERT_FALSE(image.empty());
  // The embedded resource must equal the file in the source tree byte for byte, so changing one
  // without the other fails here.
  EXPECT_EQ(image, ReadFileBytes(GLYX_SOURCE_DIR "/data/LibraryTemplate.dll"));
}

TEST(LibraryTemplate, IsAResourceOnlyPe32DllWithItsResourcesLast) {
  const PeView pe(Template());
  EXPECT_EQ(ReadLE(pe.Image, pe.OptionalHeader, 2), 0x10Bu);                     // PE32
  // The COFF header ends 20 bytes before the optional header, and its Characteristics word sits 18
  // bytes in.
  EXPECT_EQ(ReadLE(pe.Image, pe.OptionalHeader - 20 + 18, 2) & 0x2000, 0x2000u); // a DLL
  EXPECT_EQ(pe.Field(32), 0x1000u);                                              // sections
  EXPECT_EQ(pe.Field(36), 0x200u);                                               // file
  EXPECT_EQ(pe.CheckSum(), pe.ExpectedCheckSum());
  EXPECT_EQ(pe.DirectoryRva(0), 0u); // no exports
  EXPECT_EQ(pe.DirectoryRva(1), 0u); // no imports
  ASSERT_FALSE(pe.Sections.empty());
  // The resource directory starts the last section, and the loop confirms that no section lies at
  // a higher address, so the resources end the image and can grow without moving anything else.
  EXPECT_EQ(pe.DirectoryRva(2), pe.Sections.back().VirtualAddress);
  std::uint32_t end = 0;
  for (const auto &section : pe.Sections)
    end = std::max(end, section.VirtualAddress);
  EXPECT_EQ(end, pe.Sections.back().VirtualAddress);
}

TEST(LibraryTemplate, HoldsExactlyOneVersionResourceWithTheLibraryValues) {
  const Bytes image = Template();
  const PeView pe(image);
  // The 16-byte root resource directory holds Characteristics, TimeDateStamp, MajorVersion and
  // MinorVersion, then the two entry counts.
  const Bytes root = pe.BytesAtRva(pe.DirectoryRva(2), 16);
  EXPECT_EQ(ReadLE(root, 4, 4), 0u); // TimeDateStamp
  EXPECT_EQ(ReadLE(root, 8, 2), 4u); // MajorVersion
  EXPECT_EQ(ReadLE(root, 10, 2), 0u);

  TPEResourceModule module;
  module.DecodeImage(image);
  ASSERT_EQ(module.ResourceCount(), 1);
  const TResourceDetails &version = module.ResourceDetails(0);
  EXPECT_EQ(version.ResourceType(), u"16");
  EXPECT_EQ(version.ResourceName(), u"1");
  EXPECT_EQ(version.ResourceLanguage(), 1033u);
  EXPECT_EQ(version.CodePage(), 1252);
  // 0x40000 packs major version 4 in the high word and minor 0 in the low word, matching the
  // root's version read above.
  EXPECT_EQ(version.DataVersion(), 0x40000u);

  const Bytes data(version.Bytes().begin(), version.Bytes().end());
  const VersionNode info = ReadVersionNode(data, 0);
  EXPECT_EQ(info.Key, u"VS_VERSION_INFO");
  // The 52-byte fixed part starts with its signature, holds the file version at 8 and 12 and the
  // product version at 16 and 20.
  ASSERT_EQ(info.Value.size(), 52u);
  EXPECT_EQ(ReadLE(info.Value, 0, 4), 0xFEEF04BDu);
  EXPECT_EQ(ReadLE(info.Value, 8, 4), 0x00040000u);  // file version 4.0
  EXPECT_EQ(ReadLE(info.Value, 12, 4), 0u);          // .0.0
  EXPECT_EQ(ReadLE(info.Value, 16, 4), 0x00040000u); // product version 4.0
  EXPECT_EQ(ReadLE(info.Value, 20, 4), 0u);

  std::map<std::u16string, std::u16string> strings;
  Bytes translation;
  // Only StringFileInfo and VarFileInfo children are examined, and each must hold exactly one
  // table.
  for (const VersionNode &child : info.Children) {
    if (child.Key == u"StringFileInfo") {
      ASSERT_EQ(child.Children.size(), 1u);
      EXPECT_EQ(child.Children[0].Key, u"040904E4");
      for (const VersionNode &value : child.Children[0].Children)
        strings[value.Key] = TextOf(value.Value);
    } else if (child.Key == u"VarFileInfo") {
      ASSERT_EQ(child.Children.size(), 1u);
      EXPECT_EQ(child.Children[0].Key, u"Translation");
      translation = child.Children[0].Value;
    }
  }
  // Language 0x0409 and code page 0x04E4 (1252) as two little-endian words, agreeing with the
  // string table key 040904E4.
  EXPECT_EQ(translation, (Bytes{0x09, 0x04, 0xE4, 0x04}));
  // Values expected to be empty compare as empty because TextOf removes zero units.
  const std::map<std::u16string, std::u16string> expected = {
      {u"CompanyName", u""},           {u"FileDescription", u"Icon Library"},
      {u"FileVersion", u"4.0.0.0"},    {u"InternalName", u""},
      {u"LegalCopyright", u""},        {u"LegalTrademarks", u""},
      {u"OriginalFilename", u""},      {u"ProductName", u""},
      {u"ProductVersion", u"1.0.0.0"}, {u"Comments", u"Created by Glyphary"}};
  EXPECT_EQ(strings, expected);
}

} // namespace
} // namespace glyx
