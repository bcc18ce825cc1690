// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/FileListPanel.h"

#include "app/ElapsedTime.h"
#include "app/FileListView.h"
#include "app/FilePaths.h"
#include "app/SameFile.h"
#include "app/SearchOptions.h"
#include "app/SearchRun.h"
#include "app/SelectedAllMenu.h"
#include "app/ThemeColors.h"
#include "components/Colors.h"
#include "icons/IconCount.h"
#include "platform/findfile/FindFile.h"
#include "platform/findfile/SearchMask.h"
#include "platform/qt/MessageDialogs.h"
#include "platform/win/ProcessInfo.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QMenu>

namespace glyx {

namespace {

// Days since 1899-12-30 in local time, from a file time.
double ToDays(const QDateTime &Time) {
  const QDateTime local = Time.toLocalTime();
  const qint64 days = QDate(1899, 12, 30).daysTo(local.date());
  return static_cast<double>(days) + local.time().msecsSinceStartOfDay() / 86400000.0;
}

// Counted rows and the progress are shown every RowBatchInterval while a search runs: often
// enough that rows appear as they are found, seldom enough that the list neither flickers nor
// slows the search. They take their sorted places when the search ends.
constexpr std::uint64_t RowBatchInterval = 100; // ms

// The list of unreadable files names this many; a search over a whole disk may find far more.
constexpr int UnreadableListed = 10000;

} // namespace

TFileListPanel::TFileListPanel(QWidget *Parent) : QObject(Parent) {
  FModel = new TFileListModel(this);
  FList = new TFileListView(FModel, Parent);
  FList->setObjectName("FileList");
  FList->setAccessibleName(tr("Files with icons"));
  connect(FList, &QWidget::customContextMenuRequested, this, [this](const QPoint &At) {
    if (FModel->rowCount() > 0) // the popup only shows for a list with rows
      FPopup->popup(FList->viewport()->mapToGlobal(At));
  });
  connect(FList->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &Current) {
            if (!Current.isValid()) {
              emit CurrentChanged(nullptr);
              return;
            }
            const TFileNode node = FModel->Node(Current.row());
            emit CurrentChanged(&node);
          });
  BuildPopup();

  FFindFile = std::make_unique<TFindFile>();
  FFindFile->OnSearchBegin = [this](TFindFile &) { FindFileSearchBegin(); };
  FFindFile->OnFileMatch = [this](TFindFile &, const TFileDetails &Info) {
    FindFileFileMatch(Info);
  };
  FFindFile->OnSearchFinish = [this](TFindFile &) { FindFileSearchFinish(); };
  // The window repaints and "Cancel" works during a search, a few dozen times a second.
  FFindFile->OnProcessMessages = [this](TFindFile &) { FindFileProcessMessages(); };
  FFindFile->ProcessMessagesInterval = std::chrono::milliseconds(30);
}

TFileListPanel::~TFileListPanel() = default;

void TFileListPanel::BuildPopup() {
  FPopup = new QMenu(FList->window());
  const TSelectedAllMenu view =
      NewSelectedAllMenu(tr("Add to view"), FPopup, this,
                         [this](const QAction *Sender) { emit ViewRequested(Sender); });
  FPopup->addMenu(view.Menu);
  FViewSelected = view.Selected;
  FViewAll = view.All;
  FPopup->addSeparator();
  FRefresh = FPopup->addAction(tr("Refresh"), this, &TFileListPanel::RefreshRequested);
}

void TFileListPanel::AddCommandMenu(QMenu *Menu) {
  FPopup->insertMenu(FRefresh, Menu);
  FPopup->insertSeparator(FRefresh);
}

void TFileListPanel::AddCommandActions(const QList<QAction *> &Actions) {
  FPopup->insertActions(FRefresh, Actions);
  FPopup->insertSeparator(FRefresh);
}

// ---- Listing

void TFileListPanel::ListFolder(const QString &Folder, const TSearchOptions &Options) {
  FFindFile->Abort();
  // The folder is one target even when its path holds a ";".
  TSearchCriteria &criteria = FFindFile->Criteria;
  criteria.Subfolders = false;
  criteria.Location.clear();
  criteria.FileName = "*.*";
  criteria.Paths = {(Folder.endsWith('/') ? Folder : Folder + '/').toStdString() + "*.*"};
  StartSearch(Options);
}

