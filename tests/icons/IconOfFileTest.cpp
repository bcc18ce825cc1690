// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Loading icon N of a file: a module's icon group by position, else the file as an icon file.
#include "icons/IconOfFile.h"
#include "icons/KIcon.h"
#include "support/IconResources.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using test::BitmapImage;

TEST(LoadIconOfFile, ModulesByPositionIconFilesAtZeroAndTypedErrorsElse) {
  test::TempTree tree;
  const fs::path dll = test::WriteFile(
      tree.Path("two.dll"), test::IconModule({{test::Number(1), {BitmapImage(16, 16, 4)}},
                                              {test::Number(2), {BitmapImage(32, 32, 4)}}}));
  const fs::path ico =
      test::WriteFile(tree.Path("one.ico"), test::IcoBuilder().AddBitmap(48, 48, 4).Build());
  const fs::path text = tree.AddFile("notes.txt", "no icons here");
  const fs::path empty = tree.AddFile("empty.ico", "");
  const fs::path noImages =
      test::WriteFile(tree.Path("noimages.dll"), test::IconModule({{u"1", {}}}));
  struct Case {
    fs::path File;
    int Index;
    int Width;         // of the loaded icon, when it loads
    std::string Error; // else the error's text
  };
  const Case cases[] = {
      {dll, 0, 16, ""},
      {dll, 1, 32, ""},
      {dll, 2, 0, "Invalid icon resource index"},
      {ico, 0, 48, ""},
      {ico, 1, 0, "Invalid icon resource index"},
      {text, 0, 0, "Invalid icon format"},
      {text, 1, 0, "Invalid icon resource index"},
      {empty, 0, 0, "Invalid icon format"},
      {empty, 1, 0, "Invalid icon resource index"},
      {noImages, 0, 0, "Icon 0 holds no image"},
  };
  for (const Case &c : cases) {
    TKIcon icon;
    std::string error;
    try {
      LoadIconOfFile(icon, c.File, c.Index);
    } catch (const std::exception &e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.Error) << c.File << " " << c.Index;
    if (c.Error.empty()) {
      EXPECT_EQ(icon.Width(), c.Width) << c.File << " " << c.Index;
    }
  }
}

TEST(LoadIconOfFile, AFileThatIsNoModuleRaisesTheTypedModuleError) {
  test::TempTree tree;
  const fs::path text = tree.AddFile("notes.txt", "no icons here");
  TKIcon icon;
  EXPECT_THROW(icon.LoadFromModuleByIndex(text, 0), ENoIconResources);
  EXPECT_THROW(
      icon.LoadFromModuleByIndex(test::WriteFile(tree.Path("plain.dll"), test::BuildPe({})), 0),
      ENoIconResources);
}

// Names that share one entry list (the same bytes of the module) are one list, given at its
// first place; an equal list elsewhere in the module is another.
TEST(FirstOfSameList, GroupsOfTheSameBytesReferToTheFirst) {
  const auto group = [](std::uint32_t At, std::uint32_t Size) {
    TIconGroup g;
    g.Resource.Entry.DataAt = At;
    g.Resource.Entry.Size = Size;
    g.Resource.Valid = true;
    return g;
  };
  EXPECT_EQ(FirstOfSameList(
                {group(100, 20), group(200, 20), group(100, 20), group(100, 34), group(200, 20)}),
            (std::vector<int>{0, 1, 0, 3, 1}));
  EXPECT_TRUE(FirstOfSameList({}).empty());
}

} // namespace
} // namespace glyx
