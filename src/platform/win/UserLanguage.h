// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The user's language as a Windows language identifier, taken from the POSIX locale: the first
// set of LC_ALL, LC_MESSAGES and LANG, in the form language[_TERRITORY][.codeset][@modifier].
#include "platform/win/WinTypes.h"

#include <string_view>

namespace glyx {

constexpr WORD LANG_NEUTRAL_ID = 0x0000;
constexpr WORD LANG_ENGLISH_US = 0x0409;
constexpr WORD SubLanguageDefault = 0x0400; // added to a primary language

// The primary language of a language identifier (its low 10 bits).
constexpr WORD PrimaryLanguage(WORD Language) {
  return Language & 0x3FF;
}

// The language identifier of a locale name such as "de_AT.UTF-8"; a language known without its
// territory gets its default sub-language. 0 for "C", "POSIX", an empty or an unknown name.
WORD LanguageOfLocale(std::string_view Locale);

// LanguageOfLocale of the user's locale as the environment gives it.
WORD GetUserDefaultUILanguage();

} // namespace glyx
