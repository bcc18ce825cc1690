// The main window's folder listing and file search: the tree, the path edit, the search panel
// and the events of the file-search component that fill the file list.
#include "app/ElapsedTime.h"
#include "app/MainWindow.h"

#include "app/FileListView.h"
#include "components/StatusPanel.h"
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
    if (Watched == ShellTree && key->key() == Qt::Key_R &&
        key->modifiers() == Qt::ControlModifier) {
      FFolderModel->setRootPath("/"); // re-reads the folders
      return true;
    }
  }
  return QMainWindow::eventFilter(Watched, Event);
}

// ---- Events of the file search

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
}

void Twnd_glyx_Main::FindFileFileMatch(const TFileDetails &FileInfo) {
  QString shown;
  if (cbxIgnore->isChecked() && !FExaminedNames.Take(FileInfo.Name))
    shown = QString::fromStdString(TExaminedNames::Key(FileInfo.Name));
  if (shown.isNull()) {
    std::string location = FileInfo.Location.string();
    if (location.empty() || location.back() != '/')
      location += '/';
    const QString path = QString::fromStdString(location + FileInfo.Name);
    shown = path;
    const int count = CountFileIcons(path.toStdString(), *FCountingIcon);
    if (count > 0) {
      FFileListModel->Append({path, count, FileInfo.ModifiedTime, FileInfo.Size});
      FIconCount += count;
    }
  }
  ShowFilesStatus(shown);
}

void Twnd_glyx_Main::FindFileSearchFinish() {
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
  ShowFilesStatus(
      "Search time: " +
      FormatElapsedTime(static_cast<std::int64_t>((GetTickCount64() - FSearchStartTicks) / 1000),
                        true));
  ShowWorkingSet();
  FFileListModel->EndUpdate();
  ShellTree->setFocus();
  QApplication::beep();
}

} // namespace glyx
