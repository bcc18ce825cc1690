// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx on 16-bit NE modules: the icons of a classic library listed and extracted (checked
// against wrestool and icotool where they are installed), converted into a library, and refused
// by the PE command.
#include "icons/IconFormat.h"
#include "support/IcoBuilder.h"
#include "support/LittleEndian.h"
#include "support/NeBuilder.h"
#include "support/RunProgram.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::BitmapImage;
using test::Bytes;
using test::GetLE;
using test::PutLE;
using test::RunResult;

std::vector<test::IconGroup> ClassicGroups() {
  return {{u"SUN", {BitmapImage(32, 32, 4, 1), BitmapImage(16, 16, 4, 2)}},
          {u"7", {BitmapImage(32, 32, 1, 3)}},
          {u"Moon", {BitmapImage(32, 32, 8, 4), BitmapImage(48, 48, 32, 5)}}};
}

// The sizes, planes and depths of an icon file's directory entries, and their image bytes.
// (The colour count is left out: glyx writes the one the depth gives.)
struct IcoImage {
  Bytes Entry, Data;
};
std::vector<IcoImage> ImagesOf(const fs::path &Ico) {
  const std::string text = test::ReadText(Ico);
  const Bytes ico(text.begin(), text.end());
  std::vector<IcoImage> images;
  for (std::size_t i = 0; i < GetLE(&ico[IconFormat::CountAt], 2); ++i) {
    const std::uint8_t *entry = &ico[IconFormat::DirectoryEntryAt(i)];
    images.push_back(
        {{entry[0], entry[1], entry[4], entry[5], entry[6], entry[7]}, test::IcoImage(ico, i)});
  }
  return images;
}

bool Installed(const char *Program) {
  return std::system((std::string("command -v ") + Program + " >/dev/null 2>&1").c_str()) == 0;
}

class NeCommands : public testing::Test {
protected:
  void SetUp() override {
    test::NeOptions options;
    options.AlignShift = 9;
    FLib = test::WriteFile(FDir / "old16.icl", test::IconNeModule(ClassicGroups(), options));
  }
  RunResult Run(const std::vector<std::string> &Args) { return test::RunGlyx(Args, FDir); }
  // Runs a shell command in the test's folder; false when it fails.
  bool Shell(const std::string &Command) {
    return std::system(("cd '" + FDir.string() + "' && " + Command + " >/dev/null 2>&1").c_str()) ==
           0;
  }

  test::TempTree FTree;
  const fs::path FDir = FTree.Root();
  fs::path FLib;
};

TEST_F(NeCommands, CountAndIconsSeeTheGroupsNamedFirstWithTheirNamesAsCaptions) {
  const RunResult count = Run({"count", FLib});
  ASSERT_EQ(count.Status, 0) << count.Err;
  EXPECT_EQ(count.Out, "     3  " + FLib.string() + "\n");

  const RunResult icons = Run({"icons", FLib, "--json"});
  ASSERT_EQ(icons.Status, 0) << icons.Err;
  std::vector<std::string> captions;
  const json listed = json::parse(icons.Out);
  for (const json &icon : listed["icons"])
    captions.push_back(icon["caption"]);
  EXPECT_EQ(captions, (std::vector<std::string>{"SUN", "Moon", "old16_2"}));

  const RunResult pe = Run({"pe", FLib});
  EXPECT_EQ(pe.Status, 1);
  EXPECT_EQ(pe.Err, "glyx: " + FLib.string() +
                        ": Invalid COFF signature: a 16-bit NE module, not a PE image\n");
}

// A 16-bit module's names are Windows-1252 text: byte 0x9B is "›", never the control U+009B.
TEST_F(NeCommands, NamesAreReadInTheNeutralCodePage) {
  const fs::path lib = test::WriteFile(
      FDir / "signs.icl", test::IconNeModule({{u"A\x9B\x80", {BitmapImage(16, 16, 4, 1)}}}));
  const RunResult r = Run({"icons", lib.string(), "--json"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(json::parse(r.Out)["icons"][0]["name"], "A\u203A\u20AC");
}

// wrestool copies each image with the padding of the module's alignment (and says the sizes
// differ); the images are compared as icotool decodes them, and the stored bytes as the part
// in front of the padding.
TEST_F(NeCommands, ExtractGivesTheImagesWrestoolGives) {
  if (!Installed("wrestool") || !Installed("icotool"))
    GTEST_SKIP() << "wrestool and icotool (icoutils) are needed";
  const RunResult extract = Run({"extract", FLib, "--all", "-o", "ours"});
  ASSERT_EQ(extract.Status, 0) << extract.Err;
  fs::create_directory(FDir / "theirs");
  ASSERT_TRUE(Shell("wrestool -x -t14 -o theirs old16.icl"));

  const std::pair<std::string, std::string> pairs[] = {
      {"old16_0", "SUN"}, {"old16_1", "Moon"}, {"old16_2", "7"}};
  for (const auto &[ours, group] : pairs) {
    SCOPED_TRACE(group);
    const fs::path theirs = FDir / "theirs" / ("old16.icl_14_" + group + ".ico");
    const std::vector<IcoImage> a = ImagesOf(FDir / "ours" / (ours + ".ico")), b = ImagesOf(theirs);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].Entry, b[i].Entry) << i;
      ASSERT_LE(a[i].Data.size(), b[i].Data.size());
      EXPECT_EQ(a[i].Data, Bytes(b[i].Data.begin(), b[i].Data.begin() + a[i].Data.size())) << i;
    }
    const std::string png = "png/" + group;
    ASSERT_TRUE(Shell("mkdir -p " + png + "/a " + png + "/b && icotool -x -o " + png + "/a ours/" +
                      ours + ".ico && icotool -x -o " + png + "/b '" + theirs.string() + "'"));
    for (std::size_t i = 0; i < a.size(); ++i) {
      const auto decoded = [&](const char *Side) {
        const std::string suffix = "_" + std::to_string(i + 1) + "_";
        for (const auto &file : fs::directory_iterator(FDir / png / Side))
          if (file.path().filename().string().find(suffix) != std::string::npos)
            return test::ReadText(file.path());
        return std::string();
      };
      EXPECT_FALSE(decoded("a").empty()) << i;
      EXPECT_EQ(decoded("a"), decoded("b")) << i;
    }
  }
}

