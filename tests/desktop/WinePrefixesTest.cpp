// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Wine prefixes found in a fake home that holds each kind, and the prefix of a program's path.
#include "desktop/WinePrefixes.h"
#include "desktop/SteamLibraries.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace glyx {
namespace {

namespace fs = std::filesystem;

// A prefix as Wine leaves it: drive_c and the registry.
fs::path AddPrefix(test::TempTree &Tree, const std::string &Folder) {
  // The two marks the tests give every prefix are a drive_c tree and a system.reg registry; a
  // folder with drive_c but no registry (Games/not-a-prefix below) is expected not to count. The
  // absolute path comes back so expectations compare with what FindWinePrefixes reports.
  Tree.AddFolder(Folder + "/drive_c/windows");
  Tree.AddFile(Folder + "/system.reg", "WINE REGISTRY Version 2\n");
  return Tree.Path(Folder);
}

// Flattens the results to caption and path pairs in the order FindWinePrefixes returns them, so
// one EXPECT_EQ checks contents, captions and order at once.
std::vector<std::pair<std::string, fs::path>> Found(const TPrefixPlaces &Places) {
  std::vector<std::pair<std::string, fs::path>> found;
  for (const TWinePrefix &prefix : FindWinePrefixes(Places))
    found.emplace_back(prefix.Caption, prefix.Path);
  return found;
}

// The places are given as {home, a prefix named as by $WINEPREFIX, data home}; an empty data home
// makes the search use the .local/share folders under the home, as the bottles and libraries below
// are found there.
TEST(WinePrefixes, EachKindOnceInOrderAndOnlyThoseThatExist) {
  test::TempTree home;
  const fs::path wine = AddPrefix(home, ".wine");
  const fs::path other = AddPrefix(home, "prefixes/office");
  // The prefix is the pfx folder, and its caption takes the number of the compatdata folder above
  // it.
  const fs::path proton = AddPrefix(home, ".local/share/Steam/steamapps/compatdata/1234560/pfx");
  // The same Steam folder through its usual link: listed once.
  home.AddSymlink(".steam/steam", home.Path(".local/share/Steam"));
  // The same layout inside the sandboxed app folder under .var is searched too, and its prefix
  // gets the same kind of caption.
  const fs::path flatpakProton = AddPrefix(
      home, ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/570/pfx");
  const fs::path bottle = AddPrefix(home, ".local/share/bottles/bottles/Gaming");
  // The settings file's Name gives this bottle its caption; the Office bottle has none, so its
  // caption falls back to the folder name.
  home.AddFile(".local/share/bottles/bottles/Gaming/bottle.yml",
               "Arch: win64\nName: 'My Games'\nRunner: soda\n");
  const fs::path unnamedBottle = AddPrefix(home, ".local/share/bottles/bottles/Office");
  // A folder directly under Games that holds a prefix is captioned with its own name after the
  // "Lutris: " kind.
  const fs::path lutris = AddPrefix(home, "Games/some-game");
  // Folders that are no prefixes: no registry, a game without its pfx, a plain folder.
  home.AddFolder("Games/not-a-prefix/drive_c");
  // A game's compatdata folder without its pfx is skipped, and so is Games/notes, which has
  // nothing of a prefix.
  home.AddFolder(".local/share/Steam/steamapps/compatdata/220");
  home.AddFolder("Games/notes");

  // The named prefix leads, captioned "Wine: " plus its folder name, then ~/.wine, then the
  // library prefixes, the bottles and the Games folders; the linked .steam/steam adds no second
  // copy of 1234560.
  EXPECT_EQ(Found({home.Root(), other, {}}),
            (std::vector<std::pair<std::string, fs::path>>{{"Wine: office", other},
                                                           {"Wine", wine},
                                                           {"Proton: 1234560", proton},
                                                           {"Proton: 570", flatpakProton},
                                                           {"My Games", bottle},
                                                           {"Office", unnamedBottle},
                                                           {"Lutris: some-game", lutris}}));
  // $WINEPREFIX naming ~/.wine is Wine's own, once.
  EXPECT_EQ(Found({home.Root(), wine, {}}).front(),
            (std::pair<std::string, fs::path>{"Wine", wine}));
  // Six, not seven: prefixes/office lies in no searched place and is only found when named, and
  // ~/.wine named and found is still one entry.
  EXPECT_EQ(Found({home.Root(), wine, {}}).size(), 6u);
}

// The library list gives the home's own folder as entry 0 and a folder on another tree as entry 1,
// with an empty label; only the second holds a prefix.
TEST(WinePrefixes, SteamLibrariesOnOtherDisksToo) {
  test::TempTree home, disk;
  const fs::path proton = AddPrefix(disk, "SteamLibrary/steamapps/compatdata/881100/pfx");
  home.AddFile(".local/share/Steam/steamapps/libraryfolders.vdf",
               "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" +
                   home.Path(".local/share/Steam").string() +
                   "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" +
                   disk.Path("SteamLibrary").string() + "\"\n\t\t\"label\"\t\"\"\n\t}\n}\n");
  EXPECT_EQ(Found({home.Root(), {}, {}}),
            (std::vector<std::pair<std::string, fs::path>>{{"Proton: 881100", proton}}));
}

// A libraryfolders.vdf naming one library through many links: the library is searched once, and
// each prefix is told as it is found, ~/.wine first.
TEST(WinePrefixes, ALibraryOfManyNamesIsSearchedOnce) {
  // Twenty prefixes, games 100 to 119, sit in one library that a thousand symbolic links name.
  test::TempTree home, disk;
  const fs::path wine = AddPrefix(home, ".wine");
  std::vector<fs::path> protons;
  for (int game = 100; game < 120; ++game)
    protons.push_back(
        AddPrefix(disk, "Library/steamapps/compatdata/" + std::to_string(game) + "/pfx"));
  std::string vdf = "\"libraryfolders\"\n{\n";
  // Each link becomes its own numbered block with a "path", all on one line, so the parser sees a
  // thousand names for one folder.
  for (int link = 0; link < 1000; ++link) {
    const fs::path name = disk.AddSymlink("link" + std::to_string(link), disk.Path("Library"));
    vdf += "\"" + std::to_string(link) + "\" { \"path\" \"" + name.string() + "\" }\n";
  }
  home.AddFile(".local/share/Steam/steamapps/libraryfolders.vdf", vdf + "}\n");

  std::vector<fs::path> told;
  // The callback is told each prefix while the search runs; the returned list is checked against
  // it.
  const auto found = FindWinePrefixes({home.Root(), {}, {}},
                                      [&](const TWinePrefix &P) { told.push_back(P.Path); });
  // 21 is ~/.wine plus the twenty games once each, however many names lead to the library.
  ASSERT_EQ(found.size(), 21u);
  EXPECT_EQ(told.front(), wine);
  // The last prefix listed is game 119's.
  EXPECT_EQ(found.back().Path.parent_path().filename(), "119");
  // The path keeps the link it was reached through rather than the resolved target, and that link
  // is the first entry of the file.
  EXPECT_EQ(found[1].Path, disk.Path("link0/steamapps/compatdata/100/pfx"))
      << "listed under the first name that leads to the library";
  // The callback hears each found prefix, neither fewer nor more.
  EXPECT_EQ(told.size(), found.size());
}

// Captions from bottle settings and folder names hold no control characters; a YAML string's
// quotes and escapes are undone.
TEST(WinePrefixes, CaptionsShowNoControlCharacters) {
  // Each case pairs a bottle.yml with the caption expected from it: a double-quoted string with \n
  // and \" escapes, a single-quoted one with a doubled quote and an escape byte, and a plain one
  // holding non-ASCII bytes; all control characters must be gone.
  test::TempTree home;
  const std::pair<std::string, std::string> cases[] = {
      {"Name: \"Two\\nLines \\\"quoted\\\"\"\n", "Two Lines \"quoted\""},
      {"Name: 'It''s\x1b[31m red'\n", "It's [31m red"},
      {"Name: Plain \xC2\x9B"
       "2J\n",
       "Plain 2J"},
  };
  // Bottles b0, b1 and b2 are listed in that order, so captions line up with the cases.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string folder = ".local/share/bottles/bottles/b" + std::to_string(i);
    AddPrefix(home, folder);
    home.AddFile(folder + "/bottle.yml", cases[i].first);
  }
  // A folder name with a tab; its caption shows a space instead.
  AddPrefix(home, "Games/tab\there");
  std::vector<std::string> captions;
  for (const auto &[caption, path] : Found({home.Root(), {}, {}}))
    captions.push_back(caption);
  EXPECT_EQ(captions, (std::vector<std::string>{cases[0].second, cases[1].second, cases[2].second,
                                                "Lutris: tab here"}));
}

// "apps" blocks nested in a library are passed over, and so is "contentstatsid", which is not
// numbered; the bare numbered value "/old" is read as a library path.
TEST(WinePrefixes, SteamLibraryFoldersOfBothFormats) {
  // Blocks with "path", and the numbered values of older versions; escapes undone.
  EXPECT_EQ(SteamLibraryFolders(R"("libraryfolders" { "0" { "path" "/a" "apps" { "10" "123" } }
                                   "1" { "path" "/b \\ \"c\"" } "contentstatsid" "-1" "2" "/old" })"),
            (std::vector<fs::path>{"/a", R"(/b \ "c")", "/old"}));
  // Empty, unbalanced or cut-off text yields no folders, and a path that is not absolute is
  // dropped.
  for (const char *odd : {"", "\"", "{{}}", "\"path\"", "\"path\" {", "\"path\" \"relative\""})
    EXPECT_TRUE(SteamLibraryFolders(odd).empty()) << odd;
}

