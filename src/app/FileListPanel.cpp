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
#include "platform/findfile/SearchMask.h"
#include "platform/qt/MessageDialogs.h"
#include "platform/win/ProcessInfo.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>

namespace glyx {

namespace {

// Rows and progress show this often while a listing or search runs: often enough that rows appear
// as they are found, seldom enough that the list neither flickers nor slows the search. They take
// their sorted places when the run ends.
constexpr int ProgressInterval = 100; // ms

} // namespace

// The model is a child of the panel and the view a child of Parent. The popup is built only after
// the view exists, because BuildPopup parents the menu to the view's window.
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
            // The node is copied so that the pointer handed to receivers stays valid for the whole
            // emit. Receivers must not keep it after the signal returns.
            const TFileNode node = FModel->Node(Current.row());
            emit CurrentChanged(&node);
          });
  BuildPopup();

  // The timer is single-shot and is started again only by a batch arriving while it is idle, so
  // progress shows at most once per interval while batches flow.
  FProgressTimer = new QTimer(this);
  FProgressTimer->setSingleShot(true);
  FProgressTimer->setInterval(ProgressInterval);
  connect(FProgressTimer, &QTimer::timeout, this, &TFileListPanel::ShowSearchProgress);
  // RequestFor hands this set to each run that ignores duplicates. FindFileSearchBegin empties it
  // under its lock when a search clears earlier results.
  FExaminedNames = std::make_shared<TSharedNames>();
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
  // Refresh is the anchor: commands added later are inserted above it, so it stays the popup's
  // last item.
  FRefresh = FPopup->addAction(tr("Refresh"), this, &TFileListPanel::RefreshRequested);
}

void TFileListPanel::AddCommandMenu(QMenu *Menu) {
  // Each command menu or action group gets its own separator in front of Refresh.
  FPopup->insertMenu(FRefresh, Menu);
  FPopup->insertSeparator(FRefresh);
}

void TFileListPanel::AddCommandActions(const QList<QAction *> &Actions) {
  FPopup->insertActions(FRefresh, Actions);
  FPopup->insertSeparator(FRefresh);
}

// ---- Listing

TSearchRequest TFileListPanel::RequestFor(const TListRequest &Request) const {
  TSearchRequest search;
  search.OnReadFolder = OnReadFolder;
  TSearchCriteria &criteria = search.Criteria;
  // Only folder listings and searches fill in criteria. Given files are passed as they are.
  switch (Request.Kind) {
  case TListRequest::lkFolder: {
    // The folder is one target even when its path holds a ";".
    const QString &folder = Request.Options.Folder;
    criteria.FileName = "*.*";
    criteria.Paths = {FileNameBytes(folder.endsWith('/') ? folder : folder + '/') + "*.*"};
    criteria.ReportUnreadable = true; // a pipe or a broken link is named with its reason
    search.StaleTemporariesIn = PathOf(folder);
    break;
  }
  case TListRequest::lkSearch:
    criteria.Subfolders = Request.Options.Subfolders;
    criteria.Paths =
        SearchPathsFor(FileNameBytes(Request.Options.Folder), Request.Options.Mask.toStdString());
    criteria.SkippedFolders = SkippedFolders;
    break;
  // Given files return early, so they neither use nor feed the shared duplicate-name set.
  case TListRequest::lkAddFiles:
  case TListRequest::lkReplaceFiles:
    search.Files = Request.Files;
    return search;
  }
  if (Request.Options.IgnoreDuplicates)
    search.IgnoreDuplicates = FExaminedNames;
  return search;
}

void TFileListPanel::List(const TListRequest &Request) {
  // Any earlier run is given up first. Its held-back rows then take their sorted places before the
  // new run starts holding rows back.
  AbandonRun();
  FRequest = Request;
  const bool givenFiles =
      Request.Kind == TListRequest::lkAddFiles || Request.Kind == TListRequest::lkReplaceFiles;
  // Dropped files replace the list and its icon count. Command-line files keep the rows already
  // listed and are added to them.
  if (Request.Kind == TListRequest::lkReplaceFiles) {
    FIconCount = 0;
    FModel->Clear();
  }
  emit RunningChanged(true);
  if (!givenFiles) {
    // This may clear the list when the search options ask for cleared results. That happens before
    // BeginUpdate, so only new rows are held back.
    FindFileSearchBegin();
    // Until its first rows come (a slow disk may take long), the folder is named.
    emit StatusChanged(tr("Reading %1...").arg(Request.Options.Folder));
  }
  FModel->BeginUpdate();
  // Progress of the last run is reset. Unreadable names and not-shown files collect across
  // batches, so they must start empty.
  FExamined = 0;
  FFolder.clear();
  FUnreadable = 0;
  FUnreadableFiles.clear();
  FNotShown.clear();
  // Each run gets a new generation number. A batch that still arrives from a run given up carries
  // an older number and is dropped in FindFileFileMatch.
  FRun = std::make_unique<TSearchRun>(RequestFor(Request), ++FGeneration, this,
                                      [this](TSearchBatch &Batch) { FindFileFileMatch(Batch); });
}

