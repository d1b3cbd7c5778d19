// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

namespace sg {

// A key that the keyboards behind the virtual key codes lack still reaches
// the lock screen as a key: its code is this plus its X key code, above
// every virtual key code, so that it is never taken for another key.
inline constexpr std::uint16_t kKeyWithoutVirtualCode = 0x100;

// The virtual key code of the key at an X key code's position on an ANSI
// keyboard with the ISO and JIS keys, for the evdev key codes every current
// X server uses.
std::uint16_t virtualKeyCode(std::uint8_t xKeycode);
// The X key code at a virtual key code's position.
std::optional<std::uint8_t> xKeycodeFor(std::uint16_t virtualKeyCode);

}  // namespace sg
