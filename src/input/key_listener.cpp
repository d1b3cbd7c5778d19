// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/key_listener.h"

#include "display/display_power.h"
#include "platform/run_loop.h"
#include "platform/services/music_player.h"
#include "status/music_panel.h"

namespace sg {

namespace {
constexpr std::int16_t kMediaKeys = 8;
constexpr std::int64_t kPlayPause = 16;
constexpr std::int64_t kNext = 19;
constexpr std::int64_t kPrevious = 20;
constexpr std::int64_t kKeyDown = 0xA;
constexpr std::int64_t kRepeat = 0x1;
// The player has moved to the other track by then.
constexpr double kTrackChangeDelay = 0.2;
}  // namespace

void KeyListener::sendEvent(const Event& event) {
  // Losing the focus while locked: click our own window to win it back.
  if (state_.locked && event.type == Event::appKitDefined) display_.simulateClick();
  // Here rather than in the matcher: keys typed into the masked field must
  // bring a darkened display back too.
  if (state_.lockActive && event.type == Event::keyDown) display_.wakeDisplay();
  if (state_.lockActive && event.type == Event::systemDefined && event.subtype == kMediaKeys) {
    // Both the press and the release of a key redraw; the player is told
    // once, at the first press of a held key. The grab keeps the key from
    // anyone else who would tell it.
    const std::int64_t key = (event.data1 & 0xffffffff) >> 16;
    if ((event.data1 & 0xff00) >> 8 == kKeyDown && (event.data1 & kRepeat) == 0) {
      if (key == kPlayPause) player_.playPause();
      if (key == kNext) player_.next();
      if (key == kPrevious) player_.previous();
    }
    if (key == kPlayPause) music_.updateiTunes();
    if (key == kNext || key == kPrevious) {
      MusicPanel& music = music_;
      runLoop_.performAfterDelay(kTrackChangeDelay, [&music] { music.updateiTunes(); });
    }
  }
}

}  // namespace sg
