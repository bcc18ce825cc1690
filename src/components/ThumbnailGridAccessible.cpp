// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/ThumbnailGridAccessible.h"

#include "components/ThumbnailGrid.h"

#include <QAbstractItemModel>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QPointer>

#include <algorithm>

namespace glyx {

namespace {

// The thumbnails whose cells show in the viewport, as model rows in the order shown.
std::vector<int> VisibleRows(const TThumbnailGrid &Grid) {
  // The viewport's area in content coordinates, the same frame RowsIn lays cells out in.
  return Grid.RowsIn(QRect(Grid.ScrollOffset(), Grid.viewport()->size()));
}

// One thumbnail, known by its model row.
class TThumbnailAccessible : public QAccessibleInterface {
public:
  TThumbnailAccessible(TThumbnailGrid *Grid, int Row) : FGrid(Grid), FRow(Row) {}

  // Interfaces outlive row changes. One turns invalid once the grid is gone, its row is past the
  // model's count, or the row is no longer shown.
  bool isValid() const override {
    return FGrid && FGrid->Model() && FRow < FGrid->Model()->rowCount() &&
           FGrid->PositionOfRow(FRow) >= 0;
  }
  // A thumbnail has no QObject of its own.
  QObject *object() const override { return nullptr; }
  QAccessibleInterface *parent() const override {
    return QAccessible::queryAccessibleInterface(FGrid);
  }
  QAccessibleInterface *child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface *) const override { return -1; }
  QAccessibleInterface *childAt(int, int) const override { return nullptr; }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  void setText(QAccessible::Text, const QString &) override {}

  QString text(QAccessible::Text Kind) const override {
    if (!isValid())
      return {};
    if (Kind == QAccessible::Name)
      return FGrid->Model()->index(FRow, 0).data(Qt::DisplayRole).toString();
    if (Kind == QAccessible::Description)
      return QCoreApplication::translate("glyx::TThumbnailGrid", "Icon %1 of %2")
          .arg(FGrid->PositionOfRow(FRow) + 1)
          .arg(FGrid->Rows().size());
    return {};
  }

  QRect rect() const override {
    if (!isValid())
      return {};
    // RowRect is in content coordinates: shifted into the viewport, then mapped to the screen.
    const QRect cell = FGrid->RowRect(FRow).translated(-FGrid->ScrollOffset());
    return QRect(FGrid->viewport()->mapToGlobal(cell.topLeft()), cell.size());
  }

  QAccessible::State state() const override {
    QAccessible::State state;
    // Selectable and focusable are reported even for an invalid thumbnail.
    state.selectable = state.focusable = true;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    state.selected = FGrid->Model()->index(FRow, 0).data(TThumbnailGrid::SelectedRole).toBool();
    state.focused = FGrid->hasFocus() && FGrid->CurrentRow() == FRow;
    const std::vector<int> visible = VisibleRows(*FGrid);
    // A thumbnail is offscreen when no part of its cell meets the viewport.
    state.offscreen = std::find(visible.begin(), visible.end(), FRow) == visible.end();
    return state;
  }

private:
  QPointer<TThumbnailGrid> FGrid;
  int FRow;
};

// The grid: a list with one child for every thumbnail on screen.
class TThumbnailGridAccessible : public QAccessibleWidget {
public:
  explicit TThumbnailGridAccessible(TThumbnailGrid *Grid)
      : QAccessibleWidget(Grid, QAccessible::List) {}
  ~TThumbnailGridAccessible() override {
    // Thumbnail keeps each registered interface for the grid's lifetime, so all of them are
    // deleted here.
    for (QAccessible::Id id : std::as_const(FThumbnails))
      QAccessible::deleteAccessibleInterface(id);
  }

  // Children are only the on-screen thumbnails, so counts and indices change as the view scrolls.
  int childCount() const override { return int(VisibleRows(Grid()).size()); }

  QAccessibleInterface *child(int Index) const override {
    const std::vector<int> visible = VisibleRows(Grid());
    if (Index < 0 || Index >= int(visible.size()))
      return nullptr;
    return Thumbnail(visible[std::size_t(Index)]);
  }

  int indexOfChild(const QAccessibleInterface *Child) const override {
    const std::vector<int> visible = VisibleRows(Grid());
    for (std::size_t i = 0; i < visible.size(); ++i)
      if (FThumbnails.value(visible[i]) ==
          QAccessible::uniqueId(const_cast<QAccessibleInterface *>(Child)))
        return int(i);
    return -1;
  }

  QAccessibleInterface *childAt(int X, int Y) const override {
    const int row = Grid().RowAt(Grid().viewport()->mapFromGlobal(QPoint(X, Y)));
    return row < 0 ? nullptr : Thumbnail(row);
  }

  // The current thumbnail's interface, none when there is none on screen.
  QAccessibleInterface *CurrentThumbnail() const {
    const int row = Grid().CurrentRow();
    // Returned even when the cell is scrolled off, as long as the row is among the shown rows.
    return row < 0 || Grid().PositionOfRow(row) < 0 ? nullptr : Thumbnail(row);
  }

private:
  // The factory builds this interface only for a TThumbnailGrid, so the cast holds.
  TThumbnailGrid &Grid() const { return *static_cast<TThumbnailGrid *>(widget()); }

  // One interface per row, registered once and kept while the grid lives.
  QAccessibleInterface *Thumbnail(int Row) const {
    if (const auto found = FThumbnails.constFind(Row); found != FThumbnails.cend())
      return QAccessible::accessibleInterface(*found);
    auto *thumbnail = new TThumbnailAccessible(&Grid(), Row);
    // The registry owns the new interface, and its id is cached so the same row always gets the
    // same interface.
    FThumbnails.insert(Row, QAccessible::registerAccessibleInterface(thumbnail));
    return thumbnail;
  }

  mutable QHash<int, QAccessible::Id> FThumbnails;
};

} // namespace

QAccessibleInterface *ThumbnailGridAccessibleFactory(const QString &, QObject *Object) {
  // Returning nullptr for other objects leaves them to other factories.
  if (auto *grid = qobject_cast<TThumbnailGrid *>(Object))
    return new TThumbnailGridAccessible(grid);
  return nullptr;
}

void NotifyCurrentThumbnail(TThumbnailGrid *Grid) {
  // Nothing is sent without an active accessibility client or while the grid lacks focus.
  if (!QAccessible::isActive() || !Grid->hasFocus())
    return;
  // The interface Qt keeps for a grid is the one this file's factory built, so the cast holds.
  auto *grid = static_cast<TThumbnailGridAccessible *>(QAccessible::queryAccessibleInterface(Grid));
  if (QAccessibleInterface *current = grid ? grid->CurrentThumbnail() : nullptr) {
    QAccessibleEvent focus(current, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
  }
}

} // namespace glyx
