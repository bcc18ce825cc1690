// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Images from real linkers: a small DLL with code, data, exports, resources and relocations,
// built at test time with the clang/lld toolchain in MSVC and MinGW style. Skipped when the
// toolchain is not installed.
#include "resources/PEResourceModule.h"
#include "support/PeView.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The C source that becomes the DLL. It has a writable global, a read-only string, a
// zero-initialised static array and two exported functions, so the image holds code, data and
// exports next to the resources.
const char *const kSource = R"(int counter = 3;
const char message[] = "a message in the read-only data";
static int table[64];
__declspec(dllexport) int Bump(int x) { table[x & 63] += x; return counter += x + message[x & 7]; }
__declspec(dllexport) int Peek(void) { return table[1]; }
)";

// The resource script has two RCDATA entries, one numbered and one named, both read from blob.bin,
// plus a string table whose two strings share one block. After decoding, the module therefore
// counts three resources.
const char *const kResources = R"(1 RCDATA "blob.bin"
MYDATA RCDATA "blob.bin"
STRINGTABLE
BEGIN
  1 "first"
  2 "second"
END
)";

class RealToolchain : public ::testing::TestWithParam<const char *> {
protected:
  // Writes the source, the script and a 3000-byte blob.bin into the temporary folder before each
  // test.
  void SetUp() override {
    std::ofstream(Folder / "a.c") << kSource;
    std::ofstream(Folder / "r.rc") << kResources;
    std::ofstream(Folder / "blob.bin") << std::string(3000, 'x');
  }

  // Builds the DLL; empty when the toolchain is missing.
  Bytes Build(const std::string &Style) {
    // Every command runs inside the temporary folder. The path is single-quoted for the shell.
    const std::string in = "cd '" + Folder.string() + "' && ";
    // Both styles compile for 32-bit x86 at -O1 and build r.res with llvm-rc. MSVC style links
    // with lld-link and no entry point or default libraries. MinGW style links with ld.lld in
    // i386pe mode, with Bump as the entry.
    const std::string commands =
        Style == "msvc"
            ? "clang --target=i686-pc-windows-msvc -O1 -c a.c -o a.obj && llvm-rc /fo r.res r.rc "
              "&& lld-link /dll /noentry /machine:x86 /nodefaultlib a.obj r.res /out:out.dll"
            : "clang --target=i686-w64-windows-gnu -O1 -c a.c -o a.o && llvm-rc /fo r.res r.rc && "
              "ld.lld -m i386pe --shared -e Bump a.o r.res -o out.dll";
    // A missing tool or any failed step gives a nonzero status and so an empty result. All output
    // goes to /dev/null, so this needs a POSIX shell.
    if (std::system((in + commands + " >/dev/null 2>&1").c_str()) != 0)
      return {};
    return ReadFileBytes(Folder / "out.dll");
  }
  // FTree is declared before Folder, so it is built first and Root() already exists when Folder is
  // initialised.
  test::TempTree FTree;
  const fs::path Folder = FTree.Root();
};

