// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The icon view's grid of thumbnails: the given rows of a list model, laid out left to right in
// cells of one size and wrapped at the width, in a vertically scrolling box. Nothing per icon is
// a widget: the grid draws the cells that are on screen, asks the thumbnail cache for their
// pictures (and those of a page around them) and draws each as soon as it is made.
//
// A cell shows the icon's picture over the cell's face and its caption below it, shortened in the
// middle when it does not fit; a frame tells whether it is selected, under the mouse or the
// current one. An icon that cannot be read shows a broken-image mark.
//
// The model gives each row its caption (display role), tooltip, file, icon index, file stamp and
// whether it is selected (the roles below). The grid tells what the mouse does; what that means
// for the selection is its owner's to decide.
#include "components/ThumbnailCache.h"
#include "components/WheelScrollBox.h"

#include <QPoint>
#include <QPointer>

#include <vector>

class QAbstractItemModel;
class QRubberBand;

namespace glyx {

class TThumbnailGrid : public TWheelScrollBox {
  Q_OBJECT
public:
  enum Role { FileRole = Qt::UserRole + 1, IconIndexRole, StampRole, SelectedRole };
  // The sides a thumbnail's picture can have, in logical pixels.
  static constexpr int GlyphSizes[] = {32, 48, 64, 96, 128, 256};

  explicit TThumbnailGrid(QWidget *Parent = nullptr);

  void SetModel(QAbstractItemModel *Model);
  QAbstractItemModel *Model() const { return FModel; }
  // The model rows shown, in the order shown.
  void SetRows(std::vector<int> Rows);
  const std::vector<int> &Rows() const { return FRows; }
  // Where a model row is shown among Rows(), -1 when it is not shown.
  int PositionOfRow(int Row) const;
  // The row the keyboard works on (a dotted frame), -1 for none.
  void SetCurrentRow(int Row);
  int CurrentRow() const { return FCurrentRow; }

  int GlyphSize() const { return FGlyphSize; }
  // One of GlyphSizes; other values are taken to the nearest.
  void SetGlyphSize(int Size);
  // The next larger (Steps > 0) or smaller size.
  void StepGlyphSize(int Steps);
  // A cell's size at the present glyph size and font, without the gap between cells.
  QSize CellSize() const;

  int ColumnCount() const;
  // Whole rows of cells in one screen.
  int RowsPerPage() const;
  // The model row under a point of the viewport, -1 when none is there.
  int RowAt(const QPoint &ViewportPoint) const;
  // The cell of a model row in the grid's content (the viewport scrolled to the top); empty when
  // the row is not shown.
  QRect RowRect(int Row) const;
  // Where the row's picture is drawn, in the content; empty when the row is not shown.
  QRect PictureRect(int Row) const;
  // The caption as the row's cell shows it: shortened in the middle when it does not fit.
  QString ShownCaption(int Row) const;
  // The shown rows whose cells meet Area (content coordinates), in the order shown.
  std::vector<int> RowsIn(const QRect &Area) const;
  // Scrolls so that the row's cell is on screen.
  void EnsureVisible(int Row);
  // The viewport's offset into the content.
  QPoint ScrollOffset() const;

  TThumbnailCache &Cache() { return FCache; }
  // The picture made for a model row at the present size, or none yet.
  const TThumbnailPicture *PictureOf(int Row) const;

signals:
  // A press and release of a mouse button on a cell (a right press at once, before its menu).
  void Clicked(int Row, Qt::KeyboardModifiers Modifiers, Qt::MouseButton Button);
  void DoubleClicked(int Row);
  // The left button went down on a cell and moved away far enough to start a drag.
  void DragStarted(int Row);
  // A band is drawn from an empty spot: pressed (with the keys held then), moved over Area
  // (content coordinates), released.
  void BandPressed(Qt::KeyboardModifiers Modifiers);
  void BandMoved(const QRect &Area);
  void GlyphSizeChanged(int Size);
  // A picture could not be made for a shown row.
  void PictureFailed(int Row, const QString &Error);

protected:
  void paintEvent(QPaintEvent *Event) override;
  void resizeEvent(QResizeEvent *Event) override;
  void scrollContentsBy(int Dx, int Dy) override;
  void wheelEvent(QWheelEvent *Event) override;
  void mousePressEvent(QMouseEvent *Event) override;
  void mouseMoveEvent(QMouseEvent *Event) override;
  void mouseReleaseEvent(QMouseEvent *Event) override;
  void mouseDoubleClickEvent(QMouseEvent *Event) override;
  void leaveEvent(QEvent *Event) override;
  bool viewportEvent(QEvent *Event) override;

private:
  int Spacing() const;
  // Where shown cell Position lies in the content.
  QRect CellRect(int Position) const;
  // The shown positions on screen, first and one past the last.
  std::pair<int, int> VisiblePositions() const;
  TThumbnailKey KeyOf(int Row) const;
  int PicturePixels() const;
  void UpdateScrollBar();
  void DrawCell(QPainter &Painter, const QRect &Cell, int Row);
  // The square a cell's picture is centred in, and the line of its caption below it.
  QRect GlyphRect(const QRect &Cell) const;
  QRect CaptionRect(const QRect &Cell) const;
  // Asks the cache for the pictures on screen and a page before and after.
  void WantVisible();
  void PictureReady(const TThumbnailKey &Key);
  void SetHoverRow(int Row);

  QAbstractItemModel *FModel = nullptr;
  std::vector<int> FRows;
  std::vector<int> FPositionOfRow; // model row -> shown position, -1 when not shown
  TThumbnailCache FCache;
  int FGlyphSize = GlyphSizes[0];
  int FCurrentRow = -1;
  int FHoverRow = -1;
  int FPressedRow = -1; // the left button went down on it and is still held
  QPoint FPressedAt;
  bool FBandActive = false;
  QPoint FBandOrigin; // content coordinates
  QRubberBand *FBand = nullptr;
  int FWheelSteps = 0; // Ctrl+wheel distance not yet turned into a size step
};

} // namespace glyx
