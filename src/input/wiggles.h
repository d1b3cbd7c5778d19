#pragma once

#include "app/lock_screen_elements.h"
#include "app/settings.h"
#include "platform/run_loop.h"

namespace sg {

// Feedback for a key press: the lock image swings about its centre, and
// the lock window nudges towards where the unlock transition goes.
class Wiggles {
 public:
  Wiggles(RunLoop& runLoop, const Settings& settings, LockScreenElements& elements)
      : runLoop_(runLoop), settings_(settings), elements_(elements) {}

  // For keys of the left hand; the first swing tips the top to the left.
  void rotateLock(double t) { swing(t, -0.1); }
  void rotateLockRightKey(double t) { swing(t, 0.1); }
  void screenWiggle();

 private:
  void swing(double t, double phase);

  RunLoop& runLoop_;
  const Settings& settings_;
  LockScreenElements& elements_;
};

}  // namespace sg
