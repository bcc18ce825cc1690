// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/win/Module.h"

#include "platform/rtl/ByteReader.h"
#include "platform/win/FileDescriptor.h"
#include "platform/win/MappedFile.h"
#include "platform/win/ModuleFormat.h"
#include "platform/win/NeResourceTable.h"
#include "platform/win/ResourceDirectory.h"
#include "platform/win/UserLanguage.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace glyx {

namespace {

// What makes two loads the same file: the inode, unchanged since it was mapped.
struct FileIdentity {
  // Device and inode say which file it is. Size and modification time make a file rewritten in
  // place count as another file, so a later load maps it afresh instead of sharing the old
  // mapping.
  dev_t Device;
  ino_t Inode;
  off_t Size;
  std::int64_t ModifiedNs;
  bool operator==(const FileIdentity &) const = default;
};

// The modification time becomes one nanosecond count, so the defaulted == compares it as a single
// number. For example, 5 s and 7 ns give 5000000007.
FileIdentity IdentityOf(const struct stat &Info) {
  return {Info.st_dev, Info.st_ino, Info.st_size,
          std::int64_t(Info.st_mtim.tv_sec) * 1000000000 + Info.st_mtim.tv_nsec};
}

// Shared by the table and by every caller of Get. References counts loads of this entry not yet
// matched by FreeLibrary, starting at 1 for the first load.
struct LoadedModule {
  std::unique_ptr<MappedFile> Mapping; // none for an image in memory
  std::unique_ptr<const ModuleResources> Resources;
  std::optional<FileIdentity> Identity;
  unsigned References = 1;
};

class ModuleTable {
public:
  // When another thread mapped the same file after this thread's AddReference missed, the existing
  // entry gets the reference and the new module is dropped with Module. Images in memory have no
  // Identity, so each gets its own handle.
  HMODULE Add(std::shared_ptr<LoadedModule> Module) {
    std::lock_guard lock(FLock);
    if (Module->Identity)
      if (HMODULE same = FindLocked(*Module->Identity)) {
        // The caller's load counts as one more reference, and the caller gets the existing handle
        // back.
        ++FModules[same.Value]->References;
        return same;
      }
    // Handles are handed out in increasing order from 1 and are not taken from freed entries.
    const HMODULE handle{FNext++};
    FModules[handle.Value] = std::move(Module);
    return handle;
  }

  // Counts one more reference to an already loaded file.
  HMODULE AddReference(const FileIdentity &Identity) {
    std::lock_guard lock(FLock);
    // Returns the empty handle when no loaded module has this identity.
    const HMODULE handle = FindLocked(Identity);
    if (handle)
      ++FModules[handle.Value]->References;
    return handle;
  }

  HMODULE Find(const FileIdentity &Identity) {
    std::lock_guard lock(FLock);
    return FindLocked(Identity);
  }

  // False for a handle not in the table; FreeLibrary turns that into ERROR_INVALID_HANDLE.
  bool Release(HMODULE Module) {
    std::lock_guard lock(FLock);
    const auto it = FModules.find(Module.Value);
    if (it == FModules.end())
      return false;
    // Erasing only drops the table's share. The mapping and resources go once every pointer
    // returned by Get is gone too.
    if (--it->second->References == 0)
      FModules.erase(it);
    return true;
  }

  // The module stays alive for the caller even if another thread frees it meanwhile.
  std::shared_ptr<const LoadedModule> Get(HMODULE Module) {
    std::lock_guard lock(FLock);
    const auto it = FModules.find(Module.Value);
    return it == FModules.end() ? nullptr : it->second;
  }

private:
  // The caller must hold FLock. The search is linear over all modules, and an entry without an
  // Identity never matches.
  HMODULE FindLocked(const FileIdentity &Identity) const {
    for (const auto &[handle, module] : FModules)
      if (module->Identity == Identity)
        return HMODULE{handle};
    return {};
  }

