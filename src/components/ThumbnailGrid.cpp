// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/ThumbnailGrid.h"

#include "components/ThumbnailGridAccessible.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QRubberBand>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace glyx {

namespace {

// Picks the listed size with the smallest distance to the clamped value. On a tie min_element
// keeps the first, that is the smaller size: 40 is 8 from both 32 and 48 and becomes 32.
constexpr int CellMargin = 2;        // free space on every side of a cell
constexpr int DesignCellSide = 60;   // a cell's side at 32 pixels for the classic 8-point font
constexpr int DesignFontHeight = 13; // the line height of that font
constexpr int GlyphTextSpacing = 4;  // between the picture and the caption
constexpr int CaptionInset = 5;      // the caption's distance from the cell's edges

// A crossed frame where a picture could not be made.
void DrawBrokenMark(QPainter &Painter, const QRect &Area, const QPalette &Colors) {
  // The mark is half the area's shorter side but never under 8 pixels, centred on the area. A
  // 32-pixel glyph gets a 16-pixel mark.
  const int side = std::max(8, std::min(Area.width(), Area.height()) / 2);
  QRect mark(0, 0, side, side);
  mark.moveCenter(Area.center());
  // save and restore keep the antialiasing hint and these pens from leaking into the rest of
  // DrawCell, which goes on to draw the caption with the same painter.
  Painter.save();
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.setPen(QPen(Colors.color(QPalette::Mid), 1));
  Painter.drawRect(mark);
  Painter.setPen(QPen(QColor(0xC0, 0x20, 0x20), 2));
  // The cross is inset by a quarter of the side on every edge, so on a 16-pixel mark it spans the
  // middle 8 pixels.
  const QRect cross = mark.adjusted(side / 4, side / 4, -side / 4, -side / 4);
  Painter.drawLine(cross.topLeft(), cross.bottomRight());
  Painter.drawLine(cross.topRight(), cross.bottomLeft());
  Painter.restore();
}

} // namespace

TThumbnailGrid::TThumbnailGrid(QWidget *Parent) : TWheelScrollBox(Parent) {
  // The function-local static installs the accessibility factory once per process, however many
  // grids are made.
  static const bool accessible = [] {
    QAccessible::installFactory(ThumbnailGridAccessibleFactory);
    return true;
  }();
  (void)accessible;
  // Cells wrap at the viewport's width, so there is never anything to scroll sideways.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tracking delivers moves with no button held; these drive the hover frame through
  // mouseMoveEvent.
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(true);
  viewport()->setBackgroundRole(QPalette::Base);
  // Each finished picture comes back here as a repaint and, for a failure, as a PictureFailed
  // signal.
  connect(&FCache, &TThumbnailCache::Ready, this, &TThumbnailGrid::PictureReady);
}

// Model changes only cause repaints. The shown rows and their reverse map change only through
// SetRows.
void TThumbnailGrid::SetModel(QAbstractItemModel *Model) {
  FModel = Model;
  const auto repaint = [this] { viewport()->update(); };
  connect(Model, &QAbstractItemModel::dataChanged, this, repaint);
  connect(Model, &QAbstractItemModel::modelReset, this, repaint);
}

void TThumbnailGrid::SetRows(std::vector<int> Rows) {
  FRows = std::move(Rows);
  // The reverse map has one slot per model row, all -1 at first. A listed row outside the model's
  // range stays in FRows but gets no slot. A row listed twice maps to its last position. With no
  // model the map is empty, so every row reads as not shown.
  FPositionOfRow.assign(FModel ? std::size_t(FModel->rowCount()) : 0, -1);
  for (std::size_t i = 0; i < FRows.size(); ++i)
    if (FRows[i] >= 0 && std::size_t(FRows[i]) < FPositionOfRow.size())
      FPositionOfRow[std::size_t(FRows[i])] = int(i);
  // A pending press refers to a row that may no longer be shown, so it is dropped along with the
  // hover. A click in progress is lost.
  FHoverRow = -1;
  FPressedRow = -1;
  // The content height depends on how many rows are shown.
  UpdateScrollBar();
  viewport()->update();
}

