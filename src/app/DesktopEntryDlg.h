// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// "Add to applications menu…": a Windows program's menu entry with its name, its icon (one of
// the file's), the command that runs it and its Wine prefix, prefilled as glyx desktop-entry
// fills them in; OK installs the icon and writes the entry as that command does.
#include "components/ThumbnailCache.h"

#include <QDialog>
#include <QString>
#include <QThreadPool>

#include <atomic>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace glyx {

class TDesktopEntryDlg : public QDialog {
  Q_OBJECT
public:
  // The dialog for Program; the entry goes into ApplicationsDir and the icon into the icon theme
  // ThemeDir (empty: the user's own folders).
  TDesktopEntryDlg(const QString &Program, const QString &ApplicationsDir, const QString &ThemeDir,
                   QWidget *Owner = nullptr);
  ~TDesktopEntryDlg() override;

  QLineEdit *eTitle = nullptr;
  // The file's icons; each item's data is the icon's position. The items, their sizes and
  // their pictures are filled in beside the dialog, which shows at once.
  QComboBox *cbIcon = nullptr;
  QLineEdit *eRunner = nullptr;
  QLineEdit *ePrefix = nullptr;
  QToolButton *bPrefix = nullptr; // chooses the prefix's folder
  QLabel *lEntry = nullptr;       // where the entry goes
  QPushButton *bOK = nullptr;
  QPushButton *bCancel = nullptr;

  // Installs the icon and writes the entry as chosen; false and the reason when that fails.
  bool AddToMenu(QString *Error);
  // The entry written by the last AddToMenu that succeeded.
  QString EntryFile() const { return FEntryFile; }

  // OK: adds the entry and closes; a failure is shown and the dialog stays open.
  void accept() override;

private:
  // Runs on FReader: lists the file's icons with their sizes.
  void DescribeIcons();
  void AddIconItems(int Count);
  TThumbnailKey PictureKey(int Index) const;
  void PictureReady(const TThumbnailKey &Key);
  void ChoosePrefix();

  QString FProgram, FApplicationsDir, FThemeDir, FId, FEntryFile;
  qint64 FStamp = 0;
  TThumbnailCache FPictures;
  QThreadPool FReader;
  std::atomic<bool> FClosing = false;
};

} // namespace glyx
