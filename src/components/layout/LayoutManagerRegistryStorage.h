// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The layout manager's storage in the registry: a section is a key below RootKeyName, so the
// main window's settings lie in HKEY_CURRENT_USER\Software\Orvanta\Glyphary\5.x\Settings.
// Integers are REG_DWORD (REG_QWORD above 4294967295), strings REG_SZ, floats and date-times
// the 8 bytes of a double as REG_BINARY, Booleans REG_DWORD 0 or 1. No key stays open between
// operations.
#include "components/layout/LayoutManagerStorage.h"
#include "platform/registry/RegistryApi.h"

#include <memory>

namespace glyx {

// A value that cannot be read or written as asked: "Invalid data type for 'Checked'".
class ERegistryException : public Exception {
public:
  using Exception::Exception;
};

class TLayoutManagerRegistryStorage : public ILayoutManagerStorage {
public:
  explicit TLayoutManagerRegistryStorage(const QString &RootKeyName = "SOFTWARE");
  ~TLayoutManagerRegistryStorage() override;

  HKEY RootKey() const { return FRootKey; }
  void SetRootKey(HKEY Value);
  const QString &RootKeyName() const { return FRootKeyName; }
  // Kept with a trailing backslash.
  void SetRootKeyName(const QString &Value);

  bool Opened() const override { return FOpened; }
  void SetOpened(bool Value) override;
  bool SectionExists(const QString &Name) override;
  bool ValueExists(const QString &Section, const QString &Name) override;

  void WriteInteger(const QString &Section, const QString &Name, std::int64_t Value) override;
  void WriteString(const QString &Section, const QString &Name, const QString &Value) override;
  void WriteFloat(const QString &Section, const QString &Name, double Value) override;
  void WriteDatetime(const QString &Section, const QString &Name, double Value) override;
  void WriteBoolean(const QString &Section, const QString &Name, bool Value) override;

  std::int64_t ReadInteger(const QString &Section, const QString &Name,
                           std::int64_t Default) override;
  QString ReadString(const QString &Section, const QString &Name, const QString &Default) override;
  double ReadFloat(const QString &Section, const QString &Name, double Default) override;
  double ReadDatetime(const QString &Section, const QString &Name, double Default) override;
  bool ReadBoolean(const QString &Section, const QString &Name, bool Default) override;

  void ReadSection(const QString &Section, QStringList &List) override;
  void DeleteSection(const QString &Section) override;
  void DeleteValue(const QString &Section, const QString &Name) override;

  void Save() override {} // every change is written when made (or when the update ends)
  void Open(bool ReadOnly) override;
  void Close() override;

  // One write of the hive for everything between the outermost BeginUpdate and EndUpdate;
  // EndUpdate raises ERegistryException when that write fails.
  void BeginUpdate() override;
  void EndUpdate() override;

private:
  struct Value;
  std::u16string KeyPath(const QString &Section) const;
  // The value's type and data; false when the key or the value is missing.
  bool Query(const QString &Section, const QString &Name, Value &Out);
  void Set(const QString &Section, const QString &Name, DWORD Type,
           const std::vector<std::uint8_t> &Data);

  HKEY FRootKey = HKEY_CURRENT_USER;
  QString FRootKeyName;
  bool FOpened = false;
  int FUpdates = 0;
  std::unique_ptr<TRegistryBatch> FBatch;
};

} // namespace glyx
