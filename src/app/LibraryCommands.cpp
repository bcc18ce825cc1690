// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/LibraryCommands.h"

#include "app/CommandErrors.h"
#include "app/CountedNoun.h"
#include "app/FileListPanel.h"
#include "app/FilePaths.h"
#include "app/IconImages.h"
#include "app/IconViewPanel.h"
#include "app/SameFile.h"
#include "app/ScopeExit.h"
#include "app/SelectedAllMenu.h"
#include "icons/IconCaptions.h"
#include "icons/KIcon.h"
#include "platform/qt/MessageDialogs.h"
#include "platform/win/DataModule.h"
#include "resources/IconLibrary.h"
#include "resources/ResourceModule.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <optional>

namespace glyx {

namespace {

// Builds of fewer sources than this run on the window's thread under an hourglass; from this count
// on they run on a worker behind a progress dialog. For example, 49 icons take the hourglass path
// and 50 show the dialog.
constexpr std::size_t ProgressFromIcons = 50; // smaller builds take a moment and show none
// The interval of the ticker that refreshes the dialog's label and value and re-emits
// LibraryProgress while the worker builds.
constexpr qint64 ProgressIntervalMs = 30;     // the window runs its events this often
// With 14 left-out lines, ListedLines writes the first 10 and then "... and 4 more".
constexpr std::size_t LeftOutListed = 10;     // left-out icons the closing box names

QString FileNamePart(const QString &Path) {
  return QFileInfo(Path).fileName();
}

// 23552 -> "23,552", grouped with the user's thousands separator.
QString GroupedNumber(qint64 Value) {
  QLocale locale;
  // Clearing OmitGroupSeparator makes the separator appear even where the locale's default options
  // would leave it out.
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  return locale.toString(Value);
}

// Only the file-name part of the source's path is shown, for example "Folder (shell32.dll, icon
// 3)".
QString Describe(const TLibrarySource &Source) {
  return TLibraryCommands::tr("%1 (%2, icon %3)")
      .arg(QString::fromStdU16String(Source.Caption),
           QString::fromStdString(Source.FileName.filename().string()))
      .arg(Source.IconIndex);
}

// The ", PNG" suffix is added only for PNG images; bitmap images end with the bit count.
QString DescribeImage(const TLeftOutImage &Image) {
  return TLibraryCommands::tr("%1: image %2x%3, %4 bits%5")
      .arg(Describe(Image.Source))
      .arg(Image.Width)
      .arg(Image.Height)
      .arg(Image.BitCount)
      .arg(Image.Png ? ", PNG" : "");
}

// Heading, then the first LeftOutListed lines and how many more there are.
QString ListedLines(const QString &Heading, const QStringList &Lines) {
  // The text starts with a line break, so each section is appended below what the closing message
  // already holds.
  QString text = "\n" + Heading + ":";
  for (qsizetype i = 0; i < Lines.size() && i < static_cast<qsizetype>(LeftOutListed); ++i)
    text += "\n" + Lines[i];
  if (Lines.size() > static_cast<qsizetype>(LeftOutListed))
    text += "\n" + TLibraryCommands::tr("... and %n more", nullptr,
                                        static_cast<int>(Lines.size() - LeftOutListed));
  return text;
}

// "Library a.icl saved: 23,552 bytes", the icons saved, those left out with the reason and the
// images the classic rule left out. With no icon added nothing was written: "Library a.icl not
// saved: no icon could be added."
QString ClosingMessage(const QString &Filename, const TLibraryResult &Result) {
  const QFileInfo file(Filename);
  // The size is read from the file on disk after the build; when the file is absent, -1 is
  // formatted instead.
  QString text = Result.IconsAdded == 0
                     ? TLibraryCommands::tr("Library %1 not saved: no icon could be added.")
                           .arg(file.fileName())
                     : TLibraryCommands::tr("Library %1 saved: %2 bytes\n%3 saved.")
                           .arg(file.fileName(), GroupedNumber(file.exists() ? file.size() : -1),
                                Counted(Result.IconsAdded, CountedIcons));
  QStringList icons, images;
  for (const TLeftOutIcon &icon : Result.LeftOut)
    icons << Describe(icon.Source) + ": " + QString::fromStdString(icon.Reason);
  for (const TLeftOutImage &image : Result.ImagesLeftOut)
    images << DescribeImage(image);
  // Each section appears only when it has lines, so a clean build shows only the saved line.
  if (!icons.isEmpty())
    text += ListedLines(
        TLibraryCommands::tr("%n icon(s) left out", nullptr, static_cast<int>(icons.size())),
        icons);
  if (!images.isEmpty())
    text += ListedLines(TLibraryCommands::tr("%n image(s) left out (classic library)", nullptr,
                                             static_cast<int>(images.size())),
                        images);
  return text;
}

} // namespace

// Builds two Selected/All menus, one for the file list and one for the view. The action that fired
// is passed on, and ActsOnAll decides between all icons and the selected ones. The remove action's
// visibility is set again each time the view's popup is about to show.
TLibraryCommands::TLibraryCommands(QWidget &Window, TFileListPanel &Files, TIconViewPanel &View)
    : QObject(&Window), LibraryDialogs(StandardLibraryDialogs()), FWindow(Window), FFiles(Files),
      FView(View) {
  const TSelectedAllMenu list =
      NewSelectedAllMenu(tr("Save to library"), &Window, this,
                         [this](const QAction *Sender) { cmICLFromList(Sender); });
  FListMenu = list.Menu;
  FFromListSelected = list.Selected;
  FFromListAll = list.All;
  const TSelectedAllMenu view =
      NewSelectedAllMenu(tr("Save to library"), &Window, this,
                         [this](const QAction *Sender) { cmICLFromView(Sender); });
  FViewMenu = view.Menu;
  FFromViewSelected = view.Selected;
  FFromViewAll = view.All;
  FRemoveFromICL = new QAction(tr("Remove from library"), this);
  connect(FRemoveFromICL, &QAction::triggered, this, [this] { cmRemoveFromICL(); });
  connect(View.IconListPopup(), &QMenu::aboutToShow, this, [this] { ShowRemoveFromICL(); });
}

// Collects the distinct files of the selected shown icons. The action is visible only when there
// is at least one such file and every one of them holds only library resources, so an empty
// selection hides it. Each file is opened as a data module every time the popup opens.
void TLibraryCommands::ShowRemoveFromICL() {
  QSet<QString> files;
  for (const int position : FView.Positions(true))
    files.insert(FView.Model().FileOf(position));
  FRemoveFromICL->setVisible(!files.isEmpty() &&
                             std::all_of(files.begin(), files.end(), &IsIconLibrary));
}

TLibraryCommands::TLibraryDialogs TLibraryCommands::StandardLibraryDialogs() {
  return {
      [this] {
        // An empty string stands for a cancelled file dialog, and SaveToLibrary stops on it.
        return sdICL().exec() == QDialog::Accepted ? sdICL().selectedFiles().value(0) : "";
      },
      [](const QString &Text) { return ShowConfirmation(Text); },
      [](const QString &Text) { ShowInformation(Text); },
      [this](const QString &Text) { ShowErrorText(&FWindow, Text); },
      [this](const QString &Text) {
        // Plain text keeps file names from being read as markup. "Add to it" is the default button
        // and Cancel the escape button, and any close that clicks neither Replace nor Add maps to
        // elCancel.
        QMessageBox box(QMessageBox::Question, tr("Save to library"), Text, QMessageBox::NoButton,
                        &FWindow);
        box.setTextFormat(Qt::PlainText);
        QPushButton *replace = box.addButton(tr("Replace"), QMessageBox::DestructiveRole);
        QPushButton *add = box.addButton(tr("Add to it"), QMessageBox::AcceptRole);
        QPushButton *cancel = box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(add);
        box.setEscapeButton(cancel);
        box.exec();
        return box.clickedButton() == replace ? elReplace
               : box.clickedButton() == add   ? elAddToIt
                                              : elCancel;
      },
  };
}

QString TLibraryCommands::ExistingLibraryQuestion(const QString &Filename) {
  return tr("The library %1 exists already.\n\n\"Replace\" makes it a new library of the "
            "chosen icons, \"Add to it\" adds them to the icons it holds. Its present state "
            "is kept as a backup either way.")
      .arg(FileNamePart(Filename));
}

// The dialog is made once and reused, so it keeps its folder between saves; StartFolder is
// consulted only when it is created.
QFileDialog &TLibraryCommands::sdICL() {
  if (!FICLDialog) {
    FICLDialog = new QFileDialog(&FWindow, tr("Save to library"));
    FICLDialog->setObjectName("sdICL");
    FICLDialog->setAcceptMode(QFileDialog::AcceptSave);
    FICLDialog->setFileMode(QFileDialog::AnyFile);
    FICLDialog->setDefaultSuffix("icl");
    FICLDialog->setNameFilters({tr("Icon libraries (*.icl *.dll)"), tr("All files (*)")});
    // An existing library is asked about by the command: overwrite or update.
    FICLDialog->setOption(QFileDialog::DontConfirmOverwrite);
    if (StartFolder)
      FICLDialog->setDirectory(StartFolder()); // later, where the last library went
  }
  return *FICLDialog;
}

bool TLibraryCommands::IsIconLibrary(const QString &FileName) {
  // A file that cannot be loaded as a data module counts as no library.
  const DataModule module(PathOf(FileName));
  return module && HoldsOnlyLibraryResources(module.Handle());
}

void TLibraryCommands::cmICLFromList(const QAction *Sender) {
  // An action that does not act on all icons means only the selected rows.
  SaveToLibrary(!ActsOnAll(Sender), false);
}

void TLibraryCommands::cmICLFromView(const QAction *Sender) {
  SaveToLibrary(!ActsOnAll(Sender), true);
}

// FLibraryBusy keeps a second save from starting while one runs, for instance when the action
// fires again while the progress dialog's event loop is turning; the ScopeExit clears the flag on
// every return path, early returns and exceptions included.
void TLibraryCommands::SaveToLibrary(bool OnlySelected, bool FromView) {
  if (FLibraryBusy)
    return;
  FLibraryBusy = true;
  const ScopeExit idle([this] { FLibraryBusy = false; });
  const QString filename = LibraryDialogs.ChooseFile();
  if (filename.isEmpty())
    return;
  const QFileInfo file(filename);
  const QString failed = tr("Library %1 not saved: ").arg(file.fileName());
  // The name exists but is not a regular file, a folder for example; nothing is attempted.
  if (file.exists() && !file.isFile()) {
    LibraryDialogs.ShowError(failed + tr("%1 is not a regular file.").arg(filename));
    return;
  }
  // A replaced library is written in full before it takes the old one's place.
  const TExistingLibrary existing =
      file.exists() ? LibraryDialogs.AskExisting(ExistingLibraryQuestion(filename)) : elReplace;
  if (existing == elCancel)
    return;
  const bool overwrite = existing == elReplace;
  std::optional<TLibraryResult> result;
  // ELibrarySourceError is caught first so that the unreadable file's name appears in the message;
  // it only gets here once BuildLibrary rethrows.
  try {
    result = FromView ? CreateICLFromView(filename, OnlySelected, overwrite)
                      : CreateICLFromList(filename, OnlySelected, overwrite);
  } catch (const ELibrarySourceError &error) {
    LibraryDialogs.ShowError(failed + tr("%1 cannot be read as an icon (%2). Nothing was written.")
                                          .arg(QString::fromStdString(error.FileName().string()),
                                               QString::fromUtf8(error.what())));
  } catch (const std::exception &error) {
    LibraryDialogs.ShowError(failed + QString::fromUtf8(error.what()));
  }
  // After a reported error the result stays empty; a cancelled build shows nothing at all.
  if (!result || result->Cancelled)
    return;
  // The file list is recounted before the closing box opens, so the rows already show the new
  // state.
  ShowLibraryState(filename);
  LibraryDialogs.Inform(ClosingMessage(filename, *result));
}

// Each row's first icons take the captions that IconsOfFile gives; any further indices are named
// stem_index. A row "shell32.dll" with 3 icons and no captions gives shell32_0, shell32_1 and
// shell32_2, and captions beyond the row's IconCount go unused.
TLibraryResult TLibraryCommands::CreateICLFromList(const QString &Filename, bool OnlySelected,
                                                   bool Overwrite) {
  std::vector<TLibrarySource> sources;
  for (const TFileNode &row : FFiles.Rows(OnlySelected)) {
    const std::filesystem::path file = PathOf(row.FilePath);
    const QString stem = QString::fromStdString(file.stem().string());
    // The captions glyx gives (a 16-bit library's icon names), for as many icons as the row shows.
    const std::vector<TLibrarySource> named = IconsOfFile(file);
    for (int index = 0; index < row.IconCount; ++index)
      sources.push_back(
          static_cast<std::size_t>(index) < named.size()
              ? named[static_cast<std::size_t>(index)]
              : TLibrarySource{file, index,
                               QString("%1_%2").arg(stem).arg(index).toStdU16String()});
  }
  return BuildLibrary(Filename, sources, Overwrite);
}

TLibraryResult TLibraryCommands::CreateICLFromView(const QString &Filename, bool OnlySelected,
                                                   bool Overwrite) {
  std::vector<TLibrarySource> sources;
  // Icons(OnlySelected) yields only icons that pass the view's filter, each with its view caption.
  for (const TViewIcon &icon : FView.Icons(OnlySelected))
    sources.push_back({PathOf(icon.ModuleName), icon.IconIndex, icon.Caption.toStdU16String()});
  return BuildLibrary(Filename, sources, Overwrite);
}

TLibraryResult TLibraryCommands::BuildLibrary(const QString &Filename,
                                              std::vector<TLibrarySource> Sources, bool Overwrite) {
  // An icon that cannot be read is left out and named in the closing message; when none of the
  // icons can be read the command stops with the reader's error and nothing is written.
  std::vector<TLeftOutIcon> unreadable;
  // Each failed attempt removes the sources of the failing file that cannot be loaded, then the
  // loop tries again. For example, 5 sources with 2 unreadable ones from one file: the first
  // attempt throws, those 2 are dropped, the second attempt builds 3, and the 2 are listed first
  // in LeftOut. The loop rethrows when nothing was dropped or no source is left.
  for (;;) {
    try {
      TLibraryResult result = BuildLibraryOnce(Filename, Sources, Overwrite);
      result.LeftOut.insert(result.LeftOut.begin(), unreadable.begin(), unreadable.end());
      return result;
    } catch (const ELibrarySourceError &error) {
      if (!LeaveOutUnreadable(Sources, error.FileName(), unreadable) || Sources.empty())
        throw;
    }
  }
}

// Only sources from the failing file are tested, each loaded on its own into one reused TKIcon. It
// returns false when all of that file's icons load, which lets BuildLibrary rethrow instead of
// looping forever.
bool TLibraryCommands::LeaveOutUnreadable(std::vector<TLibrarySource> &Sources,
                                          const std::filesystem::path &FileName,
                                          std::vector<TLeftOutIcon> &LeftOut) {
  const THourglass hourglass;
  TKIcon icon;
  icon.SetDisplayAll(false);
  const auto before = Sources.size();
  std::erase_if(Sources, [&](const TLibrarySource &Source) {
    QString reason;
    if (Source.FileName != FileName ||
        LoadIcon(icon, TextOf(Source.FileName), Source.IconIndex, &reason))
      return false;
    LeftOut.push_back({Source, (tr("cannot be read: ") + reason).toStdString()});
    return true;
  });
  return Sources.size() < before;
}

TLibraryResult TLibraryCommands::BuildLibraryOnce(const QString &Filename,
                                                  const std::vector<TLibrarySource> &Sources,
                                                  bool Overwrite) {
  const TLibraryMode mode = Overwrite ? lmOverwrite : lmUpdate;
  // Small builds run synchronously; the window is not repainted during the call.
  if (Sources.size() < ProgressFromIcons) {
    const THourglass hourglass;
    return CreateICL(PathOf(Filename), Sources, mode, {}, Rule());
  }

  // The build runs beside the window's event loop, so that the window stays painted while the
  // library is read and written; the window-modal progress dialog keeps every other command out
  // meanwhile. Cancel stops the build before the library is written.
  const int total = static_cast<int>(Sources.size());
  QProgressDialog progress(&FWindow);
  progress.setWindowTitle(tr("Save to library"));
  progress.setCancelButtonText(tr("Cancel"));
  progress.setRange(0, total);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  // With auto close and auto reset on, setValue(total) would reset and hide the dialog when the
  // last icon is read, while the file is still being written under "Writing".
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  std::atomic<int> done = 0;
  std::atomic<bool> cancelled = false;
  // The dialog stays up until the build has stopped.
  // (Qt makes that connection by name, so it is undone by name.)
  QObject::disconnect(&progress, SIGNAL(canceled()), &progress, SLOT(cancel()));
  QObject::connect(&progress, &QProgressDialog::canceled, [&] {
    cancelled = true;
    progress.setLabelText(tr("Cancelling..."));
  });
  const QString name = FileNamePart(Filename);
  // A label already set to "Cancelling..." is kept, while the value still advances.
  const auto update = [&] {
    const int now = done;
    if (!cancelled)
      progress.setLabelText(now < total
                                ? tr("Saving icons to %1: %2 of %3").arg(name).arg(now).arg(total)
                                : tr("Writing %1").arg(name));
    progress.setValue(now);
    emit LibraryProgress(now, total);
  };
  progress.show();
  update();
  // The build runs on a worker; the window's own event loop waits here (the dialog is modal),
  // shows its progress every few milliseconds and ends when the worker says it is done.
  QEventLoop waiting;
  // The worker's lambda captures locals by reference; they outlive it because build.get() waits
  // for it. The quit is posted through a queued connection from the worker's ScopeExit, so it runs
  // even when CreateICL throws, and a quit posted before exec starts is delivered once the loop
  // runs.
  auto build = std::async(std::launch::async, [&] {
    const ScopeExit finished(
        [&] { QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection); });
    return CreateICL(
        PathOf(Filename), Sources, mode,
        [&](int Done, int) {
          done = Done;
          // Returning false asks CreateICL to stop before writing.
          return !cancelled;
        },
        Rule());
  });
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, update);
  ticker.start(ProgressIntervalMs);
  waiting.exec();
  // get() rethrows on this thread whatever the worker threw, an ELibrarySourceError for instance,
  // into BuildLibrary's retry loop.
  return build.get();
}

