// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The default ANSI code page of a Windows language identifier (LANGID).
#include <cstdint>

namespace glyx {

// The ANSI code page Windows uses for the language: 1250 for Polish, 1251 for Russian, 932 for
// Japanese, 0 for languages that have only Unicode text (Hindi, Georgian, ...). Languages the
// table does not know, and the neutral language 0, give 1252 (Western European).
int DefaultAnsiCodePage(std::uint16_t LanguageId);

} // namespace glyx
