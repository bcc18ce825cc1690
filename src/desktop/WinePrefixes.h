// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Wine prefixes: the folders that hold a Windows installation for Wine (its drive_c, its
// registry), made by Wine itself, by Steam's Proton, by Bottles and by Lutris.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace glyx {

struct TWinePrefix {
  std::string Caption;        // "Wine", "Proton: 1234560", the bottle's name, "Lutris: game"
  std::filesystem::path Path; // the prefix, which holds drive_c
};

// Where prefixes are looked for: the home folder, $WINEPREFIX and $XDG_DATA_HOME (each empty
// when unset; the data folder then is ~/.local/share).
struct TPrefixPlaces {
  std::filesystem::path Home;
  std::filesystem::path WinePrefix;
  std::filesystem::path DataHome;
};

TPrefixPlaces PrefixPlacesFromEnvironment();

// Whether Folder is a prefix: it holds a drive_c folder and Wine's registry or drive links.
bool IsWinePrefix(const std::filesystem::path &Folder);

// The prefix whose drive_c holds Program (an absolute path); empty when there is none.
std::filesystem::path WinePrefixOf(const std::filesystem::path &Program);

// The prefixes that exist: $WINEPREFIX, ~/.wine, Steam's Proton prefixes
// (steamapps/compatdata/*/pfx, also of the Flatpak Steam and of the library folders Steam
// names), the bottles of Bottles (also of its
// Flatpak) and Lutris' default folder ~/Games; each once, in that order, each told to OnFound as
// soon as it is found. A Steam library that many names or links lead to is searched once. It
// reads folders that may be slow (a home folder on a network): callers keep it off the window's
// thread.
std::vector<TWinePrefix>
FindWinePrefixes(const TPrefixPlaces &Places,
                 const std::function<void(const TWinePrefix &)> &OnFound = {});

} // namespace glyx
