// SPDX-License-Identifier: GPL-3.0-or-later
#include "status/clock.h"

#include "status/battery_indicator.h"
#include "status/music_panel.h"

namespace sg {

namespace {
// A repeating timer refreshes the time, the charge and the music panel while the screen is locked.
// It starts with the lock if at least one of the three is shown, and stops at the unlock or at the
// first tick that finds the lock inactive.
constexpr double kRefreshInterval = 1.0;
}  // namespace

void Clock::lockBegan() {
  if (!settings_.showTime && !settings_.showBattery && !settings_.showMusic) return;
  refreshTimer_ = platform_.runLoop().schedule(kRefreshInterval, true, [this] { updateTime(); });
}

void Clock::updateTime() {
  if (!state_.lockActive) {
    invalidate(refreshTimer_);
    return;
  }
  if (settings_.showTime) elements_.time->setStringValue(platform_.locale().shortTime());
  if (settings_.showMusic) checkPlayPause();
  // Forced, since an unforced update would wait for a resolution change and miss an adapter
  // plugged in meanwhile.
  if (settings_.showBattery && battery_.showChargePercentage()) battery_.updateBattery(true);
}

void Clock::checkPlayPause() {
  const MusicPlayer& player = platform_.musicPlayer();
  if (!player.isRunning()) return;
  const PlayerState state = player.playerState();
  // Other states, such as stopped, match neither side and cause no redraw here.
  if ((state == PlayerState::playing && music_.musicShownPaused()) ||
      (state == PlayerState::paused && !music_.musicShownPaused()))
    music_.updateiTunes();
}

}  // namespace sg
