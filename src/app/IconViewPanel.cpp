// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/IconViewPanel.h"

#include "app/CommandErrors.h"
#include "app/CountedNoun.h"
#include "app/FileNode.h"
#include "app/FilePaths.h"
#include "app/HeaderedPane.h"
#include "app/IconViewInput.h"
#include "app/SameFile.h"
#include "app/ScopeExit.h"
#include "app/ThemeColors.h"
#include "components/Colors.h"
#include "components/ThumbnailGrid.h"
#include "icons/IconCaptions.h"
#include "icons/IconOfFile.h"
#include "platform/qt/MessageDialogs.h"
#include "platform/win/DataModule.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>

#include <algorithm>

namespace glyx {

namespace {

QString FileNamePart(const QString &Path) {
  return QFileInfo(Path).fileName();
}

// Whether any image of the icon has 32 bits or more.
bool HasImageOf32Bits(const TKIcon &Icon) {
  // The loop stops at the first image of 32 bits or more; an icon with no images gives false.
  for (int i = 0; i < Icon.IconCount(); ++i)
    if (Icon.ImageInfo(i).Bpp >= 32)
      return true;
  return false;
}

} // namespace

TIconViewPanel::TIconViewPanel(QWidget *Parent) : QObject(Parent) {
  const THeaderedPane pane = NewHeaderedPane(Parent, "IconListHeader");
  FWidget = pane.Widget;
  FHeader = pane.Header;

  FFillTimer = new QTimer(this);
  FFillTimer->setInterval(0); // the next slice once the events that came meanwhile are handled
  connect(FFillTimer, &QTimer::timeout, this, &TIconViewPanel::ShowNextFiles);

  FFilterEdit = new QLineEdit(FWidget);
  FFilterEdit->setObjectName("eFilter");
  FFilterEdit->setPlaceholderText(tr("Filter by name (Ctrl+L)"));
  FFilterEdit->setClearButtonEnabled(true);
  FFilterEdit->setAccessibleName(tr("Filter by name"));
  connect(FFilterEdit, &QLineEdit::textChanged, this, &TIconViewPanel::SetFilter);
  pane.Layout->addWidget(FFilterEdit);
  // The shortcut works anywhere in the panel's window. It also selects the filter text, so typing
  // replaces it.
  const auto focusFilter = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), FWidget);
  focusFilter->setContext(Qt::WindowShortcut);
  connect(focusFilter, &QShortcut::activated, this, [this] {
    FFilterEdit->setFocus(Qt::ShortcutFocusReason);
    FFilterEdit->selectAll();
  });

  FGrid = new TThumbnailGrid(FWidget);
  FGrid->setObjectName("ScrollBox");
  FGrid->setFocusPolicy(Qt::StrongFocus); // the keyboard's way into the thumbnails
  FGrid->setAccessibleName(tr("Icons"));
  FGrid->setFrameShape(QFrame::NoFrame);
  // The grid starts on white; ApplyTheme later sets its Base and Window colours.
  QPalette white = FGrid->palette();
  white.setColor(QPalette::Base, Qt::white);
  FGrid->setPalette(white);
  FGrid->SetModel(&FModel);
  connect(FGrid, &TThumbnailGrid::Clicked, this,
          [this](int Row, Qt::KeyboardModifiers Modifiers, Qt::MouseButton Button) {
            ThumbnailClick(Row, Modifiers, Button);
          });
  connect(FGrid, &TThumbnailGrid::DoubleClicked, this,
          [this](int Row) { emit PreviewRequested(FModel.Icon(Row)); });
  // Dragging a selected thumbnail drags every shown selected icon. Dragging an unselected one
  // drags it alone and leaves the selection as it is.
  connect(FGrid, &TThumbnailGrid::DragStarted, this, [this](int Row) {
    emit DragRequested(FGrid,
                       FModel.Selected(Row) ? Icons(true) : QList<TViewIcon>{FModel.Icon(Row)});
  });
  // With Ctrl or Shift, the selection flags of the shown rows are saved in FBandKept so that
  // SelectInArea adds to them; hidden rows stay false there. Without either key the selection is
  // cleared before the band grows.
  connect(FGrid, &TThumbnailGrid::BandPressed, this, [this](Qt::KeyboardModifiers Modifiers) {
    const bool keep = Modifiers & (Qt::ControlModifier | Qt::ShiftModifier);
    FBandKept.assign(std::size_t(ThumbnailCount()), false);
    if (keep)
      for (const int position : FShown)
        FBandKept[std::size_t(position)] = FModel.Selected(position);
    else
      ClearSelection();
  });
  connect(FGrid, &TThumbnailGrid::BandMoved, this, &TIconViewPanel::SelectInArea);
  connect(FGrid, &TThumbnailGrid::PictureFailed, this, [this](int Row, const QString &Error) {
    emit StatusChanged(tr("%1 cannot be shown: %2").arg(FModel.CaptionOf(Row), Error));
  });

  FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FGrid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &At) { IconListPopupPopup(At); });
  // The menu's parent is the top-level window, not the pane.
  FPopup = new QMenu(FWidget->window());
  FRemoveFromView = FPopup->addAction(tr("Remove from View"), this, [this] { cmRemoveFromView(); });
  pane.Layout->addWidget(FGrid, 1);
  new TIconViewInput(*this, *FFilterEdit); // the panel's child
}

