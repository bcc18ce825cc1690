// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The window lists and searches on worker threads; a benchmark that drives it waits here.
#include "app/FileListPanel.h"
#include "app/IconViewPanel.h"
#include "app/MainWindow.h"

#include <QApplication>
#include <QEventLoop>

namespace glyx {

// Runs events until the start-up listing and the listing or search that runs have ended.
inline void WaitForListing(Twnd_glyx_Main &Window) {
  while (!Window.StartupDone() || Window.Files().Searching() || Window.IconView().Filling())
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QApplication::processEvents();
}

} // namespace glyx
