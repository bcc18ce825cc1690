// glyx count: how many icons each file holds, counted as the file list counts them.
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "icons/IconCount.h"
#include "icons/OrderedIconCounter.h"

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

  bool failed = false;
  nlohmann::ordered_json json = nlohmann::ordered_json::array();
  TOrderedIconCounter<const std::filesystem::path *> counter(
      [&](const std::filesystem::path *Path, const TIconCount &Count) {
        if (Count.Failed()) {
          std::fflush(stdout); // the error line stands where its row would
          PrintFileError(*Path, Count.Error);
          failed = true;
        } else if (Options.Json) {
          json.push_back({{"path", Path->string()}, {"icons", Count.Icons}});
        } else {
          std::printf("%6d  %s\n", Count.Icons, Path->c_str());
        }
      });
  for (const auto &path : Options.Paths)
    counter.Add(path, &path);
  counter.Finish();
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
