// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/unlock_matcher.h"

#include <algorithm>

#include "input/wiggles.h"
#include "lock/lock_controller.h"
#include "platform/event.h"

namespace sg {

namespace {
constexpr double kLockWiggleGap = 0.6;
constexpr double kScreenWiggleGap = 0.4;
constexpr double kAnyOrderWindow = 1.0;

// Up, up, down, down, left, right, left, right, B, A.
constexpr int kKonamiRun[] = {
    keycode::upArrow,    keycode::upArrow,   keycode::downArrow,  keycode::downArrow, keycode::leftArrow,
    keycode::rightArrow, keycode::leftArrow, keycode::rightArrow, keycode::b,         keycode::a};
}  // namespace

void UnlockMatcher::keyPressed(const std::u16string& characters) {
  const double now = runLoop_.now();

  // The first key always swings the lock image; later ones do so only when more than 0.6 seconds
  // have passed since the last swing, not since the last key.
  if (settings_.wiggleLock && (lastLockWiggleTime_ == 0 || now - lastLockWiggleTime_ > kLockWiggleGap)) {
    // A key without text (an arrow, a function key) is no left-hand key.
    const char16_t first = characters.empty() ? u'\0' : characters.front();
    if (isLeftKey(static_cast<signed char>(first & 0xFF)))
      wiggles_.rotateLock(0);
    else
      wiggles_.rotateLockRightKey(0);
    lastLockWiggleTime_ = now;
  }

  const std::string key = toUtf8(characters);
  if (settings_.orderMatters)
    matchInOrder(key);
  else
    matchInAnyOrder(key);
  completeOrNudge();
}

void UnlockMatcher::matchInOrder(const std::string& key) {
  auto& sequence = sequence_;
  const auto& matches = sequence.passwordMatches();
  // The first 0 marks the position due next. There is none in an empty or fully matched sequence,
  // and returning then keeps the index below in range.
  const auto unmatched = std::find(matches.begin(), matches.end(), 0);
  if (unmatched == matches.end()) return;
  const auto position = static_cast<std::size_t>(unmatched - matches.begin());
  if (key == sequence.passwordKeys()[position])
    sequence.setMatched(position);
  else
    sequence.clearMatches();
}

void UnlockMatcher::matchInAnyOrder(const std::string& key) {
  auto& sequence = sequence_;
  if (sequence.size() == 0) return;
  const auto& keys = sequence.passwordKeys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // A position already matched is skipped, so a repeated character must be typed as often as it
    // occurs: "aab" needs two presses of a and one of b.
    if (keys[i] != key || sequence.passwordMatches()[i] != 0) continue;
    const double now = runLoop_.now();
    // A pause of a second or more begins a new attempt with this key.
    if (lastTime_ != 0 && now - lastTime_ >= kAnyOrderWindow) sequence.clearMatches();
    sequence.setMatched(i);
    setLastTime();
    return;
  }
  // Every occurrence of a known key already matched: nothing changes.
  if (std::find(keys.begin(), keys.end(), key) != keys.end()) return;
  sequence.clearMatches();
  // With no last time, the next matching key starts an attempt without the pause test.
  lastTime_ = 0;
}

void UnlockMatcher::completeOrNudge() {
  if (sequence_.isComplete()) {
    // Cleared before the lock is told, so the next attempt starts from nothing.
    sequence_.clearMatches();
    lock_.secretGiven();
    return;
  }
  if (state_.unlocking) return;
  const double now = runLoop_.now();
  // Presses at 0, 0.3 and 0.5 seconds after a quiet spell nudge at 0 and 0.5 only.
  if (lastScreenWiggleTime_ != 0 && now - lastScreenWiggleTime_ <= kScreenWiggleGap) return;
  wiggles_.screenWiggle();
  lastScreenWiggleTime_ = now;
}

bool UnlockMatcher::isLeftKey(signed char key) {
  if (key >= '1' && key <= '6') return true;
  constexpr std::string_view left = "acdefgqrstvwxz";
  // Character codes from 0x80 up arrive as negative values and count as right-hand keys, as does
  // the zero of a key without text.
  return key > 0 && left.find(char(key)) != std::string_view::npos;
}

void UnlockMatcher::konami(int keyCode) {
  if (keyCode != kKonamiRun[konamiProgress_]) {
    // The wrong key is not counted as a new start: a third up in a row leaves the progress at 0.
    konamiProgress_ = 0;
    return;
  }
  if (++konamiProgress_ < int(std::size(kKonamiRun))) return;
  elements_.time->setTextColor({0, 0, 1, 1});
  // The progress indexes kKonamiRun, so it must go back to 0 before the next key.
  konamiProgress_ = 0;
}

void UnlockMatcher::setLastTime() { lastTime_ = runLoop_.now(); }

}  // namespace sg
