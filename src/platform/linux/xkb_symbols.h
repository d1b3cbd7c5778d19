// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <optional>
#include <string>

namespace sg::xkb {

// The codes of media keys in system-defined events.
std::optional<int> mediaKey(xkb_keysym_t keysym);
// The keys that change the modifiers and type nothing; every other key,
// Num Lock and the group switches too, is a key of the sequence.
bool isModifier(xkb_keysym_t keysym);
std::u16string utf16(const char* utf8);
// The locale whose compose sequences apply: what the C library was set
// to; the environment's names otherwise.
const char* composeLocale();

}  // namespace sg::xkb
