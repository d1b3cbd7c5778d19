// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// A text the user sees, marked for the translators' tools (which know these
// names). The core keeps, compares and tests the English text; the backend
// shows it translated, found by that text in the one context below.
#define SG_TR(context, text) text
// A text with "%n", shown in the plural form that the number takes.
#define SG_TR_N(context, text) text

namespace sg {

inline constexpr const char* kTextContext = "Stillgate";

// The text with its "%n" replaced by the number, as the backend finds it
// again to show the translation's plural form.
std::string numbered(const std::string& text, long number);
// The text with its "%1" replaced by the value.
std::string placed(const std::string& text, const std::string& value);

}  // namespace sg
