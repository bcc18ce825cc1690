// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/rtl/FileLock.h"
#include "platform/rtl/Streams.h"
#include "support/IconResources.h"
#include "support/PeBuilder.h"
#include "support/RunProgram.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <future>
#include <map>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace glyx {
namespace {

namespace fs = std::filesystem;

// Fixture that writes a library with two resources into a temporary folder; Run starts glyx with
// that folder as its working directory, so relative paths in the tests resolve there.
class PeCommand : public ::testing::Test {
protected:
  void SetUp() override {
    test::PeOptions options;
    // The .text section goes before the resources and .reloc after them, which is why the listing
    // test expects three sections with .text first and .reloc present.
    options.Before = {{".text", std::vector<std::uint8_t>(0x300, 0x90), 0x60000020}};
    options.After = {{".reloc", std::vector<std::uint8_t>(0x10, 1), 0x42000040, 5}};
    Library = Folder / "lib.icl";
    // The first resource is type 16 with 712 bytes in language 1033; the second is a type 10
    // resource named NOTE holding the five bytes of "hello".
    TMemoryStream(test::BuildPe({{u"16", u"1", 1033, std::vector<std::uint8_t>(712, 3), 1252},
                                 {u"10", u"NOTE", 0, {'h', 'e', 'l', 'l', 'o'}, 1252}},
                                options))
        .SaveToFile(Library);
  }

  test::RunResult Run(const std::vector<std::string> &Args) { return test::RunGlyx(Args, Folder); }

