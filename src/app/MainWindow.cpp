#include "app/MainWindow.h"

#include "app/DateFormats.h"
#include "app/FileListView.h"
#include "app/SearchRun.h"
#include "components/FlipPanel.h"
#include "components/layout/LayoutManagerRegistryStorage.h"
#include "components/layout/LayoutManagerVST.h"
#include "components/WheelScrollBox.h"
#include "icons/IconCount.h"
#include "icons/KIcon.h"
#include "platform/findfile/FindFile.h"
#include "platform/qt/MessageDialogs.h"
#include "platform/win/ProcessInfo.h"
#include "platform/registry/RegistryApi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace glyx {

namespace {

QLabel *HeaderLabel(const QString &Caption, QWidget *Parent) {
  auto *label = new QLabel(Caption, Parent);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  label->setFixedHeight(22);
  label->setContentsMargins(6, 0, 6, 0);
  label->setAutoFillBackground(true);
  return label;
}

// Days since 1899-12-30 in local time, from a file time.
double ToDays(const QDateTime &Time) {
  const QDateTime local = Time.toLocalTime();
  const qint64 days = QDate(1899, 12, 30).daysTo(local.date());
  return static_cast<double>(days) + local.time().msecsSinceStartOfDay() / 86400000.0;
}

} // namespace

ILayoutManagerStorage &LayoutStorage() {
  static TLayoutManagerRegistryStorage storage("Software\\Orvanta\\Glyphary\\5.x");
  return storage;
}

Twnd_glyx_Main::Twnd_glyx_Main(QStringList Files, QWidget *Parent)
    : TLMFlatForm(Parent), FMaxDisplayIcons(MaxDisplayIcons()), FCommandLine(std::move(Files)) {
  setObjectName("wnd_glyx_Main");
  setWindowTitle("Glyphary");
  // The layout is written only once the restore has found "Persistent layout" ticked.
  SetLayoutReadOnly(true);
  SetLayoutControl(true);
  SetAcceptFiles(true);
  connect(this, &TLMFlatForm::OnDropFiles, this, &Twnd_glyx_Main::FormDropFiles);
  connect(this, &TLMFlatForm::OnAfterRestore, this, &Twnd_glyx_Main::FormAfterRestore);
  connect(this, &TLMFlatForm::OnBeforeSave, this, &Twnd_glyx_Main::FomBeforeSave);
  connect(this, &TLMFlatForm::LayoutError, this, &Twnd_glyx_Main::ShowLayoutNotice);
  BuildControls();
  BuildShortcuts();
  resize(FirstStartSize());
  FormCreate();
}

QSize Twnd_glyx_Main::FirstStartSize() const {
  const int columns = FileList->header()->length() +
                      FileList->verticalScrollBar()->sizeHint().width() +
                      2 * FileList->frameWidth();
  const int handle = style()->pixelMetric(QStyle::PM_SplitterWidth, nullptr, this);
  QSize size(std::max(859, LeftPanel->sizeHint().width() + handle + columns),
             std::max(627, sizeHint().height()));
  if (const QScreen *screen = QApplication::primaryScreen()) {
    const QSize limit = screen->availableSize() * 0.8;
    size = size.boundedTo(limit);
  }
  return size;
}

Twnd_glyx_Main::~Twnd_glyx_Main() = default;

