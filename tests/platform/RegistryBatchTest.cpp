// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/registry/HiveFile.h"
#include "platform/registry/RegistryApi.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

namespace glyx {
namespace {

// Each test points the registry at its own temporary tree in SetUp and restores the default in
// TearDown, so hive files and write counts start fresh per test.
class RegistryBatchTest : public ::testing::Test {
protected:
  test::TempTree tree;
  void SetUp() override { SetRegistryRoot(tree.Root()); }
  void TearDown() override { ResetRegistryRoot(); }

  // The ASSERTs here leave only this helper on failure, since gtest's fatal assertions return from
  // the current void function.
  static void Set(std::u16string_view Path, std::u16string_view Name, std::uint32_t Value) {
    HKEY key{};
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, Path, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, Name, REG_DWORD, RegDwordData(Value)), ERROR_SUCCESS);
    RegCloseKey(key);
  }
  // Returns nullopt when the key cannot be opened or the value cannot be read, so tests can check
  // for absence as well as content.
  static std::optional<std::vector<std::uint8_t>> Get(std::u16string_view Path,
                                                      std::u16string_view Name) {
    HKEY key{};
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Path, 0, KEY_READ, &key) != ERROR_SUCCESS)
      return std::nullopt;
    std::vector<std::uint8_t> data;
    const LSTATUS status = RegQueryValueExW(key, Name, nullptr, &data);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? std::optional(data) : std::nullopt;
  }
};

TEST_F(RegistryBatchTest, ManyChangesAreOneWriteAndReadersSeeThemAtOnce) {
  Set(u"Keep", u"old", 1);
  const auto before = RegistryUserWrites();
  {
    TRegistryBatch outer;
    for (std::uint32_t i = 0; i < 50; ++i)
      Set(u"A\\B", u"v" + std::u16string(1, char16_t(u'a' + i % 26)) + char16_t(u'0' + i / 26), i);
    {
      TRegistryBatch inner; // nested: its end writes nothing yet
      EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, u"Keep"), ERROR_SUCCESS);
      EXPECT_EQ(inner.Commit(), ERROR_SUCCESS);
    }
    // Reads inside the batch already see its unwritten changes, including the key deleted by the
    // inner batch.
    EXPECT_EQ(Get(u"A\\B", u"vb0"), RegDwordData(1));
    EXPECT_FALSE(Get(u"Keep", u"old"));
    // Nothing has reached the user hive file yet, so the write counter has not moved.
    EXPECT_EQ(RegistryUserWrites(), before);
    // Another program's change made meanwhile survives the batch.
    HiveFile other(tree.Path("user.reg"), u"HKEY_CURRENT_USER", false);
    ASSERT_EQ(other.Modify([](RegKey &Root) {
      Root.CreateKey(u"Other").SetValue({u"x", REG_DWORD, RegDwordData(7)});
      return ERROR_SUCCESS;
    }),
              ERROR_SUCCESS);
    // The outer commit writes all batched changes and keeps the key Other added on disk meanwhile.
    EXPECT_EQ(outer.Commit(), ERROR_SUCCESS);
  }
  // Rebinding the root drops cached hives, so the checks below read what actually landed in the
  // file.
  SetRegistryRoot(tree.Root()); // as a new process
  EXPECT_EQ(Get(u"A\\B", u"vx1"), RegDwordData(49));
  EXPECT_EQ(Get(u"Other", u"x"), RegDwordData(7));
  EXPECT_FALSE(Get(u"Keep", u"old"));
}

TEST_F(RegistryBatchTest, ABatchWithoutChangesWritesNothing) {
  Set(u"A", u"v", 1);
  const auto before = RegistryUserWrites();
  {
    TRegistryBatch batch;
    EXPECT_EQ(Get(u"A", u"v"), RegDwordData(1));
    // Setting a value to the data it already holds counts as no change, so ending the batch
    // performs no write.
    Set(u"A", u"v", 1); // the same value again
  }
  EXPECT_EQ(RegistryUserWrites(), before);
}

} // namespace
} // namespace glyx
