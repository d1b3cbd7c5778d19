#pragma once

#include "app/lock_screen_elements.h"
#include "app/settings.h"
#include "lock/lock_state.h"
#include "platform/platform.h"

namespace sg {

// The lower-left corner of the lock screen: the playing track's artwork,
// its play state and its name.
class MusicPanel {
 public:
  MusicPanel(Platform& platform, const Settings& settings, const LockState& state, LockTimers& timers,
             LockScreenElements& elements)
      : platform_(platform), settings_(settings), state_(state), timers_(timers), elements_(elements) {}

  // Draws the panel anew from the player; while a track plays, again at
  // its end.
  void updateiTunes();
  // The player told of a change, or another player is the one to show:
  // drawn anew while the lock screen is up.
  void playerChanged();
  // The panel last drew the paused state.
  bool musicShownPaused() const { return musicShownPaused_; }

 private:
  Platform& platform_;
  const Settings& settings_;
  const LockState& state_;
  LockTimers& timers_;
  LockScreenElements& elements_;
  bool musicShownPaused_ = false;
};

}  // namespace sg
