// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx count: how many icons each file holds, counted as the file list counts them.
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "icons/IconCount.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

namespace glyx::cli {

namespace {

struct CountOptions {
  std::vector<std::filesystem::path> Paths;
  bool Json = false;
};

// Paths that name no regular file are refused before anything is printed.
void CheckIsFile(const std::filesystem::path &Path) {
  std::error_code error;
  const auto status = std::filesystem::status(Path, error);
  if (!std::filesystem::exists(status))
    throw FileError(Path, "No such file or directory");
  if (std::filesystem::is_directory(status))
    throw FileError(Path, "Is a directory");
  if (!std::filesystem::is_regular_file(status))
    throw FileError(Path, "Not a regular file");
}

// A file that cannot be counted (unreadable, a damaged module or icon directory) gets an error
// line instead of a count; the others are still counted, and the command then fails.
void RunCount(const CountOptions &Options) {
  for (const auto &path : Options.Paths)
    CheckIsFile(path);

  // One by one: the files are known up front, and handing them to workers costs more than
  // counting them takes (the search, which also walks folders, counts on workers).
  bool failed = false;
  nlohmann::ordered_json json = nlohmann::ordered_json::array();
  for (const auto &path : Options.Paths) {
    const TIconCount count = CountIcons(path);
    if (count.Failed()) {
      std::fflush(stdout); // the error line stands where its row would
      PrintFileError(path, count.Error);
      failed = true;
    } else if (Options.Json) {
      json.push_back({{"path", path.string()}, {"icons", count.Icons}});
    } else {
      std::printf("%6d  %s\n", count.Icons, Printable(path.string()).c_str());
    }
  }
  if (Options.Json)
    PrintJsonDocument(json);
  std::fflush(stdout);
  if (failed)
    throw ErrorsReported();
}

} // namespace

void AddCountCommand(CLI::App &App) {
  auto options = std::make_shared<CountOptions>();
  CLI::App *command = App.add_subcommand(
      "count", "Count the icons of modules and icon files as the file list does");
  command->add_option("PATH", options->Paths, "Modules (.exe, .dll, .icl, ...) or icon files")
      ->required();
  command->add_flag("--json", options->Json, "Print [{\"path\", \"icons\"}] as JSON");
  command->callback([options] { RunCount(*options); });
}

} // namespace glyx::cli
