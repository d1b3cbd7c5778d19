// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/controls.h"
#include "shared/settings.h"
#include "shared/settings_keys.h"
#include "shared/settings_store.h"

namespace sg {

class BackgroundComposer;

// Which status items the lock screen shows. The icon row is packed again
// at once for the items it holds.
class StatusItemSwitches {
 public:
  StatusItemSwitches(Settings& settings, SettingsStore& store, BackgroundComposer& composer)
      : settings_(settings), store_(store), composer_(composer) {}

  // The last argument is false for items outside the icon row, which need no new layout.
  void toggleShowMusic(const CheckBox& sender) { set(settings_.showMusic, sender, keys::showMusic, false); }
  void toggleShowTime(const CheckBox& sender) { set(settings_.showTime, sender, keys::showTime, false); }
  void toggleShowBattery(const CheckBox& sender) {
    set(settings_.showBattery, sender, keys::showBattery, true);
  }
  void toggleShowCapslock(const CheckBox& sender) {
    set(settings_.showCapslock, sender, keys::showCapslock, false);
  }
  void toggleShowDoNotDisturb(const CheckBox& sender) {
    set(settings_.showDoNotDisturb, sender, keys::showDoNotDisturb, true);
  }
  // The unread-mail icon's switch.
  void toggleShutDown(const CheckBox& sender) {
    set(settings_.showShutDown, sender, keys::showShutDown, true);
  }

 private:
  // The flag takes the box's state and is not flipped, so a repeated call does no harm. The flag
  // and the key must belong to the same item.
  void set(bool& flag, const CheckBox& sender, const char* key, bool inIconRow);

  Settings& settings_;
  SettingsStore& store_;
  BackgroundComposer& composer_;
};

}  // namespace sg
