// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/WindowTour.h"

#include "app/IconViewPanel.h"
#include "gui/GuiTestHelpers.h"
#include "support/IcoBuilder.h"
#include "support/IconResources.h"
#include "support/TestFiles.h"

#include <QTest>

namespace glyx {
using namespace test;

TWindowTour::TWindowTour() {
  // The module holds two icon groups, MAIN with two images and SECOND with one, so the main window
  // has thumbnails and captions to show.
  const std::filesystem::path module =
      WriteFile(FTree.Path("tour.exe"),
                IconModule({{u"MAIN", {BitmapImage(16, 16, 4, 1), BitmapImage(32, 32, 8, 2)}},
                            {u"SECOND", {BitmapImage(32, 32, 32, 3)}}}));
  // Texts the file itself brings in; the translation tests remove them from a text before they
  // look for untranslated words.
  FFileTexts << Q(module) << "tour.exe" << Q(FTree.Root()) << "MAIN"
             << "SECOND";
  FMain = StartWindow({module}, QSize(1000, 700));
  // The first thumbnail has to be chosen so that Return on the grid has an icon to act on.
  ClickThumbnail(FMain->IconView(), 0);
  QTest::keyClick(FMain->IconView().Grid(), Qt::Key_Return); // the preview
  Pump();

  // The colour dialog takes this 32-pixel icon and shows its image 0.
  LoadIcon(FIcon, IcoBuilder().AddBitmap(32, 32, 32).Build());
  FColor = std::make_unique<Tdlg_glyx_Color>(FIcon, 0, true);
  FColor->show();
  FAbout = std::make_unique<TdlgAbout>(nullptr, "", lngEn);
  FAbout->show();
  FDesktopEntry = std::make_unique<TDesktopEntryDlg>(Q(module), Q(FTree.AddFolder("apps")),
                                                     Q(FTree.AddFolder("theme")));
  FDesktopEntry->show();
  Pump();
}

TWindowTour::~TWindowTour() = default;

bool TWindowTour::ActivateMain() {
  // The other windows are hidden first so that none of them can keep activation from the main
  // window.
  for (QWidget *window : Windows())
    if (window != FMain.get())
      window->hide();
  FMain->activateWindow();
  return QTest::qWaitForWindowActive(FMain.get());
}

std::vector<QWidget *> TWindowTour::Windows() const {
  std::vector<QWidget *> windows{FMain.get(), FColor.get(), FAbout.get(), FDesktopEntry.get()};
  // The preview is listed only when the main window has one open.
  if (FMain->Preview())
    windows.push_back(FMain->Preview());
  return windows;
}

} // namespace glyx
