// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The properties of an object that a layout manager can keep: the readable and writable
// properties of its class in Qt's property system whose type can be stored (integers,
// enumerations and flags, Booleans, characters, strings, floats, string lists and references to
// other objects), plus, for a widget, "Width" and "Height" (inside a splitter they size the
// splitter's pane) and "Text" for a widget whose user property is its text (a combo box's
// current text).
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class QObject;
struct QMetaObject;

namespace glyx {

enum class TPropKind { Ordinal, String, Float, StringList, Component };

struct TPropInfo {
  QString Name;
  TPropKind Kind;
  std::function<QVariant(const QObject &)> Get;
  std::function<void(QObject &, const QVariant &)> Set;
  const QMetaObject *ComponentClass = nullptr; // the class a Component property refers to
};

class TPropInfoList {
public:
  explicit TPropInfoList(const QObject *Component);
  int Count() const { return static_cast<int>(FList.size()); }
  // Compares names without regard to case; nullptr when there is no such property.
  const TPropInfo *Find(const QString &Name) const;

private:
  std::vector<TPropInfo> FList; // sorted by name
};

} // namespace glyx
