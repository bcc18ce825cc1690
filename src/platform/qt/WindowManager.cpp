// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/qt/WindowManager.h"

#include <QGuiApplication>

#if GLYX_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace glyx {

#if GLYX_HAVE_XCB
namespace {

// The window a running window manager names in the root window's _NET_SUPPORTING_WM_CHECK.
bool AnnouncedOnRoot(xcb_connection_t *Connection) {
  const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data;
  if (!screen)
    return false;
  constexpr const char *name = "_NET_SUPPORTING_WM_CHECK";
  // With only_if_exists set, the atom is not created: if no client ever named it, the reply is
  // XCB_ATOM_NONE and no manager is assumed.
  xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
      Connection, xcb_intern_atom(Connection, 1, std::uint16_t(std::strlen(name)), name), nullptr);
  if (!atom)
    return false;
  const xcb_atom_t check = atom->atom;
  std::free(atom);
  if (check == XCB_ATOM_NONE)
    return false;
  // This reads at most one 32-bit value of type WINDOW from the root window's property.
  xcb_get_property_reply_t *property = xcb_get_property_reply(
      Connection, xcb_get_property(Connection, 0, screen->root, check, XCB_ATOM_WINDOW, 0, 1),
      nullptr);
  if (!property)
    return false;
  // Any window id present counts as announced. The named window itself is not checked.
  const bool named = xcb_get_property_value_length(property) >= int(sizeof(xcb_window_t));
  std::free(property);
  return named;
}

} // namespace
#endif

bool HasWindowManager() {
#if GLYX_HAVE_XCB
  // Without an application, or on a platform other than xcb, windows count as managed.
  if (!qGuiApp || QGuiApplication::platformName() != "xcb")
    return true;
  if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
      x11 && x11->connection())
    return AnnouncedOnRoot(x11->connection());
#endif
  // This is also reached when no X11 connection is available.
  return true;
}

} // namespace glyx
