#include "app/IconViewPanel.h"

#include "app/CommandErrors.h"
#include "app/CountedNoun.h"
#include "app/FileNode.h"
#include "app/HeaderedPane.h"
#include "app/IconViewInput.h"
#include "app/SameFile.h"
#include "app/ScopeExit.h"
#include "app/ThemeColors.h"
#include "components/Colors.h"
#include "components/FlowLayout.h"
#include "components/ThumbnailCtrl.h"
#include "components/WheelScrollBox.h"
#include "icons/IconCaptions.h"
#include "icons/IconCount.h"
#include "icons/IconOfFile.h"
#include "platform/qt/MessageDialogs.h"
#include "platform/win/DataModule.h"
#include "platform/win/ProcessInfo.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QShortcut>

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
  for (int i = 0; i < Scratch.IconCount(); ++i)
    if (Scratch.ImageInfo(i).Bpp >= 32)
      return true;
  return false;
}

} // namespace

TIconViewPanel::TIconViewPanel(QWidget *Parent)
    : QObject(Parent), FMaxDisplayIcons(MaxDisplayIcons()) {
  FScratch.SetDisplayAll(false);
  const THeaderedPane pane = NewHeaderedPane(Parent, "IconListHeader");
  FWidget = pane.Widget;
  FHeader = pane.Header;

  FFilterEdit = new QLineEdit(FWidget);
  FFilterEdit->setObjectName("eFilter");
  FFilterEdit->setPlaceholderText("Filter by name (Ctrl+L)");
  FFilterEdit->setClearButtonEnabled(true);
  connect(FFilterEdit, &QLineEdit::textChanged, this, &TIconViewPanel::SetFilter);
  pane.Layout->addWidget(FFilterEdit);
  const auto focusFilter = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), FWidget);
  focusFilter->setContext(Qt::WindowShortcut);
  connect(focusFilter, &QShortcut::activated, this, [this] {
    FFilterEdit->setFocus(Qt::ShortcutFocusReason);
    FFilterEdit->selectAll();
  });

  FScrollBox = new TWheelScrollBox(FWidget);
  FScrollBox->setObjectName("ScrollBox");
  FScrollBox->setFocusPolicy(Qt::StrongFocus); // the keyboard's way into the thumbnails
  FScrollBox->setFrameShape(QFrame::NoFrame);
  FScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // One wheel notch scrolls one row of thumbnails.
  FScrollBox->verticalScrollBar()->setSingleStep(
      TIconThumbnail::SizeFor(FScrollBox->fontMetrics()).height() + 2 * ThumbnailMargin);
  QPalette white = FScrollBox->palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::Base, Qt::white);
  FScrollBox->setPalette(white);

  FFlowPanel = new QWidget;
  FFlowPanel->setObjectName("FlowPanel");
  FFlowPanel->setAutoFillBackground(true);
  FFlowPanel->setPalette(white);
  FFlowLayout = new TFlowLayout(FFlowPanel, ThumbnailMargin, 2 * ThumbnailMargin);
  FScrollBox->setWidget(FFlowPanel);
  FScrollBox->setWidgetResizable(true);
  connect(FScrollBox, &TWheelScrollBox::Resized, this, [this] { ScrollBoxResize(); });

  FScrollBox->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FScrollBox, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &At) { IconListPopupPopup(At); });
  FPopup = new QMenu(FWidget->window());
  FRemoveFromView = FPopup->addAction("Remove from View", this, [this] { cmRemoveFromView(); });
  pane.Layout->addWidget(FScrollBox, 1);
  new TIconViewInput(*this, *FFilterEdit); // the panel's child
}

void TIconViewPanel::AddCommandMenu(QMenu *Menu) {
  FPopup->insertMenu(FRemoveFromView, Menu);
  FPopup->insertSeparator(FRemoveFromView);
}

int TIconViewPanel::ThumbnailCount() const {
  return FFlowLayout->count();
}

