// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx count, icons and extract, run as the built program on modules and icon files made by
// the test builders.
#include "icons/KIcon.h"
#include "platform/rtl/Streams.h"
#include "platform/win/PeHeaders.h"
#include "support/IconResources.h"
#include "support/LittleEndian.h"
#include "support/LocaleScope.h"
#include "support/RunProgram.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace glyx {
namespace {

using test::GetLE;

namespace fs = std::filesystem;
using nlohmann::json;
using test::BitmapImage;
using test::Bytes;
using test::GroupImage;
using test::IcoImage;
using test::IconGroup;
using test::PngImage;
using test::ReadText;
using test::RunResult;

// A module with a named group of three images (one PNG) and the numbered groups 1 and 5.
std::vector<IconGroup> LibraryGroups() {
  // The groups are given out of order. The listings expect the named group first and then the
  // numbered ones ascending (MainIcon, #1, #5), so groups[1], groups[2] and groups[0] are compared
  // in that order.
  return {
      {u"5", {BitmapImage(20, 20, 4, 5)}},
      {u"MainIcon", {BitmapImage(16, 16, 8, 1), BitmapImage(32, 32, 32, 2), PngImage(256, 256, 3)}},
      {u"1", {BitmapImage(24, 24, 1, 4)}}};
}

class ModuleCommands : public testing::Test {
protected:
  void SetUp() override {
    // Inputs live under in/, and runs start in the tree's root, so files extracted without -o land
    // beside in/ rather than among the inputs.
    FTree.AddFolder("in");
    FLib = Write("lib.dll", test::IconModule(LibraryGroups()));
  }

  fs::path Write(const std::string &Name, const Bytes &Data) {
    return test::WriteFile(FDir / "in" / Name, Data);
  }

  RunResult Run(const std::vector<std::string> &Args) { return test::RunGlyx(Args, FDir); }

  test::TempTree FTree;
  // FDir is initialised from FTree, so FTree must stay declared before it.
  const fs::path FDir = FTree.Root();
  fs::path FLib;
};

// ---- count

TEST_F(ModuleCommands, CountGivesTheFileListsCountPerFile) {
  test::IcoBuilder seven;
  // The seven images are 8 to 14 pixels square, yet an icon file still counts as one icon.
  for (int i = 0; i < 7; ++i)
    seven.AddBitmap(8 + i, 8 + i, 4);
  const fs::path ico = Write("seven.ico", seven.Build());
  const fs::path text = Write("notes.txt", {'h', 'i'});
  // A module without resources counts 0, as does the text file, rather than being an error.
  const fs::path plain = Write("plain.dll", test::BuildPe({}));
  test::PeOptions pe64;
  pe64.Pe64 = true;
  // The same groups in a PE32+ module must count the same 3 icons.
  const fs::path wide = Write("wide.dll", test::IconModule(LibraryGroups(), pe64));

  const RunResult r = Run({"count", FLib, ico, text, plain, wide});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // Each row is the count right-aligned in six columns, two spaces, then the path as given.
  EXPECT_EQ(r.Out, "     3  " + FLib.string() + "\n     1  " + ico.string() + "\n     0  " +
                       text.string() + "\n     0  " + plain.string() + "\n     3  " +
                       wide.string() + "\n");

  const RunResult j = Run({"count", "--json", FLib, text});
  ASSERT_EQ(j.Status, 0) << j.Err;
  EXPECT_EQ(json::parse(j.Out), (json::array({{{"path", FLib.string()}, {"icons", 3}},
                                              {{"path", text.string()}, {"icons", 0}}})));
}

// Every path is checked before any output, so even with the valid FLib first nothing reaches
// stdout.
TEST_F(ModuleCommands, CountRefusesPathsThatNameNoFileBeforePrintingAnything) {
  const fs::path missing = FDir / "in" / "missing.dll";
  const std::pair<fs::path, std::string> cases[] = {{missing, "No such file or directory"},
                                                    {FDir / "in", "Is a directory"}};
  for (const auto &[path, message] : cases) {
    const RunResult r = Run({"count", FLib, path});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "glyx: " + path.string() + ": " + message + "\n");
  }
  // Without any path, count exits with status 2 rather than 1.
  EXPECT_EQ(Run({"count"}).Status, 2);
}

