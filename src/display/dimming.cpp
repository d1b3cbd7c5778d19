#include "display/dimming.h"

#include "app/app_delegate.h"

namespace sg {

void Dimming::dimApplescript() {
  auto& d = delegate_;
  d.setBrightness(d.platform().brightness().brightness());
  // The scripts run as child processes, so chaining them keeps the main
  // thread free without a thread of our own.
  d.platform().scripts().run("animateOn", [&d](const ScriptResult&) {
    d.platform().scripts().run("Stillgate", [&d](const ScriptResult&) {
      // An unlock while the scripts ran has put the brightness back already.
      if (d.isLockActive() && !d.getUnlocking())
        d.platform().brightness().setBrightness(d.getLockBrightness());
    });
  });
}

}  // namespace sg
