// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Files that every command must refuse in the same words, however it reads them: an icon file
// without images; files whose headers claim far more than they are (read with the address space
// limited, so that a command that reads what a header claims runs out of memory instead of
// answering); and a module that cannot be mapped for want of memory, which is an error of its
// own, never taken for a damaged file.
#include "cli/AddressSanitizer.h"
#include "support/IconResources.h"
#include "support/RunProgram.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// The commands that read the icons of File, writing what they write into Out.
std::vector<Args> ReadingCommands(const std::string &File, const fs::path &Out) {
  const std::string out = Out.string();
  return {{"icons", File},
          {"icons", File, "--json"},
          {"ico", File},
          {"ico", File, "--resave", out + "/resaved.ico"},
          {"count", File},
          {"extract", File, "--all", "-o", out},
          {"export", File, "--image", "0", "-o", out + "/exported.ico"},
          {"render", File, "-o", out + "/rendered.png"},
          {"thumbnail", File, out + "/thumbnail.png"}};
}

// Runs glyx with its address space limited to Megabytes.
test::RunResult RunLimited(int Megabytes, const Args &Arguments, const fs::path &WorkDir) {
  Args shell = {"-c", "ulimit -v " + std::to_string(Megabytes * 1024) + " && exec \"$0\" \"$@\"",
                test::GlyxProgram().string()};
  shell.insert(shell.end(), Arguments.begin(), Arguments.end());
  return test::RunProgram("/bin/sh", shell, WorkDir);
}

// A sparse file of Size bytes that starts with Head.
void WriteSparse(const fs::path &File, const std::vector<std::uint8_t> &Head, std::uintmax_t Size) {
  std::ofstream(File, std::ios::binary)
      .write(reinterpret_cast<const char *>(Head.data()),
             static_cast<std::streamsize>(Head.size()));
  fs::resize_file(File, Size);
}

void ExpectError(const test::RunResult &Result, const std::string &File,
                 const std::string &Message) {
  EXPECT_EQ(Result.Status, 1);
  EXPECT_EQ(Result.Err.rfind("glyx: " + File + ": " + Message, 0), 0u) << Result.Err;
}

TEST(FileLimits, AnIconFileWithoutImagesIsTheSameErrorEverywhereAndNothingIsWritten) {
  test::TempTree tree;
  const fs::path file = tree.Path("empty.ico"), out = tree.AddFolder("out");
  WriteSparse(file, {0, 0, 1, 0, 0, 0}, 6);
  for (const Args &args : ReadingCommands(file.string(), out)) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    ExpectError(test::RunGlyx(args, tree.Root()), file.string(), "Invalid icon format");
    EXPECT_TRUE(fs::is_empty(out));
  }
}

// With 256 MB of address space, a command may not read a 2 GB file whole.
constexpr int AddressSpaceMegabytes = 256;
constexpr std::uintmax_t TwoGigabytes = std::uintmax_t{2} << 30;

TEST(FileLimits, HeadersAreCheckedBeforeAWholeFileIsRead) {
  if (cli::AddressSanitizer)
    GTEST_SKIP() << "a ceiling on memory cannot hold under the address sanitizer";
  test::TempTree tree;
  const fs::path zeros = tree.Path("zeros.dll"), out = tree.AddFolder("out");
  WriteSparse(zeros, {}, TwoGigabytes);
  for (const Args &args : {Args{"pe", zeros.string()},
                           Args{"pe", zeros.string(), "--resave", tree.Path("out.dll").string()}}) {
    SCOPED_TRACE(args.back());
    ExpectError(RunLimited(AddressSpaceMegabytes, args, tree.Root()), zeros.string(),
                "Invalid DOS signature");
  }

  // One 16 x 16 bitmap image whose directory entry claims the rest of a 2 GB file.
  const fs::path icon = tree.Path("claims.ico");
  std::vector<std::uint8_t> head = {0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0};
  const std::uint32_t claimed = static_cast<std::uint32_t>(TwoGigabytes - 22);
  for (int shift = 0; shift < 32; shift += 8)
    head.push_back(static_cast<std::uint8_t>(claimed >> shift));
  head.insert(head.end(), {22, 0, 0, 0});
  head.insert(head.end(), {40, 0, 0, 0, 16, 0, 0, 0, 32, 0, 0, 0, 1, 0, 32, 0});
  WriteSparse(icon, head, TwoGigabytes);
  for (Args args : ReadingCommands(icon.string(), out)) {
    if (args[0] == "count")
      continue; // counting reads no image
    SCOPED_TRACE(args[0] + " " + args[1]);
    ExpectError(RunLimited(AddressSpaceMegabytes, args, tree.Root()), icon.string(),
                "Invalid icon format");
  }
}

TEST(FileLimits, AModuleThatCannotBeMappedForWantOfMemoryIsAnOutOfMemoryError) {
  if (cli::AddressSanitizer)
    GTEST_SKIP() << "a ceiling on memory cannot hold under the address sanitizer";
  test::TempTree tree;
  const fs::path module = tree.Path("huge.dll"), out = tree.AddFolder("out");
  WriteSparse(module, test::IconModule({{u"1", {test::BitmapImage(16, 16, 4)}}}), TwoGigabytes);
  for (const Args &args : ReadingCommands(module.string(), out)) {
    if (args[0] == "ico")
      continue; // reads icon files only, without mapping them
    SCOPED_TRACE(args[0] + " " + args[1]);
    const test::RunResult result = RunLimited(AddressSpaceMegabytes, args, tree.Root());
    EXPECT_EQ(result.Status, 1);
    EXPECT_NE(result.Err.find("Out of memory"), std::string::npos) << result.Err;
  }
}

// Groups whose entries all name one image: each group lists that image once, so the listing
// stays in proportion to the file, and it is written as it is read.
TEST(FileLimits, AListingOfGroupsSharingTheirImagesIsWrittenAsItIsRead) {
  if (cli::AddressSanitizer)
    GTEST_SKIP() << "a ceiling on memory cannot hold under the address sanitizer";
  test::TempTree tree;
  constexpr int groupCount = 100, entries = 2000;
  constexpr int listingMegabytes = 96; // the whole listing held at once takes more
  std::vector<test::GroupImage> images(entries, test::BitmapImage(16, 16, 1));
  for (test::GroupImage &image : images) {
    image.ImageId = 1;
    image.Missing = true; // every entry names image 1, stored once
  }
  images[0].Missing = false;
  std::vector<test::IconGroup> groups;
  for (int g = 0; g < groupCount; ++g)
    groups.push_back({test::Number(static_cast<unsigned>(g + 1)), images});
  const fs::path module = test::WriteFile(tree.Path("shared.dll"), test::IconModule(groups));
  const test::RunResult result =
      RunLimited(listingMegabytes, {"icons", module.string(), "--json"}, tree.Root());
  ASSERT_EQ(result.Status, 0) << result.Err;
  const nlohmann::json listed = nlohmann::json::parse(result.Out);
  ASSERT_EQ(listed["icons"].size(), std::size_t{groupCount});
  for (const nlohmann::json &icon : listed["icons"])
    EXPECT_EQ(icon["images"].size(), 1u) << icon["index"];
}

} // namespace
} // namespace glyx