void TThumbnailGrid::SetCurrentRow(int Row) {
  // An unchanged row causes no repaint and no new focus announcement.
  if (Row == FCurrentRow)
    return;
  FCurrentRow = Row;
  viewport()->update();
  // Accessibility clients hear of the new current thumbnail only while the grid has focus.
  NotifyCurrentThumbnail(this);
}

int TThumbnailGrid::PositionOfRow(int Row) const {
  return Row >= 0 && std::size_t(Row) < FPositionOfRow.size() ? FPositionOfRow[std::size_t(Row)]
                                                              : -1;
}

void TThumbnailGrid::SetGlyphSize(int Size) {
  // A stored size may be any number ("dword:80000000"): clamped first, so that the distances
  // below cannot overflow.
  Size = std::clamp(Size, GlyphSizes[0], std::end(GlyphSizes)[-1]);
  // Picks the listed size with the smallest distance to the clamped value. On a tie min_element
  // keeps the first, that is the smaller size: 40 is 8 from both 32 and 48 and becomes 32.
  const int *nearest =
      std::min_element(std::begin(GlyphSizes), std::end(GlyphSizes),
                       [Size](int A, int B) { return std::abs(A - Size) < std::abs(B - Size); });
  if (*nearest == FGlyphSize)
    return;
  // The row at the top stays at the top.
  const int top = RowAt({CellMargin, CellMargin});
  FGlyphSize = *nearest;
  // The scroll range must fit the new cell size before setValue, or the value would be clamped to
  // the old range.
  UpdateScrollBar();
  if (top >= 0)
    verticalScrollBar()->setValue(RowRect(top).top() - CellMargin);
  viewport()->update();
  emit GlyphSizeChanged(FGlyphSize);
}

void TThumbnailGrid::StepGlyphSize(int Steps) {
  const int *at = std::find(std::begin(GlyphSizes), std::end(GlyphSizes), FGlyphSize);
  // Clamping keeps stepping inside the list. From 64, Steps 1 gives 96, and Steps -5 stops at 32.
  const auto index =
      std::clamp<std::ptrdiff_t>(at - std::begin(GlyphSizes) + Steps, 0, std::size(GlyphSizes) - 1);
  SetGlyphSize(GlyphSizes[index]);
}

QSize TThumbnailGrid::CellSize() const {
  // Wider than high, so that a caption keeps enough of its start and end to tell icons apart.
  const int line = fontMetrics().height();
  // The least side scales with the font's line height. A line of 13 gives 60, a line of 26 gives
  // 120, and any line under 13 still gives 60.
  const int least = std::max(DesignCellSide, DesignCellSide * line / DesignFontHeight);
  // With a line of 13 and glyph 32: the width is max(75, 76) = 76 and the height is max(60,
  // 32+4+13+10+4) = 63, so the cell is 76 by 63.
  return {std::max(least * 5 / 4, FGlyphSize + 44),
          std::max(least, FGlyphSize + GlyphTextSpacing + line + 2 * CaptionInset + 4)};
}

int TThumbnailGrid::Spacing() const {
  // The gap between neighbours is both of their margins.
  return 2 * CellMargin;
}

int TThumbnailGrid::ColumnCount() const {
  const int step = CellSize().width() + Spacing();
  // The leading margin is taken off and half a gap added back, then divided by the step. With a
  // step of 80, a 400-pixel viewport gives (400-2+2)/80 = 5 columns. A viewport narrower than one
  // cell still gives 1.
  return std::max(1, (viewport()->width() - CellMargin + Spacing() / 2) / step);
}

int TThumbnailGrid::RowsPerPage() const {
  return std::max(1, viewport()->height() / (CellSize().height() + Spacing()));
}

