// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx library: build, extend, shrink and list icon libraries (.icl, .dll).
//
//   glyx library create LIB SOURCE...   a new library from the template (an existing LIB is
//                                       replaced; its previous content stays as LIB's backup)
//   glyx library add LIB SOURCE...      extend LIB in place (new when it does not exist)
//   glyx library remove LIB INDEX       remove the icon at INDEX (0-based)
//   glyx library list LIB [--json]      the icons with their captions and images
//
// A SOURCE is a file, meaning all its icons captioned "<name without extension>_<index>", or
// FILE:INDEX for one icon. Every image is kept as stored; with --classic, for systems before
// 2007, images 255 pixels high or more and icons with PNG-stored images stay out, and each
// icon and image left out is named on the error output. A run that adds no icon at all exits
// with status 1.
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "platform/win/WideText.h"
#include "resources/IconLibrary.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace glyx::cli {

namespace {

namespace fs = std::filesystem;

struct LibraryOptions {
  fs::path Library;
  std::vector<std::string> Sources;
  int Index = 0;
  bool Json = false;
  bool Classic = false;
};

// Why Path cannot be read as a source: "" for a regular file.
std::string NotARegularFile(const fs::path &Path) {
  std::error_code error;
  const fs::file_status status = fs::status(Path, error);
  if (!fs::exists(status))
    return "No such file";
  if (fs::is_directory(status))
    return "Is a directory";
  return fs::is_regular_file(status) ? "" : "Not a regular file";
}

// The icons a SOURCE argument names; a missing file, a folder, a pipe or a device is refused
// before anything is written.
std::vector<TLibrarySource> ParseSource(const std::string &Argument) {
  const std::string whole = NotARegularFile(Argument);
  if (whole.empty())
    return IconsOfFile(Argument);
  const auto colon = Argument.rfind(':');
  const std::string index = colon == std::string::npos ? "" : Argument.substr(colon + 1);
  const fs::path file = Argument.substr(0, colon);
  if (whole != "No such file" || index.empty() || index.size() > 9 ||
      index.find_first_not_of("0123456789") != std::string::npos)
    throw FileError(Argument, whole);
  if (const std::string reason = NotARegularFile(file); !reason.empty())
    throw FileError(file, reason);
  const int number = std::stoi(index);
  const std::string caption = file.stem().string() + "_" + std::to_string(number);
  return {{file, number, FromUtf8(caption).value_or(u"")}};
}

// 23552 -> "23,552"
std::string GroupDigits(std::uintmax_t Value) {
  std::string digits = std::to_string(Value);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

// Prints "glyx: FILE: MESSAGE" on the error output for a source that gave nothing.
void Warn(const fs::path &File, const std::string &Message) {
  std::fflush(stdout);
  std::fprintf(stderr, "glyx: %s: %s\n", Printable(File.string()).c_str(),
               Printable(Message).c_str());
}

void RunBuild(const LibraryOptions &Options, TLibraryMode Mode) {
  std::vector<TLibrarySource> sources;
  for (const std::string &argument : Options.Sources) {
    std::vector<TLibrarySource> icons = ParseSource(argument);
    if (icons.empty())
      Warn(argument, "No icons");
    sources.insert(sources.end(), icons.begin(), icons.end());
  }

  const TLibraryResult result = ForFile(Options.Library, [&] {
    try {
      return CreateICL(Options.Library, sources, Mode, {}, Options.Classic ? lrClassic : lrKeepAll);
    } catch (const ELibrarySourceError &e) {
      throw FileError(e.FileName(), std::string(e.what()) + " (nothing written)");
    } catch (const ELibraryFull &e) {
      throw FileError(Options.Library, std::string(e.what()) + " (nothing written)");
    }
  });
  for (const TLeftOutIcon &icon : result.LeftOut)
    Warn(icon.Source.FileName, "icon " + std::to_string(icon.Source.IconIndex) + " (" +
                                   ToUtf8(icon.Source.Caption) + ") left out: " + icon.Reason);
  for (const TLeftOutImage &image : result.ImagesLeftOut)
    Warn(image.Source.FileName,
         "icon " + std::to_string(image.Source.IconIndex) + " (" + ToUtf8(image.Source.Caption) +
             "): image " + std::to_string(image.Width) + "x" + std::to_string(image.Height) + " " +
             std::to_string(image.BitCount) + " bpp" + (image.Png ? " PNG" : "") + " left out");
  // With nothing to add, the library and its backup stay as they were.
  if (result.IconsAdded == 0)
    throw FileError(Options.Library, "No icon added (nothing written)");
  std::printf("%s %s: %d icon%s added\n", result.FromTemplate ? "created" : "updated",
              Options.Library.c_str(), result.IconsAdded, result.IconsAdded == 1 ? "" : "s");
  std::printf("Library %s saved: %s bytes\n",
              Printable(Options.Library.filename().string()).c_str(),
              GroupDigits(fs::file_size(Options.Library)).c_str());
  std::fflush(stdout);
}

void RunRemove(const LibraryOptions &Options) {
  const bool removed =
      ForFile(Options.Library, [&] { return RemoveFromICL(Options.Library, Options.Index); });
  if (!removed)
    throw FileError(Options.Library, "No icon at index " + std::to_string(Options.Index));
  std::printf("removed icon %d from %s\n", Options.Index,
              Printable(Options.Library.string()).c_str());
  std::fflush(stdout);
}

void RunList(const LibraryOptions &Options) {
  const std::vector<TLibraryIcon> icons =
      ForFile(Options.Library, [&] { return ListICL(Options.Library); });
  nlohmann::ordered_json json = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < icons.size(); ++i) {
    const TLibraryIcon &icon = icons[i];
    if (!Options.Json) {
      // Names and captions come from the file: shown with their control characters escaped.
      std::printf("%4zu  group %-6s %-24s", i, Printable(ToUtf8(icon.GroupName)).c_str(),
                  ("\"" + Printable(ToUtf8(icon.Caption)) + "\"").c_str());
      for (const TLibraryImage &image : icon.Images)
        std::printf("  %dx%dx%d", image.Width, image.Height, image.BitCount);
      std::printf("\n");
      continue;
    }
    nlohmann::ordered_json images = nlohmann::ordered_json::array();
    for (const TLibraryImage &image : icon.Images)
      images.push_back({{"name", ToUtf8(image.Name)},
                        {"width", image.Width},
                        {"height", image.Height},
                        {"bits", image.BitCount},
                        {"size", image.Size}});
    json.push_back({{"index", i},
                    {"group", ToUtf8(icon.GroupName)},
                    {"caption", ToUtf8(icon.Caption)},
                    {"images", images}});
  }
  if (Options.Json)
    PrintJsonDocument(json);
  std::fflush(stdout);
}

} // namespace

