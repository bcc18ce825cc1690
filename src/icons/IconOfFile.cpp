// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icons/IconOfFile.h"

#include "icons/AnimatedCursorFile.h"
#include "icons/IcnsFile.h"
#include "icons/KIcon.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <map>
#include <string>

namespace glyx {

namespace {

void CheckHoldsImages(const TKIcon &Icon, int Index) {
  if (Icon.Empty())
    throw Exception("Icon " + std::to_string(Index) + " holds no image");
}

} // namespace

void LoadIconOfFile(TKIcon &Icon, const std::filesystem::path &File, int Index) {
  try {
    // ENoIconResources means File is no module with icon groups; the file is then tried as an
    // animation, then as a plain icon file.
    Icon.LoadFromModuleByIndex(File, Index);
  } catch (const ENoIconResources &) {
    if (const TAnimatedCursorFile animation(File); animation.Animated()) {
      animation.LoadFrame(Icon, Index);
    } else {
      if (Index != 0)
        throw Exception("Invalid icon resource index");
      LoadIconFile(Icon, File);
    }
  }
  // Also covers a module group or animation frame with no image; LoadIconFile already refuses an
  // empty icon file.
  CheckHoldsImages(Icon, Index);
}

TFileIcons::TFileIcons(const std::filesystem::path &File) : FFile(File), FModule(File) {
  // A mapped module walks its groups once here; the animation test runs only for a file that is no
  // module.
  if (FModule) {
    FGroups = IconGroups(FModule.Handle());
    FFirstOfList = FirstOfSameList(FGroups);
    return;
  }
  try {
    // On either parse error FAnimation stays null and Count gives 1, so one Load runs
    // LoadIconOfFile on the file.
    FAnimation = std::make_unique<TAnimatedCursorFile>(File);
    if (!FAnimation->Animated())
      FAnimation.reset();
  } catch (const EAnimatedCursor &) {
    // Load reports it, as for any file that holds no icon.
  } catch (const EXcursor &) {
  }
}

TFileIcons::~TFileIcons() = default;

// An Index out of range is returned unchanged.
int TFileIcons::SameListAs(int Index) const {
  return Index >= 0 && static_cast<std::size_t>(Index) < FFirstOfList.size()
             ? FFirstOfList[static_cast<std::size_t>(Index)]
             : Index;
}

std::vector<int> FirstOfSameList(const std::vector<TIconGroup> &Groups) {
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> first; // by place and size
  std::vector<int> firstOf;
  firstOf.reserve(Groups.size());
  // try_emplace keeps the first index for each place and size and hands that one back for later
  // repeats: groups at places A, B, A give 0, 1, 0.
  for (const TIconGroup &group : Groups)
    firstOf.push_back(first
                          .try_emplace({group.Resource.Entry.DataAt, group.Resource.Entry.Size},
                                       static_cast<int>(firstOf.size()))
                          .first->second);
  return firstOf;
}

int TFileIcons::Count() const {
  if (FAnimation)
    return FAnimation->FrameCount();
  // Never 0, so a file without groups or frames still gets one Load, which raises why.
  return std::max<int>(static_cast<int>(FGroups.size()), 1);
}

void TFileIcons::Load(TKIcon &Icon, int Index) const {
  if (FAnimation) {
    FAnimation->LoadFrame(Icon, Index);
    return;
  }
  if (FGroups.empty()) {
    LoadIconOfFile(Icon, FFile, Index); // reports why the module, if it is one, has no icon
    return;
  }
  if (Index < 0 || static_cast<std::size_t>(Index) >= FGroups.size())
    throw Exception("Invalid icon resource index");
  Icon.LoadFromGroup(FModule.Handle(), FGroups[static_cast<std::size_t>(Index)]);
  CheckHoldsImages(Icon, Index);
}

void LoadIconFile(TKIcon &Icon, const std::filesystem::path &File) {
  if (IsIcnsFile(File))
    LoadIcnsFile(Icon, File);
  else
    Icon.LoadFromFile(File);
  if (Icon.Empty())
    throw Exception(EmptyIconFileMessage);
}

} // namespace glyx
