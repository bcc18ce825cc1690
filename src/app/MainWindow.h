#pragma once
// The main window: folder tree and search panel on the left, the file list above the icon view
// and the image list on the right, the status bar below.
#include "app/FileListModel.h"
#include "components/layout/FlatForm.h"
#include "components/OmniBar.h"
#include "platform/findfile/ExaminedNames.h"
// moc cannot parse the C++20 library headers behind the canvas; it needs no colour type.
#ifndef Q_MOC_RUN
#include "platform/graphics/Canvas.h"
#endif

#include <QSet>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFileDialog;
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
struct TSearchRun;
struct TFileDetails;
class TFlipPanel;
class TFileListView;
class TFlowLayout;
class TIconThumbnail;
class TThumbnail;
class TKIcon;
class TWheelScrollBox;
struct TFileNode;
struct TLibraryResult;
struct TLibrarySource;
struct TImageBackground;
enum class TImageFileKind;

// The private message the window posts itself once it is visible.
constexpr int WM_STARTUP = 0x0400 + 1;

// The program-wide store of the window's layout and settings: the registry key
// HKEY_CURRENT_USER\Software\Orvanta\Glyphary\5.x. Lives as long as the process.
ILayoutManagerStorage &LayoutStorage();

// The theme colour of the "Word" theme, the one a first start shows.
constexpr int DefaultThemeColor = 10114859;

class Twnd_glyx_Main : public TLMFlatForm {
  Q_OBJECT
public:
  // Files is the command line: the files to list at start-up (none: list the tree's folder).
  explicit Twnd_glyx_Main(QStringList Files = {}, QWidget *Parent = nullptr);
  ~Twnd_glyx_Main() override;

  // Controls, public for the window's tests. Their object names are the window's original ones
  // (the search folder edit is "de") and stay, for anything that looks a control up by name.
  TOmniBar *gbCaption = nullptr;
  TOmniBar *gbWinClose = nullptr;
  TOmniBar *gbWinMax = nullptr;
  TOmniBar *gbWinMin = nullptr;
  TOmniBar *gbWinTheme = nullptr;
  TOmniBar *gbWinHelp = nullptr;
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
  TOmniBar *gbStat = nullptr;
  TOmniBar *gbStat0 = nullptr;
  TOmniBar *gbStat1 = nullptr;
  QMenu *ThemeMenu = nullptr;
  QMenu *FileListPopup = nullptr;
  QMenu *IconListPopup = nullptr;
  QMenu *IconBoxPopup = nullptr;
  QAction *pmViewSelected = nullptr; // "Add to view" items: tag 0 "Selected", tag 1 "All"
  QAction *pmViewAll = nullptr;
  QAction *pmRemoveFromView = nullptr;
  QAction *pmSaveICLFromListSelected = nullptr; // "Save to library" items of the file list
  QAction *pmSaveICLFromListAll = nullptr;
  QAction *pmSaveICLFromViewSelected = nullptr; // and of the view
  QAction *pmSaveICLFromViewAll = nullptr;
  QAction *pmRemoveFromICL = nullptr;    // shown when the current thumbnail's file is a library
  QAction *pmSaveIconSelected = nullptr; // "Save to Icon" items: tag 0 "Selected", tag 1 "All"
  QAction *pmSaveIconAll = nullptr;
  QAction *pmSavetoIcon = nullptr; // the image list's "Save to Icon...", "Save to Bitmap...",
  QAction *pmSaveToBMP = nullptr;  // "Save to PNG..."
  QAction *pmSaveToPNG = nullptr;

  TFileListModel &FileListModel() { return *FFileListModel; }
  TFindFile &FindFile() { return *FFindFile; }
  int IconCountTotal() const { return FIconCount; }
  // The folder the tree has selected ("" when none).
  QString SelectedFolder() const;
  void SelectFolder(const QString &Path);

  // Handlers.
  void FormCreate();
  void FormAfterRestore();
  void FomBeforeSave();
  void cbxPersistentClick();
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

  // ---- Icon libraries (LibraryCommands.cpp)
  // "Save to library": every icon of the file list's rows, or the view's thumbnails; Sender's
  // tag 1 ("All") takes them all, tag 0 the selected ones.
  void cmICLFromList(const QAction *Sender);
  void cmICLFromView(const QAction *Sender);
  // Builds the library Filename, or extends it in place unless Overwrite.
  TLibraryResult CreateICLFromList(const QString &Filename, bool OnlySelected, bool Overwrite);
  TLibraryResult CreateICLFromView(const QString &Filename, bool OnlySelected, bool Overwrite);
  // "Remove from library": the current thumbnail's icon, from its library file and the view.
  void cmRemoveFromICL();
  // The save dialog of the library commands.
  QFileDialog &sdICL();
  // Whether the file is an icon library: a module of icons, string tables and version
  // information only.
  static bool IsIconLibrary(const QString &FileName);
  // The dialogs of the library commands; the window's tests answer them in their place.
  struct TLibraryDialogs {
    std::function<QString()> ChooseFile;            // the library, "" when cancelled
    std::function<bool(const QString &)> Confirm;   // a Yes/No question: true for Yes
    std::function<void(const QString &)> Inform;    // the closing information box
    std::function<void(const QString &)> ShowError; // a command that stopped
  } LibraryDialogs = StandardLibraryDialogs();

signals:
  // The library build's progress dialog shows Done of Total icons.
  void LibraryProgress(int Done, int Total);

public:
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

