// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace sg {

// An input event as the controller reads it: virtual key codes name key
// positions of an ANSI keyboard, whatever the layout.
struct Event {
  enum Type : unsigned {
    keyDown = 10,
    keyUp = 11,
    flagsChanged = 12,
    // The key window lost the focus, or the like.
    appKitDefined = 13,
    // Media keys: subtype 8, the key's code in the high half of data1, its
    // state (0xA pressed, 0xB released) in bits 8 to 15, and bit 0 set when
    // the press is the key's own repeat.
    systemDefined = 14,
  };

  unsigned type = keyDown;
  std::int16_t subtype = 0;
  std::int64_t data1 = 0;
  std::uint16_t keyCode = 0;
  // What the key produced with the modifiers applied.
  std::u16string characters;
  std::uint64_t modifierFlags = 0;
};

namespace modifier {
inline constexpr std::uint64_t capsLock = 0x10000;
inline constexpr std::uint64_t shift = 0x20000;
inline constexpr std::uint64_t control = 0x40000;
inline constexpr std::uint64_t option = 0x80000;
inline constexpr std::uint64_t command = 0x100000;
}  // namespace modifier

namespace keycode {
inline constexpr std::uint16_t a = 0;
inline constexpr std::uint16_t b = 11;
inline constexpr std::uint16_t l = 37;
inline constexpr std::uint16_t returnKey = 36;
inline constexpr std::uint16_t tab = 48;
inline constexpr std::uint16_t deleteKey = 51;
inline constexpr std::uint16_t escape = 53;
inline constexpr std::uint16_t capsLock = 57;
inline constexpr std::uint16_t keypadEnter = 76;
inline constexpr std::uint16_t home = 115;
inline constexpr std::uint16_t forwardDelete = 117;
inline constexpr std::uint16_t end = 119;
inline constexpr std::uint16_t leftArrow = 123;
inline constexpr std::uint16_t rightArrow = 124;
inline constexpr std::uint16_t downArrow = 125;
inline constexpr std::uint16_t upArrow = 126;
}  // namespace keycode

// Receives the key presses and modifier changes of a window that no
// control in it took.
class KeyHandler {
 public:
  virtual ~KeyHandler() = default;
  virtual void keyDown(const Event& event) = 0;
  virtual void flagsChanged(const Event& event) = 0;
};

std::string toUtf8(const std::u16string& text);

}  // namespace sg
