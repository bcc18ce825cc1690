// The main window's icon view: the icons of the listed files as a wrapped grid of thumbnails in
// a scrolling box, at most one of them selected; selecting one lists its images.
#include "app/MainWindow.h"

#include "app/CommandErrors.h"
#include "app/CountedNoun.h"
#include "app/FileListView.h"
#include "app/FileNode.h"
#include "app/ScopeExit.h"
#include "components/FlowLayout.h"
#include "components/ThumbnailCtrl.h"
#include "components/WheelScrollBox.h"
#include "icons/IconCaptions.h"
#include "icons/IconOfFile.h"
#include "icons/KIcon.h"
#include "platform/qt/MessageDialogs.h"
#include "platform/win/DataModule.h"
#include "platform/win/ProcessInfo.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>

namespace glyx {

namespace {

constexpr int ThumbnailMargin = 2; // free space on every side of a thumbnail

QString FileNamePart(const QString &Path) {
  return QFileInfo(Path).fileName();
}

// Loads icon Index of the file into Scratch (as an icon file when it is no module) and tells
// whether any of its images has 32 bits or more; an unreadable icon has none.
bool HasImageOf32Bits(TKIcon &Scratch, const QString &FileName, int Index) {
  const std::filesystem::path path = FileName.toStdString();
  try {
    LoadIconOfFile(Scratch, path, Index);
  } catch (const std::exception &) {
    return false;
  }
  // Any single image of 32 bits or more is enough.
  for (int i = 0; i < Scratch.IconCount(); ++i)
    if (Scratch.ImageInfo(i).Bpp >= 32)
      return true;
  return false;
}

} // namespace

void Twnd_glyx_Main::BuildIconView(QWidget *Parent) {
  ScrollBox = new TWheelScrollBox(Parent);
  ScrollBox->setObjectName("ScrollBox");
  ScrollBox->setFrameShape(QFrame::NoFrame);
  ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // One wheel notch scrolls one row of thumbnails.
  ScrollBox->verticalScrollBar()->setSingleStep(
      TIconThumbnail::SizeFor(ScrollBox->fontMetrics()).height() + 2 * ThumbnailMargin);
  // The box and the panel both get white as Window and Base, so no grey shows around or between
  // thumbnails.
  QPalette white = ScrollBox->palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::Base, Qt::white);
  ScrollBox->setPalette(white);

  FlowPanel = new QWidget;
  FlowPanel->setObjectName("FlowPanel");
  FlowPanel->setAutoFillBackground(true);
  FlowPanel->setPalette(white);
  FFlowLayout = new TFlowLayout(FlowPanel, ThumbnailMargin, 2 * ThumbnailMargin);
  ScrollBox->setWidget(FlowPanel);
  // The panel's width follows the viewport, so the flow layout wraps at the box's width.
  ScrollBox->setWidgetResizable(true);
  connect(ScrollBox, &TWheelScrollBox::Resized, this, [this] { ScrollBoxResize(); });

  ScrollBox->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ScrollBox, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &At) { IconListPopupPopup(At); });
  IconListPopup = new QMenu(this);
  QMenu *library = IconListPopup->addMenu("Save to library");
  pmSaveICLFromViewSelected =
      library->addAction("Selected", this, [this] { cmICLFromView(pmSaveICLFromViewSelected); });
  pmSaveICLFromViewAll =
      library->addAction("All", this, [this] { cmICLFromView(pmSaveICLFromViewAll); });
  // Data 1 marks an "All" choice; cmView reads the same mark from its sender.
  pmSaveICLFromViewAll->setData(1);
  IconListPopup->addSeparator();
  QMenu *icon = IconListPopup->addMenu("Save to Icon");
  pmSaveIconSelected =
      icon->addAction("Selected", this, [this] { cmSaveIcon(pmSaveIconSelected); });
  pmSaveIconAll = icon->addAction("All", this, [this] { cmSaveIcon(pmSaveIconAll); });
  pmSaveIconAll->setData(1);
  IconListPopup->addSeparator();
  pmRemoveFromView =
      IconListPopup->addAction("Remove from View", this, [this] { cmRemoveFromView(); });
  pmRemoveFromICL =
      IconListPopup->addAction("Remove from library", this, [this] { cmRemoveFromICL(); });
}

