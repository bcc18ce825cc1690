#include "app/IconViewInput.h"

#include "app/IconViewPanel.h"
#include "components/ThumbnailCtrl.h"
#include "components/WheelScrollBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScrollBar>

#include <algorithm>

namespace glyx {

TIconViewInput::TIconViewInput(TIconViewPanel &View, QLineEdit &Filter)
    : QObject(&View), FView(View), FFilter(Filter) {
  FView.ScrollBox()->installEventFilter(this);
  FView.FlowPanel()->installEventFilter(this);
  FFilter.installEventFilter(this);
}

bool TIconViewInput::eventFilter(QObject *Watched, QEvent *Event) {
  if (Watched == FView.FlowPanel())
    return BandMouse(Event);
  if (Event->type() != QEvent::ShortcutOverride && Event->type() != QEvent::KeyPress)
    return false;
  const auto *key = static_cast<const QKeyEvent *>(Event);
  if (Watched == &FFilter) {
    // Escape empties the filter box (before the window's own Escape); Down goes to the view.
    const bool escape = key->key() == Qt::Key_Escape && !FFilter.text().isEmpty();
    if (escape && Event->type() == QEvent::ShortcutOverride) {
      Event->accept();
      return true;
    }
    if (escape) {
      FFilter.clear();
      return true;
    }
    if (Event->type() == QEvent::KeyPress && key->key() == Qt::Key_Down) {
      FView.ScrollBox()->setFocus(Qt::TabFocusReason);
      return true;
    }
    return false;
  }
  if (Watched == FView.ScrollBox()) {
    if (Event->type() == QEvent::ShortcutOverride && IsViewKey(*key)) {
      Event->accept(); // delivered as a key press, not to a window shortcut
      return true;
    }
    return Event->type() == QEvent::KeyPress && ViewKeyPress(*key);
  }
  return false;
}

bool TIconViewInput::IsViewKey(const QKeyEvent &Key) const {
  return (Key.key() == Qt::Key_Escape && FView.SelectedCount() > 0) ||
         Key.matches(QKeySequence::SelectAll) || Key.key() == Qt::Key_Delete;
}

int TIconViewInput::ColumnCount() const {
  const QList<TIconThumbnail *> shown = FView.Thumbnails(false);
  int columns = 0;
  while (columns < shown.size() && shown[columns]->y() == shown.first()->y())
    ++columns;
  return std::max(1, columns);
}

int TIconViewInput::RowsPerPage() const {
  const int row = FView.ScrollBox()->verticalScrollBar()->singleStep(); // a row and its gap
  return std::max(1, FView.ScrollBox()->viewport()->height() / std::max(1, row));
}

int TIconViewInput::KeyTarget(int Key) const {
  const QList<int> shown = FView.ShownPositions();
  if (shown.isEmpty())
    return -1;
  const int at = static_cast<int>(shown.indexOf(FView.ThumbIndex()));
  if (at < 0) // no current thumbnail yet: the keys start at the first one
    return shown.first();
  const int columns = ColumnCount();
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
    step = -columns * RowsPerPage();
    break;
  case Qt::Key_PageDown:
    step = columns * RowsPerPage();
    break;
  case Qt::Key_Home:
    return shown.first();
  case Qt::Key_End:
    return shown.last();
  default:
    return -1;
  }
  const int next = at + step;
  if (Key == Qt::Key_Up || Key == Qt::Key_Down)
    return next >= 0 && next < shown.size() ? shown[next] : -1; // no row there
  return shown[std::clamp(next, 0, static_cast<int>(shown.size()) - 1)];
}

bool TIconViewInput::ViewKeyPress(const QKeyEvent &Key) {
  if (Key.matches(QKeySequence::SelectAll)) {
    FView.SelectAll();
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
    if (const TIconThumbnail *current = FView.CurrentThumbnail())
      FView.IconListPopupPopup(
          FView.FlowPanel()->mapTo(FView.ScrollBox()->viewport(), current->geometry().center()));
    else
      FView.IconListPopupPopup({0, 0});
    return true;
  default:
    break;
  }
  const int target = KeyTarget(Key.key());
  if (target < 0)
    return Key.key() == Qt::Key_Up || Key.key() == Qt::Key_Down; // no row there: nothing moves
  FView.SelectThumbnail(target, Key.modifiers() & Qt::ShiftModifier);
  return true;
}

bool TIconViewInput::BandMouse(QEvent *Event) {
  QWidget *panel = FView.FlowPanel();
  switch (Event->type()) {
  case QEvent::MouseButtonPress: {
    const auto *mouse = static_cast<QMouseEvent *>(Event);
    if (mouse->button() != Qt::LeftButton)
      return false;
    FView.ScrollBox()->setFocus(Qt::MouseFocusReason);
    FBandOrigin = mouse->position().toPoint();
    FBandActive = true;
    const bool keep = mouse->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    FBandKept = keep ? FView.Thumbnails(true) : QList<TIconThumbnail *>();
    if (!keep)
      FView.ClearSelection();
    if (!FBand)
      FBand = new QRubberBand(QRubberBand::Rectangle, panel);
    FBand->setGeometry(QRect(FBandOrigin, QSize()));
    return true;
  }
  case QEvent::MouseMove: {
    const auto *mouse = static_cast<QMouseEvent *>(Event);
    if (!FBandActive)
      return false;
    const QRect area = QRect(FBandOrigin, mouse->position().toPoint()).normalized();
    if (area.width() + area.height() < QApplication::startDragDistance() && !FBand->isVisible())
      return true;
    FBand->setGeometry(area);
    FBand->show();
    FView.SelectInArea(area, FBandKept);
    FView.ScrollBox()->ensureVisible(mouse->position().toPoint().x(),
                                     mouse->position().toPoint().y(), 0, 0);
    return true;
  }
  case QEvent::MouseButtonRelease:
    if (!FBandActive)
      return false;
    FBandActive = false;
    FBand->hide();
    FBandKept.clear();
    return true;
  default:
    return false;
  }
}

} // namespace glyx
