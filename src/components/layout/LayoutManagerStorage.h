// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Where a layout manager keeps what it remembers: sections ("Twnd_glyx_Main\cbxSub") of named,
// typed values. The one implementation is TLayoutManagerRegistryStorage.
#include "platform/rtl/Exceptions.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>

namespace glyx {

class ILayoutManagerStorage {
public:
  virtual ~ILayoutManagerStorage() = default;

  virtual bool Opened() const = 0;
  virtual void SetOpened(bool Value) = 0;
  virtual bool SectionExists(const QString &Name) = 0;
  virtual bool ValueExists(const QString &Section, const QString &Name) = 0;

  virtual void WriteInteger(const QString &Section, const QString &Name, std::int64_t Value) = 0;
  virtual void WriteString(const QString &Section, const QString &Name, const QString &Value) = 0;
  virtual void WriteFloat(const QString &Section, const QString &Name, double Value) = 0;
  // Date-times are days since 1899-12-30.
  virtual void WriteDatetime(const QString &Section, const QString &Name, double Value) = 0;
  virtual void WriteBoolean(const QString &Section, const QString &Name, bool Value) = 0;

  virtual std::int64_t ReadInteger(const QString &Section, const QString &Name,
                                   std::int64_t Default) = 0;
  virtual QString ReadString(const QString &Section, const QString &Name,
                             const QString &Default) = 0;
  virtual double ReadFloat(const QString &Section, const QString &Name, double Default) = 0;
  virtual double ReadDatetime(const QString &Section, const QString &Name, double Default) = 0;
  virtual bool ReadBoolean(const QString &Section, const QString &Name, bool Default) = 0;

  // Fills List with the value names of the section.
  virtual void ReadSection(const QString &Section, QStringList &List) = 0;
  virtual void DeleteSection(const QString &Section) = 0;
  virtual void DeleteValue(const QString &Section, const QString &Name) = 0;

  virtual void Save() = 0;
  virtual void Open(bool ReadOnly) = 0;
  virtual void Close() = 0;

  // Between BeginUpdate and the matching EndUpdate the changes go to the store at once, as one
  // write, when the outermost EndUpdate runs. Updates nest.
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
};

// Closes a storage when the scope ends, also on failure.
class TStorageClose {
public:
  explicit TStorageClose(ILayoutManagerStorage &Storage) : FStorage(Storage) {}
  ~TStorageClose() { FStorage.Close(); }
  TStorageClose(const TStorageClose &) = delete;
  TStorageClose &operator=(const TStorageClose &) = delete;

private:
  ILayoutManagerStorage &FStorage;
};

// One update of a storage (none without a storage) for one scope. Commit ends it and raises a
// failed write; a scope left without Commit, by a failure, ends it quietly, so that no
// destructor throws.
class TStorageUpdate {
public:
  explicit TStorageUpdate(ILayoutManagerStorage *Storage) : FStorage(Storage) {
    if (FStorage)
      FStorage->BeginUpdate();
  }
  ~TStorageUpdate() {
    if (!FStorage)
      return;
    try {
      FStorage->EndUpdate();
    } catch (const Exception &) {
    }
  }
  TStorageUpdate(const TStorageUpdate &) = delete;
  TStorageUpdate &operator=(const TStorageUpdate &) = delete;

  void Commit() {
    if (ILayoutManagerStorage *storage = std::exchange(FStorage, nullptr))
      storage->EndUpdate();
  }

private:
  ILayoutManagerStorage *FStorage;
};

} // namespace glyx
