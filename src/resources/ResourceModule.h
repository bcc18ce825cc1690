// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A container of resources that can be loaded from and saved to a file. The PE resource module is
// the concrete kind; this class holds what every kind shares: look-ups, free names, the dirty
// state and the safe save that keeps a backup of the file it replaces.
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "resources/ResourceDetails.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace glyx {

class TResourceModule {
public:
  TResourceModule() = default;
  virtual ~TResourceModule() = default;
  TResourceModule(const TResourceModule &) = delete;
  TResourceModule &operator=(const TResourceModule &) = delete;

  virtual int ResourceCount() const = 0;
  // Raises EListError for an index out of range.
  virtual TResourceDetails &GetResourceDetails(int Idx) const = 0;
  TResourceDetails &ResourceDetails(int Idx) const { return GetResourceDetails(Idx); }

  // Marks the module dirty and lets the resource prepare to leave (BeforeDelete may delete
  // further resources); the concrete module then removes and frees it.
  virtual void DeleteResource(int Idx);
  // The module takes ownership.
  virtual void InsertResource(int Idx, std::unique_ptr<TResourceDetails> Details) = 0;
  // Appends; returns the new index.
  virtual int AddResource(std::unique_ptr<TResourceDetails> Details) = 0;
  // Position by identity, -1 when absent.
  virtual int IndexOfResource(const TResourceDetails *Details) const = 0;

  // Raise EResourceModuleError "Module doesn't support streaming" in this class.
  virtual void SaveToStream(TStream &Stream);
  virtual void LoadFromStream(TStream &Stream);
  // The bytes SaveToStream writes, built in memory (a module that builds its image as bytes
  // hands them over without a further copy).
  virtual std::vector<std::uint8_t> SaveToBytes();
  // Safe save: the image is built in memory first, the previous file is kept as the backup
  // (lib.icl -> lib.~icl, lib -> lib.~) and the new file replaces it in one rename. When
  // anything fails, the previous file stays as it was under its name.
  virtual void SaveToFile(const std::filesystem::path &FileName);
  virtual void LoadFromFile(const std::filesystem::path &FileName);
  virtual void SortResources() {}

  // The module's own flag, or any resource's.
  bool Dirty() const;
  void SetDirty(bool Value) { FDirty = Value; }
  void ClearDirty();

  // The resource with this type, name and language; else the one with language 0; else null.
  TResourceDetails *FindResource(const std::u16string &Tp, const std::u16string &Name,
                                 std::uint32_t Language) const;
  // One above the largest numeric name of the type ("1" when there is none); gaps are not reused.
  // Raises EConvertError when a name of the type is a number too large for an integer.
  std::u16string GetUniqueResourceName(const std::u16string &Tp) const;

  // A resource changed its type or name from these; nothing for one that is not in the module.
  void ResourceRenamed(const TResourceDetails &Details, const std::u16string &OldType,
                       const std::u16string &OldName);

protected:
  // The concrete module reports every resource that enters or leaves its list, so that free
  // names are found without a walk over all resources.
  void ResourceAdded(const TResourceDetails &Details);
  void ResourceRemoved(const TResourceDetails &Details);
  void ResourcesCleared();

private:
  // The numeric names in use by one type: each number with how many resources bear it, and the
  // digit strings too long for a number (GetUniqueResourceName raises on those).
  struct TNameNumbers {
    std::map<std::int64_t, int> Numbers;
    std::multiset<std::u16string> Unreadable;
    bool Empty() const { return Numbers.empty() && Unreadable.empty(); }
  };
  void IndexName(const std::u16string &Type, const std::u16string &Name);
  void UnindexName(const std::u16string &Type, const std::u16string &Name);

  bool FDirty = false;
  std::map<std::u16string, TNameNumbers> FNameNumbers; // by type
};

class EResourceModuleError : public Exception {
public:
  using Exception::Exception;
};

// The backup name of a file: "~" before its extension (lib.icl -> lib.~icl, lib -> lib.~).
std::filesystem::path BackupFileName(const std::filesystem::path &FileName);

} // namespace glyx
