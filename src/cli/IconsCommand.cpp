// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx icons: every icon of a module with its group name, the caption the icon view gives it and
// its images, every frame of an animated cursor, or the one icon of an icon file.
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/InputFile.h"
#include "cli/VersionJson.h"
#include "icons/AnimatedCursorFile.h"
#include "icons/IconCaptions.h"
#include "icons/IconCount.h"
#include "icons/IconOfFile.h"
#include "icons/KIcon.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/DataModule.h"
#include "platform/win/WideText.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace glyx::cli {

namespace {

struct IconsOptions {
  std::filesystem::path File;
  bool Json = false;
};

struct ImageInfo {
  int Width, Height, Bpp;
  bool Png;
  std::int32_t Bytes;
};

// One icon: its position, its group name (none for an icon file), its caption, and its images
// or the error that kept it from loading.
struct IconInfo {
  int Index = 0;
  std::optional<std::string> Name;
  std::string Caption;
  std::vector<ImageInfo> Images;
  std::string Error;
  // The first icon whose group name a look-up by name cannot tell from this one's (equal but
  // for case, or the same number): such a group is still listed and loaded by its place.
  std::optional<int> SameNameAs;
  // The first icon whose group is the very same list of images: its images are not listed again.
  std::optional<int> SameImagesAs;
};

std::vector<ImageInfo> ImagesOf(const TKIcon &Icon) {
  std::vector<ImageInfo> images;
  for (int i = 0; i < Icon.IconCount(); ++i) {
    const TKIconImageInfo data = Icon.ImageInfo(i);
    images.push_back({data.Width, data.Height, data.Bpp, data.IsPNG, data.BytesInRes});
  }
  return images;
}

// Loads one icon with Load and describes it; an icon that fails to load is listed with its error.
template <class Loader> IconInfo Describe(IconInfo Info, TKIcon &Icon, const Loader &Load) {
  try {
    Load(Icon);
    Info.Images = ImagesOf(Icon);
  } catch (const std::bad_alloc &) {
    throw; // the whole listing fails, rather than showing a damaged icon
  } catch (const EFileChanged &) {
    throw;
  } catch (const std::exception &e) {
    Info.Error = e.what();
  }
  return Info;
}

// Prints the icons of a file as they are read, one at a time, so that the listing of a file of
// many icons never holds all of them: the number of icons first, then each icon.
class IconPrinter {
public:
  virtual ~IconPrinter() = default;
  // Version: a module's version resource, none for other files.
  virtual void Begin(const std::filesystem::path &File, std::size_t Count,
                     const std::optional<TVersionInfo> &Version) = 0;
  virtual void Icon(const IconInfo &Info) = 0;
  virtual void End() = 0;
};

// The icon groups in the order of the module's directory, each loaded on its own: a damaged
// group is reported and the others are still listed.
void ModuleIcons(HMODULE Module, const std::filesystem::path &File, IconPrinter &Out) {
  std::optional<TVersionInfo> version(std::in_place);
  if (!ModuleVersionInfo(Module, File, *version))
    version.reset();
  const std::vector<TIconGroup> groups = IconGroups(Module);
  const std::vector<std::u16string> captions = ModuleIconCaptions(Module, File);
  const auto ignoringCase = [](std::u16string_view A, std::u16string_view B) {
    return CompareIgnoreCase(A, B) < 0;
  };
  std::map<std::u16string, int, decltype(ignoringCase)> firstOfName(ignoringCase);
  const std::vector<int> firstOfList = FirstOfSameList(groups);
  TKIcon icon;
  Out.Begin(File, groups.size(), version);
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const int index = static_cast<int>(i);
    IconInfo info{index, ToUtf8(groups[i].Name), ToUtf8(captions[i]), {}, {}, {}, {}};
    if (const auto [first, added] = firstOfName.emplace(groups[i].Name, index); !added)
      info.SameNameAs = first->second;
    if (firstOfList[i] != index) {
      info.SameImagesAs = firstOfList[i];
      Out.Icon(info);
      continue;
    }
    Out.Icon(Describe(std::move(info), icon,
                      [&](TKIcon &Icon) { Icon.LoadFromGroup(Module, groups[i]); }));
  }
}

// The frames of an animated cursor, captioned as icons without a name are.
void AnimationIcons(const TAnimatedCursorFile &Animation, const std::filesystem::path &File,
                    IconPrinter &Out) {
  TKIcon icon;
  Out.Begin(File, static_cast<std::size_t>(Animation.FrameCount()), std::nullopt);
  for (int i = 0; i < Animation.FrameCount(); ++i)
    Out.Icon(Describe(
        {i, std::nullopt, ToUtf8(IconCaption({}, File.stem().u16string(), i)), {}, {}, {}, {}},
        icon, [&](TKIcon &Icon) { Animation.LoadFrame(Icon, i); }));
}