TIconThumbnail *TIconViewPanel::Thumbnail(int Position) const {
  return static_cast<TIconThumbnail *>(FFlowLayout->itemAt(Position)->widget());
}

int TIconViewPanel::DisplayFile(const QString &Filename, int IconCount, bool Multi) {
  const QString limitReached =
      QString("Cannot display more than %1 icons at once.").arg(FMaxDisplayIcons);
  if (ThumbnailCount() >= FMaxDisplayIcons) {
    ShowWarning(limitReached);
    return 0;
  }
  FHeader->setText(QString("Loading %1 [%2]...please wait").arg(Filename).arg(IconCount));
  FHeader->repaint();

  const ScopeExit finish([this] {
    FThumbIndex = -1;
    FAnchor = -1;
    emit WorkingSetChanged();
  });
  // Held for the whole display, so that every icon load finds the module mapped already.
  const std::filesystem::path path = Filename.toStdString();
  const DataModule module(path);
  const std::vector<std::u16string> captions =
      module ? ModuleIconCaptions(module.Handle(), path) : std::vector<std::u16string>();

  const int base = Multi ? ThumbnailCount() : 0;
  const std::u16string stem = path.stem().u16string();
  int placed = 0;
  for (int i = 0; i < IconCount; ++i) {
    if (!FOnly32Bits || HasImageOf32Bits(FScratch, Filename, i)) {
      const QString caption = QString::fromStdU16String(IconCaption(captions, stem, i));
      AddThumbnail(Filename, caption, base + placed, i, !Multi);
      ++placed;
    }
    if (ThumbnailCount() >= FMaxDisplayIcons) {
      ShowWarning(limitReached);
      break;
    }
  }
  return placed;
}

void TIconViewPanel::AddThumbnail(const QString &FileName, const QString &Caption, int Position,
                                  int IconIndex, bool Reuse) {
  TIconThumbnail *thumbnail = nullptr;
  if (Reuse && Position < ThumbnailCount()) {
    thumbnail = Thumbnail(Position);
  } else {
    thumbnail = new TIconThumbnail(FFlowPanel); // the panel frees it with the window
    // A name of its own: "Thumb" and the position, or a later number when that one is taken.
    std::int64_t k = 0;
    QString name = QString("Thumb%1").arg(Position + k);
    while (FThumbNames.contains(name)) {
      k += static_cast<std::int64_t>(GetTickCount64() / 2);
      name = QString("Thumb%1").arg(Position + k);
    }
    thumbnail->setObjectName(name);
    FThumbNames.insert(name);
    FFlowLayout->addWidget(thumbnail);
    thumbnail->setFocusPolicy(Qt::NoFocus);
    connect(thumbnail, &TThumbnail::Click, this, &TIconViewPanel::ThumbnailClick);
    connect(thumbnail, &TThumbnail::DoubleClick, this, [this](TThumbnail *Sender) {
      emit PreviewRequested(*static_cast<TIconThumbnail *>(Sender));
    });
    connect(thumbnail, &TThumbnail::DragStarted, this, [this](TThumbnail *Sender) {
      auto *dragged = static_cast<TIconThumbnail *>(Sender);
      emit DragRequested(dragged,
                         dragged->Selected() ? Thumbnails(true) : QList<TIconThumbnail *>{dragged});
    });
  }
  thumbnail->setToolTip(QString("[%1] %2\n%3").arg(Position).arg(Caption, FileName));
  thumbnail->SetModuleName(FileName);
  thumbnail->SetIconIndex(IconIndex);
  thumbnail->SetIndex(Position);
  thumbnail->SetCaption(Caption);
  thumbnail->SetSelected(false);
  thumbnail->setVisible(PassesFilter(*thumbnail));
}

