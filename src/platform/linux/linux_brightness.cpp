// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/linux_brightness.h"

namespace sg {

// The answer is asked of the member on each call, so it can change between calls.
bool LinuxBrightness::offers(DisplayControl control) const {
  switch (control) {
    case DisplayControl::backlight:
      return backlight_.present();
    case DisplayControl::dpms:
      return dpms_.offered();
    case DisplayControl::gamma:
      return gamma_.offered();
  }
  return false;
}

float LinuxBrightness::brightness(DisplayControl control) const {
  switch (control) {
    case DisplayControl::backlight:
      return backlight_.level();
    case DisplayControl::dpms:
      // DPMS knows only on and off, so the answer is 1 or 0, with no step between.
      return dpms_.isOn() ? 1 : 0;
    case DisplayControl::gamma:
      return gamma_.level();
  }
  return 0;
}

void LinuxBrightness::setBrightness(DisplayControl control, float value) {
  switch (control) {
    case DisplayControl::backlight:
      return backlight_.setLevel(value);
    case DisplayControl::dpms:
      // Any value above 0 switches the monitors on: 0.3 does so, and brightness() then answers 1
      // while they are on, not 0.3.
      return dpms_.setOn(value > 0);
    case DisplayControl::gamma:
      return gamma_.setLevel(value);
  }
}

}  // namespace sg