void Twnd_glyx_Main::FormCreate() {
  if (const QScreen *screen = QApplication::primaryScreen()) {
    QRect frame = geometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
  SetTheme(DefaultThemeColor);
  RegisterLayout();
  FThumbIndex = -1;
  FIcon = std::make_unique<TKIcon>();
  FIcon->SetDisplayAll(false);
  FExaminedNames.Clear();
  FModuleStrings.clear();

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

// The controls and settings that persist, in the order they are registered.
void Twnd_glyx_Main::RegisterLayout() {
  TLayoutManager &layout = LayoutManager();
  layout.SetStorage(&LayoutStorage());
  layout.Add(cbxPersistent, {"Checked"}, 0);
  layout.Add(cbMask, {"Text"}, 0);
  layout.Add(FileList, {"Height"}, 0, &TLayoutManagerVSTLayout::Create);
  layout.Add(cbx32, {"Checked"}, 0);
  layout.Add(cbxClearView, {"Checked"}, 0);
  layout.Add(cbxIgnore, {"Checked"}, 0);
  layout.Add(cbxSub, {"Checked"}, 0);
  layout.Add(cbxViewAll, {"Checked"}, 0);
  layout.Add(ClientPanel, {"Width"}, 0);
  layout.Add(IconBoxHeader, {"Width"}, 0);
  layout.Add(fpSearch, {"Expanded"}, 0);
  layout.Add(fpPrefs, {"Expanded"}, 0);
  layout.Add(LeftPanel, {"Width"}, 0);
  layout.Add(cbxClear, {"Checked"}, 0);
  layout.Add(eSearchFolder, {"Text"}, 0);
  layout.StoredValues().AddItem("Path", QString("/"));
  layout.StoredValues().AddItem("ThemeColor", DefaultThemeColor);
}

// ---- Controls

void Twnd_glyx_Main::BuildControls() {
  auto *central = new QWidget(this);
  auto *layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  layout->addWidget(BuildCaptionBar());

  auto *splitter = new QSplitter(Qt::Horizontal, central);
  splitter->setChildrenCollapsible(false);
  splitter->addWidget(BuildLeftPanel());
  splitter->addWidget(BuildClientPanel());
  splitter->setStretchFactor(1, 1);
  // The design width of the left pane, or more when the desktop's font needs it.
  const int left = std::max(219, LeftPanel->sizeHint().width());
  splitter->setSizes({left, 859 - left});
  layout->addWidget(splitter, 1);
  layout->addWidget(BuildStatusBar());
  setCentralWidget(central);
  BuildFileListPopup();
  BuildExportDialogs();
}

QWidget *Twnd_glyx_Main::BuildLeftPanel() {
  LeftPanel = new QWidget(this);
  LeftPanel->setObjectName("LeftPanel");
  LeftPanel->setAutoFillBackground(true);
  QPalette white = LeftPanel->palette();
  white.setColor(QPalette::Window, Qt::white);
  LeftPanel->setPalette(white);
  auto *layout = new QVBoxLayout(LeftPanel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  ePath = new QLineEdit(LeftPanel);
  ePath->setObjectName("ePath");
  ePath->setPlaceholderText("Enter path and press Enter");
  QAction *refresh = ePath->addAction(style()->standardIcon(QStyle::SP_BrowserReload),
                                      QLineEdit::TrailingPosition);
  refresh->setToolTip("Refresh tree");
  connect(refresh, &QAction::triggered, this, [this] { RefreshTree(); });
  connect(ePath, &QLineEdit::returnPressed, this, [this] { SelectFolder(ePath->text()); });
  layout->addWidget(ePath);

  ShellTree = new QTreeView(LeftPanel);
  ShellTree->setObjectName("ShellTree");
  ShellTree->setHeaderHidden(true);
  ShellTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  NewFolderModel();
  connect(ShellTree, &QTreeView::doubleClicked, this, [this] {
    const QString path = SelectedFolder();
    if (!path.isEmpty()) {
      eSearchFolder->setText(path);
      ePath->setText(path);
    }
  });
  layout->addWidget(ShellTree, 1);

  fpPrefs = new TFlipPanel("Preferences", 98, LeftPanel);
  fpPrefs->setObjectName("fpPrefs");
  auto *prefs = new QVBoxLayout(fpPrefs->Body());
  prefs->setContentsMargins(8, 4, 8, 4);
  cbxPersistent = new QCheckBox("Persistent layout", fpPrefs->Body());
  cbxClearView = new QCheckBox("Clear previous selection", fpPrefs->Body());
  cbxClearView->setChecked(true);
  cbx32 = new QCheckBox("Display only 32bit icons (slower)", fpPrefs->Body());
  cbxPersistent->setObjectName("cbxPersistent");
  connect(cbxPersistent, &QCheckBox::clicked, this, [this] { cbxPersistentClick(); });
  cbxClearView->setObjectName("cbxClearView");
  cbx32->setObjectName("cbx32");
  for (QCheckBox *box : {cbxPersistent, cbxClearView, cbx32})
    prefs->addWidget(box);
  layout->addWidget(fpPrefs);
  layout->addWidget(BuildSearchPanel());
  LeftPanel->setMinimumWidth(150);
  return LeftPanel;
}

QWidget *Twnd_glyx_Main::BuildSearchPanel() {
  fpSearch = new TFlipPanel("Search", 214, LeftPanel);
  fpSearch->setObjectName("fpSearch");
  auto *layout = new QVBoxLayout(fpSearch->Body());
  layout->setContentsMargins(8, 4, 8, 6);
  layout->setSpacing(2);

  eSearchFolder = new QLineEdit(fpSearch->Body());
  eSearchFolder->setObjectName("de");
  QAction *browse = eSearchFolder->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon),
                                             QLineEdit::TrailingPosition);
  browse->setToolTip("Select folder");
  connect(browse, &QAction::triggered, this, [this] {
    const QString folder =
        QFileDialog::getExistingDirectory(this, "Select folder", eSearchFolder->text());
    if (!folder.isEmpty())
      eSearchFolder->setText(folder);
  });
  connect(eSearchFolder, &QLineEdit::textChanged, this, [this] { eSearchFolderChange(); });
  eSearchFolder->installEventFilter(this);
  layout->addWidget(eSearchFolder);

  auto *maskLine = new QHBoxLayout;
  maskLine->addWidget(new QLabel("File mask:", fpSearch->Body()));
  cbMask = new QComboBox(fpSearch->Body());
  cbMask->setObjectName("cbMask");
  cbMask->setEditable(true);
  cbMask->addItems({"*.*", "*.ico", "*.icl", "*.exe", "*.dll", "*.ocx", "*.cur",
                    "*.dll;*.ico;*.icl;*.exe;*.ocx"});
  cbMask->setCurrentText("*.*");
  cbMask->setInsertPolicy(QComboBox::NoInsert);
  cbMask->lineEdit()->installEventFilter(this); // the combo's keys arrive at its edit
  maskLine->addWidget(cbMask, 1);
  layout->addLayout(maskLine);

  cbxClear = new QCheckBox("Clear previous results", fpSearch->Body());
  cbxSub = new QCheckBox("Include subfolders", fpSearch->Body());
  cbxIgnore = new QCheckBox("Ignore duplicate files", fpSearch->Body());
  cbxViewAll = new QCheckBox("Add all found icons to view", fpSearch->Body());
  cbxClear->setObjectName("cbxClear");
  cbxSub->setObjectName("cbxSub");
  cbxIgnore->setObjectName("cbxIgnore");
  cbxViewAll->setObjectName("cbxViewAll");
  for (QCheckBox *box : {cbxClear, cbxSub, cbxIgnore})
    box->setChecked(true);
  for (QCheckBox *box : {cbxClear, cbxSub, cbxIgnore, cbxViewAll})
    layout->addWidget(box);

  bSearch = new QPushButton("START", fpSearch->Body());
  bSearch->setObjectName("bSearch");
  bSearch->setCursor(Qt::PointingHandCursor);
  bSearch->setEnabled(false);
  connect(bSearch, &QPushButton::clicked, this, [this] { bSearchClick(); });
  layout->addWidget(bSearch, 0, Qt::AlignRight);
  return fpSearch;
}

QWidget *Twnd_glyx_Main::BuildClientPanel() {
  ClientPanel = new QWidget(this);
  ClientPanel->setObjectName("ClientPanel");
  auto *layout = new QVBoxLayout(ClientPanel);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *vertical = new QSplitter(Qt::Vertical, ClientPanel);
  vertical->setChildrenCollapsible(false);

  FFileListModel = new TFileListModel(this);
  FileList = new TFileListView(FFileListModel, vertical);
  FileList->setObjectName("FileList");
  connect(FileList, &QWidget::customContextMenuRequested, this, [this](const QPoint &At) {
    if (FFileListModel->rowCount() > 0) // the popup only shows for a list with rows
      FileListPopup->popup(FileList->viewport()->mapToGlobal(At));
  });
  connect(FileList->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex &Current) {
            if (!Current.isValid()) {
              FileListChange(nullptr);
              return;
            }
            const TFileNode node = FFileListModel->Node(Current.row());
            FileListChange(&node);
          });
  vertical->addWidget(FileList);

  auto *horizontal = new QSplitter(Qt::Horizontal, vertical);
  horizontal->setChildrenCollapsible(false);
  auto *iconView = new QWidget(horizontal);
  auto *iconLayout = new QVBoxLayout(iconView);
  iconLayout->setContentsMargins(0, 0, 0, 0);
  iconLayout->setSpacing(0);
  IconListHeader = HeaderLabel({}, iconView);
  IconListHeader->setObjectName("IconListHeader");
  BuildIconView(iconView);
  iconLayout->addWidget(IconListHeader);
  iconLayout->addWidget(ScrollBox, 1);

  auto *imageList = new QWidget(horizontal);
  auto *imageLayout = new QVBoxLayout(imageList);
  imageLayout->setContentsMargins(0, 0, 0, 0);
  imageLayout->setSpacing(0);
  IconBoxHeader = HeaderLabel({}, imageList);
  IconBoxHeader->setObjectName("IconBoxHeader");
  BuildImageList(imageList);
  imageLayout->addWidget(IconBoxHeader);
  imageLayout->addWidget(IconBox, 1);
  horizontal->addWidget(iconView);
  horizontal->addWidget(imageList);
  horizontal->setStretchFactor(0, 1);
  horizontal->setSizes({640 - 244, 244});

  vertical->addWidget(horizontal);
  // The file list and the view below it share the height the window gains.
  vertical->setStretchFactor(0, 1);
  vertical->setStretchFactor(1, 1);
  vertical->setSizes({152, 627 - 28 - 25 - 152});
  layout->addWidget(vertical);
  return ClientPanel;
}

