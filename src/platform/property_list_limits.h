// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace sg::plist {

// Whether libplist may be given these bytes, checked first as libplist
// tells none of it: its readers recurse once per level of nesting, build an
// object anew for each time a binary list names it, stop the program on a
// NUL in a key, and read some values other than the file holds them (a NUL
// or a lone surrogate cuts a binary string short, an integer beyond 64 bits
// becomes another, a leading 0 makes an XML integer octal). Held to
// plist::maxDepth and plist::maxValues.
bool xmlWithinLimits(const std::string& xml);
bool binaryWithinLimits(const std::string& bytes);

}  // namespace sg::plist
