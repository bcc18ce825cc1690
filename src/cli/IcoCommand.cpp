// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx ico: the images of an icon or cursor file as the icon container holds them, or the file
// read into the container and written back. For an animated cursor: each frame's images, then
// the steps of the animation with the frame and rate of each.
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/InputFile.h"
#include "icons/AnimatedCursorFile.h"
#include "icons/IconOfFile.h"
#include "icons/KIcon.h"
#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/FileLock.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace glyx::cli {

namespace {

// An empty ResaveTo means list the file; a non-empty one means read it and write it to that path.
// Json and ResaveTo exclude each other on the command line.
struct IcoOptions {
  std::filesystem::path File;
  std::filesystem::path ResaveTo;
  bool Json = false;
};

void ReadIcoFile(TKIcon &Icon, const std::filesystem::path &File) {
  ForFile(File, [&] {
    // A folder is refused here, before LoadIconFile opens it; an error thrown inside ForFile is
    // reported against File.
    if (std::filesystem::is_directory(File))
      throw std::runtime_error("Is a directory");
    glyx::LoadIconFile(Icon, File);
  });
}

// Builds one object per image in the container's order. ordered_json keeps the keys in the order
// written, and the hot spot is written for icons too.
nlohmann::ordered_json ImagesJson(const TKIcon &Icon) {
  nlohmann::ordered_json images = nlohmann::ordered_json::array();
  for (int i = 0; i < Icon.IconCount(); ++i) {
    const TKIconImageInfo data = Icon.ImageInfo(i);
    images.push_back({{"width", data.Width},
                      {"height", data.Height},
                      {"bpp", data.Bpp},
                      {"png", data.IsPNG},
                      {"bytes", data.BytesInRes},
                      {"hotspot_x", data.HotSpot.X},
                      {"hotspot_y", data.HotSpot.Y}});
  }
  return images;
}

nlohmann::ordered_json IconJson(const TKIcon &Icon) {
  // "current" is the container's CurrentIndex(), the same image that the table marks "current".
  return {
      {"cursor", Icon.Cursor()}, {"current", Icon.CurrentIndex()}, {"images", ImagesJson(Icon)}};
}

void PrintImages(const TKIcon &Icon) {
  // The hot spot column appears in the header only for a cursor, matching the extra field that
  // each row gets below.
  std::printf("%5s  %-9s  %3s  %-6s  %8s%s\n", "index", "size", "bpp", "format", "bytes",
              Icon.Cursor() ? "  hot spot" : "");
  for (int i = 0; i < Icon.IconCount(); ++i) {
    const TKIconImageInfo data = Icon.ImageInfo(i);
    const std::string size = std::to_string(data.Width) + "x" + std::to_string(data.Height);
    const std::string hotSpot =
        std::to_string(data.HotSpot.X) + "," + std::to_string(data.HotSpot.Y);
    char line[160];
    std::snprintf(line, sizeof line, "%5d  %-9s  %3d  %-6s  %8d", i, size.c_str(), data.Bpp,
                  data.IsPNG ? "PNG" : "BMP", data.BytesInRes);
    std::string text = line;
    if (Icon.Cursor()) {
      // The hot spot is padded to 8 columns, like "3,5" followed by five spaces.
      std::snprintf(line, sizeof line, "  %-8s", hotSpot.c_str());
      text += line;
    }
    if (i == Icon.CurrentIndex())
      text += "  current";
    // This drops the padding that the last padded field leaves at the end of the row: a cursor row
    // that is not current would otherwise end in the hot spot's spaces.
    text.erase(text.find_last_not_of(' ') + 1);
    std::printf("%s\n", text.c_str());
  }
}

// The header reads like "a.ico: icon, 1 image"; with 0 images the column header is skipped too.
void PrintTable(const TKIcon &Icon, const std::filesystem::path &File) {
  const int count = Icon.IconCount();
  std::printf("%s: %s, %d %s\n", Printable(File.string()).c_str(),
              Icon.Cursor() ? "cursor" : "icon", count, count == 1 ? "image" : "images");
  if (count > 0)
    PrintImages(Icon);
  // Flushes stdout so that the listing is written out before the command returns.
  std::fflush(stdout);
}

// An animation's rates are in 1/60 s (jiffies).
void PrintAnimation(const TAnimatedCursorFile &Animation, const std::filesystem::path &File,
                    bool Json) {
  const TAnimatedCursor &cursor = Animation.Cursor();
  const std::size_t steps = cursor.StepCount();
  // One container is reused for every frame: each LoadFrame replaces what the previous frame left
  // in it.
  TKIcon frame;
  if (Json) {
    // Printed frame by frame: a long animation is never held whole.
    std::cout << "{\n  \"animated\": true,\n  \"frames\": ";
    TJsonArrayPrinter frames(2);
    for (int i = 0; i < Animation.FrameCount(); ++i) {
      // A frame that fails to load is reported against File, and the output printed so far stays
      // as it is.
      ForFile(File, [&] { Animation.LoadFrame(frame, i); });
      frames.Add(IconJson(frame));
    }
    frames.End();
    std::cout << ",\n  \"steps\": ";
    TJsonArrayPrinter sequence(2);
    for (std::size_t step = 0; step < steps; ++step)
      sequence.Add(nlohmann::ordered_json{{"frame", cursor.FrameOfStep(step)},
                                          {"rate", cursor.RateOfStep(step)}});
    sequence.End();
    std::cout << "\n}\n";
    return;
  }
  // The header reads like "a.ani: animated cursor, 2 frames, 3 steps". The number of steps is
  // counted apart from the number of frames.
  std::printf("%s: %s, %d %s, %zu %s\n", Printable(File.string()).c_str(),
              Animation.Xcursor() ? "Xcursor file" : "animated cursor", Animation.FrameCount(),
              Animation.FrameCount() == 1 ? "frame" : "frames", steps,
              steps == 1 ? "step" : "steps");
  for (int i = 0; i < Animation.FrameCount(); ++i) {
    ForFile(File, [&] { Animation.LoadFrame(frame, i); });
    std::printf("frame %d: %s, %d %s\n", i, frame.Cursor() ? "cursor" : "icon", frame.IconCount(),
                frame.IconCount() == 1 ? "image" : "images");
    PrintImages(frame);
  }
  std::printf("%5s  %5s  %s\n", "step", "frame", "rate (1/60 s)");
  for (std::size_t step = 0; step < steps; ++step)
    std::printf("%5zu  %5u  %u\n", step, cursor.FrameOfStep(step), cursor.RateOfStep(step));
  std::fflush(stdout);
}

void RunIco(const IcoOptions &Options) {
  // The lock on the output is taken before the input is even checked, so it is held from the
  // reading to the writing. It is released when RunIco returns or throws.
  std::optional<TFileEditLock> lock; // a resave, as every edit of a file in place
  if (!Options.ResaveTo.empty())
    ForFile(Options.ResaveTo, [&] { lock.emplace(Options.ResaveTo); });
  // Every input is opened as an animated cursor first; Animated() then decides between the
  // animation listing and the plain icon path.
  const auto animation = ForFile(Options.File, [&] {
    CheckInputFile(Options.File);
    return std::make_unique<TAnimatedCursorFile>(Options.File);
  });
  if (animation->Animated()) {
    if (!Options.ResaveTo.empty())
      ForFile(Options.File, [] {
        // The refusal is thrown inside ForFile, so it names the input file, not OUT.
        throw Exception("An animated cursor is not written back; extract its frames instead");
      });
    PrintAnimation(*animation, Options.File, Options.Json);
    return;
  }
  TKIcon icon;
  ReadIcoFile(icon, Options.File);
  if (!Options.ResaveTo.empty()) {
    ForFile(Options.ResaveTo, [&] {
      // The output is replaced whole or not at all.
      WriteFileAtomically(Options.ResaveTo, [&](TStream &Stream) { icon.SaveToStream(Stream); });
    });
    return;
  }
  if (Options.Json)
    PrintJsonDocument(IconJson(icon));
  else
    PrintTable(icon, Options.File);
}

} // namespace

void AddIcoCommand(CLI::App &App) {
  auto options = std::make_shared<IcoOptions>();
  CLI::App *command = App.add_subcommand(
      "ico", "Show the images of an icon or cursor file, or read it and write it back");
  command
      ->add_option("FILE", options->File,
                   "Icon (.ico), cursor (.cur) or animated cursor (.ani) file")
      ->required();
  auto *json = command->add_flag("--json", options->Json, "Print the images as JSON");
  // The --json flag is kept so that --resave can exclude it: a resave prints nothing to list.
  command
      ->add_option("--resave", options->ResaveTo,
                   "Read FILE into the icon container and write it to OUT")
      ->option_text("OUT")
      ->excludes(json);
  command->callback([options] { RunIco(*options); });
}

} // namespace glyx::cli
