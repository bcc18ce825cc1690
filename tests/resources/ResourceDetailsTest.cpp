// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "resources/ResourceDetails.h"
#include "platform/rtl/Exceptions.h"
#include "resources/CodePages.h"
#include "resources/IconLibrary.h"
#include "resources/PEResourceModule.h"
#include "resources/ResourceModule.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace glyx {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the characters as bytes, with no terminating zero.
Bytes AsBytes(const std::string &Text) {
  return Bytes(Text.begin(), Text.end());
}

// Adds a 3-byte resource and returns the module's last entry, which is the one just added.
TResourceDetails &AddPlain(TResourceModule &Module, const std::u16string &Type,
                           const std::u16string &Name, std::uint32_t Language = 0) {
  Module.AddResource(TResourceDetails::Create(&Module, Language, Name, Type, Bytes{1, 2, 3}));
  return Module.GetResourceDetails(Module.ResourceCount() - 1);
}

// Only all-digit names are numbers, and leading zeros are allowed, so "014" is 14. Empty, signed,
// mixed or space-led names give -1. A digit string above 2147483647 throws EConvertError instead
// of giving -1.
TEST(ResourceNameToInt, NumbersNamesAndOverflow) {
  EXPECT_EQ(ResourceNameToInt(u"14"), 14);
  EXPECT_EQ(ResourceNameToInt(u"0"), 0);
  EXPECT_EQ(ResourceNameToInt(u"014"), 14);
  EXPECT_EQ(ResourceNameToInt(u"2147483647"), 2147483647);
  for (const std::u16string name : {u"", u"MAINICON", u"-1", u"1a", u" 1"})
    EXPECT_EQ(ResourceNameToInt(name), -1);
  EXPECT_THROW(ResourceNameToInt(u"2147483648"), EConvertError);
  EXPECT_THROW(ResourceNameToInt(u"99999999999999999999"), EConvertError);
}

TEST(DefaultCodePage, CommonLanguagesAndFallback) {
  // Each pair is a language ID and its expected ANSI code page. 0x0439 maps to 0, while the
  // neutral language 0 and an unlisted ID fall back to 1252.
  const std::pair<std::uint32_t, int> cases[] = {
      {0x0409, 1252}, {0x0407, 1252}, {0x0415, 1250}, {0x0419, 1251}, {0x0408, 1253},
      {0x041F, 1254}, {0x040D, 1255}, {0x0401, 1256}, {0x0425, 1257}, {0x042A, 1258},
      {0x041E, 874},  {0x0411, 932},  {0x0804, 936},  {0x0412, 949},  {0x0404, 950},
      {0x0C04, 950},  {0x081A, 1250}, {0x0C1A, 1251}, {0x0439, 0},    {0, 1252},
      {0x0477, 1252}, // unknown language
  };
  for (const auto &[language, codePage] : cases)
    EXPECT_EQ(DefaultCodePage(language), codePage) << std::hex << language;
}

// The free name is one more than the largest numeric name of that type, and "1" when there is
// none. Named resources and other types do not count. For example, icons "1", "2" and "7" give
// "8", and type "3" with "40" gives "41".
TEST(ResourceModule, UniqueNamesCountOnlyNumericNamesOfTheType) {
  TPEResourceModule module;
  EXPECT_EQ(module.GetUniqueResourceName(u"14"), u"1");
  AddPlain(module, u"14", u"MAINICON");
  AddPlain(module, u"3", u"40");
  EXPECT_EQ(module.GetUniqueResourceName(u"14"), u"1");
  for (const std::u16string name : {u"1", u"2", u"7"})
    AddPlain(module, u"14", name);
  EXPECT_EQ(module.GetUniqueResourceName(u"14"), u"8");
  EXPECT_EQ(module.GetUniqueResourceName(u"3"), u"41");
}

