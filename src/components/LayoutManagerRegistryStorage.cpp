/*
 * Maps the layout manager's sections and values onto registry keys and values below FRootKey and
 * FRootKeyName. Each read or write opens its section's key through a TOpenKey for that one call
 * and closes it on return, so Open, Close and SetOpened only change the FOpened flag. Writes go
 * through Set, which creates missing keys. Reads go through Query and then check the stored type
 * and size, throwing ERegistryException on a mismatch and returning the caller's default when the
 * key or value is missing. BeginUpdate and EndUpdate nest by a counter, and the outermost
 * EndUpdate commits the batch that the outermost BeginUpdate created.
 */
#include "components/LayoutManagerRegistryStorage.h"

#include <cstring>

namespace glyx {

namespace {

std::u16string U16(const QString &Text) {
  return Text.toStdU16String();
}

// Builds a message such as "Invalid data type for 'Checked'".
std::string Quoted(const char *Message, const QString &Name) {
  return std::string(Message) + " '" + Name.toStdString() + "'";
}

[[noreturn]] void InvalidType(const QString &Name) {
  throw ERegistryException(Quoted("Invalid data type for", Name));
}

// A key opened for one operation and closed again, also on failure.
enum class TKeyAccess { Read, Write, Create };

// Closes the handle only when the open succeeded, so a failed open never passes an unset handle to
// RegCloseKey; copying is deleted so each handle is closed exactly once.
class TOpenKey {
public:
  TOpenKey(HKEY Root, const std::u16string &Path, TKeyAccess Access) {
    // Create is the access used by writes; Read opens with KEY_READ, and Write opens an existing
    // key only, with full access.
    const LSTATUS status =
        Access == TKeyAccess::Create
            ? RegCreateKeyExW(Root, Path, KEY_ALL_ACCESS, &FKey)
            : RegOpenKeyExW(Root, Path, 0, Access == TKeyAccess::Read ? KEY_READ : KEY_ALL_ACCESS,
                            &FKey);
    FOk = status == ERROR_SUCCESS;
  }
  ~TOpenKey() {
    if (FOk)
      RegCloseKey(FKey);
  }
  TOpenKey(const TOpenKey &) = delete;
  TOpenKey &operator=(const TOpenKey &) = delete;
  explicit operator bool() const { return FOk; }
  HKEY Key() const { return FKey; }

private:
  HKEY FKey{};
  bool FOk = false;
};

// The double's 8 raw bytes in machine order, which ReadFloat copies back with the same memcpy.
std::vector<std::uint8_t> DoubleData(double Value) {
  std::vector<std::uint8_t> data(sizeof Value);
  std::memcpy(data.data(), &Value, sizeof Value);
  return data;
}

} // namespace

struct TLayoutManagerRegistryStorage::Value {
  DWORD Type = REG_NONE;
  std::vector<std::uint8_t> Data;
};

// Goes through the setter so the root name gets its trailing backslash, e.g. "SOFTWARE" becomes
// "SOFTWARE\".
TLayoutManagerRegistryStorage::TLayoutManagerRegistryStorage(const QString &ARootKeyName) {
  SetRootKeyName(ARootKeyName);
}
TLayoutManagerRegistryStorage::~TLayoutManagerRegistryStorage() = default;

void TLayoutManagerRegistryStorage::SetRootKey(HKEY Value) {
  FRootKey = Value; // keys are opened per operation, so nothing needs reopening
}

void TLayoutManagerRegistryStorage::SetRootKeyName(const QString &Value) {
  // The backslash lets KeyPath append a section directly: "SOFTWARE\" plus "Settings" gives
  // "SOFTWARE\Settings".
  FRootKeyName = Value.endsWith('\\') ? Value : Value + '\\';
}

void TLayoutManagerRegistryStorage::SetOpened(bool Value) {
  if (Value)
    Open(false);
  else
    Close();
}

// The read-only argument is ignored. Every read and write calls Open itself, so Opened is true
// after any operation.
void TLayoutManagerRegistryStorage::Open(bool) {
  FOpened = true;
}

void TLayoutManagerRegistryStorage::Close() {
  FOpened = false;
}

void TLayoutManagerRegistryStorage::BeginUpdate() {
  // The postfix increment means only the first call of a nest (counter 0 to 1) creates the batch;
  // nested calls only count.
  if (FUpdates++ == 0)
    FBatch = std::make_unique<TRegistryBatch>();
}

void TLayoutManagerRegistryStorage::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored at 0. After two Begins, the first End
  // goes from 2 to 1 and returns, and the second goes from 1 to 0 and commits.
  if (FUpdates == 0 || --FUpdates > 0)
    return;
  // Moving the batch out empties FBatch before Commit, so even when the commit throws, a later
  // BeginUpdate starts with a new batch.
  const auto batch = std::move(FBatch);
  if (batch->Commit() != ERROR_SUCCESS)
    throw ERegistryException("Failed to write the registry file \"" + RegistryUserFile().string() +
                             "\"");
}