  std::mutex FLock;
  std::map<std::uint32_t, std::shared_ptr<LoadedModule>> FModules;
  std::uint32_t FNext = 1;
};

// Built on first use; the language makes that first construction thread-safe.
ModuleTable &Modules() {
  static ModuleTable table;
  return table;
}

// Maps an errno value to the Windows error the Win32 calls report, so callers of these functions
// see Windows codes. Values not listed become ERROR_OPEN_FAILED.
DWORD ErrorOfErrno(int Error) {
  switch (Error) {
  case ENOENT:
    return ERROR_FILE_NOT_FOUND;
  case ENOTDIR:
  case ENAMETOOLONG:
    return ERROR_PATH_NOT_FOUND;
  case EACCES:
  case EPERM:
    return ERROR_ACCESS_DENIED;
  case ENOMEM:
    return ERROR_NOT_ENOUGH_MEMORY;
  default:
    return ERROR_OPEN_FAILED;
  }
}

// Fills Into with the file's bytes at Offset; false when the file holds fewer or cannot be read.
bool ReadFileAt(int Descriptor, std::uint64_t Offset, std::span<std::uint8_t> Into) {
  // Keeps Offset plus the buffer length within off_t, so the offsets passed to pread below cannot
  // wrap.
  if (Offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()) - Into.size())
    return false;
  std::size_t done = 0;
  while (done < Into.size()) {
    const ssize_t n = ::pread(Descriptor, Into.data() + done, Into.size() - done,
                              static_cast<off_t>(Offset + done));
    if (n < 0 && errno == EINTR)
      continue;
    // A result of 0 means the file ended before Into was filled.
    if (n <= 0)
      return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Sets the last error and returns the empty handle, so a failing path can be one return statement.
HMODULE Fail(DWORD Error) {
  SetLastError(Error);
  return {};
}

// The resources of a PE or 16-bit module; raises EBadModule for anything else.
std::unique_ptr<const ModuleResources> ReadResources(std::span<const std::uint8_t> Bytes) {
  // Anything not recognised as NE goes to the PE reader, which raises EBadModule when it is not PE
  // either.
  if (FormatOfModule(Bytes) == ModuleFormat::Ne)
    return std::make_unique<NeResourceTable>(Bytes);
  return std::make_unique<ResourceDirectory>(PeHeaders(Bytes));
}

// Builds a module over Bytes; nullptr with the last error set when they are no module, or when
// the mapped file changed while its resources were checked.
std::shared_ptr<LoadedModule> ReadModule(std::unique_ptr<MappedFile> Mapping,
                                         std::span<const std::uint8_t> Bytes,
                                         std::optional<FileIdentity> Identity) {
  // A memory image has no Mapping and so never counts as changed.
  const auto changed = [&] { return Mapping && Mapping->Changed(); };
  try {
    auto resources = ReadResources(Bytes);
    // Headers read from pages that the fault handler replaced with zeros may look valid. A
    // shrunken file is refused even when parsing succeeded.
    if (changed()) {
      SetLastError(ERROR_FILE_INVALID);
      return nullptr;
    }
    return std::make_shared<LoadedModule>(
        LoadedModule{std::move(Mapping), std::move(resources), Identity, 1});
  } catch (const EBadModule &) {
    // A parse failure on a file that shrank is reported as ERROR_FILE_INVALID, which DataModule
    // raises as EFileChanged, not as a bad format.
    SetLastError(changed() ? ERROR_FILE_INVALID : ERROR_BAD_EXE_FORMAT);
  } catch (const std::bad_alloc &) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  }
  return nullptr;
}

// The module behind a handle; nullptr with ERROR_INVALID_HANDLE when it is not loaded.
std::shared_ptr<const LoadedModule> ModuleOf(HMODULE Module) {
  auto module = Modules().Get(Module);
  if (!module)
    SetLastError(ERROR_INVALID_HANDLE);
  return module;
}

// The last return covers values outside the enumeration.
DWORD ErrorOfLookup(ResourceLookup Result) {
  switch (Result) {
  case ResourceLookup::Found:
    return ERROR_SUCCESS;
  case ResourceLookup::NoResources:
    return ERROR_RESOURCE_DATA_NOT_FOUND;
  case ResourceLookup::TypeNotFound:
    return ERROR_RESOURCE_TYPE_NOT_FOUND;
  case ResourceLookup::NameNotFound:
    return ERROR_RESOURCE_NAME_NOT_FOUND;
  case ResourceLookup::LanguageNotFound:
    return ERROR_RESOURCE_LANG_NOT_FOUND;
  }
  return ERROR_RESOURCE_DATA_NOT_FOUND;
}

HRSRC Find(HMODULE Module, const ResourceId &Type, const ResourceId &Name,
           std::optional<WORD> Language) {
  const auto module = ModuleOf(Module);
  if (!module)
    return {};
  HRSRC found;
  try {
    // Without a Language the choice among stored languages is left to the resource reader.
    const ResourceLookup result = module->Resources->Find(Type, Name, Language, found.Entry);
    found.Valid = result == ResourceLookup::Found;
    // found stays invalid on any failure, so the caller gets an empty HRSRC.
    if (!found.Valid)
      SetLastError(ErrorOfLookup(result));
  } catch (const EBadModule &) {
    SetLastError(ERROR_BAD_EXE_FORMAT);
  }
  return found;
}

// Runs one of the directory's enumerations, whose visitor sets Stopped when the caller's callback
// stops it; the result and last error of the Enum... calls.
template <class Walk> bool Enumerate(HMODULE Module, const Walk &WalkDirectory) {
  const auto module = ModuleOf(Module);
  if (!module)
    return false;
  bool stopped = false;
  ResourceLookup result;
  try {
    result = WalkDirectory(*module->Resources, stopped);
  } catch (const EBadModule &) {
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return false;
  }
  // A failed lookup is reported before a stop, so a walk that found no such type gives the lookup
  // error, not ERROR_RESOURCE_ENUM_USER_STOP.
  if (result != ResourceLookup::Found) {
    SetLastError(ErrorOfLookup(result));
    return false;
  }
  // A stopped walk returns false with ERROR_RESOURCE_ENUM_USER_STOP, even though the callback
  // asked for it.
  if (stopped) {
    SetLastError(ERROR_RESOURCE_ENUM_USER_STOP);
    return false;
  }
  return true;
}

} // namespace

