// The icon count of a file as the file list shows it, and the thumbnail limit from the GDI
// handle quota.
#include "icons/IconCount.h"
#include "icons/KIcon.h"
#include "platform/win/Registry.h"
#include "support/IconResources.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sys/stat.h>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using test::BitmapImage;
using test::Bytes;

TEST(CountFileIcons, ModulesCountGroupsIconFilesOneAndAnythingElseNothing) {
  test::TempTree tree;
  std::vector<test::IconGroup> groups;
  for (int i = 1; i <= 5; ++i)
    groups.push_back({test::Number(i), {BitmapImage(16, 16, 4)}});
  groups.push_back({u"1", {BitmapImage(32, 32, 1)}, true}); // cursor groups do not count
  const fs::path dll = test::WriteFile(tree.Path("five.dll"), test::IconModule(groups));
  test::IcoBuilder sevenImages;
  for (int i = 0; i < 7; ++i)
    sevenImages.AddBitmap(16 + i, 16 + i, 4);
  const fs::path ico = test::WriteFile(tree.Path("seven.ico"), sevenImages.Build());
  const fs::path cur =
      test::WriteFile(tree.Path("a.cur"), test::IcoBuilder().Cursor().AddBitmap(32, 32, 1).Build());
  const fs::path empty = test::WriteFile(tree.Path("empty.ico"), test::IcoBuilder().Build());
  const fs::path text = tree.AddFile("notes.txt", "no icons here");
  const fs::path noIcons = test::WriteFile(tree.Path("plain.dll"), test::BuildPe({}));
  const fs::path fifo = tree.Path("pipe.ico");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  const std::pair<fs::path, int> cases[] = {
      {dll, 5},   {ico, 1},         {cur, 1},
      {empty, 0}, {text, 0},        {noIcons, 0},
      {fifo, 0},  {tree.Root(), 0}, {tree.Path("missing.dll"), 0},
  };
  TKIcon scratch;
  for (const auto &[file, count] : cases) {
    EXPECT_EQ(CountFileIcons(file, scratch), count) << file;
    EXPECT_EQ(CountModuleIcons(file), file == dll ? 5 : 0) << file;
  }
}

// The machine hive of a registry folder with the quota value given as a hive-file line.
class GdiQuota : public testing::Test {
protected:
  void SetUp() override { SetRegistryRoot(FTree.AddFolder("registry")); }
  void TearDown() override { ResetRegistryRoot(); }
  void SetQuotaLine(const std::optional<std::string> &Line) {
    std::ofstream out(FTree.Path("registry/system.reg"));
    out << "Windows Registry Editor Version 5.00\n\n"
        << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Windows]\n"
        << "\"Other\"=dword:00000007\n"
        << (Line ? *Line + "\n" : "");
    SetRegistryRoot(FTree.Path("registry")); // read the hive anew
  }
  test::TempTree FTree;
};

TEST_F(GdiQuota, ReadFromTheMachineHiveWithTenThousandByDefault) {
  const std::pair<std::optional<std::string>, int> cases[] = {
      {std::nullopt, 10000},
      {"\"GDIProcessHandleQuota\"=dword:00002711", 10001},
      {"\"GDIProcessHandleQuota\"=dword:00000003", 3},
      {"\"GDIProcessHandleQuota\"=\"20000\"", 10000}, // not an integer value
  };
  EXPECT_EQ(ReadGDIHandleQuota(), 10000); // no hive file at all
  for (const auto &[line, quota] : cases) {
    SetQuotaLine(line);
    EXPECT_EQ(ReadGDIHandleQuota(), quota) << line.value_or("none");
  }
}

TEST_F(GdiQuota, MaxDisplayIconsIsHalfTheQuotaReadOncePerProcess) {
  // Each process reads the quota once, so each case runs in a process of its own.
  const std::pair<std::optional<std::string>, int> cases[] = {
      {std::nullopt, 5000},
      {"\"GDIProcessHandleQuota\"=dword:00002711", 5000},
      {"\"GDIProcessHandleQuota\"=dword:00000003", 1},
  };
  for (const auto &[line, limit] : cases) {
    SetQuotaLine(line);
    EXPECT_EXIT(
        {
          const int first = MaxDisplayIcons();
          SetQuotaLine("\"GDIProcessHandleQuota\"=dword:00000064");
          std::exit(first == limit && MaxDisplayIcons() == limit ? 0 : 1);
        },
        testing::ExitedWithCode(0), "")
        << line.value_or("none");
  }
}

} // namespace
} // namespace glyx
