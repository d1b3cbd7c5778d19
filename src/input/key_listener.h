// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/event.h"
#include "shared/lock_state.h"

namespace sg {

class DisplayPower;
class MusicPanel;
class MusicPlayer;
class RunLoop;

// Sees every event before it is dispatched, for the few that matter while
// the lock screen is up.
class KeyListener {
 public:
  KeyListener(const LockState& state, DisplayPower& display, MusicPlayer& player, MusicPanel& music,
              RunLoop& runLoop)
      : state_(state), display_(display), player_(player), music_(music), runLoop_(runLoop) {}

  void sendEvent(const Event& event);

 private:
  const LockState& state_;
  DisplayPower& display_;
  MusicPlayer& player_;
  MusicPanel& music_;
  RunLoop& runLoop_;
};

}  // namespace sg