QRect TThumbnailGrid::CellRect(int Position) const {
  const QSize cell = CellSize();
  const int columns = ColumnCount();
  return {CellMargin + (Position % columns) * (cell.width() + Spacing()),
          CellMargin + (Position / columns) * (cell.height() + Spacing()), cell.width(),
          cell.height()};
}

QPoint TThumbnailGrid::ScrollOffset() const {
  return {0, verticalScrollBar()->value()};
}

int TThumbnailGrid::RowAt(const QPoint &ViewportPoint) const {
  const QPoint at = ViewportPoint + ScrollOffset();
  const QSize cell = CellSize();
  const int column = (at.x() - CellMargin) / (cell.width() + Spacing());
  const int line = (at.y() - CellMargin) / (cell.height() + Spacing());
  if (at.x() < CellMargin || at.y() < CellMargin || column >= ColumnCount())
    return -1;
  // The 64-bit product keeps a point far down from overflowing before it is compared with the row
  // count.
  const std::int64_t position = std::int64_t(line) * ColumnCount() + column;
  // The point must lie in the cell itself, not in the gap to its right or below it, which belongs
  // to the same step.
  if (position >= std::int64_t(FRows.size()) || !CellRect(int(position)).contains(at))
    return -1;
  return FRows[std::size_t(position)];
}

QRect TThumbnailGrid::RowRect(int Row) const {
  if (Row < 0 || std::size_t(Row) >= FPositionOfRow.size() || FPositionOfRow[std::size_t(Row)] < 0)
    return {};
  return CellRect(FPositionOfRow[std::size_t(Row)]);
}

std::vector<int> TThumbnailGrid::RowsIn(const QRect &Area) const {
  std::vector<int> rows;
  if (FRows.empty())
    return rows;
  const QSize cell = CellSize();
  const int columns = ColumnCount();
  // Lines come from dividing the area's top and bottom edges. Each cell of those lines is then
  // tested against the area's horizontal extent.
  const int firstLine = std::max(0, (Area.top() - CellMargin) / (cell.height() + Spacing()));
  const int lastLine = (Area.bottom() - CellMargin) / (cell.height() + Spacing());
  for (int line = firstLine; line <= lastLine; ++line)
    for (int column = 0; column < columns; ++column) {
      const std::int64_t position = std::int64_t(line) * columns + column;
      // Positions only grow, so the first one past the end finishes every remaining line.
      if (position >= std::int64_t(FRows.size()))
        return rows;
      if (CellRect(int(position)).intersects(Area))
        rows.push_back(FRows[std::size_t(position)]);
    }
  return rows;
}

void TThumbnailGrid::EnsureVisible(int Row) {
  const QRect cell = RowRect(Row);
  if (cell.isEmpty())
    return;
  QScrollBar *bar = verticalScrollBar();
  // Scrolls as little as possible. A cell above the view goes to the top with its margin, and one
  // below goes to the bottom. A cell already wholly on screen leaves the bar alone.
  if (cell.top() - CellMargin < bar->value())
    bar->setValue(cell.top() - CellMargin);
  else if (cell.bottom() + CellMargin > bar->value() + viewport()->height())
    bar->setValue(cell.bottom() + CellMargin + 1 - viewport()->height());
}

void TThumbnailGrid::UpdateScrollBar() {
  // This is a ceiling division: 11 rows in 5 columns make 3 lines.
  const int lines = (int(FRows.size()) + ColumnCount() - 1) / ColumnCount();
  // Computed in 64 bits and clamped to int for setRange. It is zero with no rows, otherwise it
  // includes one trailing margin.
  const std::int64_t height =
      lines == 0 ? 0 : std::int64_t(lines) * (CellSize().height() + Spacing()) + CellMargin;
  QScrollBar *bar = verticalScrollBar();
  bar->setRange(0, int(std::clamp<std::int64_t>(height - viewport()->height(), 0, INT_MAX)));
  bar->setPageStep(viewport()->height());
  bar->setSingleStep(CellSize().height() + Spacing()); // one wheel notch, one row of cells
}

