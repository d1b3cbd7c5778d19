// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shared/lock_screen_elements.h"
#include "shared/settings.h"

namespace sg {

class Layout;

// The notice at the bottom-right corner while caps lock is on.
class CapsLockNotice {
 public:
  CapsLockNotice(const Settings& settings, LockScreenElements& elements, const Layout& layout)
      : settings_(settings), elements_(elements), layout_(layout) {}

  void capslockOn();
  void capslockOff();

 private:
  const Settings& settings_;
  LockScreenElements& elements_;
  const Layout& layout_;
};

}  // namespace sg
