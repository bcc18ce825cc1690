// glyx ico: the images of an icon or cursor file as the icon container holds them, or the file
// read into the container and written back.
#include "cli/CliSupport.h"
#include "cli/Commands.h"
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

struct IcoOptions {
  std::filesystem::path File;
  std::filesystem::path ResaveTo;
  bool Json = false;
};

void ReadIcoFile(TKIcon &Icon, const std::filesystem::path &File) {
  ForFile(File, [&] {
    if (std::filesystem::is_directory(File))
      throw std::runtime_error("Is a directory");
    glyx::LoadIconFile(Icon, File);
  });
}

void PrintJson(const TKIcon &Icon) {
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
  const nlohmann::ordered_json out = {
      {"cursor", Icon.Cursor()}, {"current", Icon.CurrentIndex()}, {"images", images}};
  PrintJsonDocument(out);
}

void PrintTable(const TKIcon &Icon, const std::filesystem::path &File) {
  const int count = Icon.IconCount();
  std::printf("%s: %s, %d %s\n", Printable(File.string()).c_str(),
              Icon.Cursor() ? "cursor" : "icon", count, count == 1 ? "image" : "images");
  if (count == 0)
    return;
  std::printf("%5s  %-9s  %3s  %-6s  %8s%s\n", "index", "size", "bpp", "format", "bytes",
              Icon.Cursor() ? "  hot spot" : "");
  for (int i = 0; i < count; ++i) {
    const TKIconImageInfo data = Icon.ImageInfo(i);
    const std::string size = std::to_string(data.Width) + "x" + std::to_string(data.Height);
    const std::string hotSpot =
        std::to_string(data.HotSpot.X) + "," + std::to_string(data.HotSpot.Y);
    char line[160];
    std::snprintf(line, sizeof line, "%5d  %-9s  %3d  %-6s  %8d", i, size.c_str(), data.Bpp,
                  data.IsPNG ? "PNG" : "BMP", data.BytesInRes);
    std::string text = line;
    if (Icon.Cursor()) {
      std::snprintf(line, sizeof line, "  %-8s", hotSpot.c_str());
      text += line;
    }
    if (i == Icon.CurrentIndex())
      text += "  current";
    text.erase(text.find_last_not_of(' ') + 1);
    std::printf("%s\n", text.c_str());
  }
  std::fflush(stdout);
}

void RunIco(const IcoOptions &Options) {
  std::optional<TFileEditLock> lock; // a resave, as every edit of a file in place
  if (!Options.ResaveTo.empty())
    ForFile(Options.ResaveTo, [&] { lock.emplace(Options.ResaveTo); });
  TKIcon icon;
  ReadIcoFile(icon, Options.File);
  if (!Options.ResaveTo.empty()) {
    ForFile(Options.ResaveTo, [&] {
      WriteFileAtomically(Options.ResaveTo, [&](TStream &Stream) { icon.SaveToStream(Stream); });
    });
    return;
  }
  if (Options.Json)
    PrintJson(icon);
  else
    PrintTable(icon, Options.File);
}

} // namespace

void AddIcoCommand(CLI::App &App) {
  auto options = std::make_shared<IcoOptions>();
  CLI::App *command = App.add_subcommand(
      "ico", "Show the images of an icon or cursor file, or read it and write it back");
  command->add_option("FILE", options->File, "Icon (.ico) or cursor (.cur) file")->required();
  auto *json = command->add_flag("--json", options->Json, "Print the images as JSON");
  command
      ->add_option("--resave", options->ResaveTo,
                   "Read FILE into the icon container and write it to OUT")
      ->option_text("OUT")
      ->excludes(json);
  command->callback([options] { RunIco(*options); });
}

} // namespace glyx::cli
