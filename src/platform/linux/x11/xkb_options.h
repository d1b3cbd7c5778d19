// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sg {

// The XKB options the server's keymap was built with, from the root
// window's _XKB_RULES_NAMES (rules, model, layout, variant, options, each
// ended by a NUL); empty when the property is missing.
std::vector<std::string> xkbOptions();
std::vector<std::string> xkbOptionsOf(std::string_view rulesNames);

// With these options a key of the server's own breaks or kills any grab:
// no client can keep the keyboard then.
bool grabsBreakable(const std::vector<std::string>& options);

}  // namespace sg