std::u16string TLayoutManagerRegistryStorage::KeyPath(const QString &ASection) const {
  return U16(FRootKeyName + ASection);
}

bool TLayoutManagerRegistryStorage::Query(const QString &ASection, const QString &AName,
                                          Value &Out) {
  Open(true);
  const TOpenKey key(FRootKey, KeyPath(ASection), TKeyAccess::Read);
  // The && skips the query when the key failed to open, so a missing section reads as a missing
  // value.
  return key && RegQueryValueExW(key.Key(), U16(AName), &Out.Type, &Out.Data) == ERROR_SUCCESS;
}

void TLayoutManagerRegistryStorage::Set(const QString &ASection, const QString &AName, DWORD Type,
                                        const std::vector<std::uint8_t> &Data) {
  Open(false);
  const TOpenKey key(FRootKey, KeyPath(ASection), TKeyAccess::Create);
  if (!key || RegSetValueExW(key.Key(), U16(AName), Type, Data) != ERROR_SUCCESS)
    throw ERegistryException(Quoted("Failed to set data for", AName));
}

bool TLayoutManagerRegistryStorage::SectionExists(const QString &AName) {
  Open(true);
  // A section exists exactly when its key opens for reading.
  return bool(TOpenKey(FRootKey, KeyPath(AName), TKeyAccess::Read));
}

bool TLayoutManagerRegistryStorage::ValueExists(const QString &ASection, const QString &AName) {
  Value value;
  return Query(ASection, AName, value);
}

void TLayoutManagerRegistryStorage::WriteInteger(const QString &ASection, const QString &AName,
                                                 std::int64_t AValue) {
  // 4294967295 is the largest DWORD, so 5000000000 is stored as REG_QWORD. -1 is written as DWORD
  // 0xFFFFFFFF, which ReadInteger returns as 4294967295.
  if (AValue > 4294967295LL)
    Set(ASection, AName, REG_QWORD, RegQwordData(static_cast<std::uint64_t>(AValue)));
  else // negative values keep their low 32 bits
    Set(ASection, AName, REG_DWORD, RegDwordData(static_cast<std::uint32_t>(AValue)));
}

void TLayoutManagerRegistryStorage::WriteString(const QString &ASection, const QString &AName,
                                                const QString &AValue) {
  Set(ASection, AName, REG_SZ, RegStringData(U16(AValue)));
}

void TLayoutManagerRegistryStorage::WriteFloat(const QString &ASection, const QString &AName,
                                               double AValue) {
  Set(ASection, AName, REG_BINARY, DoubleData(AValue));
}

void TLayoutManagerRegistryStorage::WriteDatetime(const QString &ASection, const QString &AName,
                                                  double AValue) {
  WriteFloat(ASection, AName, AValue);
}

void TLayoutManagerRegistryStorage::WriteBoolean(const QString &ASection, const QString &AName,
                                                 bool AValue) {
  Set(ASection, AName, REG_DWORD, RegDwordData(AValue ? 1 : 0));
}

