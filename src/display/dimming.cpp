#include "display/dimming.h"

namespace sg {

void Dimming::dimApplescript() {
  brightness_ = platform_.brightness().brightness();
  // The scripts run as child processes, so chaining them keeps the main
  // thread free without a thread of our own.
  platform_.scripts().run("animateOn", [this](const ScriptResult&) {
    platform_.scripts().run("Stillgate", [this](const ScriptResult&) {
      // An unlock while the scripts ran has put the brightness back already.
      if (state_.lockActive && !state_.unlocking)
        platform_.brightness().setBrightness(settings_.lockBrightness);
    });
  });
}

void Dimming::restoreBrightness() { platform_.brightness().setBrightness(brightness_); }

}  // namespace sg
