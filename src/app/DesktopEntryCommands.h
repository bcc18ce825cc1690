// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The file list's "Add to applications menu…" and "Remove from applications menu": a Windows
// program's menu entry with its icon, made and taken away as glyx desktop-entry does.
#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>

class QAction;
class QWidget;

namespace glyx {

class TDesktopEntryDlg;
class TFileListPanel;

class TDesktopEntryCommands : public QObject {
  Q_OBJECT
public:
  // Window owns the dialog; the window puts the items into the popup of Files, whose current
  // file they act on.
  TDesktopEntryCommands(QWidget &Window, TFileListPanel &Files);

  QAction *pmAddToMenu() const { return FAdd; }
  QAction *pmRemoveFromMenu() const { return FRemove; }

  // Where entries and icons go (empty: the user's own folders); tests point them elsewhere.
  QString ApplicationsDir;
  QString ThemeDir;

  // Opens the dialog for the file list's current file, when it is a program (.exe, .scr).
  void cmAddToMenu();
  // Removes the entries of ours that start the current file, and their icons.
  void cmRemoveFromMenu();
  // Called with the dialog before it shows (tests fill it in and close it).
  std::function<void(TDesktopEntryDlg &)> OnDialogShown;

signals:
  void StatusChanged(const QString &Text);

private:
  // Offers "Add to applications menu…" for a program and "Remove from applications menu" for a
  // file that has an entry of ours (asked of the theme's install records: cheap enough for the
  // popup).
  void UpdateItems();
  // The folders of entries and icons (raise an error when the user's own are unknown).
  std::filesystem::path Applications() const;
  std::filesystem::path Theme() const;
  QString CurrentFile() const;

  QWidget &FWindow;
  TFileListPanel &FFiles;
  QAction *FAdd = nullptr;
  QAction *FRemove = nullptr;
};

} // namespace glyx
