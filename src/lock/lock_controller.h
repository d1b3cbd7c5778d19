#pragma once

#include "lock/transitions.h"

namespace sg {

class AppDelegate;

// Puts the lock screen up and takes it down, with the flags and timers of
// one lock cycle.
class LockController {
 public:
  explicit LockController(AppDelegate& delegate) : delegate_(delegate), transitions_(delegate) {}

  void lock();
  void unlock();
  void makeWindowKey();
  void actuallyCloseWindow();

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
};

}  // namespace sg
