// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A count with its noun in the right plural form of the user's language: "1 icon", "2 icons",
// "5 ikon". The texts are translated with their count; English has a translation of its own that
// holds its two forms.
#include <QCoreApplication>
#include <QString>

namespace glyx {

inline constexpr const char *CountedIcons = QT_TRANSLATE_N_NOOP("glyx::Counted", "%n icon(s)");
inline constexpr const char *CountedImages = QT_TRANSLATE_N_NOOP("glyx::Counted", "%n image(s)");
inline constexpr const char *CountedFiles = QT_TRANSLATE_N_NOOP("glyx::Counted", "%n file(s)");
inline constexpr const char *CountedIconFiles =
    QT_TRANSLATE_N_NOOP("glyx::Counted", "%n icon file(s)");
inline constexpr const char *CountedPngFiles =
    QT_TRANSLATE_N_NOOP("glyx::Counted", "%n PNG file(s)");

// Noun is one of the texts above.
inline QString Counted(long long Count, const char *Noun) {
  return QCoreApplication::translate("glyx::Counted", Noun, nullptr, static_cast<int>(Count));
}

} // namespace glyx
