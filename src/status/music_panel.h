// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lock/lock_cycle_listener.h"
#include "platform/platform.h"
#include "shared/lock_screen_elements.h"
#include "shared/lock_state.h"
#include "shared/settings.h"

namespace sg {

// The lower-left corner of the lock screen: the playing track's artwork,
// its play state and its name.
class MusicPanel : public LockCycleListener {
 public:
  MusicPanel(Platform& platform, const Settings& settings, const LockState& state,
             LockScreenElements& elements)
      : platform_(platform), settings_(settings), state_(state), elements_(elements) {}

  void lockScreenBuilt() override {
    if (settings_.showMusic) updateiTunes();
  }
  void unlocked() override { invalidate(musicTimer_); }

  // Draws the panel anew from the player; while a track plays, again at
  // its end.
  void updateiTunes();
  // The player told of a change, or another player is the one to show:
  // drawn anew while the lock screen is up.
  void playerChanged();
  // The panel last drew the paused state.
  bool musicShownPaused() const { return musicShownPaused_; }
  // Redraws the panel at the end of the playing track.
  const TimerPtr& musicTimer() const { return musicTimer_; }

 private:
  Platform& platform_;
  const Settings& settings_;
  const LockState& state_;
  LockScreenElements& elements_;
  TimerPtr musicTimer_;
  bool musicShownPaused_ = false;
};

}  // namespace sg