std::pair<int, int> TThumbnailGrid::VisiblePositions() const {
  const int lineHeight = CellSize().height() + Spacing();
  const int top = verticalScrollBar()->value();
  // first is the first cell of the line at the top. last reaches one line past the one at the
  // bottom edge, so a partly visible bottom line is included. With lines of 67, top 0, a 300-pixel
  // viewport and 5 columns, last is (4+1)*5 = 25. Both values are capped at the row count.
  const int first = std::max(0, (top - CellMargin) / lineHeight) * ColumnCount();
  const int last = ((top + viewport()->height()) / lineHeight + 1) * ColumnCount();
  return {std::min<int>(first, int(FRows.size())), std::min<int>(last, int(FRows.size()))};
}

int TThumbnailGrid::PicturePixels() const {
  // Physical pixels: glyph 48 at a ratio of 1.5 makes 72.
  return int(std::lround(FGlyphSize * devicePixelRatioF()));
}

TThumbnailKey TThumbnailGrid::KeyOf(int Row) const {
  // The key holds the size and device ratio, so a size change or a move to another screen looks up
  // different pictures.
  const QModelIndex index = FModel->index(Row, 0);
  return {index.data(FileRole).toString(), index.data(StampRole).toLongLong(),
          index.data(IconIndexRole).toInt(), PicturePixels(), devicePixelRatioF()};
}

const TThumbnailPicture *TThumbnailGrid::PictureOf(int Row) const {
  // The range check guards KeyOf, which indexes the model directly.
  return FModel && Row >= 0 && Row < FModel->rowCount() ? FCache.Find(KeyOf(Row)) : nullptr;
}

void TThumbnailGrid::WantVisible() {
  if (!FModel)
    return;
  const auto [first, last] = VisiblePositions();
  const int page = last - first;
  QList<TThumbnailKey> wanted;
  // The clamps let the page before the first position, or after the last, come out shorter or
  // empty.
  const auto want = [&](int From, int To) {
    for (int position = std::max(0, From); position < std::min<int>(To, int(FRows.size()));
         ++position)
      if (const TThumbnailKey key = KeyOf(FRows[std::size_t(position)]); !FCache.Find(key))
        wanted << key;
  };
  want(first, last);
  want(last, last + page); // the page below first: scrolling goes down more often
  want(first - page, first);
  // All three ranges go in one call, the on-screen ones first.
  FCache.Want(wanted);
}

void TThumbnailGrid::PictureReady(const TThumbnailKey &Key) {
  viewport()->update(); // repaints coalesce: one for all the pictures made meanwhile
  const TThumbnailPicture *picture = FCache.Find(Key);
  // Nothing more is done when the key is no longer found or the picture was made.
  if (!picture || !picture->Image.isNull())
    return;
  // A picture that could not be made is told for the shown row it belongs to.
  const auto [first, last] = VisiblePositions();
  // Only on-screen positions are searched, and every shown row with this key gets its own signal.
  for (int position = first; position < last; ++position)
    if (const int row = FRows[std::size_t(position)]; KeyOf(row) == Key)
      emit PictureFailed(row, picture->Error);
}

void TThumbnailGrid::paintEvent(QPaintEvent *Event) {
  if (!FModel)
    return;
  QPainter painter(viewport());
  const auto [first, last] = VisiblePositions();
  for (int position = first; position < last; ++position) {
    // Cells are laid out in content coordinates and moved by the scroll offset into the viewport.
    const QRect cell = CellRect(position).translated(-ScrollOffset());
    // Only cells meeting the damaged region are drawn, such as the two cells SetHoverRow updates.
    if (cell.intersects(Event->rect()))
      DrawCell(painter, cell, FRows[std::size_t(position)]);
  }
  // Asking after each paint keeps the requests following the scroll position. The pictures return
  // later through PictureReady.
  WantVisible();
}

