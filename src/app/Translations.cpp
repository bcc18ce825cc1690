// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace glyx {

namespace {

// Loads the best file of Prefix for the user's languages from the first folder that has one.
bool InstallTranslator(const QString &Prefix, const QStringList &Folders) {
  auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
  for (const QString &folder : Folders)
    if (translator->load(QLocale(), Prefix, "_", folder)) {
      QCoreApplication::installTranslator(translator.release());
      return true;
    }
  return false;
}

} // namespace

QString TranslationsFolder() {
  return QDir(QCoreApplication::applicationDirPath())
      .absoluteFilePath("../share/glyphary/translations");
}

void InstallTranslations() {
  const QStringList folders{TranslationsFolder(), ":/i18n"};
  if (!InstallTranslator("glyphary", folders)) {
    // No file for the user's language: the English plural forms still apply.
    auto english = std::make_unique<QTranslator>(QCoreApplication::instance());
    for (const QString &folder : folders)
      if (english->load("glyphary_en", folder)) {
        QCoreApplication::installTranslator(english.release());
        break;
      }
  }
  InstallTranslator("qtbase", {QLibraryInfo::path(QLibraryInfo::TranslationsPath)});
}

} // namespace glyx
