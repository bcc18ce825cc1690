// The main window's folder listing and file search: the tree, the path edit, the search panel
// and the events of the file-search component that fill the file list.
#include "app/ElapsedTime.h"
#include "app/MainWindow.h"

#include "app/FileListView.h"
#include "app/SearchRun.h"
#include "icons/IconCount.h"
#include "platform/findfile/ExaminedNames.h"
#include "platform/findfile/FindFile.h"
#include "platform/findfile/SearchMask.h"
#include "platform/qt/MessageDialogs.h"
#include "platform/win/ProcessInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

namespace glyx {

namespace {

bool IsPlainEnter(const QKeyEvent *Key) {
  return (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) &&
         (Key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
}

} // namespace

QString Twnd_glyx_Main::SelectedFolder() const {
  const QModelIndex current = ShellTree->currentIndex();
  return current.isValid() ? FFolderModel->filePath(current) : QString();
}

void Twnd_glyx_Main::SelectFolder(const QString &Path) {
  const QModelIndex index = FFolderModel->index(QDir::cleanPath(Path));
  if (!index.isValid())
    return; // a folder that does not exist: the tree keeps its selection
  ShellTree->setCurrentIndex(index);
  ShellTree->scrollTo(index);
}

void Twnd_glyx_Main::ShellTreeChange() {
  const QString folder = SelectedFolder();
  if (folder.isEmpty())
    return;
  FFindFile->Abort();
  // The folder is one target even when its path holds a ";".
  TSearchCriteria &criteria = FFindFile->Criteria;
  criteria.Subfolders = false;
  criteria.Location.clear();
  criteria.FileName = "*.*";
  criteria.Paths = {(folder.endsWith('/') ? folder : folder + '/').toStdString() + "*.*"};
  FFindFile->Execute();
}

void Twnd_glyx_Main::pmRefreshClick() {
  ShellTreeChange();
}

void Twnd_glyx_Main::eSearchFolderChange() {
  bSearch->setEnabled(QFileInfo(eSearchFolder->text()).isDir());
}

void Twnd_glyx_Main::bSearchClick() {
  if (FFindFile->Busy()) {
    FFindFile->Abort();
    return;
  }
  TSearchCriteria &criteria = FFindFile->Criteria;
  criteria.Location.clear();
  criteria.Subfolders = cbxSub->isChecked();
  criteria.FileName.clear();
  criteria.Paths =
      SearchPathsFor(eSearchFolder->text().toStdString(), cbMask->currentText().toStdString());
  FFindFile->Execute();

  const QString mask = cbMask->currentText();
  if (cbMask->findText(mask, Qt::MatchFixedString) < 0)
    cbMask->insertItem(0, mask);
}

bool Twnd_glyx_Main::eventFilter(QObject *Watched, QEvent *Event) {
  if (Event->type() == QEvent::KeyRelease) {
    const auto *key = static_cast<QKeyEvent *>(Event);
    if ((Watched == eSearchFolder || Watched == cbMask->lineEdit()) && IsPlainEnter(key) &&
        bSearch->isEnabled()) {
      bSearchClick();
      return true;
    }
  }
  return TLMFlatForm::eventFilter(Watched, Event);
}

// ---- Events of the file search
//
// The search walks the folders on this thread while workers count the files it finds. Counted
// rows and the progress are shown every RowBatchInterval: often enough that rows appear as they
// are found, seldom enough that the list neither flickers nor slows the search. They take their
// sorted places when the search ends.

namespace {

constexpr std::uint64_t RowBatchInterval = 100; // ms

} // namespace

void Twnd_glyx_Main::FindFileSearchBegin() {
  bSearch->setText("Cancel");
  ShellTree->setEnabled(false);
  FThumbIndex = -1;
  if (cbxClear->isChecked()) {
    FFileListModel->Clear();
    FIconCount = 0;
    FExaminedNames.Clear();
  }
  IconBoxClear();
  IconListHeader->clear();
  FFileListModel->BeginUpdate();
  RemoveThumbnails(-1);
  FSearchStartTicks = GetTickCount64();
  FSearchRun = std::make_unique<TSearchRun>([this](TFileNode &Node, const TIconCount &Count) {
    if (Count.Failed()) {
      if (FSearchRun->Unreadable++ == 0)
        FSearchRun->FirstError = Node.FilePath + ": " + QString::fromStdString(Count.Error);
    } else if (Count.Icons > 0) {
      Node.IconCount = Count.Icons;
      FIconCount += Count.Icons;
      FFileListModel->Append(std::move(Node));
    }
  });
  FSearchRun->LastShownTicks = FSearchStartTicks;
}

void Twnd_glyx_Main::FindFileFileMatch(const TFileDetails &FileInfo) {
  ++FSearchRun->Examined;
  if (cbxIgnore->isChecked() && !FExaminedNames.Take(FileInfo.Name))
    return;
  std::string location = FileInfo.Location.string();
  if (location.empty() || location.back() != '/')
    location += '/';
  std::string path = location + FileInfo.Name;
  FSearchRun->Folder = std::move(location);
  FSearchRun->Counter.Add(path,
                          {QString::fromStdString(path), 0, FileInfo.ModifiedTime, FileInfo.Size});
}

void Twnd_glyx_Main::FindFileProcessMessages() {
  FSearchRun->Counter.DeliverCounted();
  const std::uint64_t now = GetTickCount64();
  if (now - FSearchRun->LastShownTicks >= RowBatchInterval) {
    FSearchRun->LastShownTicks = now;
    FFileListModel->ShowPending();
    ShowSearchProgress();
  }
  QApplication::processEvents();
}

// "Files: %d    Icons: %d    Examined: %d    00:00:07    FOLDER"
void Twnd_glyx_Main::ShowSearchProgress() {
  const auto seconds = static_cast<std::int64_t>((GetTickCount64() - FSearchStartTicks) / 1000);
  ShowFilesStatus(QString("Examined: %1    %2    %3")
                      .arg(FSearchRun->Examined)
                      .arg(FormatElapsedTime(seconds, true))
                      .arg(QString::fromStdString(FSearchRun->Folder)));
}

void Twnd_glyx_Main::FindFileSearchFinish() {
  // Files still being counted belong to the result unless the user cancelled.
  const bool cancelled = FFindFile->Aborted();
  if (cancelled)
    FSearchRun->Counter.Cancel();
  else
    FSearchRun->Counter.Finish();
  const int unreadable = FSearchRun->Unreadable;
  const QString firstError = FSearchRun->FirstError;
  FSearchRun.reset();

  ShowFilesStatus("Finalizing...");
  gbStat0->repaint();
  // Up to this many icons are added to the view without asking.
  constexpr int IconsAddedWithoutAsking = 5000;
  if (cbxViewAll->isChecked() &&
      (FIconCount < IconsAddedWithoutAsking ||
       ShowConfirmation("A lot of icons is about to be added to view. It can take log time. "
                        "Are you sure?")))
    cmView(nullptr);
  ShellTree->setEnabled(true);
  bSearch->setText("START");
  QString status =
      "Search time: " +
      FormatElapsedTime(static_cast<std::int64_t>((GetTickCount64() - FSearchStartTicks) / 1000),
                        true);
  if (cancelled)
    status = "Search cancelled    " + status;
  else if (FFileListModel->TotalCount() == 0)
    status = "No files with icons found    " + status;
  if (unreadable > 0)
    status += QString("    Unreadable: %1 (%2)").arg(unreadable).arg(firstError);
  ShowFilesStatus(status);
  ShowWorkingSet();
  FFileListModel->EndUpdate();
  ShellTree->setFocus();
  QApplication::beep();
}

} // namespace glyx
