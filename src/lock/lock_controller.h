// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <vector>

#include "lock/lock_cycle_listener.h"
#include "lock/transitions.h"
#include "platform/platform.h"
#include "shared/lock_screen_elements.h"
#include "shared/lock_state.h"
#include "shared/settings.h"
#include "shared/unlock_sequence.h"

namespace sg {

class Layout;
class BackgroundComposer;
class CircuitWindow;

// Why a lock request made no lock.
enum class LockRefusal {
  none,                // locked, or locked already
  noPassword,          // none has been chosen yet
  unreadablePassword,  // the stored one could not be read
};

// Puts the lock screen up and takes it down, and tells its listeners of
// each step of the lock cycle. The only writer of the lock flags.
class LockController {
 public:
  // What the lock screen is built with, and what is told as it goes.
  struct Parts {
    Layout& layout;
    BackgroundComposer& background;
    CircuitWindow& circuit;
  };

  LockController(Platform& platform, const Settings& settings, LockState& state, LockScreenElements& elements,
                 const UnlockSequence& sequence, Window& setupWindow, Parts parts);

  // Told of every lock cycle from now on, after the listeners added before.
  void addListener(LockCycleListener& listener) { listeners_.push_back(&listener); }

  // Refused while no sequence can be had (none chosen yet, or the stored
  // one unreadable): the setup window asks for a password instead, and
  // nothing holds the input.
  LockRefusal lock();
  // A stillgate that its guard started again after a crash while locked:
  // the guard has kept the screen covered and the input held, so the lock
  // is complete from the start. When no lock screen can come (no sequence
  // to be had), the guard's covers stay, saying why and the way out, and
  // the lock counts as complete for as long as they do.
  void resumeLock();
  void unlock();
  // The secret was given, as keys or typed: the lock ends as an unlock.
  void secretGiven();
  void makeWindowKey();
  void actuallyCloseWindow();
  // Runs a step of the current lock or unlock after a delay, unless by then
  // that lock or unlock is over: a lock taken down early (by another
  // locker, say) must not come back as a stray window, a held input or a
  // click on the desktop.
  void afterDelay(double seconds, std::function<void()> step);
  // Every screen covered and the input held: from the moment the
  // presentation tells so, whether or not the lock screen has finished
  // coming in, to the end of the lock. Whoever waits for a lock (a machine
  // about to sleep) waits for this.
  bool isLockComplete() const { return complete_; }
  // The presentation tells that every screen is covered and the input held.
  void lockedDown();

 private:
  void openWindow();
  void addStatusViews();
  void fullScreen();
  void kioskMode();
  void closeWindow();
  void takeDownWindows();
  void unActive();
  void setComplete(bool complete);
  void tellListeners(void (LockCycleListener::*step)());

  Platform& platform_;
  const Settings& settings_;
  LockState& state_;
  LockScreenElements& elements_;
  const UnlockSequence& sequence_;
  Window& setupWindow_;
  Parts parts_;
  std::vector<LockCycleListener*> listeners_;
  Transitions transitions_;
  // Counts every lock and every unlock.
  unsigned cycle_ = 0;
  bool complete_ = false;
};

}  // namespace sg
