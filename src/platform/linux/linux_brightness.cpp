#include "platform/linux/linux_brightness.h"

namespace sg {

bool LinuxBrightness::offers(DisplayControl control) const {
  return control == DisplayControl::backlight && backlight_.present();
}

float LinuxBrightness::brightness(DisplayControl control) const {
  return control == DisplayControl::backlight ? backlight_.level() : 0;
}

void LinuxBrightness::setBrightness(DisplayControl control, float value) {
  if (control == DisplayControl::backlight) backlight_.setLevel(value);
}

}  // namespace sg
