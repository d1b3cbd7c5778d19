#pragma once

#include "platform/services/music_player.h"

namespace sg {

// The MPRIS 2 player of the session bus that plays, else the first one.
class LinuxMusicPlayer : public MusicPlayer {
 public:
  bool isRunning() const override;
  std::optional<Track> currentTrack() const override;
  PlayerState playerState() const override;
  double playerPosition() const override;
};

}  // namespace sg