QWidget *Twnd_glyx_Main::BuildStatusBar() {
  gbStat = new TOmniBar(this);
  gbStat->setObjectName("gbStat");
  gbStat->setFixedHeight(25);
  gbStat->SetColorCount(1);
  gbStat->SetColor(bcBorderColor, 0x515151);
  gbStat->SetBorder(true);
  gbStat->SetBorderEdges(beTop);
  auto *layout = new QHBoxLayout(gbStat);
  layout->setContentsMargins(0, 1, 0, 0);
  layout->setSpacing(0);
  gbStat0 = new TOmniBar(gbStat);
  gbStat0->setObjectName("gbStat0");
  gbStat0->SetWordWrapMode(wwmPathEllipsis);
  gbStat1 = new TOmniBar(gbStat);
  gbStat1->setObjectName("gbStat1");
  gbStat1->SetAlignment(Qt::AlignHCenter);
  gbStat1->SetAutoWidth(true);
  gbStat1->setToolTip("Process working set size");
  for (TOmniBar *panel : {gbStat0, gbStat1}) {
    panel->SetColorCount(1);
    panel->SetIndents(5, 5, 4);
  }
  layout->addWidget(gbStat0, 1);
  layout->addWidget(gbStat1);
  return gbStat;
}

void Twnd_glyx_Main::BuildFileListPopup() {
  FileListPopup = new QMenu(this);
  QMenu *view = FileListPopup->addMenu("Add to view");
  pmViewSelected = view->addAction("Selected", this, [this] { cmView(pmViewSelected); });
  pmViewAll = view->addAction("All", this, [this] { cmView(pmViewAll); });
  pmViewAll->setData(1);
  FileListPopup->addSeparator();
  QMenu *library = FileListPopup->addMenu("Save to library");
  pmSaveICLFromListSelected =
      library->addAction("Selected", this, [this] { cmICLFromList(pmSaveICLFromListSelected); });
  pmSaveICLFromListAll =
      library->addAction("All", this, [this] { cmICLFromList(pmSaveICLFromListAll); });
  pmSaveICLFromListAll->setData(1);
  FileListPopup->addSeparator();
  FileListPopup->addAction("Refresh", this, [this] { pmRefreshClick(); });
}

