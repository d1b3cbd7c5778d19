#pragma once

#include <functional>

#include "lock/transitions.h"

namespace sg {

class AppDelegate;

// Puts the lock screen up and takes it down, with the flags and timers of
// one lock cycle.
class LockController {
 public:
  explicit LockController(AppDelegate& delegate) : delegate_(delegate), transitions_(delegate, *this) {}

  void lock();
  void unlock();
  void makeWindowKey();
  void actuallyCloseWindow();
  // Runs a step of the current lock or unlock after a delay, unless by then
  // that lock or unlock is over: a lock taken down early (by another
  // locker, say) must not come back as a stray window, a lock-down or a
  // click on the desktop.
  void afterDelay(double seconds, std::function<void()> step);

 private:
  void openWindow();
  void addStatusViews();
  void fullScreen();
  void kioskMode();
  void closeWindow();
  void takeDownWindows();
  void unActive();

  AppDelegate& delegate_;
  Transitions transitions_;
  // Counts every lock and every unlock.
  unsigned cycle_ = 0;
};

}  // namespace sg
