// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11/key_codes.h"

#include <array>

namespace sg {

namespace {

// X key codes are evdev codes plus 8.
constexpr std::uint32_t kEvdevOffset = 8;
constexpr std::uint16_t kNone = 0xFFFF;

// Indexed by evdev code, for every X key code (one byte). Where a PC key
// and a rarer one share a virtual code, the PC key comes first, so that it
// is the one a virtual code leads back to.
constexpr std::array<std::uint16_t, 256 - kEvdevOffset> kByEvdev = [] {
  std::array<std::uint16_t, 256 - kEvdevOffset> t{};
  t.fill(kNone);
  t[1] = 53;  // Escape
  const std::uint16_t digits[] = {18, 19, 20, 21, 23, 22, 26, 28, 25, 29};
  for (std::size_t i = 0; i < 10; ++i) t[2 + i] = digits[i];
  t[12] = 27;  // -
  t[13] = 24;  // =
  t[14] = 51;  // Backspace, the Delete key
  t[15] = 48;  // Tab
  const std::uint16_t qwerty[] = {12, 13, 14, 15, 17, 16, 32, 34, 31, 35};
  for (std::size_t i = 0; i < 10; ++i) t[16 + i] = qwerty[i];
  t[26] = 33;  // [
  t[27] = 30;  // ]
  t[28] = 36;  // Return
  t[29] = 59;  // left Control
  const std::uint16_t asdf[] = {0, 1, 2, 3, 5, 4, 38, 40, 37};
  for (std::size_t i = 0; i < 9; ++i) t[30 + i] = asdf[i];
  t[39] = 41;  // ;
  t[40] = 39;  // '
  t[41] = 50;  // `
  t[42] = 56;  // left Shift
  t[43] = 42;  // backslash
  const std::uint16_t zxcv[] = {6, 7, 8, 9, 11, 45, 46};
  for (std::size_t i = 0; i < 7; ++i) t[44 + i] = zxcv[i];
  t[51] = 43;  // ,
  t[52] = 47;  // .
  t[53] = 44;  // /
  t[54] = 60;  // right Shift
  t[55] = 67;  // keypad *
  t[56] = 58;  // left Alt, the Option key
  t[57] = 49;  // Space
  t[58] = 57;  // Caps Lock
  const std::uint16_t functions[] = {122, 120, 99, 118, 96, 97, 98, 100, 101, 109};
  for (std::size_t i = 0; i < 10; ++i) t[59 + i] = functions[i];
  t[69] = 71;   // Num Lock, where the keypad's Clear is
  t[70] = 107;  // Scroll Lock, where F14 is
  t[71] = 89;   // keypad 7
  t[72] = 91;
  t[73] = 92;
  t[74] = 78;  // keypad -
  t[75] = 86;
  t[76] = 87;
  t[77] = 88;
  t[78] = 69;  // keypad +
  t[79] = 83;
  t[80] = 84;
  t[81] = 85;
  t[82] = 82;    // keypad 0
  t[83] = 65;    // keypad .
  t[86] = 10;    // the ISO key beside left Shift
  t[87] = 103;   // F11
  t[88] = 111;   // F12
  t[89] = 94;    // JIS Ro, the underscore key
  t[92] = 104;   // JIS Henkan, right of Space like Kana
  t[94] = 102;   // JIS Muhenkan, left of Space like Eisu
  t[95] = 95;    // JIS keypad comma
  t[96] = 76;    // keypad Enter
  t[97] = 62;    // right Control
  t[98] = 75;    // keypad /
  t[99] = 105;   // Print, where F13 is
  t[100] = 61;   // right Alt
  t[102] = 115;  // Home
  t[103] = 126;  // Up
  t[104] = 116;  // Page Up
  t[105] = 123;  // Left
  t[106] = 124;  // Right
  t[107] = 119;  // End
  t[108] = 125;  // Down
  t[109] = 121;  // Page Down
  t[110] = 114;  // Insert, where Help is
  t[111] = 117;  // Delete forward
  t[113] = 74;   // Mute
  t[114] = 73;   // Volume Down
  t[115] = 72;   // Volume Up
  t[117] = 81;   // keypad =
  t[119] = 113;  // Pause, where F15 is
  t[121] = 95;   // keypad comma (Brazilian)
  t[122] = 104;  // Hangeul: what Kana sends
  t[123] = 102;  // Hanja: what Eisu sends
  t[124] = 93;   // JIS Yen
  t[125] = 55;   // left Super, the Command key
  t[126] = 54;   // right Super
  t[127] = 110;  // Menu, the contextual menu key
  const std::uint16_t f13ToF20[] = {105, 107, 113, 106, 64, 79, 80, 90};
  for (std::size_t i = 0; i < 8; ++i) t[183 + i] = f13ToF20[i];
  return t;
}();

}  // namespace

std::uint16_t virtualKeyCode(std::uint8_t xKeycode) {
  const std::uint16_t code = xKeycode < kEvdevOffset ? kNone : kByEvdev[xKeycode - kEvdevOffset];
  return code == kNone ? std::uint16_t(kKeyWithoutVirtualCode + xKeycode) : code;
}

std::optional<std::uint8_t> xKeycodeFor(std::uint16_t code) {
  for (std::size_t evdev = 0; evdev < kByEvdev.size(); ++evdev)
    if (kByEvdev[evdev] == code) return static_cast<std::uint8_t>(evdev + kEvdevOffset);
  if (code >= kKeyWithoutVirtualCode + kEvdevOffset && code <= kKeyWithoutVirtualCode + 0xFF)
    return static_cast<std::uint8_t>(code - kKeyWithoutVirtualCode);
  return std::nullopt;
}

}  // namespace sg
