// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Resources that are lists of numbered strings: string-table blocks (type "6") and message
// tables (type "11"). The list is decoded from the bytes on first use and, outside an update,
// written back to them after every change, so the bytes are always current when the module is
// saved.
//
// A string-table block named N holds exactly 16 counted UTF-16 strings, the strings with the
// identifiers (N - 1) x 16 to (N - 1) x 16 + 15.
#include "resources/ResourceDetails.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace glyx {

class TStringInfo {
public:
  TStringInfo(std::int32_t Id, std::u16string St) : FId(Id), FST(std::move(St)) {}
  std::int32_t Id() const { return FId; }
  void SetId(std::int32_t Value) { FId = Value; }
  const std::u16string &St() const { return FST; }
  void SetSt(std::u16string Value) { FST = std::move(Value); }
  bool IsUnicode() const { return true; }

private:
  std::int32_t FId;
  std::u16string FST;
};

enum TTextResourceSort { trString, trID, trReverseString, trReverseID };

class TTextResourceDetails : public TResourceDetails {
public:
  using TResourceDetails::TResourceDetails;

  int Count();
  // Raise EListError for an index outside the list.
  std::u16string GetString(int Idx);
  std::int32_t GetId(int Idx);
  // Idx = Count appends an entry with identifier Idx.
  void SetString(int Idx, const std::u16string &Value);
  void SetId(int Idx, std::int32_t Value);
  // An index at or beyond Count is ignored.
  void Delete(int Idx);
  // The first entry with the identifier; -1 when none, also when the list was never decoded.
  int IndexOfID(std::int32_t Id) const;
  // Between these, changes stay in the list; EndUpdate writes them to the bytes.
  void BeginUpdate() { FUpdating = true; }
  void EndUpdate();
  // Reorders the list; the bytes follow at the next change. Text compares without regard to
  // case.
  void Sort(TTextResourceSort SortType);

  // New bytes; the list is decoded again from them when next used.
  void ChangeData(std::span<const std::uint8_t> NewData) override;

protected:
  // Fill Strings() from the bytes / rebuild the bytes from Strings().
  virtual void DecodeStrings() = 0;
  virtual void EncodeStrings() = 0;
  std::vector<TStringInfo> &Strings() { return *FStrings; }
  // Rebuilds the bytes unless an update is open.
  void Changed();
  void EnsureStrings();

private:
  TStringInfo &At(int Idx);

  std::unique_ptr<std::vector<TStringInfo>> FStrings;
  bool FUpdating = false;
};

class TStringResourceDetails : public TTextResourceDetails {
public:
  using TTextResourceDetails::TTextResourceDetails;
  static std::u16string GetBaseType() { return u"6"; }
  // Renaming the block renumbers its strings; the bytes stay.
  void SetResourceName(const std::u16string &Value) override;

protected:
  void FillDefaultData() override; // 16 empty strings
  // A name that is not a number raises EConvertError. A block whose bytes end early reads the
  // missing strings as empty.
  void DecodeStrings() override;
  void EncodeStrings() override;

private:
  std::int32_t FirstId() const;
};

class TMessageResourceDetails : public TTextResourceDetails {
public:
  using TTextResourceDetails::TTextResourceDetails;
  static std::u16string GetBaseType() { return u"11"; }

protected:
  void FillDefaultData() override; // no blocks
  // A damaged table raises EResourceModuleError "Invalid message table".
  void DecodeStrings() override;
  // Entries with consecutive identifiers share a block; the text is written as UTF-16.
  void EncodeStrings() override;
};

// Registers TMessageResourceDetails and TStringResourceDetails with the resource registry.
// Called through RegisterResourceClasses; the second withdraws them.
void RegisterMessageResourceClasses();
void UnregisterMessageResourceClasses();

} // namespace glyx
