// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/platform.h"
#include "shared/lock_screen_elements.h"
#include "shared/settings.h"

namespace sg {

class LockController;

// How the lock window arrives and leaves, by the chosen transition.
class Transitions {
 public:
  Transitions(const Screens& screens, const Settings& settings, LockScreenElements& elements,
              LockController& lock)
      : screens_(screens), settings_(settings), elements_(elements), lock_(lock) {}

  // Brings the lock window in and makes it key.
  void playLockTransition();
  // Slides the lock window off and orders the windows out at 0.19 s;
  // transition 0 needs no motion and is not played here.
  void playUnlockTransition();

 private:
  const Screens& screens_;
  const Settings& settings_;
  LockScreenElements& elements_;
  LockController& lock_;
};

}  // namespace sg
