// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx: the command-line side of Glyphary.
#include "cli/CliSupport.h"
#include "cli/Commands.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

int RunCommand(CLI::App &App, int argc, char **argv) {
  try {
    App.parse(argc, argv);
  } catch (const CLI::CallForHelp &e) {
    return App.exit(e);
  } catch (const CLI::CallForAllHelp &e) {
    return App.exit(e);
  } catch (const CLI::CallForVersion &e) {
    return App.exit(e);
  } catch (const CLI::ParseError &e) {
    App.exit(e);
    return 2;
  } catch (const glyx::cli::FileError &e) {
    glyx::cli::PrintFileError(e.File(), e.what());
    return 1;
  } catch (const glyx::cli::ErrorsReported &) {
    return 1;
  } catch (const std::bad_alloc &) {
    std::cerr << "glyx: Out of memory\n";
    return 1;
  } catch (const std::exception &e) {
    std::cerr << "glyx: " << e.what() << '\n';
    return 1;
  }
  return 0;
}

// A reader that went away (glyx ... | head) or a full disk under the output: the command has
// finished its files, and fails with the output's error.
int CheckOutput(int Status) {
  std::cout.flush();
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout) && std::cout.good())
    return Status;
  const int error = errno;
  std::fprintf(stderr, "glyx: standard output: %s\n",
               error != 0 ? std::strerror(error) : "Write error");
  return Status == 0 ? 1 : Status;
}

} // namespace

int main(int argc, char **argv) {
  // A write to a closed pipe is an error of that write, not the end of the process: a command
  // never stops between putting its files in place and leaves no temporary behind.
  std::signal(SIGPIPE, SIG_IGN);
  CLI::App app{"glyx: find, show and extract the icons of icon files and Windows modules"};
  app.require_subcommand(1);
  app.set_help_all_flag("--help-all", "Show the help of every command");
  app.set_version_flag("--version", std::string("glyx ") + GLYX_VERSION);
  glyx::cli::AddIcoCommand(app);
  glyx::cli::AddListCommand(app);
  glyx::cli::AddPeCommand(app);
  glyx::cli::AddCountCommand(app);
  glyx::cli::AddIconsCommand(app);
  glyx::cli::AddExtractCommand(app);
  glyx::cli::AddRenderCommand(app);
  glyx::cli::AddThumbnailCommand(app);
  glyx::cli::AddExportCommand(app);
  glyx::cli::AddPngCommand(app);
  glyx::cli::AddInstallIconCommand(app);
  glyx::cli::AddDesktopEntryCommand(app);
  glyx::cli::AddMakeIconCommand(app);
  glyx::cli::AddCursorThemeCommand(app);
  glyx::cli::AddLibraryCommand(app);
  glyx::cli::AddUpdateCheckCommand(app);

  return CheckOutput(RunCommand(app, argc, argv));
}
