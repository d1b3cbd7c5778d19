#pragma once

#include "platform/property_list.h"

namespace sg {

class AppDelegate;

// Brings the program up: settings, lock-screen elements, the unlock
// sequence and the observers, in that order.
class Startup {
 public:
  explicit Startup(AppDelegate& delegate) : delegate_(delegate) {}
  void applicationDidFinishLaunching();

 private:
  void ensureSettingsFile();
  void observeScreenLock();
  // Every input event passes the controller before it is dispatched.
  void filterEvents();
  void buildLockWindowBase();
  void detectBattery();
  void chooseLockImage(const PlistDictionary& file);
  void armScheduledLock(const PlistDictionary& file);
  void applyTextColors();
  void readUnlockSequence();
  void observeSleepAndWake();

  AppDelegate& delegate_;
};

}  // namespace sg
