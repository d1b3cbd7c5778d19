#pragma once

#include "platform/menu.h"
#include "platform/run_loop.h"

namespace sg {

class AppDelegate;

// The status menu's "Lock In" submenu: a lock after 5 to 60 minutes.
class DelayedLock {
 public:
  explicit DelayedLock(AppDelegate& delegate) : delegate_(delegate) {}

  // Fills the submenu of the lockout item.
  void buildSubmenu();
  // Arms a lock after the item's minutes, or cancels the one it armed.
  void timeLockout(MenuItem& item);

 private:
  AppDelegate& delegate_;
  TimerPtr lockoutTimer_;
};

}  // namespace sg