// The free name follows every change of the list: deletions, renames, inserts and reloads.
TEST(ResourceModule, UniqueNamesFollowDeletionsRenamesAndReloads) {
  TPEResourceModule module;
  AddPlain(module, u"14", u"5");
  AddPlain(module, u"14", u"9", 0x0407);
  TResourceDetails &second = AddPlain(module, u"14", u"9");
  // The largest icon name is "9", held by two languages, so the free name is "10".
  EXPECT_EQ(module.GetUniqueResourceName(u"14"), u"10");
  module.DeleteResource(module.IndexOfResource(&second));
  EXPECT_EQ(module.GetUniqueResourceName(u"14"), u"10"); // the German "9" is still there
  // Index 1 is now the German "9", so only "5" is left and the next name is "6".
  module.DeleteResource(1);
  EXPECT_EQ(module.GetUniqueResourceName(u"14"), u"6"); // gaps below the largest stay
  TResourceDetails &renamed = module.GetResourceDetails(0);
  // Renaming "5" to "40" makes "41" the next icon name.
  renamed.SetResourceName(u"40");
  EXPECT_EQ(module.GetUniqueResourceName(u"14"), u"41");
  // Changing the type moves the resource out of the icon count. Type "14" is empty again and gives
  // "1", while type "3" now gives "41".
  renamed.SetResourceType(u"3");
  EXPECT_EQ(module.GetUniqueResourceName(u"14"), u"1");
  EXPECT_EQ(module.GetUniqueResourceName(u"3"), u"41");
  // An inserted resource counts the same as an appended one: "70" gives "71".
  module.InsertResource(0, TResourceDetails::Create(&module, 0, u"70", u"14", Bytes{1}));
  EXPECT_EQ(module.GetUniqueResourceName(u"14"), u"71");
  // A resource that names the module but is not in it counts for nothing.
  auto outside = TResourceDetails::Create(&module, 0, u"7", u"14", Bytes{1});
  outside->SetResourceName(u"900");
  EXPECT_EQ(module.GetUniqueResourceName(u"14"), u"71");
  // A digit string too long for a number raises, as a walk over the names would.
  TResourceDetails &huge = AddPlain(module, u"14", u"99999999999");
  EXPECT_THROW(module.GetUniqueResourceName(u"14"), EConvertError);
  // Once the overlong name is gone, the count works again.
  module.DeleteResource(module.IndexOfResource(&huge));
  EXPECT_EQ(module.GetUniqueResourceName(u"14"), u"71");
  // DecodeImage replaces the whole list, so none of the earlier icons count any more.
  module.DecodeImage(LibraryTemplate()); // its one resource: the version "16"/"1"
  EXPECT_EQ(module.GetUniqueResourceName(u"14"), u"1");
  EXPECT_EQ(module.GetUniqueResourceName(u"16"), u"2");
}

// An exact language match wins. Without one, the language-neutral (0) entry is used. When no entry
// has the name, the result is nullptr.
TEST(ResourceModule, FindResourcePrefersTheLanguageThenNeutral) {
  TPEResourceModule module;
  TResourceDetails &neutral = AddPlain(module, u"6", u"1", 0);
  TResourceDetails &german = AddPlain(module, u"6", u"1", 0x0407);
  EXPECT_EQ(module.FindResource(u"6", u"1", 0x0407), &german);
  EXPECT_EQ(module.FindResource(u"6", u"1", 0x0409), &neutral);
  EXPECT_EQ(module.FindResource(u"6", u"2", 0), nullptr);
}

// Setting a name or type equal to the current one leaves Dirty false; only a real change sets it.
// The module reports dirty while any resource is dirty, and ClearDirty resets it. A delete marks
// the module dirty, and deleting from an empty list throws EListError.
TEST(ResourceModule, DirtyFollowsNamesAndClearDirty) {
  TPEResourceModule module;
  TResourceDetails &details = AddPlain(module, u"14", u"1");
  EXPECT_FALSE(module.Dirty());
  details.SetResourceName(u"1");
  EXPECT_FALSE(details.Dirty());
  details.SetResourceName(u"2");
  EXPECT_TRUE(details.Dirty());
  EXPECT_TRUE(module.Dirty());
  module.ClearDirty();
  EXPECT_FALSE(module.Dirty());
  details.SetResourceType(u"14");
  EXPECT_FALSE(details.Dirty());
  module.DeleteResource(0);
  EXPECT_TRUE(module.Dirty());
  EXPECT_EQ(module.ResourceCount(), 0);
  EXPECT_THROW(module.DeleteResource(0), EListError);
}

TEST(ResourceModule, SortOrdersNamedBeforeNumericAndNumbersByValue) {
  TPEResourceModule module;
  AddPlain(module, u"10", u"2");
  AddPlain(module, u"2", u"b");
  AddPlain(module, u"2", u"10");
  AddPlain(module, u"ICON", u"1");
  AddPlain(module, u"2", u"A");
  AddPlain(module, u"2", u"2");
  module.SortResources();
  std::vector<std::pair<std::u16string, std::u16string>> order;
  for (int i = 0; i < module.ResourceCount(); ++i)
    order.emplace_back(module.GetResourceDetails(i).ResourceType(),
                       module.GetResourceDetails(i).ResourceName());
  // String names sort before numeric ones, and case is ignored, so "A" comes before "b". Numbers
  // sort by value, so "2" comes before "10". Types follow the same rule: "ICON", then "2", then
  // "10".
  const std::vector<std::pair<std::u16string, std::u16string>> expected = {
      {u"ICON", u"1"}, {u"2", u"A"}, {u"2", u"b"}, {u"2", u"2"}, {u"2", u"10"}, {u"10", u"2"}};
  EXPECT_EQ(order, expected);

  TPEResourceModule cases;
  // The comparison ignores letter case in the type and ignores the language, so both pairs compare
  // as equal.
  EXPECT_EQ(CompareResources(AddPlain(cases, u"icon", u"1"), AddPlain(cases, u"ICON", u"1")), 0);
  EXPECT_EQ(CompareResources(AddPlain(cases, u"3", u"1", 1033), AddPlain(cases, u"3", u"1", 0)), 0);
}

