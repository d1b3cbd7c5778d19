// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/wayland/wayland_hot_keys.h"

namespace sg {

bool WaylandHotKeys::registerHotKey(std::uint16_t, const std::string&, std::uint32_t, std::function<void()>) {
  if (!told_)
    log_.log(
        "On Wayland the compositor binds the keyboard shortcut: bind it to `stillgate --lock` in the "
        "compositor's configuration.");
  told_ = true;
  return false;
}

}  // namespace sg
