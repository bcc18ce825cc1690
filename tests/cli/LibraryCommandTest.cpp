// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx library create, add, remove and list, run as the built program on modules made by the
// test builders.
#include "support/IcoBuilder.h"
#include "support/IconResources.h"
#include "support/NeBuilder.h"
#include "support/RunProgram.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sys/stat.h>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::BitmapImage;
using test::Bytes;
using test::ReadText;
using test::RunResult;

class LibraryCommand : public testing::Test {
protected:
  void SetUp() override {
    // Three icons; the second has only a 256-pixel image, which the classic rule cannot store.
    Write("app.exe",
          test::IconModule({{u"1", {BitmapImage(16, 16, 4, 1), BitmapImage(32, 32, 8, 2)}},
                            {u"2", {test::PngImage(256, 256, 3)}},
                            {u"3", {BitmapImage(48, 48, 32, 4)}}}));
    Write("one.dll", test::IconModule({{u"7", {BitmapImage(24, 24, 4, 5)}}}));
  }

  fs::path Write(const std::string &Name, const Bytes &Data) {
    return test::WriteFile(tree.Path(Name), Data);
  }

  RunResult Run(const std::vector<std::string> &Args) { return test::RunGlyx(Args, tree.Root()); }

  json List() {
    const RunResult r = Run({"library", "list", "lib.icl", "--json"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    return json::parse(r.Out);
  }

  test::TempTree tree;
};

TEST_F(LibraryCommand, CreateAddRemoveAndList) {
  RunResult r = Run({"library", "create", "lib.icl", "app.exe"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Out.find("created lib.icl: 3 icons added"), std::string::npos) << r.Out;
  EXPECT_EQ(r.Err, "");
  EXPECT_NE(r.Out.find("Library lib.icl saved: "), std::string::npos) << r.Out;

  json list = List();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]["group"], "1");
  EXPECT_EQ(list[0]["caption"], "app_0");
  EXPECT_EQ(list[0]["images"].size(), 2u);
  EXPECT_EQ(list[0]["images"][1]["width"], 32);
  EXPECT_EQ(list[0]["images"][1]["bits"], 8);
  EXPECT_EQ(list[1]["images"][0]["width"], 256); // kept as stored
  EXPECT_EQ(list[2]["caption"], "app_2");

  r = Run({"library", "add", "lib.icl", "one.dll:0", "app.exe:2"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Out.find("updated lib.icl: 2 icons added"), std::string::npos) << r.Out;
  EXPECT_TRUE(fs::exists(tree.Path("lib.~icl")));
  list = List();
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[4]["group"], "5");
  // The added icons keep their captions at their own positions.
  EXPECT_EQ(list[3]["caption"], "one_0");
  EXPECT_EQ(list[4]["caption"], "app_2");

  r = Run({"library", "remove", "lib.icl", "0"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "removed icon 0 from lib.icl\n");
  list = List();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0]["group"], "2");
  EXPECT_EQ(list[0]["caption"], "app_1"); // the captions behind the removed icon moved up

