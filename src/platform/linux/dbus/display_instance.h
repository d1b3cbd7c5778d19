// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "platform/services/log.h"

namespace sg::display_instance {

// One Stillgate per user and X display. The display is DISPLAY without its
// screen number (":0.0" and ":0" are one server); a user's displays may
// share one session bus, so each instance also owns a bus name of its own
// display, through which `stillgate --lock` finds the right one.

std::string displayKey(std::string_view display);
// The display of this session: WAYLAND_DISPLAY where the session is
// Wayland's (XDG_SESSION_TYPE, or WAYLAND_DISPLAY alone where that is not
// set), DISPLAY otherwise; empty without either.
std::string sessionDisplay();
bool waylandSession();
// org.stillgate.Stillgate.Display_<the key, each byte but a letter or a
// digit as _ and two hex digits>: ":0" gives Display_3a0.
std::string busName(std::string_view display);

enum class Claim {
  ours,     // held until this process ends
  taken,    // another Stillgate of this user runs on this display
  unknown,  // no lock file could be made; logged
};

// Takes the lock file of the display in $XDG_RUNTIME_DIR. The kernel lets
// go of it as the holder dies, so a guard's restart of a crashed instance
// finds it free; a restarted one waits a moment for the dead one's exit to
// finish and is never refused.
Claim claim(std::string_view display, bool restarted, Log& log);

}  // namespace sg::display_instance
