#pragma once

#include <cstdint>
#include <optional>

namespace sg {

// The virtual key code of the key at an X key code's position on an ANSI
// keyboard, for the evdev key codes every current X server uses.
std::optional<std::uint16_t> virtualKeyCode(std::uint32_t xKeycode);
// The X key code at a virtual key code's position.
std::optional<std::uint8_t> xKeycodeFor(std::uint16_t virtualKeyCode);

}  // namespace sg