// ---- Start-up, dropped files, status

void Twnd_glyx_Main::showEvent(QShowEvent *Event) {
  TLMFlatForm::showEvent(Event);
  if (FStarted)
    return;
  FStarted = true;
  // Posted, not sent: handled after the first paint.
  QCoreApplication::postEvent(this,
                              new QEvent(static_cast<QEvent::Type>(QEvent::User + WM_STARTUP)));
}

bool Twnd_glyx_Main::event(QEvent *Event) {
  if (Event->type() == static_cast<QEvent::Type>(QEvent::User + WM_STARTUP)) {
    WMStartup();
    return true;
  }
  return TLMFlatForm::event(Event);
}

void Twnd_glyx_Main::closeEvent(QCloseEvent *Event) {
  // A search in progress returns first; the window closes when it has.
  if (FFindFile && FFindFile->Busy()) {
    FFindFile->Abort();
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    Event->ignore();
    return;
  }
  TLMFlatForm::closeEvent(Event);
}

void Twnd_glyx_Main::FormAfterRestore() {
  SetLayoutReadOnly(!cbxPersistent->isChecked());
  // The folder the tree starts with; the tree lists folders only from now on.
  const QString path = LayoutManager().GetValueByName("Path").toString();
  if (QFileInfo(path).isDir())
    SelectFolder(path);
  ShellTree->expand(ShellTree->currentIndex());
  FTreeListsFolders = true;
  SetTheme(LayoutManager().GetValueByName("ThemeColor").toInt());

  const std::filesystem::path aside = RegistryUserFileSetAside();
  if (!aside.empty())
    ShowLayoutNotice(QString("The settings file was damaged; it was kept as %1 and the defaults "
                             "are used.")
                         .arg(QString::fromStdString(aside.string())));
  else if (RegistryUserFileUnreadable())
    ShowLayoutNotice(QString("The settings file %1 cannot be read; the defaults are used.")
                         .arg(QString::fromStdString(RegistryUserFile().string())));
}

