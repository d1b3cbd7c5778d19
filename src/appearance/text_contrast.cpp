// SPDX-License-Identifier: GPL-3.0-or-later
#include "appearance/text_contrast.h"

#include <algorithm>
#include <cmath>

namespace sg {

namespace {

constexpr int kSamples = 32;

double linear(double channel) {
  const double c = std::clamp(channel, 0.0, 1.0);
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(Color c) {
  return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

}  // namespace

double contrastRatio(Color a, Color b) {
  const double la = luminance(a) + 0.05;
  const double lb = luminance(b) + 0.05;
  return std::max(la, lb) / std::min(la, lb);
}

std::optional<Color> averageColor(const Image& image) {
  if (!image.data()) return std::nullopt;
  const ImageData& bitmap = *image.data();
  const int wide = bitmap.pixelsWide();
  const int high = bitmap.pixelsHigh();
  Color sum{0, 0, 0, 1};
  int counted = 0;
  for (int i = 0; i < kSamples; ++i)
    for (int j = 0; j < kSamples; ++j) {
      const auto color =
          bitmap.colorAt((2 * i + 1) * wide / (2 * kSamples), (2 * j + 1) * high / (2 * kSamples));
      if (!color) continue;
      sum.red += color->red;
      sum.green += color->green;
      sum.blue += color->blue;
      ++counted;
    }
  if (counted == 0) return std::nullopt;
  return Color{sum.red / counted, sum.green / counted, sum.blue / counted, 1};
}

}  // namespace sg
