#pragma once
// The layout manager's storage in the registry: a section is a key below RootKeyName, so the
// main window's settings lie in HKEY_CURRENT_USER\Software\Orvanta\Glyphary\5.x\Settings.
// Integers are REG_DWORD (REG_QWORD above 4294967295), strings REG_SZ, floats and date-times
// the 8 bytes of a double as REG_BINARY, Booleans REG_DWORD 0 or 1. No key stays open between
// operations.
#include "components/LayoutManagerStorage.h"
#include "platform/win/Registry.h"

#include <memory>

namespace glyx {

// A value that cannot be read or written as asked: "Invalid data type for 'Checked'".
class ERegistryException : public Exception {
public:
  using Exception::Exception;
};

class TLayoutManagerRegistryStorage : public ILayoutManagerStorage {
public:
  explicit TLayoutManagerRegistryStorage(const QString &ARootKeyName = "SOFTWARE");
  ~TLayoutManagerRegistryStorage() override;

  HKEY RootKey() const { return FRootKey; }
  void SetRootKey(HKEY Value);
  const QString &RootKeyName() const { return FRootKeyName; }
  // Kept with a trailing backslash.
  void SetRootKeyName(const QString &Value);

  bool Opened() const override { return FOpened; }
  void SetOpened(bool Value) override;
  bool SectionExists(const QString &AName) override;
  bool ValueExists(const QString &ASection, const QString &AName) override;

  void WriteInteger(const QString &ASection, const QString &AName, std::int64_t AValue) override;
  void WriteString(const QString &ASection, const QString &AName, const QString &AValue) override;
  void WriteFloat(const QString &ASection, const QString &AName, double AValue) override;
  void WriteDatetime(const QString &ASection, const QString &AName, double AValue) override;
  void WriteBoolean(const QString &ASection, const QString &AName, bool AValue) override;

  std::int64_t ReadInteger(const QString &ASection, const QString &AName,
                           std::int64_t ADefault) override;
  QString ReadString(const QString &ASection, const QString &AName,
                     const QString &ADefault) override;
  double ReadFloat(const QString &ASection, const QString &AName, double ADefault) override;
  double ReadDatetime(const QString &ASection, const QString &AName, double ADefault) override;
  bool ReadBoolean(const QString &ASection, const QString &AName, bool ADefault) override;

  void ReadSection(const QString &ASection, QStringList &AList) override;
  void DeleteSection(const QString &ASection) override;
  void DeleteValue(const QString &ASection, const QString &AName) override;

  void Save() override {} // every change is written when made (or when the update ends)
  void Open(bool AReadOnly) override;
  void Close() override;

  // One write of the hive for everything between the outermost BeginUpdate and EndUpdate;
  // EndUpdate raises ERegistryException when that write fails.
  void BeginUpdate() override;
  void EndUpdate() override;

private:
  struct Value;
  std::u16string KeyPath(const QString &ASection) const;
  // The value's type and data; false when the key or the value is missing.
  bool Query(const QString &ASection, const QString &AName, Value &Out);
  void Set(const QString &ASection, const QString &AName, DWORD Type,
           const std::vector<std::uint8_t> &Data);

  HKEY FRootKey = HKEY_CURRENT_USER;
  QString FRootKeyName;
  bool FOpened = false;
  int FUpdates = 0;
  std::unique_ptr<TRegistryBatch> FBatch;
};

} // namespace glyx