void Twnd_glyx_Main::FomBeforeSave() {
  LayoutManager().SetValueByName("Path", SelectedFolder());
  LayoutManager().SetValueByName("ThemeColor", ThemeColor());
}

void Twnd_glyx_Main::cbxPersistentClick() {
  SetLayoutReadOnly(!cbxPersistent->isChecked());
  if (cbxPersistent->isChecked())
    return;
  // Clearing the box forgets the stored layout, so the next start is at the defaults.
  try {
    LayoutManager().DeleteData();
  } catch (const Exception &Error) {
    ShowLayoutNotice(QString::fromStdString(Error.what()));
  }
}

void Twnd_glyx_Main::ShowLayoutNotice(const QString &Text) {
  if (FStartupDone)
    gbStat0->SetCaption(Text);
  else
    FLayoutNotice = Text;
}

void Twnd_glyx_Main::WMStartup() {
  StartupListing();
  FStartupDone = true;
  if (!FLayoutNotice.isEmpty())
    ShowLayoutNotice(std::exchange(FLayoutNotice, {}));
}

void Twnd_glyx_Main::StartupListing() {
  if (FCommandLine.isEmpty()) {
    ShellTreeChange();
    return;
  }
  {
    THourglass hourglass;
    for (const QString &file : FCommandLine) {
      if (!QFileInfo(file).isFile())
        continue;
      AddFileRow(file);
    }
  }
  FocusFirstRowAndShow();
}

