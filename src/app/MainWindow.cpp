// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/MainWindow.h"

#include "app/CopyCommands.h"
#include "app/CursorThemeCommands.h"
#include "app/DesktopEntryCommands.h"
#include "app/DragOut.h"
#include "app/ExportCommands.h"
#include "app/FileListPanel.h"
#include "app/FileListView.h"
#include "app/FilePaths.h"
#include "app/FolderPanel.h"
#include "app/IconImages.h"
#include "app/IconPreview.h"
#include "app/IconViewPanel.h"
#include "app/ImageListPanel.h"
#include "app/LibraryCommands.h"
#include "app/SelectedAllMenu.h"
#include "app/ThemeColors.h"
#include "app/WindowFrame.h"
#include "components/FlipPanel.h"
#include "components/ThumbnailGrid.h"
#include "components/layout/LayoutManagerRegistryStorage.h"
#include "components/layout/LayoutManagerVST.h"
#include "platform/qt/MessageDialogs.h"
#include "platform/registry/RegistryApi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>

namespace glyx {

// One storage object, built on the first call and shared by every later one; the function-local
// static makes that first construction happen once even if called from more than one thread.
ILayoutManagerStorage &LayoutStorage() {
  static TLayoutManagerRegistryStorage storage("Software\\Orvanta\\Glyphary\\5.x");
  return storage;
}

// The steps run in a fixed order: BuildControls creates the panels and command objects that
// BuildPopups, WirePanels and FirstStartSize use, and the window is sized before FormCreate
// centres it. The command-line files are kept for WMStartup.
Twnd_glyx_Main::Twnd_glyx_Main(QStringList Files, QWidget *Parent)
    : TLMFlatForm(Parent), FCommandLine(std::move(Files)) {
  setObjectName("wnd_glyx_Main");
  setWindowTitle("Glyphary");
  // The layout is written only once the restore has found "Persistent layout" ticked.
  SetLayoutReadOnly(true);
  SetLayoutControl(true);
  SetAcceptFiles(true);
  connect(this, &TLMFlatForm::OnDropFiles, this, &Twnd_glyx_Main::FormDropFiles);
  connect(this, &TLMFlatForm::OnAfterRestore, this, &Twnd_glyx_Main::FormAfterRestore);
  connect(this, &TLMFlatForm::OnBeforeSave, this, &Twnd_glyx_Main::FomBeforeSave);
  // Layout errors go through ShowLayoutNotice, so one raised before start-up is over waits for
  // StartupListed instead of being lost.
  connect(this, &TLMFlatForm::LayoutError, this,
          [this](const QString &Error) { ShowLayoutNotice(tr("Layout settings: %1").arg(Error)); });
  BuildControls();
  BuildPopups();
  WirePanels();
  BuildShortcuts();
  // Resized before FormCreate, because the centring there works from the current geometry.
  resize(FirstStartSize());
  FormCreate();
}

// The width is the folder pane's hint plus the splitter handle plus the file list's columns,
// scroll bar and both frames, at least 859; for example 219 + 4 + 620 = 843 gives 859. The height
// is at least 627. Both are then bounded to 80% of the primary screen.
QSize Twnd_glyx_Main::FirstStartSize() const {
  const TFileListView &list = *FFiles->FileList();
  const int columns = list.header()->length() + list.verticalScrollBar()->sizeHint().width() +
                      2 * list.frameWidth();
  const int handle = style()->pixelMetric(QStyle::PM_SplitterWidth, nullptr, this);
  QSize size(std::max(859, FFolders->Widget()->sizeHint().width() + handle + columns),
             std::max(627, sizeHint().height()));
  if (const QScreen *screen = QApplication::primaryScreen()) {
    // For example, an available area of 1920 by 1040 gives a limit of 1536 by 832.
    const QSize limit = screen->availableSize() * 0.8;
    // Folding comes before boundedTo, because folding lowers the minimum height the window needs.
    FoldPanelsToFit(limit.height());
    size = size.boundedTo(limit);
  }
  return size;
}

// On a short screen (or a large scale) the search panel, then the preferences, start folded, so
// that the window fits and the tree keeps its room.
void Twnd_glyx_Main::FoldPanelsToFit(int Height) const {
  // The search panel is folded first and the preferences second. The check runs before each fold,
  // so nothing folds when the window already fits, and at most two panels fold.
  for (TFlipPanel *panel : {FFolders->fpSearch(), FFolders->fpPrefs()}) {
    if (minimumSizeHint().height() <= Height)
      return;
    panel->SetExpanded(false);
    // Measured again at once: before the window is first shown its splitters do not pass their
    // children's change on, so every widget is asked again.
    for (QWidget *each : findChildren<QWidget *>())
      each->updateGeometry();
    layout()->invalidate();
    layout()->activate();
  }
}

// The image list gets 38% of the view splitter's width, clamped to 120..244: 800 gives 304, so
// 244; 400 gives 152; 250 gives 95, so 120. The icon view takes the rest.
void Twnd_glyx_Main::FitPanesToWindow() {
  constexpr int designImages = 244, leastImages = 120;
  const int width = FViewSplitter->width();
  const int images = std::clamp(width * 38 / 100, leastImages, designImages);
  FViewSplitter->setSizes({width - images, images});
  // The columns are fitted after the splitter sizes are set, so they follow the width the file
  // list ends up with.
  FFiles->FileList()->FitColumns();
}

Twnd_glyx_Main::~Twnd_glyx_Main() = default;

// The window is centred on the primary screen's free area. The default theme is set first, because
// the restore that RegisterLayout makes possible may replace it with the stored one.
void Twnd_glyx_Main::FormCreate() {
  if (const QScreen *screen = QApplication::primaryScreen()) {
    QRect frame = geometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
  FFrame->SetTheme(DefaultThemeColor);
  RegisterLayout();
}

// The controls and settings that persist, in the order they are registered.
void Twnd_glyx_Main::RegisterLayout() {
  // Each control is stored under the property names given. The file list gets its own layout type
  // through the create function. The StoredValues names must match the ones FormAfterRestore reads
  // and FomBeforeSave writes.
  TLayoutManager &layout = LayoutManager();
  layout.SetStorage(&LayoutStorage());
  layout.Add(FFolders->cbxPersistent(), {"Checked"}, 0);
  layout.Add(FFolders->cbMask(), {"Text"}, 0);
  layout.Add(FFiles->FileList(), {"Height"}, 0, &TLayoutManagerVSTLayout::Create);
  layout.Add(FFolders->cbx32(), {"Checked"}, 0);
  layout.Add(FFolders->cbxClassicLibraries(), {"Checked"}, 0);
  layout.Add(FFolders->cbxClearView(), {"Checked"}, 0);
  layout.Add(FFolders->cbxIgnore(), {"Checked"}, 0);
  layout.Add(FFolders->cbxSub(), {"Checked"}, 0);
  layout.Add(FFolders->cbxViewAll(), {"Checked"}, 0);
  layout.Add(FClientPanel, {"Width"}, 0);
  layout.Add(FImageList->IconBoxHeader(), {"Width"}, 0);
  layout.Add(FFolders->fpSearch(), {"Expanded"}, 0);
  layout.Add(FFolders->fpPrefs(), {"Expanded"}, 0);
  layout.Add(FFolders->Widget(), {"Width"}, 0);
  layout.Add(FFolders->cbxClear(), {"Checked"}, 0);
  layout.Add(FFolders->eSearchFolder(), {"Text"}, 0);
  // The tree starts in the home folder when no path has been stored.
  layout.StoredValues().AddItem("Path", QDir::homePath());
  layout.StoredValues().AddItem("ThemeColor", DefaultThemeColor);
  // The background of bitmap and PNG exports.
  layout.StoredValues().AddItem("BackgroundColor", static_cast<int>(clWhite));
  layout.StoredValues().AddItem("BackgroundTransparent", 0);
  // The side of the icon view's thumbnails.
  layout.StoredValues().AddItem("ThumbnailSize", TThumbnailGrid::GlyphSizes[0]);
}

// ---- Panels

void Twnd_glyx_Main::BuildControls() {
  // The central widget stacks the caption bar, the splitter and the status bar, with no margins or
  // spacing between them.
  auto *central = new QWidget(this);
  auto *layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  FFrame = new TWindowFrame(*this);
  layout->addWidget(FFrame->CaptionBarWidget());

  auto *splitter = new QSplitter(Qt::Horizontal, central);
  // Neither pane can be dragged down to nothing.
  splitter->setChildrenCollapsible(false);
  FFolders = new TFolderPanel(this);
  splitter->addWidget(FFolders->Widget());
  splitter->addWidget(BuildClientPanel());
  // Extra width goes to the right-hand pane, so the folder pane keeps its width as the window
  // grows.
  splitter->setStretchFactor(1, 1);
  // The design width of the left pane, or more when the desktop's font needs it.
  const int left = std::max(219, FFolders->Widget()->sizeHint().width());
  // The two panes add up to 859, the least first-start width. With a 219-pixel left pane, the
  // right pane gets 640, the width BuildClientPanel plans for.
  splitter->setSizes({left, 859 - left});
  splitter->handle(1)->setAccessibleName(tr("Resize the folder pane"));
  layout->addWidget(splitter, 1);
  layout->addWidget(FFrame->StatusBarWidget());
  setCentralWidget(central);
  // The window starts in its folder tree, not on the caption bar's buttons that come first on
  // the tab order.
  FFolders->FocusTree();

  // The command objects are created only here, after BuildClientPanel has run inside addWidget
  // above, because they take references to the icon view, image list and file list panels.
  FExport = new TExportCommands(*this, *FIconView, *FImageList);
  FLibraries = new TLibraryCommands(*this, *FFiles, *FIconView);
  FCopy = new TCopyCommands(*this, *FIconView, *FImageList);
  FDragOut = new TDragOut(*this);
  FDesktopEntries = new TDesktopEntryCommands(*this, *FFiles);
  // Both dialogs call the same lambda each time they open, so they start in whatever folder the
  // tree shows at that moment.
  const auto browsed = [this] { return FFolders->SelectedFolder(); };
  FExport->StartFolder = browsed;
  FLibraries->StartFolder = browsed;
}

// A vertical splitter holds the file list above a horizontal splitter, and the horizontal splitter
// holds the icon view beside the image list.
QWidget *Twnd_glyx_Main::BuildClientPanel() {
  FClientPanel = new QWidget(this);
  FClientPanel->setObjectName("ClientPanel");
  auto *layout = new QVBoxLayout(FClientPanel);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *vertical = new QSplitter(Qt::Vertical, FClientPanel);
  vertical->setChildrenCollapsible(false);
  FFiles = new TFileListPanel(vertical);
  vertical->addWidget(FFiles->FileList());

  auto *horizontal = FViewSplitter = new QSplitter(Qt::Horizontal, vertical);
  horizontal->setChildrenCollapsible(false);
  FIconView = new TIconViewPanel(horizontal);
  FImageList = new TImageListPanel(horizontal);
  horizontal->addWidget(FIconView->Widget());
  horizontal->addWidget(FImageList->Widget());
  horizontal->setStretchFactor(0, 1);
  // 640 - 244 = 396 for the view; 244 matches the largest image-list width FitPanesToWindow gives.
  horizontal->setSizes({640 - 244, 244});
  horizontal->handle(1)->setAccessibleName(tr("Resize the image list"));

  vertical->addWidget(horizontal);
  // The file list and the view below it share the height the window gains.
  vertical->setStretchFactor(0, 1);
  vertical->setStretchFactor(1, 1);
  // 627 - 28 - 25 - 152 = 422 for the lower splitter, below a file list 152 high.
  vertical->setSizes({152, 627 - 28 - 25 - 152});
  vertical->handle(1)->setAccessibleName(tr("Resize the file list"));
  layout->addWidget(vertical);
  return FClientPanel;
}

// The popups of the file list, the view and the image list take the commands' items.
void Twnd_glyx_Main::BuildPopups() {
  // These calls rely on the command objects built in BuildControls.
  FFiles->AddCommandMenu(FLibraries->ListMenu());
  FFiles->AddCommandActions({FDesktopEntries->pmAddToMenu(), FDesktopEntries->pmRemoveFromMenu()});
  auto *cursorThemes = new TCursorThemeCommands(*this, *FFiles);
  FFiles->AddCommandActions(
      {cursorThemes->pmInstallCursorTheme(), cursorThemes->pmRemoveCursorTheme()});
  connect(cursorThemes, &TCursorThemeCommands::StatusChanged, FFrame, &TWindowFrame::ShowStatus);
  FIconView->AddCommandMenu(FLibraries->ViewMenu());
  FIconView->AddCommandMenu(FExport->SaveIconMenu());
  QMenu *view = FIconView->IconListPopup();
  // "Save to PNG" right below "Save to Icon", in its group.
  const QList<QAction *> items = view->actions();
  // The PNG menu is inserted before the action that follows "Save to Icon". When "Save to Icon" is
  // the last item, value() returns null and Qt appends the menu at the end.
  view->insertMenu(items.value(items.indexOf(FExport->SaveIconMenu()->menuAction()) + 1),
                   FExport->SavePngMenu());
  view->addAction(FLibraries->pmRemoveFromICL());
  // actions() is read again after the separator is inserted, so the copy action goes in before the
  // separator and becomes the first item, followed by the separator.
  view->insertSeparator(view->actions().value(0));
  view->insertAction(view->actions().value(0), FCopy->pmCopyIcon());
  FImageList->IconBoxPopup()->addActions({FCopy->pmCopyImage()});
  FImageList->IconBoxPopup()->addSeparator();
  FImageList->IconBoxPopup()->addActions(
      {FExport->pmSavetoIcon(), FExport->pmSaveToBMP(), FExport->pmSaveToPNG()});
}

// Connects the panels' signals to the window, to each other and to the status bar of the frame.
void Twnd_glyx_Main::WirePanels() {
  connect(FFrame, &TWindowFrame::ThemeChanged, this, &Twnd_glyx_Main::ApplyTheme);

  connect(FFolders, &TFolderPanel::FolderSelected, this, &Twnd_glyx_Main::ShellTreeChange);
  // The stored folder is listed here only after the first show, once WMStartup has run, while
  // start-up is unfinished and when no files came on the command line. A listing that has already
  // ended completes start-up at once; otherwise RunningChanged completes it.
  connect(FFolders, &TFolderPanel::StoredFolderFound, this, [this] {
    if (!FStarted || FStartupPosted || FStartupDone || !FCommandLine.isEmpty())
      return; // WMStartup lists it, or the start-up is over
    ShellTreeChange();
    if (!FFiles->Searching())
      StartupListed();
  });
  connect(FFolders, &TFolderPanel::SearchClicked, this, &Twnd_glyx_Main::bSearchClick);
  connect(FFolders, &TFolderPanel::PersistentClicked, this, &Twnd_glyx_Main::cbxPersistentClick);
  connect(FFolders, &TFolderPanel::ClassicLibrariesChanged, FLibraries,
          &TLibraryCommands::SetClassicLibraries);
  connect(FFolders, &TFolderPanel::Only32BitsChanged, this, [this](bool Only) {
    FIconView->SetOnly32Bits(Only);
    FImageList->SetOnly32Bits(Only);
  });

  connect(FFiles, &TFileListPanel::CurrentChanged, this, &Twnd_glyx_Main::FileListChange);
  connect(FFiles, &TFileListPanel::ViewRequested, this, &Twnd_glyx_Main::cmView);
  connect(FFiles, &TFileListPanel::RefreshRequested, this, &Twnd_glyx_Main::pmRefreshClick);
  connect(FFiles, &TFileListPanel::StatusChanged, FFrame, &TWindowFrame::ShowStatus);
  connect(FFiles, &TFileListPanel::StatusListChanged, FFrame, &TWindowFrame::ShowStatusList);
  connect(FFolders, &TFolderPanel::StatusChanged, FFrame, &TWindowFrame::ShowStatus);
  connect(FFiles, &TFileListPanel::WorkingSetChanged, FFrame, &TWindowFrame::ShowWorkingSet);
  // When a listing that began during start-up stops, start-up is completed here.
  connect(FFiles, &TFileListPanel::RunningChanged, this, [this](bool Running) {
    FFolders->SetSearching(Running);
    if (!Running && FStarted && !FStartupDone)
      StartupListed();
  });
  connect(FFiles, &TFileListPanel::SearchStarted, FIconView, &TIconViewPanel::Clear);
  connect(FFiles, &TFileListPanel::SearchEnding, this, &Twnd_glyx_Main::SearchEnding);
  connect(FFiles, &TFileListPanel::SearchEnded, FFolders, &TFolderPanel::FocusTree);

  // On success the status shows the working set; on failure it shows the caption and the error
  // text.
  connect(FIconView, &TIconViewPanel::ThumbnailSelected, this, [this](const TViewIcon &Icon) {
    QString error;
    if (FImageList->ShowIcon(Icon.ModuleName, Icon.IconIndex, Icon.Caption, &error))
      FFrame->ShowWorkingSet();
    else
      FFrame->ShowStatus(tr("%1 cannot be shown: %2").arg(Icon.Caption, error));
  });
  connect(FIconView, &TIconViewPanel::StatusChanged, FFrame, &TWindowFrame::ShowStatus);
  connect(FIconView, &TIconViewPanel::PreviewRequested, this, &Twnd_glyx_Main::PreviewThumbnail);
  connect(FImageList, &TImageListPanel::PreviewRequested, this, &Twnd_glyx_Main::PreviewImage);
  connect(FIconView, &TIconViewPanel::DragRequested, FDragOut, &TDragOut::DragIcons);
  // The dragged image comes from the image list's icon, named after the current thumbnail, or
  // "icon" when there is none.
  connect(FImageList, &TImageListPanel::DragRequested, this, [this](int Image) {
    const std::optional<TViewIcon> current = FIconView->CurrentIcon();
    FDragOut->DragImage(FImageList->IconBox(), FImageList->Icon(), Image,
                        current ? current->Caption : QString("icon"));
  });
  connect(FDragOut, &TDragOut::StatusChanged, FFrame, &TWindowFrame::ShowStatus);
  connect(FIconView, &TIconViewPanel::SelectionCleared, FImageList, &TImageListPanel::IconBoxClear);
  connect(FIconView, &TIconViewPanel::WorkingSetChanged, FFrame, &TWindowFrame::ShowWorkingSet);

  connect(FExport, &TExportCommands::StatusChanged, FFrame, &TWindowFrame::ShowStatus);
  connect(FCopy, &TCopyCommands::StatusChanged, FFrame, &TWindowFrame::ShowStatus);
  connect(FDesktopEntries, &TDesktopEntryCommands::StatusChanged, FFrame,
          &TWindowFrame::ShowStatus);
}

// A copy of the colours is kept so that a preview window created later starts with the same theme.
void Twnd_glyx_Main::ApplyTheme(const TThemeColors &Colors) {
  FTheme = std::make_unique<TThemeColors>(Colors);
  FFolders->ApplyTheme(Colors);
  FFiles->ApplyTheme(Colors);
  FIconView->ApplyTheme(Colors);
  FImageList->ApplyTheme(Colors);
  if (FPreview)
    FPreview->ApplyTheme(Colors);
}

// ---- Preview

void Twnd_glyx_Main::PreviewThumbnail(const TViewIcon &Icon) {
  // The thumbnail's icon is loaded afresh from its module and index. When loading fails, only the
  // status shows the error and no preview opens.
  TKIcon icon;
  icon.SetDisplayAll(false);
  QString error;
  if (!LoadIcon(icon, Icon.ModuleName, Icon.IconIndex, &error)) {
    FFrame->ShowStatus(tr("%1 cannot be shown: %2").arg(Icon.Caption, error));
    return;
  }
  ShowPreview(icon, BestImage(icon), Icon.Caption);
}

// Uses the icon already loaded in the image list; the caption is empty when there is no current
// thumbnail.
void Twnd_glyx_Main::PreviewImage(int Image) {
  const std::optional<TViewIcon> current = FIconView->CurrentIcon();
  ShowPreview(FImageList->Icon(), Image, current ? current->Caption : QString());
}

// A single preview window is created on first use, parented to this window, and reused afterwards.
// At creation it takes the stored theme, if any; later theme changes reach it through ApplyTheme.
void Twnd_glyx_Main::ShowPreview(const TKIcon &Icon, int Image, const QString &Caption) {
  if (!FPreview) {
    FPreview = new TIconPreview(this);
    if (FTheme)
      FPreview->ApplyTheme(*FTheme);
  }
  FPreview->ShowIcon(Icon, Image, Caption);
  FPreview->show();
  FPreview->raise();
  FPreview->activateWindow();
}

// ---- Start-up, dropped files

void Twnd_glyx_Main::showEvent(QShowEvent *Event) {
  TLMFlatForm::showEvent(Event);
  // Only the first show starts up. FStartupPosted stays true until WMStartup runs, which keeps the
  // StoredFolderFound handler from listing in the meantime.
  if (FStarted)
    return;
  FStarted = true;
  FStartupPosted = true;
  // Posted, not sent: handled after the first paint.
  QCoreApplication::postEvent(this,
                              new QEvent(static_cast<QEvent::Type>(QEvent::User + WM_STARTUP)));
}

bool Twnd_glyx_Main::event(QEvent *Event) {
  // The start-up event is consumed here and not passed on to the base class.
  if (Event->type() == static_cast<QEvent::Type>(QEvent::User + WM_STARTUP)) {
    WMStartup();
    return true;
  }
  return TLMFlatForm::event(Event);
}

void Twnd_glyx_Main::FormAfterRestore() {
  // The layout becomes writable only when "Persistent layout" is ticked; otherwise the panes are
  // fitted to the window's current size.
  SetLayoutReadOnly(!FFolders->PersistentLayout());
  if (!FFolders->PersistentLayout())
    FitPanesToWindow();
  // The folder the tree starts with (the home folder when the stored one is gone), found in the
  // background: a disk that does not answer never holds the window up. The tree lists folders
  // only from now on.
  FFolders->SelectFolderWhenFound(LayoutManager().GetValueByName("Path").toString());
  FFolders->StartListingFolders();
  FFrame->SetTheme(LayoutManager().GetValueByName("ThemeColor").toInt());
  FExport->Background = {
      static_cast<TColor>(LayoutManager().GetValueByName("BackgroundColor").toInt()) & 0xFFFFFF,
      LayoutManager().GetValueByName("BackgroundTransparent").toInt() != 0};
  FIconView->Grid()->SetGlyphSize(LayoutManager().GetValueByName("ThumbnailSize").toInt());

  // At most one settings-file notice is given: a set-aside copy takes precedence over an
  // unreadable file.
  const std::filesystem::path aside = RegistryUserFileSetAside();
  if (!aside.empty())
    ShowLayoutNotice(tr("The settings file was damaged; it was kept as %1 and the defaults "
                        "are used.")
                         .arg(TextOf(aside)));
  else if (RegistryUserFileUnreadable())
    ShowLayoutNotice(tr("The settings file %1 cannot be read; the defaults are used.")
                         .arg(QString::fromStdString(RegistryUserFile().string())));
}

// Writes back the same names that RegisterLayout declared, so the next restore finds them.
void Twnd_glyx_Main::FomBeforeSave() {
  LayoutManager().SetValueByName("Path", FFolders->SelectedFolder());
  LayoutManager().SetValueByName("ThemeColor", FFrame->ThemeColor());
  LayoutManager().SetValueByName("BackgroundColor", static_cast<int>(FExport->Background.Color));
  LayoutManager().SetValueByName("BackgroundTransparent", FExport->Background.Transparent ? 1 : 0);
  LayoutManager().SetValueByName("ThumbnailSize", FIconView->Grid()->GlyphSize());
}

void Twnd_glyx_Main::cbxPersistentClick() {
  // Ticking the box makes the layout writable; clearing it makes the layout read-only and deletes
  // the stored data.
  SetLayoutReadOnly(!FFolders->PersistentLayout());
  if (FFolders->PersistentLayout())
    return;
  // Clearing the box forgets the stored layout, so the next start is at the defaults.
  try {
    LayoutManager().DeleteData();
  } catch (const Exception &Error) {
    ShowLayoutNotice(tr("Layout settings: %1").arg(QString::fromStdString(Error.what())));
  }
}

// Until start-up is done, a notice is stored rather than shown, and a later one replaces an
// earlier one, so only the last notice is shown by StartupListed.
void Twnd_glyx_Main::ShowLayoutNotice(const QString &Text) {
  if (FStartupDone)
    FFrame->ShowStatus(Text);
  else
    FLayoutNotice = Text;
}

void Twnd_glyx_Main::WMStartup() {
  // Cleared first, so that from now on the StoredFolderFound handler may list a folder that is
  // found late.
  FStartupPosted = false;
  if (FCommandLine.isEmpty()) {
    // While the stored folder is still being searched for, start-up stays open and the
    // StoredFolderFound handler finishes it.
    if (FFolders->FindingFolder())
      return; // the folder is listed when it is found
    ShellTreeChange();
  } else
    FFiles->List({TListRequest::lkAddFiles, {}, FCommandLine});
  // A listing still running completes start-up later through RunningChanged.
  if (!FFiles->Searching())
    StartupListed();
}

void Twnd_glyx_Main::StartupListed() {
  // The flag is set before the notice is passed on, so ShowLayoutNotice shows it in the status bar
  // instead of storing it again; exchange empties the stored text at the same time.
  FStartupDone = true;
  if (!FLayoutNotice.isEmpty())
    ShowLayoutNotice(std::exchange(FLayoutNotice, {}));
}

void Twnd_glyx_Main::FormDropFiles(const QStringList &Files) {
  // Dropped files replace the list's contents rather than adding to them.
  FFiles->List({TListRequest::lkReplaceFiles, {}, Files});
}

// ---- Listing and search

void Twnd_glyx_Main::ShellTreeChange() {
  TListRequest request{TListRequest::lkFolder, FFolders->SearchOptions(), {}};
  request.Options.Folder = FFolders->SelectedFolder();
  // With no folder selected, nothing is listed and the list stays as it is.
  if (!request.Options.Folder.isEmpty())
    FFiles->List(request);
}

void Twnd_glyx_Main::pmRefreshClick() {
  ShellTreeChange();
}

void Twnd_glyx_Main::bSearchClick() {
  // The same button cancels a running search. The mask is remembered only when a new search
  // starts.
  if (FFiles->Searching()) {
    FFiles->CancelSearch();
    return;
  }
  FFiles->List({TListRequest::lkSearch, FFolders->SearchOptions(), {}});
  FFolders->RememberMask();
}

void Twnd_glyx_Main::SearchEnding() {
  // Up to this many icons are added to the view without asking.
  constexpr int IconsAddedWithoutAsking = 5000;
  // For example, 4999 icons are added straight away, while 5000 or more are added only after the
  // user answers Yes.
  if (FFolders->ViewAllFound() &&
      (FFiles->IconCountTotal() < IconsAddedWithoutAsking ||
       ShowConfirmation(tr("A lot of icons are about to be added to the view. It can take a "
                           "long time. Are you sure?"))))
    cmView(nullptr);
}

// ---- The view follows the file list

void Twnd_glyx_Main::FileListChange(const TFileNode *Node) {
  // The image list is cleared on every change. A null node, meaning no current row, leaves the
  // view as it is.
  FImageList->IconBoxClear();
  if (Node)
    FIconView->ShowFile(*Node, FFolders->ClearView());
}

void Twnd_glyx_Main::cmView(const QAction *Sender) {
  // When not acting on all rows, only the selected rows go to the view.
  const bool all = ActsOnAll(Sender);
  FIconView->ShowFiles(FFiles->Rows(!all));
}

// ---- Keyboard shortcuts

void Twnd_glyx_Main::BuildShortcuts() {
  // Each shortcut is parented to the window, so it lives as long as the window, and its handler
  // runs with the window as the connection's context.
  const auto shortcut = [this](QKeySequence Keys, auto Handler) {
    connect(new QShortcut(Keys, this), &QShortcut::activated, this, Handler);
  };
  // Listing again gives up a running listing or search.
  shortcut(QKeySequence(Qt::Key_F5), [this] { pmRefreshClick(); });
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_R), [this] { FFolders->RefreshTree(); });
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_F), [this] { FFolders->OpenSearch(); });
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });
  // Escape does nothing when no search is running.
  shortcut(QKeySequence(Qt::Key_Escape), [this] {
    if (FFiles->Searching())
      FFiles->CancelSearch();
  });
}

} // namespace glyx
