// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/wayland/wayland_hot_keys.h"

#include "platform/translatable.h"

namespace sg {

namespace {
// Turns down global shortcuts and gives advice on binding them in the compositor instead, through
// the log and bindingAdvice().
constexpr const char* kAdvice = SG_TR(
    "Stillgate",
    "On Wayland the compositor binds keys for every program. Bind your shortcut to stillgate --lock in its "
    "configuration, for example in sway: bindsym Mod4+Mod1+l exec stillgate --lock");
}  // namespace

// Fails for each combination and drops the callback; told_ limits the log to one line however
// often registration is tried.
bool WaylandHotKeys::registerHotKey(std::uint16_t, const std::string&, std::uint32_t, std::function<void()>) {
  if (!told_) log_.log(kAdvice);
  told_ = true;
  return false;
}

std::string WaylandHotKeys::bindingAdvice() const { return kAdvice; }

}  // namespace sg