TEST(WinePrefixes, AHomeWithoutAnyAndNoHome) {
  test::TempTree home;
  // A .wine folder with neither drive_c nor registry is not a prefix.
  home.AddFolder(".wine"); // never initialised
  EXPECT_TRUE(Found({home.Root(), {}, {}}).empty());
  // An empty home and a home that does not exist both give an empty list.
  EXPECT_TRUE(Found({{}, {}, {}}).empty());
  EXPECT_TRUE(Found({home.Path("missing"), {}, {}}).empty());
}

// Once a data home is given, bottles are looked for under it alone, so the one under .local/share
// is not listed.
TEST(WinePrefixes, TheDataHomeMovesSteamAndBottles) {
  test::TempTree home;
  const fs::path bottle = AddPrefix(home, "data/bottles/bottles/Tools");
  AddPrefix(home, ".local/share/bottles/bottles/Elsewhere");
  EXPECT_EQ(Found({home.Root(), {}, home.Path("data")}),
            (std::vector<std::pair<std::string, fs::path>>{{"Tools", bottle}}));
}

// WinePrefixOf goes up from the program to a drive_c folder and returns that folder's parent only
// when it holds the registry; the loose drive_c has none, and a path outside any drive_c gives an
// empty path too.
TEST(WinePrefixes, TheProgramsPrefixIsTheOneWhoseDriveCHoldsIt) {
  test::TempTree tree;
  const fs::path prefix = AddPrefix(tree, "home/.wine");
  tree.AddFolder("home/.wine/drive_c/Program Files/App");
  tree.AddFolder("loose/drive_c/App");
  EXPECT_EQ(WinePrefixOf(prefix / "drive_c/Program Files/App/app.exe"), prefix);
  EXPECT_EQ(WinePrefixOf(tree.Path("loose/drive_c/App/app.exe")), fs::path());
  EXPECT_EQ(WinePrefixOf(tree.Path("elsewhere/app.exe")), fs::path());
}

} // namespace
} // namespace glyx
