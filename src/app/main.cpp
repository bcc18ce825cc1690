// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Glyphary: the desktop program.
#include "app/DateFormats.h"
#include "app/MainWindow.h"
#include "app/QuitOnSignal.h"
#include "app/ThemeStyle.h"
#include "app/Translations.h"
#include "platform/qt/FileNames.h"
#include "resources/ResourceClasses.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>
#include <optional>
#include <string_view>

namespace {

constexpr const char *Usage =
    "Usage: glyphary [FILE...]\n"
    "Finds, shows and extracts the icons of icon files and Windows modules.\n"
    "The files given are listed at the start; without files the window lists the folder it\n"
    "showed last (or your home folder).\n"
    "\n"
    "  --help     show this text and quit\n"
    "  --version  show the version and quit\n"
    "\n"
    "glyx, beside it, does the same jobs on the command line: glyx --help.\n";

// --help and --version are answered before any window, so that they work without a display.
std::optional<int> AnswerWithoutWindow(int argc, char **argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      std::fputs(Usage, stdout);
      return 0;
    }
    if (argument == "--version") {
      std::printf("glyphary %s\n", GLYX_VERSION);
      return 0;
    }
  }
  return std::nullopt;
}

} // namespace

int main(int argc, char **argv) {
  if (const std::optional<int> answered = AnswerWithoutWindow(argc, argv))
    return *answered;
  glyx::RegisterResourceClasses(); // icon and cursor resources and picture formats
  QLocale::setDefault(QLocale::system());
  glyx::InitDateFormats();

  QApplication app(argc, argv);
  glyx::InstallTranslations();
  QApplication::setStyle(new glyx::TThemeStyle); // the desktop's style, readable in "Dark"
  QApplication::setApplicationName("Glyphary");
  QApplication::setDesktopFileName("io.github.glyphary.Glyphary");
  // The files as their bytes: a name that is not valid UTF-8 still names its file (Qt's own
  // arguments() would replace its odd bytes). QApplication took its own options out of argv.
  QStringList files;
  for (int i = 1; i < argc; ++i)
    files << glyx::FileNameText(argv[i]);
  glyx::Twnd_glyx_Main window(files);
  const glyx::TQuitOnSignal quit([&window] { window.close(); });
  window.show();
  return QApplication::exec();
}
