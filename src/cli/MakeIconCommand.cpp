// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx make-icon: an icon or cursor file, or an Apple icon file (.icns), made of PNG and BMP
// pictures, of every image of icon files (.ico, .cur, .icns) and of images of icons the program
// reads (FILE:INDEX:IMAGE), in the order given. In an icon file 256-pixel images are stored as PNG
// and smaller ones as 32-bit bitmaps with a mask made from their alpha, unless --png or --bitmap
// says otherwise; larger images of icon files are made 256 pixels. An Apple icon file takes the
// square images of the sizes it holds (IcnsWriter.h). Every input is read and checked before
// anything is written.
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/FileIcon.h"
#include "cli/InputFile.h"
#include "icons/IcnsWriter.h"
#include "icons/IconFormat.h"
#include "icons/IconOfFile.h"
#include "icons/IconPicture.h"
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

// The sides an icon directory can hold, and those of an Apple icon file.
constexpr int MaxSide = 256;
constexpr int MaxIcnsSide = 1024;
// A picture file of an icon image is far smaller; a larger one is refused unread.
constexpr std::uintmax_t MaxPictureBytes = 16 << 20;

enum class TOutKind { Icon, Cursor, Icns };

struct MakeIconOptions {
  fs::path Out;
  std::vector<std::string> Inputs;
  std::optional<TPoint> HotSpot;
  bool Png = false;
  bool Bitmap = false;
  bool Classic = false;
};