// Every layout item is a TIconThumbnail widget, so Thumbnail casts without a check.
int Twnd_glyx_Main::ThumbnailCount() const {
  return FFlowLayout->count();
}

TIconThumbnail *Twnd_glyx_Main::Thumbnail(int Position) const {
  return static_cast<TIconThumbnail *>(FFlowLayout->itemAt(Position)->widget());
}

void Twnd_glyx_Main::LoadModuleStrings(const QString &Path, int Count, QStringList &List) {
  List.clear();
  const DataModule module(Path.toStdString());
  // A module that does not open leaves the list empty, and every caption then falls back to the
  // file-stem name.
  if (!module)
    return;
  for (const std::u16string &text : ModuleStrings(module.Handle(), Count))
    List << QString::fromStdU16String(text);
}

int Twnd_glyx_Main::DisplayFile(const QString &Filename, int IconCount, bool Multi) {
  const QString limitReached =
      QString("Cannot display more than %1 icons at once.").arg(FMaxDisplayIcons);
  // Checked before any loading, so a full view warns and places nothing.
  if (ThumbnailCount() >= FMaxDisplayIcons) {
    ShowWarning(limitReached);
    return 0;
  }
  IconListHeader->setText(QString("Loading %1 [%2]...please wait").arg(Filename).arg(IconCount));
  // repaint rather than update, so the loading text shows before the loop below blocks the event
  // loop.
  IconListHeader->repaint();

  // Runs on every way out, including the break at the limit and exceptions. The selection index is
  // dropped because the thumbnails at the positions it refers to are being replaced.
  const ScopeExit finish([this] {
    FThumbIndex = -1;
    FModuleStrings.clear();
    ShowWorkingSet();
  });
  // Held for the whole display, so that every icon load finds the module mapped already.
  const DataModule module(Filename.toStdString());
  LoadModuleStrings(Filename, IconCount, FModuleStrings);

  // In multi mode thumbnails are appended after those present; otherwise they start at position 0
  // and reuse the existing ones.
  const int base = Multi ? ThumbnailCount() : 0;
  const QString stem = QFileInfo(Filename).completeBaseName();
  int placed = 0;
  for (int i = 0; i < IconCount; ++i) {
    // When cbx32 is checked, only icons with a 32-bit image are placed, and the test loads each
    // icon into *FIcon. placed counts kept icons only, so positions stay contiguous: if icons 1
    // and 3 of 0 to 4 fail, icons 0, 2 and 4 take positions base + 0, 1 and 2.
    if (!cbx32->isChecked() || HasImageOf32Bits(*FIcon, Filename, i)) {
      QString caption = i < FModuleStrings.size() ? FModuleStrings[i] : QString();
      if (caption.isEmpty())
        caption = QString("%1_%2").arg(stem).arg(i);
      AddThumbnail(Filename, caption, base + placed, i, !Multi);
      ++placed;
    }
    // Checked after every icon, so the display stops at exactly FMaxDisplayIcons.
    if (ThumbnailCount() >= FMaxDisplayIcons) {
      ShowWarning(limitReached);
      break;
    }
  }
  return placed;
}

