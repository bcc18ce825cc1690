// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The GUI tests run inside one QApplication on Qt's offscreen platform, with the registry and the
// home folder (which a first start lists) in folders of their own (a test that needs a
// particular registry points it elsewhere itself).
#include "app/Translations.h"
#include "platform/registry/RegistryApi.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // The tests check the English texts, whatever the language of the machine.
  qputenv("LANGUAGE", "en");
  QApplication app(argc, argv);
  glyx::InstallTranslations();
  const QTemporaryDir registry, home;
  glyx::SetRegistryRoot(registry.path().toStdString());
  qputenv("HOME", home.path().toLocal8Bit());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