void TFileListPanel::Search(const TSearchOptions &Options) {
  TSearchCriteria &criteria = FFindFile->Criteria;
  criteria.Location.clear();
  criteria.Subfolders = Options.Subfolders;
  criteria.FileName.clear();
  criteria.Paths = SearchPathsFor(Options.Folder.toStdString(), Options.Mask.toStdString());
  criteria.SkippedFolders = SkippedFolders;
  StartSearch(Options);
}

void TFileListPanel::StartSearch(const TSearchOptions &Options) {
  FClearResults = Options.ClearResults;
  FIgnoreDuplicates = Options.IgnoreDuplicates;
  FFindFile->Execute();
}

bool TFileListPanel::Searching() const {
  return FFindFile->Busy();
}

void TFileListPanel::CancelSearch() {
  FFindFile->Abort();
}

void TFileListPanel::AddFiles(const QStringList &Files) {
  ListGivenFiles(Files);
}

void TFileListPanel::ReplaceFiles(const QStringList &Files) {
  FIconCount = 0;
  FModel->Clear();
  ListGivenFiles(Files);
}

void TFileListPanel::ListGivenFiles(const QStringList &Files) {
  TReasonList notShown{tr("Files not shown"), {}};
  QString firstName;
  {
    THourglass hourglass;
    for (const QString &file : Files) {
      const QString reason = AddFileRow(file);
      if (reason.isEmpty())
        continue;
      if (notShown.IsEmpty())
        firstName = QString("%1 (%2)").arg(QFileInfo(file).fileName(), reason);
      notShown.Lines << file + ": " + reason;
    }
  }
  if (notShown.Lines.size() == 1)
    emit StatusListChanged(FilesStatus(tr("Not shown: ") + firstName), notShown);
  else if (!notShown.IsEmpty())
    emit StatusListChanged(FilesStatus(tr("Not shown: %1 and %2 more - click for the list")
                                           .arg(firstName)
                                           .arg(notShown.Lines.size() - 1)),
                           notShown);
  FList->FitColumns();
  FocusFirstRowAndShow();
}

QString TFileListPanel::AddFileRow(const QString &Path) {
  // Only regular files are read: a device or a pipe could block the window for ever.
  const QFileInfo file(Path);
  QString reason;
  if (!file.exists())
    reason = tr("not found");
  else if (file.isDir())
    reason = tr("a folder");
  else if (!file.isFile())
    reason = tr("not a regular file");
  else {
    const TIconCount count = CountIcons(PathOf(Path));
    if (count.Failed())
      reason = QString::fromStdString(count.Error);
    else if (count.Icons == 0)
      reason = tr("no icons in it");
    else {
      FModel->Append(FileNodeOf(Path, count.Icons));
      FIconCount += count.Icons;
    }
  }
  ShowFilesStatus(reason.isEmpty() ? QString() : Path + ": " + reason);
  return reason;
}

TFileNode TFileListPanel::FileNodeOf(const QString &Path, int IconCount) {
  const QFileInfo info(Path);
  const double modified = info.exists() ? ToDays(info.lastModified()) : 0.0;
  return {Path, IconCount, modified, info.exists() ? info.size() : 0};
}

QString TFileListPanel::FilesStatus(const QString &Suffix) const {
  QString text = tr("Files: %1    Icons: %2").arg(FModel->TotalCount()).arg(FIconCount);
  if (!Suffix.isNull())
    text += "    " + Suffix;
  return text;
}

void TFileListPanel::ShowFilesStatus(const QString &Suffix) {
  emit StatusChanged(FilesStatus(Suffix));
}

void TFileListPanel::FocusFirstRowAndShow() {
  if (FModel->rowCount() == 0) {
    emit CurrentChanged(nullptr);
    return;
  }
  const QModelIndex first = FModel->index(0, 0);
  if (FList->currentIndex() != first)
    FList->setCurrentIndex(first); // the change shows the row's icons
  else
    emit CurrentChanged(&FModel->Node(0));
}

// ---- Rows

std::vector<TFileNode> TFileListPanel::Rows(bool OnlySelected) const {
  std::vector<TFileNode> rows = FModel->Nodes(); // in list order
  if (!OnlySelected)
    return rows;
  std::vector<TFileNode> selected;
  for (std::size_t row = 0; row < rows.size(); ++row)
    if (FList->selectionModel()->isRowSelected(static_cast<int>(row)))
      selected.push_back(std::move(rows[row]));
  return selected;
}

std::optional<TFileNode> TFileListPanel::CurrentRow() const {
  const QModelIndex current = FList->currentIndex();
  if (!current.isValid())
    return std::nullopt;
  return FModel->Node(current.row());
}

