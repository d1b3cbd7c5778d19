// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace sg {

// One system-wide key combination. Modifiers are masks of 256 (Command),
// 512 (Shift), 2048 (Option) and 4096 (Control), added up.
class HotKeys {
 public:
  virtual ~HotKeys() = default;
  // The key is the character as typed, so that it follows the keyboard
  // layout; the virtual key code names it where the character cannot.
  // Answers false when the combination cannot be had.
  virtual bool registerHotKey(std::uint16_t keyCode, const std::string& character, std::uint32_t modifiers,
                              std::function<void()> pressed) = 0;
  virtual void unregisterHotKey() = 0;
  // Where no program may bind a key for every program (on Wayland, only the
  // compositor does), what the user does instead; empty where a
  // combination can be registered here.
  virtual std::string bindingAdvice() const { return {}; }
};

}  // namespace sg
