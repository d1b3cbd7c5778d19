/*
 * Reads the field's text as a number and hands it to the commit callback when Return is released;
 * without a callback nothing happens.
 */
#include "preferences/number_text_field.h"

#include <charconv>
#include <cmath>

namespace sg {

void NumberTextField::keyUp(const Event& event) {
  if (event.keyCode != keycode::returnKey || !commit_) return;
  commit_(floatValue(stringValue()));
}

float NumberTextField::floatValue(const std::string& text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  while (begin != end && (*begin == ' ' || *begin == '\t')) ++begin;
  if (begin != end && *begin == '+') ++begin;
  float value = 0;
  // from_chars accepts no leading blanks or plus sign, hence the skipping above. It stops at the
  // first character that does not fit, so "+2.5 min" gives 2.5.
  const auto [rest, error] = std::from_chars(begin, end, value, std::chars_format::general);
  if (error != std::errc() || !std::isfinite(value)) return 0;
  return value;
}

}  // namespace sg
