// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// SIGTERM, SIGINT and SIGHUP end the window as Ctrl+Q does: the handler only wakes the event loop
// (through a socket pair), which then closes the window, so that the layout is saved and the
// window's temporary files (the drag folder) are removed as on any other close.
#include <QObject>

#include <functional>

class QSocketNotifier;

namespace glyx {

class TQuitOnSignal : public QObject {
  Q_OBJECT
public:
  // Quit runs on the event loop's thread when one of the signals arrives.
  explicit TQuitOnSignal(std::function<void()> Quit, QObject *Parent = nullptr);
  ~TQuitOnSignal() override;

private:
  std::function<void()> FQuit;
  QSocketNotifier *FNotifier = nullptr;
};

} // namespace glyx
