// glyx: the command-line side of Glyphary.
#include "cli/CliSupport.h"
#include "cli/Commands.h"

#include <iostream>

int main(int argc, char **argv) {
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
  glyx::cli::AddLibraryCommand(app);
  glyx::cli::AddUpdateCheckCommand(app);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp &e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp &e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion &e) {
    return app.exit(e);
  } catch (const CLI::ParseError &e) {
    app.exit(e);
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
