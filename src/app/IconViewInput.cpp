// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/IconViewInput.h"

#include "app/IconViewPanel.h"
#include "components/ThumbnailGrid.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace glyx {

namespace {

// Ctrl with plus (also as Shift and equals, or on the keypad) grows the thumbnails, Ctrl with
// minus shrinks them: the step, 0 for other keys.
int SizeStep(const QKeyEvent &Key) {
  // Without Ctrl no key changes the size, so plus or minus pressed alone falls through to the
  // other checks in ViewKeyPress.
  if (!(Key.modifiers() & Qt::ControlModifier))
    return 0;
  // Equals counts as plus, so Ctrl with the unshifted key that carries plus grows the thumbnails
  // too.
  if (Key.key() == Qt::Key_Plus || Key.key() == Qt::Key_Equal)
    return 1;
  return Key.key() == Qt::Key_Minus ? -1 : 0;
}

} // namespace

// The panel is the parent, so the filter object lives as long as the panel. Both watched widgets
// send their events through eventFilter before they handle them.
TIconViewInput::TIconViewInput(TIconViewPanel &View, QLineEdit &Filter)
    : QObject(&View), FView(View), FFilter(Filter) {
  FView.Grid()->installEventFilter(this);
  FFilter.installEventFilter(this);
}

bool TIconViewInput::eventFilter(QObject *Watched, QEvent *Event) {
  // Only ShortcutOverride and KeyPress are handled; every other event passes on untouched.
  if (Event->type() != QEvent::ShortcutOverride && Event->type() != QEvent::KeyPress)
    return false;
  const auto *key = static_cast<const QKeyEvent *>(Event);
  if (Watched == &FFilter) {
    // Escape empties the filter box (before the window's own Escape); Down goes to the view.
    const bool escape = key->key() == Qt::Key_Escape && !FFilter.text().isEmpty();
    // Accepting the override stops a window shortcut from taking Escape; the KeyPress that follows
    // then reaches the branch below and empties the box.
    if (escape && Event->type() == QEvent::ShortcutOverride) {
      Event->accept();
      return true;
    }
    if (escape) {
      FFilter.clear();
      return true;
    }
    // Down moves the focus only on KeyPress, and returning true keeps the line edit from handling
    // it as well.
    if (Event->type() == QEvent::KeyPress && key->key() == Qt::Key_Down) {
      FView.Grid()->setFocus(Qt::TabFocusReason);
      return true;
    }
    return false;
  }
  if (Watched == FView.Grid()) {
    // This is the same two-step as in the filter box: the keys IsViewKey names are kept from
    // window shortcuts and come back as a KeyPress for ViewKeyPress.
    if (Event->type() == QEvent::ShortcutOverride && IsViewKey(*key)) {
      Event->accept(); // delivered as a key press, not to a window shortcut
      return true;
    }
    // Keys that ViewKeyPress does not use return false and reach the grid itself.
    return Event->type() == QEvent::KeyPress && ViewKeyPress(*key);
  }
  return false;
}

bool TIconViewInput::IsViewKey(const QKeyEvent &Key) const {
  // Escape is claimed only while something is selected, so with no selection the window's Escape
  // still runs.
  return (Key.key() == Qt::Key_Escape && FView.SelectedCount() > 0) ||
         Key.matches(QKeySequence::SelectAll) || Key.key() == Qt::Key_Delete || SizeStep(Key) != 0;
}

int TIconViewInput::KeyTarget(int Key) const {
  // The lower_bound below needs these positions in ascending order.
  const std::vector<int> &shown = FView.ShownPositions();
  if (shown.empty())
    return -1;
  if (Key == Qt::Key_Home)
    return shown.front();
  if (Key == Qt::Key_End)
    return shown.back();
  // The search fails when there is no current thumbnail (-1) or when the filter hides it.
  const auto current = std::lower_bound(shown.begin(), shown.end(), FView.ThumbIndex());
  if (current == shown.end() || *current != FView.ThumbIndex())
    return shown.front(); // no current thumbnail yet: the keys start at the first one
  // at is an index into the shown list, not a model row, so every step skips the hidden rows. For
  // example, with 4 columns and at=5, Down gives 9.
  const int at = int(current - shown.begin());
  const int columns = FView.Grid()->ColumnCount();
  int step = 0;
  switch (Key) {
  case Qt::Key_Left:
    step = -1;
    break;
  case Qt::Key_Right:
    step = 1;
    break;
  case Qt::Key_Up:
    step = -columns;
    break;
  case Qt::Key_Down:
    step = columns;
    break;
  case Qt::Key_PageUp:
    step = -columns * FView.Grid()->RowsPerPage();
    break;
  case Qt::Key_PageDown:
    step = columns * FView.Grid()->RowsPerPage();
    break;
  default:
    return -1;
  }
  const int next = at + step;
  // Up and Down give -1 past the first or last row instead of clamping. With 10 shown, 4 columns
  // and at=7, Down gives 11, so nothing moves.
  if (Key == Qt::Key_Up || Key == Qt::Key_Down)
    return next >= 0 && next < int(shown.size()) ? shown[std::size_t(next)] : -1; // no row there
  // The other keys clamp to the ends. With 10 shown, 4 columns, 3 rows per page and at=7, PageDown
  // gives 19, which clamps to index 9.
  return shown[std::size_t(std::clamp(next, 0, int(shown.size()) - 1))];
}

bool TIconViewInput::ViewKeyPress(const QKeyEvent &Key) {
  // Ctrl+A is checked first, then the size keys, then the plain keys, and the movement keys come
  // last.
  if (Key.matches(QKeySequence::SelectAll)) {
    FView.SelectAll();
    return true;
  }
  if (const int step = SizeStep(Key)) {
    FView.Grid()->StepGlyphSize(step);
    return true;
  }
  switch (Key.key()) {
  case Qt::Key_Escape:
    FView.ClearSelection();
    return true;
  case Qt::Key_Delete:
    FView.cmRemoveFromView();
    return true;
  case Qt::Key_Return:
  case Qt::Key_Enter:
  case Qt::Key_Space:
    FView.PreviewCurrent();
    return true;
  case Qt::Key_Menu:
    // The popup opens at the current thumbnail's centre, where the row rectangle minus the scroll
    // offset gives viewport coordinates. Without a shown current thumbnail it opens at the
    // viewport's top-left corner.
    if (FView.ThumbIndex() >= 0 && FView.IsShown(FView.ThumbIndex()))
      FView.IconListPopupPopup(FView.Grid()->RowRect(FView.ThumbIndex()).center() -
                               FView.Grid()->ScrollOffset());
    else
      FView.IconListPopupPopup({0, 0});
    return true;
  default:
    break;
  }
  // KeyTarget returns a model row taken from the shown list.
  const int target = KeyTarget(Key.key());
  if (target < 0)
    return Key.key() == Qt::Key_Up || Key.key() == Qt::Key_Down; // no row there: nothing moves
  // Only the Shift flag is passed on, so Ctrl with an arrow moves and replaces the selection like
  // a plain arrow does.
  FView.SelectThumbnail(target, Key.modifiers() & Qt::ShiftModifier);
  return true;
}

} // namespace glyx