// Each menu goes just above Remove from View and gets a separator after it. Two calls give menu1,
// separator, menu2, separator, then Remove from View.
void TIconViewPanel::AddCommandMenu(QMenu *Menu) {
  FPopup->insertMenu(FRemoveFromView, Menu);
  FPopup->insertSeparator(FRemoveFromView);
}

std::vector<std::pair<int, QString>> TIconViewPanel::ShownIconsOf(const QString &File,
                                                                  int IconCount) {
  const std::filesystem::path path = PathOf(File);
  std::vector<std::u16string> captions;
  // When the module does not open, captions stays empty for IconCaption.
  if (const DataModule module(path); module)
    captions = ModuleIconCaptions(module.Handle(), path);
  // icons is created only when FOnly32Bits is set. Each icon is then loaded into scratch and kept
  // only if one of its images has 32 bits or more.
  std::optional<TFileIcons> icons; // read for the 32-bit preference only
  TKIcon scratch;
  scratch.SetDisplayAll(false);
  if (FOnly32Bits)
    icons.emplace(path);
  const std::u16string stem = path.stem().u16string();
  std::vector<std::pair<int, QString>> shown;
  // A negative IconCount reserves nothing, and the loop below does not run.
  shown.reserve(std::size_t(std::max(0, IconCount)));
  for (int i = 0; i < IconCount; ++i) {
    if (icons) {
      try {
        icons->Load(scratch, i);
      } catch (const std::exception &) {
        continue; // an unreadable icon has no such image
      }
      if (!HasImageOf32Bits(scratch))
        continue;
    }
    // Each icon keeps its position in the file, so skipped icons leave gaps, for example 0, 2 and
    // 5.
    shown.emplace_back(i, QString::fromStdU16String(IconCaption(captions, stem, i)));
  }
  return shown;
}

int TIconViewPanel::DisplayFile(const QString &Filename, int IconCount, bool Multi) {
  // repaint paints the loading text at once, because the slow read below keeps the event loop from
  // running.
  FHeader->setText(tr("Loading %1 [%2]...please wait").arg(Filename).arg(IconCount));
  FHeader->repaint();
  // This runs even when reading throws: it resets the current thumbnail and the anchor, clears the
  // grid's current row and emits WorkingSetChanged.
  const ScopeExit finish([this] {
    FThumbIndex = -1;
    FAnchor = -1;
    FGrid->SetCurrentRow(-1);
    emit WorkingSetChanged();
  });
  const std::vector<std::pair<int, QString>> icons = ShownIconsOf(Filename, IconCount);
  // In Multi mode the earlier rows stay and this file's icons are appended after them.
  if (!Multi)
    FModel.Clear();
  FModel.Append(Filename, icons);
  // The count returned can be below IconCount when 32-bit filtering or unreadable icons skip some.
  return int(icons.size());
}

void TIconViewPanel::ShowFile(const TFileNode &Node, bool Replace) {
  // A running background fill stops first, so its remaining files are not appended after this one.
  StopFilling();
  emit SelectionCleared();
  RunCommand(FWidget, [&] {
    const THourglass hourglass;
    // The filter, scroll and title run even when DisplayFile throws, so FShown matches whatever
    // the model holds.
    const ScopeExit finish([&] {
      ApplyFilter();
      if (Replace)
        FGrid->verticalScrollBar()->setValue(0);
      ShowTitle(FileNamePart(Node.FilePath));
    });
    // This matters only when adding: a replace clears the model in DisplayFile anyway.
    FModel.SelectWhere([](int) { return false; }); // the icons shown before stay, unselected
    DisplayFile(Node.FilePath, Node.IconCount, !Replace);
  });
}

