// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx export: one image of an icon of a module or icon file written as an icon file, a Windows
// bitmap or a PNG file, exactly as the window's "Save to Icon...", "Save to Bitmap..." and
// "Save to PNG..." write it.
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/FileIcon.h"
#include "icons/IconExport.h"
#include "icons/KIcon.h"

#include <filesystem>
#include <memory>
#include <string>

namespace glyx::cli {

namespace {

struct ExportOptions {
  std::filesystem::path File;
  int Index = 0;
  int Image = 0;
  std::filesystem::path Out;
  TImageBackground Background;
};

void RunExport(const ExportOptions &Options) {
  TKIcon icon;
  LoadFileIcon(icon, Options.File, Options.Index);
  CheckImageNumber(icon, Options.File, Options.Image);
  // A bitmap or PNG is drawn from the decoded image: a PNG image that cannot be decoded is the
  // input file's fault, and is reported before the output is touched.
  if (*ImageFileKindOf(Options.Out) != TImageFileKind::Icon)
    ForFile(Options.File, [&] { icon.DecodeImage(Options.Image); });
  ForFile(Options.Out, [&] {
    SaveIconImage(icon, Options.Image, *ImageFileKindOf(Options.Out), Options.Background,
                  Options.Out);
  });
}

} // namespace

void AddExportCommand(CLI::App &App) {
  auto options = std::make_shared<ExportOptions>();
  CLI::App *command = App.add_subcommand(
      "export", "Write one image of an icon of a module or icon file as .ico, .bmp or .png");
  command->add_option("FILE", options->File, "Module (.exe, .dll, .icl, ...) or icon file")
      ->required();
  command->add_option("--index", options->Index, "Position of the icon in the file (default 0)")
      ->check(NonNegativeIndex)
      ->option_text("N");
  command->add_option("--image", options->Image, "Image of the icon, as glyx ico lists them")
      ->required()
      ->check(NonNegativeIndex)
      ->option_text("K");
  command
      ->add_option("-o,--output", options->Out,
                   "Output file; .ico, .bmp, .png or .icns chooses the format")
      ->required()
      ->check(CLI::Validator(
          [](std::string &Text) -> std::string {
            return ImageFileKindOf(Text) ? "" : "the output must end in .ico, .bmp, .png or .icns";
          },
          "OUT.ico|OUT.bmp|OUT.png|OUT.icns"));
  AddBackgroundOption(*command, "Colour under the image of a .bmp or .png (default #FFFFFF)",
                      [options](std::uint32_t Color) { options->Background.Color = Color; });
  auto *transparent = command->add_flag("--transparent", options->Background.Transparent,
                                        "PNG only: keep the image's own alpha, no background");
  command->callback([options, transparent] {
    if (transparent->count() > 0 && ImageFileKindOf(options->Out) != TImageFileKind::Png)
      throw CLI::ValidationError("--transparent", "only a .png output keeps transparency");
    RunExport(*options);
  });
}

} // namespace glyx::cli
