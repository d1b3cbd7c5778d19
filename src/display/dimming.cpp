// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/dimming.h"

namespace sg {

void Dimming::dimApplescript() {
  way_ = light_.forDimming();
  brightness_ = light_.level(way_);
  // The scripts run as child processes, so chaining them keeps the main
  // thread free without a thread of our own.
  platform_.scripts().run("animateOn", [this](const ScriptResult&) {
    platform_.scripts().run("Stillgate", [this](const ScriptResult&) {
      // An unlock while the scripts ran has put the brightness back already.
      if (state_.lockActive && !state_.unlocking) light_.set(way_, settings_.lockBrightness);
    });
  });
}

void Dimming::restoreBrightness() { light_.set(way_, brightness_); }

}  // namespace sg