std::string Lower(std::string Text) {
  for (char &c : Text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return Text;
}

// Every image of an icon file, each size and depth once; images larger than LargestSide are made
// smaller to fit it.
void ReadIconFileImages(const fs::path &File, int LargestSide, std::vector<TPngImage> &Pictures) {
  TKIcon icon;
  LoadIconFile(icon, File);
  ShrinkLargeImages(icon, LargestSide);
  std::vector<TKIconImageInfo> taken;
  for (int i = 0; i < icon.IconCount(); ++i) {
    const TKIconImageInfo info = icon.ImageInfo(i);
    if (std::ranges::any_of(taken, [&](const TKIconImageInfo &Taken) {
          return Taken.Width == info.Width && Taken.Height == info.Height && Taken.Bpp == info.Bpp;
        }))
      continue;
    taken.push_back(info);
    Pictures.emplace_back();
    icon.CopyToPng(i, &Pictures.back());
  }
}

// A PNG or BMP file as a 32-bit picture, told apart by its first bytes; any other file is read
// as an icon file.
void ReadPictureFile(const fs::path &File, int LargestSide, std::vector<TPngImage> &Pictures) {
  CheckInputFile(File);
  if (fs::file_size(File) > MaxPictureBytes)
    throw std::runtime_error("Too large for an icon image");
  const std::vector<std::uint8_t> bytes = ReadFileBytes(File);
  TPngImage picture;
  if (IconFormat::HasPngSignature(bytes)) {
    picture.LoadFromBytes(bytes, std::uint32_t(LargestSide));
  } else if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
    TBitmap bitmap;
    bitmap.LoadFromBytes(bytes);
    picture.Assign(&bitmap);
  } else {
    try {
      ReadIconFileImages(File, LargestSide, Pictures);
    } catch (const std::exception &) {
      throw std::runtime_error("Neither a PNG or BMP file nor an icon file");
    }
    return;
  }
  Pictures.push_back(std::move(picture));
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

void ReadInput(const std::string &Argument, int LargestSide, std::vector<TPngImage> &Pictures) {
  std::error_code error;
  TPngImage picture;
  if (!fs::exists(fs::symlink_status(Argument, error)) && ReadIconImage(Argument, picture)) {
    Pictures.push_back(std::move(picture));
    return;
  }
  ForFile(Argument, [&] { ReadPictureFile(Argument, LargestSide, Pictures); });
}

TOutKind OutKindOf(const fs::path &Out) {
  const std::string extension = Lower(Out.extension().string());
  return extension == ".cur"    ? TOutKind::Cursor
         : extension == ".icns" ? TOutKind::Icns
                                : TOutKind::Icon;
}

void AddImage(const MakeIconOptions &Options, TOutKind Kind, const std::string &Argument,
              TPngImage &Picture, TKIcon &Icon) {
  const int width = Picture.Width(), height = Picture.Height();
  const int largest = Kind == TOutKind::Icns ? MaxIcnsSide : MaxSide;
  if (width < 1 || height < 1 || width > largest || height > largest)
    throw FileError(Argument, "An icon image is 1 to " + std::to_string(largest) +
                                  " pixels wide and high, not " + std::to_string(width) + "x" +
                                  std::to_string(height));
  // An Apple icon file encodes its images itself.
  const auto storage = Kind == TOutKind::Icns                  ? TKIcon::TStorage::Bitmap
                       : Options.Png                           ? TKIcon::TStorage::Png
                       : Options.Bitmap                        ? TKIcon::TStorage::Bitmap
                       : width == MaxSide || height == MaxSide ? TKIcon::TStorage::Png
                                                               : TKIcon::TStorage::Bitmap;
  Icon.AddFromPng(&Picture, storage);
  const int added = Icon.IconCount() - 1;
  Icon.MaskFromAlpha(added); // nothing for a PNG image, which has no mask
  if (Options.HotSpot) {
    if (Options.HotSpot->X >= width || Options.HotSpot->Y >= height)
      throw FileError(Argument, "The hot spot lies outside the " + std::to_string(width) + "x" +
                                    std::to_string(height) + " image");
    Icon.SetHotSpot(added, *Options.HotSpot);
  }
}

void RunMakeIcon(const MakeIconOptions &Options) {
  const TOutKind kind = OutKindOf(Options.Out);
  const int largest = kind == TOutKind::Icns ? MaxIcnsSide : MaxSide;
  if (Options.Classic && kind != TOutKind::Icns)
    throw CLI::ValidationError("--classic", "only an Apple icon file (.icns) has classic images");
  TKIcon icon;
  icon.SetCursor(kind == TOutKind::Cursor);
  for (const std::string &argument : Options.Inputs) {
    std::vector<TPngImage> pictures;
    ReadInput(argument, largest, pictures);
    for (TPngImage &picture : pictures)
      AddImage(Options, kind, argument, picture, icon);
  }
  int written = icon.IconCount();
  if (kind == TOutKind::Icns) {
    const TIcnsContents contents =
        ForFile(Options.Out, [&] { return SaveIcnsFile(icon, Options.Out, Options.Classic); });
    for (int index : contents.LeftOut) {
      const TKIconDimension size = icon.Dimensions(index);
      std::fprintf(stderr, "glyx: make-icon: %dx%d left out: no Apple icon element holds it\n",
                   size.Width, size.Height);
    }
    written -= int(contents.LeftOut.size());
  } else {
    ForFile(Options.Out, [&] {
      WriteFileAtomically(
          Options.Out, [&](TStream &Stream) { icon.SaveToStream(Stream); }, TFlush::WhenReplacing);
    });
  }
  std::printf("%s: %d image%s\n", Printable(Options.Out.string()).c_str(), written,
              written == 1 ? "" : "s");
  std::fflush(stdout);
}

} // namespace

void AddMakeIconCommand(CLI::App &App) {
  auto options = std::make_shared<MakeIconOptions>();
  CLI::App *command = App.add_subcommand(
      "make-icon", "Make an icon or cursor file from PNG and BMP pictures and images of icons");
  command
      ->add_option("OUT", options->Out,
                   "The icon (.ico), cursor (.cur) or Apple icon file (.icns) to write")
      ->required()
      ->check(CLI::Validator(
          [](std::string &Text) -> std::string {
            const std::string extension = Lower(fs::path(Text).extension().string());
            return extension == ".ico" || extension == ".cur" || extension == ".icns"
                       ? ""
                       : "must end in .ico, .cur or .icns";
          },
          "OUT.ico|OUT.cur|OUT.icns"));
  command
      ->add_option("INPUT", options->Inputs,
                   "A PNG or BMP file, an icon file (.ico, .cur, .icns: all its images), or "
                   "FILE:INDEX:IMAGE for image IMAGE of icon INDEX of a module or icon file, as "
                   "glyx icons lists them")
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
  command->add_flag("--classic", options->Classic,
                    "In an .icns file also write the run-length coded images with masks of old "
                    "readers (16, 32, 48 and 128 pixels)");
  command->callback([options] { RunMakeIcon(*options); });
}

} // namespace glyx::cli
