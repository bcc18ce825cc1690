// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/layout/LMForm.h"

#include "platform/qt/WindowManager.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>

namespace glyx {

namespace {

// How long a window must keep still before a move or resize counts as ended.
constexpr int SaveDelayMs = 400;

// Runs the TLMForm life cycle around its layout manager. The first show restores the layout, and
// moves and resizes restart a 400 ms single-shot timer, so a save follows only once the window
// keeps still; an accepted close saves at once and stops further timed saves. Window-state changes
// go through SetWindowState, which maximises by hand when no window manager does. Display changes
// reapply position and size, and drops of local files go out as OnDropFiles. PrimaryWorkArea gives
// the primary screen's available area, or an empty rectangle when there is no screen.
QRect PrimaryWorkArea() {
  const QScreen *screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

} // namespace

// FLM gets the form as its owner; FManaged is decided here from the platform, and only
// SetManagedByPlatform changes it later.
TLMForm::TLMForm(QWidget *Parent) : QMainWindow(Parent), FLM(this), FManaged(HasWindowManager()) {
  FLM.OnBeforeRestore = [this](TLayoutManager &) { emit OnBeforeRestore(); };
  // Set so that RestoreLayout can tell, after a throw, whether this signal already went out.
  FLM.OnAfterRestore = [this](TLayoutManager &) {
    FAfterRestoreRan = true;
    emit OnAfterRestore();
  };
  FLM.OnBeforeSave = [this](TLayoutManager &) { emit OnBeforeSave(); };
  FLM.OnAfterSave = [this](TLayoutManager &) { emit OnAfterSave(); };
  // Single-shot and restarted on each move or resize: during a two-second drag the save happens
  // once, 400 ms after the last move.
  FSaveTimer.setSingleShot(true);
  FSaveTimer.setInterval(SaveDelayMs);
  connect(&FSaveTimer, &QTimer::timeout, this, &TLMForm::SaveLayout);
  // Only the screen that is primary at construction is watched; without one, no display change is
  // reported.
  if (QScreen *screen = QGuiApplication::primaryScreen()) {
    connect(screen, &QScreen::geometryChanged, this, &TLMForm::DisplayChanged);
    connect(screen, &QScreen::virtualGeometryChanged, this, &TLMForm::DisplayChanged);
  }
  // Centred at its size at construction; a later restore may move it.
  CenterTo();
}

TLMForm::~TLMForm() = default;

void TLMForm::SetLayoutControl(bool Value) {
  FLC = Value;
  // Add ignores a form that is already registered, so turning this on twice keeps one entry.
  if (Value)
    FLM.Add(this, {}, FLMCO);
  else
    FLM.Delete(this);
}

void TLMForm::SetLayoutOptions(TLayoutManagerControlOptions Value) {
  FLMCO = Value;
  FLM.SetOptions(this, Value);
}

void TLMForm::SetLayoutReadOnly(bool Value) {
  FRO = Value;
  FLM.SetReadOnly(Value);
}

void TLMForm::SetAcceptFiles(bool Value) {
  FAF = Value;
  setAcceptDrops(Value);
}

void TLMForm::SetWindowState(Qt::WindowStates Value) {
  // Asking for the current state, or for minimising where CanMinimize is false, changes nothing
  // and calls neither hook.
  if (Value == windowState() || ((Value & Qt::WindowMinimized) && !CanMinimize()))
    return;
  DoBeforeWindowStateChange(Value);
  // Sized first: setting a size afterwards would end the state again.
  if (!FManaged && (Value & Qt::WindowMaximized)) {
    // The geometry before maximising is kept so that restoring can return to it; the maximised
    // size is the work area of the window's own screen.
    FNormalGeometry = geometry();
    if (const QScreen *shown = screen())
      setGeometry(shown->availableGeometry());
  } else if (!FManaged && (windowState() & Qt::WindowMaximized) && FNormalGeometry.isValid()) {
    // Going back from a maximise the form did itself; an invalid FNormalGeometry means none was
    // recorded, and the window keeps its size.
    setGeometry(FNormalGeometry);
  }
  setWindowState(Value);
  DoAfterWindowStateChange(Value);
}

void TLMForm::CenterTo(const QWidget *Form) {
  const QRect area = Form ? Form->geometry() : PrimaryWorkArea();
  // Uses integer halves of the difference: an 800x600 window in a 1920x1040 area at 0,0 goes to
  // 560,220.
  move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

void TLMForm::CenterToDesktop() {
  const QScreen *screen = QGuiApplication::primaryScreen();
  // The virtual geometry spans all screens of the desktop, so this centres across all of them.
  const QRect desktop = screen ? screen->virtualGeometry() : QRect();
  move(desktop.left() + (desktop.width() - width()) / 2,
       desktop.top() + (desktop.height() - height()) / 2);
}

void TLMForm::CenterToMonitor(int Monitor) {
  const auto screens = QGuiApplication::screens();
  if (Monitor < 0 || Monitor >= screens.size()) {
    CenterTo();
    return;
  }
  // Unlike CenterTo, this uses the screen's full geometry, not its work area.
  const QRect bounds = screens[Monitor]->geometry();
  move(bounds.left() + (bounds.width() - width()) / 2,
       bounds.top() + (bounds.height() - height()) / 2);
}

void TLMForm::RestoreLayout() {
  // Cleared so that the catch can see whether the manager reached OnAfterRestore before the throw;
  // if it did, the signal is not raised twice.
  FAfterRestoreRan = false;
  try {
    FLM.Restore();
  } catch (const Exception &Error) {
    emit LayoutError(QString::fromStdString(Error.what()));
    if (!FAfterRestoreRan)
      emit OnAfterRestore();
  }
}

void TLMForm::SaveLayout() {
  // A pending timed save would only repeat this one.
  FSaveTimer.stop();
  try {
    FLM.Save();
  } catch (const Exception &Error) {
    emit LayoutError(QString::fromStdString(Error.what()));
  }
}

int TLMForm::MonitorNumber() const {
  // Gives -1 when the window's screen is not in the list.
  return static_cast<int>(QGuiApplication::screens().indexOf(screen()));
}

void TLMForm::showEvent(QShowEvent *Event) {
  if (!FRestored) {
    FRestored = true; // before restoring: the restore's own moves are not a user's
    if (FLC)
      RestoreLayout();
  }
  QMainWindow::showEvent(Event);
  // Only now does FMonNum become a screen index, so moves before the first show raise no
  // OnMonitorChanged.
  FMonNum = MonitorNumber();
}

void TLMForm::closeEvent(QCloseEvent *Event) {
  QMainWindow::closeEvent(Event);
  // A refused close leaves the layout unsaved and the window not closing.
  if (!Event->isAccepted())
    return;
  // Set before the save so that the moves and resizes of teardown no longer start the timer.
  FClosing = true;
  if (FLC)
    SaveLayout();
}

void TLMForm::GeometryChanged() {
  // A save waits for layout control, the first restore and visibility, and is skipped while
  // closing or restoring, so a restore's own moves never queue one.
  if (FLC && FRestored && isVisible() && !FClosing && !FLM.Restoring())
    FSaveTimer.start();
}

void TLMForm::moveEvent(QMoveEvent *Event) {
  QMainWindow::moveEvent(Event);
  // Dragged from screen 0 onto screen 1, the form raises OnMonitorChanged(0, 1) once and then
  // tracks screen 1.
  if (FMonNum >= 0) {
    const int monitor = MonitorNumber();
    if (monitor != FMonNum) {
      const int old = FMonNum;
      FMonNum = monitor;
      emit OnMonitorChanged(old, monitor);
    }
  }
  GeometryChanged();
}

void TLMForm::resizeEvent(QResizeEvent *Event) {
  QMainWindow::resizeEvent(Event);
  GeometryChanged();
}

void TLMForm::changeEvent(QEvent *Event) {
  QMainWindow::changeEvent(Event);
  if (Event->type() != QEvent::WindowStateChange)
    return;
  // Full screen counts as maximised; a state change then saves like a move does, since the stored
  // layout holds the state.
  if (windowState() & Qt::WindowMinimized)
    emit OnMinimize();
  else if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
    emit OnMaximize();
  else
    emit OnRestore();
  GeometryChanged();
}

// The window's position and size for the new display; its state stays.
void TLMForm::DisplayChanged() {
  if (FLC && FRestored) {
    const int index = FLM.FindComponent(this);
    if (index >= 0) {
      TLayoutManagerControl &entry = FLM.GetControl(index);
      const TLayoutManagerControlOptions options = entry.Options();
      // The state option is removed for this restore only, so position and size are reapplied for
      // the new display while the window keeps its state; the options are put back even after a
      // throw, because the catch stays inside the block.
      entry.SetOptions(options & ~loState);
      try {
        FLM.Restore(this);
      } catch (const Exception &Error) {
        emit LayoutError(QString::fromStdString(Error.what()));
      }
      entry.SetOptions(options);
    }
  }
  // Reports the width and height of the primary screen's virtual desktop, with that screen's
  // colour depth.
  if (const QScreen *primary = QGuiApplication::primaryScreen())
    emit OnDisplayChange(primary->virtualSize().width(), primary->virtualSize().height(),
                         primary->depth());
}

// Files come from other programs: a drag that started in this one (a thumbnail dragged a little
// and let go) is no drop of files.
bool TLMForm::AcceptsDrop(const QDropEvent &Event) const {
  return FAF && !Event.source() && !Event.mimeData()->hasFormat(OwnDragFormat) &&
         Event.mimeData()->hasUrls();
}

void TLMForm::dragEnterEvent(QDragEnterEvent *Event) {
  if (AcceptsDrop(*Event))
    Event->acceptProposedAction();
}

void TLMForm::dropEvent(QDropEvent *Event) {
  if (!AcceptsDrop(*Event))
    return;
  QStringList files;
  // Only local files are passed on; other URLs are left out without notice.
  for (const QUrl &url : Event->mimeData()->urls())
    if (url.isLocalFile())
      files << url.toLocalFile();
  // The drop is accepted even when no URL was a local file; the signal goes out only when at least
  // one file is found.
  Event->acceptProposedAction();
  if (!files.isEmpty())
    emit OnDropFiles(files);
}

} // namespace glyx
