// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

#include "platform/services/text_measurement.h"

namespace sg {

// The Qt font that draws a font of the scene: the family where it is
// installed, else a common sans-serif one, sized in pixels.
QFont fontFor(const Font& font);

class LinuxTextMeasurement : public TextMeasurement {
 public:
  double widthOf(const std::string& text, const Font& font) const override;
};

}  // namespace sg
