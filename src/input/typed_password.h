#pragma once

#include "app/lock_screen_elements.h"
#include "input/unlock_sequence.h"
#include "lock/lock_state.h"

namespace sg {

class LockController;

// The password typed into the lock screen's masked field.
class TypedPassword {
 public:
  TypedPassword(const LockState& state, LockScreenElements& elements, UnlockSequence& sequence,
                LockController& lock)
      : state_(state), elements_(elements), sequence_(sequence), lock_(lock) {}

  void passwordEntered(TextField& field);

 private:
  void shakeWindow();

  const LockState& state_;
  LockScreenElements& elements_;
  UnlockSequence& sequence_;
  LockController& lock_;
};

}  // namespace sg