HMODULE LoadLibraryExW(const std::filesystem::path &FileName, HANDLE File, DWORD Flags) {
  constexpr DWORD dataFileFlags = LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE |
                                  LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE;
  // Only data-file loads are served: File must be null, at least one data-file flag must be set
  // and no other bit.
  if (File != nullptr || (Flags & dataFileFlags) == 0 || (Flags & ~dataFileFlags) != 0)
    return Fail(ERROR_INVALID_PARAMETER);

  // Only regular files: opening a FIFO or a device could block or have effects of its own.
  struct stat info {};
  if (::stat(FileName.c_str(), &info) != 0)
    return Fail(ErrorOfErrno(errno));
  if (!S_ISREG(info.st_mode))
    return Fail(S_ISDIR(info.st_mode) ? ERROR_ACCESS_DENIED : ERROR_BAD_EXE_FORMAT);
  // O_NONBLOCK keeps open from waiting if the path became a FIFO after stat. The fstat below
  // checks the file actually opened.
  const FileDescriptor fd(::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.Get() < 0)
    return Fail(ErrorOfErrno(errno));
  if (::fstat(fd.Get(), &info) != 0)
    return Fail(ErrorOfErrno(errno));
  // An empty file holds no module, and mapping zero bytes would fail.
  if (!S_ISREG(info.st_mode) || info.st_size == 0)
    return Fail(ERROR_BAD_EXE_FORMAT);

  const FileIdentity identity = IdentityOf(info);
  // The same unchanged file already loaded gets one more reference to its handle and no second
  // mapping.
  if (HMODULE loaded = Modules().AddReference(identity))
    return loaded;

  // The signature, and a PE module's headers, are read and checked first: a file that is no
  // module is never mapped.
  const auto size = static_cast<std::uint64_t>(info.st_size);
  // The checks read with pread rather than through a mapping, so a file that shrinks meanwhile
  // makes them fail instead of faulting.
  const auto readAt = [&](std::uint64_t Offset, std::span<std::uint8_t> Into) {
    return ReadFileAt(fd.Get(), Offset, Into);
  };
  try {
    const ModuleFormat format = FormatOfModule(readAt);
    if (format == ModuleFormat::None)
      return Fail(ERROR_BAD_EXE_FORMAT);
    if (format == ModuleFormat::Pe)
      PeHeaders(PeHeaders::ReadHead(size, [&](std::span<std::uint8_t> Into) {
        if (!readAt(0, Into))
          throw EBadModule("Image data lies beyond the end of the file");
      }));
  } catch (const EBadModule &) {
    return Fail(ERROR_BAD_EXE_FORMAT);
  } catch (const std::bad_alloc &) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }

  std::unique_ptr<MappedFile> mapping;
  try {
    // MappedFile keeps its own copy of the descriptor, so fd may close when this function returns.
    mapping = std::make_unique<MappedFile>(fd.Get(), static_cast<std::size_t>(info.st_size));
  } catch (const std::system_error &e) {
    // Errors come back as errno values. For example, ENOMEM gives ERROR_NOT_ENOUGH_MEMORY and
    // EMFILE (no free slot) gives ERROR_OPEN_FAILED.
    return Fail(ErrorOfErrno(e.code().value()));
  }
  // Taken before the move. The span points at the mapped memory, which moving the unique_ptr
  // leaves in place.
  const auto bytes = mapping->Bytes();
  auto module = ReadModule(std::move(mapping), bytes, identity);
  // Add may return another thread's handle for the same file instead of a new one.
  return module ? Modules().Add(std::move(module)) : HMODULE{};
}