void TIconViewPanel::RemoveThumbnails(int Count) {
  if (Count == 0 || Count < -1)
    return;
  // Hidden while the thumbnails go, so that the panel is laid out once afterwards.
  const bool shown = !FFlowPanel->isHidden();
  FFlowPanel->hide();
  const ScopeExit showAgain([this, shown] { FFlowPanel->setVisible(shown); });
  for (int freed = 0; ThumbnailCount() > 0 && (Count == -1 || freed < Count); ++freed) {
    TIconThumbnail *last = Thumbnail(ThumbnailCount() - 1);
    FThumbNames.remove(last->objectName());
    delete last;
  }
}

void TIconViewPanel::DeselectThumbnails() {
  for (int i = 0; i < ThumbnailCount(); ++i)
    Thumbnail(i)->SetSelected(false);
}

int TIconViewPanel::FirstSelectedThumbnail() const {
  for (int i = 0; i < ThumbnailCount(); ++i)
    if (Thumbnail(i)->Selected())
      return i;
  return -1;
}

void TIconViewPanel::ScrollBoxResize() {
  // The panel's height follows the wrapped thumbnails at the box's present width.
  FFlowPanel->hide();
  FScrollBox->setWidgetResizable(true);
  FFlowPanel->show();
  FFlowLayout->activate(); // placed now, not when the window next handles its events
}

void TIconViewPanel::ShowFile(const TFileNode &Node, bool Replace) {
  emit SelectionCleared();
  RunCommand(FWidget, [&] {
    FFlowPanel->hide();
    DeselectThumbnails();
    const int before = Replace ? 0 : ThumbnailCount();
    const THourglass hourglass;
    const ScopeExit finish([&] {
      ScrollBoxResize();
      if (Replace)
        FScrollBox->verticalScrollBar()->setValue(0);
      ShowTitle(FileNamePart(Node.FilePath));
    });
    const int placed = DisplayFile(Node.FilePath, Node.IconCount, !Replace);
    RemoveThumbnails(ThumbnailCount() - before - placed); // the surplus of a longer display
  });
}

void TIconViewPanel::ShowFiles(const std::vector<TFileNode> &Rows) {
  RunCommand(FWidget, [&] {
    const THourglass hourglass;
    emit SelectionCleared();
    FFlowPanel->hide();
    RemoveThumbnails(-1);
    int files = 0, placed = 0;
    const ScopeExit finish([&] {
      ScrollBoxResize();
      FScrollBox->verticalScrollBar()->setValue(0);
      ShowTitle(Counted(files, "file"));
    });
    for (const TFileNode &row : Rows) {
      placed += DisplayFile(row.FilePath, row.IconCount, true);
      ++files;
      if (ThumbnailCount() >= FMaxDisplayIcons)
        break;
    }
    RemoveThumbnails(ThumbnailCount() - placed);
  });
}

void TIconViewPanel::ShowFileAgain(const TFileNode &Node) {
  const THourglass hourglass;
  FFlowPanel->hide();
  const ScopeExit finish([&] {
    ScrollBoxResize();
    ShowTitle(FileNamePart(Node.FilePath));
  });
  emit SelectionCleared();
  const int placed = DisplayFile(Node.FilePath, Node.IconCount, false);
  RemoveThumbnails(ThumbnailCount() - placed);
}

void TIconViewPanel::Clear() {
  FThumbIndex = -1;
  FAnchor = -1;
  emit SelectionCleared();
  RemoveThumbnails(-1);
  FSubject.clear();
  FHeader->clear();
}

bool TIconViewPanel::ShowsOnly(const QString &FileName) const {
  for (int i = 0; i < ThumbnailCount(); ++i)
    if (!SameFile(Thumbnail(i)->ModuleName(), FileName))
      return false;
  return true;
}

TIconThumbnail *TIconViewPanel::CurrentThumbnail() const {
  return FThumbIndex >= 0 && FThumbIndex < ThumbnailCount() ? Thumbnail(FThumbIndex) : nullptr;
}

QList<TIconThumbnail *> TIconViewPanel::Thumbnails(bool OnlySelected) const {
  QList<TIconThumbnail *> thumbnails;
  for (int i = 0; i < ThumbnailCount(); ++i) {
    TIconThumbnail *thumbnail = Thumbnail(i);
    if (!thumbnail->isHidden() && (!OnlySelected || thumbnail->Selected()))
      thumbnails << thumbnail;
  }
  return thumbnails;
}

