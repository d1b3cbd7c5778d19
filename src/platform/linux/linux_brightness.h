#pragma once

#include "platform/linux/linux_backlight.h"
#include "platform/services/brightness.h"

namespace sg {

// The display's backlight.
class LinuxBrightness : public Brightness {
 public:
  bool offers(DisplayControl control) const override;
  float brightness(DisplayControl control) const override;
  void setBrightness(DisplayControl control, float value) override;

 private:
  LinuxBacklight backlight_;
};

}  // namespace sg
