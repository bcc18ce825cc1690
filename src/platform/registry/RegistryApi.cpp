// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/registry/RegistryApi.h"

#include "platform/registry/HiveFile.h"
#include "platform/registry/RegFileFormat.h"
#include "platform/win/WideText.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace glyx {

namespace {

// Classes reads from both hives under Software\Classes and writes to the user's.
enum class Root { User, Machine, Classes };

// A handle stores a hive and a path rather than a pointer into a tree, so it stays usable across
// reloads. When the key is gone, calls through it get ERROR_KEY_DELETED.
struct OpenKey {
  Root Hive;
  std::vector<std::u16string> Path;
  bool Writable;
};

const std::vector<std::u16string> kClassesPath{u"Software", u"Classes"};
// Either bit makes a handle writable; any other access leaves it read-only.
constexpr REGSAM kWriteAccess = KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

// XDG_CONFIG_HOME is used only when it is set, non-empty and absolute. Otherwise HOME is used,
// then the password entry's home folder, and finally "/".
std::filesystem::path DefaultUserFolder() {
  const char *config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config && std::filesystem::path(config).is_absolute())
    return std::filesystem::path(config) / "glyphary";
  const char *home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd *user = ::getpwuid(::getuid());
    home = user && user->pw_dir ? user->pw_dir : "/";
  }
  return std::filesystem::path(home) / ".config" / "glyphary";
}

class RegistryState {
public:
  RegistryState() { SetFolders(DefaultUserFolder(), "/etc/glyphary"); }

  // Handles already given out hold only a hive kind and a path, so after this call they work on
  // the new files. A HiveFile held elsewhere, such as by an open batch, stays alive through its
  // shared_ptr.
  void SetFolders(const std::filesystem::path &User, const std::filesystem::path &Machine) {
    std::lock_guard lock(FLock);
    FUser = std::make_shared<HiveFile>(User / "user.reg", u"HKEY_CURRENT_USER", false);
    FMachine = std::make_shared<HiveFile>(Machine / "system.reg", u"HKEY_LOCAL_MACHINE", true);
  }
  std::shared_ptr<HiveFile> User() {
    std::lock_guard lock(FLock);
    return FUser;
  }
  std::shared_ptr<HiveFile> Machine() {
    std::lock_guard lock(FLock);
    return FMachine;
  }

  HKEY Add(OpenKey Key) {
    std::lock_guard lock(FLock);
    // FNext only grows, so a closed handle's value is not given out again while it counts up.
    const HKEY handle{FNext++};
    FHandles.emplace(handle.Value, std::move(Key));
    return handle;
  }
  std::optional<OpenKey> Find(HKEY Key) {
    std::lock_guard lock(FLock);
    const auto it = FHandles.find(Key.Value);
    // A copy is returned so the caller works with it without holding the lock.
    return it == FHandles.end() ? std::nullopt : std::optional(it->second);
  }
  bool Remove(HKEY Key) {
    std::lock_guard lock(FLock);
    return FHandles.erase(Key.Value) > 0;
  }

private:
  std::mutex FLock;
  std::shared_ptr<HiveFile> FUser, FMachine;
  std::map<std::uint32_t, OpenKey> FHandles;
  std::uint32_t FNext = 1; // far below the predefined keys
};

// The state is built on the first call, which C++ makes safe when several threads make it at once.
RegistryState &State() {
  static RegistryState state;
  return state;
}

// The predefined handles map to hive roots without a table entry: the user and classes roots are
// writable, the machine root is not.
std::optional<OpenKey> Resolve(HKEY Key) {
  if (Key == HKEY_CURRENT_USER)
    return OpenKey{Root::User, {}, true};
  if (Key == HKEY_LOCAL_MACHINE)
    return OpenKey{Root::Machine, {}, false};
  if (Key == HKEY_CLASSES_ROOT)
    return OpenKey{Root::Classes, {}, true};
  return State().Find(Key);
}

