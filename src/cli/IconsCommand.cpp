// glyx icons: every icon of a module with its group name, the caption the icon view gives it and
// its images, every frame of an animated cursor, or the one icon of an icon file.
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/InputFile.h"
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

// The icon groups in the order of the module's directory, each loaded on its own: a damaged
// group is reported and the others are still listed.
std::vector<IconInfo> ModuleIcons(HMODULE Module, const std::filesystem::path &File) {
  const std::vector<TIconGroup> groups = IconGroups(Module);
  const std::vector<std::u16string> captions = ModuleIconCaptions(Module, File);
  std::vector<IconInfo> icons;
  const auto ignoringCase = [](std::u16string_view A, std::u16string_view B) {
    return CompareIgnoreCase(A, B) < 0;
  };
  std::map<std::u16string, int, decltype(ignoringCase)> firstOfName(ignoringCase);
  TKIcon icon;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const int index = static_cast<int>(i);
    IconInfo info{index, ToUtf8(groups[i].Name), ToUtf8(captions[i]), {}, {}, {}};
    if (const auto [first, added] = firstOfName.emplace(groups[i].Name, index); !added)
      info.SameNameAs = first->second;
    icons.push_back(Describe(std::move(info), icon,
                             [&](TKIcon &Icon) { Icon.LoadFromGroup(Module, groups[i]); }));
  }
  return icons;
}

// The frames of an animated cursor, captioned as icons without a name are.
std::vector<IconInfo> AnimationIcons(const TAnimatedCursorFile &Animation,
                                     const std::filesystem::path &File) {
  std::vector<IconInfo> icons;
  TKIcon icon;
  for (int i = 0; i < Animation.FrameCount(); ++i)
    icons.push_back(
        Describe({i, std::nullopt, ToUtf8(IconCaption({}, File.stem().u16string(), i)), {}, {}, {}},
                 icon, [&](TKIcon &Icon) { Animation.LoadFrame(Icon, i); }));
  return icons;
}

std::vector<IconInfo> ListIcons(const std::filesystem::path &File) {
  return ForFile(File, [&] {
    CheckInputFile(File);
    const DataModule module(File);
    if (module) {
      std::vector<IconInfo> icons = ModuleIcons(module.Handle(), File);
      CheckModuleUnchanged(module.Handle()); // also the captions read from its strings
      return icons;
    }
    if (const TAnimatedCursorFile animation(File); animation.Animated())
      return AnimationIcons(animation, File);
    TKIcon icon;
    try {
      LoadIconFile(icon, File);
    } catch (const Exception &) {
      // A module that could not be mapped is damaged: its own error says why.
      if (const std::string damage = ModuleDamage(File); !damage.empty())
        throw Exception(damage);
      throw;
    }
    return std::vector<IconInfo>{{0,
                                  std::nullopt,
                                  ToUtf8(IconCaption({}, File.stem().u16string(), 0)),
                                  ImagesOf(icon),
                                  {},
                                  {}}};
  });
}

void PrintJson(const std::filesystem::path &File, const std::vector<IconInfo> &Icons) {
  nlohmann::ordered_json icons = nlohmann::ordered_json::array();
  for (const IconInfo &icon : Icons) {
    nlohmann::ordered_json images = nlohmann::ordered_json::array();
    for (const ImageInfo &image : icon.Images)
      images.push_back({{"width", image.Width},
                        {"height", image.Height},
                        {"bpp", image.Bpp},
                        {"png", image.Png},
                        {"bytes", image.Bytes}});
    nlohmann::ordered_json entry = {
        {"index", icon.Index},
        {"name", icon.Name ? nlohmann::ordered_json(*icon.Name) : nlohmann::ordered_json(nullptr)},
        {"caption", icon.Caption},
        {"images", images}};
    if (icon.SameNameAs)
      entry["same_name_as"] = *icon.SameNameAs;
    if (!icon.Error.empty())
      entry["error"] = icon.Error;
    icons.push_back(std::move(entry));
  }
  const nlohmann::ordered_json out = {{"file", File.string()}, {"icons", icons}};
  PrintJsonDocument(out);
}

void PrintTable(const std::filesystem::path &File, const std::vector<IconInfo> &Icons) {
  std::printf("%s: %zu %s\n", Printable(File.string()).c_str(), Icons.size(),
              Icons.size() == 1 ? "icon" : "icons");
  if (Icons.empty())
    return;
  std::printf("%5s  %-12s  %-20s  %-9s  %3s  %-6s  %8s\n", "index", "name", "caption", "size",
              "bpp", "format", "bytes");
  for (const IconInfo &icon : Icons) {
    // Names and captions come from the file: shown with their control characters escaped.
    const std::string name = Printable(icon.Name.value_or("-"));
    const std::string caption = Printable(icon.Caption);
    if (!icon.Error.empty()) {
      std::printf("%5d  %-12s  %-20s  error: %s\n", icon.Index, name.c_str(), caption.c_str(),
                  icon.Error.c_str());
      continue;
    }
    for (std::size_t i = 0; i < icon.Images.size(); ++i) {
      const ImageInfo &image = icon.Images[i];
      const std::string size = std::to_string(image.Width) + "x" + std::to_string(image.Height);
      if (i == 0)
        std::printf("%5d  %-12s  %-20s", icon.Index, name.c_str(), caption.c_str());
      else
        std::printf("%5s  %-12s  %-20s", "", "", "");
      std::printf("  %-9s  %3d  %-6s  %8d\n", size.c_str(), image.Bpp, image.Png ? "PNG" : "BMP",
                  image.Bytes);
    }
    if (icon.Images.empty())
      std::printf("%5d  %-12s  %s\n", icon.Index, name.c_str(), caption.c_str());
    if (icon.SameNameAs)
      std::printf("%5s  (its name is also the name of icon %d)\n", "", *icon.SameNameAs);
  }
}

void RunIcons(const IconsOptions &Options) {
  const std::vector<IconInfo> icons = ListIcons(Options.File);
  if (Options.Json)
    PrintJson(Options.File, icons);
  else
    PrintTable(Options.File, icons);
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
