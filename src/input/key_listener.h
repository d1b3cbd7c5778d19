#pragma once

#include "lock/lock_state.h"
#include "platform/event.h"

namespace sg {

class DisplayPower;
class MusicPanel;
class RunLoop;

// Sees every event before it is dispatched, for the few that matter while
// the lock screen is up.
class KeyListener {
 public:
  KeyListener(const LockState& state, DisplayPower& display, MusicPanel& music, RunLoop& runLoop)
      : state_(state), display_(display), music_(music), runLoop_(runLoop) {}

  void sendEvent(const Event& event);

 private:
  const LockState& state_;
  DisplayPower& display_;
  MusicPanel& music_;
  RunLoop& runLoop_;
};

}  // namespace sg
