// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/layout/LayoutManagerProps.h"

#include <QMetaProperty>
#include <QScreen>
#include <QSplitter>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace glyx {

namespace {

std::optional<TPropKind> KindOf(const QMetaProperty &Property) {
  if (Property.isEnumType())
    return TPropKind::Ordinal;
  const QMetaType type = Property.metaType();
  if (type.flags() & QMetaType::PointerToQObject)
    return TPropKind::Component;
  switch (type.id()) {
  case QMetaType::Bool:
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Short:
  case QMetaType::UShort:
  case QMetaType::Long:
  case QMetaType::ULong:
  case QMetaType::SChar:
  case QMetaType::UChar:
    return TPropKind::Ordinal;
  case QMetaType::Char:
  case QMetaType::QChar:
  case QMetaType::QString:
  case QMetaType::QByteArray:
    return TPropKind::String;
  case QMetaType::Float:
  case QMetaType::Double:
    return TPropKind::Float;
  case QMetaType::QStringList:
    return TPropKind::StringList;
  default:
    return std::nullopt;
  }
}

TPropInfo FromMeta(const QString &Name, const QMetaProperty &Property, TPropKind Kind) {
  return {Name, Kind, [Property](const QObject &Object) { return Property.read(&Object); },
          [Property](QObject &Object, const QVariant &Value) { Property.write(&Object, Value); },
          Kind == TPropKind::Component ? Property.metaType().metaObject() : nullptr};
}

// The widget whose size a splitter sets for Control along Orientation: Control itself or the
// ancestor that is the splitter's pane; nullptr outside a splitter.
QWidget *SplitterPane(QWidget &Control, Qt::Orientation Orientation) {
  for (QWidget *pane = &Control; pane && !pane->isWindow(); pane = pane->parentWidget())
    if (const auto *splitter = qobject_cast<QSplitter *>(pane->parentWidget());
        splitter && splitter->orientation() == Orientation)
      return pane;
  return nullptr;
}

int Extent(const QWidget &Control, Qt::Orientation Orientation) {
  return Orientation == Qt::Horizontal ? Control.width() : Control.height();
}

// Gives Control the extent; inside a splitter its pane grows or shrinks and the neighbouring
// pane gives or takes the difference.
// The least a pane keeps of its extent, so that a stored size never squeezes it to nothing.
int LeastExtent(const QWidget &Pane, Qt::Orientation Orientation) {
  constexpr int Floor = 24;
  return Orientation == Qt::Horizontal
             ? std::max({Pane.minimumWidth(), Pane.minimumSizeHint().width(), Floor})
             : std::max({Pane.minimumHeight(), Pane.minimumSizeHint().height(), Floor});
}

// Sets a control's extent from a stored value, kept within what the screen and a splitter's
// neighbouring pane allow.
void SetExtent(QWidget &Control, Qt::Orientation Orientation, qlonglong Value) {
  if (QWidget *pane = SplitterPane(Control, Orientation)) {
    auto *splitter = static_cast<QSplitter *>(pane->parentWidget());
    QList<int> sizes = splitter->sizes();
    const int index = splitter->indexOf(pane);
    if (sizes.size() > 1) {
      const int neighbour = index + 1 < sizes.size() ? index + 1 : index - 1;
      const int total = sizes[index] + sizes[neighbour];
      const int least = std::min(LeastExtent(*pane, Orientation), total);
      const int most =
          std::max(least, total - LeastExtent(*splitter->widget(neighbour), Orientation));
      const qlonglong wanted = Value + Extent(*pane, Orientation) - Extent(Control, Orientation);
      const int size = int(std::clamp<qlonglong>(wanted, least, most));
      sizes[neighbour] += sizes[index] - size;
      sizes[index] = size;
      splitter->setSizes(sizes);
      return;
    }
  }
  const QScreen *screen = Control.screen();
  const QSize room = screen ? screen->availableGeometry().size() : QSize(4096, 4096);
  if (Orientation == Qt::Horizontal)
    Control.resize(int(std::clamp<qlonglong>(Value, 0, room.width())), Control.height());
  else
    Control.resize(Control.width(), int(std::clamp<qlonglong>(Value, 0, room.height())));
}

TPropInfo ExtentProperty(const QString &Name, Qt::Orientation Orientation) {
  return {Name, TPropKind::Ordinal,
          [Orientation](const QObject &Object) {
            return QVariant(Extent(static_cast<const QWidget &>(Object), Orientation));
          },
          [Orientation](QObject &Object, const QVariant &Value) {
            SetExtent(static_cast<QWidget &>(Object), Orientation, Value.toLongLong());
          }};
}

bool HasName(const std::vector<TPropInfo> &List, const QString &Name) {
  return std::any_of(List.begin(), List.end(), [&](const TPropInfo &Info) {
    return Info.Name.compare(Name, Qt::CaseInsensitive) == 0;
  });
}

} // namespace

TPropInfoList::TPropInfoList(const QObject *Component) {
  if (!Component)
    return;
  const QMetaObject *meta = Component->metaObject();
  for (int i = 0; i < meta->propertyCount(); ++i) {
    const QMetaProperty property = meta->property(i);
    if (!property.isReadable() || !property.isWritable())
      continue;
    if (const auto kind = KindOf(property))
      FList.push_back(FromMeta(property.name(), property, *kind));
  }
  if (Component->isWidgetType()) {
    // Qt's own width and height are read-only.
    FList.push_back(ExtentProperty("Width", Qt::Horizontal));
    FList.push_back(ExtentProperty("Height", Qt::Vertical));
    const QMetaProperty user = meta->userProperty();
    if (!HasName(FList, "Text") && user.isWritable() && user.metaType().id() == QMetaType::QString)
      FList.push_back(FromMeta("Text", user, TPropKind::String));
  }
  std::sort(FList.begin(), FList.end(), [](const TPropInfo &A, const TPropInfo &B) {
    return A.Name.compare(B.Name, Qt::CaseInsensitive) < 0;
  });
}

const TPropInfo *TPropInfoList::Find(const QString &Name) const {
  for (const TPropInfo &info : FList)
    if (info.Name.compare(Name, Qt::CaseInsensitive) == 0)
      return &info;
  return nullptr;
}

} // namespace glyx
