// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/platform.h"
#include "shared/preferences_outlets.h"
#include "shared/settings.h"
#include "shared/settings_store.h"

namespace sg {

// Locking as the machine goes to sleep, with a warning that the desktop's
// own locker would come first.
class LockOnWakeOption {
 public:
  LockOnWakeOption(Platform& platform, Settings& settings, SettingsStore& store, PreferencesOutlets& outlets)
      : platform_(platform), settings_(settings), store_(store), outlets_(outlets) {}

  void toggleLockOnWake();
  void lockOnWakeAlertDidEnd(int returnCode);

 private:
  Platform& platform_;
  Settings& settings_;
  SettingsStore& store_;
  PreferencesOutlets& outlets_;
};

}  // namespace sg
