// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/number_text_field.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace sg {

namespace {

// A number beyond a float's range, as the float nearest it on its side of
// 0: too large a one keeps the float's edge, too small a one the least
// float above 0, so that a number above 0 never reads as 0.
float edgeOf(std::string_view number) {
  constexpr float largest = std::numeric_limits<float>::max();
  constexpr float least = std::numeric_limits<float>::denorm_min();
  const bool negative = number.front() == '-';
  double value = 0;
  bool tiny = false;
  if (std::from_chars(number.data(), number.data() + number.size(), value).ec == std::errc()) {
    tiny = std::fabs(value) < 1;
  } else {
    // Beyond a double too: the exponent's sign, or without one the whole
    // part, tells which.
    const auto exponent = number.find_first_of("eE");
    const std::string_view digits = number.substr(negative ? 1 : 0);
    tiny = exponent != std::string_view::npos ? exponent + 1 < number.size() && number[exponent + 1] == '-'
                                              : digits.front() == '0' || digits.front() == '.';
  }
  const float edge = tiny ? least : largest;
  return negative ? -edge : edge;
}

}  // namespace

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
  const auto [rest, error] = std::from_chars(begin, end, value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) return edgeOf({begin, std::size_t(rest - begin)});
  if (error != std::errc() || !std::isfinite(value)) return 0;
  return value;
}

}  // namespace sg
