// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/services/hot_keys.h"
#include "platform/services/log.h"

namespace sg {

// On Wayland only the compositor binds keys for every program: the
// combination is bound to `stillgate --lock` in its configuration.
class WaylandHotKeys : public HotKeys {
 public:
  explicit WaylandHotKeys(Log& log) : log_(log) {}
  bool registerHotKey(std::uint16_t keyCode, const std::string& character, std::uint32_t modifiers,
                      std::function<void()> pressed) override;
  void unregisterHotKey() override {}
  std::string bindingAdvice() const override;

 private:
  Log& log_;
  bool told_ = false;
};

}  // namespace sg
