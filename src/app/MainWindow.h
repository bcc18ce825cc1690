// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The main window: folder tree and search panel on the left, the file list above the icon view
// and the image list on the right, the caption bar above and the status bar below. The window
// creates these panels and the export and library commands, wires them together, and keeps the
// layout and the start-up.
#include "components/layout/FlatForm.h"

#include <QStringList>

#include <memory>

class QAction;
class QWidget;

class QSplitter;

namespace glyx {

class TCopyCommands;
class TDesktopEntryCommands;
class TDragOut;
class TExportCommands;
class TFileListPanel;
class TFolderPanel;
class TIconPreview;
struct TViewIcon;
class TKIcon;
class TIconViewPanel;
class TImageListPanel;
class TLibraryCommands;
class TWindowFrame;
struct TFileNode;
struct TThemeColors;

// The private message the window posts itself once it is visible.
constexpr int WM_STARTUP = 0x0400 + 1;

// The program-wide store of the window's layout and settings: the registry key
// HKEY_CURRENT_USER\Software\Orvanta\Glyphary\5.x. Lives as long as the process.
ILayoutManagerStorage &LayoutStorage();

class Twnd_glyx_Main : public TLMFlatForm {
  Q_OBJECT
public:
  // Files is the command line: the files to list at start-up (none: list the tree's folder).
  explicit Twnd_glyx_Main(QStringList Files = {}, QWidget *Parent = nullptr);
  ~Twnd_glyx_Main() override;

  TWindowFrame &Frame() const { return *FFrame; }
  TFolderPanel &Folders() const { return *FFolders; }
  TFileListPanel &Files() const { return *FFiles; }
  TIconViewPanel &IconView() const { return *FIconView; }
  TImageListPanel &ImageList() const { return *FImageList; }
  TExportCommands &Export() const { return *FExport; }
  TLibraryCommands &Libraries() const { return *FLibraries; }
  TCopyCommands &Copy() const { return *FCopy; }
  TDragOut &DragOut() const { return *FDragOut; }
  TDesktopEntryCommands &DesktopEntries() const { return *FDesktopEntries; }
  // Whether the start-up listing (the command line's files or the stored folder) has ended.
  bool StartupDone() const { return FStartupDone; }
  // The preview window, made when first asked for (nullptr until then).
  TIconPreview *Preview() const { return FPreview; }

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
  // The file list's current row changed (Node: nullptr when there is none).
  void FileListChange(const TFileNode *Node);
  // "Add to view": Sender's tag 1 ("All") or no sender shows every row, tag 0 the selected ones.
  void cmView(const QAction *Sender);
  // The preview of an icon of the view (its best image first) or of the listed icon's image.
  void PreviewThumbnail(const TViewIcon &Icon);
  void PreviewImage(int Image);

protected:
  bool event(QEvent *Event) override;
  void showEvent(QShowEvent *Event) override;

private:
  void BuildControls();
  QWidget *BuildClientPanel();
  void BuildPopups();
  void WirePanels();
  void BuildShortcuts();
  void ApplyTheme(const TThemeColors &Colors);
  void ShowPreview(const TKIcon &Icon, int Image, const QString &Caption);
  // The size of a first start: the design size, grown so that the file list shows all its
  // columns in the desktop's font, at most 80 % of the available screen (folding panels where
  // the screen is short).
  QSize FirstStartSize() const;
  void FoldPanelsToFit(int Height) const;
  // Without a kept layout: the icon view and the image list share the window's width as
  // designed, however wide it is, and the file list's columns fit.
  void FitPanesToWindow();
  void RegisterLayout();
  // Tells the user about a layout that could not be read or written; during start-up the
  // text waits until the start-up listing has shown its own.
  void ShowLayoutNotice(const QString &Text);
  // The start-up listing has ended: a notice about the layout shows now.
  void StartupListed();
  // The search ends: the found icons go to the view when asked for.
  void SearchEnding();

  // The panels and the commands, children of the window.
  TWindowFrame *FFrame = nullptr;
  TFolderPanel *FFolders = nullptr;
  TFileListPanel *FFiles = nullptr;
  TIconViewPanel *FIconView = nullptr;
  TImageListPanel *FImageList = nullptr;
  TExportCommands *FExport = nullptr;
  TLibraryCommands *FLibraries = nullptr;
  TCopyCommands *FCopy = nullptr;
  TDragOut *FDragOut = nullptr;
  TDesktopEntryCommands *FDesktopEntries = nullptr;
  TIconPreview *FPreview = nullptr;
  std::unique_ptr<TThemeColors> FTheme; // the theme applied last
  QWidget *FClientPanel = nullptr;
  QSplitter *FViewSplitter = nullptr; // the icon view beside the image list

  QStringList FCommandLine;
  QString FLayoutNotice; // waits for the end of start-up
  bool FStarted = false;
  bool FStartupPosted = false; // WM_STARTUP waits in the queue
  bool FStartupDone = false;   // the start-up listing has ended
};

} // namespace glyx
