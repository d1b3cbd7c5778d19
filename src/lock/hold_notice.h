// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/services/presentation.h"
#include "shared/lock_screen_elements.h"

namespace sg {

class Layout;

// A line at the foot of the lock screen while another program keeps the
// keyboard or the pointer from the lock. Keys then go to that program and
// the password seems to do nothing; the line tells the user why.
class HoldNotice {
 public:
  HoldNotice(LockScreenElements& elements, const Layout& layout) : elements_(elements), layout_(layout) {}

  void inputRefused(InputRefusal refusal);

 private:
  LockScreenElements& elements_;
  const Layout& layout_;
};

}  // namespace sg
