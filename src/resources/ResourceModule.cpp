// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "resources/ResourceModule.h"

#include "platform/rtl/AtomicFile.h"

#include <algorithm>

namespace glyx {

namespace {

// Keeps the current content of FileName as its backup; the backup is replaced only once the copy
// is complete.
void KeepBackup(const std::filesystem::path &FileName, const std::filesystem::path &Backup) {
  // The old file is opened before the backup is written, so a file that cannot be read makes the
  // save raise.
  TFileStream previous(FileName, fmOpenRead);
  WriteFileAtomically(Backup, [&](TStream &out) {
    // An empty file still leaves an empty backup.
    if (previous.GetSize() > 0)
      out.CopyFrom(previous, 0);
  });
}

} // namespace

void TResourceModule::DeleteResource(int Idx) {
  // The module is marked dirty first; the removal itself is left to the resource's BeforeDelete,
  // which for a group also deletes its images.
  FDirty = true;
  GetResourceDetails(Idx).BeforeDelete();
}

void TResourceModule::SaveToStream(TStream &) {
  // The base module has no stream format; SaveToBytes, SaveToFile and LoadFromFile rely on an
  // override of these.
  throw EResourceModuleError("Module doesn't support streaming");
}

void TResourceModule::LoadFromStream(TStream &) {
  throw EResourceModuleError("Module doesn't support streaming");
}

std::vector<std::uint8_t> TResourceModule::SaveToBytes() {
  // The whole image is built in memory, so a failing SaveToStream raises before the file is
  // touched.
  TMemoryStream image;
  SaveToStream(image);
  return image.TakeBytes();
}

void TResourceModule::SaveToFile(const std::filesystem::path &FileName) {
  const std::vector<std::uint8_t> image = SaveToBytes();

  const std::filesystem::path backup = BackupFileName(FileName);
  // Checked before the write, since afterwards the file always exists.
  const bool replacing = std::filesystem::exists(FileName);
  // The backup changes only once the new file is complete, so a failed save keeps both.
  WriteFileAtomically(
      FileName,
      [&](TStream &out) { out.WriteBuffer(image.data(), static_cast<std::int64_t>(image.size())); },
      TFlush::Always,
      [&] {
        if (replacing)
          KeepBackup(FileName, backup);
      });
  // A backup is only ever replaced by a newer one: when the file was missing, the backup may be
  // the last copy of the user's previous library.
  ClearDirty();
}

void TResourceModule::LoadFromFile(const std::filesystem::path &FileName) {
  TFileStream file(FileName, fmOpenRead);
  LoadFromStream(file);
}

// Dirty when the module itself or any of its resources is.
bool TResourceModule::Dirty() const {
  if (FDirty)
    return true;
  for (int i = 0; i < ResourceCount(); ++i)
    if (GetResourceDetails(i).Dirty())
      return true;
  return false;
}

void TResourceModule::ClearDirty() {
  FDirty = false;
  for (int i = 0; i < ResourceCount(); ++i)
    GetResourceDetails(i).SetDirty(false);
}

// A match in the exact language wins wherever it stands; otherwise the first language-neutral (0)
// match is returned, and null when there is neither.
TResourceDetails *TResourceModule::FindResource(const std::u16string &Tp,
                                                const std::u16string &Name,
                                                std::uint32_t Language) const {
  TResourceDetails *neutral = nullptr;
  for (int i = 0; i < ResourceCount(); ++i) {
    TResourceDetails &details = GetResourceDetails(i);
    if (details.ResourceType() != Tp || details.ResourceName() != Name)
      continue;
    if (details.ResourceLanguage() == Language)
      return &details;
    if (details.ResourceLanguage() == 0 && !neutral)
      neutral = &details;
  }
  return neutral;
}

// Numbers is ordered, so rbegin gives the largest number: the names "3" and "7" give "8", and no
// numeric name gives "1". Any unreadable name of the type makes the call raise its EConvertError
// instead.
std::u16string TResourceModule::GetUniqueResourceName(const std::u16string &Tp) const {
  std::int64_t largest = 0;
  if (const auto found = FNameNumbers.find(Tp); found != FNameNumbers.end()) {
    const TNameNumbers &names = found->second;
    if (!names.Unreadable.empty())
      ResourceNameToInt(*names.Unreadable.begin()); // raises
    if (!names.Numbers.empty())
      largest = names.Numbers.rbegin()->first;
  }
  const std::string digits = std::to_string(largest + 1);
  return std::u16string(digits.begin(), digits.end());
}

void TResourceModule::ResourceRenamed(const TResourceDetails &Details,
                                      const std::u16string &OldType,
                                      const std::u16string &OldName) {
  // A resource may name this module as its parent before it is added; renames are rare, so
  // the search costs nothing that matters.
  if (IndexOfResource(&Details) < 0)
    return;
  UnindexName(OldType, OldName);
  IndexName(Details.ResourceType(), Details.ResourceName());
}

void TResourceModule::ResourceAdded(const TResourceDetails &Details) {
  IndexName(Details.ResourceType(), Details.ResourceName());
}

void TResourceModule::ResourceRemoved(const TResourceDetails &Details) {
  UnindexName(Details.ResourceType(), Details.ResourceName());
}

void TResourceModule::ResourcesCleared() {
  FNameNumbers.clear();
}

// Numbers counts the resources that share each number, so removing one of two resources named "5"
// still leaves 5 indexed.
void TResourceModule::IndexName(const std::u16string &Type, const std::u16string &Name) {
  int number = 0;
  try {
    number = ResourceNameToInt(Name);
  } catch (const EConvertError &) {
    FNameNumbers[Type].Unreadable.insert(Name);
    return;
  }
  if (number > 0) // names and 0 never raise the largest number
    ++FNameNumbers[Type].Numbers[number];
}

void TResourceModule::UnindexName(const std::u16string &Type, const std::u16string &Name) {
  const auto type = FNameNumbers.find(Type);
  if (type == FNameNumbers.end())
    return;
  TNameNumbers &names = type->second;
  try {
    const int number = ResourceNameToInt(Name);
    if (const auto found = names.Numbers.find(number); found != names.Numbers.end())
      if (--found->second == 0)
        names.Numbers.erase(found);
  } catch (const EConvertError &) {
    if (const auto found = names.Unreadable.find(Name); found != names.Unreadable.end())
      names.Unreadable.erase(found);
  }
  // A type with nothing left is dropped from the index.
  if (names.Empty())
    FNameNumbers.erase(type);
}

std::filesystem::path BackupFileName(const std::filesystem::path &FileName) {
  const std::string name = FileName.filename().string();
  // Only the file name is searched, so dots in directory names do not count: "lib.res" becomes
  // "lib.~res" and "lib" becomes "lib.~".
  const auto dot = name.rfind('.');
  const std::string backup =
      dot == std::string::npos ? name + ".~" : name.substr(0, dot) + ".~" + name.substr(dot + 1);
  return FileName.parent_path() / backup;
}

} // namespace glyx
