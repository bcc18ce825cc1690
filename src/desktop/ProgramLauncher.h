// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A Windows program in the desktop's application menu: its icon installed into the icon theme
// under an id, and a desktop entry ID.desktop that starts it with Wine, named after the
// program's version resource. glyx desktop-entry and the window's "Add to applications menu…"
// both go through here.
#include "desktop/DesktopEntry.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace glyx {

class TKIcon;

// What the user asks for; empty fields take their defaults.
struct TLauncherRequest {
  std::filesystem::path Program;
  int Index = 0;                         // the icon
  std::string Id;                        // default: MakeDesktopId of the file name
  std::string Title;                     // default: from the version resource, else the file name
  std::filesystem::path Prefix;          // default: the prefix whose drive_c holds the program
  bool FindPrefix = true;                // false: no prefix when Prefix is empty
  std::string Runner;                    // default: "wine"
  std::filesystem::path ApplicationsDir; // default: $XDG_DATA_HOME/applications
  std::filesystem::path ThemeDir;        // default: $XDG_DATA_HOME/icons/hicolor
};

inline constexpr const char *DefaultRunner = "wine";
inline constexpr const char *DefaultCategories = "Utility;X-Wine;";

// $XDG_DATA_HOME/applications, $XDG_DATA_HOME being ~/.local/share when unset.
std::filesystem::path DefaultApplicationsDir();

// What the dialog offers before the user changes it: the id, the title and the prefix that
// the defaults give for Program (reads its version resource; nothing else).
struct TLauncherDefaults {
  std::string Id, Title;
  std::filesystem::path Prefix;
};
TLauncherDefaults LauncherDefaults(const std::filesystem::path &Program);

// A launcher ready to be written: the request with its defaults filled in, the icon and the
// entry. Making it reads the program; it writes nothing.
class TLauncher {
public:
  // Raises an error that says why the program cannot have a launcher (no icon, no icon of a
  // standard size, a path a desktop entry cannot carry, a name that would leave the folders);
  // TPathError names the file concerned.
  explicit TLauncher(TLauncherRequest Request);
  ~TLauncher();

  const TLauncherRequest &Request() const { return FRequest; }
  const TDesktopEntry &Entry() const { return FEntry; }
  std::filesystem::path EntryFile() const;
  std::string Text() const { return DesktopEntryText(FEntry); }

  // Installs the icon and writes the entry (each file complete or not at all), telling
  // OnWritten each file once it is in place, then refreshes the menu. An entry of the same id
  // that this program did not write, or wrote for another program, is refused; one that it
  // wrote for this program is replaced, and icon sizes that only the old one had are removed.
  void Install(const std::function<void(const std::filesystem::path &)> &OnWritten) const;

private:
  TLauncherRequest FRequest;
  std::unique_ptr<TKIcon> FIcon;
  TDesktopEntry FEntry;
};

// Removes the entry ID.desktop of ApplicationsDir and the icons it installed into ThemeDir,
// telling OnRemoved each file, then refreshes the menu. Refuses an entry that this program did
// not write, and a missing one.
void RemoveLauncher(const std::filesystem::path &ApplicationsDir,
                    const std::filesystem::path &ThemeDir, const std::string &Id,
                    const std::function<void(const std::filesystem::path &)> &OnRemoved);

// The ids of the entries in ApplicationsDir that this program wrote for Program. Every entry
// of ours installed its icon under its id into ThemeDir, so only the names of the theme's
// install records are looked at, never every entry of the folder.
std::vector<std::string> LaunchersOf(const std::filesystem::path &ApplicationsDir,
                                     const std::filesystem::path &ThemeDir,
                                     const std::filesystem::path &Program);

// Removes every entry of LaunchersOf and its icons as RemoveLauncher does; returns the entry
// files removed (none when Program has no entry of ours).
std::vector<std::filesystem::path>
RemoveLaunchersOf(const std::filesystem::path &ApplicationsDir,
                  const std::filesystem::path &ThemeDir, const std::filesystem::path &Program,
                  const std::function<void(const std::filesystem::path &)> &OnRemoved);

} // namespace glyx