TEST_F(NeCommands, LibraryCreateConvertsAClassicLibraryKeepingItsNames) {
  const RunResult create = Run({"library", "create", "new.icl", FLib});
  ASSERT_EQ(create.Status, 0) << create.Err;
  const RunResult list = Run({"library", "list", "new.icl", "--json"});
  ASSERT_EQ(list.Status, 0) << list.Err;
  std::vector<std::string> captions;
  for (const json &icon : json::parse(list.Out))
    captions.push_back(icon["caption"]);
  EXPECT_EQ(captions, (std::vector<std::string>{"SUN", "Moon", "old16_2"}));

  const RunResult count = Run({"count", "new.icl"});
  EXPECT_EQ(count.Out, "     3  new.icl\n");
}

// Groups whose names a look-up cannot tell apart (equal but for case, a number stored twice) are
// each loaded from their own place: listed with their own images, the repeated name pointed out,
// and each stored in a library made of the module.
TEST_F(NeCommands, GroupsOfTheSameNameAreLoadedByTheirPlace) {
  const fs::path same =
      test::WriteFile(FDir / "same.icl", test::IconNeModule({{u"SUN", {BitmapImage(32, 32, 4, 1)}},
                                                             {u"Sun", {BitmapImage(16, 16, 8, 2)}},
                                                             {u"5", {BitmapImage(48, 48, 1, 3)}},
                                                             {u"5", {BitmapImage(24, 24, 4, 4)}}}));
  const RunResult icons = Run({"icons", same, "--json"});
  ASSERT_EQ(icons.Status, 0) << icons.Err;
  std::vector<int> widths;
  std::vector<json> sameNameAs;
  const json listed = json::parse(icons.Out);
  for (const json &icon : listed["icons"]) {
    ASSERT_EQ(icon["images"].size(), 1u) << icon;
    widths.push_back(icon["images"][0]["width"]);
    sameNameAs.push_back(icon.value("same_name_as", json()));
  }
  EXPECT_EQ(widths, (std::vector<int>{32, 16, 48, 24}));
  EXPECT_EQ(sameNameAs, (std::vector<json>{json(), 0, json(), 2}));
  const RunResult table = Run({"icons", same});
  EXPECT_NE(table.Out.find("(its name is also the name of icon 2)"), std::string::npos)
      << table.Out;

  ASSERT_EQ(Run({"library", "create", "copy.icl", same}).Status, 0);
  const RunResult copied = Run({"icons", "copy.icl", "--json"});
  ASSERT_EQ(copied.Status, 0) << copied.Err;
  widths.clear();
  const json copiedIcons = json::parse(copied.Out);
  for (const json &icon : copiedIcons["icons"])
    widths.push_back(icon["images"][0]["width"]);
  EXPECT_EQ(widths, (std::vector<int>{32, 16, 48, 24}));
}

// A module whose resource table is damaged is reported as damaged by every command that reads
// its icons, not read as an icon file.
TEST_F(NeCommands, ADamagedResourceTableIsNamedAsSuch) {
  for (const std::uint16_t shift : {17, 31}) {
    SCOPED_TRACE(shift);
    Bytes module = test::IconNeModule(ClassicGroups());
    test::PutLE(&module[test::NeLayout::ResourceTableAt], shift, 2);
    test::WriteFile(FDir / "bad.icl", module);
    for (const char *command : {"count", "icons"}) {
      const RunResult r = Run({command, "bad.icl"});
      EXPECT_EQ(r.Status, 1);
      EXPECT_NE((r.Out + r.Err).find("Invalid resource alignment shift"), std::string::npos)
          << command << ": " << r.Out << r.Err;
    }
  }
}

} // namespace
} // namespace glyx
