// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "appearance/background_state.h"
#include "platform/platform.h"
#include "shared/lock_screen_elements.h"
#include "shared/settings.h"

namespace sg {

// Where the lock screen's elements stand for the display they cover,
// the icon row included: its items ask here for their frames.
class Layout {
 public:
  Layout(const Screens& screens, const Settings& settings, LockScreenElements& elements,
         const BackgroundState& background)
      : screens_(screens), settings_(settings), elements_(elements), background_(background) {}

  void positionLock();
  Size lockScreenSize() const;
  // The lock window fills the current mode of the first display.
  void sizeLockWindow();
  // The main screen has left the size the background was built for.
  bool didResolutionChange() const;
  // The battery image and its charge text in the icon row, for the icons
  // shown; the text sits higher beside the charging image.
  Rect batteryFrame() const;
  Rect chargeFrame(bool charging) const;
  void updateDoNotDisturb(bool force);
  // Places the unread-mail icon, which showShutDown switches on.
  void updateShutDown(bool force);

 private:
  double batteryShift() const;

  const Screens& screens_;
  const Settings& settings_;
  LockScreenElements& elements_;
  const BackgroundState& background_;
};

}  // namespace sg
