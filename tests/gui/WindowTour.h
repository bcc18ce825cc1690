// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Opens every window the program shows on a small module of two icons, for the tests that look
// at all of them at once (translation, accessibility): the main window with a thumbnail chosen,
// its menus, the preview, the colour dialog, the about box and the desktop-entry dialog.
#include "app/ColorDlg.h"
#include "app/DesktopEntryDlg.h"
#include "app/IconPreview.h"
#include "app/MainWindow.h"
#include "components/AboutDlg.h"
#include "icons/KIcon.h"
#include "support/TempTree.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace glyx {

class TWindowTour {
public:
  TWindowTour();
  ~TWindowTour();

  // The top-level widgets of the tour; the menus are the main window's children.
  std::vector<QWidget *> Windows() const;
  Twnd_glyx_Main &Main() { return *FMain; }
  // Hides the other windows and makes the main window the active one (false when it does not
  // become active).
  bool ActivateMain();
  // The texts that come from the files: file names, paths, icon captions.
  const QStringList &FileTexts() const { return FFileTexts; }

private:
  test::TempTree FTree;
  TKIcon FIcon;
  QStringList FFileTexts;
  std::unique_ptr<Twnd_glyx_Main> FMain;
  std::unique_ptr<Tdlg_glyx_Color> FColor;
  std::unique_ptr<TdlgAbout> FAbout;
  std::unique_ptr<TDesktopEntryDlg> FDesktopEntry;
};

} // namespace glyx