void TIconViewPanel::ShowFiles(const std::vector<TFileNode> &Rows) {
  StopFilling();
  emit SelectionCleared();
  FModel.Clear();
  // The queued files are shown in time slices; the first slice runs at once and the timer runs the
  // rest.
  FFilling.assign(Rows.begin(), Rows.end());
  FFilesFilled = 0;
  ShowNextFiles();
  // The view scrolls to the top after the first slice, once there are rows.
  FGrid->verticalScrollBar()->setValue(0);
}

void TIconViewPanel::ShowNextFiles() {
  // A slice ends after this long, so that the window handles its events between slices.
  constexpr qint64 SliceMs = 30;
  RunCommand(FWidget, [&] {
    QElapsedTimer slice;
    slice.start();
    const ScopeExit finish([&] {
      ApplyFilter();
      // When the queue is empty, the timer stops and the title counts the files. Otherwise the
      // timer starts, so the next slice runs after pending events.
      if (FFilling.empty()) {
        FFillTimer->stop();
        ShowTitle(Counted(FFilesFilled, CountedFiles));
      } else if (!FFillTimer->isActive()) {
        FFillTimer->start();
      }
    });
    // Each slice reads at least one file. At 12 ms per file a slice takes three: they start at 0,
    // 12 and 24 ms, and at 36 ms the slice ends.
    while (!FFilling.empty() && slice.elapsed() < SliceMs) {
      // The file leaves the queue before it is read.
      const TFileNode row = std::move(FFilling.front());
      FFilling.pop_front();
      DisplayFile(row.FilePath, row.IconCount, true);
      // The count includes files that added no icons.
      ++FFilesFilled;
    }
  });
}

void TIconViewPanel::StopFilling() {
  FFilling.clear();
  FFillTimer->stop();
}

void TIconViewPanel::ShowFileAgain(const TFileNode &Node) {
  StopFilling();
  const THourglass hourglass;
  const ScopeExit finish([&] {
    ApplyFilter();
    ShowTitle(FileNamePart(Node.FilePath));
  });
  emit SelectionCleared();
  // With Multi false, the view is replaced by this file's icons alone.
  DisplayFile(Node.FilePath, Node.IconCount, false);
}

void TIconViewPanel::Clear() {
  StopFilling();
  FThumbIndex = -1;
  FAnchor = -1;
  emit SelectionCleared();
  FModel.Clear();
  FGrid->SetCurrentRow(-1);
  ApplyFilter();
  // Unlike ShowTitle, Clear leaves the header and the subject empty.
  FSubject.clear();
  FHeader->clear();
}

bool TIconViewPanel::ShowsOnly(const QString &FileName) const {
  // An empty view gives true.
  for (int i = 0; i < ThumbnailCount(); ++i)
    if (!SameFile(FModel.FileOf(i), FileName))
      return false;
  return true;
}

bool TIconViewPanel::IsShown(int Position) const {
  // binary_search relies on FShown being ascending, which ApplyFilter keeps by adding positions in
  // order.
  return std::binary_search(FShown.begin(), FShown.end(), Position);
}

std::optional<TViewIcon> TIconViewPanel::CurrentIcon() const {
  // A current index of -1, or one past the end after rows were removed, gives nullopt.
  if (FThumbIndex < 0 || FThumbIndex >= ThumbnailCount())
    return std::nullopt;
  return FModel.Icon(FThumbIndex);
}

std::vector<int> TIconViewPanel::Positions(bool OnlySelected) const {
  // Only shown rows are returned: selected rows hidden by the filter are left out.
  if (!OnlySelected)
    return FShown;
  std::vector<int> selected;
  for (const int position : FShown)
    if (FModel.Selected(position))
      selected.push_back(position);
  return selected;
}

QList<TViewIcon> TIconViewPanel::Icons(bool OnlySelected) const {
  QList<TViewIcon> icons;
  for (const int position : Positions(OnlySelected))
    icons << FModel.Icon(position);
  return icons;
}

// Selected rows that the filter hides are not counted.
int TIconViewPanel::SelectedCount() const {
  return int(std::count_if(FShown.begin(), FShown.end(),
                           [this](int Position) { return FModel.Selected(Position); }));
}

