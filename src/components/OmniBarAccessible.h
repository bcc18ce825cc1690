// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What assistive technology learns of an omni bar: a button (with a menu when it drops one down)
// that can be pressed, or else a text, named by its accessible name or its caption.
class QAccessibleInterface;
class QObject;
class QString;

namespace glyx {

// The accessibility factory for TOmniBar (QAccessible::installFactory).
QAccessibleInterface *OmniBarAccessibleFactory(const QString &ClassName, QObject *Object);

} // namespace glyx