  test::TempTree FTree;
  // Members initialise in declaration order, so FTree must stay declared above Folder, or Root()
  // would be called on an unbuilt tree.
  const fs::path Folder = FTree.Root();
  fs::path Library;
};

TEST_F(PeCommand, ListsSectionsAndResourcesAsJson) {
  const test::RunResult r = Run({"pe", "--json", Library});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const auto json = nlohmann::json::parse(r.Out);
  ASSERT_EQ(json["sections"].size(), 3u);
  EXPECT_EQ(json["sections"][0]["name"], ".text");
  EXPECT_EQ(json["sections"][0]["virtualAddress"], 0x1000);
  EXPECT_EQ(json["sections"][0]["rawOffset"], 0x200);
  EXPECT_EQ(json["sections"][0]["characteristics"], 0x60000020);
  ASSERT_EQ(json["resources"].size(), 2u);
  // NOTE is built second but listed first, so the listing is not in insertion order.
  EXPECT_EQ(json["resources"][0], nlohmann::json({{"type", "10"},
                                                  {"name", "NOTE"},
                                                  {"language", 0},
                                                  {"codePage", 1252},
                                                  {"size", 5},
                                                  {"class", "TAnsiResourceDetails"}}));
  EXPECT_EQ(json["resources"][1]["language"], 1033);
  EXPECT_EQ(json["resources"][1]["size"], 712);

  const test::RunResult text = Run({"pe", Library});
  EXPECT_EQ(text.Status, 0);
  EXPECT_NE(text.Out.find("3 sections, 2 resources"), std::string::npos) << text.Out;
  EXPECT_NE(text.Out.find(".reloc"), std::string::npos);
}

TEST_F(PeCommand, ResourcesAreListedWithTheirOwnClasses) {
  std::vector<test::PeResource> more = test::StringTables({{0, u"Folder"}});
  const fs::path module = Folder / "icons.dll";
  TMemoryStream(test::IconModule({{u"1", {test::BitmapImage(16, 16, 4)}}}, {}, more))
      .SaveToFile(module);
  const test::RunResult r = Run({"pe", "--json", module});
  ASSERT_EQ(r.Status, 0) << r.Err;
  std::map<std::string, std::string> classes;
  const auto json = nlohmann::json::parse(r.Out);
  for (const auto &resource : json["resources"])
    classes[resource["type"]] = resource["class"];
  EXPECT_EQ(classes, (std::map<std::string, std::string>{{"14", "TIconGroupResourceDetails"},
                                                         {"3", "TIconResourceDetails"},
                                                         {"6", "TStringResourceDetails"}}));
}

// The first resave to first.dll goes to a new file. Saving first.dll again as second.dll must give
// identical bytes. Saving back over first.dll must leave first.~dll behind, while second.dll, only
// ever read, gets no backup.
TEST_F(PeCommand, ResaveKeepsABackupAndIsStable) {
  const fs::path first = Folder / "first.dll", second = Folder / "second.dll";
  ASSERT_EQ(Run({"pe", Library, "--resave", first}).Status, 0);
  ASSERT_EQ(Run({"pe", first, "--resave", second}).Status, 0);
  EXPECT_EQ(ReadFileBytes(first), ReadFileBytes(second));
  ASSERT_EQ(Run({"pe", second, "--resave", first}).Status, 0);
  EXPECT_TRUE(fs::exists(Folder / "first.~dll"));
  EXPECT_FALSE(fs::exists(Folder / "second.~dll"));
}

// A resave in place waits for another program's edit of the file and reads what that edit left,
// so the other program's change is not overwritten with the older content.
TEST_F(PeCommand, ResaveInPlaceWaitsForAnotherEdit) {
  const fs::path edited = Folder / "edited.icl";
  TMemoryStream(test::IconModule({{u"1", {test::BitmapImage(16, 16, 4)}},
                                  {u"2", {test::BitmapImage(32, 32, 8)}}}))
      .SaveToFile(edited);
  std::future<test::RunResult> resave;
  {
    // The lock stands for the other program's edit. It is held until the end of this block, after
    // the rename, so glyx cannot finish reading before the edit is saved.
    const TFileEditLock otherProgram(Library);
    // The other program's edit is saved once glyx has opened the file to wait for its lock.
    const int opened = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(opened, 0);
    ASSERT_GE(::inotify_add_watch(opened, Library.c_str(), IN_OPEN), 0);
    // glyx runs on its own thread because it blocks on the lock, and this thread must go on to
    // make the edit and release the lock.
    resave = std::async(std::launch::async, [&] {
      return Run({"pe", Library, "--resave", Library});
    });
    pollfd waiting{opened, POLLIN, 0};
    EXPECT_EQ(::poll(&waiting, 1, 10000), 1) << "glyx never opened the file";
    ::close(opened);
    // The rename swaps in the two-group module under the same path while the lock is still held.
    fs::rename(edited, Library); // the other program's edit, saved as a safe save does
  }
  ASSERT_EQ(resave.get().Status, 0);
  const test::RunResult listed = Run({"pe", "--json", Library});
  ASSERT_EQ(listed.Status, 0) << listed.Err;
  const auto resources = nlohmann::json::parse(listed.Out)["resources"];
  int groups = 0;
  for (const auto &resource : resources)
    groups += resource["type"] == "14";
  // Only the renamed module has two icon groups (type 14), so any other count means glyx wrote
  // back what it read before the edit.
  EXPECT_EQ(groups, 2) << "the resave overwrote the other program's edit";
}

TEST_F(PeCommand, ReportsErrorsAboutTheFile) {
  const fs::path wide = Folder / "wide.dll";
  test::PeOptions pe64;
  pe64.Pe64 = true;
  // A 64-bit image with no resources is refused as an invalid Windows image.
  TMemoryStream(test::BuildPe({}, pe64)).SaveToFile(wide);
  const test::RunResult r = Run({"pe", wide});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "glyx: " + wide.string() + ": Invalid Windows Image\n");

  const test::RunResult missing = Run({"pe", Folder / "missing.dll"});
  EXPECT_EQ(missing.Status, 1);
  // Status 2 marks a misused command line: no file given, or --json combined with --resave. Status
  // 1 is kept for errors about the file itself.
  EXPECT_EQ(Run({"pe"}).Status, 2);
  EXPECT_EQ(Run({"pe", Library, "--json", "--resave", "x.dll"}).Status, 2);
}

} // namespace
} // namespace glyx
