// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx make-icon: an icon or cursor file made of PNG and BMP pictures and of images of icons the
// program reads (FILE:INDEX:IMAGE), in the order given. 256-pixel images are stored as PNG and
// smaller ones as 32-bit bitmaps with a mask made from their alpha, unless --png or --bitmap
// says otherwise. Every input is read and checked before anything is written.
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/FileIcon.h"
#include "cli/InputFile.h"
#include "icons/IconFormat.h"
#include "icons/KIcon.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PngImage.h"
#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/Streams.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace glyx::cli {

namespace fs = std::filesystem;

namespace {

// The sides an icon directory can hold.
constexpr int MaxSide = 256;
// A picture file of an icon image is far smaller; a larger one is refused unread.
constexpr std::uintmax_t MaxPictureBytes = 16 << 20;

struct MakeIconOptions {
  fs::path Out;
  std::vector<std::string> Inputs;
  std::optional<TPoint> HotSpot;
  bool Png = false;
  bool Bitmap = false;
};

std::string Lower(std::string Text) {
  for (char &c : Text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return Text;
}

// A PNG or BMP file as a 32-bit picture, told apart by its first bytes.
void ReadPicture(const fs::path &File, TPngImage &Picture) {
  CheckInputFile(File);
  if (fs::file_size(File) > MaxPictureBytes)
    throw std::runtime_error("Too large for an icon image");
  const std::vector<std::uint8_t> bytes = ReadFileBytes(File);
  if (IconFormat::HasPngSignature(bytes)) {
    Picture.LoadFromBytes(bytes, MaxSide);
  } else if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
    TBitmap bitmap;
    bitmap.LoadFromBytes(bytes);
    Picture.Assign(&bitmap);
  } else {
    throw std::runtime_error("Neither a PNG nor a BMP file");
  }
}

// Image IMAGE of icon INDEX of FILE, for an argument "FILE:INDEX:IMAGE"; false for others.
bool ReadIconImage(const std::string &Argument, TPngImage &Picture) {
  const auto second = Argument.rfind(':');
  if (second == std::string::npos || second == 0)
    return false;
  const auto first = Argument.rfind(':', second - 1);
  const auto number = [](const std::string &Text) -> std::optional<int> {
    if (Text.empty() || Text.size() > 6 ||
        Text.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    return std::stoi(Text);
  };
  if (first == std::string::npos)
    return false;
  const auto index = number(Argument.substr(first + 1, second - first - 1));
  const auto image = number(Argument.substr(second + 1));
  if (!index || !image)
    return false;
  const fs::path file = Argument.substr(0, first);
  TKIcon icon;
  LoadFileIcon(icon, file, *index);
  CheckImageNumber(icon, file, *image);
  ForFile(file, [&] { icon.CopyToPng(*image, &Picture); });
  return true;
}

void ReadInput(const std::string &Argument, TPngImage &Picture) {
  std::error_code error;
  if (!fs::exists(fs::symlink_status(Argument, error)) && ReadIconImage(Argument, Picture))
    return;
  ForFile(Argument, [&] { ReadPicture(Argument, Picture); });
}

void RunMakeIcon(const MakeIconOptions &Options) {
  TKIcon icon;
  icon.SetCursor(Lower(Options.Out.extension().string()) == ".cur");
  for (const std::string &argument : Options.Inputs) {
    TPngImage picture;
    ReadInput(argument, picture);
    const int width = picture.Width(), height = picture.Height();
    if (width < 1 || height < 1 || width > MaxSide || height > MaxSide)
      throw FileError(argument, "An icon image is 1 to 256 pixels wide and high, not " +
                                    std::to_string(width) + "x" + std::to_string(height));
    const auto storage = Options.Png                             ? TKIcon::TStorage::Png
                         : Options.Bitmap                        ? TKIcon::TStorage::Bitmap
                         : width == MaxSide || height == MaxSide ? TKIcon::TStorage::Png
                                                                 : TKIcon::TStorage::Bitmap;
    icon.AddFromPng(&picture, storage);
    const int added = icon.IconCount() - 1;
    icon.MaskFromAlpha(added); // nothing for a PNG image, which has no mask
    if (Options.HotSpot) {
      if (Options.HotSpot->X >= width || Options.HotSpot->Y >= height)
        throw FileError(argument, "The hot spot lies outside the " + std::to_string(width) + "x" +
                                      std::to_string(height) + " image");
      icon.SetHotSpot(added, *Options.HotSpot);
    }
  }
  ForFile(Options.Out, [&] {
    WriteFileAtomically(
        Options.Out, [&](TStream &Stream) { icon.SaveToStream(Stream); }, TFlush::WhenReplacing);
  });
  std::printf("%s: %d image%s\n", Printable(Options.Out.string()).c_str(), icon.IconCount(),
              icon.IconCount() == 1 ? "" : "s");
  std::fflush(stdout);
}

} // namespace

void AddMakeIconCommand(CLI::App &App) {
  auto options = std::make_shared<MakeIconOptions>();
  CLI::App *command = App.add_subcommand(
      "make-icon", "Make an icon or cursor file from PNG and BMP pictures and images of icons");
  command->add_option("OUT", options->Out, "The icon (.ico) or cursor (.cur) to write")
      ->required()
      ->check(CLI::Validator(
          [](std::string &Text) -> std::string {
            const std::string extension = Lower(fs::path(Text).extension().string());
            return extension == ".ico" || extension == ".cur" ? "" : "must end in .ico or .cur";
          },
          "OUT.ico|OUT.cur"));
  command
      ->add_option("INPUT", options->Inputs,
                   "A PNG or BMP file, or FILE:INDEX:IMAGE for image IMAGE of icon INDEX of a "
                   "module or icon file, as glyx icons lists them")
      ->required();
  command
      ->add_option_function<std::string>(
          "--hotspot",
          [options](const std::string &Text) {
            int x = -1, y = -1;
            char end = 0;
            if (std::sscanf(Text.c_str(), "%d,%d%c", &x, &y, &end) != 2 || x < 0 || y < 0 ||
                x >= MaxSide || y >= MaxSide)
              throw CLI::ValidationError("--hotspot", "expected X,Y within the image");
            options->HotSpot = TPoint{x, y};
          },
          "The hot spot of a cursor's images (default 0,0)")
      ->option_text("X,Y");
  auto *png = command->add_flag("--png", options->Png, "Store every image as PNG");
  auto *bitmap =
      command->add_flag("--bitmap", options->Bitmap, "Store every image as a 32-bit bitmap");
  png->excludes(bitmap);
  command->callback([options] { RunMakeIcon(*options); });
}

} // namespace glyx::cli
