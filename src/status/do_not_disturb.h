#pragma once

#include "platform/platform.h"
#include "shared/lock_screen_elements.h"
#include "shared/settings.h"

namespace sg {

// The do-not-disturb button of the lock screen.
class DoNotDisturb {
 public:
  DoNotDisturb(Platform& platform, const Settings& settings, LockScreenElements& elements)
      : platform_(platform), settings_(settings), elements_(elements) {}

  void updateDoNotDisturbImage();
  // Shows the typed-password field, or hides it and gives the keys back to
  // the unlock sequence.
  void toggleDoNotDisturb();

 private:
  Platform& platform_;
  const Settings& settings_;
  LockScreenElements& elements_;
};

}  // namespace sg
