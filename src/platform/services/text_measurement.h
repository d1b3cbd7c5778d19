// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/geometry.h"

namespace sg {

class TextMeasurement {
 public:
  virtual ~TextMeasurement() = default;
  // The width in points of a line of text in a font.
  virtual double widthOf(const std::string& text, const Font& font) const = 0;
};

}  // namespace sg
