// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Modules mapped as data files, never executed, and their resources, with the calls and
// contracts of the Windows functions of the same names. Failures return an empty handle (or
// false) and leave the reason in GetLastError. A module is a PE32 or PE32+ module or a 16-bit NE
// module (whose resources are all language-neutral).
//
// A module is mapped read-only; only the pages that a look-up touches are read. Loading a file
// that is already loaded (the same device and inode, unchanged) returns the same module and
// counts one more reference; FreeLibrary releases one.
#include "platform/rtl/Exceptions.h"
#include "platform/win/ModuleResources.h"
#include "platform/win/ResourceId.h"
#include "platform/win/WinTypes.h"

#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace glyx {

struct HMODULE {
  std::uint32_t Value = 0;
  explicit operator bool() const { return Value != 0; }
  friend bool operator==(HMODULE, HMODULE) = default;
};

// A resource found in a module.
struct HRSRC {
  ResourceEntry Entry;
  bool Valid = false;
  explicit operator bool() const { return Valid; }
};

// A loaded resource: its bytes inside the module's mapping, valid while the module is loaded.
struct HGLOBAL {
  std::span<const std::uint8_t> Bytes;
  bool Valid = false;
  explicit operator bool() const { return Valid; }
};

inline constexpr DWORD LOAD_LIBRARY_AS_DATAFILE = 0x00000002;
inline constexpr DWORD LOAD_LIBRARY_AS_IMAGE_RESOURCE = 0x00000020;
inline constexpr DWORD LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE = 0x00000040;

// Maps FileName as a data-file module. File must be nullptr and Flags must ask for a data file.
HMODULE LoadLibraryExW(const std::filesystem::path &FileName, HANDLE File, DWORD Flags);
// A module over an image already in memory (the program's own resources, fuzzing); the caller
// keeps Image alive until the module is freed.
HMODULE LoadDataModule(std::span<const std::uint8_t> Image);
// The loaded module of that file, without counting a reference; empty when it is not loaded.
HMODULE GetModuleHandleW(const std::filesystem::path &FileName);
bool FreeLibrary(HMODULE Module);
// The length of the module's file (or image in memory); 0 for a handle that is not loaded.
std::uint64_t SizeofModule(HMODULE Module);
// Whether the module is a 16-bit NE module; false for a handle that is not loaded.
bool IsSixteenBitModule(HMODULE Module);
// Raises EFileChanged when the module's file shrank or vanished while it was mapped: what was
// read from it since is not the file. Readers call it once they have read what they need.
void CheckModuleUnchanged(HMODULE Module);

// Calls Callback for every resource type of the module in directory order until it returns
// false. Returns false when the module has no resources or the callback stopped.
using ENUMRESTYPEPROCW = std::function<bool(HMODULE Module, const ResourceId &Type)>;
bool EnumResourceTypesW(HMODULE Module, const ENUMRESTYPEPROCW &Callback);

// Calls Callback for every name of Type in the module's directory order (named resources
// first, then numbers) until it returns false. Returns false when the type is missing or the
// callback stopped the enumeration.
using ENUMRESNAMEPROCW =
    std::function<bool(HMODULE Module, const ResourceId &Type, const ResourceId &Name)>;
bool EnumResourceNamesW(HMODULE Module, const ResourceId &Type, const ENUMRESNAMEPROCW &Callback);

// Calls Callback for every name of Type as EnumResourceNamesW does, with the resource at that
// place of the directory (language-neutral, else the first language stored; an empty handle for
// a name without any). Names that FindResourceW cannot tell apart (equal but for case, a number
// stored twice in a 16-bit module) each give their own resource, so a caller that goes by
// position gets every one.
using ENUMRESPROCW = std::function<bool(const ResourceId &Name, HRSRC Resource)>;
bool EnumResourcesW(HMODULE Module, const ResourceId &Type, const ENUMRESPROCW &Callback);

// Name before type, as in the Windows call. Picks the language-neutral resource when there is
// one, else the first language stored.
HRSRC FindResourceW(HMODULE Module, const ResourceId &Name, const ResourceId &Type);
HRSRC FindResourceExW(HMODULE Module, const ResourceId &Type, const ResourceId &Name,
                      WORD Language);
// The size stored in the resource's entry (which may exceed what LoadResource can deliver).
DWORD SizeofResource(HMODULE Module, HRSRC Resource);
// The size of a resource whose exact byte count Expected is known from elsewhere (an icon
// group's entry gives its image's): a 16-bit module stores sizes rounded up to its alignment
// unit, so there it is Expected when the stored size is Expected rounded up. Otherwise, and
// always in a PE module, the stored size.
DWORD ExactSizeofResource(HMODULE Module, HRSRC Resource, DWORD Expected);
// Fails when the resource's bytes do not lie inside the file.
HGLOBAL LoadResource(HMODULE Module, HRSRC Resource);
std::span<const std::uint8_t> LockResource(HGLOBAL Data);
// Nothing to release for a mapped module; returns false like the Windows call.
bool FreeResource(HGLOBAL Data);

// String Id of the module's string tables (block Id / 16 + 1, entry Id % 16); empty when it is
// missing or empty. The block is taken in the user's language (GetUserDefaultUILanguage), its
// primary language, language-neutral, English (US), else the first language stored. The 8-bit
// strings of a 16-bit module are not read: empty.
std::u16string LoadStringW(HMODULE Module, DWORD Id);

} // namespace glyx
