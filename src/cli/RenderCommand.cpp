// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx render: one image of an icon drawn by the icon container onto a canvas of one colour,
// written as a PNG or BMP file.
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/FileIcon.h"
#include "icons/KIcon.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PngImage.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace glyx::cli {

namespace {

// Settings of one render run, filled by the option handlers in AddRenderCommand; an empty Image or
// Size means the icon container chooses the image or the image's own size is used.
struct RenderOptions {
  std::filesystem::path File;
  int Index = 0;
  std::optional<int> Image;
  std::optional<TKIconDimension> Size;
  TKIconDrawStyle Style = idsNormal;
  TColor Background = clWhite;
  std::filesystem::path Out;
};

// The cast to unsigned char keeps std::tolower defined for bytes above 127; every character is
// mapped, so the result has the same length as Text.
std::string Lower(std::string Text) {
  std::transform(Text.begin(), Text.end(), Text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return Text;
}

// The extension is compared in lower case, so "OUT.PNG" counts as PNG; every other extension takes
// the BMP route in Render, and the --output check lets only .png and .bmp through.
bool IsPngOutput(const std::filesystem::path &Out) {
  return Lower(Out.extension().string()) == ".png";
}

// The largest canvas side: far beyond any icon, and a canvas that still fits in memory.
constexpr int LargestCanvasSide = 8192;

// "WxH" with both from 1 to LargestCanvasSide.
std::optional<TKIconDimension> ParseSize(const std::string &Text) {
  // The search runs on a lowered copy so that "64X32" splits too; lowering keeps the length, so
  // the position also fits the original Text used below.
  const std::size_t x = Lower(Text).find('x');
  if (x == std::string::npos)
    return std::nullopt;
  const auto number = [](const std::string &Part) -> int {
    // Signs, spaces, an empty part and anything over five digits give 0, which the range test
    // rejects. Five digits at most also keeps std::stoi from overflowing.
    if (Part.empty() || Part.size() > 5 || !std::all_of(Part.begin(), Part.end(), ::isdigit))
      return 0;
    return std::stoi(Part);
  };
  // A second separator lands in the height part and makes it non-digit: "16x16x16" gives height 0
  // and is refused, while "48x48" gives 48 by 48.
  const int width = number(Text.substr(0, x)), height = number(Text.substr(x + 1));
  if (width <= 0 || height <= 0 || width > LargestCanvasSide || height > LargestCanvasSide)
    return std::nullopt;
  return TKIconDimension{width, height};
}

// Chooses the image: the one asked for, else the one the container picks for the size.
void ChooseImage(TKIcon &Icon, const RenderOptions &Options) {
  // An explicit image wins over --size, which then only sets the canvas. Without either option,
  // the container's own current image is drawn.
  if (Options.Image) {
    CheckImageNumber(Icon, Options.File, *Options.Image);
    Icon.SetOptimalIcon(false);
    Icon.SetCurrentIndex(*Options.Image);
  } else if (Options.Size) {
    Icon.SetRequestedSize(*Options.Size);
  }
}

// Load, choose the image, decode, size the canvas, paint, save. Each ForFile names the file that a
// failure in its step is reported about: the input for loading and drawing, the output for
// writing.
void Render(const RenderOptions &Options) {
  TKIcon icon;
  LoadFileIcon(icon, Options.File, Options.Index);
  ChooseImage(icon, Options);
  icon.SetIconDrawStyle(Options.Style);
  // Before the canvas is made: drawing would leave out a PNG image it cannot decode.
  ForFile(Options.File, [&] { icon.DecodeImage(icon.CurrentIndex()); });
  // With --size 64x32 and a 32x32 image, the canvas is 64x32 and the image is stretched across it;
  // without --size, the canvas takes the chosen image's size.
  const TKIconDimension size = Options.Size.value_or(icon.Dimensions(icon.CurrentIndex()));

  TBitmap canvas;
  canvas.SetSize(size.Width, size.Height);
  canvas.Canvas().SetBrushColor(Options.Background);
  // The whole canvas is painted in the background colour first, so transparent parts of the icon
  // show that colour.
  canvas.Canvas().FillRect({0, 0, size.Width, size.Height});
  ForFile(Options.File, [&] {
    canvas.Canvas().StretchDraw({0, 0, size.Width, size.Height}, icon);
  });

  ForFile(Options.Out, [&] {
    // PNG output goes through a PNG image of the canvas, read as four bytes per pixel with alpha
    // at offset 3. BMP output is written at 24 bits, which has no alpha channel to leave partly
    // transparent.
    if (IsPngOutput(Options.Out)) {
      TPngImage png;
      png.Assign(&canvas);
      // The canvas is opaque whatever its fourth bytes say.
      for (std::size_t i = 3; i < png.Pixels().size(); i += 4)
        png.Pixels()[i] = 255;
      png.SaveToFile(Options.Out);
    } else {
      canvas.SetPixelFormat(pf24bit);
      canvas.SaveToFile(Options.Out);
    }
  });
}

} // namespace

void AddRenderCommand(CLI::App &App) {
  // The options live in a shared pointer because the option handlers and the command callback copy
  // it and run after this function has returned.
  auto options = std::make_shared<RenderOptions>();
  CLI::App *command = App.add_subcommand(
      "render",
      "Draw one image of an icon of a module or icon file onto a coloured canvas and save it");
  command->add_option("FILE", options->File, "Module (.exe, .dll, .icl, ...) or icon file")
      ->required();
  command->add_option("--index", options->Index, "Position of the icon in the file (default 0)")
      ->check(NonNegativeIndex)
      ->option_text("N");
  command
      ->add_option("--image", options->Image, "Image of the icon (default: the best for the size)")
      ->check(NonNegativeIndex)
      ->option_text("K");
  command
      ->add_option_function<std::string>(
          "--size",
          [options](const std::string &Text) {
            // A failed parse becomes a CLI11 ValidationError, a ParseError, which main turns into
            // exit status 2.
            const auto size = ParseSize(Text);
            if (!size)
              throw CLI::ValidationError("--size", "expected WxH from 1x1 to " +
                                                       std::to_string(LargestCanvasSide) + "x" +
                                                       std::to_string(LargestCanvasSide));
            options->Size = size;
          },
          "Canvas size; the image is stretched to it (default: the image's own size)")
      ->option_text("WxH");
  // The keys are lower case and the handler lowers its text, so "Alpha" also matches; the map is
  // copied into the handler because this local is gone by the time parsing runs.
  const std::map<std::string, TKIconDrawStyle> styles = {{"normal", idsNormal},
                                                         {"nomask", idsNoMask},
                                                         {"maskonly", idsMaskOnly},
                                                         {"alpha", idsAlphaChannel}};
  command
      ->add_option_function<std::string>(
          "--style",
          [options, styles](const std::string &Text) {
            const auto style = styles.find(Lower(Text));
            if (style == styles.end())
              throw CLI::ValidationError("--style", "expected normal, nomask, maskonly or alpha");
            options->Style = style->second;
          },
          "Draw style (default normal)")
      ->option_text("normal|nomask|maskonly|alpha");
  AddBackgroundOption(*command, "Canvas colour (default #FFFFFF)",
                      [options](std::uint32_t Color) { options->Background = Color; });
  // CLI11 treats an empty string from the validator as acceptance, and any other string as the
  // error message.
  command->add_option("-o,--output", options->Out, "Output file, .png or .bmp")
      ->required()
      ->check(CLI::Validator(
          [](std::string &Text) -> std::string {
            const std::string ext = Lower(std::filesystem::path(Text).extension().string());
            return ext == ".png" || ext == ".bmp" ? "" : "the output must end in .png or .bmp";
          },
          "OUT.png|OUT.bmp"));
  // The callback runs once parsing has filled every option, so Render sees the final settings.
  command->callback([options] { Render(*options); });
}

} // namespace glyx::cli
