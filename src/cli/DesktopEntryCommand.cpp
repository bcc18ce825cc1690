// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx desktop-entry: a Windows program in the desktop's application menu in one step: its icon
// installed into the icon theme and a desktop entry that starts it with Wine, named after its
// version resource; --remove takes both away again, --dry-run shows the entry.
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/DesktopCommands.h"
#include "cli/WrittenFiles.h"
#include "desktop/ProgramLauncher.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace glyx::cli {

namespace fs = std::filesystem;

namespace {

// The request collects every option the launcher uses. Remove and DryRun choose what Run does with
// it, and the parser keeps the two apart.
struct DesktopEntryOptions {
  TLauncherRequest Request;
  bool Remove = false;
  bool DryRun = false;
};

// The entry ID, or every entry of ours that starts PROGRAM.
void Remove(const DesktopEntryOptions &Options) {
  const TLauncherRequest &r = Options.Request;
  // Each folder falls back to its desktop default. ForFile makes a failure to find one read "glyx:
  // desktop-entry: ...".
  const fs::path apps = r.ApplicationsDir.empty() ? ForFile("desktop-entry", DefaultApplicationsDir)
                                                  : r.ApplicationsDir;
  const fs::path theme =
      r.ThemeDir.empty() ? ForFile("desktop-entry", DefaultIconThemeDir) : r.ThemeDir;
  const auto print = [](const fs::path &Removed) {
    std::printf("removed %s\n", Printable(Removed.string()).c_str());
  };
  // With an ID only that entry goes, and the program is not needed. Otherwise every entry written
  // here that starts PROGRAM goes.
  if (!r.Id.empty()) {
    ForPath(apps, [&] { RemoveLauncher(apps, theme, r.Id, print); });
    return;
  }
  // An empty result means nothing was removed. That counts as a failure about the program, naming
  // the folder searched.
  if (ForPath(apps, [&] { return RemoveLaunchersOf(apps, theme, r.Program, print); }).empty())
    throw FileError(r.Program,
                    "No desktop entry that Glyphary wrote starts this program in " + apps.string());
}

void Run(const DesktopEntryOptions &Options) {
  if (Options.Remove) {
    Remove(Options);
  } else {
    // Building the launcher reads the program, so errors while preparing it name the program file.
    // Errors while installing name the entry file instead.
    const TLauncher launcher =
        ForPath(Options.Request.Program, [&] { return TLauncher(Options.Request); });
    // A dry run prints the entry text and writes nothing.
    if (Options.DryRun)
      std::fputs(launcher.Text().c_str(), stdout);
    else
      ForPath(launcher.EntryFile(), [&] { launcher.Install(PrintWritten); });
  }
  std::fflush(stdout);
}

} // namespace

void AddDesktopEntryCommand(CLI::App &App) {
  auto options = std::make_shared<DesktopEntryOptions>();
  TLauncherRequest &r = options->Request;
  CLI::App *command = App.add_subcommand(
      "desktop-entry", "Put a Windows program into the desktop's application menu, with its "
                       "icon and its name, started with Wine");
  // PROGRAM is optional to the parser because "--remove --name ID" works without it. The callback
  // checks every other case.
  auto *program = command->add_option("PROGRAM", r.Program, "The program (.exe)");
  command->add_option("--index", r.Index, "Position of the icon in the program (default 0)")
      ->check(NonNegativeIndex)
      ->option_text("N");
  command
      ->add_option("--name", r.Id,
                   "The entry's id, also the icon's name (default: from the file name)")
      ->check(IconNameValidator)
      ->option_text("ID");
  command->add_option("--title", r.Title,
                      "The name shown in the menu (default: the program's description)");
  command
      ->add_option("--prefix", r.Prefix,
                   "The Wine prefix to run it in (default: the prefix whose drive_c holds it)")
      ->option_text("WINEPREFIX");
  command->add_option("--runner", r.Runner, "The command that runs it (default: wine)")
      ->option_text("CMD");
  command
      ->add_option("--applications-dir", r.ApplicationsDir,
                   "Where the entry goes (default $XDG_DATA_HOME/applications)")
      ->option_text("DIR");
  command
      ->add_option("--theme-dir", r.ThemeDir,
                   "The icon theme's folder (default $XDG_DATA_HOME/icons/hicolor)")
      ->option_text("DIR");
  auto *remove =
      command->add_flag("--remove", options->Remove,
                        "Remove the entry ID, or the program's entries, and their icons instead");
  command->add_flag("--dry-run", options->DryRun, "Print the entry without writing anything")
      ->excludes(remove);
  command->callback([options, program, remove] {
    // "--remove --name foo" passes without a program. "--remove" alone, or no flag at all, fails
    // here.
    if (program->count() == 0 && (remove->count() == 0 || options->Request.Id.empty()))
      throw CLI::RequiredError("PROGRAM");
    Run(*options);
  });
}

} // namespace glyx::cli
