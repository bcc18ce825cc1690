// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/layout/LayoutManagerValues.h"

#include "platform/rtl/DateTime.h"

#include <QDateTime>

#include <algorithm>

namespace glyx {

namespace {

// Each character up to U+00FF becomes its one Latin-1 byte and any other becomes '?'. So "é" comes
// back unchanged after a round trip, while "€" comes back as "?".
QByteArray AnsiBytes(const QString &Text) {
  QByteArray bytes;
  bytes.reserve(Text.size());
  for (const QChar c : Text)
    bytes += c.unicode() <= 0xFF ? static_cast<char>(c.unicode()) : '?';
  return bytes;
}

// Byte i of Text XOR byte (i + 1) mod length of Key.
QByteArray Mixed(QByteArray Text, const QByteArray &Key) {
  if (Key.isEmpty())
    return Text;
  // XOR with the same key undoes itself, so this serves both directions. With the key "ab", byte 0
  // is mixed with 'b' and byte 1 with 'a'.
  for (qsizetype i = 0; i < Text.size(); ++i)
    Text[i] = static_cast<char>(Text[i] ^ Key[(i + 1) % Key.size()]);
  return Text;
}

// Only the date and time fields are encoded; the time zone is not stored.
double ToDays(const QDateTime &Time) {
  const QDate date = Time.date();
  const QTime time = Time.time();
  return EncodeDateTime({date.year(), date.month(), date.day(), time.hour(), time.minute(),
                         time.second(), time.msec()});
}

QDateTime FromDays(double Days) {
  const TDateTimeParts parts = DecodeDateTime(Days);
  return {QDate(parts.Year, parts.Month, parts.Day),
          QTime(parts.Hour, parts.Minute, parts.Second, parts.Millisecond)};
}

enum class TStoredKind { Integer, Float, Datetime, Boolean, Text };

// A QDate counts as a date-time, so a restore turns the value into a QDateTime.
TStoredKind KindOf(const QVariant &Value) {
  switch (Value.typeId()) {
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::Short:
  case QMetaType::UShort:
  case QMetaType::SChar:
  case QMetaType::UChar:
  case QMetaType::Long:
  case QMetaType::ULong:
    return TStoredKind::Integer;
  case QMetaType::Float:
  case QMetaType::Double:
    return TStoredKind::Float;
  case QMetaType::QDateTime:
  case QMetaType::QDate:
    return TStoredKind::Datetime;
  case QMetaType::Bool:
    return TStoredKind::Boolean;
  default: // strings, nothing, unsigned 64-bit integers ...
    return TStoredKind::Text;
  }
}

} // namespace

QString TLayoutManagerCipherer::EncryptText(const QString &Text, const QString &Key) {
  if (Text.isEmpty())
    return {};
  // Each byte becomes two upper-case hexadecimal digits, so a three-character text gives six
  // digits.
  return QString::fromLatin1(Mixed(AnsiBytes(Text), AnsiBytes(Key)).toHex().toUpper());
}

QString TLayoutManagerCipherer::DecryptText(const QString &Text, const QString &Key) {
  // Lower-case digits are accepted too, because the check compares upper-cased characters.
  const bool hex = Text.size() % 2 == 0 && std::all_of(Text.begin(), Text.end(), [](QChar c) {
                     return (c >= '0' && c <= '9') || (c.toUpper() >= 'A' && c.toUpper() <= 'F');
                   });
  // An odd length or any non-hexadecimal character gives an empty result instead of partial text.
  if (Text.isEmpty() || !hex)
    return {};
  return QString::fromLatin1(Mixed(QByteArray::fromHex(Text.toLatin1()), AnsiBytes(Key)));
}

void TLayoutManagerValue::SetName(const QString &Name) {
  const int existing = FCollection->IndexOf(Name);
  // Names compare without regard to case, so renaming a value to its own name in another case is
  // allowed. Taking another value's name in any case throws.
  if (existing >= 0 && &FCollection->Items(existing) != this)
    throw ELayoutManager("TLayoutManagerValue: Duplicates not allowed");
  FName = Name;
}

void TLayoutManagerValue::Save(ILayoutManagerStorage &Storage, const QString &Section,
                               ILayoutManagerCipherer *Cipherer) const {
  // With a key and a cipherer, the value is stored as text whatever its type.
  if (!FKey.isEmpty() && Cipherer) {
    Storage.WriteString(Section, FName, Cipherer->EncryptText(FValue.toString(), FKey));
    return;
  }
  switch (KindOf(FValue)) {
  case TStoredKind::Integer:
    Storage.WriteInteger(Section, FName, FValue.toLongLong());
    break;
  case TStoredKind::Float:
    Storage.WriteFloat(Section, FName, FValue.toDouble());
    break;
  case TStoredKind::Datetime:
    Storage.WriteDatetime(Section, FName, ToDays(FValue.toDateTime()));
    break;
  case TStoredKind::Boolean:
    Storage.WriteBoolean(Section, FName, FValue.toBool());
    break;
  case TStoredKind::Text:
    Storage.WriteString(Section, FName, FValue.toString());
    break;
  }
}

void TLayoutManagerValue::Restore(ILayoutManagerStorage &Storage, const QString &Section,
                                  ILayoutManagerCipherer *Cipherer) {
  if (!FKey.isEmpty() && Cipherer) {
    // The default handed to the storage is the current value encrypted, so a missing entry
    // decrypts back to the current text. Either way the value becomes a QString.
    const QString current = Cipherer->EncryptText(FValue.toString(), FKey);
    FValue = Cipherer->DecryptText(Storage.ReadString(Section, FName, current), FKey);
    return;
  }
  // Without a key, the current value's type picks the read, which is why the default declared with
  // AddItem fixes the stored type. An integer comes back as qint64.
  switch (KindOf(FValue)) {
  case TStoredKind::Integer:
    FValue = qint64(Storage.ReadInteger(Section, FName, FValue.toLongLong()));
    break;
  case TStoredKind::Float:
    FValue = Storage.ReadFloat(Section, FName, FValue.toDouble());
    break;
  case TStoredKind::Datetime:
    FValue = FromDays(Storage.ReadDatetime(Section, FName, ToDays(FValue.toDateTime())));
    break;
  case TStoredKind::Boolean:
    FValue = Storage.ReadBoolean(Section, FName, FValue.toBool());
    break;
  case TStoredKind::Text:
    FValue = Storage.ReadString(Section, FName, FValue.toString());
    break;
  }
}

TLayoutManagerValues::TLayoutManagerValues() = default;

int TLayoutManagerValues::IndexOf(const QString &Name) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[i]->Name().compare(Name, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

int TLayoutManagerValues::AddItem(const QString &Name, const QVariant &Value, const QString &Key) {
  // An existing name keeps its value and key, and the new default and key are dropped. So
  // declaring "Path" after "PATH" returns the earlier index.
  if (const int existing = IndexOf(Name); existing >= 0)
    return existing;
  FItems.push_back(std::make_unique<TLayoutManagerValue>(*this, Name, Value, Key));
  return Count() - 1;
}

QVariant TLayoutManagerValues::GetValueByName(const QString &Name) const {
  const int index = IndexOf(Name);
  return index < 0 ? QVariant() : FItems[index]->Value();
}

void TLayoutManagerValues::SetValueByName(const QString &Name, const QVariant &Value) {
  const int index = IndexOf(Name);
  // A value appended here has no key, so it is stored without the cipherer.
  if (index < 0)
    AddItem(Name, Value);
  else
    FItems[index]->SetValue(Value);
}

void TLayoutManagerValues::Assign(const TLayoutManagerValues &Source) {
  // Only names, values and keys are copied; the section and the cipherer stay as they were.
  FItems.clear();
  for (const auto &item : Source.FItems)
    AddItem(item->Name(), item->Value(), item->Key());
}

void TLayoutManagerValues::Save(ILayoutManagerStorage &Storage) const {
  for (const auto &item : FItems) {
    item->Save(Storage, FSection, FCipherer);
    // The storage is closed after every single value. If a write throws, the values after it are
    // not saved.
    Storage.Close();
  }
}

void TLayoutManagerValues::Restore(ILayoutManagerStorage &Storage) {
  for (const auto &item : FItems) {
    item->Restore(Storage, FSection, FCipherer);
    // Each value is followed by its own close, and a failing read leaves the later values at their
    // current contents.
    Storage.Close();
  }
}

} // namespace glyx
