// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/platform.h"
#include "shared/lock_screen_elements.h"

namespace sg {

// The two buttons of the lock screen that power the machine off, or go
// away for the rest of the run.
class ShutDown {
 public:
  ShutDown(Platform& platform, LockScreenElements& elements) : platform_(platform), elements_(elements) {}

  void shutDownScript();
  void cancelShutDown();
  void hideShutDown();

 private:
  Platform& platform_;
  LockScreenElements& elements_;
};

}  // namespace sg
