// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/CursorThemeCommands.h"

#include "app/CursorThemeDlg.h"
#include "app/FileListPanel.h"
#include "app/FilePaths.h"
#include "desktop/CursorScheme.h"
#include "desktop/CursorTheme.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>

namespace glyx {

namespace fs = std::filesystem;

TCursorThemeCommands::TCursorThemeCommands(QWidget &Window, TFileListPanel &Files)
    : QObject(&Window), FWindow(Window), FFiles(Files) {
  FInstall = new QAction(tr("Install as cursor theme…"), this);
  FInstall->setObjectName("pmInstallCursorTheme");
  connect(FInstall, &QAction::triggered, this, &TCursorThemeCommands::cmInstallCursorTheme);
  FRemove = new QAction(tr("Remove cursor theme"), this);
  FRemove->setObjectName("pmRemoveCursorTheme");
  connect(FRemove, &QAction::triggered, this, &TCursorThemeCommands::cmRemoveCursorTheme);
  // UpdateItems runs each time the file list's popup is about to open, so the items match the
  // current row.
  connect(Files.FileListPopup(), &QMenu::aboutToShow, this, &TCursorThemeCommands::UpdateItems);
}

QString TCursorThemeCommands::ThemeSource() const {
  // Only a current .cur or .ani file, in either letter case, offers a theme, namely its folder;
  // any other row gives empty text.
  const auto row = FFiles.CurrentRow();
  if (!row || !(row->FilePath.endsWith(".cur", Qt::CaseInsensitive) ||
                row->FilePath.endsWith(".ani", Qt::CaseInsensitive)))
    return {};
  return TextOf(PathOf(row->FilePath).parent_path());
}

QString TCursorThemeCommands::InstalledName() const {
  const QString source = ThemeSource();
  if (source.isEmpty())
    return {};
  try {
    // The folder's scheme names the theme; reading it may throw, which counts as nothing
    // installed.
    const std::string name = DefaultThemeName(ReadCursorScheme(PathOf(source)));
    const fs::path themes = ThemesDir.isEmpty() ? UserIconsDir() : PathOf(ThemesDir);
    std::error_code error;
    // symlink_status does not follow links, so only a real file named CursorThemeMark counts; the
    // error_code form turns errors into false.
    if (fs::is_regular_file(fs::symlink_status(themes / name / CursorThemeMark, error)))
      return QString::fromStdString(name);
  } catch (const std::exception &) {
    // no scheme, no folder of themes: nothing to remove
  }
  return {};
}

void TCursorThemeCommands::UpdateItems() {
  // Install shows for any cursor file, and Remove only once its theme is found installed, which
  // reads the scheme each time the popup opens.
  FInstall->setVisible(!ThemeSource().isEmpty());
  FRemove->setVisible(!InstalledName().isEmpty());
}

void TCursorThemeCommands::cmInstallCursorTheme() {
  const QString source = ThemeSource();
  if (source.isEmpty())
    return;
  TCursorThemeDlg dialog(source, ThemesDir, &FWindow);
  // The zero-delay timer runs once exec has started the dialog's loop, so the hook sees the dialog
  // shown.
  if (OnDialogShown)
    QTimer::singleShot(0, &dialog, [this, &dialog] { OnDialogShown(dialog); });
  // The status names the last part of the theme folder and its full path.
  if (dialog.exec() == QDialog::Accepted)
    emit StatusChanged(
        tr("Cursor theme \"%1\" installed in %2; choose it in the desktop's settings")
            .arg(QFileInfo(dialog.ThemeFolder()).fileName(), dialog.ThemeFolder()));
}

void TCursorThemeCommands::cmRemoveCursorTheme() {
  // The name is looked up again when the command runs, so a theme no longer installed does
  // nothing.
  const QString name = InstalledName();
  if (name.isEmpty())
    return;
  try {
    const fs::path themes = ThemesDir.isEmpty() ? UserIconsDir() : PathOf(ThemesDir);
    RemoveCursorTheme(name.toStdString(), themes);
    emit StatusChanged(tr("Cursor theme \"%1\" removed").arg(name));
  } catch (const std::exception &e) {
    emit StatusChanged(
        tr("Cursor theme \"%1\" not removed: %2").arg(name, QString::fromStdString(e.what())));
  }
}

} // namespace glyx
