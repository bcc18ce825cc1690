// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The file list's "Install as cursor theme…" and "Remove cursor theme": the folder of the
// current file, when it is a Windows cursor theme (an INF, or .cur and .ani files), made a cursor
// theme of the desktop as glyx cursor-theme does, and taken away again.
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QWidget;

namespace glyx {

class TCursorThemeDlg;
class TFileListPanel;

class TCursorThemeCommands : public QObject {
  Q_OBJECT
public:
  TCursorThemeCommands(QWidget &Window, TFileListPanel &Files);

  QAction *pmInstallCursorTheme() const { return FInstall; }
  QAction *pmRemoveCursorTheme() const { return FRemove; }

  // Where themes go (empty: the user's own icon folder); tests point it elsewhere.
  QString ThemesDir;
  // Called with the dialog before it shows (tests fill it in and close it).
  std::function<void(TCursorThemeDlg &)> OnDialogShown;

  void cmInstallCursorTheme();
  void cmRemoveCursorTheme();

signals:
  void StatusChanged(const QString &Text);

private:
  void UpdateItems();
  // The current file's folder when it holds cursor files; empty otherwise.
  QString ThemeSource() const;
  // The theme of ours that ThemeSource would be installed as; empty when there is none.
  QString InstalledName() const;

  QWidget &FWindow;
  TFileListPanel &FFiles;
  QAction *FInstall = nullptr;
  QAction *FRemove = nullptr;
};

} // namespace glyx
