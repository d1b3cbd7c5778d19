#pragma once

#include "lock/lock_state.h"
#include "platform/event.h"

namespace sg {

class DisplayPower;

// Sees every event before it is dispatched, for the few that matter while
// the lock screen is up.
class KeyListener {
 public:
  KeyListener(const LockState& state, DisplayPower& display) : state_(state), display_(display) {}

  void sendEvent(const Event& event);

 private:
  const LockState& state_;
  DisplayPower& display_;
};

}  // namespace sg
