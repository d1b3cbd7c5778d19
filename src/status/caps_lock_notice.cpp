// SPDX-License-Identifier: GPL-3.0-or-later
#include "status/caps_lock_notice.h"

#include "appearance/layout.h"
#include "platform/translatable.h"

namespace sg {

// Writes or empties a single text on the lock screen, and does neither while its setting is off.
void CapsLockNotice::capslockOn() {
  if (!settings_.showCapslock) return;
  const Size size = layout_.lockScreenSize();
  auto& notice = *elements_.capslockText;
  notice.setStringValue(SG_TR("Stillgate", "Caps Lock Is On"));
  // Worked out at each showing from the current size: 1920 wide gives x = 1780, flush with the
  // right edge.
  notice.setFrame(makeRect(size.width - 140, 0, 140, 23));
}

void CapsLockNotice::capslockOff() {
  if (settings_.showCapslock) elements_.capslockText->setStringValue("");
}

}  // namespace sg
