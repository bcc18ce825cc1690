// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The layout manager remembers, between runs, the geometry and chosen state of a window and of
// the objects registered with it (their named properties, and through an attached layout
// object extra state such as a tree's columns), plus named settings (TLayoutManagerValues).
// Each object's values lie in its own section: the window's class name ("Twnd_glyx_Main"),
// for a control that name, a backslash and the control's name ("Twnd_glyx_Main\cbxSub").
#include "components/layout/LayoutManagerProps.h"
#include "components/layout/LayoutManagerValues.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace glyx {

using TLayoutManagerControlOptions = unsigned;
inline constexpr TLayoutManagerControlOptions loPosition = 1;
inline constexpr TLayoutManagerControlOptions loSize = 2;
inline constexpr TLayoutManagerControlOptions loState = 4;
inline constexpr TLayoutManagerControlOptions loStyle = 8;
inline constexpr TLayoutManagerControlOptions loAll = loPosition | loSize | loState | loStyle;

class TLayoutManager;
class TLayoutManagerControl;

// Extra state of one registered control, kept in the control's section + "\Layout"; the
// state the control had when registered is kept once in "\Layout\Default".
class TLayoutManagerControlLayout {
public:
  virtual ~TLayoutManagerControlLayout() = default;
  TLayoutManagerControl *Control() const { return FLMC; }
  // Raises ELayoutManager when the layout cannot serve that control.
  virtual void SetControl(TLayoutManagerControl *Value) { FLMC = Value; }
  QString LayoutSection() const;
  QString DefaultSection() const { return LayoutSection() + "\\Default"; }

  // Writes the default section when it does not exist yet or Force is set.
  virtual void SaveDefault(bool Force) = 0;
  virtual void Save() = 0;
  virtual void RestoreDefault() = 0;
  virtual void Restore() = 0;
  virtual void DeleteData();

protected:
  TLayoutManagerControl *FLMC = nullptr;
};

using TLayoutClass = std::unique_ptr<TLayoutManagerControlLayout> (*)();

class TLayoutManagerControl {
public:
  TLayoutManagerControl(TLayoutManager &LM, QObject *Component, const QStringList &Props,
                        TLayoutManagerControlOptions Options);
  ~TLayoutManagerControl();

  ILayoutManagerStorage *Storage() const;
  QObject *Component() const { return FComponent; }
  // Sorted without regard to case, without duplicates.
  const QStringList &Properties() const { return FProps; }
  TLayoutManagerControlOptions Options() const { return FOptions; }
  // Options need a widget; for anything else they stay empty.
  void SetOptions(TLayoutManagerControlOptions Value);
  TLayoutManagerControlLayout *Layout() const { return FLayout.get(); }
  void SetLayout(std::unique_ptr<TLayoutManagerControlLayout> Value);
  TLayoutManager &LayoutManager() const { return FLM; }

  QString SectionName() const;
  void Save();
  void Restore();
  void DeleteData();

private:
  void SaveWindow(ILayoutManagerStorage &Storage, const QString &Section, QWidget &Window);
  void RestoreWindow(ILayoutManagerStorage &Storage, const QString &Section, QWidget &Window);
  void SaveControl(ILayoutManagerStorage &Storage, const QString &Section, QWidget &Control);
  void RestoreControl(ILayoutManagerStorage &Storage, const QString &Section, QWidget &Control);
  void SaveProperty(ILayoutManagerStorage &Storage, const QString &Section, const QString &Name,
                    const TPropInfo &Info);
  void RestoreProperty(ILayoutManagerStorage &Storage, const QString &Section, const QString &Name,
                       const TPropInfo &Info);

  TLayoutManager &FLM;
  QPointer<QObject> FComponent;
  QStringList FProps;
  TPropInfoList FPropList;
  std::unique_ptr<TLayoutManagerControlLayout> FLayout;
  TLayoutManagerControlOptions FOptions = 0;
};

class TLayoutManager {
public:
  using TNotifyEvent = std::function<void(TLayoutManager &Sender)>;

  explicit TLayoutManager(QWidget *Owner = nullptr) : FOwner(Owner) {}
  ~TLayoutManager();
  TLayoutManager(const TLayoutManager &) = delete;
  TLayoutManager &operator=(const TLayoutManager &) = delete;

  // Registers any object with property names only. -1 for none or an object already
  // registered (whose first registration stays).
  int Add(QObject *Component, const QStringList &Props);
  // Registers a widget with options and, optionally, a layout object. -1 for none or a widget
  // already registered.
  int Add(QWidget *Control, const QStringList &Props, TLayoutManagerControlOptions Options,
          TLayoutClass LayoutClass = nullptr);
  void Delete(QObject *Component);
  void Clear(bool DeleteStoredData = false);

  // The whole layout: every entry in registration order, then the values, between the
  // before and after events. One read or one write of the store.
  void Restore();
  void Save();
  // Deletes everything the manager has stored: the entries' sections and the values' section.
  void DeleteData();
  // One entry, without events; Save does nothing while read-only, Restore ignores it.
  void Restore(QObject *Component);
  void Save(QObject *Component);
  void DeleteData(QObject *Component);

  int FindComponent(const QObject *Component) const;
  void SetOptions(QWidget *Control, TLayoutManagerControlOptions Options);
  TLayoutManagerControl &GetControl(int Index) { return *FList.at(Index); }
  int Count() const { return static_cast<int>(FList.size()); }

  QVariant GetValueByName(const QString &Name) const { return FValues.GetValueByName(Name); }
  void SetValueByName(const QString &Name, const QVariant &Value) {
    FValues.SetValueByName(Name, Value);
  }
  TLayoutManagerValues &StoredValues() { return FValues; }
  void SetStoredValues(const TLayoutManagerValues &Values) { FValues.Assign(Values); }

  // The store outlives the manager; assigning one passes it to every entry.
  ILayoutManagerStorage *Storage() const { return FStorage; }
  void SetStorage(ILayoutManagerStorage *Value);
  bool ReadOnly() const { return FRO; }
  void SetReadOnly(bool Value) { FRO = Value; }
  bool Restoring() const { return FRestoring; }
  QWidget *Owner() const { return FOwner; }
  void SetOwner(QWidget *Value) { FOwner = Value; }

  TNotifyEvent OnBeforeRestore, OnAfterRestore, OnBeforeSave, OnAfterSave;

private:
  int Append(std::unique_ptr<TLayoutManagerControl> Entry);
  std::vector<std::unique_ptr<TLayoutManagerControl>> FList;
  ILayoutManagerStorage *FStorage = nullptr;
  QWidget *FOwner;
  TLayoutManagerValues FValues;
  bool FRestoring = false;
  bool FRO = false;
};

} // namespace glyx