void TIconViewPanel::ThumbnailClick(int Position, Qt::KeyboardModifiers Modifiers,
                                    Qt::MouseButton Button) {
  if (Position < 0 || Position >= ThumbnailCount())
    return;
  // Focus moves to the grid, so the keyboard carries on from the clicked thumbnail.
  FGrid->setFocus(Qt::MouseFocusReason);
  // The popup of a right click applies to the whole selection it lands in.
  if (Button == Qt::RightButton && FModel.Selected(Position)) {
    FThumbIndex = Position;
    FGrid->SetCurrentRow(Position);
    emit ThumbnailSelected(FModel.Icon(Position));
    return;
  }
  SelectThumbnail(Position, Modifiers);
}

void TIconViewPanel::SelectThumbnail(int Position, Qt::KeyboardModifiers Modifiers) {
  // Hidden rows cannot be selected by a click or a key.
  if (Position < 0 || Position >= ThumbnailCount() || !IsShown(Position))
    return;
  const bool toggle = Modifiers.testFlag(Qt::ControlModifier);
  const bool range = Modifiers.testFlag(Qt::ShiftModifier);
  if (range) {
    // Without a valid anchor the clicked row becomes the anchor, so Shift selects just that row.
    if (FAnchor < 0 || FAnchor >= ThumbnailCount())
      FAnchor = Position;
    // With anchor 7 and a Shift-click on 3, the shown rows 3 to 7 are selected. Other rows are
    // cleared, or keep their flags when Ctrl is held too. The anchor stays at 7, so the next
    // Shift-click extends from there again.
    const int first = std::min(FAnchor, Position), last = std::max(FAnchor, Position);
    FModel.SelectWhere([&](int Row) {
      const bool inRange = Row >= first && Row <= last && IsShown(Row);
      return inRange || (toggle && FModel.Selected(Row));
    });
  } else if (toggle) {
    // Ctrl toggles only this row and makes it the anchor.
    FModel.SetSelected(Position, !FModel.Selected(Position));
    FAnchor = Position;
  } else {
    FModel.SelectWhere([Position](int Row) { return Row == Position; });
    FAnchor = Position;
  }
  FThumbIndex = Position;
  FGrid->SetCurrentRow(Position);
  FGrid->EnsureVisible(Position);
  SelectionChanged();
  emit ThumbnailSelected(FModel.Icon(Position));
}

void TIconViewPanel::SelectAll() {
  // Hidden rows keep their present flag instead of being cleared.
  std::vector<bool> shown(std::size_t(ThumbnailCount()), false);
  for (const int position : FShown)
    shown[std::size_t(position)] = true;
  FModel.SelectWhere([&](int Row) { return shown[std::size_t(Row)] || FModel.Selected(Row); });
  SelectionChanged();
}

void TIconViewPanel::ClearSelection() {
  FModel.SelectWhere([](int) { return false; });
  SelectionChanged();
}

void TIconViewPanel::SelectInArea(const QRect &Area) {
  // The flags start from the rows kept at the band press. The resize adds rows appended since
  // then, unselected.
  std::vector<bool> selected = FBandKept;
  selected.resize(std::size_t(ThumbnailCount()), false);
  for (const int row : FGrid->RowsIn(Area))
    selected[std::size_t(row)] = true;
  FModel.SelectWhere([&](int Row) {
    // A shown row is selected when it was kept or lies in the band; a hidden row keeps its flag.
    return IsShown(Row) ? bool(selected[std::size_t(Row)]) : FModel.Selected(Row);
  });
  SelectionChanged();
}

void TIconViewPanel::SelectionChanged() {
  ShowTitle();
  const int selected = SelectedCount();
  // FStatusSelected holds the last count reported, so the status is cleared once when the
  // selection drops to zero and is left alone after that.
  if (selected == 0 && FStatusSelected == 0)
    return; // the status bar may tell something else
  FStatusSelected = selected;
  emit StatusChanged(
      selected == 0
          ? QString()
          : tr("%1 of %2 selected").arg(selected).arg(Counted(ThumbnailCount(), CountedIcons)));
}

void TIconViewPanel::ShowTitle(const QString &Subject) {
  FSubject = Subject;
  SelectionChanged();
}

void TIconViewPanel::ShowTitle() {
  const int total = ThumbnailCount();
  const int selected = SelectedCount();
  QString counts = Counted(total, CountedIcons);
  // With a filter showing 12 rows and 3 selected, this reads "12 of" plus the counted total, then
  // ", 3 selected".
  if (!FFilterText.isEmpty())
    counts = tr("%1 of %2").arg(FShown.size()).arg(counts);
  if (selected > 0)
    counts = FFilterText.isEmpty() ? tr("%1 of %2 selected").arg(selected).arg(counts)
                                   : tr("%1, %2 selected").arg(counts).arg(selected);
  FHeader->setText(FSubject.isEmpty() ? counts : QString("%1 - %2").arg(FSubject, counts));
}