std::vector<std::u16string> Joined(std::span<const std::u16string> A,
                                   std::span<const std::u16string> B) {
  std::vector<std::u16string> out(A.begin(), A.end());
  out.insert(out.end(), B.begin(), B.end());
  return out;
}

// The batch this thread has open: a working copy of the user's hive that readers see at once,
// and the changes to replay on the file when the outermost batch ends.
struct PendingChanges {
  // This counts the nested TRegistryBatch objects of this thread; only the outermost one writes
  // the file.
  int Depth = 0;
  std::shared_ptr<HiveFile> Hive;
  std::shared_ptr<RegKey> Working; // made when first needed
  std::vector<std::function<LSTATUS(RegKey &Root)>> Changes;
};
// Each thread has its own batch. Other threads keep reading the file's content and do not see
// these changes until they are written.
thread_local PendingChanges tPending;

// Outside a batch, reads go to the file's current content. Inside a batch, the first read copies
// the hive fixed at the batch's start, so later reads on this thread see its own changes before
// they are written.
std::shared_ptr<const RegKey> UserTree() {
  if (tPending.Depth == 0)
    return State().User()->Read();
  if (!tPending.Working)
    tPending.Working = std::make_shared<RegKey>(*tPending.Hive->Read());
  return tPending.Working;
}

// A key as readers see it: its part in the user's hive, its part in the machine's, or both
// (classes). The trees stay alive as long as the view.
struct KeyView {
  std::shared_ptr<const RegKey> UserTree, MachineTree;
  const RegKey *UserKey = nullptr;
  const RegKey *MachineKey = nullptr;
  bool IsRoot = false;
  // The root of a hive always exists, even when neither tree holds anything.
  bool Exists() const { return IsRoot || UserKey || MachineKey; }
};

KeyView View(const OpenKey &Key, std::span<const std::u16string> Sub = {}) {
  KeyView view;
  const auto path = Joined(Key.Path, Sub);
  view.IsRoot = path.empty();
  // For classes, the same path below Software\Classes is looked up in both hives.
  const auto hivePath = Key.Hive == Root::Classes ? Joined(kClassesPath, path) : path;
  if (Key.Hive != Root::Machine) {
    view.UserTree = UserTree();
    view.UserKey = view.UserTree->FindPath(hivePath);
  }
  if (Key.Hive != Root::User) {
    view.MachineTree = State().Machine()->Read();
    view.MachineKey = view.MachineTree->FindPath(hivePath);
  }
  return view;
}

// The view of an open key for its readers: ERROR_INVALID_HANDLE for an unknown handle,
// ERROR_KEY_DELETED when the key is gone.
LSTATUS ViewOfHandle(HKEY Key, KeyView &Out) {
  const auto key = Resolve(Key);
  if (!key)
    return ERROR_INVALID_HANDLE;
  Out = View(*key);
  return Out.Exists() ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// Changes the key in the user's hive. A class key that so far exists only in the machine's
// hive gets its user-side counterpart. ERROR_KEY_DELETED when the key is gone.
// Inside a batch the change goes to the working copy and is kept for the file. Apply holds
// its own copies of what it needs: it may run again when the batch ends.
LSTATUS Change(const OpenKey &Key, std::function<LSTATUS(RegKey &Target)> Apply) {
  if (Key.Hive == Root::Machine)
    return ERROR_ACCESS_DENIED;
  const bool classes = Key.Hive == Root::Classes;
  // A class key is created on the user side only when it is the classes root or already exists in
  // the machine's hive. This decision is made once here, so a replay at the batch's end keeps it.
  const bool createMissing = classes && (Key.Path.empty() || View(Key).MachineKey);
  // The path and Apply are captured by value, so the change can run again later on fresh content.
  auto change = [path = classes ? Joined(kClassesPath, Key.Path) : Key.Path, createMissing,
                 Apply = std::move(Apply)](RegKey &Tree) {
    // The path is looked up on every run, because Modify hands over a fresh copy of the file's
    // content each time.
    RegKey *target = Tree.FindPath(path);
    if (!target && createMissing)
      target = &Tree.CreatePath(path);
    return target ? Apply(*target) : ERROR_KEY_DELETED;
  };
  if (tPending.Depth == 0)
    return State().User()->Modify(change);
  UserTree(); // makes the working copy
  // Only a change that succeeds is recorded, so a failed one is neither seen nor replayed.
  const LSTATUS status = change(*tPending.Working);
  if (status == ERROR_SUCCESS)
    tPending.Changes.push_back(std::move(change));
  return status;
}

// A value name with a line break could not be held by a line of the hive file.
bool IsValidValueName(std::u16string_view Name) {
  return std::none_of(Name.begin(), Name.end(),
                      [](char16_t c) { return c == u'\n' || c == u'\r'; });
}

} // namespace

