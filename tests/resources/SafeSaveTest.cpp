// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "resources/PEResourceModule.h"
#include "support/PeBuilder.h"
#include "support/TempTree.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Each test gets a new temporary folder; Folder is its root, and the folder is removed with the
// tree.
class SafeSave : public ::testing::Test {
protected:
  // Some tests take the write permission away; the folder must be removable again.
  void TearDown() override { fs::permissions(Folder, fs::perms::owner_all, fs::perm_options::add); }
  // Sets up a previous file or backup from given bytes.
  static void Write(const fs::path &File, const Bytes &Content) {
    TMemoryStream(Content).SaveToFile(File);
  }
  // A module loaded from a small library, with one more resource so its bytes differ.
  static std::unique_ptr<TPEResourceModule> ChangedModule(std::size_t Extra = 16) {
    auto module = std::make_unique<TPEResourceModule>();
    module->DecodeImage(test::BuildPe({{u"16", u"1", 1033, Bytes(64, 1), 1252}}));
    // The added resource makes the count 2. Extra sets its size, so two saves with different Extra
    // values write different bytes.
    module->AddResource(TResourceDetails::Create(module.get(), 0, u"1", u"14", Bytes(Extra, 7)));
    return module;
  }
  // The names are sorted, so comparisons do not depend on the order the directory iterator
  // returns.
  std::vector<std::string> FolderContent() const {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(Folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  test::TempTree FTree;
  // This works only because FTree is declared before Folder and so is built first.
  const fs::path Folder = FTree.Root();
};

TEST_F(SafeSave, ReplacingKeepsTheOldFileAsBackup) {
  const fs::path lib = Folder / "lib.icl";
  const Bytes previous = test::BuildPe({{u"16", u"1", 1033, Bytes(8, 2), 1252}});
  Write(lib, previous);
  auto module = ChangedModule();
  // Marks the module dirty so the test can show that a successful save clears the flag.
  module->GetResourceDetails(0).SetDirty(true);
  module->SaveToFile(lib);
  EXPECT_FALSE(module->Dirty());
  // The backup name inserts "~" after the dot of the extension, so lib.icl gets lib.~icl.
  EXPECT_EQ(ReadFileBytes(Folder / "lib.~icl"), previous);
  TPEResourceModule reloaded;
  reloaded.LoadFromFile(lib);
  EXPECT_EQ(reloaded.ResourceCount(), 2);
  // Only the file and its backup remain, with no leftover temporary file.
  EXPECT_EQ(FolderContent(), (std::vector<std::string>{"lib.icl", "lib.~icl"}));
}

// With the file missing, its backup may be the only copy left: it is replaced only by a newer
// backup, when the new file itself is replaced.
TEST_F(SafeSave, ANewFileKeepsALoneBackupUntilItIsReplaced) {
  // The folder name contains a dot, but the backup name is still made from the file name: "lib"
  // has no extension, so its backup is "lib.~".
  fs::create_directories(Folder / "x.y");
  const fs::path lib = Folder / "x.y" / "lib";
  Write(Folder / "x.y" / "lib.~", Bytes{1, 2, 3});
  ChangedModule()->SaveToFile(lib);
  EXPECT_TRUE(fs::exists(lib));
  // There was no previous file to keep, so the lone backup is left as it was.
  EXPECT_EQ(ReadFileBytes(Folder / "x.y" / "lib.~"), (Bytes{1, 2, 3}));
  const Bytes first = ReadFileBytes(lib);
  ChangedModule(32)->SaveToFile(lib);
  // The second save replaces an existing file, so the backup now holds the bytes of the first
  // save.
  EXPECT_EQ(ReadFileBytes(Folder / "x.y" / "lib.~"), first);
}

// Each failure leaves the previous file, and the previous backup, byte for byte.
void ExpectUntouched(const fs::path &Lib, const Bytes &Previous, const fs::path &Backup,
                     const Bytes &PreviousBackup) {
  EXPECT_EQ(ReadFileBytes(Lib), Previous);
  EXPECT_EQ(ReadFileBytes(Backup), PreviousBackup);
}

TEST_F(SafeSave, AnExceptionWhileWritingLeavesThePreviousFile) {
  struct TFailsMidway : TPEResourceModule {
    // SaveToBytes throws before any bytes exist, so SaveToFile must fail without touching either
    // file.
    Bytes SaveToBytes() override { throw EWriteError(); }
  };
  const fs::path lib = Folder / "lib.icl", backup = Folder / "lib.~icl";
  const Bytes previous(500, 5), previousBackup(100, 6);
  Write(lib, previous);
  Write(backup, previousBackup);
  TFailsMidway module;
  EXPECT_THROW(module.SaveToFile(lib), EWriteError);
  ExpectUntouched(lib, previous, backup, previousBackup);
  EXPECT_EQ(FolderContent(), (std::vector<std::string>{"lib.icl", "lib.~icl"}));
}

TEST_F(SafeSave, AModuleWithoutAnImageIsRefused) {
  // A module that never decoded an image has nothing to save. It raises EPEException and creates
  // no file.
  TPEResourceModule module;
  EXPECT_THROW(module.SaveToFile(Folder / "lib.dll"), EPEException);
  EXPECT_TRUE(FolderContent().empty());
}

TEST_F(SafeSave, ARefusedLayoutWritesNothing) {
  test::PeOptions options;
  // options.After adds a .data section to the built image.
  options.After = {{".data", Bytes(0x40, 1), 0xC0000040}};
  TPEResourceModule module;
  module.DecodeImage(test::BuildPe({{u"16", u"1", 1033, Bytes(64, 1), 1252}}, options));
  module.AddResource(TResourceDetails::Create(&module, 0, u"1", u"3", Bytes(0x2000, 1)));
  const fs::path lib = Folder / "lib.dll";
  // With the extra 0x2000-byte resource the layout is refused, and this happens before any file is
  // created.
  EXPECT_THROW(module.SaveToFile(lib), EPEException);
  EXPECT_TRUE(FolderContent().empty());
}

TEST_F(SafeSave, AFullDiskLeavesThePreviousFile) {
  const fs::path lib = Folder / "lib.icl", backup = Folder / "lib.~icl";
  const Bytes previous(3000, 5), previousBackup(100, 6);
  Write(lib, previous);
  Write(backup, previousBackup);
  // A 64 KB resource pushes the new file past the 16 KB limit, while the 3000-byte previous file
  // fits under it.
  auto module = ChangedModule(64 * 1024);

  // The file-size limit makes every write past 16 KB fail as a full disk would.
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  // When SIGXFSZ is ignored, an oversized write returns an error instead of ending the process.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = old;
  limited.rlim_cur = 16 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  std::string error;
  try {
    module->SaveToFile(lib);
  } catch (const EStreamError &e) {
    error = e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(error, "File too large"); // the system's reason, not a generic write error
  ExpectUntouched(lib, previous, backup, previousBackup);
  EXPECT_EQ(FolderContent(), (std::vector<std::string>{"lib.icl", "lib.~icl"}));
}

TEST_F(SafeSave, ABackupThatCannotBeWrittenStopsTheSave) {
  const fs::path lib = Folder / "lib.icl";
  const Bytes previous(500, 5);
  Write(lib, previous);
  // A non-empty folder stands at the backup name, so no backup file can take its place.
  fs::create_directories(Folder / "lib.~icl" / "occupied");
  EXPECT_THROW(ChangedModule()->SaveToFile(lib), EStreamError);
  EXPECT_EQ(ReadFileBytes(lib), previous);
  EXPECT_EQ(FolderContent(), (std::vector<std::string>{"lib.icl", "lib.~icl"}));
}

TEST_F(SafeSave, AReadOnlyFolderLeavesThePreviousFile) {
  const fs::path lib = Folder / "lib.icl";
  const Bytes previous(500, 5);
  Write(lib, previous);
  fs::permissions(Folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  // Permission bits do not stop a privileged process, so the save runs through RunUnprivileged,
  // which returns the outcome as a string.
  const std::string outcome = test::RunUnprivileged(Folder, [&]() -> std::string {
    try {
      ChangedModule()->SaveToFile(lib);
    } catch (const EStreamError &) {
      return "refused";
    }
    return "saved";
  });
  EXPECT_EQ(outcome, "refused");
  EXPECT_EQ(ReadFileBytes(lib), previous);
  // No backup was made either.
  EXPECT_EQ(FolderContent(), std::vector<std::string>{"lib.icl"});
}

} // namespace
} // namespace glyx
