// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/layout/LayoutManagerRegistryStorage.h"

#include "platform/rtl/ByteReader.h"
#include "platform/rtl/ByteWriter.h"

#include <bit>

namespace glyx {

namespace {

std::u16string U16(const QString &Text) {
  return Text.toStdU16String();
}

std::string Quoted(const char *Message, const QString &Name) {
  return std::string(Message) + " '" + Name.toStdString() + "'";
}

[[noreturn]] void InvalidType(const QString &Name) {
  throw ERegistryException(Quoted("Invalid data type for", Name));
}

// A key opened for one operation and closed again, also on failure.
enum class TKeyAccess { Read, Write, Create };

class TOpenKey {
public:
  TOpenKey(HKEY Root, const std::u16string &Path, TKeyAccess Access) {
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

// A double is stored as its eight IEEE 754 bytes, least significant first.
std::vector<std::uint8_t> DoubleData(double Value) {
  ByteWriter out;
  out.U64(std::bit_cast<std::uint64_t>(Value));
  return std::move(out).Take();
}

} // namespace

struct TLayoutManagerRegistryStorage::Value {
  DWORD Type = REG_NONE;
  std::vector<std::uint8_t> Data;
};

TLayoutManagerRegistryStorage::TLayoutManagerRegistryStorage(const QString &RootKeyName) {
  SetRootKeyName(RootKeyName);
}
TLayoutManagerRegistryStorage::~TLayoutManagerRegistryStorage() = default;

void TLayoutManagerRegistryStorage::SetRootKey(HKEY Value) {
  FRootKey = Value; // keys are opened per operation, so nothing needs reopening
}

void TLayoutManagerRegistryStorage::SetRootKeyName(const QString &Value) {
  FRootKeyName = Value.endsWith('\\') ? Value : Value + '\\';
}

void TLayoutManagerRegistryStorage::SetOpened(bool Value) {
  if (Value)
    Open(false);
  else
    Close();
}

void TLayoutManagerRegistryStorage::Open(bool) {
  FOpened = true;
}

void TLayoutManagerRegistryStorage::Close() {
  FOpened = false;
}

void TLayoutManagerRegistryStorage::BeginUpdate() {
  if (FUpdates++ == 0)
    FBatch = std::make_unique<TRegistryBatch>();
}

void TLayoutManagerRegistryStorage::EndUpdate() {
  if (FUpdates == 0 || --FUpdates > 0)
    return;
  const auto batch = std::move(FBatch);
  if (batch->Commit() != ERROR_SUCCESS)
    throw ERegistryException("Failed to write the registry file \"" + RegistryUserFile().string() +
                             "\"");
}

std::u16string TLayoutManagerRegistryStorage::KeyPath(const QString &Section) const {
  return U16(FRootKeyName + Section);
}

bool TLayoutManagerRegistryStorage::Query(const QString &Section, const QString &Name, Value &Out) {
  Open(true);
  const TOpenKey key(FRootKey, KeyPath(Section), TKeyAccess::Read);
  return key && RegQueryValueExW(key.Key(), U16(Name), &Out.Type, &Out.Data) == ERROR_SUCCESS;
}

void TLayoutManagerRegistryStorage::Set(const QString &Section, const QString &Name, DWORD Type,
                                        const std::vector<std::uint8_t> &Data) {
  Open(false);
  const TOpenKey key(FRootKey, KeyPath(Section), TKeyAccess::Create);
  if (!key || RegSetValueExW(key.Key(), U16(Name), Type, Data) != ERROR_SUCCESS)
    throw ERegistryException(Quoted("Failed to set data for", Name));
}

bool TLayoutManagerRegistryStorage::SectionExists(const QString &Name) {
  Open(true);
  return bool(TOpenKey(FRootKey, KeyPath(Name), TKeyAccess::Read));
}

bool TLayoutManagerRegistryStorage::ValueExists(const QString &Section, const QString &Name) {
  Value value;
  return Query(Section, Name, value);
}

void TLayoutManagerRegistryStorage::WriteInteger(const QString &Section, const QString &Name,
                                                 std::int64_t Value) {
  if (Value > 4294967295LL)
    Set(Section, Name, REG_QWORD, RegQwordData(static_cast<std::uint64_t>(Value)));
  else // negative values keep their low 32 bits
    Set(Section, Name, REG_DWORD, RegDwordData(static_cast<std::uint32_t>(Value)));
}

void TLayoutManagerRegistryStorage::WriteString(const QString &Section, const QString &Name,
                                                const QString &Value) {
  Set(Section, Name, REG_SZ, RegStringData(U16(Value)));
}

void TLayoutManagerRegistryStorage::WriteFloat(const QString &Section, const QString &Name,
                                               double Value) {
  Set(Section, Name, REG_BINARY, DoubleData(Value));
}

void TLayoutManagerRegistryStorage::WriteDatetime(const QString &Section, const QString &Name,
                                                  double Value) {
  WriteFloat(Section, Name, Value);
}

void TLayoutManagerRegistryStorage::WriteBoolean(const QString &Section, const QString &Name,
                                                 bool Value) {
  Set(Section, Name, REG_DWORD, RegDwordData(Value ? 1 : 0));
}

std::int64_t TLayoutManagerRegistryStorage::ReadInteger(const QString &Section, const QString &Name,
                                                        std::int64_t Default) {
  Value value;
  if (!Query(Section, Name, value))
    return Default;
  if (value.Data.size() > 8)
    throw ERegistryException(Quoted("Failed to get data for", Name));
  if (value.Type != REG_DWORD && value.Type != REG_QWORD)
    InvalidType(Name);
  const std::size_t size =
      value.Type == REG_DWORD ? std::min<std::size_t>(value.Data.size(), 4) : value.Data.size();
  std::uint64_t result = 0;
  for (std::size_t i = 0; i < size; ++i)
    result |= std::uint64_t(value.Data[i]) << (8 * i);
  return static_cast<std::int64_t>(result);
}

QString TLayoutManagerRegistryStorage::ReadString(const QString &Section, const QString &Name,
                                                  const QString &Default) {
  Value value;
  if (!Query(Section, Name, value))
    return Default;
  if (value.Type != REG_SZ && value.Type != REG_EXPAND_SZ)
    InvalidType(Name);
  const auto text = RegStringFromData(value.Data);
  if (!text)
    InvalidType(Name);
  return QString::fromStdU16String(*text);
}

double TLayoutManagerRegistryStorage::ReadFloat(const QString &Section, const QString &Name,
                                                double Default) {
  Value value;
  if (!Query(Section, Name, value))
    return Default;
  if (value.Type != REG_BINARY)
    InvalidType(Name);
  const auto damaged = [&] { throw ERegistryException(Quoted("Failed to get data for", Name)); };
  if (value.Data.size() != sizeof(double))
    damaged();
  return std::bit_cast<double>(ByteReader(value.Data, damaged).U64());
}

double TLayoutManagerRegistryStorage::ReadDatetime(const QString &Section, const QString &Name,
                                                   double Default) {
  return ReadFloat(Section, Name, Default);
}

bool TLayoutManagerRegistryStorage::ReadBoolean(const QString &Section, const QString &Name,
                                                bool Default) {
  Value value;
  if (!Query(Section, Name, value))
    return Default;
  if (value.Type != REG_DWORD)
    InvalidType(Name);
  for (const std::uint8_t byte : value.Data)
    if (byte != 0)
      return true;
  return false;
}

void TLayoutManagerRegistryStorage::ReadSection(const QString &Section, QStringList &List) {
  List.clear();
  Open(true);
  const TOpenKey key(FRootKey, KeyPath(Section), TKeyAccess::Read);
  if (!key)
    return;
  std::u16string name;
  for (DWORD i = 0; RegEnumValueW(key.Key(), i, &name, nullptr, nullptr) == ERROR_SUCCESS; ++i)
    List << QString::fromStdU16String(name);
}

void TLayoutManagerRegistryStorage::DeleteSection(const QString &Section) {
  Open(false);
  RegDeleteTreeW(FRootKey, KeyPath(Section)); // a missing key needs no deleting
}

void TLayoutManagerRegistryStorage::DeleteValue(const QString &Section, const QString &Name) {
  Open(false);
  if (const TOpenKey key(FRootKey, KeyPath(Section), TKeyAccess::Write); key)
    RegDeleteValueW(key.Key(), U16(Name)); // a missing value needs no deleting
}

} // namespace glyx
