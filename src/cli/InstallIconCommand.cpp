// glyx install-icon: puts an icon of a file into a freedesktop icon theme (by default the
// user's hicolor theme), one PNG per standard size the icon holds, so that a desktop entry can
// name it by NAME; --remove takes away what was installed under that name.
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/DesktopCommands.h"
#include "cli/FileIcon.h"
#include "cli/WrittenFiles.h"
#include "components/desktop/IconTheme.h"
#include "icons/KIcon.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

void Install(const InstallIconOptions &Options, const fs::path &Theme) {
  TKIcon icon;
  LoadFileIcon(icon, Options.File, Options.Index);
  // One flush to disk for all sizes; a file is named once it is in place.
  TAtomicFileBatch batch(PrintWritten);
  ForPath(Options.File, [&] { AddThemeIcons(batch, icon, Theme, Options.Name); });
  ForFile(Theme, [&] { batch.Commit(); });
}

void RemoveInstalled(const InstallIconOptions &Options, const fs::path &Theme) {
  const std::vector<int> sizes(std::begin(ThemeIconSizes), std::end(ThemeIconSizes));
  const int removed = ForPath(Theme, [&] {
    return RemoveThemeIcons(Theme, Options.Name, sizes, [](const fs::path &Removed) {
      std::printf("removed %s\n", Printable(Removed.string()).c_str());
    });
  });
  if (removed == 0)
    throw FileError(Theme, "No icon named " + Options.Name + " is installed here");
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
