#pragma once
// Where a layout manager keeps what it remembers: sections ("Twnd_glyx_Main\cbxSub") of named,
// typed values. The one implementation is TLayoutManagerRegistryStorage.
#include "platform/rtl/Exceptions.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>

namespace glyx {

class ILayoutManagerStorage {
public:
  virtual ~ILayoutManagerStorage() = default;

  virtual bool Opened() const = 0;
  virtual void SetOpened(bool Value) = 0;
  virtual bool SectionExists(const QString &AName) = 0;
  virtual bool ValueExists(const QString &ASection, const QString &AName) = 0;

  virtual void WriteInteger(const QString &ASection, const QString &AName, std::int64_t AValue) = 0;
  virtual void WriteString(const QString &ASection, const QString &AName,
                           const QString &AValue) = 0;
  virtual void WriteFloat(const QString &ASection, const QString &AName, double AValue) = 0;
  // Date-times are days since 1899-12-30.
  virtual void WriteDatetime(const QString &ASection, const QString &AName, double AValue) = 0;
  virtual void WriteBoolean(const QString &ASection, const QString &AName, bool AValue) = 0;

  virtual std::int64_t ReadInteger(const QString &ASection, const QString &AName,
                                   std::int64_t ADefault) = 0;
  virtual QString ReadString(const QString &ASection, const QString &AName,
                             const QString &ADefault) = 0;
  virtual double ReadFloat(const QString &ASection, const QString &AName, double ADefault) = 0;
  virtual double ReadDatetime(const QString &ASection, const QString &AName, double ADefault) = 0;
  virtual bool ReadBoolean(const QString &ASection, const QString &AName, bool ADefault) = 0;

  // Fills AList with the value names of the section.
  virtual void ReadSection(const QString &ASection, QStringList &AList) = 0;
  virtual void DeleteSection(const QString &ASection) = 0;
  virtual void DeleteValue(const QString &ASection, const QString &AName) = 0;

  virtual void Save() = 0;
  virtual void Open(bool AReadOnly) = 0;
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

// Ends an update of a storage when the scope ends, also on failure.
class TStorageUpdate {
public:
  explicit TStorageUpdate(ILayoutManagerStorage &Storage) : FStorage(Storage) {
    FStorage.BeginUpdate();
  }
  // A failure to write is raised, unless the scope is already left by another failure.
  ~TStorageUpdate() noexcept(false) {
    if (std::uncaught_exceptions() == FUncaught) {
      FStorage.EndUpdate();
      return;
    }
    try {
      FStorage.EndUpdate();
    } catch (const Exception &) {
    }
  }
  TStorageUpdate(const TStorageUpdate &) = delete;
  TStorageUpdate &operator=(const TStorageUpdate &) = delete;

private:
  ILayoutManagerStorage &FStorage;
  int FUncaught = std::uncaught_exceptions();
};

} // namespace glyx