// Only List calls this, and List emits RunningChanged(true) right after, so no end signals are
// sent here.
void TFileListPanel::AbandonRun() {
  if (!FRun)
    return;
  FRun.reset();
  FProgressTimer->stop();
  FModel->EndUpdate();
}

void TFileListPanel::CancelSearch() {
  if (!FRun)
    return;
  // The run is dropped before the end steps, so Searching() is already false while they run and
  // later batches are ignored.
  FRun.reset();
  if (FRequest.Kind == TListRequest::lkAddFiles || FRequest.Kind == TListRequest::lkReplaceFiles)
    GivenFilesFinish();
  else
    FindFileSearchFinish(true);
}

QString TFileListPanel::FilesStatus(const QString &Suffix) const {
  // TotalCount includes rows still held back, so the file count matches the icon count during a
  // run.
  QString text = tr("Files: %1    Icons: %2").arg(FModel->TotalCount()).arg(FIconCount);
  // The default suffix is a null string and adds nothing. An empty but non-null suffix would still
  // add the spacing.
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
  // Setting the index that is already current emits no currentChanged, so for an unchanged first
  // row the signal is sent here.
  if (FList->currentIndex() != first)
    FList->setCurrentIndex(first); // the change shows the row's icons
  else
    emit CurrentChanged(&FModel->Node(0));
}

// ---- Rows

std::vector<TFileNode> TFileListPanel::Rows(bool OnlySelected) const {
  // Shown rows come first in this order, so their indices match the view's rows when the selection
  // is checked.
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
  bool listed = false;
  // Walking from the end means that Remove only shifts rows already visited. A file listed in
  // several rows updates each of them.
  for (int row = FModel->rowCount() - 1; row >= 0; --row) {
    // The row is copied because SetNode or Remove replace it.
    const TFileNode old = FModel->Node(row);
    if (!SameFile(old.FilePath, FileName))
      continue;
    listed = true;
    const int count = CountFileIcons(PathOf(old.FilePath));
    // With 10 icons before and 12 now, the total grows by 2. With none now, it drops by 10 and the
    // row leaves the list.
    FIconCount += count - old.IconCount;
    if (count > 0)
      FModel->SetNode(row, FileNodeOf(old.FilePath, count));
    else
      FModel->Remove(row);
    ShowFilesStatus();
  }
  // A file that is not yet listed is added only when a finished listing shows its folder.
  if (!listed && ShowsFolderOf(FileName))
    AddNewFile(FileName);
}

bool TFileListPanel::ShowsFolderOf(const QString &FileName) const {
  // A listing that still runs finds the file itself.
  const QFileInfo file(FileName);
  // Only a finished folder listing qualifies, and a name beginning with "." is never added this
  // way.
  return !FRun && FRequest.Kind == TListRequest::lkFolder && !file.fileName().startsWith('.') &&
         SameFile(file.absolutePath(), FRequest.Options.Folder);
}

void TFileListPanel::AddNewFile(const QString &FileName) {
  const int count = CountFileIcons(PathOf(FileName));
  if (count <= 0)
    return;
  FIconCount += count;
  // The absolute path gives the new row a full path like the rows the listing found.
  FModel->Append(FileNodeOf(QFileInfo(FileName).absoluteFilePath(), count));
  ShowFilesStatus();
}

void TFileListPanel::ApplyTheme(const TThemeColors &Colors) {
  SetSelectionColors(FList, Colors);
}

// ---- Events of the file search
//
// The search walks the folders and counts the files it finds on a worker thread; its rows arrive
// here in batches.

void TFileListPanel::FindFileSearchBegin() {
  emit SearchStarted();
  if (FRequest.Options.ClearResults) {
    FModel->Clear();
    FIconCount = 0;
    // The set is shared with runs through RequestFor, so it is emptied under its lock.
    const std::lock_guard lock(FExaminedNames->Lock);
    FExaminedNames->Names.Clear();
  }
  FSearchStartTicks = GetTickCount64();
}

