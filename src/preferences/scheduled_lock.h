// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/controls.h"
#include "platform/platform.h"
#include "shared/settings.h"
#include "shared/settings_store.h"

namespace sg {

class LockController;

// The lock at a chosen time of day. It fires once; only a new time, the
// option turned on, or the next start arms it again.
class ScheduledLock {
 public:
  ScheduledLock(Platform& platform, Settings& settings, SettingsStore& store, LockController& lock,
                DatePicker& picker)
      : platform_(platform), settings_(settings), store_(store), lock_(lock), picker_(picker) {}

  // The picker's action.
  void time(const DatePicker& sender);
  void toggleUseTimer();
  // At start-up, from the stored hour and minute.
  void armStored(const PlistDictionary& file);
  // The timer of the lock to come, if one is armed.
  const TimerPtr& onTimeLockout() const { return onTimeLockout_; }

 private:
  // Seconds are not counted: a lock chosen for the current minute comes
  // a day later.
  void arm(HourMinute at);
  void writeHourMinute(HourMinute at);

  Platform& platform_;
  Settings& settings_;
  SettingsStore& store_;
  LockController& lock_;
  DatePicker& picker_;
  TimerPtr onTimeLockout_;
};

}  // namespace sg