void AddLibraryCommand(CLI::App &App) {
  auto options = std::make_shared<LibraryOptions>();
  CLI::App *library = App.add_subcommand("library", "Build, extend and list icon libraries");
  library->require_subcommand(1);

  const auto addBuild = [&](const char *Name, const char *Help, TLibraryMode Mode) {
    CLI::App *command = library->add_subcommand(Name, Help);
    command->add_option("LIB", options->Library, "The library (.icl or .dll)")->required();
    command
        ->add_option("SOURCE", options->Sources,
                     "A module or icon file (all its icons), or FILE:INDEX (one icon)")
        ->required();
    command->add_flag("--classic", options->Classic,
                      "Leave out 256-pixel and PNG-stored images, for systems before 2007");
    command->callback([options, Mode] { RunBuild(*options, Mode); });
  };
  addBuild("create", "Make a new library from the template (replaces LIB, keeping a backup)",
           lmOverwrite);
  addBuild("add", "Add icons to LIB in place (a new library when LIB does not exist)", lmUpdate);

  CLI::App *remove = library->add_subcommand("remove", "Remove one icon from a library");
  remove->add_option("LIB", options->Library, "The library")->required();
  remove->add_option("INDEX", options->Index, "The icon's position, from 0")
      ->required()
      ->check(NonNegativeIndex);
  remove->callback([options] { RunRemove(*options); });

  CLI::App *list = library->add_subcommand("list", "List the icons of a library");
  list->add_option("LIB", options->Library, "The library")->required();
  list->add_flag("--json", options->Json, "Print [{index, group, caption, images}] as JSON");
  list->callback([options] { RunList(*options); });
}

} // namespace glyx::cli
