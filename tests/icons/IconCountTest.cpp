// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The icon count of a file as the file list shows it, and the thumbnail limit from the GDI
// handle quota.
#include "icons/IconCount.h"
#include "icons/IconFormat.h"
#include "icons/OrderedIconCounter.h"
#include "platform/win/PeHeaders.h"
#include "support/IconResources.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using test::BitmapImage;
using test::Bytes;

// Five numbered icon groups count as five, and the cursor group beside them adds nothing. An icon
// or cursor file counts as one however many images it holds. Text, a bare MS-DOS program, an empty
// file and a module without resources count as zero, with no error. The three counting functions
// must agree on every case.
TEST(CountIcons, ModulesCountGroupsIconFilesOneAndAnythingElseNothing) {
  test::TempTree tree;
  std::vector<test::IconGroup> groups;
  for (int i = 1; i <= 5; ++i)
    groups.push_back({test::Number(i), {BitmapImage(16, 16, 4)}});
  groups.push_back({u"1", {BitmapImage(32, 32, 1)}, true}); // cursor groups do not count
  const fs::path dll = test::WriteFile(tree.Path("five.dll"), test::IconModule(groups));
  test::IcoBuilder sevenImages;
  // Seven images of sides 16 to 22 in one file, which still counts as one icon.
  for (int i = 0; i < 7; ++i)
    sevenImages.AddBitmap(16 + i, 16 + i, 4);
  const fs::path ico = test::WriteFile(tree.Path("seven.ico"), sevenImages.Build());
  const fs::path cur =
      test::WriteFile(tree.Path("a.cur"), test::IcoBuilder().Cursor().AddBitmap(32, 32, 1).Build());
  const fs::path text = tree.AddFile("notes.txt", "no icons here");
  // It starts with the MZ signature but has no PE header behind it, so it counts as zero, not as a
  // damaged module.
  const fs::path dos = tree.AddFile("dos.exe", "MZ an MS-DOS program without a PE header");
  // An empty file gives zero with no error. A header that lists no images gives an error instead,
  // as the next test shows.
  const fs::path zero = tree.AddFile("zero.ico", "");
  const fs::path noIcons = test::WriteFile(tree.Path("plain.dll"), test::BuildPe({}));

  const std::pair<fs::path, int> cases[] = {
      {dll, 5}, {ico, 1}, {cur, 1}, {text, 0}, {dos, 0}, {zero, 0}, {noIcons, 0},
  };
  for (const auto &[file, count] : cases) {
    const TIconCount counted = CountIcons(file);
    EXPECT_EQ(counted.Icons, count) << file;
    // An empty Error is what tells these zeros apart from the failures of the next test.
    EXPECT_EQ(counted.Error, "") << file;
    EXPECT_EQ(CountFileIcons(file), count) << file;
    // Only the module gives a count through CountModuleIcons; the icon and cursor files give 0
    // there.
    EXPECT_EQ(CountModuleIcons(file), file == dll ? 5 : 0) << file;
  }
}

// The bytes of a module whose resource directory's root table claims more entries than the file
// holds.
Bytes WithDamagedResourceDirectory(Bytes Module) {
  // Maps the first 16 bytes at the resource RVA, which is the size of a resource directory table.
  const PeHeaders headers(Module);
  const auto root = headers.MapRva(headers.ResourceRva(), 16);
  // The mapped span is taken to lie inside Module, so its distance from the start is the file
  // offset of the table.
  const std::size_t at = static_cast<std::size_t>(root->data() - Module.data());
  // In a resource directory table the count of numbered entries is the little-endian 16-bit field
  // at bytes 14 and 15. 0xFFFF claims 65535 entries of 8 bytes each, far more than the file holds.
  Module[at + 14] = Module[at + 15] = 0xFF; // numbered entries
  return Module;
}