QList<int> TIconViewPanel::ShownPositions() const {
  QList<int> positions;
  for (int i = 0; i < ThumbnailCount(); ++i)
    if (!Thumbnail(i)->isHidden())
      positions << i;
  return positions;
}

int TIconViewPanel::SelectedCount() const {
  return static_cast<int>(Thumbnails(true).size());
}

void TIconViewPanel::ThumbnailClick(TThumbnail *Sender, Qt::KeyboardModifiers Modifiers,
                                    Qt::MouseButton Button) {
  const int position = FFlowLayout->indexOf(Sender);
  if (position < 0)
    return;
  FScrollBox->setFocus(Qt::MouseFocusReason);
  // The popup of a right click applies to the whole selection it lands in.
  if (Button == Qt::RightButton && Sender->Selected()) {
    FThumbIndex = position;
    MarkCurrent();
    emit ThumbnailSelected(*Thumbnail(position));
    return;
  }
  SelectThumbnail(position, Modifiers);
}

void TIconViewPanel::SelectThumbnail(int Position, Qt::KeyboardModifiers Modifiers) {
  if (Position < 0 || Position >= ThumbnailCount() || Thumbnail(Position)->isHidden())
    return;
  const bool toggle = Modifiers.testFlag(Qt::ControlModifier);
  const bool range = Modifiers.testFlag(Qt::ShiftModifier);
  TIconThumbnail *target = Thumbnail(Position);
  if (range) {
    if (FAnchor < 0 || FAnchor >= ThumbnailCount())
      FAnchor = Position;
    const int first = std::min(FAnchor, Position), last = std::max(FAnchor, Position);
    for (const int i : ShownPositions())
      if (i >= first && i <= last)
        Thumbnail(i)->SetSelected(true);
      else if (!toggle)
        Thumbnail(i)->SetSelected(false);
  } else if (toggle) {
    target->SetSelected(!target->Selected());
    FAnchor = Position;
  } else {
    DeselectThumbnails();
    target->SetSelected(true);
    FAnchor = Position;
  }
  FThumbIndex = Position;
  FScrollBox->ensureWidgetVisible(target, 0, 0);
  SelectionChanged();
  emit ThumbnailSelected(*target);
}

void TIconViewPanel::SelectAll() {
  for (TIconThumbnail *thumbnail : Thumbnails(false))
    thumbnail->SetSelected(true);
  SelectionChanged();
}

void TIconViewPanel::ClearSelection() {
  DeselectThumbnails();
  SelectionChanged();
}

void TIconViewPanel::SelectInArea(const QRect &Area, const QList<TIconThumbnail *> &Kept) {
  for (TIconThumbnail *thumbnail : Thumbnails(false))
    thumbnail->SetSelected(Kept.contains(thumbnail) || thumbnail->geometry().intersects(Area));
  SelectionChanged();
}

void TIconViewPanel::SelectionChanged() {
  MarkCurrent();
  ShowTitle();
  const int selected = SelectedCount();
  if (selected == 0 && FStatusSelected == 0)
    return; // the status bar may tell something else
  FStatusSelected = selected;
  emit StatusChanged(
      selected == 0
          ? QString()
          : QString("%1 of %2 selected").arg(selected).arg(Counted(ThumbnailCount(), "icon")));
}

void TIconViewPanel::MarkCurrent() {
  TIconThumbnail *current = CurrentThumbnail();
  if (FMarkedCurrent && FMarkedCurrent != current)
    FMarkedCurrent->SetCurrent(false);
  FMarkedCurrent = current;
  if (current)
    current->SetCurrent(true);
}

void TIconViewPanel::ShowTitle(const QString &Subject) {
  FSubject = Subject;
  SelectionChanged();
}

