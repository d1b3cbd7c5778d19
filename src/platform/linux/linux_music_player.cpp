/*
 * Gives fixed answers to every query: nothing runs, no track, stopped, at position 0; no bus is
 * asked.
 */
#include "platform/linux/linux_music_player.h"

namespace sg {

bool LinuxMusicPlayer::isRunning() const { return false; }

std::optional<Track> LinuxMusicPlayer::currentTrack() const { return std::nullopt; }

PlayerState LinuxMusicPlayer::playerState() const { return PlayerState::stopped; }

double LinuxMusicPlayer::playerPosition() const { return 0; }

}  // namespace sg