void Twnd_glyx_Main::AddThumbnail(const QString &FileName, const QString &Caption, int Position,
                                  int IconIndex, bool Reuse) {
  TIconThumbnail *thumbnail = nullptr;
  // Reuse applies only to positions that already exist; past the end, new thumbnails are made.
  if (Reuse && Position < ThumbnailCount()) {
    thumbnail = Thumbnail(Position);
  } else {
    thumbnail = new TIconThumbnail(FlowPanel); // the panel frees it with the window
    // A name of its own: "Thumb" and the position, or a later number when that one is taken.
    std::int64_t k = 0;
    // FThumbNames holds the name of every live thumbnail; while a name is taken, k grows by half
    // the tick count, so a free name is found after a few tries at most.
    QString name = QString("Thumb%1").arg(Position + k);
    while (FThumbNames.contains(name)) {
      k += static_cast<std::int64_t>(GetTickCount64() / 2);
      name = QString("Thumb%1").arg(Position + k);
    }
    thumbnail->setObjectName(name);
    FThumbNames.insert(name);
    FFlowLayout->addWidget(thumbnail);
    connect(thumbnail, &TThumbnail::Click, this, &Twnd_glyx_Main::ThumbnailClick);
  }
  // For example "[3] caption" on the first line and the file's path on the second.
  thumbnail->setToolTip(QString("[%1] %2\n%3").arg(Position).arg(Caption, FileName));
  thumbnail->SetModuleName(FileName);
  thumbnail->SetIconIndex(IconIndex);
  thumbnail->SetIndex(Position);
  thumbnail->SetCaption(Caption);
  thumbnail->show();
}

void Twnd_glyx_Main::RemoveThumbnails(int Count) {
  // -1 removes all thumbnails; 0 and any other negative count do nothing.
  if (Count == 0 || Count < -1)
    return;
  // Hidden while the thumbnails go, so that the panel is laid out once afterwards.
  const bool shown = !FlowPanel->isHidden();
  FlowPanel->hide();
  const ScopeExit showAgain([this, shown] { FlowPanel->setVisible(shown); });
  // Thumbnails go from the end of the layout, and each name is released for reuse.
  for (int freed = 0; ThumbnailCount() > 0 && (Count == -1 || freed < Count); ++freed) {
    TIconThumbnail *last = Thumbnail(ThumbnailCount() - 1);
    FThumbNames.remove(last->objectName());
    delete last;
  }
}

void Twnd_glyx_Main::DeselectThumbnails() {
  for (int i = 0; i < ThumbnailCount(); ++i)
    Thumbnail(i)->SetSelected(false);
}

int Twnd_glyx_Main::FirstSelectedThumbnail() const {
  for (int i = 0; i < ThumbnailCount(); ++i)
    if (Thumbnail(i)->Selected())
      return i;
  return -1;
}

void Twnd_glyx_Main::ScrollBoxResize() {
  // The panel's height follows the wrapped thumbnails at the box's present width.
  FlowPanel->hide();
  ScrollBox->setWidgetResizable(true);
  FlowPanel->show();
  FFlowLayout->activate(); // placed now, not when the window next handles its events
}

void Twnd_glyx_Main::FileListChange(const TFileNode *Node) {
  // The image list is cleared even for a null node, which leaves the thumbnails as they are.
  IconBoxClear();
  if (!Node)
    return;
  const TFileNode node = *Node;
  RunCommand(this, [&] {
    FlowPanel->hide();
    DeselectThumbnails();
    // Checked: the file's icons take positions from 0 and reuse thumbnails; unchecked: they are
    // appended.
    const bool replace = cbxClearView->isChecked();
    const int before = replace ? 0 : ThumbnailCount();
    const THourglass hourglass;
    // Runs even when the display throws inside RunCommand, so the hidden panel is shown again by
    // ScrollBoxResize.
    const ScopeExit finish([&] {
      ScrollBoxResize();
      if (replace)
        ScrollBox->verticalScrollBar()->setValue(0);
      IconListHeader->setText(
          QString("%1 - %2").arg(FileNamePart(node.FilePath), Counted(ThumbnailCount(), "icon")));
    });
    const int placed = DisplayFile(node.FilePath, node.IconCount, !replace);
    // When replacing, 40 thumbnails with 25 icons placed removes the last 15; when appending, the
    // count is exactly before + placed, so nothing is removed.
    RemoveThumbnails(ThumbnailCount() - before - placed); // the surplus of a longer display
  });
}