void TFileListPanel::FindFileFileMatch(TSearchBatch &Batch) {
  // A run that was given up or already finished has reset FRun or changed the generation, so its
  // batch is ignored.
  if (Batch.Generation != FGeneration || !FRun)
    return; // of a run given up
  for (TFileNode &node : Batch.Rows) {
    FIconCount += node.IconCount;
    // While the model is in update mode, these rows are held back until the next ShowPending.
    FModel->Append(std::move(node));
  }
  // These progress values replace the earlier ones, while unreadable files and not-shown files are
  // appended.
  FExamined = Batch.Examined;
  FFolder = Batch.Folder;
  FUnreadable = Batch.Unreadable;
  FUnreadableFiles << Batch.UnreadableFiles;
  FNotShown.insert(FNotShown.end(), Batch.NotShown.begin(), Batch.NotShown.end());
  if (Batch.Finished) {
    // The run is reset before the end steps, so Searching() and ShowsFolderOf already see it as
    // done.
    FRun.reset();
    FProgressTimer->stop();
    if (FRequest.Kind == TListRequest::lkAddFiles || FRequest.Kind == TListRequest::lkReplaceFiles)
      GivenFilesFinish();
    else
      FindFileSearchFinish(false);
  } else if (!FProgressTimer->isActive()) {
    FProgressTimer->start();
  }
}

// "Files: %d    Icons: %d    Examined: %d    00:00:07    FOLDER"
void TFileListPanel::ShowSearchProgress() {
  // Held-back rows are shown at the end of the list in the order they arrived. They are sorted
  // only at EndUpdate.
  FModel->ShowPending();
  if (FRequest.Kind == TListRequest::lkAddFiles || FRequest.Kind == TListRequest::lkReplaceFiles) {
    // For given files, the progress names only the latest file that was not shown, with its
    // reason.
    ShowFilesStatus(FNotShown.empty() ? QString()
                                      : FNotShown.back().first + ": " + FNotShown.back().second);
    return;
  }
  // Integer division drops partial seconds: 7250 ms shows as 7 seconds.
  const auto seconds = static_cast<std::int64_t>((GetTickCount64() - FSearchStartTicks) / 1000);
  ShowFilesStatus(tr("Examined: %1    %2    %3")
                      .arg(FExamined)
                      .arg(FormatElapsedTime(seconds, true))
                      .arg(FFolder));
}

void TFileListPanel::FindFileSearchFinish(bool Cancelled) {
  // The time the search took, not counting the question before adding its icons to the view.
  const QString searchTime = FormatElapsedTime(
      static_cast<std::int64_t>((GetTickCount64() - FSearchStartTicks) / 1000), true);
  TReasonList unreadableFiles{tr("Files that could not be read"), std::move(FUnreadableFiles)};
  // The listed names stop at UnreadableListed. If FUnreadable is 3 above that cap, the list ends
  // with "... and 3 more".
  if (FUnreadable > TSearchRun::UnreadableListed)
    unreadableFiles.Lines << tr("... and %n more", nullptr,
                                FUnreadable - TSearchRun::UnreadableListed);

  // "Finalizing..." is shown before SearchEnding, so it stays visible while receivers work on the
  // counted rows.
  ShowFilesStatus(tr("Finalizing..."));
  emit SearchEnding();
  QString status = tr("Search time: ") + searchTime;
  if (Cancelled)
    status = tr("Search cancelled    ") + status;
  else if (FModel->TotalCount() == 0)
    status = tr("No files with icons found    ") + status;
  if (FUnreadable > 0)
    status += tr("    Unreadable: %1 - click for the list").arg(FUnreadable);
  emit StatusListChanged(FilesStatus(status), unreadableFiles);
  emit WorkingSetChanged();
  // EndUpdate comes after SearchEnding, so those receivers see the rows before they are sorted.
  // The sorting happens here.
  FModel->EndUpdate();
  emit RunningChanged(false);
  // Columns are fitted after the rows are sorted in, so the sizes take every row into account.
  FList->FitColumns();
  emit SearchEnded();
  QApplication::beep();
}

void TFileListPanel::GivenFilesFinish() {
  // Update mode ends first, so the first row focused at the end is the first in sorted order.
  FModel->EndUpdate();
  TReasonList notShown{tr("Files not shown"), {}};
  for (const auto &[path, reason] : FNotShown)
    notShown.Lines << path + ": " + reason;
  if (!FNotShown.empty()) {
    const QString first =
        QString("%1 (%2)").arg(QFileInfo(FNotShown[0].first).fileName(), FNotShown[0].second);
    // Three files not shown give "Not shown: a.dll (reason) and 2 more - click for the list". A
    // single file gives just its name and reason.
    emit StatusListChanged(
        FilesStatus(notShown.Lines.size() == 1
                        ? tr("Not shown: ") + first
                        : tr("Not shown: %1 and %n more - click for the list", nullptr,
                             static_cast<int>(notShown.Lines.size() - 1))
                              .arg(first)),
        notShown);
  } else {
    ShowFilesStatus();
  }
  // The list of not-shown files is emptied once it has been reported, so it starts empty for the
  // next run.
  FNotShown.clear();
  emit RunningChanged(false);
  FList->FitColumns();
  FocusFirstRowAndShow();
}

} // namespace glyx
