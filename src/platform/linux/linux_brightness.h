// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/linux/dbus/linux_backlight.h"
#include "platform/linux/x11/x11_dpms.h"
#include "platform/linux/x11/x11_gamma.h"
#include "platform/services/brightness.h"

namespace sg {

// The display's backlight, the monitors' DPMS and their gamma, each
// offered as the machine and the X server have it now.
class LinuxBrightness : public Brightness {
 public:
  bool offers(DisplayControl control) const override;
  float brightness(DisplayControl control) const override;
  void setBrightness(DisplayControl control, float value) override;

 private:
  LinuxBacklight backlight_;
  X11Dpms dpms_;
  X11Gamma gamma_;
};

}  // namespace sg
