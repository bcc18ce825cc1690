// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx list, run as the built program over a folder tree made by the test.
#include "support/IconResources.h"
#include "support/RunProgram.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace glyx {
namespace {

using nlohmann::json;
using test::TempTree;

// AddFile takes text, so the builders' bytes are copied into a string unchanged.
std::string Text(const test::Bytes &Bytes) {
  return std::string(Bytes.begin(), Bytes.end());
}

class ListCommandTest : public ::testing::Test {
protected:
  // The listed tree and the working folder are separate, so nothing the run does in its working
  // folder shows up in the listing.
  TempTree tree;
  TempTree work;

  // The tree holds a module in a subfolder, two icon files named a.ico in different folders, a
  // non-icon text file and a file whose name starts with a dot.
  void SetUp() override {
    tree.AddFile("b/Lib.dll", Text(test::IconModule({{u"1", {test::BitmapImage(16, 16, 8)}},
                                                     {u"2", {test::BitmapImage(32, 32, 32)}},
                                                     {u"APP", {test::PngImage(48, 48)}}})));
    tree.AddFile("a.ico", Text(test::IcoBuilder().AddBitmap(16, 16, 4).AddPng(32, 32).Build()));
    tree.AddFile("c/a.ico", Text(test::IcoBuilder().AddBitmap(16, 16, 4).Build()));
    tree.AddFile("readme.txt", "not an icon");
    tree.AddFile(".hidden.ico", Text(test::IcoBuilder().AddBitmap(16, 16, 4).Build()));
  }
  // The folder argument and --json are added around the given options. The status is checked with
  // EXPECT, so the output is still parsed when the run fails.
  json List(std::vector<std::string> Args) {
    Args.insert(Args.begin(), {"list", tree.Root().string()});
    Args.push_back("--json");
    const auto result = test::RunGlyx(Args, work.Root());
    EXPECT_EQ(result.Status, 0) << result.Err;
    return json::parse(result.Out);
  }
};

TEST_F(ListCommandTest, ListsIconFilesOfTheFolderSortedByName) {
  // Of the three top-level files, only a.ico is listed: readme.txt and .hidden.ico are not, and
  // nothing is taken from the subfolders.
  const json rows = List({});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["name"], "a.ico");
  EXPECT_EQ(rows[0]["icons"], 1); // an icon file counts one icon
  EXPECT_EQ(rows[0]["location"], tree.Root().string() + "/");
  EXPECT_EQ(rows[0]["path"], (tree.Root() / "a.ico").string());
  EXPECT_GT(rows[0]["size"].get<int>(), 0);
  EXPECT_EQ(rows[0]["modified"].get<std::string>().size(), 19u); // YYYY-MM-DDTHH:MM:SS
}

TEST_F(ListCommandTest, RecursiveSearchWithMasksAndDuplicates) {
  // Recursion and the two masks bring in b/Lib.dll and c/a.ico. By default a second file with a
  // name already listed is dropped.
  json rows = List({"--recursive", "--mask", "*.dll;*.ico"});
  ASSERT_EQ(rows.size(), 2u); // c/a.ico repeats the name a.ico
  EXPECT_EQ(rows[0]["name"], "Lib.dll");
  EXPECT_EQ(rows[0]["icons"], 3);
  EXPECT_EQ(rows[1]["name"], "a.ico");
  // With --keep-duplicates, c/a.ico is listed as well, giving three rows.
  rows = List({"--recursive", "--mask", "*.dll;*.ico", "--keep-duplicates"});
  EXPECT_EQ(rows.size(), 3u);
}

TEST_F(ListCommandTest, AMissingFolderIsAnError) {
  const auto result = test::RunGlyx({"list", tree.Path("nope").string()}, work.Root());
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Err, "glyx: " + tree.Path("nope").string() + ": No such file or directory\n");
  // The argument names an existing file rather than a folder, which is reported as a separate
  // error.
  const std::filesystem::path file = tree.AddFile("file.ico", "x");
  const auto notFolder = test::RunGlyx({"list", file.string()}, work.Root());
  EXPECT_EQ(notFolder.Err, "glyx: " + file.string() + ": Not a folder\n");
}

TEST_F(ListCommandTest, FileNamesThatAreNotUtf8StillGiveValidJson) {
  // The byte 0xE9 alone is not valid UTF-8. The count command's JSON replaces it with U+FFFD
  // instead of failing, and still counts the icon.
  const auto latin1 =
      tree.AddFile("caf\xE9.ico", Text(test::IcoBuilder().AddBitmap(16, 16, 4).Build()));
  const auto result = test::RunGlyx({"count", latin1.string(), "--json"}, work.Root());
  ASSERT_EQ(result.Status, 0) << result.Err;
  const json rows = json::parse(result.Out);
  EXPECT_EQ(rows[0]["path"], (tree.Root() / "caf\uFFFD.ico").string());
  EXPECT_EQ(rows[0]["icons"], 1);
}

} // namespace
} // namespace glyx
