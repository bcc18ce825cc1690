// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The window's frame: the caption bar with the program's icon and name, which drags the window,
// maximises it on a double click and opens the system menu from its icon; the window buttons
// About, Theme, Minimise, Maximise/Restore and Close at its right; the status bar; and the colour
// themes, which paint the bars and tell the panels their colours.
#include "app/ReasonList.h"
#include "app/ThemeColors.h"
#include "components/OmniBar.h"
#include "components/layout/FlatForm.h"

#include <QObject>

class QAction;
class QMenu;

namespace glyx {

// The theme colour of the "Blue" theme, the one a first start shows.
constexpr int DefaultThemeColor = 10114859;

// The colours of the panels in a theme.
TThemeColors ThemeColorsOf(int Color);
// The palette of the program's other windows in a theme.
void ApplyApplicationPalette(const TThemeColors &Colors);

class TWindowFrame : public QObject {
  Q_OBJECT
public:
  explicit TWindowFrame(TLMFlatForm &Form);

  QWidget *CaptionBarWidget() const;
  QWidget *StatusBarWidget() const;

  // The status bar's text, drawn at once, and the process working set beside it.
  void ShowStatus(const QString &Text);
  // A text about files that were not shown; a click on it shows their list with the reasons.
  void ShowStatusList(const QString &Text, const TReasonList &List);
  const TReasonList &StatusList() const { return FStatusList; }
  void gbStat0Click();
  void ShowWorkingSet();

  // Paints the bars in a theme colour (a platform colour value) and its lighter shade, and sends
  // the panels their colours; the "Dark" theme also darkens the rest of the window.
  void SetTheme(int Color);
  // The current theme colour: the caption bar's colour.
  int ThemeColor() const;
  void cmSetTheme(const QAction *Sender);
  void ThemeMenuPopup();

  // Handlers of the caption bar and the window buttons.
  void gbCaptionMouseDown(Qt::MouseButton Button, const QPoint &At);
  void gbCaptionDblClick();
  void gbCaptionDragStarted(const QPoint &GlobalAt);
  void FormMaximize();
  void FormRestore();
  void gbWinMinClick();
  void gbWinCloseClick();
  void gbWinHelpClick();
  void gbMouseDown(TOmniBar *Sender, Qt::MouseButton Button);
  void gbMouseUp(TOmniBar *Sender);

  // The bars and the theme menu, by the names the window has always given them.
  TOmniBar *gbCaption() const { return FCaption; }
  TOmniBar *gbWinClose() const { return FClose; }
  TOmniBar *gbWinMax() const { return FMaximize; }
  TOmniBar *gbWinMin() const { return FMinimize; }
  TOmniBar *gbWinTheme() const { return FTheme; }
  TOmniBar *gbWinHelp() const { return FHelp; }
  TOmniBar *gbStat() const { return FStatusBar; }
  TOmniBar *gbStat0() const { return FStatus; }
  TOmniBar *gbStat1() const { return FWorkingSet; }
  QMenu *ThemeMenu() const { return FThemeMenu; }

signals:
  void ThemeChanged(const TThemeColors &Colors);

private:
  void BuildCaptionBar();
  void BuildThemeMenu();
  void BuildStatusBar();

  TLMFlatForm &FForm;
  TImageList ilRibbon16;
  TOmniBar *FCaption = nullptr;
  TOmniBar *FClose = nullptr;
  TOmniBar *FMaximize = nullptr;
  TOmniBar *FMinimize = nullptr;
  TOmniBar *FTheme = nullptr;
  TOmniBar *FHelp = nullptr;
  TOmniBar *FStatusBar = nullptr;
  TOmniBar *FStatus = nullptr;
  TOmniBar *FWorkingSet = nullptr;
  QMenu *FThemeMenu = nullptr;
  TReasonList FStatusList; // behind the status text
};

} // namespace glyx
