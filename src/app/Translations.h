// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The window's texts in the user's language (LANGUAGE, LC_MESSAGES, LANG), with Qt's own texts
// (standard buttons, file dialogs) when Qt's translations are installed.
#include <QString>

namespace glyx {

// Installs the translators for QLocale::system()'s languages on the running application.
// English needs one too: it holds the plural forms of the counted texts ("1 icon", "2 icons").
void InstallTranslations();

// The folder the installed .qm files come from; the build embeds the same files as a fallback.
QString TranslationsFolder();

} // namespace glyx