HMODULE LoadDataModule(std::span<const std::uint8_t> Image) {
  auto module = ReadModule(nullptr, Image, std::nullopt);
  return module ? Modules().Add(std::move(module)) : HMODULE{};
}

// Adds no reference. A file changed on disk since its load has another identity and is not found.
HMODULE GetModuleHandleW(const std::filesystem::path &FileName) {
  struct stat info {};
  if (::stat(FileName.c_str(), &info) != 0)
    return Fail(ERROR_MOD_NOT_FOUND);
  const HMODULE module = Modules().Find(IdentityOf(info));
  return module ? module : Fail(ERROR_MOD_NOT_FOUND);
}

bool FreeLibrary(HMODULE Module) {
  if (Modules().Release(Module))
    return true;
  SetLastError(ERROR_INVALID_HANDLE);
  return false;
}

// Unknown handles and memory images pass silently.
void CheckModuleUnchanged(HMODULE Module) {
  const auto module = Modules().Get(Module);
  if (module && module->Mapping)
    module->Mapping->CheckUnchanged();
}

// Reports 0 for an unknown handle, with ERROR_INVALID_HANDLE set.
std::uint64_t SizeofModule(HMODULE Module) {
  const auto module = ModuleOf(Module);
  return module ? module->Resources->FileSize() : 0;
}

bool IsSixteenBitModule(HMODULE Module) {
  const auto module = Modules().Get(Module);
  // Sets no last error, so LoadStringW can call it for any handle.
  return module && module->Resources->SixteenBit();
}

bool EnumResourceTypesW(HMODULE Module, const ENUMRESTYPEPROCW &Callback) {
  return Enumerate(Module, [&](const ModuleResources &Resources, bool &Stopped) {
    return Resources.EnumTypes([&](const ResourceId &Type) {
      // A callback returning false stops the walk and is remembered for Enumerate's result.
      Stopped = !Callback(Module, Type);
      return !Stopped;
    });
  });
}

bool EnumResourceNamesW(HMODULE Module, const ResourceId &Type, const ENUMRESNAMEPROCW &Callback) {
  return Enumerate(Module, [&](const ModuleResources &Resources, bool &Stopped) {
    return Resources.EnumNames(Type, [&](const ResourceId &Name) {
      Stopped = !Callback(Module, Type, Name);
      return !Stopped;
    });
  });
}

bool EnumResourcesW(HMODULE Module, const ResourceId &Type, const ENUMRESPROCW &Callback) {
  return Enumerate(Module, [&](const ModuleResources &Resources, bool &Stopped) {
    return Resources.EnumResources(
        Type, [&](const ResourceId &Name, const std::optional<ResourceEntry> &Entry) {
          // A name without a usable entry reaches the callback with an empty HRSRC.
          Stopped = !Callback(Name, Entry ? HRSRC{*Entry, true} : HRSRC{});
          return !Stopped;
        });
  });
}

HRSRC FindResourceW(HMODULE Module, const ResourceId &Name, const ResourceId &Type) {
  return Find(Module, Type, Name, std::nullopt);
}

