// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/FolderPanel.h"

#include "app/FolderRoots.h"
#include "app/FolderTreeModel.h"
#include "app/ThemeColors.h"
#include "components/FlipPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <utility>

namespace glyx {

namespace {

// Builds the window's left pane and turns its controls into the panel's signals: a path edit over
// a folder tree, then a "Preferences" and a "Search" flip panel, all children of one widget. The
// tree's current-item change is the single point where the path edit follows the tree.
// FolderSelected is raised only after StartListingFolders has set FTreeListsFolders, and
// SelectWithoutListing clears that flag for the length of one selection. Typed paths and the
// stored folder are checked on the model's workers, and the answer comes back as a callback. A
// counter lets only the latest typed path act on its answer.
constexpr int FlipPanelMargin = 8; // left and right of the Preferences' and Search's contents

// Return or keypad Enter with none of Shift, Control and Alt held; Shift+Return gives false, and
// other modifiers are not looked at.
bool IsPlainEnter(const QKeyEvent *Key) {
  return (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) &&
         (Key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
}

} // namespace

// The QObject and the left pane share Parent, so the pane lives and dies with that widget.
TFolderPanel::TFolderPanel(QWidget *Parent) : QObject(Parent) {
  FLeftPanel = new QWidget(Parent);
  FLeftPanel->setObjectName("LeftPanel");
  FLeftPanel->setAutoFillBackground(true);
  // A starting colour only: ApplyTheme replaces Window with the theme's list colour.
  SetPaletteRole(FLeftPanel, QPalette::Window, Qt::white);
  auto *layout = new QVBoxLayout(FLeftPanel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  FPath = new QLineEdit(FLeftPanel);
  FPath->setObjectName("ePath");
  FPath->setPlaceholderText(tr("Enter path and press Enter"));
  FPath->setAccessibleName(tr("Folder path"));
  QAction *refresh = FPath->addAction(FLeftPanel->style()->standardIcon(QStyle::SP_BrowserReload),
                                      QLineEdit::TrailingPosition);
  refresh->setText(tr("Refresh tree")); // the name its button tells assistive technology
  refresh->setToolTip(refresh->text());
  connect(refresh, &QAction::triggered, this, [this] { RefreshTree(); });
  // Only "~" alone or a leading "~/" is expanded, so "~/icons" becomes the home path plus "/icons"
  // while "~other" is looked up as typed.
  connect(FPath, &QLineEdit::returnPressed, this, [this] {
    QString path = FPath->text().trimmed();
    if (path == "~" || path.startsWith("~/"))
      path.replace(0, 1, QDir::homePath());
    SelectTypedFolder(path);
  });
  layout->addWidget(FPath);

  FTree = new QTreeView(FLeftPanel);
  FTree->setObjectName("ShellTree");
  FTree->setHeaderHidden(true);
  FTree->setAccessibleName(tr("Folders"));
  FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Needs FTree and FPath to exist, because the tree's selection handler writes to the path edit.
  BuildFolderTree();
  // FSearchFolder is created later by BuildSearchPanel, which is fine because the handler runs
  // only after construction; setting it re-runs eSearchFolderChange and so may enable START.
  connect(FTree, &QTreeView::doubleClicked, this, [this] {
    const QString path = SelectedFolder();
    if (!path.isEmpty()) {
      FSearchFolder->setText(path);
      FPath->setText(path);
    }
  });
  // Stretch 1 gives the tree all the height the two flip panels leave.
  layout->addWidget(FTree, 1);

  BuildPreferences();
  layout->addWidget(FPrefs);
  BuildSearchPanel();
  layout->addWidget(FSearch);
  // Never so narrow that a check box loses the end of its text.
  int widest = 0;
  // Measured after both flip panels exist, so every check box counts: a widest box of 200 pixels
  // gives a minimum of 216, and one of 100 gives the floor of 150.
  for (const QCheckBox *box : FLeftPanel->findChildren<QCheckBox *>())
    widest = std::max(widest, box->sizeHint().width());
  FLeftPanel->setMinimumWidth(std::max(150, widest + 2 * FlipPanelMargin));
}

void TFolderPanel::BuildPreferences() {
  FPrefs = new TFlipPanel(tr("Preferences"), 120, FLeftPanel);
  FPrefs->setObjectName("fpPrefs");
  auto *prefs = new QVBoxLayout(FPrefs->Body());
  prefs->setContentsMargins(FlipPanelMargin, 4, FlipPanelMargin, 4);
  FPersistent = new QCheckBox(tr("Persistent layout"), FPrefs->Body());
  FClearView = new QCheckBox(tr("Clear previous selection"), FPrefs->Body());
  // The only preference that starts checked.
  FClearView->setChecked(true);
  F32Bits = new QCheckBox(tr("Display only 32bit icons (slower)"), FPrefs->Body());
  FClassicLibraries = new QCheckBox(tr("Classic libraries (no 256-pixel images)"), FPrefs->Body());
  FClassicLibraries->setToolTip(tr("Libraries that open on systems before Windows Vista: icons "
                                   "leave out their 256-pixel and PNG-stored images"));
  FPersistent->setObjectName("cbxPersistent");
  FPersistent->setToolTip(
      tr("Keep the window's size, panels and columns, the theme, the thumbnails' "
         "size, the folder shown and the export colour for the next start"));
  // clicked fires only on a user's click, not on setChecked, so restoring the setting does not
  // raise PersistentClicked.
  connect(FPersistent, &QCheckBox::clicked, this, &TFolderPanel::PersistentClicked);
  FClearView->setObjectName("cbxClearView");
  F32Bits->setObjectName("cbx32");
  // toggled also fires when the state is set from code.
  connect(F32Bits, &QCheckBox::toggled, this, &TFolderPanel::Only32BitsChanged);
  FClassicLibraries->setObjectName("cbxClassicLibraries");
  connect(FClassicLibraries, &QCheckBox::toggled, this, &TFolderPanel::ClassicLibrariesChanged);
  for (QCheckBox *box : {FPersistent, FClearView, F32Bits, FClassicLibraries})
    prefs->addWidget(box);
}

void TFolderPanel::BuildSearchPanel() {
  FSearch = new TFlipPanel(tr("Search"), 214, FLeftPanel);
  FSearch->setObjectName("fpSearch");
  auto *layout = new QVBoxLayout(FSearch->Body());
  layout->setContentsMargins(FlipPanelMargin, 4, FlipPanelMargin, 6);
  layout->setSpacing(2);

  FSearchFolder = new QLineEdit(FSearch->Body());
  FSearchFolder->setObjectName("de");
  FSearchFolder->setAccessibleName(tr("Folder to search"));
  QAction *browse = FSearchFolder->addAction(
      FLeftPanel->style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
  browse->setText(tr("Select folder"));
  browse->setToolTip(browse->text());
  // The dialog opens at the current text; cancelling returns an empty string and the edit keeps
  // its text.
  connect(browse, &QAction::triggered, this, [this] {
    const QString folder = QFileDialog::getExistingDirectory(
        FLeftPanel->window(), tr("Select folder"), FSearchFolder->text());
    if (!folder.isEmpty())
      FSearchFolder->setText(folder);
  });
  // Each change re-checks whether START may be enabled.
  connect(FSearchFolder, &QLineEdit::textChanged, this, [this] { eSearchFolderChange(); });
  // Lets eventFilter turn Enter in this edit into a search.
  FSearchFolder->installEventFilter(this);
  layout->addWidget(FSearchFolder);

  auto *maskLine = new QHBoxLayout;
  auto *maskLabel = new QLabel(tr("File mask:"), FSearch->Body());
  maskLine->addWidget(maskLabel);
  FMask = new QComboBox(FSearch->Body());
  FMask->setObjectName("cbMask");
  FMask->setEditable(true);
  maskLabel->setBuddy(FMask);
  FMask->setAccessibleName(tr("File mask"));
  FMask->lineEdit()->setAccessibleName(FMask->accessibleName());
  FMask->addItems({"*.*", "*.ico", "*.icl", "*.exe", "*.dll", "*.ocx", "*.cur",
                   "*.dll;*.ico;*.icl;*.exe;*.ocx"});
  FMask->setCurrentText("*.*");
  // Typed masks are not added by the combo itself; RememberMask adds the one searched for.
  FMask->setInsertPolicy(QComboBox::NoInsert);
  FMask->lineEdit()->installEventFilter(this); // the combo's keys arrive at its edit
  maskLine->addWidget(FMask, 1);
  layout->addLayout(maskLine);

  FClearResults = new QCheckBox(tr("Clear previous results"), FSearch->Body());
  FSubfolders = new QCheckBox(tr("Include subfolders"), FSearch->Body());
  FIgnoreDuplicates = new QCheckBox(tr("Ignore duplicate files"), FSearch->Body());
  FViewAll = new QCheckBox(tr("Add all found icons to view"), FSearch->Body());
  FClearResults->setObjectName("cbxClear");
  FSubfolders->setObjectName("cbxSub");
  FIgnoreDuplicates->setObjectName("cbxIgnore");
  FViewAll->setObjectName("cbxViewAll");
  // Three of the four search switches start checked; "Add all found icons to view" does not.
  for (QCheckBox *box : {FClearResults, FSubfolders, FIgnoreDuplicates})
    box->setChecked(true);
  for (QCheckBox *box : {FClearResults, FSubfolders, FIgnoreDuplicates, FViewAll})
    layout->addWidget(box);

  FStart = new QPushButton(tr("START"), FSearch->Body());
  FStart->setObjectName("bSearch");
  FStart->setCursor(Qt::PointingHandCursor);
  // Stays disabled until eSearchFolderChange finds that the search folder names a directory.
  FStart->setEnabled(false);
  connect(FStart, &QPushButton::clicked, this, &TFolderPanel::SearchClicked);
  layout->addWidget(FStart, 0, Qt::AlignRight);
}

void TFolderPanel::BuildFolderTree() {
  // The model is also the prefix search's receiver, so prefixes found after the model is gone are
  // dropped.
  FFolderModel = new TFolderTreeModel(StandardFolderRoots(), this);
  FindWinePrefixRoots(FFolderModel, [Model = FFolderModel](std::vector<TFolderRoot> Prefixes) {
    Model->AddRoots(std::move(Prefixes));
  });
  FTree->setModel(FFolderModel);
  connect(FTree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    // Rows that join the tree around the selected folder move it, but it is the same folder.
    const QString folder = SelectedFolder();
    // std::exchange stores the new folder and returns the old one: a move of the same node from
    // row 3 to row 4 returns early, while going from "/usr" to "/opt" goes on.
    if (folder == std::exchange(FSelectedFolder, folder))
      return;
    FPath->setText(QDir::toNativeSeparators(folder));
    // Before StartListingFolders, and while SelectWithoutListing runs, the path edit follows the
    // tree but nothing is listed.
    if (FTreeListsFolders)
      emit FolderSelected();
  });
}

QString TFolderPanel::SelectedFolder() const {
  return FFolderModel->FilePath(FTree->currentIndex());
}

// IndexOf without KnownFolder asks the disk on this thread before the tree is touched.
bool TFolderPanel::SelectFolder(const QString &Path) {
  const QModelIndex index = FFolderModel->IndexOf(Path);
  if (!index.isValid())
    return false; // the tree keeps its selection
  FTree->setCurrentIndex(index);
  FTree->scrollTo(index);
  return true;
}

// Each call takes a new number: if A is typed and then B before A's check returns, A holds 1 while
// FTypedFolders is 2, so A's answer is dropped.
void TFolderPanel::SelectTypedFolder(const QString &Path) {
  // Checked in the background: a path on a mount that went away must not stall the window. Only
  // the path typed last is selected.
  const std::uint64_t typed = ++FTypedFolders;
  emit StatusChanged(tr("Reading %1...").arg(Path));
  FFolderModel->CheckFolder(Path, [this, Path, typed](bool IsFolder) {
    if (typed != FTypedFolders)
      return;
    if (!IsFolder) {
      emit StatusChanged(tr("Folder not found: ") + Path);
      return;
    }
    // KnownFolder skips a second disk check, since the worker has just confirmed the path.
    const QModelIndex index = FFolderModel->IndexOf(Path, true);
    if (!index.isValid()) {
      emit StatusChanged(tr("Folder not found: ") + Path);
      return;
    }
    // Raises currentChanged, which updates the path edit and lists the folder if listing is on.
    FTree->setCurrentIndex(index);
    FTree->scrollTo(index);
  });
}

void TFolderPanel::SelectFolderWhenFound(const QString &Path) {
  // Cleared only by the check's callback; FindingFolder reports it.
  FFindingFolder = true;
  // Selected at once without asking the disk (the tree has its folder from the start), and
  // listed only once found.
  SelectWithoutListing(Path);
  emit StatusChanged(tr("Reading %1...").arg(Path));
  FFolderModel->CheckFolder(Path, [this, Path](bool IsFolder) {
    FFindingFolder = false;
    // A folder the user chose meanwhile is left alone; only the stored path, if still selected and
    // gone, gives way to home.
    if (!IsFolder && SelectedFolder() == Path) // gone: the home folder instead
      SelectWithoutListing(QDir::homePath());
    // Emitted whether the folder was found or not.
    emit StoredFolderFound();
  });
}

void TFolderPanel::SelectWithoutListing(const QString &Path) {
  const QModelIndex index = FFolderModel->IndexOf(Path, true);
  if (!index.isValid())
    return;
  // The previous flag value is restored, not forced to true, so this also works before
  // StartListingFolders.
  const bool listing = std::exchange(FTreeListsFolders, false);
  FTree->setCurrentIndex(index);
  FTreeListsFolders = listing;
  FTree->expand(index);
  FTree->scrollTo(index);
}

void TFolderPanel::RefreshTree() {
  const QString folder = SelectedFolder();
  // Refresh empties only the current node's children, so its path is looked up again afterwards.
  FFolderModel->Refresh(FTree->currentIndex());
  // With no current folder the path is empty, SelectFolder fails and home is selected.
  if (!SelectFolder(folder))
    SelectFolder(QDir::homePath());
  FTree->setFocus();
}

void TFolderPanel::StartListingFolders() {
  if (FTree->currentIndex().isValid())
    FTree->expand(FTree->currentIndex());
  FTreeListsFolders = true;
  // Once the tree has its size, its folder is in sight.
  QTimer::singleShot(0, FTree, [this] { FTree->scrollTo(FTree->currentIndex()); });
}

void TFolderPanel::OpenSearch() {
  FSearch->SetExpanded(true);
  FSearchFolder->setFocus(Qt::ShortcutFocusReason);
  FSearchFolder->selectAll();
}

void TFolderPanel::SetSearching(bool Searching) {
  // The tree stays usable: choosing another folder gives the running search up.
  FStart->setText(Searching ? tr("Cancel") : tr("START"));
}

void TFolderPanel::FocusTree() {
  FTree->setFocus();
}

TSearchOptions TFolderPanel::SearchOptions() const {
  // The values follow the order in which TSearchOptions takes them: folder, mask, subfolders,
  // clear results, ignore duplicates.
  return {FSearchFolder->text(), FMask->currentText(), FSubfolders->isChecked(),
          FClearResults->isChecked(), FIgnoreDuplicates->isChecked()};
}

void TFolderPanel::RememberMask() {
  const QString mask = FMask->currentText();
  // MatchFixedString compares without case, so "*.ICO" counts as the listed "*.ico"; a new mask
  // goes to the top of the list.
  if (FMask->findText(mask, Qt::MatchFixedString) < 0)
    FMask->insertItem(0, mask);
}

bool TFolderPanel::PersistentLayout() const {
  return FPersistent->isChecked();
}

bool TFolderPanel::ClearView() const {
  return FClearView->isChecked();
}

bool TFolderPanel::ViewAllFound() const {
  return FViewAll->isChecked();
}

void TFolderPanel::ApplyTheme(const TThemeColors &Colors) {
  for (TFlipPanel *panel : {FPrefs, FSearch})
    panel->SetHeaderColor(Colors.Light);
  // Window and Base both get the list colour, so the pane's background and the tree's match.
  const QColor list = Colors.Window.color(QPalette::Base);
  SetPaletteRole(FLeftPanel, QPalette::Window, list);
  SetPaletteRole(FLeftPanel, QPalette::Base, list);
  SetSelectionColors(FTree, Colors);
}

void TFolderPanel::eSearchFolderChange() {
  // An empty or missing path gives false and disables START; the check runs on this thread at each
  // keystroke.
  FStart->setEnabled(QFileInfo(FSearchFolder->text()).isDir());
}

bool TFolderPanel::eventFilter(QObject *Watched, QEvent *Event) {
  if (Event->type() == QEvent::KeyRelease) {
    const auto *key = static_cast<QKeyEvent *>(Event);
    // The mask's filter is installed on its line edit, so that edit is what arrives as Watched.
    if ((Watched == FSearchFolder || Watched == FMask->lineEdit()) && IsPlainEnter(key) &&
        FStart->isEnabled()) {
      emit SearchClicked();
      // Returning true consumes the release so nothing else handles it; every other event goes on
      // to the base class.
      return true;
    }
  }
  return QObject::eventFilter(Watched, Event);
}

} // namespace glyx
