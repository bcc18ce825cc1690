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

// An empty ResaveTo means the module is only shown. Json cannot be combined with --resave, because
// the option excludes the flag.
struct PeOptions {
  std::string File;
  std::string ResaveTo;
  bool Json = false;
};

std::string Hex(std::uint32_t Value) {
  char text[16];
  // "0x%08X" is always ten characters for a 32-bit value, so 4096 becomes "0x00001000". It fits
  // the 16-byte buffer with its terminator.
  std::snprintf(text, sizeof text, "0x%08X", Value);
  return text;
}

// The first version resource of the module that reads.
std::optional<TVersionInfo> VersionOf(const TPEResourceModule &Module, const std::string &File) {
  for (int i = 0; i < Module.ResourceCount(); ++i) {
    const TResourceDetails &details = Module.GetResourceDetails(i);
    TVersionInfo info;
    // The type is compared as text, so only resources whose type reads "16" are tried. A version
    // resource that ReadVersionInfo rejects is passed over for the next one.
    if (details.ResourceType() == u"16" && ReadVersionInfo(details.Bytes(), File, info))
      return info;
  }
  return std::nullopt;
}

nlohmann::json SectionJson(const TImageSection &Section) {
  const IMAGE_SECTION_HEADER &h = Section.SectionHeader();
  // Header fields are written as plain numbers, unlike the hex of the text table.
  return {{"name", Section.SectionName()}, {"virtualAddress", h.VirtualAddress},
          {"virtualSize", h.VirtualSize},  {"rawOffset", h.PointerToRawData},
          {"rawSize", h.SizeOfRawData},    {"characteristics", h.Characteristics}};
}

nlohmann::json ResourceJson(const TResourceDetails &Details) {
  return {{"type", ToUtf8(Details.ResourceType())}, {"name", ToUtf8(Details.ResourceName())},
          {"language", Details.ResourceLanguage()}, {"codePage", Details.CodePage()},
          {"size", Details.Bytes().size()},         {"class", Details.ClassName()}};
}

// {"resources": [...], "sections": [...], "version": ...}, the keys in nlohmann::json's order;
// printed resource by resource, so that a module of a million resources is never held twice.
void PrintJson(const TPEResourceModule &Module, const std::string &File) {
  // The outer object is written by hand. Its key order must stay alphabetical to match what
  // nlohmann::json would produce for the same object.
  std::cout << "{\n  \"resources\": ";
  TJsonArrayPrinter resources(2);
  // Each resource's JSON is made and handed to the printer one at a time, never collected into one
  // array.
  for (int i = 0; i < Module.ResourceCount(); ++i)
    resources.Add(ResourceJson(Module.GetResourceDetails(i)));
  resources.End();
  std::cout << ",\n  \"sections\": ";
  TJsonArrayPrinter sections(2);
  for (int i = 0; i < Module.ImageSectionCount(); ++i)
    sections.Add(SectionJson(Module.GetImageSection(i)));
  sections.End();
  std::cout << ",\n  \"version\": "
            << JsonText(VersionJson<nlohmann::json>(VersionOf(Module, File)), 2) << "\n}\n";
}

void PrintText(const TPEResourceModule &Module, const std::string &File) {
  std::cout << Printable(File) << ": PE32 image, " << Module.ImageSectionCount() << " sections, "
            << Module.ResourceCount() << " resources\n";
  // Only version values with text are printed. A module without a readable version resource skips
  // these lines.
  if (const auto version = VersionOf(Module, File)) {
    const nlohmann::json values = VersionJson<nlohmann::json>(version);
    for (const char *key :
         {"description", "productName", "company", "fileVersion", "productVersion"})
      if (const std::string text = values[key]; !text.empty())
        std::printf("%-15s %s\n", (std::string(key) + ":").c_str(), Printable(text).c_str());
  }
  // Section and resource columns share the same widths in the header and row formats; a change to
  // one needs the same change to the other.
  std::printf("%-9s %-10s %-10s %-10s %-10s %s\n", "section", "address", "size", "offset",
              "raw size", "characteristics");
  for (int i = 0; i < Module.ImageSectionCount(); ++i) {
    const TImageSection &section = Module.GetImageSection(i);
    const IMAGE_SECTION_HEADER &h = section.SectionHeader();
    std::printf("%-9s %-10s %-10s %-10s %-10s %s\n", Printable(section.SectionName()).c_str(),
                Hex(h.VirtualAddress).c_str(), Hex(h.VirtualSize).c_str(),
                Hex(h.PointerToRawData).c_str(), Hex(h.SizeOfRawData).c_str(),
                Hex(h.Characteristics).c_str());
  }
  // The resource table, with its blank line and header, is left out entirely when the module has
  // none.
  if (Module.ResourceCount() == 0)
    return;
  std::printf("\n%-12s %-16s %8s %8s %10s  %s\n", "type", "name", "language", "codepage", "size",
              "class");
  for (int i = 0; i < Module.ResourceCount(); ++i) {
    const TResourceDetails &r = Module.GetResourceDetails(i);
    std::printf("%-12s %-16s %8u %8d %10zu  %s\n", Printable(ToUtf8(r.ResourceType())).c_str(),
                Printable(ToUtf8(r.ResourceName())).c_str(), r.ResourceLanguage(), r.CodePage(),
                r.Bytes().size(), r.ClassName().c_str());
  }
  std::fflush(stdout);
}

void Run(const PeOptions &Options) {
  // This must run before LoadFromFile so that each resource is read as its class; ClassName in the
  // output comes from it.
  RegisterResourceClasses(); // so that every resource is read as its own class
  // A resave holds the target's edit lock from reading to writing, as library edits do: the
  // target is often the file read, and another program's change to it must not be lost.
  std::optional<TFileEditLock> lock;
  // The lock is taken before the source is loaded. It lives until Run returns, after the save or
  // on an exception.
  if (!Options.ResaveTo.empty())
    ForFile(Options.ResaveTo, [&] { lock.emplace(Options.ResaveTo); });
  TPEResourceModule module;
  ForFile(Options.File, [&] { module.LoadFromFile(Options.File); });
  if (!Options.ResaveTo.empty()) {
    // Resources are sorted before saving, so the saved order can differ from the order read.
    module.SortResources();
    ForFile(Options.ResaveTo, [&] { module.SaveToFile(Options.ResaveTo); });
    std::cout << Printable(Options.ResaveTo) << ": saved " << module.ResourceCount()
              << " resources\n";
    return;
  }
  // Errors raised while printing are reported against the input file.
  ForFile(Options.File, [&] {
    if (Options.Json)
      PrintJson(module, Options.File);
    else
      PrintText(module, Options.File);
  });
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