TEST_P(RealToolchain, ResourcesGrowRelocationsMoveEverythingElseStays) {
  const Bytes original = Build(GetParam());
  if (original.empty())
    GTEST_SKIP() << "clang, llvm-rc and lld are needed";
  const test::PeView before(original);
  // Only the last two sections, .rsrc and .reloc, may move or grow, so the test requires them at
  // the end.
  ASSERT_EQ(before.Sections.back().Name, ".reloc");
  ASSERT_EQ(before.Sections[before.Sections.size() - 2].Name, ".rsrc");

  TPEResourceModule module;
  module.DecodeImage(original);
  ASSERT_EQ(module.ResourceCount(), 3);
  ASSERT_EQ(module.ExportCount(), 2);
  // Adds a 0x2345-byte (9029) resource of type "3" named "1" with language 0. This makes the
  // resource section outgrow its old size.
  module.AddResource(TResourceDetails::Create(&module, 0, u"1", u"3", Bytes(0x2345, 9)));
  module.SortResources();
  TMemoryStream saved;
  module.SaveToStream(saved);
  const test::PeView after(saved.Bytes());

  // The bound i + 2 < size leaves out .rsrc and .reloc. Every earlier section must keep its header
  // fields and its content.
  for (std::size_t i = 0; i + 2 < before.Sections.size(); ++i) {
    const auto &a = after.Sections[i], &b = before.Sections[i];
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.VirtualAddress, b.VirtualAddress) << b.Name;
    EXPECT_EQ(a.VirtualSize, b.VirtualSize) << b.Name;
    EXPECT_EQ(a.PointerToRawData, b.PointerToRawData) << b.Name;
    EXPECT_EQ(a.SizeOfRawData, b.SizeOfRawData) << b.Name;
    // The content; the linker's fill after it (0xCC in code) is padding and is written as zeros.
    const std::size_t content = std::min(b.VirtualSize, b.SizeOfRawData);
    EXPECT_EQ(after.BytesAtRva(a.VirtualAddress, content),
              before.BytesAtRva(b.VirtualAddress, content));
  }
  for (int d : {0, 1, 12}) { // exports, imports, import address table: same place, same bytes
    EXPECT_EQ(after.DirectoryRva(d), before.DirectoryRva(d)) << d;
    // An empty directory only has its address compared.
    if (before.DirectorySize(d) > 0) {
      EXPECT_EQ(after.BytesAtRva(after.DirectoryRva(d), after.DirectorySize(d)),
                before.BytesAtRva(before.DirectoryRva(d), before.DirectorySize(d)));
    }
  }
  // The relocation directory must move to a higher address, because .reloc follows the grown
  // .rsrc. Its bytes must stay the same.
  EXPECT_GT(after.DirectoryRva(5), before.DirectoryRva(5));
  EXPECT_EQ(after.BytesAtRva(after.DirectoryRva(5), after.DirectorySize(5)),
            before.BytesAtRva(before.DirectoryRva(5), before.DirectorySize(5)));
  EXPECT_EQ(after.Field(60), before.Field(60)); // SizeOfHeaders
  // The checksum in the saved header must match one computed over the saved bytes.
  EXPECT_EQ(after.CheckSum(), after.ExpectedCheckSum());

  TPEResourceModule again;
  again.DecodeImage(saved.Bytes());
  // Decoding the saved image again must give four resources, the same as the sorted module, one by
  // one and in the same order.
  ASSERT_EQ(again.ResourceCount(), 4);
  for (int i = 0; i < 4; ++i) {
    const auto &a = again.GetResourceDetails(i), &b = module.GetResourceDetails(i);
    EXPECT_EQ(a.ResourceType(), b.ResourceType());
    EXPECT_EQ(a.ResourceName(), b.ResourceName());
    EXPECT_EQ(a.ResourceLanguage(), b.ResourceLanguage());
    EXPECT_EQ(a.CodePage(), b.CodePage());
    EXPECT_TRUE(std::ranges::equal(a.Bytes(), b.Bytes()));
  }
  std::string name;
  std::uint16_t ordinal = 0;
  // Export index 1 must still be Peek after the rewrite.
  again.GetExportDetails(1, name, ordinal);
  EXPECT_EQ(name, "Peek");

  TMemoryStream savedAgain;
  again.SaveToStream(savedAgain);
  // Saving the re-decoded module must reproduce the first save byte for byte, so writing is
  // stable.
  EXPECT_EQ(savedAgain.Bytes(), saved.Bytes());
}

// Runs the test once with the MSVC-style linker and once with the MinGW-style linker.
INSTANTIATE_TEST_SUITE_P(Linkers, RealToolchain, ::testing::Values("msvc", "mingw"));

} // namespace
} // namespace glyx