// Each failure gives Icons 0 together with its own message, so a caller can tell a file that
// cannot be read from one without icons.
TEST(CountIcons, FilesThatCannotBeCountedAreErrorsNotZero) {
  test::TempTree tree;
  const Bytes ico = test::IcoBuilder().AddBitmap(16, 16, 4).AddBitmap(32, 32, 32).Build();
  // The header still says two images, but the bytes stop where the second directory entry would
  // begin.
  Bytes truncated(ico.begin(), ico.begin() + IconFormat::DirectoryEntryAt(1)); // entry 2 cut off
  Bytes outside = ico;
  // Byte 3 is the most significant byte of the little-endian offset, so the offset becomes at
  // least 0x7F000000.
  outside[IconFormat::DirectoryEntryAt(0) + IconFormat::EntryOffsetAt + 3] =
      0x7F; // far beyond the end
  const fs::path fifo = tree.Path("pipe.ico");
  // Opening a FIFO for reading blocks until a writer appears, so this case would hang if
  // CountIcons opened it instead of rejecting it first.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  const std::pair<fs::path, std::string> cases[] = {
      {test::WriteFile(tree.Path("damaged.dll"),
                       WithDamagedResourceDirectory(
                           test::IconModule({{test::Number(1), {BitmapImage(16, 16, 4)}}}))),
       "Damaged module: Invalid resource directory"},
      {test::WriteFile(tree.Path("truncated.ico"), truncated),
       "Damaged icon file: the icon directory is truncated"},
      {test::WriteFile(tree.Path("outside.ico"), outside),
       "Damaged icon file: image 1 lies outside the file"},
      {test::WriteFile(tree.Path("empty.ico"), test::IcoBuilder().Build()), "Invalid icon format"},
      {fifo, "Not a regular file"},
      {tree.Root(), "Is a directory"},
      {tree.Path("missing.dll"), "No such file or directory"},
  };
  for (const auto &[file, error] : cases) {
    const TIconCount counted = CountIcons(file);
    EXPECT_EQ(counted.Icons, 0) << file;
    EXPECT_EQ(counted.Error, error) << file;
  }
}

// File i holds i % 4 + 1 groups, except every fifth (i % 5 == 4), which is the single byte 'x' and
// counts 0. For example, file 7 gives 4 and file 9 gives 0. Each worker count, including 0, must
// deliver all 300 results in the order the files were added.
TEST(OrderedIconCounter, DeliversEveryCountInTheOrderAdded) {
  test::TempTree tree;
  std::vector<fs::path> files;
  for (int i = 0; i < 300; ++i) {
    std::vector<test::IconGroup> groups;
    for (int g = 0; g <= i % 4; ++g)
      groups.push_back({test::Number(g + 1), {BitmapImage(16, 16, 4)}});
    files.push_back(test::WriteFile(tree.Path(std::to_string(i) + ".dll"),
                                    i % 5 == 4 ? Bytes{'x'} : test::IconModule(groups)));
  }
  for (const unsigned workers : {0u, 1u, 4u}) {
    std::vector<std::pair<int, int>> delivered; // file number, icons
    TOrderedIconCounter<int> counter(
        [&](int &Number, const TIconCount &Count) { delivered.emplace_back(Number, Count.Icons); },
        workers);
    for (int i = 0; i < static_cast<int>(files.size()); ++i)
      counter.Add(files[static_cast<std::size_t>(i)], i);
    counter.Finish();
    // By the time Finish returns, every file must have been delivered.
    ASSERT_EQ(delivered.size(), files.size()) << workers;
    for (int i = 0; i < static_cast<int>(files.size()); ++i)
      EXPECT_EQ(delivered[static_cast<std::size_t>(i)],
                std::make_pair(i, i % 5 == 4 ? 0 : i % 4 + 1))
          << workers;
  }
}

// Two workers with 500 queued files, so most are still waiting when Cancel is called.
TEST(OrderedIconCounter, CancelForgetsTheFilesStillQueued) {
  test::TempTree tree;
  const fs::path ico =
      test::WriteFile(tree.Path("a.ico"), test::IcoBuilder().AddBitmap(16, 16, 4).Build());
  int delivered = 0;
  TOrderedIconCounter<int> counter([&](int &, const TIconCount &) { ++delivered; }, 2);
  for (int i = 0; i < 500; ++i)
    counter.Add(ico, i);
  counter.Cancel();
  // Some results may already have arrived before the cancel, so the check compares against the
  // count at this point, not against 0.
  const int beforeFinish = delivered;
  counter.Finish();
  EXPECT_EQ(delivered, beforeFinish);
  EXPECT_EQ(counter.Waiting(), 0u);
  // After a cancel, one more file is counted and delivered exactly once.
  counter.Add(ico, 0); // still usable after a cancel
  counter.Finish();
  EXPECT_EQ(delivered, beforeFinish + 1);
}

} // namespace
} // namespace glyx