// Both user.reg and system.reg are then read from this one folder.
void SetRegistryRoot(const std::filesystem::path &Folder) {
  State().SetFolders(Folder, Folder);
}
void ResetRegistryRoot() {
  State().SetFolders(DefaultUserFolder(), "/etc/glyphary");
}
std::filesystem::path RegistryUserFile() {
  return State().User()->File();
}
std::filesystem::path RegistryMachineFile() {
  return State().Machine()->File();
}
std::uint64_t RegistryUserWrites() {
  return State().User()->Writes();
}
std::filesystem::path RegistryUserFileSetAside() {
  return State().User()->SetAsidePath();
}
bool RegistryUserFileUnreadable() {
  return State().User()->Unreadable();
}

TRegistryBatch::TRegistryBatch() {
  // Only the outermost batch fixes the hive; nested batches share it.
  if (tPending.Depth++ == 0)
    tPending.Hive = State().User();
}

TRegistryBatch::~TRegistryBatch() {
  // Without Commit the changes are still written, but the result is lost.
  if (!FEnded)
    End();
}

LSTATUS TRegistryBatch::Commit() {
  FEnded = true;
  return End();
}

LSTATUS TRegistryBatch::End() {
  // A nested batch leaves its changes in Changes for the outermost one to write.
  if (--tPending.Depth > 0)
    return ERROR_SUCCESS;
  // The thread's batch state is cleared before writing, so after a failed write reads go to the
  // file again and the working copy is dropped.
  const auto hive = std::move(tPending.Hive);
  const auto changes = std::move(tPending.Changes);
  tPending = {};
  // A batch that only read, or whose changes all failed, writes nothing.
  if (changes.empty())
    return ERROR_SUCCESS;
  // Replayed on the file's current content: a key that another program removed meanwhile
  // stays removed, and its own changes stay.
  return hive->Modify([&](RegKey &Root) {
    // Each change's own result is ignored here; Modify writes only when the content has changed.
    for (const auto &change : changes)
      change(Root);
    return ERROR_SUCCESS;
  });
}

