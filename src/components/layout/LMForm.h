// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The base of the program's windows that keep their layout: the window owns a layout manager,
// registers itself with it (LayoutControl), restores the layout when first shown and saves it
// when a move or resize ends and when it closes, unless LayoutReadOnly is set. It also centres
// itself, accepts dropped files (AcceptFiles) and reports window-state, monitor and display
// changes.
#include "components/layout/LayoutManager.h"

#include <QMainWindow>
#include <QTimer>

namespace glyx {

// The data of drags that start in this program carry this format, so that a window of it takes
// no such drag for files dropped from elsewhere (platforms that hand a drag back to its own
// program do not always tell where it came from).
inline constexpr const char *OwnDragFormat = "application/x-glyphary-own-drag";

class TLMForm : public QMainWindow {
  Q_OBJECT
public:
  explicit TLMForm(QWidget *Parent = nullptr);
  ~TLMForm() override;

  TLayoutManager &LayoutManager() { return FLM; }
  bool LayoutControl() const { return FLC; }
  void SetLayoutControl(bool Value);
  TLayoutManagerControlOptions LayoutOptions() const { return FLMCO; }
  void SetLayoutOptions(TLayoutManagerControlOptions Value);
  bool LayoutReadOnly() const { return FRO; }
  void SetLayoutReadOnly(bool Value);
  bool AcceptFiles() const { return FAF; }
  void SetAcceptFiles(bool Value);
  // Whether the window is closing for good.
  bool Closing() const { return FClosing; }

  // Changes the window state through DoBeforeWindowStateChange and DoAfterWindowStateChange;
  // the current state changes nothing. Without a window manager the window fills the work area
  // of its screen itself when maximised, and goes back when restored; it cannot be minimised.
  void SetWindowState(Qt::WindowStates Value);
  // Whether a window manager sizes the window for its states (the platform tells; tests set it).
  bool ManagedByPlatform() const { return FManaged; }
  void SetManagedByPlatform(bool Value) { FManaged = Value; }
  bool CanMinimize() const { return FManaged; }

  // Centres on Form, or without one in the work area of the primary screen.
  void CenterTo(const QWidget *Form = nullptr);
  void CenterToDesktop();
  // Centres on that screen; an index that names none centres in the primary work area.
  void CenterToMonitor(int Monitor);

  // The whole layout now; a failure is reported through LayoutError, and a failed restore
  // still raises OnAfterRestore so that the window finishes its set-up.
  void RestoreLayout();
  void SaveLayout();

signals:
  void OnBeforeRestore();
  void OnAfterRestore();
  void OnBeforeSave();
  void OnAfterSave();
  void OnDisplayChange(int Width, int Height, int BitsPerPixel);
  void OnDropFiles(const QStringList &Files);
  void OnMaximize();
  void OnMinimize();
  void OnRestore();
  void OnMonitorChanged(int OldMonitor, int NewMonitor);
  // The layout could not be read or written (the message says why).
  void LayoutError(const QString &Message);

protected:
  virtual void DoBeforeWindowStateChange(Qt::WindowStates) {}
  virtual void DoAfterWindowStateChange(Qt::WindowStates) {}

  void showEvent(QShowEvent *Event) override;
  void closeEvent(QCloseEvent *Event) override;
  void moveEvent(QMoveEvent *Event) override;
  void resizeEvent(QResizeEvent *Event) override;
  void changeEvent(QEvent *Event) override;
  void dragEnterEvent(QDragEnterEvent *Event) override;
  void dropEvent(QDropEvent *Event) override;

private:
  bool AcceptsDrop(const QDropEvent &Event) const;
  int MonitorNumber() const;
  // A move or resize: saves once the window has kept still for a moment.
  void GeometryChanged();
  void DisplayChanged();

  TLayoutManager FLM;
  bool FManaged;         // a window manager sizes the window for its states
  QRect FNormalGeometry; // where the window was before it maximised itself
  bool FLC = false;
  TLayoutManagerControlOptions FLMCO = loAll;
  bool FAF = false;
  bool FRO = false;
  bool FClosing = false;
  int FMonNum = -1;
  bool FRestored = false;        // the first show has restored the layout
  bool FAfterRestoreRan = false; // during a restore: OnAfterRestore was raised
  QTimer FSaveTimer;
};

} // namespace glyx
