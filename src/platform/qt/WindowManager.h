// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Whether a window manager looks after the program's windows (maximises, minimises, moves them).
// On X11 a window manager announces itself on the root window; without one the program does what
// it can itself. Other platforms (Wayland, the tests' offscreen one) always manage windows.
namespace glyx {

bool HasWindowManager();

} // namespace glyx
