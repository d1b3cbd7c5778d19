// SPDX-License-Identifier: GPL-3.0-or-later
#include "status/music_panel.h"

#include <algorithm>
#include <cmath>

#include "platform/translatable.h"

namespace sg {

namespace {
// Draws artwork, play state and title in one pass, which runs when the lock screen is built, when
// the player changes and when the panel's own timer fires. Each pass drops the pending timer
// first, and only a playing track with a known length sets a new one. Without a named track the
// three elements are emptied. The pass also records whether it drew playing or paused, which the
// clock compares with the player to notice a missed change.
constexpr Size kArtworkSize{50, 50};
constexpr double kArtworkAlpha = 0.6;
constexpr double kArtworkCorner = 8;
constexpr double kTextMargin = 80;
constexpr double kTextHeight = 23;
constexpr double kTextLeft = 55;
const Font kTextFont{"Lucida Grande", 15};
constexpr double kShortestWait = 1.0;
}  // namespace

void MusicPanel::playerChanged() {
  if (state_.lockActive) updateiTunes();
}

void MusicPanel::updateiTunes() {
  // Done before the early returns, so that no redraw stays pending for an earlier track and two
  // timers never run side by side.
  invalidate(musicTimer_);
  if (!settings_.showMusic) return;
  const MusicPlayer& player = platform_.musicPlayer();
  auto& e = elements_;
  const auto track = player.isRunning() ? player.currentTrack() : std::nullopt;
  if (!track || track->name.empty()) {
    e.musicText->setStringValue("");
    e.playPauseImage->setImage(nullptr);
    e.albumCover->setImage(nullptr);
    return;
  }
  const bool white = settings_.textColor == 0;
  Images& images = platform_.images();
  ImagePtr artwork =
      track->artwork ? track->artwork->copy() : images.imageNamed(white ? "MusicWhite" : "Music");
  if (artwork) artwork->setSize(kArtworkSize);

  const auto stateImage = [&](const char* black, const char* whiteName) {
    auto image = images.imageNamed(white ? whiteName : black);
    e.playPauseImage->setImage(image);
  };
  // Stays empty when the player is fast-forwarding, rewinding or stopped; the text is then the
  // track's name alone.
  std::string prefix;
  switch (player.playerState()) {
    case PlayerState::playing: {
      musicShownPaused_ = false;
      // A stream has no length, and a player may stay a while past a
      // track's end: neither may have the panel redrawn without a pause.
      if (track->duration > 0) {
        // At 63.7 seconds of a 200-second track this is 200 - 63 = 137, a little more than the
        // 136.3 left, so the redraw does not come before the end. At or past the end the result is
        // 0 or less, and the shortest wait of one second applies.
        const double remaining = track->duration - std::trunc(player.playerPosition());
        musicTimer_ = platform_.runLoop().schedule(std::max(remaining, kShortestWait), false,
                                                   [this] { updateiTunes(); });
      }
      stateImage("playblack", "playwhite");
      prefix = platform_.locale().translated(SG_TR("Stillgate", "Now Playing: "));
      break;
    }
    case PlayerState::paused:
      musicShownPaused_ = true;
      stateImage("pauseblack", "pausewhite");
      prefix = platform_.locale().translated(SG_TR("Stillgate", "Now Paused: "));
      break;
    case PlayerState::fastForwarding:
      stateImage("FastForward", "FastForwardWhite");
      break;
    case PlayerState::rewinding:
      stateImage("Rewind", "RewindWhite");
      break;
    case PlayerState::stopped:
      break;
  }
  const std::string text = prefix + track->name;
  const double width = platform_.textMeasurement().widthOf(text, kTextFont);
  e.albumCover->setFrameOrigin({2, 2});
  e.albumCover->setImage(artwork);
  e.albumCover->setAlphaValue(kArtworkAlpha);
  // A text 120.6 wide gets 120 + 80 = 200; the margin more than covers the dropped fraction.
  e.musicText->setFrame(makeRect(kTextLeft, 0, std::trunc(width) + kTextMargin, kTextHeight));
  e.musicText->setStringValue(text);
  e.albumCover->setCornerRadius(kArtworkCorner);
}

}  // namespace sg