TEST(ResourceModule, SortWithAnOverlongNumberFailsAndKeepsTheList) {
  TPEResourceModule module;
  AddPlain(module, u"3", u"2");
  AddPlain(module, u"3", u"99999999999");
  AddPlain(module, u"3", u"1");
  // Sorting turns numeric names into numbers, so the overlong one throws. The list keeps its
  // earlier order, with "2" still first.
  EXPECT_THROW(module.SortResources(), EConvertError);
  ASSERT_EQ(module.ResourceCount(), 3);
  EXPECT_EQ(module.GetResourceDetails(0).ResourceName(), u"2");
}

TEST(ResourceModule, BaseModuleDoesNotStream) {
  // The override calls the base SaveToStream, which raises EResourceModuleError. FAIL() is reached
  // only if nothing was thrown.
  struct TListOnly : TPEResourceModule {
    void SaveToStream(TStream &S) override { TResourceModule::SaveToStream(S); }
  } module;
  TMemoryStream stream;
  try {
    module.SaveToStream(stream);
    FAIL();
  } catch (const EResourceModuleError &e) {
    EXPECT_STREQ(e.what(), "Module doesn't support streaming");
  }
}

TEST(BackupFileName, TildeBeforeTheExtension) {
  // The tilde goes after the last dot of the file name only. Dots in folder names do not count,
  // and a name without an extension ends in ".~".
  EXPECT_EQ(BackupFileName("/a/lib.icl"), std::filesystem::path("/a/lib.~icl"));
  EXPECT_EQ(BackupFileName("/x.y/lib"), std::filesystem::path("/x.y/lib.~"));
  EXPECT_EQ(BackupFileName("/a/lib.tar.icl"), std::filesystem::path("/a/lib.tar.~icl"));
  EXPECT_EQ(BackupFileName("lib.dll"), std::filesystem::path("lib.~dll"));
}

// ---- the class registry and the factory

struct TIconLike : TResourceDetails {
  using TResourceDetails::TResourceDetails;
  // Test classes for the registry. Each one gives its base type through GetBaseType and may add
  // the static AcceptsData or AcceptsRCData checks.
  static std::u16string GetBaseType() { return u"14"; }
};

struct TBitmapFileLike : TResourceDetails {
  using TResourceDetails::TResourceDetails;
  static std::u16string GetBaseType() { return u"DIB"; }
  // Accepts data that starts with "BM".
  static bool AcceptsData(std::span<const std::uint8_t> Data) {
    return Data.size() >= 2 && Data[0] == 'B' && Data[1] == 'M';
  }
};

struct TPickyRCData : TResourceDetails {
  using TResourceDetails::TResourceDetails;
  static std::u16string GetBaseType() { return u"10"; }
  // Accepts RCDATA only when it is named WANTED, whatever the data.
  static bool AcceptsRCData(const std::u16string &Name, std::span<const std::uint8_t>) {
    return Name == u"WANTED";
  }
};

struct TThrowingTest : TResourceDetails {
  using TResourceDetails::TResourceDetails;
  static std::u16string GetBaseType() { return u"X"; }
  // This check always throws, to show how the factory's data walk handles a failing check.
  static bool AcceptsData(std::span<const std::uint8_t>) { throw std::runtime_error("broken"); }
};

class Factory : public ::testing::Test {
protected:
  // Registers the four test classes before each test and unregisters them after it, so other tests
  // see the registry without them.
  void SetUp() override {
    for (const auto *cls : Classes)
      RegisterDetailsClass(*cls);
  }
  void TearDown() override {
    for (const auto *cls : Classes)
      UnregisterDetailsClass(*cls);
  }
  std::string Chosen(const std::u16string &Type, const Bytes &Data,
                     const std::u16string &Name = u"1") {
    // Creates with no parent and language 1033 (0x0409). Whatever class is picked, the data and
    // type must be kept and the code page must be 1252.
    auto details = TResourceDetails::CreateResourceDetails(nullptr, 1033, Name, Type, Data);
    EXPECT_EQ(Bytes(details->Bytes().begin(), details->Bytes().end()), Data);
    EXPECT_EQ(details->ResourceType(), Type);
    EXPECT_EQ(details->CodePage(), 1252);
    return details->ClassName();
  }
  const TResourceDetailsClass *Classes[4] = {
      &DetailsClassOf<TThrowingTest>(), &DetailsClassOf<TIconLike>(),
      &DetailsClassOf<TPickyRCData>(), &DetailsClassOf<TBitmapFileLike>()};
};