void ListIcons(const std::filesystem::path &File, IconPrinter &Out) {
  ForFile(File, [&] {
    CheckInputFile(File);
    const DataModule module(File);
    if (module) {
      ModuleIcons(module.Handle(), File, Out);
      CheckModuleUnchanged(module.Handle()); // also the captions read from its strings
      return;
    }
    if (const TAnimatedCursorFile animation(File); animation.Animated()) {
      AnimationIcons(animation, File, Out);
      return;
    }
    TKIcon icon;
    try {
      LoadIconFile(icon, File);
    } catch (const Exception &) {
      // A module that could not be mapped is damaged: its own error says why.
      if (const std::string damage = ModuleDamage(File); !damage.empty())
        throw Exception(damage);
      throw;
    }
    Out.Begin(File, 1, std::nullopt);
    Out.Icon({0,
              std::nullopt,
              ToUtf8(IconCaption({}, File.stem().u16string(), 0)),
              ImagesOf(icon),
              {},
              {},
              {}});
  });
  Out.End();
}

// {"file": ..., "version": ..., "icons": [...]}, each icon written as it comes.
class JsonPrinter : public IconPrinter {
public:
  void Begin(const std::filesystem::path &File, std::size_t,
             const std::optional<TVersionInfo> &Version) override {
    std::cout << "{\n  \"file\": " << JsonText(nlohmann::ordered_json(File.string()))
              << ",\n  \"version\": " << JsonText(VersionJson(Version), 2) << ",\n  \"icons\": ";
    FIcons.emplace(2);
  }
  void Icon(const IconInfo &Info) override {
    nlohmann::ordered_json images = nlohmann::ordered_json::array();
    for (const ImageInfo &image : Info.Images)
      images.push_back({{"width", image.Width},
                        {"height", image.Height},
                        {"bpp", image.Bpp},
                        {"png", image.Png},
                        {"bytes", image.Bytes}});
    nlohmann::ordered_json entry = {
        {"index", Info.Index},
        {"name", Info.Name ? nlohmann::ordered_json(*Info.Name) : nlohmann::ordered_json(nullptr)},
        {"caption", Info.Caption},
        {"images", images}};
    if (Info.SameNameAs)
      entry["same_name_as"] = *Info.SameNameAs;
    if (Info.SameImagesAs)
      entry["same_images_as"] = *Info.SameImagesAs;
    if (!Info.Error.empty())
      entry["error"] = Info.Error;
    FIcons->Add(entry);
  }
  void End() override {
    FIcons->End();
    std::cout << "\n}\n";
  }

private:
  std::optional<TJsonArrayPrinter> FIcons;
};

class TablePrinter : public IconPrinter {
public:
  void Begin(const std::filesystem::path &File, std::size_t Count,
             const std::optional<TVersionInfo> &) override {
    std::printf("%s: %zu %s\n", Printable(File.string()).c_str(), Count,
                Count == 1 ? "icon" : "icons");
    if (Count > 0)
      std::printf("%5s  %-12s  %-20s  %-9s  %3s  %-6s  %8s\n", "index", "name", "caption", "size",
                  "bpp", "format", "bytes");
  }
  void Icon(const IconInfo &Info) override {
    // Names and captions come from the file: shown with their control characters escaped.
    const std::string name = Printable(Info.Name.value_or("-"));
    const std::string caption = Printable(Info.Caption);
    if (!Info.Error.empty()) {
      std::printf("%5d  %-12s  %-20s  error: %s\n", Info.Index, name.c_str(), caption.c_str(),
                  Info.Error.c_str());
      return;
    }
    for (std::size_t i = 0; i < Info.Images.size(); ++i) {
      const ImageInfo &image = Info.Images[i];
      const std::string size = std::to_string(image.Width) + "x" + std::to_string(image.Height);
      if (i == 0)
        std::printf("%5d  %-12s  %-20s", Info.Index, name.c_str(), caption.c_str());
      else
        std::printf("%5s  %-12s  %-20s", "", "", "");
      std::printf("  %-9s  %3d  %-6s  %8d\n", size.c_str(), image.Bpp, image.Png ? "PNG" : "BMP",
                  image.Bytes);
    }
    if (Info.SameImagesAs)
      std::printf("%5d  %-12s  %-20s  (the images of icon %d)\n", Info.Index, name.c_str(),
                  caption.c_str(), *Info.SameImagesAs);
    else if (Info.Images.empty())
      std::printf("%5d  %-12s  %s\n", Info.Index, name.c_str(), caption.c_str());
    if (Info.SameNameAs)
      std::printf("%5s  (its name is also the name of icon %d)\n", "", *Info.SameNameAs);
  }
  void End() override {}
};

void RunIcons(const IconsOptions &Options) {
  JsonPrinter json;
  TablePrinter table;
  ListIcons(Options.File, Options.Json ? static_cast<IconPrinter &>(json) : table);
  std::fflush(stdout);
}

} // namespace

void AddIconsCommand(CLI::App &App) {
  auto options = std::make_shared<IconsOptions>();
  CLI::App *command =
      App.add_subcommand("icons", "List the icons of a module, or the icon of an icon file");
  command->add_option("FILE", options->File, "Module (.exe, .dll, .icl, ...) or icon file")
      ->required();
  command->add_flag("--json", options->Json, "Print the icons and their images as JSON");
  command->callback([options] { RunIcons(*options); });
}

} // namespace glyx::cli
