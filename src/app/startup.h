// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/platform.h"
#include "platform/property_list.h"
#include "shared/outlets.h"
#include "shared/settings.h"
#include "shared/settings_store.h"
#include "shared/unlock_sequence.h"

namespace sg {

class TextColoring;
class DelayedLock;
class DoNotDisturb;
class HotKey;
class LockController;
class ScheduledLock;

// Brings the program up: settings, lock-screen elements, the unlock
// sequence, the scheduled lock and the shortcut, in that order.
class Startup {
 public:
  struct Parts {
    TextColoring& textColoring;
    DelayedLock& delayedLock;
    DoNotDisturb& doNotDisturb;
    HotKey& hotKey;
    LockController& lock;
    ScheduledLock& scheduledLock;
  };

  Startup(Platform& platform, Settings& settings, SettingsStore& store, Outlets& outlets,
          UnlockSequence& sequence, Parts parts)
      : platform_(platform),
        settings_(settings),
        store_(store),
        outlets_(outlets),
        sequence_(sequence),
        parts_(parts) {}

  void applicationDidFinishLaunching();

 private:
  void ensureSettingsFile();
  void buildLockWindowBase();
  // Runs before the settings are loaded, so that the load finds the false stored here for
  // showBattery.
  void detectBattery();
  void chooseLockImage(const PlistDictionary& file);
  // Must come before the hot key is installed: on a first run it puts the first-run shortcut into
  // the settings.
  void readUnlockSequence();

  Platform& platform_;
  Settings& settings_;
  SettingsStore& store_;
  Outlets& outlets_;
  UnlockSequence& sequence_;
  Parts parts_;
};

}  // namespace sg
