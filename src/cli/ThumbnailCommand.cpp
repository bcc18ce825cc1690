// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx thumbnail: the picture a file manager shows for an icon file, a cursor, an icon library or
// a module: the image of its first icon that shows best at the thumbnail size (PictureForSize),
// made smaller to fit, with its own transparency. File managers run it on any file they
// meet, so it refuses what is not a regular file and runs under a ceiling of memory and time.
#include "cli/AddressSanitizer.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/InputFile.h"
#include "icons/IconCount.h"
#include "icons/IconOfFile.h"
#include "icons/IconPicture.h"
#include "icons/KIcon.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PngImage.h"
#include "platform/win/DataModule.h"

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

void Thumbnail(const ThumbnailOptions &Options) {
  LimitResources();
  TKIcon icon;
  TPngImage picture;
  ForFile(Options.Input, [&] {
    try {
      CheckInputFile(Options.Input);
      // A module is read as an icon file only for its error; one without icon groups simply
      // has none to show.
      if (const DataModule module(Options.Input); module && CountModuleIcons(Options.Input) == 0)
        throw std::runtime_error("No icons");
      LoadIconOfFile(icon, Options.Input, 0);
      picture = PictureForSize(icon, Options.Size);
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
                   "Largest width and height of the thumbnail (default 128): the smallest image "
                   "at least that large, made smaller to fit; smaller images keep their size")
      ->check(CLI::Range(1, MaxSize))
      ->option_text("SIZE");
  command->add_option("INPUT", options->Input, "Icon file, cursor, icon library or module")
      ->required();
  command->add_option("OUTPUT", options->Output, "The PNG file to write")->required();
  command->callback([options] { Thumbnail(*options); });
}

} // namespace glyx::cli
