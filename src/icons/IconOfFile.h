// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Loading icon N of a file that may be a module or an icon file.
#include "icons/KIcon.h"
#include "platform/win/DataModule.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace glyx {

class TKIcon;
class TAnimatedCursorFile;

// Loads icon Index of File into Icon: the icon group at Index when File is a module with icon
// groups, frame Index when File is an animated cursor or an Xcursor file, else File read as an icon
// or cursor file, which holds one icon (Index 0). Errors: those of the module's group loader,
// "Invalid icon resource index" for an icon file and Index above 0, those of LoadIconFile when File
// is neither, and "Icon <Index> holds no image" when the loaded group has no image.
void LoadIconOfFile(TKIcon &Icon, const std::filesystem::path &File, int Index);

// The icons of one file, for a command that goes through many of them: the module stays mapped
// and its directory is walked once, after which each icon loads the group found at its place, so
// that going through all icons costs one pass, not one per icon. Load gives what LoadIconOfFile
// gives.
class TFileIcons {
public:
  explicit TFileIcons(const std::filesystem::path &File);
  ~TFileIcons();

  // The module's icon groups or the animation's frames; 1 for a file that has neither (an icon
  // file, or the one try that reports why the file holds no icon).
  int Count() const;
  void Load(TKIcon &Icon, int Index) const;
  // The first icon whose group is the very same list of images as Index's (names that share one
  // entry list); Index itself for others. Listings of all icons give such a list once.
  int SameListAs(int Index) const;
  // The mapped module (empty for a file that is none) and its icon groups in directory order.
  HMODULE Module() const { return FModule.Handle(); }
  const std::vector<TIconGroup> &Groups() const { return FGroups; }

private:
  std::filesystem::path FFile;
  DataModule FModule;
  std::vector<TIconGroup> FGroups; // in directory order
  std::vector<int> FFirstOfList;   // FirstOfSameList(FGroups)
  std::unique_ptr<TAnimatedCursorFile> FAnimation;
};

// For each group, the first group whose entry list is the very same bytes of the module (names
// that share one list): its own index when it is the first.
std::vector<int> FirstOfSameList(const std::vector<TIconGroup> &Groups);

// Reads File as an icon or cursor file, or an Apple icon file (.icns), into Icon. A file without
// images is no icon for any command: "Invalid icon format" (EmptyIconFileMessage), like any other
// damaged icon file.
void LoadIconFile(TKIcon &Icon, const std::filesystem::path &File);
inline constexpr const char *EmptyIconFileMessage = "Invalid icon format";

} // namespace glyx