  // ---- Themes (Themes.cpp)
  // Paints the window's bars, headers and selections in a theme colour (a platform colour value)
  // and its lighter shade; the "Dark" theme also darkens the rest of the window.
  void SetTheme(int Color);
  // The current theme colour: the caption bar's colour.
  int ThemeColor() const;
  void cmSetTheme(const QAction *Sender);
  void ThemeMenuPopup();

  // ---- The frame: caption bar and window buttons (Frame.cpp)
  void gbCaptionMouseDown(Qt::MouseButton Button, const QPoint &At);
  void gbCaptionDblClick();
  void FormMaximize();
  void FormRestore();
  void gbWinMinClick();
  void gbWinCloseClick();
  void gbWinHelpClick();
  void gbMouseDown(TOmniBar *Sender, Qt::MouseButton Button);
  void gbMouseUp(TOmniBar *Sender);

  // Reads the folder tree's subfolders again and keeps its selection.
  void RefreshTree();
  // ---- Export (Export.cpp)
  // A save dialog: its default extension and its filters ("Icons (*.ico)", ...).
  struct TSaveDialog {
    QString DefaultExt;
    QStringList Filters;
  };
  static const TSaveDialog sdICO, sdBMP, sdPNG;
  // The dialogs the export commands ask, replaceable so that tests can answer them. An empty
  // text or false means cancelled. ChooseColor may offer "Transparent" (PNG export).
  std::function<QString(const QString &Title)> ChooseFolder;
  std::function<QString(const TSaveDialog &Dialog, const QString &FileName)> ChooseSaveFile;
  std::function<bool(const TKIcon &Icon, int Index, TColor &Color, bool *Transparent)> ChooseColor;
  // "Save to Icon" of the view: Sender's tag 1 ("All") saves every thumbnail's icon, else the
  // selected one's, as <module name>_<index>.ico into a chosen folder.
  void cmSaveIcon(const QAction *Sender);
  // The image list's commands on the selected image.
  void cmSavetoIcon();
  void cmSaveToBMP();
  void cmSaveToPNG();

protected:
  bool event(QEvent *Event) override;
  void showEvent(QShowEvent *Event) override;
  void closeEvent(QCloseEvent *Event) override;
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  void BuildControls();
  QWidget *BuildCaptionBar();
  void BuildThemeMenu();
  void BuildShortcuts();
  void NewFolderModel();
  void ApplyWindowPalette(bool Dark);
  QWidget *BuildLeftPanel();
  QWidget *BuildSearchPanel();
  QWidget *BuildClientPanel();
  QWidget *BuildStatusBar();
  void BuildFileListPopup();
  void BuildIconView(QWidget *Parent);
  void BuildImageList(QWidget *Parent);
  // The size of a first start: the design size, grown so that the file list shows all its
  // columns in the desktop's font, at most 80 % of the available screen.
  QSize FirstStartSize() const;
  void RegisterLayout();
  // Tells the user about a layout that could not be read or written; during start-up the
  // text waits until the start-up listing has shown its own.
  void ShowLayoutNotice(const QString &Text);
  // The files of the command line, or else the tree's folder.
  void StartupListing();
  TLibraryDialogs StandardLibraryDialogs();
  void SaveToLibrary(bool OnlySelected, bool FromView);
  TLibraryResult BuildLibrary(const QString &Filename, const std::vector<TLibrarySource> &Sources,
                              bool Overwrite);
  // The file list and the view follow a library that changed on disk.
  void ShowLibraryState(const QString &Filename);
  void BuildExportDialogs();
  // The image number of the selected image-list item, -1 when none is selected.
  int SelectedImage() const;
  // Saves the selected image as a bitmap or PNG file over a colour the user picks.
  void SaveImageOverColor(bool Png);
  // Asks where image Image goes (Dialog) and writes it there as Kind.
  void SaveImageAs(int Image, const TSaveDialog &Dialog, TImageFileKind Kind,
                   const TImageBackground &Background);

  // Adds a row for a file given on the command line or dropped; returns whether it was listed.
  void AddFileRow(const QString &Path);
  static TFileNode FileNodeOf(const QString &Path, int IconCount);
  void ShowFilesStatus(const QString &Suffix = {});
  void ShowWorkingSet();
  void FocusFirstRowAndShow();

  void FindFileSearchBegin();
  void FindFileFileMatch(const TFileDetails &FileInfo);
  void FindFileSearchFinish();
  // Offered by the search every few milliseconds: shows the rows counted so far and the
  // progress, then lets the window handle its events.
  void FindFileProcessMessages();
  void ShowSearchProgress();

  // State.
  int FIconCount = 0;
  int FThumbIndex = -1;
  std::unique_ptr<TKIcon> FIcon;
  std::uint64_t FSearchStartTicks = 0;
  TExaminedNames FExaminedNames; // names the search has examined
  QStringList FModuleStrings;    // string resources of the module on display
  int FMaxDisplayIcons;
  TFlowLayout *FFlowLayout = nullptr;
  QSet<QString> FThumbNames; // the component names the thumbnails hold
  QFileDialog *FICLDialog = nullptr;
  bool FLibraryBusy = false; // a library command runs
  QString FExportFolder;     // where the last export went; the dialogs open there

  QStringList FCommandLine;
  QString FLayoutNotice; // waits for the end of start-up
  bool FStarted = false;
  bool FStartupDone = false; // WMStartup has run
  QFileSystemModel *FFolderModel = nullptr;
  bool FTreeListsFolders = false; // the tree's selection lists its folder (after the restore)
  TImageList ilRibbon16;
  TFileListModel *FFileListModel = nullptr;
  std::unique_ptr<TFindFile> FFindFile;
  std::unique_ptr<TSearchRun> FSearchRun; // while a search runs
};

} // namespace glyx