  r = Run({"library", "list", "lib.icl"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Out.find("group 2"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("24x24x4"), std::string::npos) << r.Out;
}

TEST_F(LibraryCommand, ConcurrentAddsKeepEveryIcon) {
  ASSERT_EQ(Run({"library", "create", "lib.icl", "one.dll"}).Status, 0);
  // Two adds at once, three times over: each waits for the other instead of overwriting it.
  const std::string both = "\"$0\" library add lib.icl app.exe & p=$!; "
                           "\"$0\" library add lib.icl one.dll; s=$?; wait $p && exit $s";
  for (int round = 0; round < 3; ++round) {
    const RunResult r = test::RunProgram("/bin/sh", {"-c", both, test::GlyxProgram().string()},
                                         tree.Root(), test::StartIn::WorkDir);
    ASSERT_EQ(r.Status, 0) << r.Err;
  }
  EXPECT_EQ(List().size(), 1u + 3 * (3 + 1));
}

TEST_F(LibraryCommand, ErrorsNameTheFileAndWriteNothing) {
  const struct {
    std::vector<std::string> Args;
    std::string Err;
  } cases[] = {
      {{"library", "create", "lib.icl", "missing.dll"}, "glyx: missing.dll: No such file\n"},
      {{"library", "create", "lib.icl", "folder"}, "glyx: folder: Is a directory\n"},
      {{"library", "create", "lib.icl", "folder:0"}, "glyx: folder: Is a directory\n"},
      {{"library", "create", "lib.icl", "pipe"}, "glyx: pipe: Not a regular file\n"},
      {{"library", "add", "lib.icl", "/dev/null:0"}, "glyx: /dev/null: Not a regular file\n"},
      {{"library", "remove", "lib.icl", "5"}, "glyx: lib.icl: No icon at index 5\n"},
      {{"library", "list", "notes.txt"}, "glyx: notes.txt: Invalid DOS signature\n"},
      {{"library", "add", "notes.txt", "one.dll"}, "glyx: notes.txt: Invalid DOS signature\n"},
      {{"library", "create", "lib.icl", "one.dll:99999999"},
       "glyx: one.dll: Invalid icon resource index (nothing written)\n"},
      {{"library", "add", "lib.icl", "icon.ico:1"},
       "glyx: icon.ico: Invalid icon resource index (nothing written)\n"},
  };
  tree.AddFile("notes.txt", "text");
  tree.AddFolder("folder");
  ASSERT_EQ(::mkfifo(tree.Path("pipe").c_str(), 0600), 0);
  Write("icon.ico", test::IcoBuilder().AddBitmap(16, 16, 4).Build());
  ASSERT_EQ(Run({"library", "create", "lib.icl", "one.dll"}).Status, 0);
  const std::string before = ReadText(tree.Path("lib.icl"));
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Args[1]);
    const RunResult r = Run(c.Args);
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, c.Err);
    EXPECT_EQ(ReadText(tree.Path("lib.icl")), before);
    EXPECT_EQ(ReadText(tree.Path("notes.txt")), "text");
  }

  // A source that is neither a module nor an icon file stops the command before anything
  // is written.
  tree.AddFile("broken.dll", "MZ but nothing else");
  const RunResult r = Run({"library", "create", "lib.icl", "one.dll", "broken.dll:0"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("glyx: broken.dll: "), std::string::npos) << r.Err;
  EXPECT_NE(r.Err.find("(nothing written)"), std::string::npos) << r.Err;
  EXPECT_EQ(ReadText(tree.Path("lib.icl")), before);
}

