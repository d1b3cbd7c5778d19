// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace sg {

// A component with a part in each lock cycle: told, in the order in which
// it was added to the lock controller, as the cycle goes on. Each keeps
// its own timers and state for the cycle, so that nothing of one lies in
// another's hands.
class LockCycleListener {
 public:
  virtual ~LockCycleListener() = default;

  // A lock begins: the lock flags are set, nothing is drawn yet.
  virtual void lockBegan() {}
  // The lock screen's views are in place, before it comes in.
  virtual void lockScreenBuilt() {}
  // Kiosk mode: the desktop is locked down behind the lock screen.
  virtual void kioskModeEntered() {}
  // The lock ends, however it ends, before the lock screen goes.
  virtual void unlocked() {}
  // The lock flags say unlocked and the lock screen is gone, or going in
  // its transition: what waited for the desktop may show now.
  virtual void lockScreenGone() {}
};

}  // namespace sg
