// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// TLMFlatForm: a borderless main window. It has no system caption or frame; it draws a one-pixel
// black frame in the normal state, lets the platform move it (from the program's caption bar) and
// size it (from its edges, so tiling, snapping and Wayland work), raises OnMaximize, OnMinimize and
// OnRestore after each state change (through the layout-managed form it derives from), and offers
// the usual window commands in its system menu.
#include "components/layout/LMForm.h"

class QMenu;

namespace glyx {

// The window commands of the system menu.
enum TSysCommand {
  SC_SIZE = 0xF000,
  SC_MOVE = 0xF010,
  SC_MINIMIZE = 0xF020,
  SC_MAXIMIZE = 0xF030,
  SC_CLOSE = 0xF060,
  SC_RESTORE = 0xF120,
};

class TLMFlatForm : public TLMForm {
  Q_OBJECT
public:
  explicit TLMFlatForm(QWidget *Parent = nullptr);
  ~TLMFlatForm() override;

  // The one state the window is in: minimised, maximised, full screen or normal.
  Qt::WindowState WindowState() const;
  // Carries out a window command of the system menu.
  void DoSysCommand(int Command);
  // Opens the system menu with its top-left corner at a screen point.
  void ShowSystemMenu(const QPoint &At);
  QMenu *SystemMenu() const { return FSystemMenu; }
  // The width of the band along the edges from which the mouse sizes the window.
  static constexpr int SizingBand = 5;
  // The edges of the window a point (window coordinates) lies on, in the normal state.
  Qt::Edges SizingEdges(const QPoint &At) const;

protected:
  // After every change of the window state, by the program or by the window manager: the frame
  // shows only in the normal state.
  void changeEvent(QEvent *Event) override;
  void paintEvent(QPaintEvent *Event) override;

private:
  friend class TSizingFilter;
  // Mouse events of the window's widgets: the sizing cursor and the start of a sizing drag.
  bool SizingEvent(QObject *Watched, QEvent *Event);
  void UpdateFrame();
  void SetEdgeCursor(Qt::Edges Edges);
  // Without a window manager the window sizes itself while the mouse drags an edge.
  void SizeByMouse(const QPoint &Global);

  QMenu *FSystemMenu = nullptr;
  QObject *FSizingFilter = nullptr; // the application's filter that calls SizingEvent
  Qt::Edges FCursorEdges;           // the edges whose sizing cursor is shown
  Qt::Edges FOwnSizing;             // the edges the window drags itself by
  QPoint FSizingStart;              // where that drag began, on the screen
  QRect FSizingGeometry;            // the window's geometry then
};

} // namespace glyx
