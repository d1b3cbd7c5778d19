// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/event.h"
#include "shared/lock_state.h"

namespace sg {

class HotKey;
class UnlockMatcher;
class CapsLockNotice;

// Takes the lock window's keys that no control took.
class WindowController : public KeyHandler {
 public:
  WindowController(const LockState& state, HotKey& hotKey, UnlockMatcher& matcher, CapsLockNotice& capsLock)
      : state_(state), hotKey_(hotKey), matcher_(matcher), capsLock_(capsLock) {}

  void keyDown(const Event& event) override;
  void flagsChanged(const Event& event) override;

 private:
  const LockState& state_;
  HotKey& hotKey_;
  UnlockMatcher& matcher_;
  CapsLockNotice& capsLock_;
};

}  // namespace sg
