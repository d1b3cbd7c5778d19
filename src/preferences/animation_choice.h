// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <memory>

#include "shared/preferences_outlets.h"
#include "shared/settings.h"
#include "shared/settings_store.h"

namespace sg {

// The lock and unlock transitions, one of five on in each group, and the
// wiggle of the lock image.
class AnimationChoice {
 public:
  AnimationChoice(Settings& settings, SettingsStore& store, PreferencesOutlets& outlets)
      : settings_(settings), store_(store), outlets_(outlets) {}

  void lockAnimationPressed(ToggleButton& sender);
  void unlockAnimationPressed(ToggleButton& sender);
  void toggleWiggleLock();
  void screenSliderChanged(const Slider& sender);

 private:
  using Group = std::array<std::shared_ptr<ToggleButton>, 5>;
  void choose(ToggleButton& sender, const Group& group, std::int32_t& value, const char* key);

  Settings& settings_;
  SettingsStore& store_;
  PreferencesOutlets& outlets_;
};

}  // namespace sg
