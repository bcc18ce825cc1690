// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The named settings a layout manager keeps beside its controls ("Path", "ThemeColor"), in its
// section "Settings". A value's type is fixed by the default the program declares with AddItem
// before the first restore: integers, floats, date-times and Booleans are stored as such,
// everything else as text. A value with a key is stored as obfuscated text.
#include "components/layout/LayoutManagerStorage.h"

#include <QVariant>

#include <memory>
#include <vector>

namespace glyx {

// The layout manager's errors: "TLayoutManagerValue: Duplicates not allowed".
class ELayoutManager : public Exception {
public:
  using Exception::Exception;
};

class ILayoutManagerCipherer {
public:
  virtual ~ILayoutManagerCipherer() = default;
  virtual QString EncryptText(const QString &Text, const QString &Key) = 0;
  virtual QString DecryptText(const QString &Text, const QString &Key) = 0;
};

// The built-in cipherer is an obfuscation, not encryption: the text's bytes (Latin-1, "?" for
// other characters) XOR the key's bytes, as upper-case hexadecimal. It keeps a value from
// being read at a glance and nothing more; the program stores no secret with it.
class TLayoutManagerCipherer : public ILayoutManagerCipherer {
public:
  QString EncryptText(const QString &Text, const QString &Key) override;
  // Empty when the text is not pairs of hexadecimal digits.
  QString DecryptText(const QString &Text, const QString &Key) override;
};

class TLayoutManagerValues;

class TLayoutManagerValue {
public:
  TLayoutManagerValue(TLayoutManagerValues &Collection, QString Name, QVariant Value, QString Key)
      : FCollection(&Collection), FName(std::move(Name)), FValue(std::move(Value)),
        FKey(std::move(Key)) {}

  const QString &Name() const { return FName; }
  // Raises ELayoutManager when another value of the collection has the name.
  void SetName(const QString &Name);
  const QVariant &Value() const { return FValue; }
  void SetValue(const QVariant &Value) { FValue = Value; }
  const QString &Key() const { return FKey; }
  void SetKey(const QString &Key) { FKey = Key; }

  void Save(ILayoutManagerStorage &Storage, const QString &Section,
            ILayoutManagerCipherer *Cipherer) const;
  void Restore(ILayoutManagerStorage &Storage, const QString &Section,
               ILayoutManagerCipherer *Cipherer);

private:
  TLayoutManagerValues *FCollection;
  QString FName;
  QVariant FValue;
  QString FKey;
};

class TLayoutManagerValues {
public:
  TLayoutManagerValues();
  TLayoutManagerValues(const TLayoutManagerValues &) = delete;
  TLayoutManagerValues &operator=(const TLayoutManagerValues &) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  TLayoutManagerValue &Items(int Index) { return *FItems.at(Index); }
  // Position of the value with that name (without regard to case), -1 for none.
  int IndexOf(const QString &Name) const;
  // Declares a value with its default; a value of that name stays as it is. Returns its index.
  int AddItem(const QString &Name, const QVariant &Value, const QString &Key = {});
  // The named value, or an invalid QVariant.
  QVariant GetValueByName(const QString &Name) const;
  // Overwrites the named value or appends one.
  void SetValueByName(const QString &Name, const QVariant &Value);
  // Copies another collection's names, values and keys.
  void Assign(const TLayoutManagerValues &Source);

  const QString &Section() const { return FSection; }
  void SetSection(const QString &Value) { FSection = Value; }
  ILayoutManagerCipherer *Cipherer() const { return FCipherer; }
  // nullptr brings back the built-in cipherer.
  void SetCipherer(ILayoutManagerCipherer *Value) { FCipherer = Value ? Value : &FCph; }

  // Every value in order; the storage is closed after each.
  void Save(ILayoutManagerStorage &Storage) const;
  void Restore(ILayoutManagerStorage &Storage);

private:
  QString FSection = "Settings";
  TLayoutManagerCipherer FCph;
  ILayoutManagerCipherer *FCipherer = &FCph;
  std::vector<std::unique_ptr<TLayoutManagerValue>> FItems;
};

} // namespace glyx
