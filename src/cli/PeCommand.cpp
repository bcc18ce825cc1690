// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx pe: the sections and resources of a PE image; --resave loads and saves it again.
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/VersionJson.h"
#include "platform/rtl/FileLock.h"
#include "platform/win/WideText.h"
#include "resources/PEResourceModule.h"
#include "resources/ResourceClasses.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

namespace glyx::cli {

namespace {

struct PeOptions {
  std::string File;
  std::string ResaveTo;
  bool Json = false;
};

std::string Hex(std::uint32_t Value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", Value);
  return text;
}

// The first version resource of the module that reads.
std::optional<TVersionInfo> VersionOf(const TPEResourceModule &Module, const std::string &File) {
  for (int i = 0; i < Module.ResourceCount(); ++i) {
    const TResourceDetails &details = Module.GetResourceDetails(i);
    TVersionInfo info;
    if (details.ResourceType() == u"16" && ReadVersionInfo(details.Bytes(), File, info))
      return info;
  }
  return std::nullopt;
}

nlohmann::json Describe(const TPEResourceModule &Module, const std::string &File) {
  nlohmann::json sections = nlohmann::json::array();
  for (int i = 0; i < Module.ImageSectionCount(); ++i) {
    const TImageSection &section = Module.GetImageSection(i);
    const IMAGE_SECTION_HEADER &h = section.SectionHeader();
    sections.push_back({{"name", section.SectionName()},
                        {"virtualAddress", h.VirtualAddress},
                        {"virtualSize", h.VirtualSize},
                        {"rawOffset", h.PointerToRawData},
                        {"rawSize", h.SizeOfRawData},
                        {"characteristics", h.Characteristics}});
  }
  nlohmann::json resources = nlohmann::json::array();
  for (int i = 0; i < Module.ResourceCount(); ++i) {
    const TResourceDetails &details = Module.GetResourceDetails(i);
    resources.push_back({{"type", ToUtf8(details.ResourceType())},
                         {"name", ToUtf8(details.ResourceName())},
                         {"language", details.ResourceLanguage()},
                         {"codePage", details.CodePage()},
                         {"size", details.Bytes().size()},
                         {"class", details.ClassName()}});
  }
  return {{"version", VersionJson<nlohmann::json>(VersionOf(Module, File))},
          {"sections", sections},
          {"resources", resources}};
}

void PrintText(const std::string &File, const nlohmann::json &Description) {
  const auto &sections = Description["sections"];
  const auto &resources = Description["resources"];
  std::cout << Printable(File) << ": PE32 image, " << sections.size() << " sections, "
            << resources.size() << " resources\n";
  if (const auto &version = Description["version"]; !version.is_null())
    for (const char *key :
         {"description", "productName", "company", "fileVersion", "productVersion"})
      if (const std::string text = version[key]; !text.empty())
        std::printf("%-15s %s\n", (std::string(key) + ":").c_str(), Printable(text).c_str());
  std::printf("%-9s %-10s %-10s %-10s %-10s %s\n", "section", "address", "size", "offset",
              "raw size", "characteristics");
  for (const auto &s : sections)
    std::printf("%-9s %-10s %-10s %-10s %-10s %s\n",
                Printable(s["name"].get<std::string>()).c_str(), Hex(s["virtualAddress"]).c_str(),
                Hex(s["virtualSize"]).c_str(), Hex(s["rawOffset"]).c_str(),
                Hex(s["rawSize"]).c_str(), Hex(s["characteristics"]).c_str());
  if (resources.empty())
    return;
  std::printf("\n%-12s %-16s %8s %8s %10s  %s\n", "type", "name", "language", "codepage", "size",
              "class");
  for (const auto &r : resources)
    std::printf("%-12s %-16s %8u %8d %10zu  %s\n", Printable(r["type"].get<std::string>()).c_str(),
                Printable(r["name"].get<std::string>()).c_str(), r["language"].get<unsigned>(),
                r["codePage"].get<int>(), r["size"].get<std::size_t>(),
                r["class"].get<std::string>().c_str());
  std::fflush(stdout);
}

void Run(const PeOptions &Options) {
  RegisterResourceClasses(); // so that every resource is read as its own class
  // A resave holds the target's edit lock from reading to writing, as library edits do: the
  // target is often the file read, and another program's change to it must not be lost.
  std::optional<TFileEditLock> lock;
  if (!Options.ResaveTo.empty())
    ForFile(Options.ResaveTo, [&] { lock.emplace(Options.ResaveTo); });
  TPEResourceModule module;
  ForFile(Options.File, [&] { module.LoadFromFile(Options.File); });
  if (!Options.ResaveTo.empty()) {
    module.SortResources();
    ForFile(Options.ResaveTo, [&] { module.SaveToFile(Options.ResaveTo); });
    std::cout << Printable(Options.ResaveTo) << ": saved " << module.ResourceCount()
              << " resources\n";
    return;
  }
  const nlohmann::json description = Describe(module, Options.File);
  if (Options.Json)
    PrintJsonDocument(description);
  else
    PrintText(Options.File, description);
}

} // namespace

void AddPeCommand(CLI::App &App) {
  auto options = std::make_shared<PeOptions>();
  CLI::App *command =
      App.add_subcommand("pe", "Show the sections and resources of a 32-bit Windows module");
  command->add_option("FILE", options->File, "The .exe, .dll or .icl file")->required();
  auto *json = command->add_flag("--json", options->Json, "Print JSON");
  command
      ->add_option("--resave", options->ResaveTo,
                   "Load the module and save it to OUT (sorted resources, fresh checksum; "
                   "an existing OUT is kept as its backup, OUT.~ext)")
      ->type_name("OUT")
      ->excludes(json);
  command->callback([options] { Run(*options); });
}

} // namespace glyx::cli
