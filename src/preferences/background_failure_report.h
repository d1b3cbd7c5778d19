// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "appearance/background_state.h"
#include "lock/lock_cycle_listener.h"
#include "platform/platform.h"

namespace sg {

class PreferencesWindow;

// Tells of a background picture that failed while locked, once the lock
// screen goes: on the preferences' Appearance tab, where another is chosen.
class BackgroundFailureReport : public LockCycleListener {
 public:
  BackgroundFailureReport(Platform& platform, BackgroundState& background, PreferencesWindow& preferences)
      : platform_(platform), background_(background), preferences_(preferences) {}

  void lockScreenGone() override;

 private:
  Platform& platform_;
  BackgroundState& background_;
  PreferencesWindow& preferences_;
};

}  // namespace sg
