// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "appearance/text_coloring.h"
#include "platform/platform.h"
#include "shared/lock_screen_elements.h"
#include "shared/settings.h"

namespace sg {

// The do-not-disturb button of the lock screen; its moon is drawn in the
// text colour.
class DoNotDisturb : public TextColoredImage {
 public:
  DoNotDisturb(Platform& platform, const Settings& settings, LockScreenElements& elements)
      : platform_(platform), settings_(settings), elements_(elements) {}

  void updateDoNotDisturbImage();
  void textColorFlipped() override { updateDoNotDisturbImage(); }
  // Shows the typed-password field, or hides it and gives the keys back to
  // the unlock sequence.
  void toggleDoNotDisturb();

 private:
  Platform& platform_;
  const Settings& settings_;
  LockScreenElements& elements_;
};

}  // namespace sg
