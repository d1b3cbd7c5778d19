// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "appearance/background_composer.h"
#include "lock/lock_cycle_listener.h"
#include "platform/platform.h"
#include "shared/lock_screen_elements.h"
#include "shared/settings.h"

namespace sg {

class Layout;

// The battery image of the icon row and its charge in percent.
class BatteryIndicator : public LockCycleListener, public RowIcon {
 public:
  BatteryIndicator(Platform& platform, const Settings& settings, LockScreenElements& elements,
                   const Layout& layout)
      : platform_(platform), settings_(settings), elements_(elements), layout_(layout) {}

  void lockScreenBuilt() override {
    if (settings_.showBattery) showChargePercentage();
  }

  void updateBattery(bool force);
  void updateIcon(bool force) override { updateBattery(force); }
  // Writes the charge of the first power source; false when there is none
  // to show.
  bool showChargePercentage();

 private:
  std::optional<int> chargePercentage() const;

  Platform& platform_;
  const Settings& settings_;
  LockScreenElements& elements_;
  const Layout& layout_;
};

}  // namespace sg
