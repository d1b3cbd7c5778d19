// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/image.h"

namespace sg {

enum class PlayerState { stopped, playing, paused, fastForwarding, rewinding };

struct Track {
  std::string name;
  // The track's own picture, no larger than the panel shows it; none when
  // the track has none.
  ImagePtr artwork;
  // Seconds.
  double duration = 0;
};

// The music player the lock screen tells of. Asking never starts a player
// and never waits on one: the answers are what the player last told.
class MusicPlayer {
 public:
  virtual ~MusicPlayer() = default;
  virtual bool isRunning() const = 0;
  // None while there is no current track.
  virtual std::optional<Track> currentTrack() const = 0;
  virtual PlayerState playerState() const = 0;
  // Seconds into the current track.
  virtual double playerPosition() const = 0;
  // Told, on a later pass of the run loop, after what the answers above
  // tell may have changed: a player came or went, or told of another
  // track, state or position.
  virtual void observeChanges(std::function<void()> observer) = 0;
  // The media keys, for the player whose track is answered; nothing waits
  // for the player, whose answer comes as a change.
  virtual void playPause() = 0;
  virtual void next() = 0;
  virtual void previous() = 0;
};

}  // namespace sg