void TThumbnailGrid::DrawCell(QPainter &Painter, const QRect &Cell, int Row) {
  const QModelIndex index = FModel->index(Row, 0);
  const QPalette &colors = palette();
  // A selected cell looks like a selected row of a list: the selection colour behind the picture
  // and a frame of a stronger shade of it, so that it stands out in light and dark themes alike.
  const bool selected = index.data(SelectedRole).toBool();
  const QColor selection = colors.color(QPalette::Highlight);
  Painter.fillRect(Cell, selected ? selection : colors.color(QPalette::Button));
  if (selected) {
    Painter.setPen(
        QPen(selection.lightness() > 128 ? selection.darker(170) : selection.lighter(170), 2));
    Painter.drawRect(QRectF(Cell).adjusted(1, 1, -1, -1));
  } else {
    // The hover frame uses the plain highlight colour; other cells get a shade darker than their
    // face.
    Painter.setPen(Row == FHoverRow ? selection : colors.color(QPalette::Button).darker(115));
    // The -1 keeps the one-pixel outline inside the cell, since drawRect covers one pixel past the
    // rectangle's width and height.
    Painter.drawRect(Cell.adjusted(0, 0, -1, -1));
  }
  if (Row == FCurrentRow) {
    Painter.setPen(QPen(colors.color(QPalette::WindowText), 1, Qt::DotLine));
    // The dotted current-row frame sits inside the selection frame.
    Painter.drawRect(Cell.adjusted(3, 3, -4, -4));
  }

  // The picture is centred in the glyph's square, the caption below it.
  const QRect glyph = GlyphRect(Cell);
  // No picture is drawn until the cache has one; a failed picture shows the crossed mark instead.
  if (const TThumbnailPicture *picture = FCache.Find(KeyOf(Row))) {
    if (picture->Image.isNull())
      DrawBrokenMark(Painter, glyph, colors);
    else
      Painter.drawImage(PictureRect(Row).topLeft() - ScrollOffset(), picture->Image);
  }
  const QString caption = ShownCaption(Row);
  if (caption.isEmpty())
    return;
  Painter.setPen(colors.color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                              selected ? QPalette::HighlightedText : QPalette::WindowText));
  Painter.drawText(CaptionRect(Cell), Qt::AlignTop | Qt::AlignHCenter | Qt::TextSingleLine,
                   caption);
}

QRect TThumbnailGrid::GlyphRect(const QRect &Cell) const {
  const int line = fontMetrics().height();
  return {Cell.left() + (Cell.width() - FGlyphSize) / 2,
          Cell.top() + std::max(2, (Cell.height() - FGlyphSize - GlyphTextSpacing - line) / 2),
          FGlyphSize, FGlyphSize};
}

QRect TThumbnailGrid::CaptionRect(const QRect &Cell) const {
  const QRect glyph = GlyphRect(Cell);
  // In that cell, glyph.bottom() is 38, so the caption starts at 42, is 66 wide and 62-5-38 = 19
  // high.
  return {Cell.left() + CaptionInset, glyph.bottom() + GlyphTextSpacing,
          Cell.width() - 2 * CaptionInset, Cell.bottom() - CaptionInset - glyph.bottom()};
}

QRect TThumbnailGrid::PictureRect(int Row) const {
  const QRect cell = RowRect(Row);
  // A row that is not shown skips the cache lookup.
  const TThumbnailPicture *picture = cell.isEmpty() ? nullptr : PictureOf(Row);
  if (!picture || picture->Image.isNull())
    return {};
  const QRect glyph = GlyphRect(cell);
  // deviceIndependentSize divides the image's pixels by its ratio, so a 72-pixel image at 1.5
  // takes 48 logical pixels.
  const QSize size = picture->Image.deviceIndependentSize().toSize();
  return {glyph.left() + (glyph.width() - size.width()) / 2,
          glyph.top() + (glyph.height() - size.height()) / 2, size.width(), size.height()};
}

