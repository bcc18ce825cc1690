// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/layout/LayoutManagerVST.h"

#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

#include <algorithm>
#include <cstdint>

namespace glyx {

namespace {

// Builds the stored name of a column's value with the index padded to three digits:
// ColumnValue("ColPos", 7) gives "ColPos007". From column 1000 on, the index simply has more
// digits.
QString ColumnValue(const char *Name, int Column) {
  return QString("%1%2").arg(Name).arg(Column, 3, 10, QChar('0'));
}

} // namespace

std::unique_ptr<TLayoutManagerControlLayout> TLayoutManagerVSTLayout::Create() {
  return std::make_unique<TLayoutManagerVSTLayout>();
}

void TLayoutManagerVSTLayout::SetControl(TLayoutManagerControl *Value) {
  // A null control passes this check, so the layout can be detached. Any other control must have a
  // QTreeView as its component.
  if (Value && !qobject_cast<QTreeView *>(Value->Component()))
    throw ELayoutManager("TLayoutManagerVSTLayout: Control is not TVirtualStringTree");
  TLayoutManagerControlLayout::SetControl(Value);
}

QTreeView &TLayoutManagerVSTLayout::Tree() const {
  // Relies on SetControl's check that the component is a QTreeView, so call it only while a
  // control is set.
  return *static_cast<QTreeView *>(FLMC->Component());
}

void TLayoutManagerVSTLayout::SaveDefault(bool Force) {
  ILayoutManagerStorage *storage = FLMC ? FLMC->Storage() : nullptr;
  // Without Force, the default section is written only when the storage lacks it, so it keeps the
  // first layout ever saved.
  if (storage && (Force || !storage->SectionExists(DefaultSection())))
    WriteSection(DefaultSection());
}

void TLayoutManagerVSTLayout::Save() {
  // The default is captured before the layout section, so on a first save both hold the same
  // columns.
  SaveDefault(false);
  WriteSection(LayoutSection());
}

void TLayoutManagerVSTLayout::RestoreDefault() {
  ILayoutManagerStorage *storage = FLMC ? FLMC->Storage() : nullptr;
  // A missing default section leaves the columns as they are.
  if (storage && storage->SectionExists(DefaultSection()))
    ReadSection(DefaultSection());
}

void TLayoutManagerVSTLayout::Restore() {
  ReadSection(LayoutSection());
}

void TLayoutManagerVSTLayout::WriteSection(const QString &Section) {
  ILayoutManagerStorage *storage = FLMC ? FLMC->Storage() : nullptr;
  if (!storage || !FLMC->Component())
    return;
  // The storage is closed when the method ends, also when a write throws.
  TStorageClose close(*storage);
  const QHeaderView &header = *Tree().header();
  for (int column = 0; column < header.count(); ++column) {
    // A hidden column keeps the width it was stored with.
    if (!header.isSectionHidden(column))
      storage->WriteInteger(Section, ColumnValue("ColWidth", column), header.sectionSize(column));
    storage->WriteBoolean(Section, ColumnValue("ColVis", column), !header.isSectionHidden(column));
    storage->WriteInteger(Section, ColumnValue("ColPos", column), header.visualIndex(column));
  }
  storage->WriteInteger(Section, "SortColumn", header.sortIndicatorSection());
  storage->WriteInteger(Section, "SortDirection", header.sortIndicatorOrder());
}

void TLayoutManagerVSTLayout::ReadSection(const QString &Section) {
  ILayoutManagerStorage *storage = FLMC ? FLMC->Storage() : nullptr;
  if (!storage || !FLMC->Component())
    return;
  TStorageClose close(*storage);
  QTreeView &tree = Tree();
  QHeaderView &header = *tree.header();
  const int count = header.count();
  const QScreen *screen = tree.screen();
  // Upper bound for a stored width: the available width of the tree's screen, or 4096 when the
  // tree has no screen.
  const int widest = screen ? screen->availableGeometry().width() : 4096;
  std::vector<int> positions(count);
  for (int column = 0; column < count; ++column) {
    const bool visible = storage->ReadBoolean(Section, ColumnValue("ColVis", column),
                                              !header.isSectionHidden(column));
    // Each column is shown while its width is read and set, then hidden again as the stored or
    // current visibility says.
    header.setSectionHidden(column, false);
    // A stored width is kept within what a column can show on the screen.
    const auto width =
        storage->ReadInteger(Section, ColumnValue("ColWidth", column), header.sectionSize(column));
    // On a 1920-pixel screen a stored 9000 becomes 1920, and a width below the header's minimum
    // section size is raised to that minimum.
    header.resizeSection(column, int(std::clamp<std::int64_t>(width, header.minimumSectionSize(),
                                                              std::max(widest, 1))));
    header.setSectionHidden(column, !visible);
    positions[column] = int(
        storage->ReadInteger(Section, ColumnValue("ColPos", column), header.visualIndex(column)));
  }
  // Columns move in the order of their places, so that each move keeps the earlier ones.
  std::vector<int> order(count);
  for (int column = 0; column < count; ++column)
    order[column] = column;
  // Equal stored positions keep the lower column first. For example, positions {2, 0, 1} give the
  // order {1, 2, 0}.
  std::stable_sort(order.begin(), order.end(),
                   [&](int A, int B) { return positions[A] < positions[B]; });
  // The visual index is looked up again for each move, since earlier moves shift the columns
  // behind them.
  for (int place = 0; place < count; ++place)
    header.moveSection(header.visualIndex(order[place]), place);
  // A list without a single column would show nothing: the first one stays.
  if (count > 0 && header.hiddenSectionCount() == count)
    header.setSectionHidden(0, false);

  const auto sortColumn =
      storage->ReadInteger(Section, "SortColumn", header.sortIndicatorSection());
  const auto direction =
      storage->ReadInteger(Section, "SortDirection", header.sortIndicatorOrder());
  // A sort column outside the header leaves the sorting as it is, for example -1 or a column index
  // beyond a list that now has fewer columns. Any direction but 1 sorts ascending.
  if (sortColumn >= 0 && sortColumn < count)
    tree.sortByColumn(int(sortColumn), direction == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

} // namespace glyx