TEST_F(ModuleCommands, CountReportsFilesItCannotCountAndFailsAfterCountingTheRest) {
  Bytes damaged = test::IconModule(LibraryGroups());
  const PeHeaders headers(damaged);
  const auto root = headers.MapRva(headers.ResourceRva(), 16);
  // Byte 15 of the 16-byte resource directory header is the high byte of its ID-entry count.
  // Setting it to 0xFF raises the count to at least 65280, far more entries than the data holds.
  damaged[static_cast<std::size_t>(root->data() - damaged.data()) + 15] = 0xFF; // entry count
  // Two images make a 6-byte header and two 16-byte directory entries. Keeping 6 + 20 bytes cuts
  // the second entry short.
  const Bytes ico = test::IcoBuilder().AddBitmap(16, 16, 4).AddBitmap(32, 32, 4).Build();
  const fs::path unreadable = Write("locked.ico", ico);
  ::chmod(unreadable.c_str(), 0);
  const bool rootUser = ::geteuid() == 0; // reads every file whatever its permissions

  struct Case {
    fs::path File;
    std::string Error;
  };
  // For root the unreadable file reads normally, so its empty error makes the loop skip that case.
  const Case cases[] = {
      {Write("damaged.dll", damaged), "Damaged module: Invalid resource directory"},
      {Write("truncated.ico", Bytes(ico.begin(), ico.begin() + 6 + 20)),
       "Damaged icon file: the icon directory is truncated"},
      {unreadable, rootUser ? "" : "Permission denied"},
  };
  for (const Case &c : cases) {
    if (c.Error.empty())
      continue;
    // The bad file comes first, yet FLib is still counted and printed. Only the exit status shows
    // the failure.
    const RunResult r = Run({"count", c.File, FLib});
    EXPECT_EQ(r.Status, 1) << c.File;
    EXPECT_EQ(r.Out, "     3  " + FLib.string() + "\n") << c.File;
    EXPECT_EQ(r.Err, "glyx: " + c.File.string() + ": " + c.Error + "\n");

    // list, restricted by the mask to just that file, reports the same error and prints no rows.
    const RunResult list = Run({"list", (FDir / "in").string(), "--mask", c.File.filename()});
    EXPECT_EQ(list.Status, 1) << c.File;
    EXPECT_EQ(list.Out, "") << c.File;
    EXPECT_EQ(list.Err, "glyx: " + c.File.string() + ": " + c.Error + "\n");
  }
}

// ---- icons