void Twnd_glyx_Main::FormDropFiles(const QStringList &Files) {
  {
    THourglass hourglass;
    FIconCount = 0;
    FFileListModel->Clear();
    for (const QString &file : Files)
      AddFileRow(file);
  }
  FocusFirstRowAndShow();
}

void Twnd_glyx_Main::AddFileRow(const QString &Path) {
  const TIconCount count = CountIcons(Path.toStdString());
  if (count.Icons > 0) {
    FFileListModel->Append(FileNodeOf(Path, count.Icons));
    FIconCount += count.Icons;
  }
  // A file that cannot be read says why instead of passing for a file without icons.
  ShowFilesStatus(count.Failed() ? Path + ": " + QString::fromStdString(count.Error) : QString());
  gbStat0->repaint();
}

TFileNode Twnd_glyx_Main::FileNodeOf(const QString &Path, int IconCount) {
  const QFileInfo info(Path);
  const double modified = info.exists() ? ToDays(info.lastModified()) : 0.0;
  return {Path, IconCount, modified, info.exists() ? info.size() : 0};
}

void Twnd_glyx_Main::ShowFilesStatus(const QString &Suffix) {
  QString text =
      QString("Files: %1    Icons: %2").arg(FFileListModel->TotalCount()).arg(FIconCount);
  if (!Suffix.isNull())
    text += "    " + Suffix;
  gbStat0->SetCaption(text);
}

void Twnd_glyx_Main::ShowWorkingSet() {
  gbStat1->SetCaption(QString("%1 MB").arg(GetWorkingSetSize() >> 20));
}

void Twnd_glyx_Main::FocusFirstRowAndShow() {
  if (FFileListModel->rowCount() == 0) {
    FileListChange(nullptr);
    return;
  }
  const QModelIndex first = FFileListModel->index(0, 0);
  if (FileList->currentIndex() != first)
    FileList->setCurrentIndex(first); // the change shows the row's icons
  else
    FileListChange(&FFileListModel->Node(0));
}

QColor Twnd_glyx_Main::SelectedColorFrom() const {
  return ToQColor(gbCaption->SelectedColorFrom());
}

// ---- The folder tree

void Twnd_glyx_Main::NewFolderModel() {
  FFolderModel = new QFileSystemModel(this);
  FFolderModel->setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Drives);
  FFolderModel->setReadOnly(true);
  FFolderModel->setRootPath("/");
  ShellTree->setModel(FFolderModel);
  for (int column = 1; column < FFolderModel->columnCount(); ++column)
    ShellTree->hideColumn(column);
  ShellTree->setRootIndex(FFolderModel->index("/").parent());
  connect(ShellTree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    ePath->setText(QDir::toNativeSeparators(SelectedFolder()));
    if (FTreeListsFolders)
      ShellTreeChange();
  });
}

void Twnd_glyx_Main::RefreshTree() {
  const QString folder = SelectedFolder();
  QFileSystemModel *old = FFolderModel;
  QItemSelectionModel *oldSelection = ShellTree->selectionModel();
  NewFolderModel();
  oldSelection->deleteLater();
  old->deleteLater();
  SelectFolder(folder.isEmpty() ? "/" : folder);
  ShellTree->setFocus();
}

// ---- Keyboard shortcuts

void Twnd_glyx_Main::BuildShortcuts() {
  const auto shortcut = [this](QKeySequence Keys, auto Handler) {
    connect(new QShortcut(Keys, this), &QShortcut::activated, this, Handler);
  };
  // Listing again waits until a running search has ended.
  shortcut(QKeySequence(Qt::Key_F5), [this] {
    if (!FFindFile->Busy())
      pmRefreshClick();
  });
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_R), [this] {
    if (!FFindFile->Busy())
      RefreshTree();
  });
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
    fpSearch->SetExpanded(true);
    eSearchFolder->setFocus(Qt::ShortcutFocusReason);
    eSearchFolder->selectAll();
  });
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });
  shortcut(QKeySequence(Qt::Key_Escape), [this] {
    if (FFindFile->Busy())
      FFindFile->Abort();
  });
}

} // namespace glyx
