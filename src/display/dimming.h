// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/display_light.h"
#include "lock/lock_cycle_listener.h"
#include "platform/platform.h"
#include "shared/lock_state.h"
#include "shared/settings.h"

namespace sg {

// Dims the display at each lock, in the way picked then: saves its
// brightness, runs the two dimming scripts one after the other, then sets
// the lock brightness.
class Dimming : public LockCycleListener {
 public:
  Dimming(Platform& platform, const Settings& settings, const LockState& state, DisplayLight& light)
      : platform_(platform), settings_(settings), state_(state), light_(light) {}

  // With dimming on, each lock dims and each unlock gives back.
  void lockBegan() override {
    if (settings_.dim) dimApplescript();
  }
  void unlocked() override {
    if (settings_.dim) restoreBrightness();
  }

  void dimApplescript();
  // The brightness saved at the lock comes back.
  void restoreBrightness();
  float savedBrightness() const { return brightness_; }

 private:
  Platform& platform_;
  const Settings& settings_;
  const LockState& state_;
  DisplayLight& light_;
  DisplayLight::Way way_;
  float brightness_ = 0;
};

}  // namespace sg
