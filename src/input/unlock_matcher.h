// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/run_loop.h"
#include "shared/lock_screen_elements.h"
#include "shared/lock_state.h"
#include "shared/settings.h"
#include "shared/unlock_sequence.h"

namespace sg {

class Wiggles;
class LockController;

// Matches key presses on the lock screen against the unlock sequence, with
// the two wiggles as feedback, and counts the hidden arrow-key run.
class UnlockMatcher {
 public:
  UnlockMatcher(RunLoop& runLoop, const Settings& settings, const LockState& state,
                LockScreenElements& elements, UnlockSequence& sequence, Wiggles& wiggles,
                LockController& lock)
      : runLoop_(runLoop),
        settings_(settings),
        state_(state),
        elements_(elements),
        sequence_(sequence),
        wiggles_(wiggles),
        lock_(lock) {}

  void keyPressed(const std::u16string& characters);
  static bool isLeftKey(signed char key);
  void konami(int keyCode);

 private:
  void matchInOrder(const std::string& key);
  void matchInAnyOrder(const std::string& key);
  void completeOrNudge();
  void setLastTime();

  RunLoop& runLoop_;
  const Settings& settings_;
  const LockState& state_;
  LockScreenElements& elements_;
  UnlockSequence& sequence_;
  Wiggles& wiggles_;
  LockController& lock_;
  // Seconds on the run loop's clock; 0 means none yet.
  double lastTime_ = 0;
  double lastLockWiggleTime_ = 0;
  double lastScreenWiggleTime_ = 0;
  int konamiProgress_ = 0;
};

}  // namespace sg
