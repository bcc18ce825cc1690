// glyx png: the images of icons as PNG files with their own alpha: every image of the chosen
// icons as NAME_INDEX_WxH_BPP.png, or with --size one picture per icon, NAME_INDEX.png, of the
// image the thumbnail would show for that size (made smaller to fit, never enlarged).
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/IconPicture.h"
#include "cli/InputFile.h"
#include "icons/IconCount.h"
#include "icons/IconExport.h"
#include "icons/IconOfFile.h"
#include "icons/KIcon.h"
#include "platform/graphics/PngImage.h"
#include "platform/win/DataModule.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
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

// The icons asked for, each once in the order given; without any, every icon of the file.
std::vector<int> ChosenIcons(const PngOptions &Options) {
  std::vector<int> chosen;
  for (int index : Options.Indexes)
    if (std::find(chosen.begin(), chosen.end(), index) == chosen.end())
      chosen.push_back(index);
  if (chosen.empty())
    for (int i = 0; i < std::max(CountFileIcons(Options.File), 1); ++i)
      chosen.push_back(i); // a file without icons still gets its try, for the reader's error
  return chosen;
}

void Written(const std::filesystem::path &File) {
  std::printf("%s\n", Printable(File.string()).c_str());
  std::fflush(stdout);
}

// Every image of the icon, as stored, with its own alpha.
void WriteEveryImage(const TKIcon &Icon, const std::filesystem::path &Base) {
  for (int image = 0; image < Icon.IconCount(); ++image) {
    const TKIconImageInfo info = Icon.ImageInfo(image);
    const std::filesystem::path target = Base.string() + "_" + std::to_string(info.Width) + "x" +
                                         std::to_string(info.Height) + "_" +
                                         std::to_string(info.Bpp) + ".png";
    ForFile(target, [&] {
      SaveIconImage(Icon, image, TImageFileKind::Png, {.Transparent = true}, target);
    });
    Written(target);
  }
}

// The image the thumbnail shows for Size: as stored when it fits, else made smaller.
void WriteBestImage(TKIcon &Icon, int Size, const std::filesystem::path &Base,
                    const std::filesystem::path &File) {
  const std::filesystem::path target = Base.string() + ".png";
  const int best = Icon.CurrentIndex();
  const TKIconDimension fitted = FitInto(ImageSize(Icon, best), Size);
  if (fitted.Width == ImageSize(Icon, best).Width &&
      fitted.Height == ImageSize(Icon, best).Height) {
    ForFile(target,
            [&] { SaveIconImage(Icon, best, TImageFileKind::Png, {.Transparent = true}, target); });
  } else {
    TPngImage picture;
    ForFile(File, [&] {
      Icon.DecodeImage(best);
      DrawTransparent(Icon, fitted, picture);
    });
    ForFile(target, [&] { picture.SaveToFile(target); });
  }
  Written(target);
}

void RunPng(const PngOptions &Options) {
  ForFile(Options.File, [&] { CheckInputFile(Options.File); });
  ForFile(Options.Folder, [&] { std::filesystem::create_directories(Options.Folder); });
  const std::string name = Options.File.stem().string();
  const DataModule held(Options.File); // one mapping for every icon of the run
  TKIcon icon;
  if (Options.Size)
    icon.SetRequestedSize({*Options.Size, *Options.Size});
  for (int index : ChosenIcons(Options)) {
    ForFile(Options.File, [&] { LoadIconOfFile(icon, Options.File, index); });
    const std::filesystem::path base = Options.Folder / (name + "_" + std::to_string(index));
    if (Options.Size)
      WriteBestImage(icon, *Options.Size, base, Options.File);
    else
      WriteEveryImage(icon, base);
  }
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
                   "One PNG per icon: the image shown best at SIZE pixels, made smaller to fit "
                   "(never enlarged), as NAME_INDEX.png; without it every image is written as "
                   "NAME_INDEX_WxH_BPP.png")
      ->check(CLI::Range(1, MaxSize))
      ->option_text("SIZE");
  command->add_option("-o", options->Folder, "Folder to write to (made when missing)")
      ->required()
      ->option_text("DIR");
  command->callback([options] { RunPng(*options); });
}

} // namespace glyx::cli