TEST_F(ModuleCommands, IconsListsTheGroupsInDirectoryOrderWithTheirImages) {
  const std::vector<IconGroup> groups = LibraryGroups();
  const RunResult r = Run({"icons", FLib, "--json"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // Icons here are square, so one size fills both width and height.
  const auto image = [](int Size, int Bpp, bool Png, std::size_t Bytes) {
    return json{{"width", Size}, {"height", Size}, {"bpp", Bpp}, {"png", Png}, {"bytes", Bytes}};
  };
  const json expected = {{"file", FLib.string()},
                         {"version", nullptr},
                         {"icons",
                          {{{"index", 0},
                            {"name", "MainIcon"},
                            {"caption", "lib_0"},
                            {"images",
                             {image(16, 8, false, groups[1].Images[0].Data.size()),
                              image(32, 32, false, groups[1].Images[1].Data.size()),
                              image(256, 32, true, groups[1].Images[2].Data.size())}}},
                           {{"index", 1},
                            {"name", "#1"},
                            {"caption", "lib_1"},
                            {"images", {image(24, 1, false, groups[2].Images[0].Data.size())}}},
                           {{"index", 2},
                            {"name", "#5"},
                            {"caption", "lib_2"},
                            {"images", {image(20, 4, false, groups[0].Images[0].Data.size())}}}}}};
  EXPECT_EQ(json::parse(r.Out), expected);

  const RunResult table = Run({"icons", FLib});
  ASSERT_EQ(table.Status, 0) << table.Err;
  // A continuation row for a further image leaves the index, name and caption columns blank and
  // right-aligns the byte count in eight columns.
  char png[80];
  std::snprintf(png, sizeof png,
                "                                           256x256     32  PNG     %8zu\n",
                groups[1].Images[2].Data.size());
  // The bitmap byte counts match a 40-byte header, palette, padded pixel rows and mask: 16x16 at 8
  // bpp gives 40 + 1024 + 256 + 64 = 1384, and 32x32 at 32 bpp gives 40 + 4096 + 128 = 4264.
  EXPECT_EQ(table.Out,
            FLib.string() + ": 3 icons\n" +
                "index  name          caption               size       bpp  format     "
                "bytes\n" +
                "    0  MainIcon      lib_0                 16x16        8  BMP         "
                "1384\n" +
                "                                           32x32       32  BMP         "
                "4264\n" +
                png +
                "    1  #1            lib_1                 24x24        1  BMP          "
                "240\n" +
                "    2  #5            lib_2                 20x20        4  BMP          "
                "424\n");
}

TEST_F(ModuleCommands, IconsOfIconFilesModulesWithoutIconsAndDamagedGroups) {
  // An icon file is shown as one icon with no resource name, and its caption comes from the file
  // name.
  const fs::path ico =
      Write("a.ico", test::IcoBuilder().AddBitmap(16, 16, 4).AddPng(48, 48).Build());
  RunResult r = Run({"icons", ico, "--json"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const json icon = json::parse(r.Out)["icons"];
  ASSERT_EQ(icon.size(), 1u);
  EXPECT_EQ(icon[0]["index"], 0);
  EXPECT_TRUE(icon[0]["name"].is_null());
  EXPECT_EQ(icon[0]["caption"], "a_0");
  EXPECT_EQ(icon[0]["images"].size(), 2u);

  // A module without icons gives an empty array, and the status stays 0.
  r = Run({"icons", Write("plain.dll", test::BuildPe({})), "--json"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(json::parse(r.Out)["icons"], json::array());

  GroupImage missing = BitmapImage(8, 8, 4);
  // The first group refers to an image that is not in the module. That group alone carries an
  // error with no images, and the second is still listed.
  missing.Missing = true;
  const fs::path damaged =
      Write("damaged.dll", test::IconModule({{u"1", {missing}}, {u"2", {BitmapImage(8, 8, 4)}}}));
  r = Run({"icons", damaged, "--json"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const json icons = json::parse(r.Out)["icons"];
  EXPECT_EQ(icons[0]["error"], "Invalid icon resource");
  EXPECT_EQ(icons[0]["images"], json::array());
  EXPECT_EQ(icons[1]["images"].size(), 1u);
  r = Run({"icons", damaged});
  EXPECT_NE(r.Out.find("    0  #1            damaged_0             error: Invalid icon resource\n"),
            std::string::npos)
      << r.Out;

  const fs::path fifo = FDir / "in" / "pipe.ico";
  // A FIFO passes an existence check, so both icons and extract must refuse it as not a regular
  // file.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::vector<std::string> &args :
       {std::vector<std::string>{"icons", fifo}, {"extract", fifo, "--all"}}) {
    r = Run(args); // would block if the pipe were read
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "glyx: " + fifo.string() + ": Not a regular file\n");
  }

  const fs::path text = Write("notes.txt", {'h', 'i'});
  // Unlike count, which gives 0 for such a file, icons treats a file that is neither a module nor
  // an icon file as an error.
  r = Run({"icons", text});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "glyx: " + text.string() + ": Invalid icon format\n");
}

TEST_F(ModuleCommands, IconsCaptionsComeFromTheStringsInTheUsersLanguage) {
  // Arabic first in the directory; English and German translations. String p names icon p, so
  // icon 1, without a string, is named after the file.
  std::vector<test::PeResource> strings =
      test::StringTables({{0, u"\u0645\u062C\u0644\u062F"}}, 0x0401);
  // The English (0x0409) and German (0x0407) string tables are appended after the Arabic (0x0401)
  // one, so the Arabic table stays first in the directory.
  for (const auto &[language, texts] :
       std::vector<std::pair<std::uint16_t, std::map<unsigned, std::u16string>>>{
           {0x0409, {{0, u"Folder"}, {2, u"Trash"}}},
           {0x0407, {{0, u"Ordner"}, {2, u"Papierkorb"}}}})
    for (test::PeResource &block : test::StringTables(texts, language))
      strings.push_back(std::move(block));
  const fs::path multi = Write("multi.dll", test::IconModule(LibraryGroups(), {}, strings));

  const auto captions = [&](const char *Lang) {
    // The locale is set only while this run lasts, so each call sees the language it names.
    const test::LocaleScope scope(nullptr, nullptr, Lang);
    const RunResult r = Run({"icons", multi, "--json"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    std::vector<std::string> out;
    const json listed = json::parse(r.Out);
    for (const json &icon : listed["icons"])
      out.push_back(icon["caption"]);
    return out;
  };
  EXPECT_EQ(captions("en_US.UTF-8"), (std::vector<std::string>{"Folder", "multi_1", "Trash"}));
  EXPECT_EQ(captions("de_DE.UTF-8"), (std::vector<std::string>{"Ordner", "multi_1", "Papierkorb"}));
  // No French table exists, and the captions fall back to the English strings, not to the Arabic
  // table that comes first.
  EXPECT_EQ(captions("fr_FR.UTF-8"), (std::vector<std::string>{"Folder", "multi_1", "Trash"}));
  // The Arabic table has only string 0, so icon 2 is also named after the file there.
  EXPECT_EQ(captions("ar_SA.UTF-8"),
            (std::vector<std::string>{"\u0645\u062C\u0644\u062F", "multi_1", "multi_2"}));
}

// ---- extract

TEST_F(ModuleCommands, ExtractWritesEachIconWithTheModulesImagesUnchanged) {
  const std::vector<IconGroup> groups = LibraryGroups();
  // Only the last dot starts the extension, so the output names keep my.icons as their stem.
  const fs::path dotted = Write("my.icons.dll", test::IconModule(groups));
  const fs::path out = FDir / "out dir";
  fs::create_directories(out);
  // This file already exists and must be replaced by icon 1 without failing the run.
  std::ofstream(out / "my.icons_1.ico") << "old content";

  const RunResult r = Run({"extract", dotted, "--all", "-o", out});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, (out / "my.icons_0.ico").string() + "\n" + (out / "my.icons_1.ico").string() +
                       "\n" + (out / "my.icons_2.ico").string() + "\n");

  // Position 0 is the named group: bitmaps byte for byte, the PNG image with the same pixels.
  const Bytes named = ReadFileBytes(out / "my.icons_0.ico");
  // Offset 4 of an icon file header holds its image count, here the named group's three images.
  ASSERT_EQ(GetLE(named.data() + 4, 2), 3u);
  EXPECT_EQ(IcoImage(named, 0), groups[1].Images[0].Data);
  EXPECT_EQ(IcoImage(named, 1), groups[1].Images[1].Data);
  // The PNG image is compared by its decoded pixels, not byte for byte.
  TPngImage written, stored;
  written.LoadFromBytes(IcoImage(named, 2));
  stored.LoadFromBytes(groups[1].Images[2].Data);
  EXPECT_TRUE(std::ranges::equal(written.Pixels(), stored.Pixels()));
  EXPECT_EQ(IcoImage(ReadFileBytes(out / "my.icons_1.ico"), 0), groups[2].Images[0].Data);
  EXPECT_EQ(IcoImage(ReadFileBytes(out / "my.icons_2.ico"), 0), groups[0].Images[0].Data);
  // Exactly three files means the old content was replaced in place and no temporary files remain.
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 3); // no debris
}

TEST_F(ModuleCommands, ExtractChosenIndexesAndIconFiles) {
  // Index 2 is asked for twice but written once, and the order is that of first mention.
  RunResult r = Run({"extract", FLib, "--index", "2", "--index", "0", "--index", "2"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "lib_2.ico\nlib_0.ico\n"); // into the current folder, each once
  EXPECT_TRUE(fs::exists(FDir / "lib_2.ico") && fs::exists(FDir / "lib_0.ico"));
  // Each --index takes one number, so the file may follow it.
  r = Run({"extract", "--index", "1", FLib});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "lib_1.ico\n");

  // An icon file is written as the icon container writes it.
  const Bytes ico = test::IcoBuilder().AddBitmap(16, 16, 4).AddBitmap(32, 32, 8).Build();
  const fs::path file = Write("pair.ico", ico);
  // The output folder and its parent do not exist yet and are created.
  r = Run({"extract", file, "--all", "-o", FDir / "new" / "folder"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, (FDir / "new" / "folder" / "pair_0.ico").string() + "\n");
  TKIcon icon;
  icon.LoadFromFile(file);
  // The expected bytes are what TKIcon saves after loading the same file, not the input bytes.
  EXPECT_EQ(ReadFileBytes(FDir / "new" / "folder" / "pair_0.ico"), test::SaveIcon(icon));
}

TEST_F(ModuleCommands, ExtractStopsAtTheFirstIconThatFailsAndKeepsWhatItWrote) {
  const fs::path out = FDir / "extracted";
  const fs::path text = Write("notes.txt", {'h', 'i'});
  const fs::path blocker = Write("blocker", {'x'});
  const fs::path emptyGroup = Write("empty.dll", test::IconModule({{u"1", {}}}));
  const fs::path emptyIco = Write("empty.ico", test::IcoBuilder().Build());
  struct Case {
    std::vector<std::string> Args;
    int Status;
    std::string Out, Err;
  };
  // Index 3 does not exist, since the module has groups 0 to 2, so lib_1.ico is written before the
  // failure.
  const Case cases[] = {
      {{"extract", FLib, "--index", "1", "--index", "3", "-o", out},
       1,
       (out / "lib_1.ico").string() + "\n",
       "glyx: " + FLib.string() + ": Invalid icon resource index\n"},
      {{"extract", text, "--all", "-o", out},
       1,
       "",
       "glyx: " + text.string() + ": Invalid icon format\n"},
      {{"extract", emptyGroup, "--all", "-o", out},
       1,
       "",
       "glyx: " + emptyGroup.string() + ": Icon 0 holds no image\n"},
      {{"extract", emptyIco, "--all", "-o", out},
       1,
       "",
       "glyx: " + emptyIco.string() + ": Invalid icon format\n"},
      {{"extract", FLib, "--index", "0", "-o", blocker}, 1, "", "glyx: " + blocker.string() + ": "},
      {{"extract", FLib, "-o", out}, 2, "", ""},
      {{"extract", FLib, "--all", "--index", "1"}, 2, "", ""},
      {{"extract", FLib, "--index", "-1"}, 2, "", ""},
  };
  for (const Case &c : cases) {
    const RunResult r = Run(c.Args);
    EXPECT_EQ(r.Status, c.Status) << r.Err;
    EXPECT_EQ(r.Out, c.Out);
    if (!c.Err.empty()) {
      // Only the start is compared, because the blocker case ends with a system message that may
      // vary.
      EXPECT_EQ(r.Err.substr(0, c.Err.size()), c.Err);
    }
  }
  // The regular file named as the output folder is left untouched.
  EXPECT_EQ(ReadText(blocker), "x");
  // Of all the cases, only the lib_1.ico written before the failed index remains in the output
  // folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);
}

} // namespace
} // namespace glyx
