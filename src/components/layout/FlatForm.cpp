// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/layout/FlatForm.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>

namespace glyx {

namespace {

// The pixels of the sizing band that stay outside the window's content in the normal state; the
// outermost of them carries the black frame.
constexpr int FrameMargin = 2;

// Lets a frameless window size itself from its edges and offers a system menu. An application-wide
// TSizingFilter passes mouse events to SizingEvent, which shows the sizing cursor from SizingEdges
// and, on a left press in the band, first asks the platform to resize. Only when the platform
// declines does the form run the drag itself, through FOwnSizing, FSizingStart and
// FSizingGeometry, which SizeByMouse turns into geometry. SetEdgeCursor keeps at most one override
// cursor pushed, and UpdateFrame and paintEvent give the normal state its margin and black
// outline. EdgeCursor picks the shape: diagonal for corners (top-left and bottom-right one way,
// the other two the other way), otherwise horizontal or vertical.
Qt::CursorShape EdgeCursor(Qt::Edges Edges) {
  const bool horizontal = Edges & (Qt::LeftEdge | Qt::RightEdge);
  const bool vertical = Edges & (Qt::TopEdge | Qt::BottomEdge);
  if (horizontal && vertical)
    return (Edges == (Qt::TopEdge | Qt::LeftEdge) || Edges == (Qt::BottomEdge | Qt::RightEdge))
               ? Qt::SizeFDiagCursor
               : Qt::SizeBDiagCursor;
  return horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

} // namespace

// Sees the mouse events of every widget before they arrive, so that a press on a child near the
// window's edge sizes the window.
class TSizingFilter : public QObject {
public:
  // Parented to the form, so it is deleted with the form at the latest; the destructor deletes it
  // sooner.
  explicit TSizingFilter(TLMFlatForm *Form) : QObject(Form), FForm(Form) {}
  // Returning true swallows the event before the watched widget sees it; SizingEvent does this for
  // presses that start a sizing and for events during its own drag.
  bool eventFilter(QObject *Watched, QEvent *Event) override {
    return FForm->SizingEvent(Watched, Event);
  }

private:
  TLMFlatForm *FForm;
};

TLMFlatForm::TLMFlatForm(QWidget *Parent) : TLMForm(Parent) {
  setWindowFlags(windowFlags() | Qt::Window | Qt::FramelessWindowHint);
  setMouseTracking(true); // the sizing cursor over the band along the edges
  // Gives the initial normal state its margin.
  UpdateFrame();

  FSystemMenu = new QMenu(this);
  QAction *restore =
      FSystemMenu->addAction(tr("Restore"), this, [this] { DoSysCommand(SC_RESTORE); });
  QAction *move = FSystemMenu->addAction(tr("Move"), this, [this] { DoSysCommand(SC_MOVE); });
  QAction *size = FSystemMenu->addAction(tr("Size"), this, [this] { DoSysCommand(SC_SIZE); });
  QAction *minimize =
      FSystemMenu->addAction(tr("Minimize"), this, [this] { DoSysCommand(SC_MINIMIZE); });
  QAction *maximize =
      FSystemMenu->addAction(tr("Maximize"), this, [this] { DoSysCommand(SC_MAXIMIZE); });
  FSystemMenu->addSeparator();
  QAction *close = FSystemMenu->addAction(tr("Close"), this, [this] { DoSysCommand(SC_CLOSE); });
  close->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
  close->setShortcutContext(Qt::WidgetShortcut); // shown only: the window manager closes on it
  // Recomputed on each showing, since the state can change between showings: Restore only away
  // from normal, Move and Size only in it, Minimize only where CanMinimize allows and the window
  // is not already minimised.
  connect(FSystemMenu, &QMenu::aboutToShow, this, [=, this] {
    const bool normal = WindowState() == Qt::WindowNoState;
    restore->setEnabled(!normal);
    move->setEnabled(normal);
    size->setEnabled(normal);
    maximize->setEnabled(WindowState() != Qt::WindowMaximized);
    minimize->setEnabled(CanMinimize() && WindowState() != Qt::WindowMinimized);
  });
  FSizingFilter = new TSizingFilter(this);
  // Installed on the whole application so that events for child widgets reach it too; SizingEvent
  // therefore skips widgets of other windows.
  qApp->installEventFilter(FSizingFilter);
}

TLMFlatForm::~TLMFlatForm() {
  // Gone before the widget's own destruction sends its last events, which would otherwise reach
  // a form that is only half there.
  delete FSizingFilter;
  // Pops the override cursor if a sizing cursor is still pushed, so the application cursor does
  // not stay a sizing arrow after the window is gone.
  SetEdgeCursor({});
}

Qt::WindowState TLMFlatForm::WindowState() const {
  // States can combine; minimised wins over maximised, which wins over full screen, so
  // Minimized|Maximized reads as Minimized.
  const Qt::WindowStates states = windowState();
  if (states & Qt::WindowMinimized)
    return Qt::WindowMinimized;
  if (states & Qt::WindowMaximized)
    return Qt::WindowMaximized;
  if (states & Qt::WindowFullScreen)
    return Qt::WindowFullScreen;
  return Qt::WindowNoState;
}

void TLMFlatForm::DoSysCommand(int Command) {
  // The low four bits are masked off, so 0xF012 acts as SC_MOVE (0xF010); any unknown command does
  // nothing.
  switch (Command & 0xFFF0) {
  case SC_MINIMIZE:
    SetWindowState(Qt::WindowMinimized);
    break;
  case SC_MAXIMIZE:
    SetWindowState(Qt::WindowMaximized);
    break;
  case SC_RESTORE:
    SetWindowState(Qt::WindowNoState);
    break;
  case SC_CLOSE:
    close();
    break;
  case SC_MOVE:
    // Move and Size hand the drag to the platform and need a native window; without one they do
    // nothing.
    if (windowHandle())
      windowHandle()->startSystemMove();
    break;
  case SC_SIZE:
    if (windowHandle())
      windowHandle()->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
    break;
  default:
    break;
  }
}

void TLMFlatForm::ShowSystemMenu(const QPoint &At) {
  FSystemMenu->popup(At);
}

Qt::Edges TLMFlatForm::SizingEdges(const QPoint &At) const {
  Qt::Edges edges;
  // Outside the normal state nothing sizes, and a point outside the window lies on no edge.
  if (WindowState() != Qt::WindowNoState || !rect().contains(At))
    return edges;
  // Each side is tested on its own, so a corner gets two edges: with width 800 and a band of 5,
  // the point x=797, y=2 gives Right|Top, since 797 >= 795 and 2 < 5.
  if (At.x() < SizingBand)
    edges |= Qt::LeftEdge;
  if (At.x() >= width() - SizingBand)
    edges |= Qt::RightEdge;
  if (At.y() < SizingBand)
    edges |= Qt::TopEdge;
  if (At.y() >= height() - SizingBand)
    edges |= Qt::BottomEdge;
  return edges;
}

void TLMFlatForm::UpdateFrame() {
  // In the normal state the margin keeps content off the outline pixels; maximised or full screen,
  // the content reaches the screen edge.
  const int margin = WindowState() == Qt::WindowNoState ? FrameMargin : 0;
  setContentsMargins(margin, margin, margin, margin);
}

void TLMFlatForm::changeEvent(QEvent *Event) {
  // The base class raises its state signals first; then the margin follows the new state, and a
  // repaint draws or removes the outline.
  TLMForm::changeEvent(Event);
  if (Event->type() == QEvent::WindowStateChange) {
    UpdateFrame();
    update();
  }
}

void TLMFlatForm::paintEvent(QPaintEvent *Event) {
  QMainWindow::paintEvent(Event);
  if (WindowState() != Qt::WindowNoState)
    return;
  QPainter painter(this);
  painter.setPen(Qt::black);
  // Shrunk by one because a one-pixel outline of a rectangle w wide covers w+1 pixels; this keeps
  // the line on the outermost row and column.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TLMFlatForm::SetEdgeCursor(Qt::Edges Edges) {
  // The same edges again need no push or pop.
  if (Edges == FCursorEdges)
    return;
  // Override cursors stack: a change of edges replaces the pushed cursor, the first edges push one
  // and no edges pop it, so FCursorEdges being non-empty means exactly one is pushed.
  if (FCursorEdges && Edges)
    QApplication::changeOverrideCursor(EdgeCursor(Edges));
  else if (Edges)
    QApplication::setOverrideCursor(EdgeCursor(Edges));
  else
    QApplication::restoreOverrideCursor();
  FCursorEdges = Edges;
}

void TLMFlatForm::SizeByMouse(const QPoint &Global) {
  // Each move is measured from the press and applied to the geometry at that moment, so every step
  // recomputes from the start rather than adding to the last one.
  const QPoint moved = Global - FSizingStart;
  QRect frame = FSizingGeometry;
  // The smallest size allowed: the larger of minimumSize and minimumSizeHint in each direction.
  const QSize least = minimumSize().expandedTo(minimumSizeHint());
  if (FOwnSizing & Qt::LeftEdge)
    frame.setLeft(std::min(frame.left() + moved.x(), frame.right() + 1 - least.width()));
  if (FOwnSizing & Qt::RightEdge)
    frame.setRight(std::max(frame.right() + moved.x(), frame.left() + least.width() - 1));
  if (FOwnSizing & Qt::TopEdge)
    frame.setTop(std::min(frame.top() + moved.y(), frame.bottom() + 1 - least.height()));
  if (FOwnSizing & Qt::BottomEdge)
    frame.setBottom(std::max(frame.bottom() + moved.y(), frame.top() + least.height() - 1));
  setGeometry(frame);
}

bool TLMFlatForm::SizingEvent(QObject *Watched, QEvent *Event) {
  const QEvent::Type type = Event->type();
  // Only pointer events matter; everything else passes through untouched.
  if (type != QEvent::MouseMove && type != QEvent::Enter && type != QEvent::Leave &&
      type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
    return false;
  auto *widget = qobject_cast<QWidget *>(Watched);
  // The filter sees every window of the application; events for other windows, or for objects that
  // are not widgets, go on unchanged.
  if (!widget || widget->window() != this)
    return false;
  // While the form drags itself, moves size it and a left release ends the drag; presses, moves
  // and releases are all swallowed so that children see none of it, while Enter and Leave still
  // pass.
  if (FOwnSizing) {
    const auto *mouse = static_cast<QMouseEvent *>(Event);
    if (type == QEvent::MouseMove)
      SizeByMouse(mouse->globalPosition().toPoint());
    else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
      FOwnSizing = {};
      SetEdgeCursor({});
    }
    return type != QEvent::Enter && type != QEvent::Leave;
  }
  switch (type) {
  case QEvent::MouseMove:
    // The cursor follows only moves over the form itself with no button down; when the pointer
    // enters a child, the Enter case below clears it.
    if (widget == this && static_cast<QMouseEvent *>(Event)->buttons() == Qt::NoButton)
      SetEdgeCursor(SizingEdges(static_cast<QMouseEvent *>(Event)->position().toPoint()));
    break;
  case QEvent::Enter:
    if (widget != this)
      SetEdgeCursor({});
    break;
  case QEvent::Leave:
    if (widget == this)
      SetEdgeCursor({});
    break;
  case QEvent::MouseButtonPress: {
    const auto *mouse = static_cast<QMouseEvent *>(Event);
    // The press may land on a child, so its global position is mapped into the form before the
    // edges are found.
    const Qt::Edges edges = SizingEdges(mapFromGlobal(mouse->globalPosition().toPoint()));
    if (mouse->button() != Qt::LeftButton || !edges)
      break;
    // When the platform takes the resize it runs the drag, so the cursor is dropped; otherwise the
    // form records the edges, start point and geometry for SizeByMouse.
    if (windowHandle() && windowHandle()->startSystemResize(edges)) {
      SetEdgeCursor({});
    } else {
      FOwnSizing = edges;
      FSizingStart = mouse->globalPosition().toPoint();
      FSizingGeometry = geometry();
      SetEdgeCursor(edges);
    }
    // The press is swallowed either way, so the child under it does not act on it.
    return true;
  }
  default:
    break;
  }
  return false;
}

} // namespace glyx
