// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "platform/geometry.h"
#include "platform/image.h"

namespace sg {

// Below this contrast a text, or an icon drawn like one, does not read on
// what lies behind it.
inline constexpr double kReadableContrast = 3;

// How far apart two colours stand for the eye: the lighter's relative
// luminance over the darker's, each plus 0.05, from 1 for the same colour
// to 21 for black on white (the measure of the web's accessibility
// guidelines). Alpha is not looked at.
double contrastRatio(Color a, Color b);

// The mean colour of an image, sampled on a grid; none for an image without
// pixels.
std::optional<Color> averageColor(const Image& image);

}  // namespace sg