TLibraryRule TLibraryCommands::Rule() const {
  return FClassicLibraries ? lrClassic : lrKeepAll;
}

void TLibraryCommands::cmRemoveFromICL() {
  const std::vector<int> selected = FView.Positions(true);
  if (selected.empty())
    return;
  const TIconViewModel &shown = FView.Model();
  // Each library is edited once, with one backup, for all its selected icons.
  QMap<QString, std::vector<int>> libraries;
  // The QMap groups the icon indices by exact file string, so each library is edited once, with
  // one backup. The question names the icon for a single selection, the library for a single file,
  // and otherwise the number of libraries.
  for (const int position : selected)
    libraries[shown.FileOf(position)].push_back(shown.IconIndexOf(position));
  const QString question =
      selected.size() == 1
          ? tr("Do you want to remove icon \"%1\" from library %2?")
                .arg(shown.CaptionOf(selected.front()), shown.FileNameOf(selected.front()))
      : libraries.size() == 1
          ? tr("Do you want to remove %1 from library %2?")
                .arg(Counted(selected.size(), CountedIcons), FileNamePart(libraries.firstKey()))
          : tr("Do you want to remove %1 from %2 libraries?")
                .arg(Counted(selected.size(), CountedIcons))
                .arg(libraries.size());
  if (!LibraryDialogs.Confirm(question))
    return;

  std::vector<int> removed;
  for (auto library = libraries.begin(); library != libraries.end(); ++library) {
    const QString failed = tr("Icons not removed from %1: ").arg(FileNamePart(library.key()));
    try {
      const THourglass hourglass;
      // A count of 0 means the library held none of the indices; the view keeps those icons.
      if (RemoveFromICL(PathOf(library.key()), library.value()) == 0) {
        LibraryDialogs.ShowError(failed + tr("the library holds none of them."));
        continue;
      }
    } catch (const std::exception &error) {
      LibraryDialogs.ShowError(failed + QString::fromUtf8(error.what())); // the view keeps them
      continue;
    }
    for (const int position : selected)
      if (shown.FileOf(position) == library.key())
        removed.push_back(position);
    // The library's later icons moved up: the view's icons follow them.
    std::vector<int> gone = library.value();
    std::sort(gone.begin(), gone.end());
    // The later icons of the library move up by the number of removed indices below them. With 2
    // and 5 removed, the icon at 7 becomes 5 and the one at 3 becomes 2. The binary_search relies
    // on Positions returning ascending view order.
    for (int i = 0; i < FView.ThumbnailCount(); ++i) {
      if (std::binary_search(selected.begin(), selected.end(), i) ||
          !SameFile(shown.FileOf(i), library.key()))
        continue;
      const auto before =
          std::lower_bound(gone.begin(), gone.end(), shown.IconIndexOf(i)) - gone.begin();
      if (before > 0)
        FView.SetIconIndex(i, shown.IconIndexOf(i) - static_cast<int>(before));
    }
  }
  // Positions are removed in one call after every library is done, since removing them earlier
  // would shift the positions still in use.
  std::sort(removed.begin(), removed.end());
  FView.RemoveFromView(removed);
  for (const QString &library : libraries.keys())
    ShowLibraryState(library);
}

void TLibraryCommands::ShowLibraryState(const QString &Filename) {
  FFiles.RecountFile(Filename);
  // The backup left by a library edit is recounted as well, so its row shows the old state.
  FFiles.RecountFile(TextOf(BackupFileName(PathOf(Filename))));
  // When the view shows the library alone, it shows the library's new icons.
  const std::optional<TFileNode> shown = FFiles.CurrentRow();
  // The view is refilled only when it is non-empty, shows this library alone, and the library is
  // the current file-list row.
  if (!shown || FView.ThumbnailCount() == 0 || !FView.ShowsOnly(Filename) ||
      !SameFile(shown->FilePath, Filename))
    return;
  FView.ShowFileAgain(*shown);
}

} // namespace glyx
