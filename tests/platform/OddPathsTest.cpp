// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the writer and the readers do with paths that are not plain regular files: links,
// pipes, devices, folders, read-only files, very long names and leftovers of killed runs; and
// the edit lock that serialises two writers of one file.
#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileLock.h"
#include "platform/rtl/Streams.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>

namespace glyx {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path &File) {
  const std::vector<std::uint8_t> bytes = ReadFileBytes(File);
  return {bytes.begin(), bytes.end()};
}

void WriteText(const fs::path &File, const std::string &Text) {
  WriteFileAtomically(File, [&](TStream &s) {
    s.WriteBuffer(Text.data(), static_cast<std::int64_t>(Text.size()));
  });
}

std::string ErrorOf(const std::function<void()> &Work) {
  try {
    Work();
  } catch (const std::exception &e) {
    return e.what();
  }
  return "";
}

class OddPaths : public ::testing::Test {
protected:
  test::TempTree tree;
  const fs::path dir = tree.Root();
};

TEST_F(OddPaths, ASymbolicLinkIsWrittenThroughAndStaysALink) {
  tree.AddFile("real/target.ico", "old");
  const fs::path link = tree.AddSymlink("link.ico", "real/target.ico");
  WriteText(link, "new");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Read(dir / "real/target.ico"), "new");
  // A dangling link creates the file it names.
  const fs::path dangling = tree.AddSymlink("dangling.ico", "made.ico");
  WriteText(dangling, "made");
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(Read(dir / "made.ico"), "made");
}

TEST_F(OddPaths, OutputsThatAreNoRegularWritableFileAreRefused) {
  const fs::path fifo = dir / "fifo", folder = tree.AddFolder("folder");
  const fs::path readOnly = tree.AddFile("read-only.ico", "keep");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
  struct Case {
    fs::path Path;
    std::string Reason;
  };
  std::vector<Case> cases{{fifo, "Not a regular file"},
                          {folder, "Is a directory"},
                          {readOnly, "The file is read-only"}};
  const fs::path device = dir / "device";
  if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0)
    cases.push_back({device, "Not a regular file"}); // else not permitted here: skipped
  for (const Case &c : cases) {
    const std::string error = ErrorOf([&] { WriteText(c.Path, "x"); });
    EXPECT_NE(error.find(c.Reason), std::string::npos) << c.Path << ": " << error;
    EXPECT_NE(error.find(c.Path.string()), std::string::npos) << error;
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(Read(readOnly), "keep");
}

TEST_F(OddPaths, InputsThatAreNoRegularFileAreRefusedAtOnce) {
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  for (const auto &[path, reason] : {std::pair{fifo, "Not a regular file"},
                                     std::pair{tree.AddFolder("folder"), "Is a directory"}}) {
    const std::string error = ErrorOf([&] { TFileStream(path, fmOpenRead); });
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
}

TEST_F(OddPaths, StaleTemporariesOfKilledRunsAreRemovedAndLongNamesWork) {
  const std::string name(255, 'n');
  const fs::path target = dir / name;

  // At the first write into a folder, a temporary of a run that no longer exists goes (whatever
  // its target); one of a running writer stays.
  const std::string prefix = "." + std::string(255 - 24, 'n') + ".~glyx";
  const fs::path stale = tree.AddFile(prefix + "999999999-abcdef", "partial");
  const fs::path otherStale = tree.AddFile(".other.icl.~glyx999999999-abcdef", "partial");
  const fs::path running = tree.AddFile(prefix + std::to_string(::getpid()) + "-abcdef", "busy");
  WriteText(target, "first");
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_FALSE(fs::exists(otherStale));
  EXPECT_TRUE(fs::exists(running));
  EXPECT_EQ(Read(target), "first");
  WriteText(target, "second");
  EXPECT_EQ(Read(target), "second");
}

TEST_F(OddPaths, TheBackupStepRunsOnlyAfterACompleteWrite) {
  const fs::path target = tree.AddFile("lib.icl", "old");
  bool backedUp = false;
  EXPECT_THROW(WriteFileAtomically(
                   target, [](TStream &) { throw EWriteError("No space left on device"); },
                   TFlush::Always, [&] { backedUp = true; }),
               EWriteError);
  EXPECT_FALSE(backedUp);
  EXPECT_THROW(WriteFileAtomically(
                   target, [](TStream &s) { s.WriteBuffer("new", 3); }, TFlush::Always,
                   [] { throw EWriteError("backup failed"); }),
               EWriteError);
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);
}

TEST_F(OddPaths, TheEditLockMakesASecondWriterWaitAndThenGiveUp) {
  const fs::path lib = tree.AddFile("lib.icl", "0");
  std::string error;
  {
    const TFileEditLock held(lib);
    error = ErrorOf([&] { TFileEditLock(lib, std::chrono::milliseconds(100)); });
  }
  EXPECT_NE(error.find("is being changed by another program"), std::string::npos) << error;

  // Writers that each add one to the number never lose an increment, although every save
  // replaces the file the others are waiting on.
  const auto increment = [&] {
    for (int i = 0; i < 20; ++i) {
      const TFileEditLock lock(lib);
      WriteText(lib, std::to_string(std::stoi(Read(lib)) + 1));
    }
  };
  std::thread a(increment), b(increment);
  a.join();
  b.join();
  EXPECT_EQ(Read(lib), "40");
}

} // namespace
} // namespace glyx