// Under the classic rule icons whose images are all 256 pixels high cannot enter a library:
// each is named, and a run that adds nothing at all fails and touches neither the library nor
// its backup.
TEST_F(LibraryCommand, NothingAddedIsAnErrorAndWritesNothing) {
  Write("big.ico", test::IcoBuilder().AddPng(256, 256).Build());
  RunResult r = Run({"library", "create", "--classic", "lib.icl", "big.ico", "app.exe:1"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "glyx: big.ico: icon 0 (big_0) left out: no image smaller than 255 pixels\n"
                   "glyx: app.exe: icon 1 (app_1) left out: no image smaller than 255 pixels\n"
                   "glyx: lib.icl: No icon added (nothing written)\n");
  EXPECT_FALSE(fs::exists(tree.Path("lib.icl")));

  ASSERT_EQ(Run({"library", "create", "lib.icl", "one.dll"}).Status, 0);
  ASSERT_EQ(Run({"library", "add", "lib.icl", "app.exe:0"}).Status, 0); // a backup now exists
  const std::string library = ReadText(tree.Path("lib.icl"));
  const std::string backup = ReadText(tree.Path("lib.~icl"));
  for (const std::string verb : {"create", "create", "add"}) {
    SCOPED_TRACE(verb);
    r = Run({"library", verb, "--classic", "lib.icl", "big.ico"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(ReadText(tree.Path("lib.icl")), library);
    EXPECT_EQ(ReadText(tree.Path("lib.~icl")), backup);
  }

  r = Run({"library", "add", "--classic", "lib.icl", "big.ico", "one.dll"});
  EXPECT_EQ(r.Status, 0) << "one icon was added";
  EXPECT_EQ(List().size(), 3u);
}

// Icons that would pass the 16-bit numbers of a library's groups or images, or its size, are
// refused before anything is written, naming how many fit; library and backup stay as they were.
TEST_F(LibraryCommand, IconsBeyondWhatALibraryHoldsAreRefusedWholly) {
  Write("three.ico",
        test::IcoBuilder().AddBitmap(16, 16, 4).AddBitmap(32, 32, 4).AddBitmap(48, 48, 4).Build());
  test::GroupImage lastImage = BitmapImage(16, 16, 4, 6);
  lastImage.ImageId = 65534;
  const struct {
    std::string What;
    Bytes Library;
  } cases[] = {
      {"image numbers", test::IconModule({{u"1", {lastImage}}})},
      {"group numbers", test::IconModule({{u"65535", {BitmapImage(16, 16, 4, 7)}}})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.What);
    Write("lib.icl", c.Library);
    Write("lib.~icl", Bytes{1, 2, 3});
    const RunResult r = Run({"library", "add", "lib.icl", "one.dll", "three.ico"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, c.What == "image numbers"
                         ? "glyx: lib.icl: only the first 1 of 2 icons fit into one library (at "
                           "most 65535 icons, 65535 images and 128 MB) (nothing written)\n"
                         : "glyx: lib.icl: only the first 0 of 2 icons fit into one library (at "
                           "most 65535 icons, 65535 images and 128 MB) (nothing written)\n");
    EXPECT_EQ(ReadText(tree.Path("lib.icl")), std::string(c.Library.begin(), c.Library.end()));
    EXPECT_EQ(ReadText(tree.Path("lib.~icl")), std::string("\1\2\3", 3));
  }
}

// Captions come from files: the text listing shows their control characters escaped (a
// 16-bit library's names could retitle the terminal), and the JSON listing replaces what is no
// text (an unpaired surrogate from a file name) instead of failing.
TEST_F(LibraryCommand, ListShowsCaptionsSafely) {
  Write("old16.icl", test::IconNeModule({{u"\x1b]0;owned\x07", {BitmapImage(16, 16, 4, 1)}}}));
  ASSERT_EQ(Run({"library", "create", "lib.icl", "old16.icl"}).Status, 0);
  RunResult r = Run({"library", "list", "lib.icl"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Out.find("\"\\x1b]0;owned\\x07\""), std::string::npos) << r.Out;
  EXPECT_EQ(r.Out.find('\x1b'), std::string::npos);

  const std::string surrogate = "half\xED\xA0\x80.ico"; // U+D800 alone, as a name may hold it
  Write(surrogate, test::IcoBuilder().AddBitmap(16, 16, 4).Build());
  ASSERT_EQ(Run({"library", "create", "lib.icl", surrogate}).Status, 0);
  r = Run({"library", "list", "lib.icl", "--json"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(json::parse(r.Out)[0]["caption"], "half\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD_0");
}

// A cursor, sound as it is, is left out as a cursor, not as a damaged icon.
TEST_F(LibraryCommand, ACursorIsLeftOutAsACursor) {
  Write("pointer.cur", test::IcoBuilder().Cursor().AddBitmap(32, 32, 4).HotSpot(1, 2).Build());
  const RunResult r = Run({"library", "create", "lib.icl", "pointer.cur"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "glyx: pointer.cur: icon 0 (pointer_0) left out: a cursor; cursors do not go "
                   "into icon libraries\nglyx: lib.icl: No icon added (nothing written)\n");
}

// By default every image is kept; the classic rule names each image it takes out of an icon.
TEST_F(LibraryCommand, LargeImagesAreKeptUnlessClassicIsAsked) {
  Write("mixed.ico", test::IcoBuilder().AddBitmap(32, 32, 8).AddPng(256, 256).Build());
  RunResult r = Run({"library", "create", "lib.icl", "mixed.ico", "app.exe:1"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Err, "");
  auto icons = List();
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_EQ(icons[0]["images"].size(), 2u);
  EXPECT_EQ(icons[1]["images"][0]["width"], 256);

  r = Run({"library", "create", "--classic", "lib.icl", "mixed.ico"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Err, "glyx: mixed.ico: icon 0 (mixed_0): image 256x256 32 bpp PNG left out\n");
  EXPECT_EQ(List()[0]["images"].size(), 1u);
}

} // namespace
} // namespace glyx
