#pragma once

#include "app/settings.h"
#include "lock/lock_state.h"
#include "platform/platform.h"

namespace sg {

// Dims the main display at each lock: saves its brightness, runs the two
// dimming scripts one after the other, then sets the lock brightness.
class Dimming {
 public:
  Dimming(Platform& platform, const Settings& settings, const LockState& state)
      : platform_(platform), settings_(settings), state_(state) {}

  void dimApplescript();
  // The brightness saved at the lock comes back.
  void restoreBrightness();
  float savedBrightness() const { return brightness_; }

 private:
  Platform& platform_;
  const Settings& settings_;
  const LockState& state_;
  float brightness_ = 0;
};

}  // namespace sg
