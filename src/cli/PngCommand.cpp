// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx png: the images of icons as PNG files with their own alpha: every image of the chosen
// icons as NAME_INDEX_WxH_BPP.png (a second image of one size and depth as ..._BPP_2.png), or
// with --size one picture per icon, NAME_INDEX.png, of the image the thumbnail would show for
// that size (made smaller to fit, never enlarged).
#include "cli/ChosenIcons.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/InputFile.h"
#include "cli/WrittenFiles.h"
#include "icons/IconExport.h"
#include "icons/IconPicture.h"
#include "icons/KIcon.h"
#include "icons/PngSet.h"
#include "platform/graphics/PngImage.h"
#include "platform/rtl/FittedName.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace glyx::cli {

namespace {

constexpr int MaxSize = 1024;

struct PngOptions {
  std::filesystem::path File;
  std::vector<int> Indexes;
  std::optional<int> Size;
  std::filesystem::path Folder;
};

// The image the thumbnail shows for Size: as stored when it fits, else made smaller.
void WriteBestImage(const TKIcon &Icon, int Size, const std::filesystem::path &Base,
                    const std::filesystem::path &File) {
  const std::filesystem::path target = Base.string() + ".png";
  const int best = ImageForSize(Icon, Size);
  const TKIconDimension stored = ImageSize(Icon, best);
  if (FitInto(stored, Size) == stored) {
    ForFile(target,
            [&] { SaveIconImage(Icon, best, TImageFileKind::Png, {.Transparent = true}, target); });
  } else {
    TPngImage picture;
    ForFile(File, [&] { picture = PictureForSize(Icon, Size); });
    ForFile(target, [&] { picture.SaveToFile(target); });
  }
  PrintWritten(target);
}

// The PNG set writer whose errors are errors about the file that could not be written.
class TPngFiles {
public:
  TPngFiles() : FSets(PrintWritten) {}
  void Add(const TKIcon &Icon, const std::filesystem::path &Base) {
    AboutFile([&] { FSets.Add(Icon, Base); });
  }
  void Commit() {
    AboutFile([&] { FSets.Commit(); });
  }

private:
  template <class Work> static void AboutFile(Work &&work) {
    try {
      std::forward<Work>(work)();
    } catch (const EPngSetFile &e) {
      throw FileError(e.File(), e.what());
    }
  }

  TPngSetWriter FSets;
};

void RunPng(const PngOptions &Options) {
  ForFile(Options.File, [&] { CheckInputFile(Options.File); });
  ForFile(Options.Folder, [&] { std::filesystem::create_directories(Options.Folder); });
  const std::string name = Options.File.stem().string();
  // Mapped and walked once for the whole run: each icon then loads the group at its place.
  const TFileIcons icons = ForFile(Options.File, [&] { return TFileIcons(Options.File); });
  TKIcon icon;
  // Every image of the icons, as stored, with its own alpha; the files reach the disk in groups,
  // not one flush each.
  TPngFiles sets;
  WriteBatch(sets, Options.Folder, [&] {
    for (int index : ChosenIcons(Options.Indexes, icons)) {
      ForFile(Options.File, [&] { icons.Load(icon, index); });
      // The module's name shortened where the set's endings would make a name too long.
      const std::string number = "_" + std::to_string(index);
      const std::string longest =
          number + (Options.Size ? std::string(".png") : std::string(PngSetNameTailBytes, ' '));
      const std::filesystem::path base = Options.Folder / (FittedBase(name, longest) + number);
      if (Options.Size)
        WriteBestImage(icon, *Options.Size, base, Options.File);
      else
        sets.Add(icon, base);
    }
  });
}

} // namespace

void AddPngCommand(CLI::App &App) {
  auto options = std::make_shared<PngOptions>();
  CLI::App *command = App.add_subcommand(
      "png", "Write the images of icons as PNG files with their own transparency");
  command->add_option("FILE", options->File, "Module (.exe, .dll, .icl, ...) or icon file")
      ->required();
  command
      ->add_option("--index", options->Indexes,
                   "Position of an icon to write (repeatable; default every icon)")
      ->check(NonNegativeIndex)
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->option_text("N");
  command
      ->add_option("--size", options->Size,
                   "One PNG per icon: the smallest image at least SIZE pixels large, made smaller "
                   "to fit (the largest when none is, never enlarged), as NAME_INDEX.png; without "
                   "it every image is written as "
                   "NAME_INDEX_WxH_BPP.png, a further image of the same size and depth as "
                   "NAME_INDEX_WxH_BPP_2.png, _3, ...")
      ->check(CLI::Range(1, MaxSize))
      ->option_text("SIZE");
  command->add_option("-o", options->Folder, "Folder to write to (made when missing)")
      ->required()
      ->option_text("DIR");
  command->callback([options] { RunPng(*options); });
}

} // namespace glyx::cli
