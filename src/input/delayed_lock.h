// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/menu.h"
#include "platform/run_loop.h"

namespace sg {

class LockController;

// The status menu's "Lock In" submenu: a lock after 5 to 60 minutes.
class DelayedLock {
 public:
  DelayedLock(RunLoop& runLoop, LockController& lock) : runLoop_(runLoop), lock_(lock) {}

  // Fills the submenu of the lockout item.
  void buildSubmenu(MenuItem& lockoutItem);
  // Arms a lock after the item's minutes, or cancels the one it armed.
  void timeLockout(MenuItem& item);

 private:
  RunLoop& runLoop_;
  LockController& lock_;
  MenuPtr submenu_;
  TimerPtr lockoutTimer_;
};

}  // namespace sg
