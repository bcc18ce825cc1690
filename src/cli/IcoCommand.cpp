// glyx ico: placeholder until the icon container lands.
#include "cli/Commands.h"

namespace glyx::cli {

void AddIcoCommand(CLI::App &App) {
  App.add_subcommand("ico", "Show the images of an icon or cursor file");
}

} // namespace glyx::cli
