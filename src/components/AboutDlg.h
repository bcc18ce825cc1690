// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The about dialog: a small borderless modal dialog with the program's icon, name, version,
// copyright and description from its version information, and links to the maker's homepage
// and e-mail address. Opened with an update tag prefix it also runs the update check and shows
// the outcome in its status line; it never downloads anything.
#include "update/UpdateCheck.h"
#include "update/VersionInfo.h"

#include <QDialog>
#include <QPoint>

#include <memory>

class QLabel;
class QPushButton;
class QTimer;
class QWidget;

namespace glyx {

enum TLanguage { lngEn = 0, lngCz = 1 };

class TdlgAbout : public QDialog {
  Q_OBJECT
public:
  // Info: the product data shown, by default the program's own.
  TdlgAbout(QWidget *Parent, const QString &UpdateTagPrefix, TLanguage Language,
            const TVersionInfo &Info = ProgramVersionInfo());
  ~TdlgAbout() override;

  // The update check the dialog runs when it is shown; nullptr without a tag prefix.
  TUpdateCheck *UpdateCheck() const { return FUpdateCheck.get(); }

  // The controls, in the form's order.
  QWidget *Panel3, *Panel1, *Panel2;
  QPushButton *Button2;
  QLabel *lEmail, *lWWW, *lDesc, *Icon, *lProduct, *lVer, *Image1, *lUpdate, *icoWait, *icoOK,
      *icoWarn, *lCR;
  // In the middle panel: the licence and the libraries the program runs on.
  QLabel *lLicense, *lLibraries;

  void done(int Result) override;
  // Shows the licence's text in a window of its own (none when the program carries no text).
  QDialog *ShowLicenceText();

protected:
  void showEvent(QShowEvent *Event) override;
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  void BuildForm();
  void FillFromVersionInfo();
  // The middle panel as high as its lines, the form as high as its panels.
  void FitPanels();
  void ConfigureUpdateCheck(const QString &UpdateTagPrefix);
  void StartUpdateCheck();
  void ShowOutcome(QLabel *Image, const QString &Text);
  // An outcome of the check, which runs on a thread of its own, reaches the dialog (Page: the
  // page the status line links to).
  void CheckOutcome(bool Warning, const QString &Text, const std::string &Page);
  void OpenStatusLink();
  QString Homepage() const;

  TLanguage FLang;
  TVersionInfo FInfo;
  struct TOutcomeInbox;
  // Shared with the check's thread, which the dialog never waits for.
  std::shared_ptr<TUpdateCheck> FUpdateCheck;
  std::shared_ptr<TOutcomeInbox> FInbox;
  std::string FStatusPage;
  QTimer *FWaitAnimation = nullptr;
  int FWaitFrame = 0;
  bool FCheckStarted = false;
  QPoint FDragOffset;
  bool FDragging = false;
};

// Builds, fills and shows the dialog modally over Parent, then frees it.
void ShowAboutDialog(QWidget *Parent, const QString &UpdateTagPrefix, TLanguage Language);

} // namespace glyx
