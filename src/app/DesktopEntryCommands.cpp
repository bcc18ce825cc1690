// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/DesktopEntryCommands.h"

#include "app/DesktopEntryDlg.h"
#include "app/FileListPanel.h"
#include "app/FilePaths.h"
#include "desktop/IconTheme.h"
#include "desktop/PathError.h"
#include "desktop/ProgramLauncher.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <filesystem>

namespace glyx {

namespace fs = std::filesystem;

namespace {

// A file the menu can start: a Windows program, not a library or an icon file.
bool IsProgram(const QString &File) {
  // Only the ending counts, in any case: "SETUP.EXE" and "a.scr" qualify, "a.dll" and "a.exe.ico"
  // do not.
  return File.endsWith(".exe", Qt::CaseInsensitive) || File.endsWith(".scr", Qt::CaseInsensitive);
}

} // namespace

TDesktopEntryCommands::TDesktopEntryCommands(QWidget &Window, TFileListPanel &Files)
    : QObject(&Window), FWindow(Window), FFiles(Files) {
  FAdd = new QAction(tr("Add to applications menu…"), this);
  FAdd->setObjectName("pmAddToMenu");
  connect(FAdd, &QAction::triggered, this, &TDesktopEntryCommands::cmAddToMenu);
  FRemove = new QAction(tr("Remove from applications menu"), this);
  FRemove->setObjectName("pmRemoveFromMenu");
  connect(FRemove, &QAction::triggered, this, &TDesktopEntryCommands::cmRemoveFromMenu);
  // The items are brought up to date each time the file list's popup is about to open, so they
  // follow the current row without watching it.
  connect(Files.FileListPopup(), &QMenu::aboutToShow, this, &TDesktopEntryCommands::UpdateItems);
}

QString TDesktopEntryCommands::CurrentFile() const {
  const auto row = FFiles.CurrentRow();
  // Empty when the list has no current row, which both commands treat as nothing to do.
  return row ? row->FilePath : QString();
}

fs::path TDesktopEntryCommands::Applications() const {
  return ApplicationsDir.isEmpty() ? DefaultApplicationsDir() : PathOf(ApplicationsDir);
}

fs::path TDesktopEntryCommands::Theme() const {
  return ThemeDir.isEmpty() ? DefaultIconThemeDir() : PathOf(ThemeDir);
}

void TDesktopEntryCommands::UpdateItems() {
  const QString file = CurrentFile();
  // Add stays visible but is disabled for a file that is not a program, while Remove is hidden
  // when there is nothing to remove.
  FAdd->setEnabled(IsProgram(file));
  bool hasEntry = false;
  if (!file.isEmpty()) {
    try {
      // Applications() and Theme() are evaluated inside the try, so an unknown user folder hides
      // Remove just as a failed lookup does.
      hasEntry = !LaunchersOf(Applications(), Theme(), PathOf(file)).empty();
    } catch (const std::exception &) {
      // no folders of ours: nothing to remove
    }
  }
  FRemove->setVisible(hasEntry);
}

void TDesktopEntryCommands::cmAddToMenu() {
  const QString file = CurrentFile();
  if (!IsProgram(file))
    return;
  TDesktopEntryDlg dialog(file, ApplicationsDir, ThemeDir, &FWindow);
  if (OnDialogShown)
    QTimer::singleShot(0, &dialog, [this, &dialog] { OnDialogShown(dialog); });
  if (dialog.exec() == QDialog::Accepted)
    emit StatusChanged(tr("\"%1\" is in the applications menu: %2")
                           .arg(dialog.eTitle->text(), dialog.EntryFile()));
}

void TDesktopEntryCommands::cmRemoveFromMenu() {
  const QString file = CurrentFile();
  if (file.isEmpty())
    return;
  QStringList removed;
  try {
    for (const fs::path &entry :
         RemoveLaunchersOf(Applications(), Theme(), PathOf(file), [](const fs::path &) {}))
      removed << TextOf(entry);
  } catch (const TPathError &e) {
    // A path error names the path it failed on; in both cases nothing is reported as removed.
    emit StatusChanged(
        tr("The menu entry was not removed: %1: %2").arg(TextOf(e.Path()), e.what()));
    return;
  } catch (const std::exception &e) {
    emit StatusChanged(tr("The menu entry was not removed: %1").arg(e.what()));
    return;
  }
  // With no error, an empty list means the file had no entry of ours.
  emit StatusChanged(removed.isEmpty()
                         ? tr("%1 has no entry in the applications menu").arg(file)
                         : tr("Removed from the applications menu: %1").arg(removed.join(", ")));
}

} // namespace glyx