HRSRC FindResourceExW(HMODULE Module, const ResourceId &Type, const ResourceId &Name,
                      WORD Language) {
  return Find(Module, Type, Name, Language);
}

DWORD SizeofResource(HMODULE Module, HRSRC Resource) {
  if (!ModuleOf(Module))
    return 0;
  // The module is checked first, so an unknown module reports ERROR_INVALID_HANDLE through
  // ModuleOf even when Resource is also empty.
  if (!Resource) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return Resource.Entry.Size;
}

DWORD ExactSizeofResource(HMODULE Module, HRSRC Resource, DWORD Expected) {
  const DWORD stored = SizeofResource(Module, Resource);
  // Stored sizes may be rounded up to SizeUnit; Expected is taken when it lies less than one unit
  // below. With stored 32 and unit 16, Expected 20 gives 20. Expected 10 gives 32 (the gap of 22
  // is too big), and Expected 40 gives 32.
  return Expected <= stored && stored - Expected < Resource.Entry.SizeUnit ? Expected : stored;
}

HGLOBAL LoadResource(HMODULE Module, HRSRC Resource) {
  const auto module = ModuleOf(Module);
  if (!module)
    return {};
  if (!Resource) {
    SetLastError(ERROR_INVALID_HANDLE);
    return {};
  }
  const auto bytes = module->Resources->Data(Resource.Entry);
  if (!bytes) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return {};
  }
  return {*bytes, true};
}

std::span<const std::uint8_t> LockResource(HGLOBAL Data) {
  return Data.Bytes;
}

// There is nothing to free; the result is always false.
bool FreeResource(HGLOBAL) {
  return false;
}

namespace {

// The string-table block in the language the platform's string loader takes: the user's
// language, its primary language (neutral, then default sub-language), language-neutral,
// English (US), and failing all of them the first language stored.
HRSRC FindStringBlock(HMODULE Module, std::uint16_t Block) {
  const WORD user = GetUserDefaultUILanguage();
  const WORD primary = PrimaryLanguage(user);
  std::vector<WORD> languages;
  // A neutral user language skips the user and primary entries and starts at language-neutral.
  if (user != LANG_NEUTRAL_ID)
    languages = {user, primary, static_cast<WORD>(SubLanguageDefault | primary)};
  languages.push_back(LANG_NEUTRAL_ID);
  languages.push_back(LANG_ENGLISH_US);
  for (const WORD language : languages)
    if (const HRSRC found = FindResourceExW(Module, RT_STRING, Block, language))
      return found;
  // The last resort passes no language, so any stored language can match.
  return FindResourceW(Module, Block, RT_STRING);
}

} // namespace

std::u16string LoadStringW(HMODULE Module, DWORD Id) {
  // String tables of 16-bit modules are not read; these report ERROR_RESOURCE_TYPE_NOT_FOUND.
  if (IsSixteenBitModule(Module)) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return {};
  }
  // The block number must fit in 16 bits.
  if (Id > 0xFFFF) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return {};
  }
  // Each block holds 16 strings and blocks are numbered from 1. Id 35 lives in block 35 / 16 + 1 =
  // 3, as string 35 % 16 = 3 of that block.
  const HRSRC block = FindStringBlock(Module, static_cast<std::uint16_t>(Id / 16 + 1));
  const HGLOBAL data = block ? LoadResource(Module, block) : HGLOBAL{};
  if (!data)
    return {};
  // The block holds 16 strings, each a length in characters followed by the characters.
  ByteReader r(LockResource(data), [] { throw EBadModule("Invalid string table"); });
  try {
    for (DWORD i = 0; i < Id % 16; ++i)
      r.Skip(2u * r.U16());
    std::u16string text(r.U16(), u'\0');
    // Checks that every character lies inside the block before any is read, so a damaged length
    // fails at once.
    ByteReader chars = r.Sub(r.Offset(), 2 * text.size()); // the whole string inside the block
    for (char16_t &c : text)
      c = static_cast<char16_t>(chars.U16());
    return text;
  } catch (const EBadModule &) {
    // A damaged block yields an empty string with ERROR_RESOURCE_DATA_NOT_FOUND.
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return {};
  }
}

} // namespace glyx