TEST_F(Factory, ChoosesByTypeThenByDataThenText) {
  const Bytes binary = {0, 1, 2, 0xFF};
  // A class registered for the type wins first. For "10", only the class whose RCDATA check
  // accepts the name is chosen.
  EXPECT_EQ(Chosen(u"14", binary), "TIconLike");
  EXPECT_EQ(Chosen(u"10", binary, u"WANTED"), "TPickyRCData");
  // The throwing class ends the data walk, so the text and plain classes decide.
  EXPECT_EQ(Chosen(u"10", AsBytes("BM......")), "TAnsiResourceDetails");
  // No class accepts binary data under "10" with another name, and the data is not text, so the
  // plain class is used.
  EXPECT_EQ(Chosen(u"10", binary), "TResourceDetails");
  EXPECT_EQ(Chosen(u"", AsBytes("plain text\r\n")), "TAnsiResourceDetails");
  // Six bytes of UTF-16 text pass as Unicode text.
  EXPECT_EQ(Chosen(u"23", Bytes{'h', 0, 'i', 0, '!', 0}), "TUnicodeResourceDetails");
  EXPECT_EQ(Chosen(u"23", Bytes{'h', 0, 'i', 0}), "TResourceDetails"); // too short for UTF-16
}

// With the throwing class gone, the data walk reaches TBitmapFileLike for "BM" data. With that
// class gone too, the text class decides.
TEST_F(Factory, DataWalkReachesClassesAfterTheOneThatThrows) {
  UnregisterDetailsClass(DetailsClassOf<TThrowingTest>());
  EXPECT_EQ(Chosen(u"10", AsBytes("BM......")), "TBitmapFileLike");
  UnregisterDetailsClass(DetailsClassOf<TBitmapFileLike>());
  EXPECT_EQ(Chosen(u"10", AsBytes("BM......")), "TAnsiResourceDetails");
}

TEST(TextResources, TextAcceptanceAndRoundTrip) {
  // Empty data is not text, and a tab counts as text.
  EXPECT_FALSE(TAnsiResourceDetails::AcceptsData({}));
  EXPECT_TRUE(TAnsiResourceDetails::AcceptsData(AsBytes("a\tb")));
  Bytes longText(1024, 'a');
  longText.push_back(0); // beyond the examined part
  EXPECT_TRUE(TAnsiResourceDetails::AcceptsData(longText));
  // A 0x80 byte inside the examined 1024 bytes rejects the data, while the zero at index 1024 lies
  // beyond them.
  longText[1023] = 0x80;
  EXPECT_FALSE(TAnsiResourceDetails::AcceptsData(longText));

  auto ansi = TResourceDetails::Create<TAnsiResourceDetails>(nullptr, 0, u"1", u"23");
  // A text resource created without data starts empty.
  EXPECT_EQ(ansi->Data().GetSize(), 0);
  ansi->SetText("hello");
  EXPECT_EQ(ansi->Text(), "hello");
  auto wide = TResourceDetails::Create<TUnicodeResourceDetails>(nullptr, 0, u"1", u"23");
  wide->SetText(u"h\u00e9llo");
  // "héllo" is five UTF-16 units, so it takes 10 bytes.
  EXPECT_EQ(wide->Data().GetSize(), 10);
  EXPECT_EQ(wide->Text(), u"h\u00e9llo");
}

// CreateNew takes the type from GetBaseType and the code page from the language, so 0x0419 gives
// 1251. It adds the resource to the module before FillDefaultData runs.
TEST(TResourceDetails, CreateNewAddsBeforeFillingDefaults) {
  struct TCountsSiblings : TResourceDetails {
    using TResourceDetails::TResourceDetails;
    static std::u16string GetBaseType() { return u"77"; }
    void FillDefaultData() override {
      // Stores the resource's own index in the module as its only data byte.
      const std::uint8_t seen = static_cast<std::uint8_t>(Parent()->IndexOfResource(this));
      ChangeData(std::span<const std::uint8_t>(&seen, 1));
    }
  };
  TPEResourceModule module;
  AddPlain(module, u"3", u"1");
  auto &created = TResourceDetails::CreateNew<TCountsSiblings>(module, 0x0419, u"5");
  EXPECT_EQ(module.ResourceCount(), 2);
  EXPECT_EQ(created.ResourceType(), u"77");
  EXPECT_EQ(created.CodePage(), 1251);
  EXPECT_EQ(created.Bytes()[0], 1); // its own index: it was in the module already
}

} // namespace
} // namespace glyx
