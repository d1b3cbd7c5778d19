// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/animation_choice.h"

#include "shared/settings_keys.h"

namespace sg {

void AnimationChoice::choose(ToggleButton& sender, const Group& group, std::int32_t& value, const char* key) {
  // The button that was on stays on: one of the group always is.
  if (!sender.state()) {
    // A button that arrives switched off was the selected one, so it is switched back on and
    // nothing is saved.
    sender.setState(true);
    return;
  }
  for (std::size_t i = 0; i < group.size(); ++i) {
    if (group[i]->tag() != sender.tag()) {
      group[i]->setState(false);
    } else {
      // Tags find the button, but its index is stored: the third button gives 2.
      value = std::int32_t(i);
      store_.writeKey(key, std::int64_t{value});
    }
  }
}

void AnimationChoice::lockAnimationPressed(ToggleButton& sender) {
  choose(sender, outlets_.lockAnimations, settings_.startAnimation, keys::startAnimation);
}

void AnimationChoice::unlockAnimationPressed(ToggleButton& sender) {
  choose(sender, outlets_.unlockAnimations, settings_.closeAnimation, keys::closeAnimation);
}

void AnimationChoice::toggleWiggleLock() {
  settings_.wiggleLock = !settings_.wiggleLock;
  store_.writeKey(keys::wiggleLock, settings_.wiggleLock);
}

void AnimationChoice::screenSliderChanged(const Slider& sender) {
  settings_.wiggleStrength = sender.intValue();
  store_.writeKey(keys::wiggleStrength, std::int64_t{settings_.wiggleStrength});
}

}  // namespace sg
