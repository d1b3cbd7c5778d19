// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/platform.h"
#include "shared/lock_state.h"

namespace sg {

// A window under the lock window, over everything else, so that what the
// lock window uncovers as it wiggles is a picture and not the desktop.
class CircuitWindow {
 public:
  CircuitWindow(Platform& platform, const LockState& state) : platform_(platform), state_(state) {}

  void showCircuitWindow();
  void orderOut();
  // The lock is over: back to the normal level, and dropped.
  void release();
  const WindowPtr& circuit() const { return circuit_; }
  // Whether the lock window may move: only over this window, never over
  // the desktop.
  bool isShowing() const { return circuit_ && circuit_->isVisible(); }

 private:
  Platform& platform_;
  const LockState& state_;
  WindowPtr circuit_;
  // Kept between showings, so a lock does not pay for making it again.
  WindowPtr spare_;
};

}  // namespace sg
