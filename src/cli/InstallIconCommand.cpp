// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx install-icon: puts an icon of a file into a freedesktop icon theme (by default the
// user's hicolor theme), one PNG per standard size the icon holds, so that a desktop entry can
// name it by NAME; --remove takes away what was installed under that name. What is installed
// under a name is recorded in the theme (InstallRecord): a new install replaces exactly those
// files, and --remove takes only them.
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/DesktopCommands.h"
#include "cli/FileIcon.h"
#include "cli/InstallRecord.h"
#include "cli/WrittenFiles.h"
#include "desktop/IconTheme.h"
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

// Removes a file install-icon put in place (one already gone is fine) and says so.
void RemoveFile(const fs::path &Target) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(Target, error);
  if (!fs::exists(status))
    return;
  if (!fs::is_regular_file(status))
    throw FileError(Target, "Not a regular file");
  if (!fs::remove(Target, error))
    throw FileError(Target, error.message());
  std::printf("removed %s\n", Printable(Target.string()).c_str());
}

void Install(const InstallIconOptions &Options, const fs::path &Theme) {
  TKIcon icon;
  LoadFileIcon(icon, Options.File, Options.Index);
  const std::map<int, int> images = ThemeIconImages(icon);
  if (images.empty())
    throw FileError(Options.File, NoThemeSizeMessage);
  TInstallRecord record = ForFile(Theme, [&] { return TInstallRecord(Theme, Options.Name); });
  // One batch for all sizes, flushed only where it replaces files; a file is named once it is in
  // place.
  TAtomicFileBatch batch(PrintWritten, TFlush::WhenReplacing);
  std::set<int> sizes;
  for (const auto &[size, image] : images) {
    const fs::path target = record.Target(size);
    ForFile(target, [&] {
      fs::create_directories(target.parent_path());
      batch.Add(target, [&](TStream &Stream) {
        WriteIconImage(icon, image, TImageFileKind::Png, {.Transparent = true}, Stream);
      });
    });
    sizes.insert(size);
  }
  // The record covers every file of the name at each step: first the new sizes beside the old,
  // then, once the old sizes the new icon lacks are gone, the new ones alone.
  std::set<int> both = record.Sizes();
  both.insert(sizes.begin(), sizes.end());
  ForFile(Theme, [&] {
    record.Write(both);
    batch.Commit();
  });
  for (const int size : both)
    if (!sizes.contains(size))
      RemoveFile(record.Target(size));
  ForFile(Theme, [&] { record.Write(sizes); });
}

void RemoveInstalled(const InstallIconOptions &Options, const fs::path &Theme) {
  TInstallRecord record = ForFile(Theme, [&] { return TInstallRecord(Theme, Options.Name); });
  if (record.Sizes().empty())
    throw FileError(Theme, "No icon named " + Options.Name + " is installed here");
  for (const int size : record.Sizes())
    RemoveFile(record.Target(size));
  ForFile(Theme, [&] { record.Write({}); });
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
