#pragma once
// The main window: folder tree and search panel on the left, the file list above the icon view
// and the image list on the right, the status bar below.
#include "app/FileListModel.h"
#include "platform/findfile/ExaminedNames.h"

#include <QMainWindow>
#include <QSet>
#include <QStringList>

#include <cstdint>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QPainter;
class QToolButton;
class QTreeView;
class QWidget;

namespace glyx {

class TFindFile;
struct TFileDetails;
class TFlipPanel;
class TFileListView;
class TFlowLayout;
class TIconThumbnail;
class TStatusPanel;
class TThumbnail;
class TKIcon;
class TWheelScrollBox;
struct TFileNode;

// The private message the window posts itself once it is visible.
constexpr int WM_STARTUP = 0x0400 + 1;

class Twnd_glyx_Main : public QMainWindow {
  Q_OBJECT
public:
  // Files is the command line: the files to list at start-up (none: list the tree's folder).
  explicit Twnd_glyx_Main(QStringList Files = {}, QWidget *Parent = nullptr);
  ~Twnd_glyx_Main() override;

  // Controls, public for the window's tests. Their object names are the window's original ones
  // (the search folder edit is "de") and stay, for anything that looks a control up by name.
  QWidget *gbCaption = nullptr;
  QWidget *LeftPanel = nullptr;
  QLineEdit *ePath = nullptr;
  QTreeView *ShellTree = nullptr;
  TFlipPanel *fpPrefs = nullptr;
  QCheckBox *cbxPersistent = nullptr;
  QCheckBox *cbxClearView = nullptr;
  QCheckBox *cbx32 = nullptr;
  TFlipPanel *fpSearch = nullptr;
  QLineEdit *eSearchFolder = nullptr;
  QComboBox *cbMask = nullptr;
  QCheckBox *cbxClear = nullptr;
  QCheckBox *cbxSub = nullptr;
  QCheckBox *cbxIgnore = nullptr;
  QCheckBox *cbxViewAll = nullptr;
  QPushButton *bSearch = nullptr;
  QWidget *ClientPanel = nullptr;
  TFileListView *FileList = nullptr;
  QLabel *IconListHeader = nullptr;
  TWheelScrollBox *ScrollBox = nullptr;
  QWidget *FlowPanel = nullptr;
  QLabel *IconBoxHeader = nullptr;
  QListWidget *IconBox = nullptr;
  TStatusPanel *gbStat0 = nullptr;
  QLabel *gbStat1 = nullptr;
  QMenu *FileListPopup = nullptr;
  QMenu *IconListPopup = nullptr;
  QMenu *IconBoxPopup = nullptr;
  QAction *pmViewSelected = nullptr; // "Add to view" items: tag 0 "Selected", tag 1 "All"
  QAction *pmViewAll = nullptr;
  QAction *pmRemoveFromView = nullptr;

  TFileListModel &FileListModel() { return *FFileListModel; }
  TFindFile &FindFile() { return *FFindFile; }
  int IconCountTotal() const { return FIconCount; }
  // The folder the tree has selected ("" when none).
  QString SelectedFolder() const;
  void SelectFolder(const QString &Path);

  // Handlers.
  void FormCreate();
  void FormAfterRestore();
  void FormDropFiles(const QStringList &Files);
  void WMStartup();
  void ShellTreeChange();
  void bSearchClick();
  void pmRefreshClick();
  void eSearchFolderChange();

  // ---- The icon view (IconView.cpp)
  // Shows the icons of one file; with Multi they are appended, else they replace the view from
  // position 0 on, reusing its thumbnails. Returns the number of thumbnails placed.
  int DisplayFile(const QString &Filename, int IconCount, bool Multi);
  // The file list's current row changed (Node: nullptr when there is none).
  void FileListChange(const TFileNode *Node);
  // "Add to view": Sender's tag 1 ("All") or no sender shows every row, tag 0 the selected ones.
  void cmView(const QAction *Sender);
  void cmRemoveFromView();
  void ThumbnailClick(TThumbnail *Sender);
  void AddThumbnail(const QString &FileName, const QString &Caption, int Position, int IconIndex,
                    bool Reuse);
  // Frees Count thumbnails from the end (-1: all).
  void RemoveThumbnails(int Count);
  void DeselectThumbnails();
  int FirstSelectedThumbnail() const;
  void ScrollBoxResize();
  // Shows the view's popup at a point of the scroll box's viewport, when the view is not empty.
  void IconListPopupPopup(const QPoint &At);
  // The non-empty texts of string resources 0 .. Count - 1 (0 .. 254 when Count is 0) of a
  // module, in identifier order; List is emptied first and stays empty for an unreadable file.
  static void LoadModuleStrings(const QString &Path, int Count, QStringList &List);

  int ThumbnailCount() const;
  TIconThumbnail *Thumbnail(int Position) const;
  int ThumbIndex() const { return FThumbIndex; }
  TKIcon &Icon() { return *FIcon; }
  // The most thumbnails the view holds at once (MaxDisplayIcons unless set otherwise).
  int MaxIcons() const { return FMaxDisplayIcons; }
  void SetMaxIcons(int Value) { FMaxDisplayIcons = Value; }

  // ---- The image list of one icon (ImageList.cpp)
  void IconBoxFill(const QString &Caption);
  void IconBoxClear();
  int IconBoxMeasureItem(int Index) const;
  void IconBoxDrawItem(QPainter &Painter, int Index, const QRect &Rect, bool Selected) const;
  void IconBoxMouseDown(const QPoint &At);
  void IconBoxPopupPopup(const QPoint &At);
  // The line under image Index of FIcon: "[0] PNG 256 x 256 - 32bit".
  QString IconBoxItemText(int Index) const;
  // The fill of the selected image (the light theme colour).
  QColor SelectedColorFrom() const;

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
  void BuildIconView(QWidget *Parent);
  void BuildImageList(QWidget *Parent);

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
  std::unique_ptr<TKIcon> FCountingIcon;
  std::uint64_t FSearchStartTicks = 0;
  TExaminedNames FExaminedNames; // names the search has examined
  QStringList FModuleStrings;    // string resources of the module on display
  int FMaxDisplayIcons;
  TFlowLayout *FFlowLayout = nullptr;
  QSet<QString> FThumbNames; // the component names the thumbnails hold

  QStringList FCommandLine;
  QString FLastFolder = "/"; // the folder the tree selects at start-up
  bool FStarted = false;
  QFileSystemModel *FFolderModel = nullptr;
  TFileListModel *FFileListModel = nullptr;
  std::unique_ptr<TFindFile> FFindFile;
};

} // namespace glyx
