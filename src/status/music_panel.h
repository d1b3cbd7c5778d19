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
  MusicPanel(Platform& platform, const Settings& settings, LockTimers& timers, LockScreenElements& elements)
      : platform_(platform), settings_(settings), timers_(timers), elements_(elements) {}

  // Draws the panel anew from the player; while a track plays, again at
  // its end.
  void updateiTunes();
  // The panel last drew the paused state.
  bool musicShownPaused() const { return musicShownPaused_; }

 private:
  Platform& platform_;
  const Settings& settings_;
  LockTimers& timers_;
  LockScreenElements& elements_;
  bool musicShownPaused_ = false;
};

}  // namespace sg
