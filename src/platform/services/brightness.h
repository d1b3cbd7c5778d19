// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace sg {

// The ways the light of the display can be changed.
enum class DisplayControl {
  // The panel's own backlight: its level, 0 to 1.
  backlight,
  // The monitors' power: 0 turns them off, anything above turns them on.
  dpms,
  // The gamma of every monitor, scaled: 1 is the gamma they had before it
  // was first scaled, given back exactly, and 0 is black.
  gamma,
};

// The light of the display, by whichever ways it offers. A way that is not
// offered reads as 0 and writing it does nothing.
class Brightness {
 public:
  virtual ~Brightness() = default;
  virtual bool offers(DisplayControl control) const = 0;
  virtual float brightness(DisplayControl control) const = 0;
  virtual void setBrightness(DisplayControl control, float value) = 0;
};

}  // namespace sg
