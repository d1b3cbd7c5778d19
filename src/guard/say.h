// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace sg::guard {

// A line on standard error, after the guard's name; a failed write is let be.
void say(std::string_view line);

}  // namespace sg::guard
