// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx extract: writes chosen icons of a module or icon file as icon files named
// <file name without its last extension>_<index>.ico, whole as "Save to Icon" writes them; a
// cursor (the frames of an animated cursor, mostly) is written as <name>_<index>.cur.
#include "cli/ChosenIcons.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/InputFile.h"
#include "cli/WrittenFiles.h"
#include "icons/IconOfFile.h"
#include "icons/KIcon.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FittedName.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace glyx::cli {

namespace {

struct ExtractOptions {
  std::filesystem::path File;
  std::vector<int> Indexes;
  bool All = false;
  std::filesystem::path Folder;
};

void RunExtract(const ExtractOptions &Options) {
  ForFile(Options.File, [&] { CheckInputFile(Options.File); });
  if (!Options.Folder.empty())
    ForFile(Options.Folder, [&] { std::filesystem::create_directories(Options.Folder); });

  const std::string base = Options.File.stem().string();
  // Mapped and walked once for the whole run: each icon then loads by its group's name.
  const TFileIcons icons(Options.File);
  TKIcon icon;
  TAtomicFileBatch batch(PrintWritten, TFlush::WhenReplacing);
  WriteBatch(batch, Options.Folder, [&] {
    for (int index : ChosenIcons(Options.All ? std::vector<int>{} : Options.Indexes, icons)) {
      ForFile(Options.File, [&] { icons.Load(icon, index); });
      const std::string tail = "_" + std::to_string(index) + (icon.Cursor() ? ".cur" : ".ico");
      const std::filesystem::path target = Options.Folder / (FittedBase(base, tail) + tail);
      ForFile(target,
              [&] { batch.Add(target, [&](TStream &Stream) { icon.SaveToStream(Stream); }); });
    }
  });
}

} // namespace

void AddExtractCommand(CLI::App &App) {
  auto options = std::make_shared<ExtractOptions>();
  CLI::App *command = App.add_subcommand(
      "extract",
      "Write icons of a module or icon file as files named NAME_INDEX.ico (.cur for cursors)");
  command->add_option("FILE", options->File, "Module (.exe, .dll, .icl, ...) or icon file")
      ->required();
  auto *index =
      command->add_option("--index", options->Indexes, "Position of an icon to write (repeatable)")
          ->check(NonNegativeIndex)
          ->expected(1)
          ->allow_extra_args(false)
          ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
          ->option_text("N");
  auto *all = command->add_flag("--all", options->All, "Write every icon of the file");
  index->excludes(all);
  command->add_option("-o", options->Folder, "Folder to write to (made when missing)")
      ->option_text("DIR");
  command->callback([options, index, all] {
    if (index->count() == 0 && all->count() == 0)
      throw CLI::RequiredError("--index or --all");
    RunExtract(*options);
  });
}

} // namespace glyx::cli