QString TThumbnailGrid::ShownCaption(int Row) const {
  const QString caption = FModel->index(Row, 0).data(Qt::DisplayRole).toString();
  // All cells share one size, so a cell placed at the origin gives every caption's width.
  const int width = CaptionRect(QRect(QPoint(), CellSize())).width();
  const QFontMetrics metrics = fontMetrics();
  if (metrics.horizontalAdvance(caption) <= width)
    return caption;
  // A trailing number ("shell32_122") is what tells the icons of one file apart: it stays whole
  // when there is room for it and a letter of the rest.
  static const QRegularExpression numbered("^(.+?)(_\\d+)$");
  if (const QRegularExpressionMatch match = numbered.match(caption); match.hasMatch()) {
    const QString head = metrics.elidedText(match.captured(1), Qt::ElideRight,
                                            width - metrics.horizontalAdvance(match.captured(2)));
    // When the head would shrink below a letter and the ellipsis, the whole caption is shortened
    // in the middle instead.
    if (head.size() >= 2) // a letter and the ellipsis
      return head + match.captured(2);
  }
  return metrics.elidedText(caption, Qt::ElideMiddle, width);
}

void TThumbnailGrid::resizeEvent(QResizeEvent *Event) {
  TWheelScrollBox::resizeEvent(Event);
  // The column count follows the width, so the range must be recomputed.
  UpdateScrollBar();
}

void TThumbnailGrid::scrollContentsBy(int, int) {
  // The deltas are not needed: each paint works out its positions from the scroll value.
  viewport()->update();
}

void TThumbnailGrid::wheelEvent(QWheelEvent *Event) {
  // Only Ctrl alone resizes; with any other key held as well, the wheel scrolls.
  if (Event->modifiers() != Qt::ControlModifier) {
    TWheelScrollBox::wheelEvent(Event);
    return;
  }
  // Ctrl and the wheel change the thumbnails' size, a step a notch.
  FWheelSteps += Event->angleDelta().y();
  // Partial deltas from fine-grained wheels add up until they reach 120, one notch, and the rest
  // is kept. Division truncates toward zero, so -250 gives -2 steps and keeps -10.
  const int steps = FWheelSteps / 120;
  FWheelSteps -= steps * 120;
  if (steps != 0)
    StepGlyphSize(steps);
  Event->accept();
}

void TThumbnailGrid::mousePressEvent(QMouseEvent *Event) {
  const QPoint at = Event->position().toPoint();
  const int row = RowAt(at);
  // Focus is taken whatever button was pressed, on a cell or not.
  setFocus(Qt::MouseFocusReason);
  if (row >= 0) {
    if (Event->button() == Qt::LeftButton) {
      // A left press only arms a click. Clicked follows on release over the same row, or
      // DragStarted if the mouse moves far enough first.
      FPressedRow = row;
      FPressedAt = at;
    } else if (Event->button() == Qt::RightButton) {
      emit Clicked(row, Event->modifiers(), Qt::RightButton); // before the menu it brings
    }
    Event->accept();
    return;
  }
  if (Event->button() != Qt::LeftButton) {
    // Other buttons on empty space are ignored, so the event goes on to the parent.
    Event->ignore();
    return;
  }
  FBandActive = true;
  // The origin is kept in content coordinates, so the band stays anchored while the view scrolls
  // during the drag.
  FBandOrigin = at + ScrollOffset();
  if (!FBand)
    FBand = new QRubberBand(QRubberBand::Rectangle, viewport());
  FBand->setGeometry(QRect(at, QSize()));
  emit BandPressed(Event->modifiers());
  Event->accept();
}

