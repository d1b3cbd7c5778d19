// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/run_loop.h"
#include "shared/lock_screen_elements.h"
#include "shared/settings.h"

namespace sg {

class CircuitWindow;

// Feedback for a key press: the lock image swings about its centre, and
// the lock window nudges towards where the unlock transition goes.
class Wiggles {
 public:
  Wiggles(RunLoop& runLoop, const Settings& settings, LockScreenElements& elements,
          const CircuitWindow& circuit)
      : runLoop_(runLoop), settings_(settings), elements_(elements), circuit_(circuit) {}

  // For keys of the left hand; the first swing tips the top to the left.
  void rotateLock(double t) { swing(t, -0.1); }
  void rotateLockRightKey(double t) { swing(t, 0.1); }
  // Only over the circuit window: early in a lock it is not there yet.
  void screenWiggle();

 private:
  void swing(double t, double phase);

  RunLoop& runLoop_;
  const Settings& settings_;
  LockScreenElements& elements_;
  const CircuitWindow& circuit_;
};

}  // namespace sg
