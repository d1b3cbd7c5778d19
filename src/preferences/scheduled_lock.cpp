// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/scheduled_lock.h"

#include "lock/lock_controller.h"
#include "shared/settings_keys.h"

namespace sg {

namespace {
constexpr int kSecondsPerDay = 86400;

// A null timer is accepted, so callers need not check whether one is pending.
void invalidate(TimerPtr& timer) {
  if (timer) timer->invalidate();
  timer.reset();
}
}  // namespace

void ScheduledLock::arm(HourMinute at) {
  const HourMinute now = platform_.locale().currentHourMinute();
  int delay = (at.hour * 3600 + at.minute * 60) - (now.hour * 3600 + now.minute * 60);
  if (delay <= 0) delay += kSecondsPerDay;
  LockController& lock = lock_;
  onTimeLockout_ = platform_.runLoop().schedule(delay, false, [&lock] { lock.lock(); });
}

void ScheduledLock::writeHourMinute(HourMinute at) {
  store_.writeKey(keys::hour, std::int64_t{at.hour});
  store_.writeKey(keys::minute, std::int64_t{at.minute});
}

void ScheduledLock::time(const DatePicker& sender) {
  invalidate(onTimeLockout_);
  const HourMinute at = platform_.locale().hourMinuteOf(sender.dateValue());
  arm(at);
  writeHourMinute(at);
  store_.writeKey(keys::date, sender.dateValue());
}

void ScheduledLock::toggleUseTimer() {
  settings_.useTimer = !settings_.useTimer;
  store_.writeKey(keys::useTimer, settings_.useTimer);
  invalidate(onTimeLockout_);
  if (settings_.useTimer) {
    const HourMinute at = platform_.locale().hourMinuteOf(picker_.dateValue());
    arm(at);
    writeHourMinute(at);
  }
  picker_.setEnabled(settings_.useTimer);
}

void ScheduledLock::armStored(const PlistDictionary& file) {
  if (!settings_.useTimer) return;
  // An hour or minute out of range still gives a delay within two days.
  const auto read = [&file](const char* key, int bound) {
    const auto it = file.find(key);
    const std::int64_t value = it == file.end() ? 0 : it->second.longValue();
    // A stored 25:30 is read as 00:30, since each part falls back to 0 on its own.
    return value < 0 || value >= bound ? 0 : int(value);
  };
  arm({read(keys::hour, 24), read(keys::minute, 60)});
}

}  // namespace sg