bool TIconViewPanel::PassesFilter(int Position) const {
  // Matching is a case-insensitive substring search on the caption or on the file name without its
  // folder. An empty filter passes every row.
  return FFilterText.isEmpty() ||
         FModel.CaptionOf(Position).contains(FFilterText, Qt::CaseInsensitive) ||
         FModel.FileNameOf(Position).contains(FFilterText, Qt::CaseInsensitive);
}

void TIconViewPanel::ApplyFilter() {
  // FShown is rebuilt in ascending order, which IsShown and KeyTarget rely on.
  FShown.clear();
  FShown.reserve(std::size_t(ThumbnailCount()));
  for (int i = 0; i < ThumbnailCount(); ++i)
    if (PassesFilter(i))
      FShown.push_back(i);
  FGrid->SetRows(FShown);
}

void TIconViewPanel::SetFilter(const QString &Text) {
  // FFilterText is set before setText below, so the textChanged that setText causes re-enters here
  // and returns at once.
  if (Text == FFilterText)
    return;
  FFilterText = Text;
  if (FFilterEdit->text() != Text)
    FFilterEdit->setText(Text);
  ApplyFilter();
  FGrid->verticalScrollBar()->setValue(0);
  // The title is refreshed only when the view has rows or the header shows text, so an empty,
  // blank view stays blank.
  if (!FHeader->text().isEmpty() || ThumbnailCount() > 0)
    SelectionChanged();
}

void TIconViewPanel::cmRemoveFromView() {
  // Only the shown selected rows are removed.
  RemoveFromView(Positions(true));
}

void TIconViewPanel::RemoveFromView(const std::vector<int> &Positions) {
  if (Positions.empty())
    return;
  const THourglass hourglass;
  emit SelectionCleared();
  std::vector<bool> removed(std::size_t(ThumbnailCount()), false);
  for (const int position : Positions)
    if (position >= 0 && position < ThumbnailCount())
      removed[std::size_t(position)] = true;
  // The current icon's place, or the first removed one's, is selected afterwards.
  int next = FThumbIndex;
  // When the current row is gone or being removed, the first position passed in is used instead.
  if (next < 0 || next >= ThumbnailCount() || removed[std::size_t(next)])
    next = Positions.front();
  // The removed rows before next are subtracted. With rows 2 and 6 removed and next at 6, next
  // becomes 5, which is old row 7 after the removal.
  next -= int(std::count(removed.begin(),
                         removed.begin() + std::min<int>(next, int(removed.size())), true));
  FModel.Remove(removed);
  ApplyFilter();
  FThumbIndex = -1;
  // The current row becomes the last shown position not past next, or the first shown one if all
  // lie after it. It stays -1 when nothing is shown.
  for (const int position : FShown)
    if (FThumbIndex < 0 || position <= next)
      FThumbIndex = position;
  FAnchor = FThumbIndex;
  FModel.SelectWhere([this](int Row) { return Row == FThumbIndex; }); // its images are not listed
  FGrid->SetCurrentRow(FThumbIndex);
  // With the subject cleared, the title shows only the counts.
  FSubject.clear();
  SelectionChanged();
}

void TIconViewPanel::ApplyTheme(const TThemeColors &Colors) {
  SetPaletteRole(FHeader, QPalette::Window, Colors.Light);
  SetPaletteRole(FHeader, QPalette::WindowText, TextColorOn(Colors.Light));
  // The pictures carry their own transparency: the grid draws them over the new colours at once.
  const QColor list = Colors.Window.color(QPalette::Base);
  SetPaletteRole(FGrid, QPalette::Window, list);
  SetPaletteRole(FGrid, QPalette::Base, list);
  SetSelectionColors(FGrid, Colors); // selected thumbnails as the lists' selected rows
  // The viewport is redrawn at once with the new colours.
  FGrid->viewport()->update();
}

void TIconViewPanel::IconListPopupPopup(const QPoint &At) {
  // An empty view opens no popup.
  if (ThumbnailCount() == 0)
    return;
  // At is taken in viewport coordinates and mapped to the screen.
  FPopup->popup(FGrid->viewport()->mapToGlobal(At));
}

void TIconViewPanel::PreviewCurrent() {
  // Nothing is emitted when there is no current icon.
  if (const std::optional<TViewIcon> current = CurrentIcon())
    emit PreviewRequested(*current);
}

} // namespace glyx
