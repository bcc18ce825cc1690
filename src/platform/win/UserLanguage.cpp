// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/win/UserLanguage.h"

#include <array>
#include <cstdlib>
#include <string>

namespace glyx {

namespace {

struct LanguageCode {
  // Compared exactly, so only lower-case two-letter codes match.
  std::string_view Code;
  WORD Language; // with its default sub-language
};

// ISO 639 codes and the language identifiers of their main locale.
constexpr std::array<LanguageCode, 54> Languages = {{
    {"af", 0x0436}, {"ar", 0x0401}, {"az", 0x042C}, {"be", 0x0423}, {"bg", 0x0402}, {"bs", 0x141A},
    {"ca", 0x0403}, {"cs", 0x0405}, {"cy", 0x0452}, {"da", 0x0406}, {"de", 0x0407}, {"el", 0x0408},
    {"en", 0x0409}, {"es", 0x0C0A}, {"et", 0x0425}, {"eu", 0x042D}, {"fa", 0x0429}, {"fi", 0x040B},
    {"fr", 0x040C}, {"ga", 0x083C}, {"gl", 0x0456}, {"he", 0x040D}, {"hi", 0x0439}, {"hr", 0x041A},
    {"hu", 0x040E}, {"hy", 0x042B}, {"id", 0x0421}, {"is", 0x040F}, {"it", 0x0410}, {"ja", 0x0411},
    {"ka", 0x0437}, {"kk", 0x043F}, {"ko", 0x0412}, {"lt", 0x0427}, {"lv", 0x0426}, {"mk", 0x042F},
    {"ms", 0x043E}, {"nb", 0x0414}, {"nl", 0x0413}, {"nn", 0x0814}, {"no", 0x0414}, {"pl", 0x0415},
    {"pt", 0x0816}, {"ro", 0x0418}, {"ru", 0x0419}, {"sk", 0x041B}, {"sl", 0x0424}, {"sq", 0x041C},
    {"sr", 0x081A}, {"sv", 0x041D}, {"th", 0x041E}, {"tr", 0x041F}, {"uk", 0x0422}, {"vi", 0x042A},
}};

struct TerritoryCode {
  // Matched against the whole language_TERRITORY part before the language alone is tried.
  std::string_view Locale; // language_TERRITORY
  WORD Language;
};

// Territories whose language identifier differs from the language's main one.
constexpr std::array<TerritoryCode, 24> Territories = {{
    {"de_AT", 0x0C07}, {"de_CH", 0x0807}, {"en_AU", 0x0C09}, {"en_CA", 0x1009}, {"en_GB", 0x0809},
    {"en_IE", 0x1809}, {"en_NZ", 0x1409}, {"es_AR", 0x2C0A}, {"es_MX", 0x080A}, {"fr_BE", 0x080C},
    {"fr_CA", 0x0C0C}, {"fr_CH", 0x100C}, {"it_CH", 0x0810}, {"nl_BE", 0x0813}, {"pt_BR", 0x0416},
    {"sv_FI", 0x081D}, {"zh_CN", 0x0804}, {"zh_HK", 0x0C04}, {"zh_SG", 0x1004}, {"zh_TW", 0x0404},
    {"zh_MO", 0x1404}, {"ar_EG", 0x0C01}, {"ar_MA", 0x1801}, {"ar_AE", 0x3801},
}};

} // namespace

WORD LanguageOfLocale(std::string_view Locale) {
  // Example: "de_AT.UTF-8@euro" is cut at the first '.' or '@' to "de_AT", which the territory
  // table maps to 0x0C07.
  const std::size_t end = Locale.find_first_of(".@");
  if (end != std::string_view::npos)
    Locale = Locale.substr(0, end);
  for (const TerritoryCode &territory : Territories)
    if (territory.Locale == Locale)
      return territory.Language;
  // Example: "de_LU" is not a listed territory, so its language "de" gives 0x0407. "C" matches no
  // entry and falls through to neutral.
  const std::string_view language = Locale.substr(0, Locale.find('_'));
  // "zh" has no entry in Languages. A bare "zh", or one with an unlisted territory, gets the same
  // identifier as zh_CN.
  if (language == "zh")
    return 0x0804;
  for (const LanguageCode &code : Languages)
    if (code.Code == language)
      return code.Language;
  return LANG_NEUTRAL_ID;
}

WORD GetUserDefaultUILanguage() {
  // The first variable that is set and not empty decides, even when its locale is unknown; the
  // later variables are then not read.
  for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char *value = std::getenv(variable);
    if (value && *value)
      return LanguageOfLocale(value);
  }
  return LANG_NEUTRAL_ID;
}

} // namespace glyx
