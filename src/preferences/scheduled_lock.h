#pragma once

#include "app/settings.h"
#include "app/settings_store.h"
#include "lock/lock_state.h"
#include "platform/controls.h"
#include "platform/platform.h"

namespace sg {

class LockController;

// The lock at a chosen time of day. It fires once; only a new time, the
// option turned on, or the next start arms it again.
class ScheduledLock {
 public:
  ScheduledLock(Platform& platform, Settings& settings, SettingsStore& store, LockTimers& timers,
                LockController& lock, DatePicker& picker)
      : platform_(platform),
        settings_(settings),
        store_(store),
        timers_(timers),
        lock_(lock),
        picker_(picker) {}

  // The picker's action.
  void time(const DatePicker& sender);
  void toggleUseTimer();
  // At start-up, from the stored hour and minute.
  void armStored(const PlistDictionary& file);

 private:
  // Seconds are not counted: a lock chosen for the current minute comes
  // a day later.
  void arm(HourMinute at);
  void writeHourMinute(HourMinute at);

  Platform& platform_;
  Settings& settings_;
  SettingsStore& store_;
  LockTimers& timers_;
  LockController& lock_;
  DatePicker& picker_;
};

}  // namespace sg