std::int64_t TLayoutManagerRegistryStorage::ReadInteger(const QString &ASection,
                                                        const QString &AName,
                                                        std::int64_t ADefault) {
  Value value;
  if (!Query(ASection, AName, value))
    return ADefault;
  // Checked before the type, since more than 8 bytes cannot fit the 64-bit result.
  if (value.Data.size() > 8)
    throw ERegistryException(Quoted("Failed to get data for", AName));
  if (value.Type != REG_DWORD && value.Type != REG_QWORD)
    InvalidType(AName);
  // A DWORD contributes at most its first 4 bytes; shorter data fills only the low bytes.
  const std::size_t size =
      value.Type == REG_DWORD ? std::min<std::size_t>(value.Data.size(), 4) : value.Data.size();
  std::uint64_t result = 0;
  // Assembles the bytes little-endian: 2C 01 00 00 gives 0x12C, which is 300.
  for (std::size_t i = 0; i < size; ++i)
    result |= std::uint64_t(value.Data[i]) << (8 * i);
  return static_cast<std::int64_t>(result);
}

QString TLayoutManagerRegistryStorage::ReadString(const QString &ASection, const QString &AName,
                                                  const QString &ADefault) {
  Value value;
  if (!Query(ASection, AName, value))
    return ADefault;
  // Both string types are accepted; data that RegStringFromData cannot turn into text is reported
  // as an invalid type too.
  if (value.Type != REG_SZ && value.Type != REG_EXPAND_SZ)
    InvalidType(AName);
  const auto text = RegStringFromData(value.Data);
  if (!text)
    InvalidType(AName);
  return QString::fromStdU16String(*text);
}

double TLayoutManagerRegistryStorage::ReadFloat(const QString &ASection, const QString &AName,
                                                double ADefault) {
  Value value;
  if (!Query(ASection, AName, value))
    return ADefault;
  if (value.Type != REG_BINARY)
    InvalidType(AName);
  double result = 0;
  // Exactly 8 bytes, the size DoubleData writes.
  if (value.Data.size() != sizeof result)
    throw ERegistryException(Quoted("Failed to get data for", AName));
  std::memcpy(&result, value.Data.data(), sizeof result);
  return result;
}

double TLayoutManagerRegistryStorage::ReadDatetime(const QString &ASection, const QString &AName,
                                                   double ADefault) {
  return ReadFloat(ASection, AName, ADefault);
}

bool TLayoutManagerRegistryStorage::ReadBoolean(const QString &ASection, const QString &AName,
                                                bool ADefault) {
  Value value;
  if (!Query(ASection, AName, value))
    return ADefault;
  if (value.Type != REG_DWORD)
    InvalidType(AName);
  // Any nonzero byte means true, so a stored 256 (00 01 00 00) reads as true and empty data reads
  // as false.
  for (const std::uint8_t byte : value.Data)
    if (byte != 0)
      return true;
  return false;
}

void TLayoutManagerRegistryStorage::ReadSection(const QString &ASection, QStringList &AList) {
  // Cleared first, so a missing section leaves the list empty.
  AList.clear();
  Open(true);
  const TOpenKey key(FRootKey, KeyPath(ASection), TKeyAccess::Read);
  if (!key)
    return;
  std::u16string name;
  // Enumerates value names by index until the call stops succeeding; subkeys are not listed.
  for (DWORD i = 0; RegEnumValueW(key.Key(), i, &name, nullptr, nullptr) == ERROR_SUCCESS; ++i)
    AList << QString::fromStdU16String(name);
}

void TLayoutManagerRegistryStorage::DeleteSection(const QString &ASection) {
  Open(false);
  // Removes the key together with its subkeys and values; the result is ignored.
  RegDeleteTreeW(FRootKey, KeyPath(ASection)); // a missing key needs no deleting
}

void TLayoutManagerRegistryStorage::DeleteValue(const QString &ASection, const QString &AName) {
  Open(false);
  // Write access opens only an existing key, so deleting from a missing section creates nothing.
  if (const TOpenKey key(FRootKey, KeyPath(ASection), TKeyAccess::Write); key)
    RegDeleteValueW(key.Key(), U16(AName)); // a missing value needs no deleting
}

} // namespace glyx
