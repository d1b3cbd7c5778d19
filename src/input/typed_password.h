// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shared/lock_screen_elements.h"
#include "shared/lock_state.h"
#include "shared/unlock_sequence.h"

namespace sg {

class LockController;
class CircuitWindow;

// The password typed into the lock screen's masked field.
class TypedPassword {
 public:
  TypedPassword(const LockState& state, LockScreenElements& elements, UnlockSequence& sequence,
                LockController& lock, const CircuitWindow& circuit)
      : state_(state), elements_(elements), sequence_(sequence), lock_(lock), circuit_(circuit) {}

  void passwordEntered(TextField& field);

 private:
  // Only over the circuit window, which lies under the lock window when
  // an unlock transition is chosen; without it the shake would uncover the
  // desktop.
  void shakeWindow();

  const LockState& state_;
  LockScreenElements& elements_;
  UnlockSequence& sequence_;
  LockController& lock_;
  const CircuitWindow& circuit_;
};

}  // namespace sg
