#pragma once
// The main window: folder tree and search panel on the left, the file list above the icon view
// and the image list on the right, the status bar below.
#include "app/FileListModel.h"
#include "platform/findfile/ExaminedNames.h"

#include <QMainWindow>
#include <QStringList>

#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolButton;
class QTreeView;
class QWidget;

namespace glyx {

class TFindFile;
struct TFileDetails;
class TFlipPanel;
class TFileListView;
class TStatusPanel;
class TKIcon;

// The private message the window posts itself once it is visible.
constexpr int WM_STARTUP = 0x0400 + 1;

class Twnd_glyx_Main : public QMainWindow {
  Q_OBJECT
public:
  // Files is the command line: the files to list at start-up (none: list the tree's folder).
  explicit Twnd_glyx_Main(QStringList Files = {}, QWidget *Parent = nullptr);
  ~Twnd_glyx_Main() override;

  // Controls, named as the program names them (public for the window's tests).
  QWidget *gbCaption = nullptr;
  QWidget *LeftPanel = nullptr;
  QLineEdit *ePath = nullptr;
  QTreeView *ShellTree = nullptr;
  TFlipPanel *fpPrefs = nullptr;
  QCheckBox *cbxPersistent = nullptr;
  QCheckBox *cbxClearView = nullptr;
  QCheckBox *cbx32 = nullptr;
  TFlipPanel *fpSearch = nullptr;
  QLineEdit *de = nullptr;
  QComboBox *cbMask = nullptr;
  QCheckBox *cbxClear = nullptr;
  QCheckBox *cbxSub = nullptr;
  QCheckBox *cbxIgnore = nullptr;
  QCheckBox *cbxViewAll = nullptr;
  QPushButton *bSearch = nullptr;
  QWidget *ClientPanel = nullptr;
  TFileListView *FileList = nullptr;
  QLabel *IconListHeader = nullptr;
  QScrollArea *ScrollBox = nullptr;
  QWidget *FlowPanel = nullptr;
  QLabel *IconBoxHeader = nullptr;
  QListWidget *IconBox = nullptr;
  TStatusPanel *gbStat0 = nullptr;
  QLabel *gbStat1 = nullptr;
  QMenu *FileListPopup = nullptr;

  TFileListModel &FileListModel() { return *FFileListModel; }
  TFindFile &FindFile() { return *FFindFile; }
  int IconCountTotal() const { return FIconCount; }
  // The folder the tree has selected ("" when none).
  QString SelectedFolder() const;
  void SelectFolder(const QString &Path);

  // Handlers.
  void FormCreate();
  void FormAfterRestore();
  void FormDropFiles(const QStringList &AFiles);
  void WMStartup();
  void ShellTreeChange();
  void bSearchClick();
  void pmRefreshClick();
  void deChange();

protected:
  bool event(QEvent *Event) override;
  void showEvent(QShowEvent *Event) override;
  void closeEvent(QCloseEvent *Event) override;
  void dragEnterEvent(QDragEnterEvent *Event) override;
  void dropEvent(QDropEvent *Event) override;
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  void BuildControls();
  QWidget *BuildLeftPanel();
  QWidget *BuildSearchPanel();
  QWidget *BuildClientPanel();
  QWidget *BuildStatusBar();
  void BuildFileListPopup();

  // Adds a row for a file given on the command line or dropped; returns whether it was listed.
  void AddFileRow(const QString &Path);
  void ShowFilesStatus(const QString &Suffix = {});
  void ShowWorkingSet();
  void FocusFirstRowAndShow();

  void FindFileSearchBegin();
  void FindFileFileMatch(const TFileDetails &FileInfo);
  void FindFileSearchFinish();

  // State.
  int FIconCount = 0;
  int FThumbIndex = -1;
  std::unique_ptr<TKIcon> FIcon;
  std::unique_ptr<TKIcon> _FIcon;
  std::uint64_t st = 0;
  TExaminedNames sl; // names the search has examined
  QStringList rl;    // string resources of the module on display

  QStringList FCommandLine;
  QString FLastFolder = "/"; // the folder the tree selects at start-up
  bool FStarted = false;
  QFileSystemModel *FFolderModel = nullptr;
  TFileListModel *FFileListModel = nullptr;
  std::unique_ptr<TFindFile> FFindFile;
};

} // namespace glyx
