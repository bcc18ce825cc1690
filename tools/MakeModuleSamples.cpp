// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes a set of sample modules for trying glyx by hand and for the fuzz seeds of the group
// loader: PE32 and PE32+ files with many named and numbered icon groups, languages, cursor
// groups, PNG images, string tables and appended data, a big icon library, a module of 184
// groups with PNG images, and damaged copies.
// Usage: make_module_samples DIR
#include "support/IconResources.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>

using namespace glyx::test;

namespace {

void Write(const std::filesystem::path &File, const Bytes &Data) {
  std::ofstream(File, std::ios::binary)
      .write(reinterpret_cast<const char *>(Data.data()),
             static_cast<std::streamsize>(Data.size()));
  std::cout << File.string() << " (" << Data.size() << " bytes)\n";
}

// A typical application icon: 16, 32 and 48 pixels at 4, 8 and 32 bits, and a 256 PNG.
std::vector<GroupImage> FullIcon(unsigned Seed, bool WithPng) {
  std::vector<GroupImage> images;
  for (int size : {16, 32, 48})
    for (int bpp : {4, 8, 32})
      images.push_back(BitmapImage(size, size, bpp, Seed++));
  if (WithPng)
    images.push_back(PngImage(256, 256, Seed));
  return images;
}

std::vector<IconGroup> ApplicationGroups(unsigned Seed) {
  std::vector<IconGroup> groups = {{u"MAINICON", FullIcon(Seed, true)},
                                   {u"zDocument", FullIcon(Seed + 20, false)},
                                   {u"Folder", FullIcon(Seed + 40, true)},
                                   {u"_Help", {BitmapImage(32, 32, 8, Seed + 60)}}};
  IconGroup german{u"Folder", {BitmapImage(16, 16, 4, Seed + 70)}};
  german.Language = 1031;
  groups.push_back(german);
  for (unsigned id : {1u, 2u, 3u, 7u, 100u, 101u, 250u, 1000u, 32512u})
    groups.push_back({Number(id), FullIcon(Seed + id, id % 2 == 0)});
  IconGroup arrow{u"1", {BitmapImage(32, 32, 1, Seed + 90)}, true};
  arrow.Images[0].Height = 64;
  arrow.Images[0].HotSpotX = 3;
  arrow.Images[0].HotSpotY = 5;
  groups.push_back(arrow);
  return groups;
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::cerr << "usage: make_module_samples DIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);

  PeOptions app32;
  app32.Before = {{".text", Bytes(5000, 0x90), 0x60000020}};
  app32.After = {{".reloc", Bytes(64, 0), 0x42000040, 5}};
  app32.Overlay = Bytes(4096, 0x5A);
  const Bytes app32File =
      IconModule(ApplicationGroups(1), app32, StringTables({{1, u"Main icon"}, {17, u"Folder"}}));
  Write(dir / "app32.exe", app32File);

  PeOptions app64 = app32;
  app64.Pe64 = true;
  app64.OverlayIsCertificate = true;
  Write(dir / "shell64.dll", IconModule(ApplicationGroups(500), app64));

  std::vector<IconGroup> library;
  for (unsigned id = 1; id <= 3000; ++id)
    library.push_back(
        {Number(id),
         {BitmapImage(16, 16, 4, id), BitmapImage(32, 32, 8, id), BitmapImage(48, 48, 32, id)}});
  PeOptions big;
  big.Overlay = Bytes(64 << 20, 0);
  Write(dir / "big.icl", IconModule(library, big));

  // As many groups as a large system module has, each with a 256 PNG image, for timing
  // glyx extract --all against wrestool -x.
  std::vector<IconGroup> pngGroups;
  for (unsigned id = 1; id <= 184; ++id)
    pngGroups.push_back({Number(id), FullIcon(100 * id, true)});
  Write(dir / "png184.dll", IconModule(pngGroups));

  // Captions in three languages, Arabic stored first: the view names the icons in the user's.
  std::vector<PeResource> captions = StringTables({{0, u"\u0645\u062C\u0644\u062F"}}, 0x0401);
  for (const auto &[language, texts] :
       std::vector<std::pair<std::uint16_t, std::map<unsigned, std::u16string>>>{
           {0x0409, {{0, u"Folder"}, {2, u"Trash"}}},
           {0x0407, {{0, u"Ordner"}, {2, u"Papierkorb"}}}})
    for (PeResource &block : StringTables(texts, language))
      captions.push_back(std::move(block));
  Write(dir / "captions.dll", IconModule({{Number(1), FullIcon(3, false)},
                                          {Number(2), FullIcon(4, true)},
                                          {Number(3), FullIcon(5, false)}},
                                         {}, captions));

  Bytes truncated(app32File.begin(), app32File.begin() + app32File.size() / 2);
  Write(dir / "truncated.exe", truncated);
  Write(dir / "plain.dll", BuildPe({}));
  Write(dir / "cursor-only.dll", IconModule({{u"1", {BitmapImage(32, 32, 1)}, true}}));
  Write(dir / "icons.ico",
        IcoBuilder().AddBitmap(16, 16, 4).AddBitmap(32, 32, 32).AddPng(256, 256).Build());

  // Small modules for the fuzz seeds of the group loader.
  GroupImage pngCursor = PngImage(8, 8);
  pngCursor.HotSpotX = 2;
  Write(dir / "small32.dll", IconModule({{u"Named", {BitmapImage(4, 4, 4), PngImage(8, 8)}},
                                         {u"2", {BitmapImage(2, 2, 32)}},
                                         {u"2", {BitmapImage(4, 4, 1), pngCursor}, true}}));
  PeOptions small64;
  small64.Pe64 = true;
  IconGroup damaged{u"1", {BitmapImage(2, 2, 8)}};
  damaged.Count = 3;
  Write(dir / "small64.dll", IconModule({damaged, {u"3", {BitmapImage(2, 2, 24)}}}, small64));
  return 0;
}