void TFileListPanel::RecountFile(const QString &FileName) {
  for (int row = FModel->rowCount() - 1; row >= 0; --row) {
    const TFileNode old = FModel->Node(row);
    if (!SameFile(old.FilePath, FileName))
      continue;
    const int count = CountFileIcons(PathOf(old.FilePath));
    FIconCount += count - old.IconCount;
    if (count > 0)
      FModel->SetNode(row, FileNodeOf(old.FilePath, count));
    else
      FModel->Remove(row);
    ShowFilesStatus();
  }
}

void TFileListPanel::ApplyTheme(const TThemeColors &Colors) {
  SetSelectionColors(FList, Colors);
}

// ---- Events of the file search
//
// The search walks the folders on this thread while workers count the files it finds.

void TFileListPanel::FindFileSearchBegin() {
  emit SearchStarted();
  if (FClearResults) {
    FModel->Clear();
    FIconCount = 0;
    FExaminedNames.Clear();
  }
  FModel->BeginUpdate();
  FSearchStartTicks = GetTickCount64();
  FSearchRun = std::make_unique<TSearchRun>([this](TFileNode &Node, const TIconCount &Count) {
    if (Count.Failed()) {
      if (FSearchRun->Unreadable++ < UnreadableListed)
        FSearchRun->UnreadableFiles << Node.FilePath + ": " + QString::fromStdString(Count.Error);
    } else if (Count.Icons > 0) {
      Node.IconCount = Count.Icons;
      FIconCount += Count.Icons;
      FModel->Append(std::move(Node));
    }
  });
  FSearchRun->LastShownTicks = FSearchStartTicks;
}

void TFileListPanel::FindFileFileMatch(const TFileDetails &FileInfo) {
  ++FSearchRun->Examined;
  if (FIgnoreDuplicates && !FExaminedNames.Take(FileInfo.Name))
    return;
  std::string location = FileInfo.Location.string();
  if (location.empty() || location.back() != '/')
    location += '/';
  std::string path = location + FileInfo.Name;
  FSearchRun->Folder = std::move(location);
  FSearchRun->Counter.Add(path,
                          {QString::fromStdString(path), 0, FileInfo.ModifiedTime, FileInfo.Size});
}

void TFileListPanel::FindFileProcessMessages() {
  FSearchRun->Counter.DeliverCounted();
  const std::uint64_t now = GetTickCount64();
  if (now - FSearchRun->LastShownTicks >= RowBatchInterval) {
    FSearchRun->LastShownTicks = now;
    FModel->ShowPending();
    ShowSearchProgress();
  }
  QApplication::processEvents();
}

// "Files: %d    Icons: %d    Examined: %d    00:00:07    FOLDER"
void TFileListPanel::ShowSearchProgress() {
  const auto seconds = static_cast<std::int64_t>((GetTickCount64() - FSearchStartTicks) / 1000);
  ShowFilesStatus(tr("Examined: %1    %2    %3")
                      .arg(FSearchRun->Examined)
                      .arg(FormatElapsedTime(seconds, true))
                      .arg(QString::fromStdString(FSearchRun->Folder)));
}

void TFileListPanel::FindFileSearchFinish() {
  // Files still being counted belong to the result unless the user cancelled.
  const bool cancelled = FFindFile->Aborted();
  if (cancelled)
    FSearchRun->Counter.Cancel();
  else
    FSearchRun->Counter.Finish();
  const int unreadable = FSearchRun->Unreadable;
  TReasonList unreadableFiles{tr("Files that could not be read"),
                              std::move(FSearchRun->UnreadableFiles)};
  if (unreadable > UnreadableListed)
    unreadableFiles.Lines << tr("... and %1 more").arg(unreadable - UnreadableListed);
  FSearchRun.reset();

  ShowFilesStatus(tr("Finalizing..."));
  emit SearchEnding();
  QString status =
      tr("Search time: ") +
      FormatElapsedTime(static_cast<std::int64_t>((GetTickCount64() - FSearchStartTicks) / 1000),
                        true);
  if (cancelled)
    status = tr("Search cancelled    ") + status;
  else if (FModel->TotalCount() == 0)
    status = tr("No files with icons found    ") + status;
  if (unreadable > 0)
    status += tr("    Unreadable: %1 - click for the list").arg(unreadable);
  emit StatusListChanged(FilesStatus(status), unreadableFiles);
  emit WorkingSetChanged();
  FModel->EndUpdate();
  FList->FitColumns();
  emit SearchEnded();
  QApplication::beep();
}

} // namespace glyx
