// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The language the string loader takes from the user's locale.
#include "platform/win/UserLanguage.h"
#include "platform/win/Module.h"
#include "support/LocaleScope.h"
#include "support/PeBuilder.h"

#include <gtest/gtest.h>

namespace glyx {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(UserLanguage, LocaleNamesGiveTheirLanguage) {
  // The codeset after the dot is ignored, a region without its own entry such as de_LU falls to
  // the primary language's default as de alone does, an @ modifier picks the variant, C, POSIX,
  // empty and unknown names give 0, and an empty region counts as none.
  const std::pair<const char *, WORD> cases[] = {
      {"en_US.UTF-8", 0x0409},
      {"en_GB.UTF-8", 0x0809},
      {"de", 0x0407},
      {"de_AT", 0x0C07},
      {"de_LU.UTF-8", 0x0407},
      {"pt_BR", 0x0416},
      {"pt_PT", 0x0816},
      {"zh_TW.Big5", 0x0404},
      {"zh", 0x0804},
      {"sr_RS@latin", 0x081A},
      {"ar_SA.UTF-8", 0x0401},
      {"C", 0},
      {"C.UTF-8", 0},
      {"POSIX", 0},
      {"", 0},
      {"xx_YY", 0},
      {"_", 0},
      {"en_", 0x0409},
  };
  for (const auto &[locale, language] : cases)
    EXPECT_EQ(LanguageOfLocale(locale), language) << locale;
}

TEST(UserLanguage, LcAllThenLcMessagesThenLang) {
  {
    // The arguments stand for LC_ALL, LC_MESSAGES and LANG in the order the test name gives, and
    // the first one set wins, so fr_FR gives 0x040C.
    const test::LocaleScope scope("fr_FR", "de_DE", "en_US");
    EXPECT_EQ(GetUserDefaultUILanguage(), 0x040C);
  }
  {
    // An empty LC_ALL is passed over as if it were unset.
    const test::LocaleScope scope("", "de_DE", "en_US");
    EXPECT_EQ(GetUserDefaultUILanguage(), 0x0407);
  }
  {
    const test::LocaleScope scope(nullptr, nullptr, "en_US");
    EXPECT_EQ(GetUserDefaultUILanguage(), 0x0409);
  }
  {
    const test::LocaleScope scope(nullptr, nullptr, nullptr);
    EXPECT_EQ(GetUserDefaultUILanguage(), 0);
  }
}

// A string-table block of 16 counted UTF-16 strings whose first string is First.
Bytes Block(const std::u16string &First) {
  // The count is a 16-bit little-endian length with only its low byte set, so First must stay
  // under 256 units; each of the 15 further strings is an empty count of two zero bytes.
  Bytes out = {static_cast<std::uint8_t>(First.size()), 0};
  for (const char16_t c : First) {
    out.push_back(static_cast<std::uint8_t>(c));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  out.resize(out.size() + 2 * 15, 0);
  return out;
}

std::u16string FirstString(const std::vector<std::pair<WORD, std::u16string>> &Translations,
                           const char *Lang) {
  std::vector<test::PeResource> resources;
  for (const auto &[language, text] : Translations)
    resources.push_back({u"6", u"1", language, Block(text)});
  const Bytes image = test::BuildPe(resources); // the module reads these bytes until freed
  const HMODULE module = LoadDataModule(image);
  EXPECT_TRUE(module);
  // LANG alone is set, and it has to be in place before LoadStringW, which chooses among the
  // translations when called.
  const test::LocaleScope scope(nullptr, nullptr, Lang);
  std::u16string text = LoadStringW(module, 0);
  FreeLibrary(module);
  return text;
}

TEST(UserLanguage, StringsComeInTheUsersLanguageThenNeutralThenEnglishThenTheFirst) {
  const std::vector<std::pair<WORD, std::u16string>> many = {
      {0x0401, u"arabic"}, {0x0407, u"german"}, {0x0409, u"english"}, {0x0809, u"british"}};
  EXPECT_EQ(FirstString(many, "en_US.UTF-8"), u"english");
  EXPECT_EQ(FirstString(many, "en_GB.UTF-8"), u"british");
  EXPECT_EQ(FirstString(many, "de_AT.UTF-8"), u"german"); // the primary language's default
  // fr_FR finds no French and no neutral translation, so English is taken; C gives language 0 and
  // lands on English the same way.
  EXPECT_EQ(FirstString(many, "fr_FR.UTF-8"), u"english");
  EXPECT_EQ(FirstString(many, "C"), u"english");
  // ar_EG has no exact match, so the primary language's default 0x0401 is taken.
  EXPECT_EQ(FirstString(many, "ar_EG"), u"arabic");

  const std::vector<std::pair<WORD, std::u16string>> withNeutral = {
      {0x0000, u"neutral"}, {0x0401, u"arabic"}, {0x0409, u"english"}};
  // A neutral translation ranks above English but below an exact match, as en_US shows next.
  EXPECT_EQ(FirstString(withNeutral, "fr_FR"), u"neutral");
  EXPECT_EQ(FirstString(withNeutral, "en_US"), u"english");

  const std::vector<std::pair<WORD, std::u16string>> noEnglish = {{0x0401, u"arabic"},
                                                                  {0x0407, u"german"}};
  // With no match, no neutral and no English, the first translation listed is used.
  EXPECT_EQ(FirstString(noEnglish, "fr_FR"), u"arabic");
}

} // namespace
} // namespace glyx
