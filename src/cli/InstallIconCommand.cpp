// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx install-icon: puts an icon of a file into a freedesktop icon theme (by default the
// user's hicolor theme), one PNG per standard size the icon holds, so that a desktop entry can
// name it by NAME; --remove takes away what was installed under that name. What is installed
// under a name is recorded in the theme (TThemeInstall, shared with desktop-entry): a new install
// replaces exactly those files, --remove takes only them, and an icon of the name that Glyphary
// did not install is left alone.
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/DesktopCommands.h"
#include "cli/FileIcon.h"
#include "cli/WrittenFiles.h"
#include "desktop/IconTheme.h"
#include "desktop/ThemeInstall.h"
#include "icons/IconExport.h"
#include "icons/KIcon.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace glyx::cli {

namespace fs = std::filesystem;

namespace {

struct InstallIconOptions {
  fs::path File;
  int Index = 0;
  std::string Name;
  fs::path ThemeDir;
  bool Remove = false;
};

void PrintRemoved(const fs::path &Removed) {
  std::printf("removed %s\n", Printable(Removed.string()).c_str());
}

void Install(const InstallIconOptions &Options, const fs::path &Theme) {
  TKIcon icon;
  LoadFileIcon(icon, Options.File, Options.Index);
  if (ThemeIconImages(icon).empty())
    throw FileError(Options.File, NoThemeSizeMessage);
  ForPath(Theme, [&] {
    TThemeInstall install(Theme, Options.Name);
    // One batch for all sizes, flushed only where it replaces files; a file is named once it is
    // in place.
    TAtomicFileBatch batch(PrintWritten, TFlush::WhenReplacing);
    install.AddIcons(batch, icon);
    install.Commit(batch, PrintRemoved);
  });
}

void RemoveInstalled(const InstallIconOptions &Options, const fs::path &Theme) {
  ForPath(Theme, [&] {
    TThemeInstall install(Theme, Options.Name);
    if (install.Sizes().empty())
      throw TPathError(Theme, "No icon named " + Options.Name + " is installed here");
    install.RemoveAll(PrintRemoved);
  });
}

void RunInstallIcon(const InstallIconOptions &Options) {
  const fs::path theme =
      Options.ThemeDir.empty() ? ForFile("install-icon", DefaultIconThemeDir) : Options.ThemeDir;
  if (Options.Remove)
    RemoveInstalled(Options, theme);
  else
    Install(Options, theme);
  std::fflush(stdout);
}

} // namespace

void AddInstallIconCommand(CLI::App &App) {
  auto options = std::make_shared<InstallIconOptions>();
  CLI::App *command = App.add_subcommand(
      "install-icon", "Install an icon of a file into a freedesktop icon theme under a name");
  auto *file =
      command->add_option("FILE", options->File, "Module (.exe, .dll, .icl, ...) or icon file");
  command->add_option("--index", options->Index, "Position of the icon in the file (default 0)")
      ->check(NonNegativeIndex)
      ->option_text("N");
  command
      ->add_option("--name", options->Name,
                   "The icon's name in the theme, as a desktop entry's Icon= names it")
      ->required()
      ->check(IconNameValidator);
  command->add_option("--theme-dir", options->ThemeDir,
                      "The theme's folder (default $XDG_DATA_HOME/icons/hicolor)");
  auto *remove = command->add_flag("--remove", options->Remove,
                                   "Remove what was installed under NAME instead");
  command->callback([options, file, remove] {
    if (file->count() == 0 && remove->count() == 0)
      throw CLI::RequiredError("FILE");
    RunInstallIcon(*options);
  });
}

} // namespace glyx::cli