void TIconViewPanel::ShowTitle() {
  const int total = ThumbnailCount();
  const int selected = SelectedCount();
  QString counts = Counted(total, "icon");
  if (!FFilterText.isEmpty())
    counts = QString("%1 of %2").arg(Thumbnails(false).size()).arg(counts);
  if (selected > 0)
    counts = FFilterText.isEmpty() ? QString("%1 of %2 selected").arg(selected).arg(counts)
                                   : QString("%1, %2 selected").arg(counts).arg(selected);
  FHeader->setText(FSubject.isEmpty() ? counts : QString("%1 - %2").arg(FSubject, counts));
}

bool TIconViewPanel::PassesFilter(const TIconThumbnail &Thumbnail) const {
  return FFilterText.isEmpty() || Thumbnail.Caption().contains(FFilterText, Qt::CaseInsensitive) ||
         FileNamePart(Thumbnail.ModuleName()).contains(FFilterText, Qt::CaseInsensitive);
}

void TIconViewPanel::SetFilter(const QString &Text) {
  if (Text == FFilterText)
    return;
  FFilterText = Text;
  if (FFilterEdit->text() != Text)
    FFilterEdit->setText(Text);
  FFlowPanel->hide(); // laid out once, afterwards
  for (int i = 0; i < ThumbnailCount(); ++i) {
    TIconThumbnail *thumbnail = Thumbnail(i);
    const bool shown = PassesFilter(*thumbnail);
    thumbnail->setVisible(shown);
    if (!shown)
      thumbnail->SetSelected(false); // the commands act on what the user sees
  }
  ScrollBoxResize();
  if (!FHeader->text().isEmpty() || ThumbnailCount() > 0)
    SelectionChanged();
}

void TIconViewPanel::cmRemoveFromView() {
  RemoveFromView(Thumbnails(true));
}

void TIconViewPanel::RemoveFromView(const QList<TIconThumbnail *> &Removed) {
  if (Removed.isEmpty())
    return;
  const THourglass hourglass;
  emit SelectionCleared();
  // The current thumbnail's place, or the first removed one's, is selected afterwards.
  int next = FThumbIndex;
  if (next < 0 || next >= ThumbnailCount() || Removed.contains(Thumbnail(next)))
    next = FFlowLayout->indexOf(Removed.first());
  FFlowPanel->hide();
  for (TIconThumbnail *removed : Removed) {
    const int position = FFlowLayout->indexOf(removed);
    if (position < 0)
      continue;
    if (position < next)
      --next;
    FThumbNames.remove(removed->objectName());
    delete removed;
  }
  ScrollBoxResize();
  DeselectThumbnails();
  const QList<int> shown = ShownPositions();
  FThumbIndex = -1;
  for (const int position : shown)
    if (FThumbIndex < 0 || position <= next)
      FThumbIndex = position;
  FAnchor = FThumbIndex;
  if (FThumbIndex != -1)
    Thumbnail(FThumbIndex)->SetSelected(true); // its images are not listed
  FSubject.clear();
  SelectionChanged();
}

void TIconViewPanel::ApplyTheme(const TThemeColors &Colors) {
  SetPaletteRole(FHeader, QPalette::Window, Colors.Light);
  SetPaletteRole(FHeader, QPalette::WindowText, TextColorOn(Colors.Light));
  const QColor list = Colors.Window.color(QPalette::Base);
  for (QWidget *panel : {static_cast<QWidget *>(FScrollBox), FFlowPanel}) {
    SetPaletteRole(panel, QPalette::Window, list);
    SetPaletteRole(panel, QPalette::Base, list);
  }
}

void TIconViewPanel::IconListPopupPopup(const QPoint &At) {
  if (ThumbnailCount() == 0)
    return;
  FPopup->popup(FScrollBox->viewport()->mapToGlobal(At));
}

void TIconViewPanel::PreviewCurrent() {
  if (const TIconThumbnail *current = CurrentThumbnail())
    emit PreviewRequested(*current);
}

} // namespace glyx
