// glyx thumbnail: the picture a file manager shows for an icon file, a cursor, an icon library or
// a module: the best image of its first icon for the thumbnail size, drawn by the icon container
// as the window draws it, on a transparent background. File managers run it on any file they
// meet, so it refuses what is not a regular file and runs under a ceiling of memory and time.
#include "cli/AddressSanitizer.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/InputFile.h"
#include "icons/IconOfFile.h"
#include "icons/KIcon.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PngImage.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace glyx::cli {

namespace {

// An icon image is at most a few megabytes decoded; a file that asks for more is refused.
constexpr rlim_t MaxHeapBytes = rlim_t{256} << 20;
// Processor seconds after which the thumbnailer gives up.
constexpr rlim_t MaxSeconds = 10;
constexpr int MaxSize = 1024;

struct ThumbnailOptions {
  int Size = 128;
  std::filesystem::path Input;
  std::filesystem::path Output;
};

void OutOfTime(int) {
  static const char message[] = "glyx: thumbnail: the file took too long to read\n";
  [[maybe_unused]] const auto written = write(STDERR_FILENO, message, sizeof message - 1);
  _exit(1);
}

// A failed allocation then raises std::bad_alloc, which ends the command with an error. Builds
// under the address sanitizer keep only the time limit.
void LimitResources() {
  if (!AddressSanitizer) {
    const rlimit heap{MaxHeapBytes, MaxHeapBytes};
    setrlimit(RLIMIT_DATA, &heap);
  }
  std::signal(SIGXCPU, OutOfTime);
  const rlimit time{MaxSeconds, MaxSeconds + 1};
  setrlimit(RLIMIT_CPU, &time);
}

// The image's own size, made smaller to fit Size x Size when it is larger (never enlarged).
TKIconDimension FitInto(TKIconDimension Image, int Size) {
  const int longer = std::max(Image.Width, Image.Height);
  if (longer <= Size)
    return Image;
  const auto scale = [&](int Side) {
    return std::max(1, int((std::int64_t{Side} * Size + longer / 2) / longer));
  };
  return {scale(Image.Width), scale(Image.Height)};
}

void DrawOver(TKIcon &Icon, TKIconDimension Size, TColor Background, TPngImage &Picture) {
  TBitmap canvas;
  canvas.SetSize(Size.Width, Size.Height);
  canvas.Canvas().SetBrushColor(Background);
  canvas.Canvas().FillRect({0, 0, Size.Width, Size.Height});
  canvas.Canvas().StretchDraw({0, 0, Size.Width, Size.Height}, Icon);
  Picture.Assign(&canvas);
}

// The icon drawn once over black and once over white: where it lets the background through,
// the two pictures differ by as much as it shows through, which gives each pixel's alpha; the
// picture over black is the colour times that alpha.
void DrawTransparent(TKIcon &Icon, TKIconDimension Size, TPngImage &Picture) {
  TPngImage overWhite;
  DrawOver(Icon, Size, clBlack, Picture);
  DrawOver(Icon, Size, clWhite, overWhite);
  const auto white = std::as_const(overWhite).Pixels();
  const auto black = Picture.Pixels();
  for (std::size_t i = 0; i < black.size(); i += 4) {
    int shown = 0;
    for (std::size_t c = 0; c < 3; ++c)
      shown = std::max(shown, int(white[i + c]) - int(black[i + c]));
    const int alpha = 255 - std::clamp(shown, 0, 255);
    for (std::size_t c = 0; c < 3; ++c)
      black[i + c] =
          alpha == 0 ? 0 : std::uint8_t(std::min(255, (black[i + c] * 255 + alpha / 2) / alpha));
    black[i + 3] = std::uint8_t(alpha);
  }
}

void Thumbnail(const ThumbnailOptions &Options) {
  LimitResources();
  TKIcon icon;
  icon.SetRequestedSize({Options.Size, Options.Size});
  TPngImage picture;
  ForFile(Options.Input, [&] {
    try {
      CheckInputFile(Options.Input);
      LoadIconOfFile(icon, Options.Input, 0);
      icon.DecodeImage(icon.CurrentIndex()); // drawing would leave out a PNG it cannot decode
      DrawTransparent(icon, FitInto(icon.Dimensions(icon.CurrentIndex()), Options.Size), picture);
    } catch (const std::bad_alloc &) {
      throw std::runtime_error("The file needs more memory than a thumbnail may take");
    }
  });
  ForFile(Options.Output, [&] { picture.SaveToFile(Options.Output); });
}

} // namespace

void AddThumbnailCommand(CLI::App &App) {
  auto options = std::make_shared<ThumbnailOptions>();
  CLI::App *command = App.add_subcommand(
      "thumbnail", "Save the picture of a file's first icon as a PNG thumbnail for file managers");
  command
      ->add_option("-s,--size", options->Size,
                   "Largest width and height of the thumbnail (default 128); smaller images keep "
                   "their size")
      ->check(CLI::Range(1, MaxSize))
      ->option_text("SIZE");
  command->add_option("INPUT", options->Input, "Icon file, cursor, icon library or module")
      ->required();
  command->add_option("OUTPUT", options->Output, "The PNG file to write")->required();
  command->callback([options] { Thumbnail(*options); });
}

} // namespace glyx::cli
