// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace sg {

enum class Session {
  x11,
  wayland,
  // A Wayland session whose compositor offers no session lock (GNOME and
  // KDE Plasma): nothing there could lock it.
  waylandWithoutLock,
};

// The display server of this session, from XDG_SESSION_TYPE and
// WAYLAND_DISPLAY and, on Wayland, from what the compositor offers; Qt is
// set to the same, unless told otherwise. Before Qt's application.
Session chooseSession();

inline constexpr const char* kNoSessionLock =
    "This Wayland compositor offers no session lock (ext-session-lock-v1), as GNOME and KDE Plasma do not: "
    "Stillgate cannot lock it, and runs there in an X11 session only.";

}  // namespace sg