void TThumbnailGrid::mouseMoveEvent(QMouseEvent *Event) {
  const QPoint at = Event->position().toPoint();
  if (FBandActive) {
    const QRect area = QRect(FBandOrigin, at + ScrollOffset()).normalized();
    // The band stays hidden until its width plus height reaches the drag distance. Once shown, it
    // keeps following even back inside that distance.
    if (area.width() + area.height() < QApplication::startDragDistance() && !FBand->isVisible())
      return;
    FBand->setGeometry(area.translated(-ScrollOffset()));
    FBand->show();
    emit BandMoved(area);
    if (at.y() < 0 || at.y() > viewport()->height()) // the band goes on past the edge
      verticalScrollBar()->setValue(verticalScrollBar()->value() +
                                    (at.y() < 0 ? at.y() : at.y() - viewport()->height()));
    return;
  }
  if (FPressedRow >= 0 && (Event->buttons() & Qt::LeftButton) &&
      (at - FPressedAt).manhattanLength() >= QApplication::startDragDistance()) {
    const int row = FPressedRow; // a drag is no click
    FPressedRow = -1;
    emit DragStarted(row);
    return;
  }
  // Also reached while a pressed cell has not yet moved the drag distance.
  SetHoverRow(RowAt(at));
}

void TThumbnailGrid::mouseReleaseEvent(QMouseEvent *Event) {
  if (FBandActive && Event->button() == Qt::LeftButton) {
    FBandActive = false;
    // The band is only hidden here; whatever the owner selected during BandMoved stays.
    FBand->hide();
    return;
  }
  if (Event->button() != Qt::LeftButton || FPressedRow < 0)
    return;
  const int row = FPressedRow;
  FPressedRow = -1;
  // A release away from the pressed cell gives no click.
  if (RowAt(Event->position().toPoint()) == row)
    emit Clicked(row, Event->modifiers(), Qt::LeftButton);
}

void TThumbnailGrid::mouseDoubleClickEvent(QMouseEvent *Event) {
  const int row = RowAt(Event->position().toPoint());
  // Anything else, such as empty space or a right double click, is handled as a press: it can
  // start a band or send another right Clicked.
  if (row >= 0 && Event->button() == Qt::LeftButton)
    emit DoubleClicked(row);
  else
    mousePressEvent(Event);
}

void TThumbnailGrid::leaveEvent(QEvent *Event) {
  SetHoverRow(-1);
  TWheelScrollBox::leaveEvent(Event);
}

void TThumbnailGrid::SetHoverRow(int Row) {
  if (Row == FHoverRow)
    return;
  // Only the old and new cells are repainted. -1 gives an empty rectangle and is skipped.
  for (const int row : {FHoverRow, Row})
    if (const QRect cell = RowRect(row); !cell.isEmpty())
      viewport()->update(cell.translated(-ScrollOffset()));
  FHoverRow = Row;
}

bool TThumbnailGrid::viewportEvent(QEvent *Event) {
  if (Event->type() == QEvent::ToolTip && FModel) {
    // ToolTip events are QHelpEvent, so the cast holds.
    const auto *help = static_cast<QHelpEvent *>(Event);
    const int row = RowAt(help->pos());
    if (row < 0) {
      QToolTip::hideText();
      // Returning true keeps the base class from showing the widget's own tooltip over empty
      // space.
      return true;
    }
    QString tip = FModel->index(row, 0).data(Qt::ToolTipRole).toString();
    if (const TThumbnailPicture *picture = PictureOf(row); picture && picture->Image.isNull())
      tip += "\n" + picture->Error;
    // Names and captions come from files: shown as they are, never read as markup.
    QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(tip, Qt::WhiteSpaceNoWrap),
                       viewport(), RowRect(row).translated(-ScrollOffset()));
    return true;
  }
  if (Event->type() == QEvent::Leave)
    SetHoverRow(-1);
  return TWheelScrollBox::viewportEvent(Event);
}

} // namespace glyx
