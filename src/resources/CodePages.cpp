// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "resources/CodePages.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace glyx {

namespace {

constexpr int kFallbackCodePage = 1252;

// Primary language (the low 10 bits of a LANGID) and its code page, sorted by language.
constexpr std::pair<std::uint16_t, int> kPrimaryLanguages[] = {
    {0x01, 1256}, // Arabic
    {0x02, 1251}, // Bulgarian
    {0x03, 1252}, // Catalan
    {0x04, 936},  // Chinese (simplified; the traditional variants are handled below)
    {0x05, 1250}, // Czech
    {0x06, 1252}, // Danish
    {0x07, 1252}, // German
    {0x08, 1253}, // Greek
    {0x09, 1252}, // English
    {0x0A, 1252}, // Spanish
    {0x0B, 1252}, // Finnish
    {0x0C, 1252}, // French
    {0x0D, 1255}, // Hebrew
    {0x0E, 1250}, // Hungarian
    {0x0F, 1252}, // Icelandic
    {0x10, 1252}, // Italian
    {0x11, 932},  // Japanese
    {0x12, 949},  // Korean
    {0x13, 1252}, // Dutch
    {0x14, 1252}, // Norwegian
    {0x15, 1250}, // Polish
    {0x16, 1252}, // Portuguese
    {0x17, 1252}, // Romansh
    {0x18, 1250}, // Romanian
    {0x19, 1251}, // Russian
    {0x1A, 1250}, // Croatian, Serbian, Bosnian (Latin; Cyrillic variants below)
    {0x1B, 1250}, // Slovak
    {0x1C, 1250}, // Albanian
    {0x1D, 1252}, // Swedish
    {0x1E, 874},  // Thai
    {0x1F, 1254}, // Turkish
    {0x20, 1256}, // Urdu
    {0x21, 1252}, // Indonesian
    {0x22, 1251}, // Ukrainian
    {0x23, 1251}, // Belarusian
    {0x24, 1250}, // Slovenian
    {0x25, 1257}, // Estonian
    {0x26, 1257}, // Latvian
    {0x27, 1257}, // Lithuanian
    {0x28, 1251}, // Tajik
    {0x29, 1256}, // Persian
    {0x2A, 1258}, // Vietnamese
    {0x2B, 0},    // Armenian
    {0x2C, 1254}, // Azerbaijani (Latin; Cyrillic below)
    {0x2D, 1252}, // Basque
    {0x2E, 1252}, // Sorbian
    {0x2F, 1251}, // Macedonian
    {0x32, 1252}, // Setswana
    {0x34, 1252}, // isiXhosa
    {0x35, 1252}, // isiZulu
    {0x36, 1252}, // Afrikaans
    {0x37, 0},    // Georgian
    {0x38, 1252}, // Faroese
    {0x39, 0},    // Hindi
    {0x3A, 0},    // Maltese
    {0x3E, 1252}, // Malay
    {0x3F, 1251}, // Kazakh
    {0x40, 1251}, // Kyrgyz
    {0x41, 1252}, // Swahili
    {0x42, 1250}, // Turkmen
    {0x43, 1254}, // Uzbek (Latin; Cyrillic below)
    {0x44, 1251}, // Tatar
    {0x45, 0},    // Bangla
    {0x46, 0},    // Punjabi
    {0x47, 0},    // Gujarati
    {0x49, 0},    // Tamil
    {0x4A, 0},    // Telugu
    {0x4B, 0},    // Kannada
    {0x4E, 0},    // Marathi
    {0x50, 1251}, // Mongolian
    {0x52, 1252}, // Welsh
    {0x56, 1252}, // Galician
    {0x5A, 0},    // Syriac
    {0x62, 1252}, // Frisian
    {0x6E, 1252}, // Luxembourgish
    {0x8C, 1256}, // Dari
    {0x92, 1256}, // Central Kurdish
};

// Whole language identifiers whose code page differs from their primary language's.
constexpr std::pair<std::uint16_t, int> kSpecificLanguages[] = {
    {0x0404, 950},  // Chinese (Taiwan)
    {0x0C04, 950},  // Chinese (Hong Kong)
    {0x0C1A, 1251}, // Serbian (Cyrillic, Serbia and Montenegro)
    {0x1404, 950},  // Chinese (Macao)
    {0x1C1A, 1251}, // Serbian (Cyrillic, Bosnia and Herzegovina)
    {0x201A, 1251}, // Bosnian (Cyrillic)
    {0x281A, 1251}, // Serbian (Cyrillic, Serbia)
    {0x301A, 1251}, // Serbian (Cyrillic, Montenegro)
    {0x7C04, 950},  // Chinese (Traditional)
    {0x082C, 1251}, // Azerbaijani (Cyrillic)
    {0x0843, 1251}, // Uzbek (Cyrillic)
    {0x6C1A, 1251}, // Serbian (Cyrillic)
    {0x781A, 1250}, // Bosnian (neutral)
    {0x7C1A, 1250}, // Serbian (neutral)
    {0x742C, 1251}, // Azerbaijani (Cyrillic, neutral)
};

} // namespace

int DefaultAnsiCodePage(std::uint16_t LanguageId) {
  for (const auto &[id, codePage] : kSpecificLanguages)
    if (id == LanguageId)
      return codePage;
  const std::uint16_t primary = LanguageId & 0x3FF;
  const auto found =
      std::lower_bound(std::begin(kPrimaryLanguages), std::end(kPrimaryLanguages), primary,
                       [](const std::pair<std::uint16_t, int> &entry, std::uint16_t key) {
                         return entry.first < key;
                       });
  if (found != std::end(kPrimaryLanguages) && found->first == primary)
    return found->second;
  return kFallbackCodePage;
}

} // namespace glyx
