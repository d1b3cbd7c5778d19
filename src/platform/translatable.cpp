// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/translatable.h"

namespace sg {

// Fills the gap in a text: each function works on a copy and replaces only the first marker, or
// returns the text unchanged when it holds none.
std::string numbered(const std::string& text, long number) {
  std::string result = text;
  const auto at = result.find("%n");
  if (at != std::string::npos) result.replace(at, 2, std::to_string(number));
  return result;
}

std::string placed(const std::string& text, const std::string& value) {
  std::string result = text;
  const auto at = result.find("%1");
  if (at != std::string::npos) result.replace(at, 2, value);
  return result;
}

}  // namespace sg
