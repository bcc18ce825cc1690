// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/WinePrefixes.h"

#include "desktop/DesktopEntry.h"
#include "desktop/SmallTextFile.h"
#include "desktop/SteamLibraries.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>

namespace glyx {

namespace fs = std::filesystem;

namespace {

// A folder with more entries than this is not searched further (no launcher makes so many).
constexpr int MaxFolderEntries = 5000;
// Steam folders looked at, and libraries kept of them (each once): far beyond any real Steam,
// so that a libraryfolders.vdf naming thousands of folders costs no more than these.
constexpr std::size_t MaxSteamFoldersSeen = 1024;
constexpr std::size_t MaxSteamLibraries = 64;

fs::path Variable(const char *Name) {
  const char *value = std::getenv(Name);
  return value && *value == '/' ? fs::path(value) : fs::path();
}

bool IsFolder(const fs::path &Path) {
  std::error_code error;
  return fs::is_directory(Path, error);
}

// The subfolders of Folder, sorted by name; none when it cannot be read.
std::vector<fs::path> Subfolders(const fs::path &Folder) {
  std::vector<fs::path> folders;
  std::error_code error;
  fs::directory_iterator it(Folder, error), end;
  for (int seen = 0; !error && it != end && seen < MaxFolderEntries; it.increment(error), ++seen)
    if (it->is_directory(error))
      folders.push_back(it->path());
  std::sort(folders.begin(), folders.end());
  return folders;
}

// A YAML scalar as written after "Name:": quotes and a double-quoted string's escapes undone.
std::string YamlScalar(std::string_view Value) {
  const auto first = Value.find_first_not_of(" \t");
  const auto last = Value.find_last_not_of(" \t\r");
  if (first == std::string_view::npos)
    return {};
  Value = Value.substr(first, last - first + 1);
  if (Value.size() < 2 || Value.front() != Value.back() || (Value[0] != '"' && Value[0] != '\''))
    return std::string(Value);
  const char quote = Value[0];
  Value = Value.substr(1, Value.size() - 2);
  std::string out;
  for (std::size_t i = 0; i < Value.size(); ++i) {
    if (quote == '\'' && Value[i] == '\'' && i + 1 < Value.size() && Value[i + 1] == '\'') {
      out += Value[++i]; // '' is one quote
    } else if (quote == '"' && Value[i] == '\\' && i + 1 < Value.size()) {
      const char next = Value[++i];
      out += next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
    } else {
      out += Value[i];
    }
  }
  return out;
}

// The "Name:" of a bottle's settings file (as a caption: control characters become blanks),
// else the bottle's folder name.
std::string BottleName(const fs::path &Bottle) {
  if (const auto text = ReadSmallTextFile(Bottle / "bottle.yml")) {
    std::string_view rest = *text;
    while (!rest.empty()) {
      const auto end = std::min(rest.find('\n'), rest.size());
      std::string_view line = rest.substr(0, end);
      rest.remove_prefix(std::min(end + 1, rest.size()));
      if (!line.starts_with("Name:"))
        continue;
      if (std::string name = CleanEntryText(YamlScalar(line.substr(5))); !name.empty())
        return name;
    }
  }
  return Bottle.filename().string();
}

// Steam's own folders, then the libraries that they name; each folder once, however many links
// or names lead to it (a library is searched once, not once per name), at most MaxSteamLibraries.
std::vector<fs::path> SteamFolders(const fs::path &Home, const fs::path &Data) {
  const fs::path flatpak = Home / ".var" / "app" / "com.valvesoftware.Steam";
  std::vector<fs::path> candidates{Data / "Steam", Home / ".steam" / "steam",
                                   flatpak / ".local" / "share" / "Steam",
                                   flatpak / "data" / "Steam"};
  for (std::size_t own = 0, count = candidates.size(); own < count; ++own)
    if (const auto vdf = ReadSmallTextFile(candidates[own] / "steamapps" / "libraryfolders.vdf"))
      for (fs::path &library : SteamLibraryFolders(*vdf))
        candidates.push_back(std::move(library));
  std::vector<fs::path> folders;
  std::set<fs::path> seen;
  for (std::size_t i = 0;
       i < std::min(candidates.size(), MaxSteamFoldersSeen) && folders.size() < MaxSteamLibraries;
       ++i) {
    std::error_code error;
    const fs::path compatdata = candidates[i] / "steamapps" / "compatdata";
    const fs::path key = fs::canonical(compatdata, error);
    if (!error && seen.insert(key).second)
      folders.push_back(candidates[i]);
  }
  return folders;
}

// The prefixes found, each once (by its canonical path), each told to OnFound as it is found.
class PrefixList {
public:
  explicit PrefixList(const std::function<void(const TWinePrefix &)> &OnFound)
      : FOnFound(OnFound) {}
  void Add(const std::string &Caption, const fs::path &Path) {
    if (!IsWinePrefix(Path))
      return;
    std::error_code error;
    const fs::path key = fs::weakly_canonical(Path, error);
    if (!FSeen.insert(error ? Path : key).second)
      return;
    // A caption from a file or folder name shows no control characters.
    FPrefixes.push_back({CleanEntryText(Caption), Path});
    if (FOnFound)
      FOnFound(FPrefixes.back());
  }
  std::vector<TWinePrefix> Take() { return std::move(FPrefixes); }

private:
  const std::function<void(const TWinePrefix &)> &FOnFound;
  std::vector<TWinePrefix> FPrefixes;
  std::set<fs::path> FSeen;
};

} // namespace

TPrefixPlaces PrefixPlacesFromEnvironment() {
  return {Variable("HOME"), Variable("WINEPREFIX"), Variable("XDG_DATA_HOME")};
}

bool IsWinePrefix(const fs::path &Folder) {
  std::error_code error;
  return IsFolder(Folder / "drive_c") &&
         (fs::exists(Folder / "system.reg", error) || fs::exists(Folder / "dosdevices", error));
}

fs::path WinePrefixOf(const fs::path &Program) {
  for (fs::path folder = Program.parent_path(); folder.has_relative_path();
       folder = folder.parent_path())
    if (folder.filename() == "drive_c" && IsWinePrefix(folder.parent_path()))
      return folder.parent_path();
  return {};
}

std::vector<TWinePrefix> FindWinePrefixes(const TPrefixPlaces &Places,
                                          const std::function<void(const TWinePrefix &)> &OnFound) {
  PrefixList list(OnFound);
  const fs::path wine = Places.Home.empty() ? fs::path() : Places.Home / ".wine";
  if (!Places.WinePrefix.empty())
    list.Add(Places.WinePrefix == wine ? "Wine" : "Wine: " + Places.WinePrefix.filename().string(),
             Places.WinePrefix);
  if (Places.Home.empty())
    return list.Take();
  list.Add("Wine", wine);

  const fs::path data =
      Places.DataHome.empty() ? Places.Home / ".local" / "share" : Places.DataHome;
  const fs::path flatpaks = Places.Home / ".var" / "app";
  for (const fs::path &steam : SteamFolders(Places.Home, data))
    for (const fs::path &game : Subfolders(steam / "steamapps" / "compatdata"))
      list.Add("Proton: " + game.filename().string(), game / "pfx");
  for (const fs::path &bottles :
       {data / "bottles" / "bottles",
        flatpaks / "com.usebottles.bottles" / "data" / "bottles" / "bottles"})
    for (const fs::path &bottle : Subfolders(bottles))
      list.Add(BottleName(bottle), bottle);
  for (const fs::path &game : Subfolders(Places.Home / "Games"))
    list.Add("Lutris: " + game.filename().string(), game);
  return list.Take();
}

} // namespace glyx