void Twnd_glyx_Main::cmView(const QAction *Sender) {
  RunCommand(this, [&] {
    const THourglass hourglass;
    IconBoxClear();
    FlowPanel->hide();
    RemoveThumbnails(-1);
    int files = 0, placed = 0;
    const ScopeExit finish([&] {
      ScrollBoxResize();
      ScrollBox->verticalScrollBar()->setValue(0);
      IconListHeader->setText(
          QString("%1 - %2").arg(Counted(files, "file"), Counted(ThumbnailCount(), "icon")));
    });
    // No sender, or a sender marked with data 1, displays every row; otherwise only the selected
    // rows are displayed.
    const bool all = !Sender || Sender->data().toInt() == 1;
    const std::vector<TFileNode> rows = FFileListModel->Nodes(); // in list order
    for (std::size_t row = 0; row < rows.size(); ++row) {
      if (!all && !FileList->selectionModel()->isRowSelected(static_cast<int>(row)))
        continue;
      placed += DisplayFile(rows[row].FilePath, rows[row].IconCount, true);
      ++files;
      if (ThumbnailCount() >= FMaxDisplayIcons)
        break;
    }
    RemoveThumbnails(ThumbnailCount() - placed);
  });
}

void Twnd_glyx_Main::ThumbnailClick(TThumbnail *Sender) {
  // The old selection is cleared by index, and FThumbIndex is read back as the first selected
  // position, so it matches the layout.
  if (FThumbIndex >= 0 && FThumbIndex < ThumbnailCount())
    Thumbnail(FThumbIndex)->SetSelected(false);
  Sender->SetSelected(true);
  FThumbIndex = FirstSelectedThumbnail();

  const auto *thumbnail = static_cast<TIconThumbnail *>(Sender);
  const std::filesystem::path path = thumbnail->ModuleName().toStdString();
  // Cleared before loading, so after a failed load FIcon stays empty while the image list keeps
  // its entries.
  FIcon->Clear();
  try {
    LoadIconOfFile(*FIcon, path, thumbnail->IconIndex());
  } catch (const std::exception &) {
    return; // the image list keeps what it showed
  }
  IconBoxFill(thumbnail->Caption());
  ShowWorkingSet();
}

void Twnd_glyx_Main::cmRemoveFromView() {
  if (FThumbIndex < 0 || FThumbIndex >= ThumbnailCount())
    return;
  const THourglass hourglass;
  IconBoxClear();
  TIconThumbnail *removed = Thumbnail(FThumbIndex);
  removed->SetSelected(false);
  FThumbNames.remove(removed->objectName());
  delete removed;
  // Removing the last thumbnail moves the index back by one: with 5 thumbnails, removing position
  // 4 leaves 4 thumbnails and index 3. Removing the only one leaves -1.
  if (FThumbIndex > ThumbnailCount() - 1)
    --FThumbIndex;
  if (FThumbIndex != -1)
    Thumbnail(FThumbIndex)->SetSelected(true); // its images are not listed
  IconListHeader->setText(Counted(ThumbnailCount(), "icon"));
}

void Twnd_glyx_Main::IconListPopupPopup(const QPoint &At) {
  if (ThumbnailCount() == 0)
    return;
  // "Remove from library" shows only for a selected thumbnail that comes from an icon library.
  pmRemoveFromICL->setVisible(FThumbIndex >= 0 && FThumbIndex < ThumbnailCount() &&
                              IsIconLibrary(Thumbnail(FThumbIndex)->ModuleName()));
  // For a scroll area the requested point is in viewport coordinates, so the viewport maps it to
  // the screen.
  IconListPopup->popup(ScrollBox->viewport()->mapToGlobal(At));
}

} // namespace glyx
