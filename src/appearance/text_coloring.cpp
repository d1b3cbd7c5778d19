// SPDX-License-Identifier: GPL-3.0-or-later
#include "appearance/text_coloring.h"

#include <algorithm>
#include <cmath>

#include "appearance/text_contrast.h"
#include "shared/settings_keys.h"

namespace sg {

namespace {
// The values kept in the settings and the store; being 0 and 1, either turns into the other as 1 -
// x.
constexpr int kWhite = 0;
constexpr int kBlack = 1;
// Lighter than this, on average under the lock image, and the items turn
// black.
constexpr double kLightest = 0.8;
// 400 columns by 100 rows, the size of the band at a scale of 1.
constexpr double kBandPixels = 40000;

// The summed red, green and blue of the band under the picture's middle
// where the time and the field stand; pixels outside the bitmap count as
// black.
Color bandSum(const Image& picture) {
  const ImageData& bitmap = *picture.data();
  const Size drawn = picture.size();
  const Size natural = bitmap.naturalSize();
  const double sx = natural.width / drawn.width;
  const double sy = natural.height / drawn.height;
  const int pw = bitmap.pixelsWide();
  const int ph = bitmap.pixelsHigh();
  Color sum{0, 0, 0, 0};
  for (int dx = int(std::trunc(-200 * sy)); dx < 200 * sy; ++dx) {
    for (int dy = int(std::trunc(40 * sx)); dy < 140 * sx; ++dy) {
      const auto color = bitmap.colorAt(int(std::trunc(pw * 0.5 + dx)), int(std::trunc(ph * 0.5 + dy)));
      if (!color) continue;
      sum.red += color->red;
      sum.green += color->green;
      sum.blue += color->blue;
    }
  }
  // The loops visit about 400 * sy columns and 100 * sx rows: at a scale of 2 both ways, 800 * 200
  // = 160000 pixels, which is 2 * 2 * 40000.
  const double divisor = sx * sy * kBandPixels;
  return {sum.red / divisor, sum.green / divisor, sum.blue / divisor, 1};
}

}  // namespace

double TextColoring::calcMax(double r, double g, double b) { return std::max({r, g, b}); }

double TextColoring::calcMin(double r, double g, double b) { return std::min({r, g, b}); }

void TextColoring::determineColor() {
  const ImagePtr& picture = elements_.background->image();
  if (!picture || !picture->data() || picture->size().width <= 0 || picture->size().height <= 0) return;
  const Color average = bandSum(*picture);
  behind_ = average;
  const double lightness = (calcMax(average.red, average.green, average.blue) +
                            calcMin(average.red, average.green, average.blue)) *
                           0.5;
  const int chosen = lightness > kLightest ? kBlack : kWhite;
  applyTextColor(chosen);
  if (settings_.textColor == 1 - chosen) {
    settings_.textColor = chosen;
    coloredImage_.textColorFlipped();
  }
  store_.writeKey(keys::textColor, PlistValue(chosen));
  setShadows();
}

// Touches the views alone; settings, store and shadows are left to the callers. Any value but 0
// counts as black. The password field takes the chosen colour as its background and the opposite
// one for its text, so what is typed stays readable.
void TextColoring::applyTextColor(int color) {
  auto& e = elements_;
  const bool black = color != kWhite;
  const Color text = black ? Color::black() : Color::white();
  for (const auto& label : {e.time, e.musicText, e.capslockText, e.realPercentText})
    label->setTextColor(text);
  e.enterPassword->setTextColor(black ? Color::white() : Color::black());
  e.enterPassword->setBackgroundColor(black ? Color::black() : Color::white());
}

void TextColoring::colorChanged(const RadioGroup& sender) {
  const int chosen = sender.selectedCellTitle() == "White" ? kWhite : 1 - kWhite;
  applyTextColor(chosen);
  const bool flipped = settings_.textColor != chosen;
  settings_.textColor = chosen;
  store_.writeKey(keys::textColor, std::int64_t{chosen});
  // The moon is drawn in the text colour too.
  if (flipped) coloredImage_.textColorFlipped();
  setShadows();
}

void TextColoring::toggleFlat() {
  settings_.flat = !settings_.flat;
  store_.writeKey(keys::flat, settings_.flat);
  setShadows();
}

void TextColoring::behindItemsIs(std::optional<Color> behind) {
  behind_ = behind;
  setShadows();
}

void TextColoring::setShadows() {
  auto& e = elements_;
  const auto& s = settings_;
  const std::vector<ViewPtr> texts{e.doNotDisturb, e.capslockText, e.musicText, e.realPercentText, e.time};
  const std::vector<ViewPtr> images{e.albumCover, e.batteryIndicator, e.playPauseImage, e.mailImage};

  const auto apply = [](const std::vector<ViewPtr>& views, const std::optional<Shadow>& shadow) {
    for (const auto& v : views) v->setShadow(shadow);
  };
  const bool black = s.textColor == kBlack;
  if ((black || s.textColor == kWhite) && behind_ &&
      contrastRatio(black ? Color::black() : Color::white(), *behind_) < kReadableContrast) {
    // A halo all round, close and dense, in the colour the items lack.
    const Shadow outline{black ? Color::white(0.9) : Color::black(0.9), 3, {0, 0}};
    apply(texts, outline);
    apply(images, outline);
  } else if (s.flat) {
    apply(texts, std::nullopt);
    apply(images, std::nullopt);
  } else if (s.textColor == kBlack) {
    apply(texts, Shadow{Color::white(0.4), 0, {0, 1}});
    apply(images, Shadow{Color::white(0.4), 0, {0, -1}});
  } else if (s.textColor == kWhite) {
    apply(texts, Shadow{Color::black(0.8), 2, {0, 2}});
    apply(images, Shadow{Color::black(0.8), 2, {0, -2}});
  }
  e.background->setShadow(Shadow{Color::black(0.8), 4, {0, -2}});
}

}  // namespace sg