// Handle validity is checked before Result, so an unknown handle always gives
// ERROR_INVALID_HANDLE.
LSTATUS RegOpenKeyExW(HKEY Key, std::u16string_view SubKey, DWORD, REGSAM Access, HKEY *Result) {
  const auto base = Resolve(Key);
  if (!base)
    return ERROR_INVALID_HANDLE;
  if (!Result)
    return ERROR_INVALID_PARAMETER;
  const auto names = SplitKeyPath(SubKey);
  // A malformed path reads as not found here, while RegCreateKeyExW calls it an invalid parameter.
  if (!names)
    return ERROR_FILE_NOT_FOUND;
  const bool writable = (Access & kWriteAccess) != 0;
  if (base->Hive == Root::Machine && writable)
    return ERROR_ACCESS_DENIED;
  if (!View(*base, *names).Exists())
    return ERROR_FILE_NOT_FOUND;
  *Result = State().Add({base->Hive, Joined(base->Path, *names), writable});
  return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyExW(HKEY Key, std::u16string_view SubKey, REGSAM Access, HKEY *Result,
                        DWORD *Disposition) {
  const auto base = Resolve(Key);
  if (!base)
    return ERROR_INVALID_HANDLE;
  const auto names = SplitKeyPath(SubKey);
  if (!names || !Result)
    return ERROR_INVALID_PARAMETER;
  // The hive file holds no deeper key: one written deeper would read back as damaged.
  const std::size_t depth =
      (base->Hive == Root::Classes ? kClassesPath.size() : 0) + base->Path.size() + names->size();
  // For example, opening a path of 511 names below HKEY_CLASSES_ROOT gives a depth of 2 + 511 =
  // 513, which is rejected.
  if (depth > MaxKeyDepth)
    return ERROR_INVALID_PARAMETER;
  const bool writable = (Access & kWriteAccess) != 0;
  const bool exists = View(*base, *names).Exists();
  // An existing machine key may be opened read-only, but it can never be created or opened for
  // writing.
  if (base->Hive == Root::Machine && (writable || !exists))
    return ERROR_ACCESS_DENIED;
  if (!exists) {
    // The path is created below the base key. If the base key has gone from the user's hive
    // meanwhile, Change gives ERROR_KEY_DELETED.
    const LSTATUS status = Change(*base, [names = *names](RegKey &Target) {
      Target.CreatePath(names);
      return ERROR_SUCCESS;
    });
    if (status != ERROR_SUCCESS)
      return status;
  }
  // exists was taken before the creation, so it reports the state found by this call.
  if (Disposition)
    *Disposition = exists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  *Result = State().Add({base->Hive, Joined(base->Path, *names), writable});
  return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY Key) {
  // Predefined handles are not in the table, so closing them does nothing.
  if (Key == HKEY_CURRENT_USER || Key == HKEY_LOCAL_MACHINE || Key == HKEY_CLASSES_ROOT)
    return ERROR_SUCCESS;
  // Closing a handle a second time gives ERROR_INVALID_HANDLE.
  return State().Remove(Key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegQueryValueExW(HKEY Key, std::u16string_view ValueName, DWORD *Type,
                         std::vector<std::uint8_t> *Data) {
  KeyView view;
  if (const LSTATUS status = ViewOfHandle(Key, view); status != ERROR_SUCCESS)
    return status;
  // For class keys, a user value hides a machine value of the same name.
  const RegValue *value = view.UserKey ? view.UserKey->FindValue(ValueName) : nullptr;
  if (!value && view.MachineKey)
    value = view.MachineKey->FindValue(ValueName);
  if (!value)
    return ERROR_FILE_NOT_FOUND;
  if (Type)
    *Type = value->Type;
  if (Data)
    *Data = value->Data;
  return ERROR_SUCCESS;
}

LSTATUS RegSetValueExW(HKEY Key, std::u16string_view ValueName, DWORD Type,
                       std::span<const std::uint8_t> Data) {
  const auto key = Resolve(Key);
  if (!key)
    return ERROR_INVALID_HANDLE;
  // Writable was fixed from Access when the handle was opened.
  if (!key->Writable)
    return ERROR_ACCESS_DENIED;
  if (!IsValidValueName(ValueName))
    return ERROR_INVALID_PARAMETER;
  // The data is copied into the RegValue now, because a replay at the batch's end would outlive
  // the caller's span.
  return Change(*key,
                [value = RegValue{std::u16string(ValueName), Type, {Data.begin(), Data.end()}}](
                    RegKey &Target) {
                  Target.SetValue(value);
                  return ERROR_SUCCESS;
                });
}

LSTATUS RegDeleteValueW(HKEY Key, std::u16string_view ValueName) {
  const auto key = Resolve(Key);
  if (!key)
    return ERROR_INVALID_HANDLE;
  if (!key->Writable)
    return ERROR_ACCESS_DENIED;
  return Change(*key, [name = std::u16string(ValueName)](RegKey &Target) {
    return Target.RemoveValue(name) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
}

LSTATUS RegDeleteKeyW(HKEY Key, std::u16string_view SubKey) {
  const auto key = Resolve(Key);
  if (!key)
    return ERROR_INVALID_HANDLE;
  const auto names = SplitKeyPath(SubKey);
  // An empty path is rejected, so a key cannot delete itself through this call.
  if (!names || names->empty())
    return ERROR_INVALID_PARAMETER;
  return Change(*key, [names = *names](RegKey &Target) {
    // For a single name, the parent is Target itself.
    RegKey *parent = Target.FindPath(std::span(names).first(names.size() - 1));
    const RegKey *victim = parent ? parent->FindKey(names.back()) : nullptr;
    if (!victim)
      return ERROR_FILE_NOT_FOUND;
    // Only a key without sub-keys may be removed; its values do not matter. For class keys, only
    // the user side is removed, so a machine-side key of the same path stays visible.
    if (!victim->SubKeys().empty())
      return ERROR_ACCESS_DENIED;
    parent->RemoveKey(names.back());
    return ERROR_SUCCESS;
  });
}

LSTATUS RegDeleteTreeW(HKEY Key, std::u16string_view SubKey) {
  const auto key = Resolve(Key);
  if (!key)
    return ERROR_INVALID_HANDLE;
  const auto names = SplitKeyPath(SubKey);
  if (!names)
    return ERROR_INVALID_PARAMETER;
  return Change(*key, [names = *names](RegKey &Target) {
    // An empty path empties the key but keeps the key itself.
    if (names.empty()) {
      Target.Clear();
      return ERROR_SUCCESS;
    }
    RegKey *parent = Target.FindPath(std::span(names).first(names.size() - 1));
    return parent && parent->RemoveKey(names.back()) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
}

LSTATUS RegEnumKeyExW(HKEY Key, DWORD Index, std::u16string *Name) {
  KeyView view;
  if (const LSTATUS status = ViewOfHandle(Key, view); status != ERROR_SUCCESS)
    return status;
  // The list is rebuilt on every call. Enumerating n keys therefore builds it n times, and the
  // indexes shift if the hive changes between calls.
  std::vector<std::u16string> names;
  if (view.UserKey)
    for (const auto &[folded, sub] : view.UserKey->SubKeys())
      names.push_back(sub.Name());
  if (view.MachineKey)
    for (const auto &[folded, sub] : view.MachineKey->SubKeys())
      if (!view.UserKey || !view.UserKey->FindKey(sub.Name()))
        names.push_back(sub.Name());
  std::sort(names.begin(), names.end(),
            [](const auto &A, const auto &B) { return CompareIgnoreCase(A, B) < 0; });
  if (Index >= names.size())
    return ERROR_NO_MORE_ITEMS;
  if (Name)
    *Name = names[Index];
  return ERROR_SUCCESS;
}

LSTATUS RegEnumValueW(HKEY Key, DWORD Index, std::u16string *Name, DWORD *Type,
                      std::vector<std::uint8_t> *Data) {
  KeyView view;
  if (const LSTATUS status = ViewOfHandle(Key, view); status != ERROR_SUCCESS)
    return status;
  // User values come first in the order they were set, then the machine's values that are not
  // hidden by a user value. Unlike key names, values are not sorted.
  std::vector<const RegValue *> values;
  if (view.UserKey)
    for (const auto &value : view.UserKey->Values())
      values.push_back(&value);
  if (view.MachineKey)
    for (const auto &value : view.MachineKey->Values())
      if (!view.UserKey || !view.UserKey->FindValue(value.Name))
        values.push_back(&value);
  if (Index >= values.size())
    return ERROR_NO_MORE_ITEMS;
  if (Name)
    *Name = values[Index]->Name;
  if (Type)
    *Type = values[Index]->Type;
  if (Data)
    *Data = values[Index]->Data;
  return ERROR_SUCCESS;
}

} // namespace glyx
