#pragma once

#include "platform/run_loop.h"

namespace sg {

// Where the lock stands. lockActive: the lock screen is up or going;
// locked: the desktop is locked down; unlocking: a correct unlock was
// entered since the last lock.
struct LockState {
  bool lockActive = false;
  bool locked = false;
  bool unlocking = false;
};

// The program's timers. Of one lock cycle, `timer` holds the display-off
// timer until the refresh timer replaces it; a display-off timer armed
// again by a waking key lives in timeoutTimeTimer alone, so that the
// refresh timer is never lost.
struct LockTimers {
  TimerPtr onTimeLockout;
  TimerPtr timer;
  TimerPtr timeoutTimeTimer;
  TimerPtr mailTimer;
  TimerPtr musicTimer;
};

}  // namespace sg
