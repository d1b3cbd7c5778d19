// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "platform/controls.h"
#include "shared/lock_screen_elements.h"
#include "shared/settings.h"
#include "shared/settings_store.h"

namespace sg {

// An image drawn in the text colour, which its owner draws again when the
// colour flips.
class TextColoredImage {
 public:
  virtual ~TextColoredImage() = default;
  virtual void textColorFlipped() = 0;
};

// White items for dark backgrounds, black ones for light, each with its
// shadow, or none in the flat look. Where the colour chosen does not stand
// out from what lies behind it, the items are outlined in the other colour,
// flat look or not: the colour stays the user's, and the items still read.
class TextColoring {
 public:
  TextColoring(Settings& settings, SettingsStore& store, LockScreenElements& elements,
               TextColoredImage& coloredImage)
      : settings_(settings), store_(store), elements_(elements), coloredImage_(coloredImage) {}

  // Chooses the colouring from the picture just put behind the lock image,
  // stores it and shades the items to match.
  void determineColor();
  // Colours the texts and the typed-password field: 0 white, 1 black.
  void applyTextColor(int color);
  void setShadows();
  // The preferences' choices: the radio group's cell titled "White", or
  // the other; and the flat look.
  void colorChanged(const RadioGroup& sender);
  void toggleFlat();
  // What the lock screen shows behind its items where no picture does (the
  // linen's colour), or none where that cannot be known.
  void behindItemsIs(std::optional<Color> behind);

  static double calcMax(double r, double g, double b);
  static double calcMin(double r, double g, double b);

 private:
  Settings& settings_;
  SettingsStore& store_;
  LockScreenElements& elements_;
  TextColoredImage& coloredImage_;
  // The mean colour under the items; none until a background says.
  std::optional<Color> behind_;
};

}  // namespace sg
