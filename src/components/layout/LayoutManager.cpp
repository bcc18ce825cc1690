// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/layout/LayoutManager.h"

#include "components/layout/LMForm.h"
#include "components/layout/LayoutManagerScreen.h"

#include <QApplication>
#include <QLayout>
#include <QMetaProperty>
#include <QSplitter>
#include <QWidget>

#include <algorithm>

namespace glyx {

namespace {

// The class name without its namespace: "Twnd_glyx_Main".
QString ClassName(const QObject &Object) {
  // Stores and restores the layout of registered objects. TLayoutManager keeps one
  // TLayoutManagerControl per object and runs them in order inside one storage update, with hooks
  // before and after and its own values last. Each entry writes under a section built from class
  // names: for a window its size, position and state, for a child widget its extent, position,
  // visibility and enablement, then its chosen properties by kind. References to other objects are
  // written as names and found again by name. Save is skipped while FRestoring marks a restore in
  // progress.
  const QString name = Object.metaObject()->className();
  // Everything up to the last colon goes, so glyx::TFoo gives TFoo; a name with no colon stays
  // whole, because lastIndexOf returns -1.
  return name.mid(name.lastIndexOf(':') + 1);
}

// The object's owner: for a widget its window, for anything else its parent.
QObject *Owner(const QObject &Object) {
  // A window has no owner, which ends the climb in SectionName; any other widget is owned by its
  // top-level window, not its direct parent, so nested widgets all share one level.
  if (Object.isWidgetType()) {
    const auto &widget = static_cast<const QWidget &>(Object);
    return widget.isWindow() ? nullptr : widget.window();
  }
  // Objects that are not widgets climb through plain parents.
  return Object.parent();
}

bool IsWindow(const QObject &Object) {
  return Object.isWidgetType() && static_cast<const QWidget &>(Object).isWindow();
}

// "640,480" as two numbers; a part that is not a number keeps its fallback.
void ParsePair(const QString &Text, int &First, int &Second) {
  const int comma = Text.indexOf(',');
  // Without a comma both values stay as they were; each half is trimmed and parsed alone, so " 640
  // ,x" sets First to 640 and keeps Second.
  if (comma < 0)
    return;
  bool ok = false;
  if (const int value = Text.left(comma).trimmed().toInt(&ok); ok)
    First = value;
  if (const int value = Text.mid(comma + 1).trimmed().toInt(&ok); ok)
    Second = value;
}

// Lays the window and everything in it out at the window's current size, so that panes
// restored next are sized within their final room.
void LayOut(QWidget &Window) {
  QList<QWidget *> widgets{&Window};
  widgets += Window.findChildren<QWidget *>(); // parents come before their children
  for (QWidget *widget : widgets) {
    // Activating a layout applies it now rather than on a later event-loop pass.
    if (QLayout *layout = widget->layout())
      layout->activate();
    // Splitters size their panes outside layouts and need their own refresh.
    if (auto *splitter = qobject_cast<QSplitter *>(widget))
      splitter->refresh();
  }
}

int StateNumber(Qt::WindowStates State) {
  // The stored numbers are 0 for normal, 1 for minimised and 2 for maximised or full screen; full
  // screen comes back as maximised.
  if (State & Qt::WindowMinimized)
    return 1;
  return State & (Qt::WindowMaximized | Qt::WindowFullScreen) ? 2 : 0;
}

Qt::WindowStates StateFromNumber(std::int64_t Number) {
  // Any other number reads as normal.
  return Number == 1 ? Qt::WindowMinimized : Number == 2 ? Qt::WindowMaximized : Qt::WindowNoState;
}

// The reference text of a component property: the object's name, with its owner's name and a
// full stop in front when that owner is not the registered component's owner.
QString ReferenceText(const QObject &Registered, const QObject *Target) {
  const QObject *owner = Owner(*Target);
  const QObject *registeredOwner = Owner(Registered);
  // A target in window Main referenced from a component in window Tools is written Main.Target;
  // within the same window (names compared without case) it is written as just Target.
  if (owner && registeredOwner &&
      owner->objectName().compare(registeredOwner->objectName(), Qt::CaseInsensitive) != 0)
    return owner->objectName() + '.' + Target->objectName();
  return Target->objectName();
}

QObject *FindReference(const QObject &Registered, const TLayoutManager &LM, const QString &Text) {
  const int dot = Text.indexOf('.');
  const QObject *owner = nullptr;
  // Without a dot, the name is looked up in the registered object's window, or, when that object
  // is itself a window, in the manager's owner.
  if (dot < 0) {
    owner = Owner(Registered);
    if (!owner)
      owner = LM.Owner();
  } else {
    const QString formName = Text.left(dot);
    // With a dot, the part before it names a top-level widget, compared without case; if several
    // match, the last one listed wins.
    for (QWidget *window : QApplication::topLevelWidgets())
      if (window->objectName().compare(formName, Qt::CaseInsensitive) == 0)
        owner = window;
  }
  if (!owner)
    return nullptr;
  const QString name = dot < 0 ? Text : Text.mid(dot + 1);
  // findChild searches all descendants, so the first object with that name anywhere under the
  // owner is taken.
  return owner->findChild<QObject *>(name);
}

} // namespace

// ---- TLayoutManagerControlLayout

QString TLayoutManagerControlLayout::LayoutSection() const {
  // For the section Twnd_glyx_Main\Splitter1, the layout's data lies in
  // Twnd_glyx_Main\Splitter1\Layout.
  return FLMC->SectionName() + "\\Layout";
}

void TLayoutManagerControlLayout::DeleteData() {
  // A layout not attached to an entry has no storage and deletes nothing.
  if (ILayoutManagerStorage *storage = FLMC ? FLMC->Storage() : nullptr) {
    TStorageClose close(*storage);
    storage->DeleteSection(LayoutSection());
  }
}

// ---- TLayoutManagerControl

TLayoutManagerControl::TLayoutManagerControl(TLayoutManager &LM, QObject *Component,
                                             const QStringList &Props,
                                             TLayoutManagerControlOptions Options)
    : FLM(LM), FComponent(Component), FPropList(Component) {
  // Options go through SetOptions so that an object that is not a widget gets none.
  SetOptions(Options);
  // Property names are kept once each regardless of case and sorted without case: Caption,
  // caption, Align gives Align, Caption.
  for (const QString &name : Props)
    if (!FProps.contains(name, Qt::CaseInsensitive))
      FProps << name;
  std::sort(FProps.begin(), FProps.end(), [](const QString &A, const QString &B) {
    return A.compare(B, Qt::CaseInsensitive) < 0;
  });
}

TLayoutManagerControl::~TLayoutManagerControl() {
  // The layout is detached before it is destroyed along with the entry.
  if (FLayout)
    FLayout->SetControl(nullptr);
}

ILayoutManagerStorage *TLayoutManagerControl::Storage() const {
  return FLM.Storage();
}

void TLayoutManagerControl::SetOptions(TLayoutManagerControlOptions Value) {
  // Options apply only to widgets; any other object saves and restores only its properties.
  FOptions = FComponent && FComponent->isWidgetType() ? Value : 0;
}

void TLayoutManagerControl::SetLayout(std::unique_ptr<TLayoutManagerControlLayout> Value) {
  // The old layout is detached before it is freed; the new one is attached, and takes its section
  // and storage from this entry.
  if (FLayout)
    FLayout->SetControl(nullptr);
  FLayout = std::move(Value);
  if (FLayout)
    FLayout->SetControl(this);
}

QString TLayoutManagerControl::SectionName() const {
  // No component gives an empty section; a window is its own section, named by its class.
  if (!FComponent)
    return {};
  const QObject *owner = Owner(*FComponent);
  if (!owner)
    return ClassName(*FComponent);
  QString section = FComponent->objectName();
  // A child is named ClassOfWindow\objectName: for widgets Owner jumps straight to the window, so
  // the loop stops after one step, while a plain object climbs its parents until a window is
  // reached, a widget on the way stepping straight to its window.
  for (; owner; owner = Owner(*owner)) {
    section = ClassName(*owner) + '\\' + section;
    if (IsWindow(*owner))
      break;
  }
  return section;
}

void TLayoutManagerControl::Save() {
  ILayoutManagerStorage *storage = Storage();
  // Without storage or a component there is nothing to write.
  if (!storage || !FComponent)
    return;
  // TStorageClose holds the storage for the length of this call; the window or widget part comes
  // first, then the properties in sorted order.
  TStorageClose close(*storage);
  storage->Open(false);
  const QString section = SectionName();
  if (FComponent->isWidgetType()) {
    auto &widget = static_cast<QWidget &>(*FComponent);
    if (widget.isWindow())
      SaveWindow(*storage, section, widget);
    else
      SaveControl(*storage, section, widget);
  }
  // Names the property list does not know are skipped.
  for (const QString &name : FProps)
    if (const TPropInfo *info = FPropList.Find(name))
      SaveProperty(*storage, section, name, *info);
}

void TLayoutManagerControl::Restore() {
  ILayoutManagerStorage *storage = Storage();
  if (!storage || !FComponent)
    return;
  TStorageClose close(*storage);
  storage->Open(true);
  const QString section = SectionName();
  if (FComponent->isWidgetType()) {
    auto &widget = static_cast<QWidget &>(*FComponent);
    // Restore mirrors Save, reading window, widget and property data in the order they were
    // written.
    if (widget.isWindow())
      RestoreWindow(*storage, section, widget);
    else
      RestoreControl(*storage, section, widget);
  }
  for (const QString &name : FProps)
    if (const TPropInfo *info = FPropList.Find(name))
      RestoreProperty(*storage, section, name, *info);
}

void TLayoutManagerControl::DeleteData() {
  if (ILayoutManagerStorage *storage = Storage()) {
    TStorageClose close(*storage);
    storage->DeleteSection(SectionName());
  }
}

void TLayoutManagerControl::SaveWindow(ILayoutManagerStorage &Storage, const QString &Section,
                                       QWidget &Window) {
  const QString screen = ScreenKey(Window);
  const Qt::WindowStates state = Window.windowState();
  // Size and position are written only in the normal state, so a maximised window keeps its last
  // normal size for the next start; their keys carry ScreenKey's text after Size or Pos.
  const bool normal = StateNumber(state) == 0;
  if ((FOptions & loSize) && normal)
    Storage.WriteString(Section, "Size" + screen,
                        QString("%1,%2").arg(Window.width()).arg(Window.height()));
  if ((FOptions & loPosition) && normal)
    Storage.WriteString(Section, "Pos" + screen, QString("%1,%2").arg(Window.x()).arg(Window.y()));
  // A minimised window leaves State as it was, so it never starts minimised.
  if ((FOptions & loState) && !(state & Qt::WindowMinimized))
    Storage.WriteInteger(Section, "State", StateNumber(state));
  if (const auto *form = qobject_cast<TLMForm *>(&Window))
    Storage.WriteBoolean(Section, "LayoutReadOnly", form->LayoutReadOnly());
}

void TLayoutManagerControl::RestoreWindow(ILayoutManagerStorage &Storage, const QString &Section,
                                          QWidget &Window) {
  const QString screen = ScreenKey(Window);
  if (FOptions & loPosition) {
    // A missing or unreadable value keeps the current position or size, through ParsePair's
    // fallbacks.
    int left = Window.x(), top = Window.y();
    ParsePair(Storage.ReadString(Section, "Pos" + screen, {}), left, top);
    Window.move(left, top);
  }
  if (FOptions & loSize) {
    int width = Window.width(), height = Window.height();
    ParsePair(Storage.ReadString(Section, "Size" + screen, {}), width, height);
    Window.resize(width, height);
  }
  // Position and size are set before the state: SetWindowState on an unmanaged form records the
  // current geometry as the one to return to, so that geometry must already be the restored one.
  if (FOptions & (loPosition | loSize))
    FitToScreen(Window);
  auto *form = qobject_cast<TLMForm *>(&Window);
  // The state is set only when one is stored, so a window never saved keeps its state.
  if ((FOptions & loState) && Storage.ValueExists(Section, "State")) {
    const auto state = StateFromNumber(Storage.ReadInteger(Section, "State", 0));
    if (form)
      form->SetWindowState(state);
    else
      Window.setWindowState(state);
  }
  if (form)
    form->SetLayoutReadOnly(Storage.ReadBoolean(Section, "LayoutReadOnly", form->LayoutReadOnly()));
  // Laid out last, at its final size and state, before the entries after it restore their panes.
  LayOut(Window);
}

void TLayoutManagerControl::SaveControl(ILayoutManagerStorage &Storage, const QString &Section,
                                        QWidget &Control) {
  if (FOptions & loSize) {
    // Child widgets store plain integers per field, not the paired strings windows use, and carry
    // no screen key.
    Storage.WriteInteger(Section, "Width", Control.width());
    Storage.WriteInteger(Section, "Height", Control.height());
  }
  if (FOptions & loPosition) {
    Storage.WriteInteger(Section, "Left", Control.x());
    Storage.WriteInteger(Section, "Top", Control.y());
  }
  if (FOptions & loState) {
    // isHidden reflects the widget's own hidden flag, so a child of a window not yet shown is
    // still saved as visible.
    Storage.WriteBoolean(Section, "Visible", !Control.isHidden());
    Storage.WriteBoolean(Section, "Enabled", Control.isEnabled());
  }
  // The attached layout saves after the widget's own values.
  if (FLayout)
    FLayout->Save();
}

void TLayoutManagerControl::RestoreControl(ILayoutManagerStorage &Storage, const QString &Section,
                                           QWidget &Control) {
  if (FOptions & loSize) {
    for (const QString name : {"Width", "Height"}) {
      // Width and Height go through the property list's setters, and each stored value falls back
      // to the current extent.
      const TPropInfo *extent = FPropList.Find(name);
      extent->Set(Control, int(Storage.ReadInteger(Section, name, extent->Get(Control).toInt())));
    }
  }
  if (FOptions & loPosition)
    Control.move(int(Storage.ReadInteger(Section, "Left", Control.x())),
                 int(Storage.ReadInteger(Section, "Top", Control.y())));
  if (FOptions & loState) {
    // Visibility and enablement fall back to the current flags when nothing is stored.
    Control.setHidden(!Storage.ReadBoolean(Section, "Visible", !Control.isHidden()));
    Control.setEnabled(Storage.ReadBoolean(Section, "Enabled", Control.isEnabled()));
  }
  if (FLayout)
    FLayout->Restore();
}

void TLayoutManagerControl::SaveProperty(ILayoutManagerStorage &Storage, const QString &Section,
                                         const QString &Name, const TPropInfo &Info) {
  const QVariant value = Info.Get(*FComponent);
  switch (Info.Kind) {
  case TPropKind::Ordinal:
    // Ordinals are written as 64-bit integers and read back into 32 bits.
    Storage.WriteInteger(Section, Name, value.toLongLong());
    break;
  case TPropKind::String:
    Storage.WriteString(Section, Name, value.toString());
    break;
  case TPropKind::Float:
    Storage.WriteFloat(Section, Name, value.toDouble());
    break;
  case TPropKind::StringList: {
    // An emptied list drops its lines, so that it stays empty at the next start.
    const QString subsection = Section + '\\' + Name;
    const QStringList lines = value.toStringList();
    // The whole subsection is deleted first, so lines from a longer earlier list cannot linger:
    // the list a, b writes Count=2, 0=a, 1=b.
    Storage.DeleteSection(subsection);
    if (lines.isEmpty())
      break;
    Storage.WriteInteger(subsection, "Count", lines.size());
    for (int i = 0; i < lines.size(); ++i)
      Storage.WriteString(subsection, QString::number(i), lines[i]);
    break;
  }
  case TPropKind::Component:
    // A reference is written as its name text; a null reference removes the value, so a later
    // restore leaves the property as it is.
    if (const QObject *target = value.value<QObject *>())
      Storage.WriteString(Section, Name, ReferenceText(*FComponent, target));
    else
      Storage.DeleteValue(Section, Name);
    break;
  }
}

void TLayoutManagerControl::RestoreProperty(ILayoutManagerStorage &Storage, const QString &Section,
                                            const QString &Name, const TPropInfo &Info) {
  const QVariant current = Info.Get(*FComponent);
  switch (Info.Kind) {
  case TPropKind::Ordinal:
    Info.Set(*FComponent,
             static_cast<std::int32_t>(Storage.ReadInteger(Section, Name, current.toLongLong())));
    break;
  case TPropKind::String:
    // Each read falls back to the property's current value, so a missing key changes nothing.
    Info.Set(*FComponent, Storage.ReadString(Section, Name, current.toString()));
    break;
  case TPropKind::Float:
    Info.Set(*FComponent, Storage.ReadFloat(Section, Name, current.toDouble()));
    break;
  case TPropKind::StringList: {
    const QString subsection = Section + '\\' + Name;
    QStringList lines = current.toStringList();
    // A Count of 0, or none stored, reads no lines.
    const auto count = Storage.ReadInteger(subsection, "Count", 0);
    for (std::int64_t i = 0; i < count; ++i)
      lines << Storage.ReadString(subsection, QString::number(i), {});
    Info.Set(*FComponent, lines);
    break;
  }
  case TPropKind::Component: {
    const QString text = Storage.ReadString(Section, Name, {});
    QObject *target = text.isEmpty() ? nullptr : FindReference(*FComponent, FLM, text);
    // A name that finds nothing, or an object not of the property's class, leaves the property
    // unchanged.
    if (target && target->metaObject()->inherits(Info.ComponentClass))
      Info.Set(*FComponent, QVariant::fromValue(target));
    break;
  }
  }
}

// ---- TLayoutManager

TLayoutManager::~TLayoutManager() {
  // The hooks capture the owning form, so they are cleared before the entries go; Clear(false)
  // keeps the stored data.
  OnBeforeRestore = OnAfterRestore = OnBeforeSave = OnAfterSave = nullptr;
  Clear(false);
}

int TLayoutManager::Append(std::unique_ptr<TLayoutManagerControl> Entry) {
  FList.push_back(std::move(Entry));
  // Returns the new entry's index, which is the last one.
  return Count() - 1;
}

int TLayoutManager::Add(QObject *Component, const QStringList &Props) {
  // A null or already registered object gives -1 and adds nothing.
  if (!Component || FindComponent(Component) >= 0)
    return -1;
  // Plain objects get no options; only their properties are stored.
  return Append(std::make_unique<TLayoutManagerControl>(*this, Component, Props, 0));
}

int TLayoutManager::Add(QWidget *Control, const QStringList &Props,
                        TLayoutManagerControlOptions Options, TLayoutClass LayoutClass) {
  if (!Control || FindComponent(Control) >= 0)
    return -1;
  auto entry = std::make_unique<TLayoutManagerControl>(*this, Control, Props, Options);
  if (LayoutClass) {
    entry->SetLayout(LayoutClass());
    // The layout's SaveDefault is skipped when the manager is read-only.
    if (!FRO)
      entry->Layout()->SaveDefault(false);
  }
  return Append(std::move(entry));
}

void TLayoutManager::Delete(QObject *Component) {
  const int index = FindComponent(Component);
  if (index >= 0)
    FList.erase(FList.begin() + index); // the entry detaches its layout
}

void TLayoutManager::Clear(bool DeleteStoredData) {
  if (DeleteStoredData)
    for (const auto &entry : FList)
      entry->DeleteData();
  FList.clear();
}

void TLayoutManager::Restore() {
  FRestoring = true;
  // TDone clears FRestoring whenever Restore leaves, a throw included, so a failed restore does
  // not block every later Save.
  struct TDone {
    bool &Flag;
    ~TDone() { Flag = false; }
  } done{FRestoring};
  // Entries and the manager's own values are read under one storage update, and Commit is reached
  // only if none of them threw; OnAfterRestore runs after the commit, so a throw skips it, and
  // TLMForm raises it itself in that case.
  TStorageUpdate update(FStorage);
  if (OnBeforeRestore)
    OnBeforeRestore(*this);
  for (const auto &entry : FList)
    entry->Restore();
  if (FStorage)
    FValues.Restore(*FStorage);
  update.Commit();
  if (OnAfterRestore)
    OnAfterRestore(*this);
}

void TLayoutManager::Save() {
  // Nothing is written in read-only mode or while a restore runs, so the restore's own moves are
  // not saved back.
  if (FRO || FRestoring)
    return;
  TStorageUpdate update(FStorage);
  if (OnBeforeSave)
    OnBeforeSave(*this);
  for (const auto &entry : FList)
    entry->Save();
  if (FStorage)
    FValues.Save(*FStorage);
  update.Commit();
  if (OnAfterSave)
    OnAfterSave(*this);
}

void TLayoutManager::DeleteData() {
  if (!FStorage)
    return;
  TStorageUpdate update(FStorage);
  for (const auto &entry : FList)
    entry->DeleteData();
  FStorage->DeleteSection(FValues.Section());
  // The storage is closed before the update is committed.
  FStorage->Close();
  update.Commit();
}

void TLayoutManager::Restore(QObject *Component) {
  if (const int index = FindComponent(Component); index >= 0)
    FList[index]->Restore();
}

void TLayoutManager::Save(QObject *Component) {
  // Saving one entry checks read-only mode but not FRestoring.
  if (FRO)
    return;
  if (const int index = FindComponent(Component); index >= 0)
    FList[index]->Save();
}

void TLayoutManager::DeleteData(QObject *Component) {
  if (const int index = FindComponent(Component); index >= 0)
    FList[index]->DeleteData();
}

int TLayoutManager::FindComponent(const QObject *Component) const {
  // A linear search by pointer; -1 when absent, which every caller treats as not registered.
  for (int i = 0; i < Count(); ++i)
    if (FList[i]->Component() == Component)
      return i;
  return -1;
}

void TLayoutManager::SetOptions(QWidget *Control, TLayoutManagerControlOptions Options) {
  // A null or unregistered control is ignored.
  if (const int index = FindComponent(Control); Control && index >= 0)
    FList[index]->SetOptions(Options);
}

void TLayoutManager::SetStorage(ILayoutManagerStorage *Value) {
  if (Value == FStorage)
    return;
  // The old storage is closed before it is let go; passing the same storage again does nothing.
  if (FStorage)
    FStorage->Close();
  FStorage = Value;
}

} // namespace glyx
