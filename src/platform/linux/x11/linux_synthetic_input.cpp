// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11/linux_synthetic_input.h"

#include "platform/linux/x11/x11_display.h"

namespace sg {

void LinuxSyntheticInput::click(Point at) {
  const QPointF back = X11Display::pointerPosition();
  X11Display::fakeMotion(QPointF(at.x, at.y));
  // Always both: a press alone would leave the button held down.
  X11Display::fakeButton(true);
  X11Display::fakeButton(false);
  X11Display::fakeMotion(back);
  X11Display::flush();
}

}  // namespace sg
